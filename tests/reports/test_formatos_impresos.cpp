// Reports as their readers print them: the PDF, the HTML page printed by
// Chromium and the rich text laid out by LibreOffice Writer come out on as
// many sheets with the same words.  No line the report set is broken again
// by the client (a 20-character node label prints whole, as in the PDF), no
// row is shorter or taller than on the page (the rows of a blank work sheet
// stand where the PDF has them), and every cell of a row is drawn, the last
// row of a page as well.  The cases: the project-data reports of a copy of
// an example project with a 150-character name and location and
// 20-character node labels, and the four blank work sheets.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"
#include "LectoresFlujo.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/HojasTrabajo.h"
#include "reports/productores/ReportesGenerales.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace orv;
using namespace orv::reportes;

namespace {

// The words of a PDF as pdftotext reads them, each with how many times it
// appears.
std::map<QString, int> Palabras(const QString& pdf) {
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    std::map<QString, int> r;
    for (const QString& w : orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(blancos, Qt::SkipEmptyParts))
        ++r[w];
    return r;
}

// What one of the two word lists holds more often than the other, as
// "word (n/m)" lines.
QString Diferencias(const std::map<QString, int>& a, const std::map<QString, int>& b) {
    QStringList r;
    std::map<QString, int> todas = a;
    for (const auto& [w, n] : b) todas.emplace(w, 0);
    for (const auto& [w, n] : todas) {
        const int x = a.count(w) ? a.at(w) : 0, y = b.count(w) ? b.at(w) : 0;
        if (x != y) r << QStringLiteral("%1 (%2/%3)").arg(w).arg(x).arg(y);
    }
    return r.mid(0, 40).join(QLatin1Char('\n'));
}

// The top of each word of page `pagina` that is a whole number, in the
// order pdftotext reads them.
std::vector<std::pair<QString, double>> Numeros(const QString& pdf, int pagina) {
    const QString n = QString::number(pagina);
    const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    static const QRegularExpression r(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>(\\d+)<"));
    std::vector<std::pair<QString, double>> v;
    for (auto it = r.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        v.emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    return v;
}

class FormatosImpresos : public orv::pruebas::ReportesImpresos {
protected:
    FormatosImpresos() : ReportesImpresos({"Trabajo", "Proyectos", "Impresos"}, false) {}

    // The example project copied with a long name and location, and every
    // node label made 20 characters long.
    QString CopiaLarga() {
        const QString ruta = dir_.Copie(QStringLiteral("Edificio_GeneralesConserjeria.orv"), QStringLiteral("Proyectos/Largo.plm"));
        Conexion c;
        EXPECT_TRUE(c.Abrir(ruta));
        orv::pruebas::DatosGeneralesLargos(c);
        const QStringList nodos = orv::pruebas::FilasConsulta(ruta, QStringLiteral("SELECT Nodo FROM DatosNodos ORDER BY Numero"));
        EXPECT_FALSE(nodos.isEmpty());
        for (int i = 0; i < nodos.size(); ++i) {
            const QString largo = QStringLiteral("LAVANDERIAAZOTEA%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            for (const char* sql : {"UPDATE DatosNodos SET Nodo = ?2 WHERE Nodo = ?1", "UPDATE DatosRamales SET NodoI = ?2 WHERE NodoI = ?1",
                                    "UPDATE DatosRamales SET Nodoj = ?2 WHERE Nodoj = ?1"})
                EXPECT_TRUE(c.Ejecutar(QString::fromLatin1(sql), {nodos[i], largo}));
        }
        return ruta;
    }

    // A report of the long copy's project data, of kind `tipo`.
    std::unique_ptr<Reporte> DeProyecto(int tipo) {
        if (proyecto_.isEmpty()) proyecto_ = CopiaLarga();
        const QString base = dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto%1.mdb").arg(tipo));
        OpcionesGenerales o;
        o.tipo = tipo;
        o.imagenes = false;
        o.titulo = TituloGeneral(tipo);
        LleneProyecto(base, o, proyecto_, ElEntorno());
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + PlantillaGeneral(tipo, false));
        r->UbicarTablas(base);
        return r;
    }

    // The catalogue's report of kind `tipo` (3 fixtures, 4 fittings), with
    // its pictures: several pages, each under the title's band.
    std::unique_ptr<Reporte> DeCatalogo(int tipo) {
        const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Catalogo%1.mdb").arg(tipo));
        const QString catalogo = dir_.Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        OpcionesGenerales o;
        o.tipo = tipo;
        o.imagenes = true;
        o.titulo = TituloGeneral(tipo);
        LleneCatalogo(trabajo, o, ElEntorno());
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + PlantillaGeneral(tipo, true));
        r->UbicarTablas(catalogo);
        r->UbicarTabla(QStringLiteral("DatosGenerales"), trabajo);
        return r;
    }

