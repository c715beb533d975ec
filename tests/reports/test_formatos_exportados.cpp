// The all-tables results report exported as HTML, rich text and a
// spreadsheet shows what its PDF shows: titles on their bands, the marks of
// the losses table, each heading over its own column, pages that start on
// a new page, wrapped long texts; the workbook with the report's page
// setup and each field's format.  Every file is read back by a reader that
// is not ours (Qt's HTML reader, a reader of the RTF rows, openpyxl,
// pdftotext).
#include "ApoyoReportes.h"
#include "EdificioEjemplo.h"
#include "LectoresExternos.h"
#include "LectoresFlujo.h"

#include "reports/motor/ComposicionMedida.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace orv;
using namespace orv::reportes;

namespace {

using orv::pruebas::Rejilla;

class FormatosExportados : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = orv::pruebas::CopiePlantilla(QStringLiteral("Trabajo.orv"), dir_.filePath(QStringLiteral("Trabajo.mdb")));
        orv::pruebas::EncabezadoEjemplo(e_, m_);
        // A-B, B-C, C-D; D, the end of the last branch, is the critical node.
        orv::pruebas::RedEjemplo(m_, r_, 4, QStringLiteral("D"));
        r_.NodoFinRamal.Redimensionar(4);
        r_.NodoFinRamal(1) = 2;
        r_.NodoFinRamal(2) = 3;
        r_.NodoFinRamal(3) = 4;
        orv::pruebas::RejillasEjemplo(unidades_, longitudes_, presiones_, predim_);
    }

    // Many fixtures on branch 3: a report of several pages.
    void MuchasPiezas(int n) {
        unidades_.filas.erase(unidades_.filas.begin(), unidades_.filas.begin() + 2);
        std::vector<QStringList> piezas;
        for (int i = 1; i <= n; ++i)
            piezas.push_back({i == 1 ? "D" : "", i == 1 ? "C" : "", QStringLiteral("Pieza %1").arg(i), "1", "1,00", "1,00",
                              i == n ? QStringLiteral("%1,00").arg(n) : QString(), i == n ? "1,20" : "", i == n ? "3" : ""});
        unidades_.filas.insert(unidades_.filas.begin(), piezas.begin(), piezas.end());
    }

    // The report of `opcion` (6: all the tables) exported as `formato`.
    QString Exporte(int formato, const QString& nombre, int opcion = 6) {
        OpcionesResultados o;
        o.opcion = opcion;
        o.color = color_;
        LleneTrabajoResultados(base_, o, {unidades_.Texto(), longitudes_.Texto(), presiones_.Texto(), predim_.Texto(), QStringLiteral("12,50")},
                               m_, r_, e_);
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") + PlantillaResultados(o));
        r->UbicarTablas(base_);
        r->UbicarSubreportes(base_);
        const QString ruta = dir_.filePath(nombre);
        r->Exportar(formato, ruta);
        paginas_ = static_cast<int>(r->Paginas().paginas.size());
        doc_ = r->Paginas();
        orv::pruebas::GuardeCaptura(ruta);
        return ruta;
    }

    static QByteArray Lea(const QString& ruta) { return orv::pruebas::BytesArchivo(ruta); }

    QTemporaryDir dir_;
    QString base_;
    Entorno e_;
    ModeloProyecto m_;
    ResultadosAnalisis r_;
    Rejilla unidades_, longitudes_, presiones_, predim_;
    int paginas_ = 0;
    Documento doc_;   // the pages of the last export
    bool color_ = true;
};

constexpr QRgb Titulo = 0x375270;        // the title band
constexpr QRgb Critico = 0xFAD8D8;      // the critical node's mark
constexpr QRgb Seccion = 0xE4EBD6;      // section titles and height differences
constexpr QRgb Valvula = 0xE1D9F2;      // a pressure-reducing valve

}  // namespace

