// What the readers of the flow formats draw on a printed sheet, seen as
// pixels against the PDF's: the last page of a report with pictures as
// Chromium prints its HTML (the borders of the picture column end under the
// last row, and the rule that closes the table stands there), the cover's
// title band as LibreOffice Writer lays out its rich text (one block), and
// a cell whose line fits its box only with the HTML cells' narrow padding
// (kept whole by Chromium).
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/ReportesGenerales.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

// Page `pagina` (from 1) of a PDF seen at 72 dots per inch (a pixel a point).
QImage Hoja(const QString& pdf, int pagina) {
    const QString png = pdf + QStringLiteral("_%1").arg(pagina);
    orv::pruebas::Ejecute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QString::number(pagina),
                                                  QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                                                  QStringLiteral("-png"), pdf, png});
    return QImage(png + QStringLiteral(".png"));
}

// Whether pixel row y is dark (a rule) over nine tenths of x0..x1.
bool Raya(const QImage& i, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += qGray(i.pixel(x, y)) < 150 ? 1 : 0;
    return n * 10 >= (x1 - x0 + 1) * 9;
}

// Whether pixel row y draws anything (lighter than the faintest border)
// between x0 and x1.
bool Blanca(const QImage& i, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        if (qGray(i.pixel(x, y)) < 240) return false;
    return true;
}

class HojasImpresas : public orv::pruebas::ReportesImpresos {
protected:
    HojasImpresas() : ReportesImpresos({"Trabajo", "BDatos", "Impresos"}, false) {}
    QString Salida(const QString& nombre) const { return dir_.Ruta(QStringLiteral("Impresos/") + nombre); }
};

}  // namespace

// The catalogue with its pictures: on the last page of the HTML page
// printed by Chromium, and of the rich text laid out by Writer, the rule
// that closes the table stands under the last row where the PDF has it
// (each row of the rich text as high as down to its bottom rule), and
// nothing (no border of the picture column) runs on below it down to the
// footer.
TEST_F(HojasImpresas, LaUltimaPaginaConImagenesTerminaBajoSuUltimaFila) {
    if (chromium_.isEmpty() && soffice_.isEmpty())
        GTEST_SKIP() << "Ni Chromium ni LibreOffice están instalados: la impresión no se comprueba.";
    const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
    const QString catalogo = dir_.Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    OpcionesGenerales o;
    o.tipo = 3;
    o.imagenes = true;
    LleneCatalogo(trabajo, o, ElEntorno());
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/BDPiezasFoto.rpt"));
    r->UbicarTablas(catalogo);
    r->UbicarTabla(QStringLiteral("DatosGenerales"), trabajo);
    const int paginas = static_cast<int>(r->Paginas().paginas.size());
    ASSERT_GE(paginas, 2);
    const QString pdf = Salida(QStringLiteral("fotos.pdf"));
    r->Exportar(SalidaPdf, pdf);
    orv::pruebas::GuardeCaptura(pdf);
    const QImage a = Hoja(pdf, paginas);
    ASSERT_FALSE(a.isNull());
    // The table spans the page's width between its margins.
    const int x0 = 40, x1 = a.width() - 40;
    // The PDF's closing rule: the lowest dark rule across the table; below
    // it nothing down to the footer's line.
    int regla = -1;
    for (int y = 0; y < a.height() - 60; ++y)
        if (Raya(a, y, x0, x1)) regla = y;
    ASSERT_GT(regla, 100);
    int pie = regla + 3;
    while (pie < a.height() && Blanca(a, pie, x0 - 4, x1 + 4)) ++pie;
    ASSERT_GT(pie - regla, 40) << "the last page has room under its last row";

    // Each printed copy: a rule within three points of the PDF's, and the
    // room below as white as the PDF's.
    const auto compare = [&](const QString& impreso) {
        orv::pruebas::GuardeCaptura(impreso);
        ASSERT_EQ(orv::pruebas::PaginasPdf(impreso), paginas);
        const QImage b = Hoja(impreso, paginas);
        ASSERT_FALSE(b.isNull());
        ASSERT_EQ(a.size(), b.size());
        std::optional<int> suya;
        for (int y = regla - 3; y <= regla + 3; ++y)
            if (Raya(b, y, x0, x1)) suya = y;
        EXPECT_TRUE(suya) << "no closing rule under the last row, at " << regla;
        int manchadas = 0, primera = -1;
        for (int y = regla + 4; y < pie - 4; ++y)
            if (!Blanca(b, y, x0 - 4, x1 + 4)) {
                ++manchadas;
                if (primera < 0) primera = y;
            }
        EXPECT_EQ(manchadas, 0) << "drawn below the last row from " << primera << " (rule at " << regla << ", footer at " << pie << ")";
    };
    if (!chromium_.isEmpty()) {
        SCOPED_TRACE("Chromium");
        const QString htm = Salida(QStringLiteral("fotos.htm")), impreso = Salida(QStringLiteral("fotos_chromium.pdf"));
        r->Exportar(SalidaHtml, htm);
        orv::pruebas::ImprimaHtml(chromium_, htm, impreso, dir_.Ruta(QStringLiteral("perfil")));
        compare(impreso);
    }
    if (!soffice_.isEmpty()) {
        SCOPED_TRACE("Writer");
        const QString rtf = Salida(QStringLiteral("fotos.rtf"));
        r->Exportar(SalidaRtf, rtf);
        const QStringList escritos = orv::pruebas::ConviertaVariosConLibreOffice(soffice_, {rtf}, dir_.Ruta(QStringLiteral("writer")),
                                                                            dir_.Ruta(QStringLiteral("perfil_lo")));
        ASSERT_EQ(escritos.size(), 1);
        ASSERT_TRUE(QFileInfo::exists(escritos[0]));
        compare(escritos[0]);
    }
}

