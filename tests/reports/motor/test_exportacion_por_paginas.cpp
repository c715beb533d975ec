// A report exported without its preview is laid out page by page as it is
// written.  Each format must come out as it does from the pages the preview
// holds: the same pages, "Página k de N" with the whole count, the same
// pictures; and the workbook, written row by row, keeps each picture inside
// its own row.  Read back with pdftotext, openpyxl and the files' own bytes.
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

// Rows over several pages, each with the picture of its key (three keys),
// a header, a footer with the page count, and a table's closing band.
bool CreeBaseConFotos(const QString& ruta, int filas) {
    QFile::remove(ruta);
    if (!QFile(ruta).open(QIODevice::WriteOnly)) return false;
    Conexion c;
    if (!c.Abrir(ruta)) return false;
    bool ok = c.Ejecutar(QStringLiteral("CREATE TABLE DatosGenerales (Proyecto TEXT, FormatoColor INTEGER)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Nombre TEXT, Valor REAL, Clave INTEGER)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Fotos (Clave INTEGER, Foto BLOB)")) &&
              c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales VALUES ('Edificio Ñandú', 1)"));
    for (int k = 1; k <= 3 && ok; ++k) {
        QImage i(120, 80, QImage::Format_RGB32);
        i.fill(qRgb(70 * k, 40, 220 - 60 * k));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (?1, ?2)"), {k, png});
    }
    c.IniciarTransaccion();
    for (int i = 1; i <= filas && ok; ++i)
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?3, ?4)"),
                        {i, QStringLiteral("Pieza número %1").arg(i), i * 0.25, 1 + i % 3});
    return ok && c.ConfirmarTransaccion();
}

const char* PlantillaConFotos() {
    return "reporte titulo=\"Piezas con Fotos\" orientacion=vertical\n"
           "color campo=DatosGenerales.FormatoColor\n"
           "seccion encabezado\n"
           "rect x=0 y=0 w=540 h=20 fondo=#375270\n"
           "texto x=0 y=2 w=540 h=16 letra=12 negrita alinea=centro color=#FFFFFF | {DatosGenerales.Proyecto}\n"
           "seccion pie\n"
           "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
           "tabla Filas orden=Numero\n"
           "cabecera alto=14\n"
           "texto x=0 w=60 h=14 negrita | Número\n"
           "texto x=60 w=200 h=14 negrita | Descripción\n"
           "texto x=260 w=80 h=14 negrita alinea=derecha | Valor (m)\n"
           "detalle alto=26\n"
           "texto x=0 w=60 h=26 | {Numero}\n"
           "texto x=60 w=200 h=26 | {Nombre}\n"
           "texto x=260 w=80 h=26 alinea=derecha | {Valor:#,##0.00}\n"
           "imagen x=350 y=2 w=33 h=22 clave=Clave | {Fotos.Foto}\n"
           "cierre alto=16\n"
           "texto x=0 w=340 h=16 | Fin de la tabla\n"
           "fin\n";
}

class ExportacionPorPaginas : public ::testing::Test {
protected:
    static constexpr int Filas = 150;
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(CreeBaseConFotos(base_, Filas));
    }
    std::unique_ptr<Reporte> Abra() const {
        auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(PlantillaConFotos()), QStringLiteral("Fotos.rpt"), QString()));
        r->UbicarTablas(base_);
        return r;
    }
    QTemporaryDir dir_;
    QString base_;
};

}  // namespace

// The walk gives the preview's pages one at a time, each with its header and
// footer and the whole count, and stops when told to.
TEST_F(ExportacionPorPaginas, ElRecorridoDaLasPaginasDeLaVistaPrevia) {
    auto r = Abra();
    const Documento& doc = r->Paginas();
    ASSERT_GE(doc.paginas.size(), 5u);
    const auto datos = LeaDatos(r->Diseno(), {{{QStringLiteral("datosgenerales"), base_}, {QStringLiteral("filas"), base_},
                                               {QStringLiteral("fotos"), base_}}});
    auto textos = [](const Pagina& pg) {
        QStringList l;
        for (const Trazo& t : pg.trazos)
            l << QStringLiteral("%1|%2|%3|%4").arg(static_cast<int>(t.clase)).arg(t.r.top(), 0, 'f', 2).arg(t.r.left(), 0, 'f', 2).arg(t.texto);
        return l;
    };
    std::size_t vistas = 0;
    const std::size_t n = RecorraPaginas(r->Diseno(), datos, doc.paginas.size(), [&](const Pagina& pg, std::size_t k) {
        EXPECT_EQ(k, vistas++);
        EXPECT_EQ(textos(pg), textos(doc.paginas[k])) << "página " << k + 1;
        return true;
    });
    EXPECT_EQ(n, doc.paginas.size());
    EXPECT_EQ(vistas, doc.paginas.size());
    const QString ultima = QStringLiteral("Página %1 de %1").arg(doc.paginas.size());
    EXPECT_TRUE(textos(doc.paginas.back()).join(QLatin1Char('\n')).contains(ultima));

    vistas = 0;
    RecorraPaginas(r->Diseno(), datos, doc.paginas.size(), [&](const Pagina&, std::size_t) { return ++vistas < 2; });
    EXPECT_EQ(vistas, 2u);
}