// Titles stand on their bands and the marks of the losses table keep their
// fills, in the HTML page and in the rich text alike.
TEST_F(FormatosExportados, TitulosYMarcasConSusFondos) {
    const auto html = orv::pruebas::CeldasHtml(QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("resultado.htm")))));
    const auto rtf = orv::pruebas::CeldasRtf(Lea(Exporte(SalidaRtf, QStringLiteral("resultado.rtf"))));
    struct Caso {
        const char* texto;
        QRgb fondo;
        QRgb color;   // of the text (HTML)
    };
    const Caso casos[] = {
        {"ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL", Titulo, 0xFFFFFF},
        {"RESULTADOS DEL ANÁLISIS Y DISEÑO DE LA RED", Titulo, 0xFFFFFF},
        {"PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS", Titulo, 0xFFFFFF},
        {"RESUMEN DEL ANÁLISIS", Seccion, Titulo},
        {"TABLAS DEL REPORTE", Seccion, Titulo},
        {"Longitudes", Seccion, Titulo},
        {"6.50", Critico, 0},    // pressure at the critical node
        {"-3.00", Seccion, 0},   // a height difference
        {"2.00", Valvula, 0},    // a valve
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        // The last cell of that text: the losses table comes last ("6.50"
        // is also the summary's pressure, "2.00" a fixture's units).
        const orv::pruebas::CeldaHtml* h = nullptr;
        for (const auto& x : html)
            if (x.texto == texto) h = &x;
        ASSERT_TRUE(h) << c.texto;
        EXPECT_TRUE(h->conFondo) << c.texto;
        EXPECT_EQ(h->fondo, c.fondo) << c.texto << std::hex << " " << h->fondo;
        EXPECT_EQ(h->color, c.color) << c.texto << std::hex << " " << h->color;
        const orv::pruebas::CeldaRtf* r = nullptr;
        for (const auto& x : rtf)
            if (x.texto == texto) r = &x;
        ASSERT_TRUE(r) << c.texto;
        EXPECT_TRUE(r->conFondo) << c.texto;
        EXPECT_EQ(r->fondo, c.fondo) << c.texto << std::hex << " " << r->fondo;
    }
    // The critical node's cell is boxed in the rich text.
    for (const auto& x : rtf)
        if (x.texto == QStringLiteral("6.50") && x.fondo == Critico) {
            EXPECT_TRUE(x.conBorde);
        }
    // The legend's swatch stands before its words on the same row, in both.
    auto muestraAntes = [](const auto& celdas, const QString& leyenda, auto mismaFila) {
        const auto* l = orv::pruebas::CeldaDe(celdas, leyenda);
        if (!l) return false;
        for (const auto& x : celdas)
            if (mismaFila(x, *l) && &x != l && x.conFondo && x.fondo == Critico) return true;
        return false;
    };
    const QString leyenda = QStringLiteral("Presión en el nodo más desfavorable");
    EXPECT_TRUE(muestraAntes(html, leyenda, [](const orv::pruebas::CeldaHtml& a, const orv::pruebas::CeldaHtml& b) {
        return a.tabla == b.tabla && a.fila == b.fila && a.columna < b.columna;
    }));
    EXPECT_TRUE(muestraAntes(rtf, leyenda, [](const orv::pruebas::CeldaRtf& a, const orv::pruebas::CeldaRtf& b) {
        return a.fila == b.fila && a.derecha <= b.izquierda;
    }));
}

// Printed in black ("Formato a Color" off): no fills, every text black,
// so nothing is written white on white.
TEST_F(FormatosExportados, EnBlancoYNegroSinFondosYConTextoNegro) {
    color_ = false;
    const auto html = orv::pruebas::CeldasHtml(QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("negro.htm")))));
    const auto rtf = orv::pruebas::CeldasRtf(Lea(Exporte(SalidaRtf, QStringLiteral("negro.rtf"))));
    const QString titulo = QStringLiteral("ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL");
    const auto* h = orv::pruebas::CeldaDe(html, titulo);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->color, 0u);
    for (const auto& x : html) EXPECT_FALSE(x.conFondo && x.fondo != 0xFFFFFF) << x.texto.toStdString();
    for (const auto& x : rtf) EXPECT_FALSE(x.conFondo && x.fondo != 0xFFFFFF) << x.texto.toStdString();
}

// Each page of the report starts a page of the rich text: a section that
// breaks the page, with a paragraph before the table that opens it; every
// footer stands in its own section.
TEST_F(FormatosExportados, CadaPaginaDelRtfEmpiezaUnaPagina) {
    MuchasPiezas(150);
    const QByteArray rtf = Lea(Exporte(SalidaRtf, QStringLiteral("paginas.rtf")));
    ASSERT_GE(paginas_, 5);
    static const QRegularExpression seccion(QStringLiteral("\\\\sect(?![a-z])([^\\n]*)\\n([^\\n]*)\\n"));
    int secciones = 0;
    for (auto it = seccion.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const auto m = it.next();
        ++secciones;
        EXPECT_TRUE(m.captured(1).contains(QStringLiteral("\\sbkpage"))) << m.captured(0).toStdString();
        EXPECT_TRUE(m.captured(2).contains(QStringLiteral("\\par"))) << m.captured(0).toStdString();
    }
    EXPECT_EQ(secciones, paginas_ - 1);
    std::vector<int> pie(static_cast<std::size_t>(paginas_), -1);
    for (const auto& c : orv::pruebas::CeldasRtf(rtf))
        for (int k = 1; k <= paginas_; ++k)
            if (c.texto == QStringLiteral("Página %1 de %2").arg(k).arg(paginas_)) pie[static_cast<std::size_t>(k - 1)] = c.pagina;
    for (int k = 0; k < paginas_; ++k) EXPECT_EQ(pie[static_cast<std::size_t>(k)], k) << k + 1;
}