// The covers' title band in the rich text laid out by Writer: one filled
// block from its top to its bottom and from side to side, as in the PDF
// (the cells of the titles on it are narrower than the band and fill it
// only beside them, row by row).
TEST_F(HojasImpresas, LaBandaDelTituloDeLaPortadaEsUnSoloBloqueEnWriter) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión no se comprueba.";
    struct Caso {
        const char* nombre;
        const char* plantilla;
        const char* base;
        const char* tabla;   // of the cover's data
        const char* datos;   // the cover's data, in colour
    };
    const Caso casos[] = {
        {"edificio", "Reportes/Portada.rpt", "Trabajo.orv", "DatosGenerales",
         "INSERT INTO DatosGenerales (Proyecto, Ubicacion, Calculista, Fecha, Empresa, FormatoColor, Titulo1, Titulo2, Version) VALUES "
         "('Edificio Las Acacias', 'Caracas', 'Ing. Núñez', '09/03/2026', 'Ingeniería Pérez', 1, 'MEMORIA DESCRIPTIVA', "
         "'INSTALACIONES SANITARIAS', '2024')"},
        {"acueducto", "ReportesACU/Portada.rpt", "Resultados.orv", "Generales",
         "INSERT INTO Generales (Proyecto, Ubicacion, Calculista, Fecha, Color, Version) VALUES "
         "('Urbanización Los Samanes', 'Maturín', 'Ing. Núñez', '09/03/2026', 1, '2024')"},
    };
    QStringList rtfs, pdfs;
    for (const Caso& c : casos) {
        const QString nombre = QString::fromLatin1(c.nombre);
        const QString base = dir_.Copie(QString::fromLatin1(c.base), QStringLiteral("Trabajo/Portada_%1.mdb").arg(nombre));
        {
            Conexion x;
            ASSERT_TRUE(x.Abrir(base));
            ASSERT_TRUE(x.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.tabla)));
            ASSERT_TRUE(x.Ejecutar(QString::fromUtf8(c.datos)));
        }
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + QString::fromLatin1(c.plantilla));
        r->UbicarTablas(base);
        pdfs << Salida(QStringLiteral("portada_%1.pdf").arg(nombre));
        rtfs << Salida(QStringLiteral("portada_%1.rtf").arg(nombre));
        r->Exportar(SalidaPdf, pdfs.back());
        r->Exportar(SalidaRtf, rtfs.back());
    }
    const QStringList escritos =
        orv::pruebas::ConviertaVariosConLibreOffice(soffice_, rtfs, dir_.Ruta(QStringLiteral("writer")), dir_.Ruta(QStringLiteral("perfil_lo")));
    for (qsizetype k = 0; k < pdfs.size(); ++k) {
        SCOPED_TRACE(casos[k].nombre);
        const QString& escrito = escritos[k];
        orv::pruebas::GuardeCaptura(escrito);
        ASSERT_TRUE(QFileInfo::exists(escrito));
        EXPECT_EQ(orv::pruebas::PaginasPdf(escrito), 1);
        const QImage a = Hoja(pdfs[k], 1), b = Hoja(escrito, 1);
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        // The band in the PDF: the dark run down a column just inside its
        // left edge, beside the titles.
        const int x = 60;
        auto tramos = [x](const QImage& i) {
            std::vector<std::pair<int, int>> r;   // dark runs of 10 or more rows, first and last row
            for (int y = 0, desde = -1; y <= i.height(); ++y) {
                const bool oscuro = y < i.height() && qGray(i.pixel(x, y)) < 110;
                if (oscuro && desde < 0) desde = y;
                if (!oscuro && desde >= 0) {
                    if (y - desde >= 10) r.emplace_back(desde, y - 1);
                    desde = -1;
                }
            }
            return r;
        };
        const auto enPdf = tramos(a), enWriter = tramos(b);
        ASSERT_EQ(enPdf.size(), 1u);
        ASSERT_GT(enPdf[0].second - enPdf[0].first, 140);
        ASSERT_EQ(enWriter.size(), 1u) << "the band in " << enWriter.size() << " blocks";
        EXPECT_NEAR(enWriter[0].first, enPdf[0].first, 4);
        EXPECT_NEAR(enWriter[0].second, enPdf[0].second, 4);
        // Across the page, the band ends where the PDF's does: at the inner
        // frame, not at the outer one (nothing dark between the two,
        // halfway down the band).
        const int medio = (enPdf[0].first + enPdf[0].second) / 2;
        for (const QImage* i : {&a, &b}) {
            int oscuros = 0;
            for (int xx = a.width() - 44; xx <= a.width() - 39; ++xx) oscuros += qGray(i->pixel(xx, medio)) < 110 ? 1 : 0;
            EXPECT_EQ(oscuros, 0) << (i == &a ? "PDF" : "Writer");
        }
    }
}