    // A blank work sheet of `filas` rows (modo 0 building, 1 town; hoja 1 or 2).
    std::unique_ptr<Reporte> Hoja(int modo, int hoja, int filas) {
        OpcionesHojas o;
        o.modo = modo;
        o.hoja = hoja;
        o.filas = filas;
        const QString base = dir_.Copie(modo == 1 ? QStringLiteral("Resultados.orv") : QStringLiteral("Trabajo.orv"),
                                        QStringLiteral("Trabajo/Hoja%1%2.mdb").arg(modo).arg(hoja));
        LleneHojasTrabajo(base, o);
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + CarpetaHoja(o) + QLatin1Char('/') + PlantillaHoja(o));
        r->UbicarTablas(base);
        return r;
    }

    QString proyecto_;
};

}  // namespace

TEST_F(FormatosImpresos, CadaClienteImprimeLasHojasYLasPalabrasDelPdf) {
    const QString chromium = orv::pruebas::Chromium(), soffice = orv::pruebas::LibreOffice();
    if (chromium.isEmpty() || soffice.isEmpty()) GTEST_SKIP() << "Chromium o LibreOffice no están instalados: la impresión no se comprueba.";
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<Reporte>()> reporte;
        bool hoja;   // a blank work sheet: its rows are numbered
    };
    const Caso casos[] = {
        {"datos", [&] { return DeProyecto(5); }, false},
        {"piezas", [&] { return DeProyecto(6); }, false},
        {"conexiones", [&] { return DeProyecto(7); }, false},
        {"hoja1", [&] { return Hoja(0, 1, 45); }, true},
        {"hoja2", [&] { return Hoja(0, 2, 45); }, true},
        {"tramos", [&] { return Hoja(1, 1, 45); }, true},
        {"nodos", [&] { return Hoja(1, 2, 45); }, true},
    };
    const QDir salida(dir_.Ruta(QStringLiteral("Impresos")));
    std::vector<int> paginas;
    QStringList rtfs;
    for (const Caso& c : casos) {
        auto r = c.reporte();
        const QString nombre = QString::fromLatin1(c.nombre);
        r->Exportar(SalidaPdf, salida.filePath(nombre + QStringLiteral(".pdf")));
        r->Exportar(SalidaHtml, salida.filePath(nombre + QStringLiteral(".htm")));
        r->Exportar(SalidaRtf, salida.filePath(nombre + QStringLiteral(".rtf")));
        paginas.push_back(static_cast<int>(r->Paginas().paginas.size()));
        rtfs << salida.filePath(nombre + QStringLiteral(".rtf"));
        orv::pruebas::ImprimaHtml(chromium, salida.filePath(nombre + QStringLiteral(".htm")),
                            salida.filePath(nombre + QStringLiteral("_chromium.pdf")), dir_.Ruta(QStringLiteral("perfil")));
    }
    // Writer lays every rich text out in one run.
    const QString writer = dir_.Ruta(QStringLiteral("writer"));
    QDir().mkpath(writer);
    orv::pruebas::Ejecute(soffice, QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir_.Ruta(QStringLiteral("perfil_lo"))).toString(),
                                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                         QStringLiteral("--outdir"), writer} +
                                rtfs);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const QString nombre = QString::fromLatin1(c.nombre);
        SCOPED_TRACE(c.nombre);
        const QString pdf = salida.filePath(nombre + QStringLiteral(".pdf"));
        orv::pruebas::GuardeCaptura(pdf);
        ASSERT_GE(paginas[i], 1);
        ASSERT_EQ(orv::pruebas::PaginasPdf(pdf), paginas[i]);
        const std::map<QString, int> enPdf = Palabras(pdf);
        const std::pair<const char*, QString> impresos[] = {{"HTML en Chromium", salida.filePath(nombre + QStringLiteral("_chromium.pdf"))},
                                                             {"RTF en Writer", QDir(writer).filePath(nombre + QStringLiteral(".pdf"))}};
        for (const auto& [cliente, impreso] : impresos) {
            SCOPED_TRACE(cliente);
            orv::pruebas::GuardeCaptura(impreso);
            ASSERT_TRUE(QFileInfo::exists(impreso));
            EXPECT_EQ(orv::pruebas::PaginasPdf(impreso), paginas[i]);
            const std::map<QString, int> leidas = Palabras(impreso);
            EXPECT_TRUE(leidas == enPdf) << Diferencias(enPdf, leidas).toStdString();
            if (!c.hoja) continue;
            // The numbered rows of the sheet where the PDF has them, the
            // last one of each page too.
            for (int k = 1; k <= paginas[i]; ++k) {
                const auto a = Numeros(pdf, k), b = Numeros(impreso, k);
                ASSERT_EQ(a.size(), b.size()) << "page " << k;
                for (std::size_t j = 0; j < a.size(); ++j) {
                    EXPECT_EQ(a[j].first, b[j].first) << "page " << k;
                    EXPECT_NEAR(a[j].second - a.front().second, b[j].second - b.front().second, 3.0)
                        << "page " << k << ": " << a[j].first.toStdString();
                }
            }
        }
        if (!c.hoja) continue;
        // Every cell of the sheet's last row of each page is boxed: in the
        // HTML page (its last row of the body's table) and in the rich text.
        const QString html = QString::fromUtf8(orv::pruebas::BytesArchivo(salida.filePath(nombre + QStringLiteral(".htm"))));
        const auto rtf = orv::pruebas::CeldasRtf(orv::pruebas::BytesArchivo(salida.filePath(nombre + QStringLiteral(".rtf"))));
        static const QRegularExpression fila(QStringLiteral("<tr[^>]*>(.*?)</tr>"));
        static const QRegularExpression celda(QStringLiteral("<td[^>]*>"));
        int maximo = 0;
        std::vector<int> bordes;   // boxed cells of each row of the HTML page
        for (auto it = fila.globalMatch(html); it.hasNext();) {
            const QString tr = it.next().captured(1);
            int n = 0;
            for (auto jt = celda.globalMatch(tr); jt.hasNext();)
                if (jt.next().captured().contains(QStringLiteral("border:"))) ++n;
            bordes.push_back(n);
            maximo = std::max(maximo, n);
        }
        ASSERT_GT(maximo, 3);
        // The sheet's 45 rows and its headings, once a page.
        int filasLlenas = 0;
        for (int n : bordes) filasLlenas += n == maximo;
        EXPECT_EQ(filasLlenas, 45 + paginas[i]) << "HTML";
        std::map<int, int> porFila;   // boxed cells of each row of the rich text
        for (const auto& x : rtf)
            if (x.conBorde) ++porFila[x.fila];
        int llenasRtf = 0;
        for (const auto& [f, n] : porFila) llenasRtf += n == maximo;
        EXPECT_EQ(llenasRtf, 45 + paginas[i]) << "RTF";
    }
}