// Every format written page by page is the one written from the preview's
// pages: the PDF's text, the page and the rich text byte for byte (the page's
// picture folder aside), every part of the workbook but its date.
TEST_F(ExportacionPorPaginas, CadaFormatoSaleIgualQueDesdeLaVistaPrevia) {
    // Each in a folder of its own, under the same name.
    auto exporte = [&](int formato, bool conVista, const QString& carpeta) {
        auto r = Abra();
        if (conVista) r->Paginas();
        QDir().mkpath(dir_.filePath(carpeta));
        const QString ruta = dir_.filePath(carpeta + QStringLiteral("/informe.") + ExtensionFormato(formato));
        r->Exportar(formato, ruta);
        return ruta;
    };
    {
        const QString texto = orv::pruebas::TextoPdf(exporte(SalidaPdf, false, QStringLiteral("flujo")));
        EXPECT_EQ(texto, orv::pruebas::TextoPdf(exporte(SalidaPdf, true, QStringLiteral("vista"))));
        const int paginas = static_cast<int>(texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size());
        ASSERT_GE(paginas, 5);
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas))) << texto.right(300).toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Pieza número %1").arg(Filas)));
    }
    {
        // The picture folder's name is new on each export.
        auto sinCarpeta = [](QByteArray b) {
            return QString::fromUtf8(b).replace(QRegularExpression(QStringLiteral("_imagenes_[A-Za-z0-9]+/")), QStringLiteral("_imagenes/")).toStdString();
        };
        const std::string flujo = sinCarpeta(orv::pruebas::BytesArchivo(exporte(SalidaHtml, false, QStringLiteral("flujo"))));
        EXPECT_EQ(flujo, sinCarpeta(orv::pruebas::BytesArchivo(exporte(SalidaHtml, true, QStringLiteral("vista")))));
        EXPECT_EQ(QString::fromStdString(flujo).count(QStringLiteral("<img ")), Filas);
    }
    {
        const QByteArray flujo = orv::pruebas::BytesArchivo(exporte(SalidaRtf, false, QStringLiteral("flujo")));
        EXPECT_TRUE(flujo == orv::pruebas::BytesArchivo(exporte(SalidaRtf, true, QStringLiteral("vista"))));
        EXPECT_EQ(flujo.count("\\pngblip"), Filas);
    }
    {
        static const QString guion = QStringLiteral(
            "import sys, zipfile\n"
            "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
            "na = sorted(n for n in a.namelist() if n != 'docProps/core.xml')\n"
            "nb = sorted(n for n in b.namelist() if n != 'docProps/core.xml')\n"
            "print('nombres' if na != nb else '')\n"
            "for n in na:\n"
            "    if n in nb and a.read(n) != b.read(n): print(n)\n");
        int codigo = -1;
        const QString distintas = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"),
                                                  {QStringLiteral("-c"), guion, exporte(SalidaHoja, false, QStringLiteral("flujo")),
                                                   exporte(SalidaHoja, true, QStringLiteral("vista"))},
                                                  &codigo)
                                      .trimmed();
        EXPECT_EQ(codigo, 0);
        EXPECT_TRUE(distintas.isEmpty()) << distintas.toStdString();
    }
}