// A line the page set in its box keeps whole in Chromium's print when it
// fits the box with the HTML cells' padding of 1 point a side but not with
// 3: the cell's content room is its column less the padding, so a wider
// padding (or a cell that lets the browser wrap it again) would break it.
// Each text here is from 4 to 6 points narrower than its box (the page's
// own inset is 2 points a side): the line is whole on the page.
TEST_F(HojasImpresas, UnaLineaQueCabeConElMargenDeLaCeldaQuedaEntera) {
    if (chromium_.isEmpty()) GTEST_SKIP() << "Chromium no está instalado: la impresión no se comprueba.";
    const QStringList textos{QStringLiteral("Presión disponible mínima"), QStringLiteral("Caudal de entrada a la red"),
                             QStringLiteral("Longitud equivalente total")};
    QString plantilla = QStringLiteral("reporte titulo=\"Celdas\" orientacion=vertical\nseccion inicio\n");
    for (int i = 0; i < textos.size(); ++i) {
        // The box 4.5 points wider than the text: it fits with the page's
        // inset and with 1 point a side, not with 3.
        const double ancho = std::ceil((AnchoTexto(textos[i], 9, false) + 4.5) * 2.0) / 2.0;
        ASSERT_LE(AnchoTexto(textos[i], 9, false), ancho - 4.0);
        ASSERT_GT(AnchoTexto(textos[i], 9, false), ancho - 6.0);
        const int y = 20 * i;
        plantilla += QStringLiteral("texto x=0 y=%1 w=%2 h=14 letra=9 | %3\n").arg(y).arg(ancho).arg(textos[i]);
        plantilla += QStringLiteral("texto x=%1 y=%2 w=60 h=14 letra=9 | Fin%3\n").arg(ancho).arg(y).arg(i);
    }
    auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(plantilla, QStringLiteral("Celdas.rpt"), QString()));
    const Documento& d = r->Paginas();
    ASSERT_EQ(d.paginas.size(), 1u);
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.clase == Trazo::Clase::Texto && textos.contains(t.texto.section(QLatin1Char('\n'), 0, 0))) {
            EXPECT_FALSE(t.texto.contains(QLatin1Char('\n'))) << "the page keeps the line whole";
            EXPECT_FLOAT_EQ(t.letra, 9.0f);
        }
    const QString htm = Salida(QStringLiteral("celdas.htm")), impreso = Salida(QStringLiteral("celdas_chromium.pdf"));
    r->Exportar(SalidaHtml, htm);
    orv::pruebas::ImprimaHtml(chromium_, htm, impreso, dir_.Ruta(QStringLiteral("perfil")));
    orv::pruebas::GuardeCaptura(impreso);
    // Every word of each text on one line: the same top.
    const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), impreso, QStringLiteral("-")});
    static const QRegularExpression palabra(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>([^<]+)<"));
    std::vector<std::pair<QString, double>> palabras;
    for (auto it = palabra.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        palabras.emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        std::vector<double> tops;
        for (const QString& w : texto.split(QLatin1Char(' ')))
            for (const auto& [p, y] : palabras)
                if (p == w) {
                    tops.push_back(y);
                    break;
                }
        ASSERT_EQ(tops.size(), static_cast<std::size_t>(texto.count(QLatin1Char(' ')) + 1));
        for (double y : tops) EXPECT_NEAR(y, tops.front(), 1.0);
    }
}