// The rules the page draws as lines are the cells' borders in the flow
// formats and in the report spreadsheet: the light rule under every row of
// the fixtures per branch, and the dark rule that closes the table, once.
TEST_F(FormatosImpresos, LasReglasDeLaPaginaSonBordesDeSusFilas) {
    auto r = DeProyecto(6);
    const int piezas = orv::pruebas::FilasConsulta(proyecto_, QStringLiteral("SELECT COUNT(*) FROM DatosPiezas")).value(0).toInt();
    ASSERT_GT(piezas, 3);
    const QDir salida(dir_.Ruta(QStringLiteral("Impresos")));
    const QString htm = salida.filePath(QStringLiteral("reglas.htm")), rtf = salida.filePath(QStringLiteral("reglas.rtf")),
                  xlsx = salida.filePath(QStringLiteral("reglas.xlsx"));
    r->Exportar(SalidaHtml, htm);
    r->Exportar(SalidaRtf, rtf);
    r->Exportar(SalidaHoja, xlsx);
    // Rows (of the HTML page, of the rich text) with a cell ruled by `regla` at its foot.
    auto filas = [](const QString& texto, const QString& fila, const QString& regla) {
        int n = 0;
        const QRegularExpression r(fila);
        for (auto it = r.globalMatch(texto); it.hasNext();) n += it.next().captured().contains(regla);
        return n;
    };
    const QString html = QString::fromUtf8(orv::pruebas::BytesArchivo(htm));
    EXPECT_EQ(filas(html, QStringLiteral("<tr[^>]*>.*?</tr>"), QStringLiteral("border-bottom:0.25pt solid #d5dee8")), piezas - 1);
    EXPECT_EQ(filas(html, QStringLiteral("<tr[^>]*>.*?</tr>"), QStringLiteral("border-bottom:0.90pt solid #375270")), 1);
    const QByteArray texto = orv::pruebas::BytesArchivo(rtf);
    const std::vector<QRgb> colores = orv::pruebas::ColoresRtf(texto);
    const auto oscuro = std::find(colores.begin(), colores.end(), QRgb(0x375270)) - colores.begin();
    const auto claro = std::find(colores.begin(), colores.end(), QRgb(0xD5DEE8)) - colores.begin();
    ASSERT_LT(static_cast<std::size_t>(oscuro), colores.size());
    ASSERT_LT(static_cast<std::size_t>(claro), colores.size());
    const QString rtfTexto = QString::fromLatin1(texto);
    EXPECT_EQ(filas(rtfTexto, QStringLiteral("\\\\trowd[^\\n]*"), QStringLiteral("\\clbrdrb\\brdrs\\brdrw5\\brdrcf%1\\").arg(claro)), piezas - 1);
    EXPECT_EQ(filas(rtfTexto, QStringLiteral("\\\\trowd[^\\n]*"), QStringLiteral("\\clbrdrb\\brdrs\\brdrw18\\brdrcf%1\\").arg(oscuro)), 1);
    // The workbook's rows ruled at their foot, read by openpyxl: "estilo color" of each.
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    vistos = set()\n"
        "    for c in row:\n"
        "        b = c.border.bottom\n"
        "        if b is not None and b.style:\n"
        "            vistos.add('%s %s' % (b.style, (b.color.rgb or '')[-6:].upper()))\n"
        "    for v in sorted(vistos): print(v)\n");
    int codigo = -1;
    const QStringList lineas = orv::pruebas::LineasDePython(guion, xlsx, &codigo);
    ASSERT_EQ(codigo, 0);
    EXPECT_EQ(lineas.count(QStringLiteral("hair D5DEE8")), piezas - 1) << lineas.join(QLatin1Char('\n')).toStdString();
    // The closing rule, and the heading's rule over the table.
    EXPECT_EQ(lineas.count(QStringLiteral("medium 375270")), 2) << lineas.join(QLatin1Char('\n')).toStdString();
}