// The workbook is written row by row: each picture still lies within its own
// row (its anchor starts and ends there), that row is as tall as the picture
// needs, and the rows without pictures keep the height of their text's line
// (at the page's size: a title's a little taller than the workbook's line).
TEST_F(ExportacionPorPaginas, CadaImagenDelLibroQuedaEnSuFila) {
    const QString libro = dir_.filePath(QStringLiteral("fotos.xlsx"));
    Abra()->Exportar(SalidaHoja, libro);
    static const QString guion = QStringLiteral(
        "import sys, zipfile, re, openpyxl\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "d = z.read('xl/drawings/drawing1.xml').decode()\n"
        "anclas = re.findall(r'<xdr:from>.*?<xdr:row>(\\d+)</xdr:row>.*?<xdr:to>.*?<xdr:row>(\\d+)</xdr:row>', d, re.S)\n"
        "print(len(anclas), sum(1 for a, b in anclas if a != b))\n"
        "con = set(int(a) + 1 for a, b in anclas)\n"
        "altas = [ws.row_dimensions[f].height or 15 for f in con]\n"
        "print(min(altas))\n"
        "otras = [ws.row_dimensions[f].height or ws.sheet_format.defaultRowHeight for f in range(1, ws.max_row + 1) if f not in con]\n"
        "print(max(abs(h - 15) for h in otras if h < 20), sum(1 for h in otras if h >= 20))\n");
    int codigo = -1;
    const QStringList lineas = orv::pruebas::SalidaDePython(guion, libro, &codigo)
                                   .trimmed()
                                   .split(QLatin1Char('\n'));
    ASSERT_EQ(codigo, 0) << lineas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0], QStringLiteral("%1 0").arg(Filas));       // every picture, none crossing into the next row
    EXPECT_GE(lineas[1].toDouble(), 22.0) << lineas[1].toStdString();   // a 22-point picture's row
    const QStringList otras = lineas[2].split(QLatin1Char(' '));
    ASSERT_EQ(otras.size(), 2);
    EXPECT_LT(otras[0].toDouble(), 5.0);   // a line's height
    EXPECT_EQ(otras[1], QStringLiteral("0")) << "rows without pictures taller than a line";
}

// The export as the command runs it reports its whole way, the tables read,
// the pages counted and written, forward only, up to its end.
TEST_F(ExportacionPorPaginas, ElAvanceVaDeLaLecturaAlFinalSinRetroceder) {
    for (int formato : {SalidaPdf, SalidaHtml, SalidaHoja, SalidaRtf}) {
        SCOPED_TRACE(formato);
        std::vector<std::pair<qint64, qint64>> avisos;
        Abra()->Exportar(formato, dir_.filePath(QStringLiteral("avance.") + ExtensionFormato(formato)),
                         [&avisos](qint64 hecho, qint64 total) { avisos.emplace_back(hecho, total); });
        ASSERT_GE(avisos.size(), 10u);
        for (std::size_t i = 0; i < avisos.size(); ++i) {
            ASSERT_GT(avisos[i].second, 0);
            EXPECT_LE(avisos[i].first, avisos[i].second);
            if (i > 0) {
                EXPECT_GE(avisos[i].first * avisos[i - 1].second, avisos[i - 1].first * avisos[i].second) << i;
            }
        }
        EXPECT_EQ(avisos.back().first, avisos.back().second);
    }
}

// The rows read for a report hold a text that repeats down a column once
// (a fixture's name on every branch of a large project): each row shows it,
// all of them share its characters.  A column whose texts never repeat
// reads each as it is.
TEST(DatosDelReporte, UnTextoQueSeRepiteEnUnaColumnaSeGuardaUnaVez) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("Trabajo.mdb"));
    {
        QFile(base).open(QIODevice::WriteOnly);
        Conexion c;
        ASSERT_TRUE(c.Abrir(base));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Pieza TEXT, Nota TEXT)")));
        c.IniciarTransaccion();
        for (int i = 0; i < 6000; ++i)
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?3)"),
                                   {i, QStringLiteral("LAVAMANOS %1").arg(i % 3), QStringLiteral("Nota %1").arg(i)}));
        ASSERT_TRUE(c.ConfirmarTransaccion());
    }
    const Reporte r(Plantilla::LeerTexto(QStringLiteral("reporte titulo=\"Piezas\"\n"
                                                         "tabla Filas orden=Numero\n"
                                                         "detalle alto=12\n"
                                                         "texto x=0 w=200 h=12 | {Pieza} {Nota}\n"
                                                         "fin\n"),
                                         QStringLiteral("Piezas.rpt"), QString()));
    const auto datos = LeaDatos(r.Diseno(), {{{QStringLiteral("filas"), base}}});
    const TablaDatos& t = datos.front().at(QStringLiteral("filas"));
    ASSERT_EQ(t.filas.size(), 6000u);
    const int pieza = t.Indice(QStringLiteral("Pieza")), nota = t.Indice(QStringLiteral("Nota"));
    auto texto = [&](std::size_t f, int c) { return t.filas[f][static_cast<std::size_t>(c)].toString(); };
    for (std::size_t f = 0; f < t.filas.size(); ++f) {
        ASSERT_EQ(texto(f, pieza), QStringLiteral("LAVAMANOS %1").arg(f % 3));
        ASSERT_EQ(texto(f, nota), QStringLiteral("Nota %1").arg(f));
        if (f >= 3) {
            ASSERT_EQ(texto(f, pieza).constData(), texto(f % 3, pieza).constData()) << "fila " << f;
        }
    }
}