// Each heading of the second header row stands over its own column: in the
// losses table "Adelante (m)" over the figures ahead, not over the height
// differences; in the fixture-units table "Totales" over the totals.
TEST_F(FormatosExportados, CadaEncabezadoSobreSuColumna) {
    const auto html = orv::pruebas::CeldasHtml(QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("columnas.htm")))));
    const auto rtf = orv::pruebas::CeldasRtf(Lea(Exporte(SalidaRtf, QStringLiteral("columnas.rtf"))));
    struct Caso {
        const char* encabezado;
        const char* cifra;   // a figure of that column
    };
    const Caso casos[] = {
        {"Atrás (m)", "14.25"},   {"Adelante (m)", "13.88"}, {"Totales", "5.00"},
        {"Sub-Total", "1.50"},    {"Unitaria (m/m)", "0.0812"},
    };
    for (const Caso& c : casos) {
        const QString encabezado = QString::fromUtf8(c.encabezado), cifra = QString::fromUtf8(c.cifra);
        const auto* h = orv::pruebas::CeldaDe(html, encabezado);
        ASSERT_TRUE(h) << c.encabezado;
        const orv::pruebas::CeldaHtml* f = nullptr;
        for (const auto& x : html)
            if (x.tabla == h->tabla && x.fila > h->fila && x.texto == cifra && !f) f = &x;
        ASSERT_TRUE(f) << c.cifra;
        EXPECT_EQ(h->columnas, f->columnas) << c.encabezado;
        EXPECT_EQ(h->columna, f->columna) << c.encabezado;
        const auto* hr = orv::pruebas::CeldaDe(rtf, encabezado);
        ASSERT_TRUE(hr) << c.encabezado;
        const orv::pruebas::CeldaRtf* fr = nullptr;
        for (const auto& x : rtf)
            if (x.pagina == hr->pagina && x.fila > hr->fila && x.texto == cifra && !fr) fr = &x;
        ASSERT_TRUE(fr) << c.cifra;
        EXPECT_EQ(hr->izquierda, fr->izquierda) << c.encabezado;
        EXPECT_EQ(hr->derecha, fr->derecha) << c.encabezado;
    }
    // A heading over both rows of headings spans them (HTML), the rich text
    // merging its cells down.
    const auto* velocidad = orv::pruebas::CeldaDe(html, QStringLiteral("Velocidad (m/s)"));
    ASSERT_TRUE(velocidad);
    EXPECT_EQ(velocidad->filas, 2);
}

// Long texts wrap as they wrap in the PDF: the page keeps the report's
// width however long the project comment and the pre-sizing comments are.
TEST_F(FormatosExportados, HtmlDelAnchoDelReporte) {
    m_.ComentarioProyecto = QString(QStringLiteral("Comentario largo del proyecto con muchas palabras. ")).repeated(12);
    predim_.filas[0][8] = QString(QStringLiteral("Montante principal del edificio ")).repeated(8);
    for (int opcion : {6, 5}) {
        const QString html = QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("ancho%1.htm").arg(opcion), opcion)));
        QTextDocument doc;
        doc.setHtml(html);
        // Room to spread: the page keeps to 720 points of report at 96
        // dots per inch, with some room for cell padding.
        doc.setTextWidth(4000);
        EXPECT_LE(doc.idealWidth(), 720.0 * 96 / 72 + 150) << opcion;
        // The cells keep the lines the report set (the style of every
        // cell); no cell is marked to keep from wrapping, and a short part
        // in parentheses ("( J - I )") is kept on one line.
        const QRegularExpression sinCorte(QStringLiteral("white-space:nowrap\">([^<]*)</span>"));
        for (auto it = sinCorte.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            EXPECT_LE(m.captured(1).size(), 42) << m.captured(1).toStdString();
            EXPECT_TRUE(m.captured(1).startsWith(QLatin1Char('(')) && m.captured(1).endsWith(QLatin1Char(')')))
                << m.captured(1).toStdString();
        }
        EXPECT_FALSE(html.contains(QStringLiteral("<td nowrap"))) << opcion;
        EXPECT_TRUE(html.contains(QStringLiteral("table.parte td { padding: 1pt 2.0pt; white-space: pre; }"))) << opcion;
        EXPECT_EQ(html.count(QStringLiteral("nowrap")), html.count(QStringLiteral("<span style=\"white-space:nowrap\">")))
            << opcion;
    }
}