// The rich text laid out by Writer: each row as high as on the page down
// to the rule at its foot, so that on every sheet the dark rules (under
// the heading, closing the table) stand where the PDF draws them, and not
// under the row's words, above the PDF's; and the title's band behind the
// report's title starts and ends where the PDF's does, on the first sheet
// and on those after it (the room above and below the title's text is
// the band's too).  The fixtures per branch, the fittings per branch and
// the project's data, and the catalogue's fixtures over several pages.
TEST_F(FormatosImpresos, LasReglasOscurasQuedanEnWriterDondeEnElPdf) {
    const QString soffice = orv::pruebas::LibreOffice();
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión no se comprueba.";
    const QDir salida(dir_.Ruta(QStringLiteral("Impresos")));
    const int tipos[] = {6, 7, 5, 3};
    QStringList pdfs, rtfs;
    for (int tipo : tipos) {
        auto r = tipo >= 5 ? DeProyecto(tipo) : DeCatalogo(tipo);
        pdfs << salida.filePath(QStringLiteral("reglas_oscuras%1.pdf").arg(tipo));
        rtfs << salida.filePath(QStringLiteral("reglas_oscuras%1.rtf").arg(tipo));
        r->Exportar(SalidaPdf, pdfs.back());
        r->Exportar(SalidaRtf, rtfs.back());
    }
    const QString writer = dir_.Ruta(QStringLiteral("writer"));
    QDir().mkpath(writer);
    const QStringList escritos = orv::pruebas::ConviertaVariosConLibreOffice(soffice, rtfs, writer, dir_.Ruta(QStringLiteral("perfil_lo")));
    // Sheet `n` at 144 dots per inch (two pixels a point).
    auto hoja = [&](const QString& archivo, int n) {
        const QString png = archivo + QStringLiteral("_%1").arg(n);
        const QString k = QString::number(n);
        orv::pruebas::Ejecute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"), k, QStringLiteral("-l"),
                                                      k, QStringLiteral("-singlefile"), QStringLiteral("-png"), archivo, png});
        return QImage(png + QStringLiteral(".png"));
    };
    // The runs of pixel rows drawn in the dark rules' colour across half
    // the sheet or more (the light rules under the other rows are not
    // these), as their first and last rows: the rules, two points high at
    // most, and the title's band of the same colour, taller.
    auto corridas = [](const QImage& i) {
        std::vector<std::pair<int, int>> r;
        int desde = -1;
        for (int y = 0; y <= i.height(); ++y) {
            int n = 0;
            for (int x = 0; y < i.height() && x < i.width(); ++x) {
                const QRgb c = i.pixel(x, y);
                n += std::abs(qRed(c) - 0x37) < 40 && std::abs(qGreen(c) - 0x52) < 40 && std::abs(qBlue(c) - 0x70) < 40 ? 1 : 0;
            }
            const bool raya = y < i.height() && n * 2 >= i.width();
            if (raya && desde < 0) desde = y;
            if (!raya && desde >= 0) {
                r.emplace_back(desde, y - 1);
                desde = -1;
            }
        }
        return r;
    };
    auto reglas = [&](const QImage& i) {
        std::vector<int> tops;
        for (const auto& [desde, hasta] : corridas(i))
            if (hasta - desde < 4) tops.push_back(desde);
        return tops;
    };
    auto bandas = [&](const QImage& i) {
        std::vector<std::pair<int, int>> r;
        for (const auto& c : corridas(i))
            if (c.second - c.first >= 4) r.push_back(c);
        return r;
    };
    for (qsizetype j = 0; j < pdfs.size(); ++j) {
        SCOPED_TRACE(tipos[j]);
        const QString &pdf = pdfs[j], &escrito = escritos[j];
        ASSERT_TRUE(QFileInfo::exists(escrito));
        for (const QString& a : {pdf, rtfs[j], escrito}) orv::pruebas::GuardeCaptura(a);
        const int paginas = orv::pruebas::PaginasPdf(pdf);
        ASSERT_GE(paginas, 1);
        ASSERT_EQ(orv::pruebas::PaginasPdf(escrito), paginas);
        int vistas = 0, bandasVistas = 0;
        for (int n = 1; n <= paginas; ++n) {
            SCOPED_TRACE(n);
            const QImage a = hoja(pdf, n), b = hoja(escrito, n);
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
            ASSERT_EQ(a.size(), b.size());
            const std::vector<int> enPdf = reglas(a), enWriter = reglas(b);
            vistas += static_cast<int>(enPdf.size());
            auto puntos = [](const std::vector<int>& v) {
                QStringList r;
                for (int y : v) r << QString::number(y / 2.0);
                return r.join(QLatin1Char(' ')).toStdString();
            };
            ASSERT_EQ(enWriter.size(), enPdf.size()) << "rules at " << puntos(enWriter) << " pt in Writer, " << puntos(enPdf) << " pt in the PDF";
            // Each within a point and a half of the PDF's.
            for (std::size_t k = 0; k < enPdf.size(); ++k)
                EXPECT_NEAR(enWriter[k], enPdf[k], 3) << "rule " << k + 1 << " at " << enWriter[k] / 2.0 << " pt in Writer, " << enPdf[k] / 2.0
                                                      << " pt in the PDF";
            // The title's band: its top and its foot within a point of the PDF's.
            const auto bandaPdf = bandas(a), bandaWriter = bandas(b);
            bandasVistas += static_cast<int>(bandaPdf.size());
            ASSERT_EQ(bandaWriter.size(), bandaPdf.size());
            for (std::size_t k = 0; k < bandaPdf.size(); ++k) {
                EXPECT_NEAR(bandaWriter[k].first, bandaPdf[k].first, 2) << "band " << k + 1 << "'s top at " << bandaWriter[k].first / 2.0
                                                                       << " pt in Writer, " << bandaPdf[k].first / 2.0 << " pt in the PDF";
                EXPECT_NEAR(bandaWriter[k].second, bandaPdf[k].second, 2) << "band " << k + 1 << "'s foot at " << bandaWriter[k].second / 2.0
                                                                         << " pt in Writer, " << bandaPdf[k].second / 2.0 << " pt in the PDF";
            }
        }
        // The heading's rule and the one that closes the table, at least, and
        // the title's band on every sheet.
        EXPECT_GE(vistas, 2);
        EXPECT_GE(bandasVistas, paginas);
    }
}

