// The general reports' pictures in their exported forms: the rich text's
// pictures where LibreOffice puts them and at the size they are drawn, and a
// refill over the last report's pictures that copies none of them again.
#include "ReportesGeneralesPrueba.h"

#include "../comun/FallosPagina.h"

using namespace reportes_generales_prueba;

namespace {

// What pdftohtml reads of a PDF page: its texts and its pictures, each with
// its box in points.
struct CajaPdf {
    bool imagen = false;
    double arriba = 0, izquierda = 0, ancho = 0, alto = 0;
    QString texto;
    double Abajo() const { return arriba + alto; }
    double Centro() const { return arriba + alto / 2; }
};

std::vector<CajaPdf> CajasPdf(const QString& pdf, const QString& carpeta) {
    const QString salida = QDir(carpeta).filePath(QStringLiteral("cajas"));
    orv::pruebas::Ejecute(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"), QStringLiteral("-zoom"),
                                                  QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("1"),
                                                  QStringLiteral("-l"), QStringLiteral("1"), pdf, salida});
    const QString xml = QString::fromUtf8(orv::pruebas::BytesArchivo(salida + QStringLiteral(".xml")));
    static const QRegularExpression elemento(QStringLiteral(
        "<(text|image) top=\"([\\d.]+)\" left=\"([\\d.]+)\" width=\"([\\d.]+)\" height=\"([\\d.]+)\"[^>]*>(?:(.*?)</text>)?"));
    std::vector<CajaPdf> r;
    for (auto it = elemento.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        CajaPdf c;
        c.imagen = m.captured(1) == QLatin1String("image");
        c.arriba = m.captured(2).toDouble();
        c.izquierda = m.captured(3).toDouble();
        c.ancho = m.captured(4).toDouble();
        c.alto = m.captured(5).toDouble();
        c.texto = m.captured(6).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        r.push_back(c);
    }
    return r;
}

}  // namespace

// The photo report in rich text, as LibreOffice Writer lays it out (turned
// into a PDF by it): each picture stands in its own row, beside that row's
// texts and centred with them as on the report's page, clear of the texts
// of the rows above and below.
TEST_F(ReportesGenerales, ImagenesDelRtfEnSuFilaEnLibreOffice) {
    const QString soffice = orv::pruebas::LibreOffice();
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: el RTF no se comprueba en Writer.";
    const QString ruta = Proyecto(QStringLiteral("Fotos.plm"), QStringLiteral("ALFA"), 5);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosPiezas SET Pieza = 'PIEZA NUMERO ' || Ramal")));
    }
    auto r = ReporteDeFotos(ruta);
    const QString rtf = dir_.filePath(QStringLiteral("fotos.rtf"));
    r->Exportar(SalidaRtf, rtf);
    int codigo = -1;
    const QString pdf = orv::pruebas::ConviertaConLibreOffice(soffice, rtf, dir_.path(), dir_.filePath(QStringLiteral("perfil")), &codigo);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "LibreOffice no convirtió el RTF (código " << codigo << ")";
    orv::pruebas::GuardeCaptura(pdf);
    const std::vector<CajaPdf> cajas = CajasPdf(pdf, dir_.path());
    std::vector<CajaPdf> filas, imagenes;
    for (const CajaPdf& c : cajas) {
        if (c.imagen && c.ancho > 20) imagenes.push_back(c);
        if (!c.imagen && c.texto.startsWith(QStringLiteral("PIEZA NUMERO"))) filas.push_back(c);
    }
    ASSERT_EQ(filas.size(), 5u);
    ASSERT_EQ(imagenes.size(), 5u);
    std::sort(filas.begin(), filas.end(), [](const CajaPdf& a, const CajaPdf& b) { return a.arriba < b.arriba; });
    std::sort(imagenes.begin(), imagenes.end(), [](const CajaPdf& a, const CajaPdf& b) { return a.arriba < b.arriba; });
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const CajaPdf& img = imagenes[i];
        EXPECT_NEAR(img.Centro(), filas[i].Centro(), 4.0) << filas[i].texto.toStdString();
        if (i > 0) {
            EXPECT_GT(img.arriba, filas[i - 1].Abajo()) << filas[i].texto.toStdString();
        }
        if (i + 1 < filas.size()) {
            EXPECT_LT(img.Abajo(), filas[i + 1].arriba) << filas[i].texto.toStdString();
        }
        // The picture keeps its size on the report's page (82 x 44 points at most).
        EXPECT_LE(img.ancho, 82.0 + 0.5);
        EXPECT_LE(img.alto, 44.0 + 0.5);
        EXPECT_GT(img.alto, 20.0);
    }
}

namespace {

// A photograph of 164 x 123 pixels as a BMP: soft shades with a grain, as
// a camera gives them (thousands of colours).
QByteArray FotografiaBmp() {
    QImage i(164, 123, QImage::Format_RGB888);
    unsigned semilla = 12345;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) {
            semilla = semilla * 1103515245u + 12345u;
            const int grano = static_cast<int>((semilla >> 16) % 9) - 4;
            i.setPixel(x, y, qRgb(std::clamp(60 + x + grano, 0, 255), std::clamp(90 + y + grano, 0, 255),
                                  std::clamp(200 - (x + y) / 3 + grano, 0, 255)));
        }
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, "BMP");
    return b;
}