// A project name as long as the data screen allows prints whole on the
// lines it needs in the page header, "Ubicación:" under it; a long project
// comment on the summary pushes "TABLAS DEL REPORTE" and its lines down.
TEST_F(FormatosExportados, EncabezadoYResumenConTextosLargos) {
    m_.NombreProyecto = QStringLiteral("Conjunto Residencial Las Acacias del Valle, Torre Norte, ").repeated(3).left(150);
    m_.ComentarioProyecto = QString(QStringLiteral("Comentario largo del proyecto con muchas palabras. ")).repeated(12);
    OpcionesResultados o;
    LleneTrabajoResultados(base_, o, {unidades_.Texto(), longitudes_.Texto(), presiones_.Texto(), predim_.Texto(), QStringLiteral("12,50")},
                           m_, r_, e_);
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
    r->UbicarTablas(base_);
    r->UbicarSubreportes(base_);
    const QString pdf = dir_.filePath(QStringLiteral("largos.pdf"));
    r->Exportar(SalidaPdf, pdf);
    orv::pruebas::GuardeCaptura(pdf);
    const Documento& d = r->Paginas();
    auto texto = [](const Pagina& pg, const QString& inicio) -> const Trazo* {
        for (const Trazo& t : pg.trazos)
            if (t.clase == Trazo::Clase::Texto && t.texto.startsWith(inicio)) return &t;
        return nullptr;
    };
    for (const Pagina& pg : d.paginas) {
        const Trazo* proyecto = texto(pg, QStringLiteral("Proyecto: "));
        const Trazo* ubicacion = texto(pg, QStringLiteral("Ubicación: "));
        ASSERT_TRUE(proyecto && ubicacion);
        EXPECT_EQ(QString(proyecto->texto).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                  (QStringLiteral("Proyecto: ") + m_.NombreProyecto).simplified());
        EXPECT_FALSE(proyecto->texto.contains(QStringLiteral("…"))) << proyecto->texto.toStdString();
        EXPECT_LE(proyecto->r.bottom(), ubicacion->r.top() + 0.01);
    }
    const Pagina& resumen = d.paginas.front();
    const Trazo* comentario = texto(resumen, QStringLiteral("Comentario largo"));
    const Trazo* tablas = texto(resumen, QStringLiteral("TABLAS DEL REPORTE"));
    const Trazo* primera = texto(resumen, QStringLiteral("1.  Tabla de Unidades"));
    ASSERT_TRUE(comentario && tablas && primera);
    EXPECT_GT(comentario->texto.count(QLatin1Char('\n')), 1);
    EXPECT_LE(comentario->r.bottom(), tablas->r.top() + 0.01);
    EXPECT_LT(tablas->r.bottom(), primera->r.top());
    // The band of the title moved with it.
    bool banda = false;
    for (const Trazo& t : resumen.trazos)
        if (t.clase == Trazo::Clase::Rectangulo && t.conFondo && std::abs(t.r.top() - tablas->r.top()) < 0.01) banda = true;
    EXPECT_TRUE(banda);
    // As pdftotext reads the page: the location reads whole on its line,
    // the title on a line of its own.
    const QString pagina1 = orv::pruebas::TextoPdf(pdf).split(QLatin1Char('\f')).value(0);
    bool ubicacionSola = false, tituloSolo = false;
    for (const QString& l : pagina1.split(QLatin1Char('\n'))) {
        if (l.contains(QStringLiteral("Ubicación:")))
            ubicacionSola = l.simplified().startsWith(QStringLiteral("Ubicación: Mérida Calculista:"));
        if (l.contains(QStringLiteral("TABLAS DEL REPORTE"))) tituloSolo = l.simplified() == QStringLiteral("TABLAS DEL REPORTE");
    }
    EXPECT_TRUE(ubicacionSola) << pagina1.toStdString();
    EXPECT_TRUE(tituloSolo) << pagina1.toStdString();
}

namespace {

// The layout of the first sheet of a workbook as openpyxl reads it.
QJsonObject LibroLeido(const QString& ruta) {
    static const QString guion = QStringLiteral(
        "import sys, json, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "celdas = []\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is not None:\n"
        "            celdas.append({'ref': c.coordinate, 'fila': c.row, 'valor': str(c.value),\n"
        "                           'numero': isinstance(c.value, (int, float)), 'formato': c.number_format,\n"
        "                           'vertical': c.alignment.vertical or '', 'horizontal': c.alignment.horizontal or '',\n"
        "                           'ajuste': bool(c.alignment.wrap_text),\n"
        "                           'fondo': str(c.fill.fgColor.rgb) if c.fill.fill_type == 'solid' else '',\n"
        "                           'borde': c.border.left.style or ''})\n"
        "# fitToWidth and fitToHeight are 1 when the file leaves them out\n"
        "anchos = {k: v.width for k, v in ws.column_dimensions.items()}\n"
        "altos = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None}\n"
        "rellenas = [c.coordinate for row in ws.iter_rows() for c in row if c.value is None and c.fill.fill_type == 'solid']\n"
        "print(json.dumps({'celdas': celdas, 'anchos': anchos, 'altos': altos, 'rellenas': rellenas,\n"
        "                  'unidas': [str(r) for r in ws.merged_cells.ranges],\n"
        "                  'orientacion': ws.page_setup.orientation or '', 'papel': str(ws.page_setup.paperSize),\n"
        "                  'ajusteAncho': 1 if ws.page_setup.fitToWidth is None else ws.page_setup.fitToWidth,\n"
        "                  'ajusteAlto': 1 if ws.page_setup.fitToHeight is None else ws.page_setup.fitToHeight,\n"
        "                  'ajustar': bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),\n"
        "                  'pieIzquierda': ws.oddFooter.left.text or '', 'pieDerecha': ws.oddFooter.right.text or ''}))\n");
    int codigo = -1;
    const QString salida = orv::pruebas::SalidaDePython(guion, ruta, &codigo);
    EXPECT_EQ(codigo, 0);
    return QJsonDocument::fromJson(salida.toUtf8()).object();
}

}  // namespace