// The rows of a report keep no picture's bytes: each picture is read from
// its row when it is decoded and fitted to its box, and let go.  The pages
// still show each key's own picture, and a picture replaced in its row by
// another of a different length after the rows were read is no picture
// (never another row's).
TEST_F(ExportacionPorPaginas, LasFilasNoGuardanLosBytesDeLasImagenes) {
    auto r = Abra();
    const auto datos = LeaDatos(r->Diseno(), {{{QStringLiteral("datosgenerales"), base_}, {QStringLiteral("filas"), base_},
                                               {QStringLiteral("fotos"), base_}}});
    auto bytesRetenidos = [&datos] {
        qint64 n = 0;
        for (const DatosReporte& d : datos)
            for (const auto& [nombre, tabla] : d)
                for (const auto& fila : tabla.filas)
                    for (const Valor& v : fila)
                        if (v.typeId() == QMetaType::QByteArray) n += v.toByteArray().size();
        return n;
    };
    EXPECT_EQ(bytesRetenidos(), 0);
    // The colour of each key's picture at the middle of its box.
    auto colores = [&] {
        std::map<QString, QRgb> r;
        RecorraPaginas(this->Abra()->Diseno(), datos, 0, [&](const Pagina& pg, std::size_t) {
            QString numero;
            for (const Trazo& t : pg.trazos) {
                if (t.clase == Trazo::Clase::Texto && std::abs(t.r.left() - 36) < 0.01) numero = t.texto;
                if (t.clase == Trazo::Clase::Imagen && !numero.isEmpty())
                    r[numero] = t.imagen.isNull() ? 0 : t.imagen.pixel(t.imagen.width() / 2, t.imagen.height() / 2) & 0xFFFFFF;
            }
            return true;
        });
        return r;
    };
    const auto antes = colores();
    ASSERT_EQ(antes.size(), static_cast<std::size_t>(Filas));
    for (int i = 1; i <= Filas; ++i) {
        const int k = 1 + i % 3;
        EXPECT_EQ(antes.at(QString::number(i)), qRgb(70 * k, 40, 220 - 60 * k) & 0xFFFFFF) << "fila " << i;
    }
    EXPECT_EQ(bytesRetenidos(), 0);

    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Fotos SET Foto = ?1 WHERE Clave = 2"),
                               {[] {
                                    QImage i(120, 80, QImage::Format_RGB32);
                                    i.fill(Qt::black);
                                    QByteArray png;
                                    QBuffer b(&png);
                                    b.open(QIODevice::WriteOnly);
                                    i.save(&b, "PNG");
                                    return png + QByteArray(1, '\0');
                                }()}));
    }
    orv::ImagenesRecordadas::Olvidar();
    const auto despues = colores();
    for (int i = 1; i <= Filas; ++i) {
        const int k = 1 + i % 3;
        EXPECT_EQ(despues.at(QString::number(i)), k == 2 ? 0u : qRgb(70 * k, 40, 220 - 60 * k) & 0xFFFFFF) << "fila " << i;
    }
}

// What costs most in writing a photo report is its pictures: every format
// tells each picture written, so that a page of many pictures moves the bar
// as it goes instead of at its end.  The bar only goes forward and ends full.
TEST_F(ExportacionPorPaginas, CadaImagenEscritaMueveElAvance) {
    for (int formato : {SalidaPdf, SalidaHtml, SalidaHoja, SalidaRtf}) {
        SCOPED_TRACE(formato);
        std::vector<double> partes;
        const AvisoProgreso aviso = [&](qint64 hecho, qint64 total) {
            if (total > 0) partes.push_back(static_cast<double>(hecho) / static_cast<double>(total));
        };
        Abra()->Exportar(formato, dir_.filePath(QStringLiteral("avance.") + ExtensionFormato(formato)), aviso);
        ASSERT_FALSE(partes.empty());
        EXPECT_DOUBLE_EQ(partes.back(), 1.0);
        int adelante = 0;
        for (std::size_t i = 1; i < partes.size(); ++i) {
            EXPECT_GE(partes[i], partes[i - 1]) << i;
            if (partes[i] > partes[i - 1]) ++adelante;
        }
        // One row, one picture: at least a step forward for each.
        EXPECT_GE(adelante, Filas) << partes.size() << " avisos";
    }
}