// The pictures a PDF draws, one per placement: the bytes of each as the
// file stores it (pdfimages' list: two heading lines, then the size of a
// placement's picture in its 15th column, as "8063B" or "8.1K").
std::vector<double> BytesDeImagenesPdf(const QString& pdf) {
    const QStringList l = orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<double> r;
    for (const QString& linea : l.mid(2)) {
        const QString tam = linea.simplified().section(QLatin1Char(' '), 14, 14);
        const double n = QLocale::c().toDouble(tam.chopped(1));
        r.push_back(tam.endsWith(QLatin1Char('M')) ? n * 1048576 : tam.endsWith(QLatin1Char('K')) ? n * 1024 : n);
    }
    return r;
}

}  // namespace

// A photo report of 500 rows in rich text: each row carries its photograph
// at the size it is drawn, as JPEG, so that the file grows by little more
// than the PDF's picture a row; Writer prints every picture, and the text
// is the PDF's.
TEST_F(ReportesGenerales, FotosDelRtfAlTamanoConQueSeDibujan) {
    const QString soffice = orv::pruebas::LibreOffice();
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: el RTF no se comprueba en Writer.";
    const QString ruta = Proyecto(QStringLiteral("Fotos.plm"), QStringLiteral("ALFA"), 500);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE ImgPiezas SET Foto = ?1 WHERE Clave = 3"), {FotografiaBmp()}));
    }
    auto r = ReporteDeFotos(ruta);
    const QString pdf = dir_.filePath(QStringLiteral("fotos.pdf")), rtf = dir_.filePath(QStringLiteral("fotos.rtf"));
    r->Exportar(SalidaPdf, pdf);
    r->Exportar(SalidaRtf, rtf);

    const std::vector<double> enPdf = BytesDeImagenesPdf(pdf);
    ASSERT_EQ(enPdf.size(), 500u);
    double bytesPdf = 0;
    for (double b : enPdf) bytesPdf += b;
    EXPECT_LE(static_cast<double>(QFileInfo(rtf).size()), 3.0 * bytesPdf)
        << QFileInfo(rtf).size() << " bytes frente a " << bytesPdf << " de imágenes en el PDF";
    const QByteArray texto = orv::pruebas::BytesArchivo(rtf);
    EXPECT_EQ(texto.count("{\\pict\\jpegblip"), 500);

    // Writer's print of 500 rows.
    int codigo = -1;
    const QString writer = dir_.filePath(QStringLiteral("writer"));
    orv::pruebas::Ejecute(soffice,
                    {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir_.filePath(QStringLiteral("perfil"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), writer, rtf},
                    &codigo);
    const QString escrito = QDir(writer).filePath(QStringLiteral("fotos.pdf"));
    ASSERT_TRUE(QFileInfo::exists(escrito)) << "LibreOffice no convirtió el RTF (código " << codigo << ")";
    EXPECT_EQ(BytesDeImagenesPdf(escrito).size(), 500u);
    auto palabras = [](const QString& ruta) { return orv::pruebas::TextoPdf(ruta).simplified().split(QLatin1Char(' ')); };
    EXPECT_EQ(palabras(escrito), palabras(pdf));
}

namespace {

// What the engine writes, counted at its own boundary: a file system in
// front of the usual one, the default while it lives, that counts the
// statement journals opened and the bytes written to rollback journals.
class ConteoEscrituras {
public:
    static inline int sentencias = 0;
    static inline qint64 bytesDiario = 0;

    ConteoEscrituras() {
        if (!usual_) {
            usual_ = sqlite3_vfs_find(nullptr);
            propio_ = *usual_;
            propio_.zName = "orv_conteo_escrituras";
            propio_.szOsFile = static_cast<int>(sizeof(Archivo)) + usual_->szOsFile;
            propio_.xOpen = &Abra;
        }
        sqlite3_vfs_register(&propio_, 1);
        sentencias = 0;
        bytesDiario = 0;
    }
    ~ConteoEscrituras() { sqlite3_vfs_register(usual_, 1); }

private:
    struct Archivo {
        sqlite3_file base;
        sqlite3_file* real;
        bool diario;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }
    static int Abra(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int banderas, int* salida) {
        auto* a = reinterpret_cast<Archivo*>(f);
        a->real = reinterpret_cast<sqlite3_file*>(a + 1);
        a->diario = (banderas & SQLITE_OPEN_MAIN_JOURNAL) != 0;
        if (banderas & SQLITE_OPEN_SUBJOURNAL) ++sentencias;
        const int rc = usual_->xOpen(usual_, nombre, a->real, banderas, salida);
        a->base.pMethods = a->real->pMethods ? &metodos_ : nullptr;
        if (a->real->pMethods) real_ = a->real->pMethods;
        return rc;
    }
    static inline sqlite3_vfs* usual_ = nullptr;
    static inline sqlite3_vfs propio_{};
    static inline const sqlite3_io_methods* real_ = nullptr;
    static inline const sqlite3_io_methods metodos_ = {
        3,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            if (reinterpret_cast<Archivo*>(f)->diario) bytesDiario += n;
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); },
        [](sqlite3_file* f, int b) { return Real(f)->pMethods->xSync(Real(f), b); },
        [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); },
        [](sqlite3_file* f, int n) { return Real(f)->pMethods->xLock(Real(f), n); },
        [](sqlite3_file* f, int n) { return Real(f)->pMethods->xUnlock(Real(f), n); },
        [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int a, int b, int c, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), a, b, c, p);
        },
        [](sqlite3_file* f, int a, int b, int c) { return Real(f)->pMethods->xShmLock(Real(f), a, b, c); },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int a) { return Real(f)->pMethods->xShmUnmap(Real(f), a); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            if (Real(f)->pMethods->iVersion < 3) {
                *p = nullptr;
                return SQLITE_OK;
            }
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->iVersion < 3 ? SQLITE_OK : Real(f)->pMethods->xUnfetch(Real(f), o, p);
        },
    };
};

}  // namespace