// The report's workbook: the headings merged over the table's width and
// column A as wide as its own cells; one header per section however many
// pages it runs over; the report's page setup; each field with its own
// number format (the branch number without a thousands separator); texts at
// the top of their rows.
TEST_F(FormatosExportados, LibroConLaPaginaYLosFormatosDelReporte) {
    MuchasPiezas(150);
    r_.NodoCritico = 4;
    unidades_.filas.back()[8] = QStringLiteral("2001");
    const QJsonObject libro = LibroLeido(Exporte(SalidaHoja, QStringLiteral("resultado.xlsx")));
    ASSERT_GE(paginas_, 5);
    const QJsonArray celdas = libro.value(QStringLiteral("celdas")).toArray();
    ASSERT_FALSE(celdas.isEmpty());
    auto celda = [&](const QString& valor) {
        for (const QJsonValue& v : celdas)
            if (v.toObject().value(QStringLiteral("valor")).toString() == valor) return v.toObject();
        return QJsonObject();
    };
    auto veces = [&](const QString& valor) {
        int n = 0;
        for (const QJsonValue& v : celdas) n += v.toObject().value(QStringLiteral("valor")).toString() == valor;
        return n;
    };
    // Column A: as wide as the nodes' labels, not as the titles.
    EXPECT_LT(libro.value(QStringLiteral("anchos")).toObject().value(QStringLiteral("A")).toDouble(), 20.0);
    // The titles merged across the table, from column A.
    const QJsonObject titulo = celda(QStringLiteral("TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE"));
    ASSERT_FALSE(titulo.isEmpty());
    bool unida = false;
    for (const QJsonValue& r : libro.value(QStringLiteral("unidas")).toArray())
        if (r.toString().startsWith(titulo.value(QStringLiteral("ref")).toString() + QLatin1Char(':'))) unida = true;
    EXPECT_TRUE(unida) << titulo.value(QStringLiteral("ref")).toString().toStdString();
    // One page header and one table header per section.
    EXPECT_EQ(veces(QStringLiteral("TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE")), 1);
    EXPECT_EQ(veces(QStringLiteral("Piezas Sanitarias")), 1);
    EXPECT_EQ(veces(QStringLiteral("Pieza 150")), 1);
    // Page setup: landscape, Letter, one page wide.
    EXPECT_EQ(libro.value(QStringLiteral("orientacion")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(libro.value(QStringLiteral("papel")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(libro.value(QStringLiteral("ajustar")).toBool());
    EXPECT_EQ(libro.value(QStringLiteral("ajusteAncho")).toInt(), 1);
    EXPECT_EQ(libro.value(QStringLiteral("ajusteAlto")).toInt(), 0);
    // Every printed page carries the footer every report prints: the
    // program's line, and the page's number.
    EXPECT_TRUE(libro.value(QStringLiteral("pieIzquierda")).toString().startsWith(QStringLiteral("Orv-Miravel")))
        << libro.value(QStringLiteral("pieIzquierda")).toString().toStdString();
    EXPECT_TRUE(libro.value(QStringLiteral("pieDerecha")).toString().startsWith(QStringLiteral("Página ")))
        << libro.value(QStringLiteral("pieDerecha")).toString().toStdString();
    // Each field's format.
    struct Caso {
        const char* valor;
        const char* formato;
    };
    for (const Caso& c : {Caso{"2001", "0"}, Caso{"150", "#,##0.00"}, Caso{"0.0812", "0.0000"}, Caso{"1234.56", "#,##0.00"}}) {
        const QJsonObject x = celda(QString::fromLatin1(c.valor));
        ASSERT_FALSE(x.isEmpty()) << c.valor;
        EXPECT_TRUE(x.value(QStringLiteral("numero")).toBool()) << c.valor;
        EXPECT_EQ(x.value(QStringLiteral("formato")).toString(), QString::fromLatin1(c.formato)) << c.valor;
    }
    // Texts at the top of their rows, aligned as printed.
    const QJsonObject pieza = celda(QStringLiteral("Pieza 1"));
    EXPECT_EQ(pieza.value(QStringLiteral("vertical")).toString(), QStringLiteral("top"));
    EXPECT_EQ(celda(QStringLiteral("2001")).value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));
}

// The workbook shows the report as its pages do (LibreOffice cut the texts
// the report wraps and showed no marks): a text the report wraps is the
// field's own text in its cell, without the page's line breaks, and where
// the cell wraps it its row is as tall as the text on the page; the titles'
// bands and the marks of the losses table (critical node, valve, height
// difference) fill their cells, the critical node's boxed.
TEST_F(FormatosExportados, LibroConLosRenglonesYLasMarcasDelReporte) {
    r_.NodoCritico = 4;
    const QJsonObject libro = LibroLeido(Exporte(SalidaHoja, QStringLiteral("marcas.xlsx")));
    const QJsonArray celdas = libro.value(QStringLiteral("celdas")).toArray();
    ASSERT_FALSE(celdas.isEmpty());
    const QJsonObject altos = libro.value(QStringLiteral("altos")).toObject();
    // Wrapped texts: every one the pages hold.
    int envueltos = 0;
    for (const Pagina& pg : doc_.paginas)
        for (const Trazo& t : pg.trazos) {
            if (t.clase != Trazo::Clase::Texto || !t.texto.contains(QLatin1Char('\n')) || t.zona == Trazo::Zona::Pie) continue;
            std::optional<QJsonObject> celda;
            for (const QJsonValue& v : celdas) {
                const QString valor = v.toObject().value(QStringLiteral("valor")).toString();
                EXPECT_NE(valor, t.texto) << "the page's lines in a cell: " << t.texto.toStdString();
                if (valor == medida::TextoEntero(t)) celda = v.toObject();
            }
            if (!celda) continue;   // a repeated header, written once
            ++envueltos;
            const QString fila = QString::number(celda->value(QStringLiteral("fila")).toInt());
            if (celda->value(QStringLiteral("ajuste")).toBool()) {
                EXPECT_GE(altos.value(fila).toDouble(), t.r.height() - 0.01) << t.texto.toStdString();
            }
        }
    EXPECT_GE(envueltos, 3) << "the losses table's two-line headings at least";
    // One-line texts do not wrap.
    for (const QJsonValue& v : celdas) {
        if (v.toObject().value(QStringLiteral("valor")).toString() == QStringLiteral("RESUMEN DEL ANÁLISIS")) {
            EXPECT_FALSE(v.toObject().value(QStringLiteral("ajuste")).toBool());
        }
    }
    // The marks.
    struct Caso {
        const char* texto;
        QRgb fondo;
        bool borde;
    };
    const Caso casos[] = {
        {"ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL", Titulo, false},
        {"PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS", Titulo, false},
        {"RESUMEN DEL ANÁLISIS", Seccion, false},
        {"6.5", Critico, true},    // pressure at the critical node (the losses table comes last)
        {"-3", Seccion, false},    // a height difference
        {"2", Valvula, false},     // a valve
    };
    for (const Caso& c : casos) {
        QJsonObject x;
        for (const QJsonValue& v : celdas)
            if (v.toObject().value(QStringLiteral("valor")).toString() == QString::fromUtf8(c.texto)) x = v.toObject();
        ASSERT_FALSE(x.isEmpty()) << c.texto;
        const QString fondo = QStringLiteral("FF%1").arg(c.fondo, 6, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(x.value(QStringLiteral("fondo")).toString(), fondo) << c.texto;
        if (c.borde) {
            EXPECT_EQ(x.value(QStringLiteral("borde")).toString(), QStringLiteral("thin")) << c.texto;
        }
    }
    // The title band covers its row beyond its text, as on the page.
    EXPECT_FALSE(libro.value(QStringLiteral("rellenas")).toArray().isEmpty());
}

// A heading with a part in parentheses ("Cota ( J - I )") keeps that part
// on one line in a browser: Chromium left ")" alone on a line.
TEST_F(FormatosExportados, HtmlConLasPartesEntreParentesisJuntas) {
    const QString html = QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("parentesis.htm"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"white-space:nowrap\">( J - I )</span>"))) << "Cota ( J - I )";
    // Every short part in parentheses of a cell is kept so.
    const QRegularExpression suelto(QStringLiteral("(?<!nowrap\">)\\([^()<]{1,40}\\)(?!</span>)"));
    const QRegularExpressionMatch m = suelto.match(html.mid(html.indexOf(QStringLiteral("<body>"))));
    EXPECT_FALSE(m.hasMatch()) << m.captured().toStdString();
    // The reader sees the same words.
    const auto celdas = orv::pruebas::CeldasHtml(html);
    bool cota = false;
    for (const auto& c : celdas) cota = cota || c.texto.simplified().startsWith(QStringLiteral("Cota ( J - I )"));
    EXPECT_TRUE(cota);
}

// A project name, location and calculist as long as the data screen takes
// them print whole in every format, each on the lines it needs, and the
// header's next line comes after them: in the PDF (pdftotext), the HTML
// page's and the rich text's rows, and the workbook's rows, tall enough
// for their lines.
TEST_F(FormatosExportados, CamposLargosDelEncabezadoEnterosEnCadaFormato) {
    m_.NombreProyecto = QStringLiteral("Edificio Residencial Torre Norte - Servicios Generales, Conserjería y Áreas Comunes, ")
                            .repeated(2)
                            .left(150);
    m_.NombreProyecto.back() = QLatin1Char('s');
    m_.UbicacionProyecto = QStringLiteral("Avenida Principal de Los Palos Grandes con Calle Santa Teresa, Caracas, ").repeated(3).left(150);
    m_.UbicacionProyecto.back() = QLatin1Char('s');
    m_.Calculista = QStringLiteral("Ing. María Fernanda Rivas de la Fuente Altamirano, Ing. José Pérez Sos");
    ASSERT_EQ(m_.NombreProyecto.size(), 150);
    ASSERT_EQ(m_.Calculista.size(), 70);
    const QString proyecto = QStringLiteral("Proyecto: ") + m_.NombreProyecto;
    const QString ubicacion = QStringLiteral("Ubicación: ") + m_.UbicacionProyecto;
    const QString calculista = QStringLiteral("Calculista: ") + m_.Calculista;

    auto sinBlancos = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString pdf = Exporte(SalidaPdf, QStringLiteral("largos.pdf"));
    const QString primera = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), QStringLiteral("1"),
                                                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    for (const QString& t : {proyecto, ubicacion, calculista})
        EXPECT_TRUE(sinBlancos(primera).contains(sinBlancos(t))) << t.toStdString() << "\n" << primera.left(800).toStdString();

    // The rows of the flow formats: each field in one cell, the location's
    // row under the project's.
    const auto html = orv::pruebas::CeldasHtml(QString::fromUtf8(Lea(Exporte(SalidaHtml, QStringLiteral("largos.htm")))));
    const auto rtf = orv::pruebas::CeldasRtf(Lea(Exporte(SalidaRtf, QStringLiteral("largos.rtf"))));
    const auto* pH = orv::pruebas::CeldaDe(html, proyecto);
    const auto* uH = orv::pruebas::CeldaDe(html, ubicacion);
    const auto* cH = orv::pruebas::CeldaDe(html, calculista);
    ASSERT_TRUE(pH && uH && cH);
    EXPECT_GT(uH->fila, pH->fila + pH->filas - 1);
    EXPECT_EQ(uH->fila, cH->fila);
    const auto* pR = orv::pruebas::CeldaDe(rtf, proyecto);
    const auto* uR = orv::pruebas::CeldaDe(rtf, ubicacion);
    const auto* cR = orv::pruebas::CeldaDe(rtf, calculista);
    ASSERT_TRUE(pR && uR && cR);
    EXPECT_GT(uR->fila, pR->fila);
    EXPECT_EQ(uR->fila, cR->fila);

    const QJsonObject libro = LibroLeido(Exporte(SalidaHoja, QStringLiteral("largos.xlsx")));
    const QJsonObject altos = libro.value(QStringLiteral("altos")).toObject();
    std::map<QString, QJsonObject> primeras;   // the first cell of each text
    for (const QJsonValue& v : libro.value(QStringLiteral("celdas")).toArray())
        primeras.emplace(v.toObject().value(QStringLiteral("valor")).toString().simplified(), v.toObject());
    for (const QString& t : {proyecto, ubicacion, calculista}) {
        ASSERT_TRUE(primeras.count(t)) << t.toStdString();
        const QJsonObject& c = primeras.at(t);
        EXPECT_TRUE(c.value(QStringLiteral("ajuste")).toBool()) << t.toStdString();
        const int lineas = static_cast<int>(c.value(QStringLiteral("valor")).toString().count(QLatin1Char('\n'))) + 1;
        const QString fila = QString::number(c.value(QStringLiteral("fila")).toInt());
        EXPECT_GE(altos.value(fila).toDouble(15.0), 15.0 * lineas - 0.5) << t.toStdString();
    }
    EXPECT_GT(primeras.at(ubicacion).value(QStringLiteral("fila")).toInt(), primeras.at(proyecto).value(QStringLiteral("fila")).toInt());
}

// The HTML page printed by the browser puts each text at the height the
// report's page has it: a row with room under it (the last item before the
// footer, a line before a gap) keeps its text at its top, not in the middle
// of the room.
TEST_F(FormatosExportados, HtmlImpresoConCadaTextoALaAlturaDeLaPagina) {
    const QString chromium = orv::pruebas::Chromium();
    if (chromium.isEmpty()) GTEST_SKIP() << "Chromium no está instalado: la impresión de la página no se comprueba.";
    const QString pdf = Exporte(SalidaPdf, QStringLiteral("alturas.pdf"));
    const QString htm = Exporte(SalidaHtml, QStringLiteral("alturas.htm"));
    const QString impreso = dir_.filePath(QStringLiteral("alturas_chromium.pdf"));
    orv::pruebas::ImprimaHtml(chromium, htm, impreso, dir_.filePath(QStringLiteral("perfil")));
    ASSERT_TRUE(QFileInfo::exists(impreso));
    ASSERT_EQ(orv::pruebas::PaginasPdf(impreso), orv::pruebas::PaginasPdf(pdf));
    // The top of the first word `palabra` on page `pagina`, as pdftotext reads it.
    auto arriba = [](const QString& archivo, int pagina, const QString& palabra) -> std::optional<double> {
        const QString n = QString::number(pagina);
        const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                                           QStringLiteral("-l"), n, archivo, QStringLiteral("-")});
        const QRegularExpression r(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>") + QRegularExpression::escape(palabra) + QStringLiteral("<"));
        const auto m = r.match(xml);
        if (!m.hasMatch()) return std::nullopt;
        return m.captured(1).toDouble();
    };
    struct Caso {
        int pagina;
        const char* palabra;
    };
    const Caso casos[] = {{1, "Caudal"}, {1, "Altura"}, {1, "TABLAS"}, {1, "Pérdidas"}, {1, "Orv-Miravel"},
                          {2, "Fregadero"}, {2, "Orv-Miravel"}, {4, "Presión"}};
    for (const Caso& c : casos) {
        const QString palabra = QString::fromUtf8(c.palabra);
        const auto enPdf = arriba(pdf, c.pagina, palabra), impresa = arriba(impreso, c.pagina, palabra);
        ASSERT_TRUE(enPdf && impresa) << c.pagina << " " << c.palabra;
        EXPECT_NEAR(*impresa, *enPdf, 4.0) << "page " << c.pagina << " " << c.palabra;
    }
}