// The cover as its readers print it: its frame drawn, its texts as far
// down the sheet as in the PDF (not pressed to the top), and the report
// spreadsheet's footer that of the PDF's cover: the program's line and no
// page number.
TEST_F(FormatosImpresos, PortadaConSuMarcoYSuPie) {
    const QString chromium = orv::pruebas::Chromium(), soffice = orv::pruebas::LibreOffice();
    if (chromium.isEmpty() || soffice.isEmpty()) GTEST_SKIP() << "Chromium o LibreOffice no están instalados: la impresión no se comprueba.";
    const QString base = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Portada.mdb"));
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(base));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM DatosGenerales")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales (Proyecto, Ubicacion, Calculista, Fecha, Empresa, FormatoColor, "
                                              "Titulo1, Titulo2, Version) VALUES ('Edificio Las Acacias', 'Caracas', 'Ing. Núñez', "
                                              "'09/03/2026', 'Ingeniería Pérez', 1, 'MEMORIA DESCRIPTIVA', 'INSTALACIONES SANITARIAS', '2024')")));
    }
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Portada.rpt"));
    r->UbicarTablas(base);
    const QDir salida(dir_.Ruta(QStringLiteral("Impresos")));
    const auto [pdf, htm, rtf, xlsx] = orv::pruebas::ExporteEnTodos(*r, salida.path(), QStringLiteral("portada"));
    const QString impreso = salida.filePath(QStringLiteral("portada_chromium.pdf"));
    orv::pruebas::ImprimaHtml(chromium, htm, impreso, dir_.Ruta(QStringLiteral("perfil")));
    const QString writer = dir_.Ruta(QStringLiteral("writer"));
    QDir().mkpath(writer);
    const QString escrito = orv::pruebas::ConviertaConLibreOffice(soffice, rtf, writer, dir_.Ruta(QStringLiteral("perfil_lo")));
    // The top of a word, as pdftotext reads it.
    auto arriba = [](const QString& archivo, const QString& palabra) -> std::optional<double> {
        const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
        const auto m = QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>") + palabra + QStringLiteral("<")).match(xml);
        return m.hasMatch() ? std::optional<double>(m.captured(1).toDouble()) : std::nullopt;
    };
    // Whether the page draws something dark in the band of points
    // x0..x1 at height y (the frame's sides), the page seen at 72 dots
    // per inch.
    auto oscuro = [&](const QString& archivo, int x0, int x1, int y) {
        const QString png = archivo + QStringLiteral("_pagina");
        orv::pruebas::Ejecute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                                      QStringLiteral("-png"), archivo, png});
        const QImage i(png + QStringLiteral(".png"));
        for (int x = x0; x <= x1; ++x)
            if (!i.isNull() && qGray(i.pixel(x, y)) < 160) return true;
        return false;
    };
    const auto enPdf = arriba(pdf, QStringLiteral("MEMORIA"));
    ASSERT_TRUE(enPdf);
    ASSERT_TRUE(oscuro(pdf, 33, 40, 400));
    for (const auto& [cliente, archivo] : {std::pair{"HTML en Chromium", impreso}, std::pair{"RTF en Writer", escrito}}) {
        SCOPED_TRACE(cliente);
        ASSERT_TRUE(QFileInfo::exists(archivo));
        EXPECT_EQ(orv::pruebas::PaginasPdf(archivo), 1);
        const auto leida = arriba(archivo, QStringLiteral("MEMORIA"));
        ASSERT_TRUE(leida);
        EXPECT_NEAR(*leida, *enPdf, 6.0);
        EXPECT_TRUE(oscuro(archivo, 33, 40, 400)) << "left side of the frame";
        EXPECT_TRUE(oscuro(archivo, 572, 579, 400)) << "right side of the frame";
    }
    // The report spreadsheet printed by Calc: the cover's block stands down
    // its page as on the PDF's, not pressed to the top.  Calc shrinks the
    // whole sheet, the room above the block with it, to the page's width
    // (to about three quarters here), so it stands a little higher: below
    // 60% of the PDF's distance it was not moved down, past the PDF's it
    // was moved too far.
    {
        SCOPED_TRACE("hoja en Calc");
        const QString calc = dir_.Ruta(QStringLiteral("calc"));
        QDir().mkpath(calc);
        const QString hoja = orv::pruebas::ConviertaConLibreOffice(soffice, xlsx, calc, dir_.Ruta(QStringLiteral("perfil_lo")));
        ASSERT_TRUE(QFileInfo::exists(hoja));
        const auto leida = arriba(hoja, QStringLiteral("MEMORIA"));
        ASSERT_TRUE(leida);
        EXPECT_GT(*leida, 0.6 * *enPdf);
        EXPECT_LT(*leida, *enPdf + 6.0);
    }
    // The program's line at the cover's foot, inside its frame, printed by
    // Calc where the PDF has it (the sheet's cells print it, and no footer
    // under the frame does), within a point: its distance from the outer
    // frame's foot and from its left side, taken back to the PDF's by
    // Calc's scale (the printed frame's width over the PDF's).
    {
        SCOPED_TRACE("pie en Calc");
        const QString hoja = QDir(dir_.Ruta(QStringLiteral("calc"))).filePath(QFileInfo(xlsx).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFileInfo::exists(hoja));
        // The outer frame, points: the first and last rows and columns of
        // pixels dark across half the sheet or more, at 144 dots per inch.
        auto marco = [](const QString& archivo) {
            const QString png = archivo + QStringLiteral("_marco");
            orv::pruebas::Ejecute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-singlefile"),
                                                          QStringLiteral("-png"), archivo, png});
            const QImage i(png + QStringLiteral(".png"));
            int x0 = i.width(), x1 = -1, y0 = i.height(), y1 = -1;
            for (int y = 0; y < i.height(); ++y) {
                int n = 0;
                for (int x = 0; x < i.width(); ++x) n += qGray(i.pixel(x, y)) < 160 ? 1 : 0;
                if (n * 2 < i.width()) continue;
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            for (int x = 0; x < i.width(); ++x) {
                int n = 0;
                for (int y = 0; y < i.height(); ++y) n += qGray(i.pixel(x, y)) < 160 ? 1 : 0;
                if (n * 2 < i.height()) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
            return x1 > x0 && y1 > y0 ? QRectF(QPointF(x0 / 2.0, y0 / 2.0), QPointF((x1 + 1) / 2.0, (y1 + 1) / 2.0)) : QRectF();
        };
        // The boxes of the words of the program's line.
        auto linea = [](const QString& archivo) {
            const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
            static const QRegularExpression r(QStringLiteral(
                "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">Orv-Miravel<"));
            std::vector<QRectF> v;
            for (auto it = r.globalMatch(xml); it.hasNext();) {
                const auto m = it.next();
                v.emplace_back(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            }
            return v;
        };
        const QRectF marcoPdf = marco(pdf), marcoHoja = marco(hoja);
        ASSERT_GT(marcoPdf.width(), 400);
        ASSERT_GT(marcoHoja.width(), 300);
        const std::vector<QRectF> enPdf = linea(pdf), enHoja = linea(hoja);
        ASSERT_EQ(enPdf.size(), 1u);
        ASSERT_EQ(enHoja.size(), 1u) << "the program's line printed once";
        const double escala = marcoHoja.width() / marcoPdf.width();
        EXPECT_LT(enHoja[0].bottom(), marcoHoja.bottom()) << "inside the frame";
        EXPECT_NEAR((marcoHoja.bottom() - enHoja[0].bottom()) / escala, marcoPdf.bottom() - enPdf[0].bottom(), 1.0)
            << "from the frame's foot: " << marcoHoja.bottom() << " " << enHoja[0].bottom() << " " << escala;
        EXPECT_NEAR((enHoja[0].left() - marcoHoja.left()) / escala, enPdf[0].left() - marcoPdf.left(), 1.0) << "from the frame's left side";
    }
}

// The cover's frame in the report spreadsheet: the borders of the block of
// cells it covers (the left side on the block's first column, the right on
// its last, the top on its first row, the bottom on its last), in the
// colour and weight of the outer frame's line, with the texts it holds
// inside the block and no other cell given a side of it; and Calc prints
// its four sides.  The building's cover and the town's.
TEST_F(FormatosImpresos, PortadaDeLaHojaConSuMarco) {
    struct Caso {
        const char* nombre;
        const char* plantilla;
        const char* base;
        const char* generales;
    };
    const Caso casos[] = {{"edificio", "Reportes/Portada.rpt", "Trabajo.orv", "DatosGenerales"},
                          {"acueducto", "ReportesACU/Portada.rpt", "Resultados.orv", "Generales"}};
    const QDir salida(dir_.Ruta(QStringLiteral("Impresos")));
    QStringList libros;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString nombre = QString::fromLatin1(caso.nombre);
        const QString base = dir_.Copie(QString::fromLatin1(caso.base), QStringLiteral("Trabajo/Portada_%1.mdb").arg(nombre));
        {
            Conexion c;
            ASSERT_TRUE(c.Abrir(base));
            const QString tabla = QString::fromLatin1(caso.generales);
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM ") + tabla));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO %1 (Proyecto, Ubicacion, Calculista, Fecha, Version) VALUES "
                                                  "('Edificio Las Acacias', 'Caracas', 'Ing. Núñez', '09/03/2026', '2024')")
                                       .arg(tabla)));
        }
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + QString::fromLatin1(caso.plantilla));
        r->UbicarTablas(base);
        const Documento& d = r->Paginas();
        ASSERT_EQ(d.paginas.size(), 1u);
        // The frames (a box drawn with a border and no fill round the
        // page), the heaviest one's line, and the texts of the page in them
        // and out of them.
        std::vector<const Trazo*> marcos;
        for (const Trazo& t : d.paginas[0].trazos)
            if (t.clase == Trazo::Clase::Rectangulo && t.conBorde && !t.conFondo && t.r.width() > 300 && t.r.height() > 300)
                marcos.push_back(&t);
        ASSERT_FALSE(marcos.empty());
        const Trazo* marco = *std::max_element(marcos.begin(), marcos.end(), [](const Trazo* a, const Trazo* b) { return a->grosor < b->grosor; });
        QStringList dentro, fuera;
        for (const Trazo& t : d.paginas[0].trazos)
            if (t.clase == Trazo::Clase::Texto && t.zona == Trazo::Zona::Cuerpo && !t.texto.trimmed().isEmpty())
                (marco->r.normalized().contains(t.r.normalized().center()) ? dentro : fuera) << t.texto.split(QLatin1Char('\n')).front();
        ASSERT_GE(dentro.size(), 2);
        const QString xlsx = salida.filePath(QStringLiteral("portada_%1.xlsx").arg(nombre));
        r->Exportar(SalidaHoja, xlsx);
        libros << xlsx;

        // Every cell's texts and its own borders, as openpyxl reads them
        // (read only: each cell of a merged range as it was written; a
        // border of the automatic colour is black).
        const QString guion = QStringLiteral(
            "import sys, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
            "for row in ws.iter_rows():\n"
            "    for c in row:\n"
            "        if isinstance(c.value, str) and c.value.strip():\n"
            "            print('T %d %d %s' % (c.row, c.column, c.value.split('\\n')[0]))\n"
            "        borde = getattr(c, 'border', None)\n"
            "        if borde is None: continue\n"
            "        for lado, b in (('L', borde.left), ('R', borde.right), ('A', borde.top), ('B', borde.bottom)):\n"
            "            if b is not None and b.style:\n"
            "                rgb = b.color.rgb if b.color is not None else None\n"
            "                print('%s %d %d %s %s' % (lado, c.row, c.column, b.style,\n"
            "                                          rgb[-6:].upper() if isinstance(rgb, str) else '000000'))\n");
        int codigo = -1;
        const QStringList lineas = orv::pruebas::LineasDePython(guion, xlsx, &codigo);
        ASSERT_EQ(codigo, 0);
        const std::string todo = lineas.join(QLatin1Char('\n')).toStdString();
        // The frame's line as a border: the style of the block's top-left
        // cell's left side.
        std::map<QString, std::set<std::pair<int, int>>> lados;   // by side and style, the cells that carry it
        std::map<QString, std::pair<int, int>> textos;
        QString estilo;
        for (const QString& l : lineas) {
            const QStringList p = l.split(QLatin1Char(' '));
            if (p.size() < 4) continue;
            const std::pair<int, int> celda{p[1].toInt(), p[2].toInt()};
            if (p[0] == QLatin1String("T")) {
                textos.emplace(p.mid(3).join(QLatin1Char(' ')), celda);
                continue;
            }
            ASSERT_EQ(p.size(), 5) << l.toStdString();
            EXPECT_EQ(p[4], QStringLiteral("%1").arg(marco->borde & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper()) << l.toStdString();
            if (p[0] == QLatin1String("L") && estilo.isEmpty()) estilo = p[3];
            // The outer frame's line only: the inner frame and the rule
            // under the texts are thinner.
            if (p[3] != estilo) continue;
            lados[p[0] + (p[0] == QLatin1String("L") || p[0] == QLatin1String("R") ? QString() : p[3])].insert(celda);
        }
        ASSERT_FALSE(estilo.isEmpty()) << todo;
        // A 2-point line: the heavier borders.
        EXPECT_TRUE(estilo == QLatin1String("medium") || estilo == QLatin1String("thick")) << estilo.toStdString();
        const auto& izquierdos = lados[QStringLiteral("L")];
        const auto& arriba = lados[QStringLiteral("A") + estilo];
        ASSERT_FALSE(arriba.empty()) << todo;
        const int f0 = izquierdos.begin()->first, f1 = izquierdos.rbegin()->first;
        const int c0 = arriba.begin()->second, c1 = arriba.rbegin()->second;
        EXPECT_GT(f1, f0);
        EXPECT_GT(c1, c0);
        std::map<QString, std::set<std::pair<int, int>>> esperados;
        for (int f = f0; f <= f1; ++f) {
            esperados[QStringLiteral("L")].insert({f, c0});
            esperados[QStringLiteral("R")].insert({f, c1});
        }
        for (int c = c0; c <= c1; ++c) {
            esperados[QStringLiteral("A") + estilo].insert({f0, c});
            esperados[QStringLiteral("B") + estilo].insert({f1, c});
        }
        for (const QString& lado : {QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("A") + estilo, QStringLiteral("B") + estilo})
            EXPECT_TRUE(lados[lado] == esperados[lado]) << lado.toStdString() << "\n" << todo;
        // The texts in the frame keep their cells inside the block (the
        // program's line at its foot too); the ones out of it stay out.
        auto enBloque = [&](const std::pair<int, int>& x) { return x.first >= f0 && x.first <= f1 && x.second >= c0 && x.second <= c1; };
        for (const QString& t : dentro) {
            ASSERT_TRUE(textos.count(t)) << t.toStdString();
            EXPECT_TRUE(enBloque(textos.at(t))) << t.toStdString();
        }
        for (const QString& t : fuera) {
            if (textos.count(t)) {
                EXPECT_FALSE(enBloque(textos.at(t))) << t.toStdString();
            }
        }
    }

    // Calc prints the frames: long dark lines down the page, in pairs
    // (nothing else on a cover draws one; the inner frame, in the same
    // colour here, too), the outer two joined at their ends by two across
    // it.
    const QString soffice = orv::pruebas::LibreOffice();
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión no se comprueba.";
    const QString calc = dir_.Ruta(QStringLiteral("calc"));
    QDir().mkpath(calc);
    const QStringList impresos = orv::pruebas::ConviertaVariosConLibreOffice(soffice, libros, calc, dir_.Ruta(QStringLiteral("perfil_lo")));
    for (const QString& impreso : impresos) {
        SCOPED_TRACE(impreso.toStdString());
        ASSERT_TRUE(QFileInfo::exists(impreso));
        const QString png = impreso + QStringLiteral("_pagina");
        orv::pruebas::Ejecute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                                      QStringLiteral("-png"), impreso, png});
        const QImage i(png + QStringLiteral(".png"));
        ASSERT_FALSE(i.isNull());
        auto oscuro = [&](int x, int y) { return qGray(i.pixel(x, y)) < 160; };
        // The columns of pixels with a dark run of 40 or more, as lines:
        // where each is, and the run's first and last row.
        struct Lado {
            int x = 0, desde = 0, hasta = 0;
        };
        std::vector<Lado> lados;
        for (int x = 0; x < i.width(); ++x) {
            Lado mayor{x, 0, -1};
            for (int y = 0, seguidos = 0; y < i.height(); ++y) {
                seguidos = oscuro(x, y) ? seguidos + 1 : 0;
                if (seguidos > mayor.hasta - mayor.desde + 1) mayor = {x, y - seguidos + 1, y};
            }
            if (mayor.hasta - mayor.desde + 1 < 40) continue;
            if (lados.empty() || x > lados.back().x + 1) lados.push_back(mayor);
            else lados.back().x = x;
        }
        ASSERT_TRUE(lados.size() == 2u || lados.size() == 4u) << "the frames' left and right sides: " << lados.size();
        if (lados.size() == 4u) lados.erase(lados.begin() + 1, lados.begin() + 3);
        // A dark row from the left side to the right one near each end.
        auto cruza = [&](int y0) {
            for (int y = std::max(0, y0 - 2); y <= std::min(i.height() - 1, y0 + 2); ++y) {
                int n = 0;
                for (int x = lados[0].x; x <= lados[1].x; ++x) n += oscuro(x, y) ? 1 : 0;
                if (n >= (lados[1].x - lados[0].x + 1) * 9 / 10) return true;
            }
            return false;
        };
        EXPECT_GT(lados[1].x - lados[0].x, 200);
        EXPECT_TRUE(cruza(lados[0].desde)) << "the frame's top";
        EXPECT_TRUE(cruza(lados[0].hasta)) << "the frame's bottom";
    }
}