// The report asked for again over a work database that holds the last
// report's pictures: the new pictures are copied without the engine
// keeping another copy of the old ones on the way (no statement journal,
// and the rollback journal holds far less than the pictures), and the work
// database ends with the printed pictures alone, byte for byte.
TEST_F(ReportesGenerales, ElRellenoSobreLasFotosAnterioresNoLasCopiaOtraVez) {
    const QString ruta = Proyecto(QStringLiteral("Grandes.plm"), QStringLiteral("GRANDES"), 2);
    QImage grande(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) grande.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly) && grande.save(&b, "BMP"));
    }
    ASSERT_GT(bmp.size(), 256 * 1024);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE ImgPiezas SET Foto = ?1 WHERE Clave = 3"), {bmp}));
    }
    OpcionesGenerales o;
    o.tipo = 6;
    o.imagenes = true;
    const ConteoEscrituras conteo;
    LleneProyecto(proyecto_, o, ruta, e_);
    ConteoEscrituras::sentencias = 0;
    ConteoEscrituras::bytesDiario = 0;
    LleneProyecto(proyecto_, o, ruta, e_);
    EXPECT_EQ(ConteoEscrituras::sentencias, 0);
    EXPECT_LT(ConteoEscrituras::bytesDiario, bmp.size() / 2);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, hex(Foto) FROM FotosPiezasRamales")),
              QStringList{QStringLiteral("3|") + QString::fromLatin1(bmp.toHex().toUpper())});
}

// The printed pictures are copied through one set of the engine's buffers,
// taken from the system once: buffers taken anew for each picture (each of
// their pages touched for the first time) cost as much again as the copy
// itself once the pictures pass the allocator's threshold, as 32-megapixel
// ones do.  Asked again over the last report's pictures, the report of 12
// printed pictures touches the pages of the report of 3, give or take less
// than three pictures (each picture's buffers taken anew would add nine),
// and the work database ends with the 12 byte for byte.
TEST_F(ReportesGenerales, LasFotosImpresasSeCopianConLaMismaMemoria) {
    orv::pruebas::FallosPagina fallos;
    auto foto = [](int k) {
        QImage i(700, 700, QImage::Format_RGB32);
        i.fill(QColor(20 * k, 90, 255 - 20 * k));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "BMP");
        return b;
    };
    const long paginasFoto = orv::pruebas::FallosPagina::Paginas(foto(1).size());
    ASSERT_GT(foto(1).size(), 16 * orv::pruebas::FallosPagina::kUmbral);
    OpcionesGenerales o;
    o.tipo = 6;
    o.imagenes = true;
    // A project whose one branch names keys 1 to `n`, each with its
    // picture; the pages touched by its report asked for a second time.
    auto paginas = [&](int n) {
        const QString ruta = Proyecto(QStringLiteral("Fotos%1.plm").arg(n), QStringLiteral("FOTOS"), 1);
        {
            Conexion c;
            EXPECT_TRUE(c.Abrir(ruta));
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM DatosPiezas")));
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM ImgPiezas")));
            for (int k = 1; k <= n; ++k) {
                EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (1, ?1, 'PIEZA', 1, 2, 1)"), {k}));
                EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, foto(k)}));
            }
        }
        LleneProyecto(proyecto_, o, ruta, e_);
        fallos.Reinicie();
        LleneProyecto(proyecto_, o, ruta, e_);
        return fallos.Fallos();
    };
    const long tres = paginas(3);
    const long doce = paginas(12);
    EXPECT_LT(doce - tres, 3 * paginasFoto) << "3 fotos: " << tres << " páginas, 12 fotos: " << doce
                                        << " páginas, una foto: " << paginasFoto;
    QStringList esperadas;
    for (int k = 1; k <= 12; ++k) esperadas << QString::number(k) + QLatin1Char('|') + QString::fromLatin1(foto(k).toHex().toUpper());
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, hex(Foto) FROM FotosPiezasRamales ORDER BY Clave")), esperadas);
}