// The HTML printed by the browser and the rich text in a word processor
// keep a right-aligned value where the page has it, at its own box's right
// edge, though the columns its cell spans reach past it (the summary's
// values, whose boxes end where no column starts, stood a hundred points
// further right).
TEST_F(FormatosExportados, HtmlYRtfImpresosConCadaValorAlBordeDeSuCaja) {
    const QString chromium = orv::pruebas::Chromium(), soffice = orv::pruebas::LibreOffice();
    if (chromium.isEmpty() && soffice.isEmpty())
        GTEST_SKIP() << "Ni Chromium ni LibreOffice están instalados: la impresión no se comprueba.";
    const QString pdf = Exporte(SalidaPdf, QStringLiteral("bordes.pdf"));
    // The right edge of each number of page 1, in the order pdftotext reads them.
    auto numeros = [](const QString& archivo) {
        const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                                           QStringLiteral("-l"), QStringLiteral("1"), archivo, QStringLiteral("-")});
        static const QRegularExpression r(QStringLiteral("xMax=\"([\\d.]+)\"[^>]*>(\\d+\\.\\d+)<"));
        std::vector<std::pair<QString, double>> v;
        for (auto it = r.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            v.emplace_back(m.captured(2), m.captured(1).toDouble());
        }
        return v;
    };
    const auto enPdf = numeros(pdf);
    ASSERT_FALSE(enPdf.empty());
    std::vector<std::pair<const char*, QString>> impresos;   // the client, its printout
    if (!chromium.isEmpty()) {
        const QString impreso = dir_.filePath(QStringLiteral("bordes_chromium.pdf"));
        orv::pruebas::ImprimaHtml(chromium, Exporte(SalidaHtml, QStringLiteral("bordes.htm")), impreso, dir_.filePath(QStringLiteral("perfil")));
        impresos.emplace_back("HTML en Chromium", impreso);
    }
    if (!soffice.isEmpty()) {
        const QString carpeta = dir_.filePath(QStringLiteral("writer"));
        QDir().mkpath(carpeta);
        impresos.emplace_back("RTF en LibreOffice Writer",
                              orv::pruebas::ConviertaConLibreOffice(soffice, Exporte(SalidaRtf, QStringLiteral("bordes.rtf")), carpeta,
                                                              dir_.filePath(QStringLiteral("perfil_lo"))));
    }
    for (const auto& [cliente, impreso] : impresos) {
        SCOPED_TRACE(cliente);
        ASSERT_TRUE(QFileInfo::exists(impreso));
        const auto leidos = numeros(impreso);
        ASSERT_EQ(leidos.size(), enPdf.size());
        for (std::size_t i = 0; i < enPdf.size(); ++i) {
            EXPECT_EQ(leidos[i].first, enPdf[i].first);
            EXPECT_NEAR(leidos[i].second, enPdf[i].second, 4.0) << enPdf[i].first.toStdString();
        }
    }
}

// The page header's texts span the columns under them in the workbook and
// wrap there: a project name and location as long as the data screen takes
// them leave every column of the tables as wide as short ones do (they
// widened a column to its limit, and the sheet fitted to one page wide
// then printed the whole table at a fraction of its size).
TEST_F(FormatosExportados, LibroConTextosLargosDelEncabezadoSinEnsancharColumnas) {
    for (int opcion : {1, 6}) {
        const QJsonObject corto = LibroLeido(Exporte(SalidaHoja, QStringLiteral("corto%1.xlsx").arg(opcion), opcion));
        m_.NombreProyecto = QStringLiteral("Edificio Residencial Torre Norte - Servicios Generales, Conserjería y Áreas Comunes, ")
                                .repeated(2)
                                .left(150);
        m_.UbicacionProyecto = QStringLiteral("Avenida Principal de Los Palos Grandes con Calle Santa Teresa, Caracas, ").repeated(3).left(150);
        m_.Calculista = QStringLiteral("Ing. María Fernanda Rivas de la Fuente Altamirano, Ing. José Pérez Sos");
        const QJsonObject largo = LibroLeido(Exporte(SalidaHoja, QStringLiteral("largo%1.xlsx").arg(opcion), opcion));
        EXPECT_EQ(largo.value(QStringLiteral("anchos")).toObject(), corto.value(QStringLiteral("anchos")).toObject()) << opcion;
        // The name is there whole, wrapped in its cell.
        bool nombre = false;
        for (const QJsonValue& v : largo.value(QStringLiteral("celdas")).toArray())
            if (v.toObject().value(QStringLiteral("valor")).toString().simplified() == (QStringLiteral("Proyecto: ") + m_.NombreProyecto).simplified())
                nombre = v.toObject().value(QStringLiteral("ajuste")).toBool();
        EXPECT_TRUE(nombre) << opcion;
        orv::pruebas::EncabezadoEjemplo(e_, m_);
    }
}
