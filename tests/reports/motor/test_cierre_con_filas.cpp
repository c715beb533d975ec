// A table's closing band (its rule and a legend under the last row) stays
// on the page of the table's last row: however many rows fill the pages
// before it, no page holds the repeated headings and the legend without a
// row, in the laid-out pages, the preview's, and every exported format.
// The row counts searched run over two pages filled exactly to their foot.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

const char* PlantillaConLeyenda() {
    return "reporte titulo=\"Filas con Leyenda\" orientacion=vertical\n"
           "seccion encabezado\n"
           "texto x=0 y=0 w=540 h=16 letra=12 negrita alinea=centro | Resultados de la Red\n"
           "seccion pie\n"
           "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
           "tabla Filas orden=Numero\n"
           "cabecera alto=20\n"
           "texto x=0 y=0 w=80 h=20 negrita borde=#84A3C1 | Número\n"
           "texto x=80 y=0 w=200 h=20 negrita borde=#84A3C1 | Descripción\n"
           "detalle alto=12\n"
           "texto x=0 w=80 h=12 | {Numero}\n"
           "texto x=80 w=200 h=12 | Fila{Numero}\n"
           "linea x=0 y=12 w=280 grosor=0.25 color=#D5DEE8\n"
           "cierre alto=20\n"
           "linea x=0 y=0 w=280 grosor=0.9 color=#375270\n"
           "rect x=0 y=7 w=16 h=9 fondo=#FAD8D8 borde=#C0504D\n"
           "texto x=20 y=5 w=240 h=12 | Leyenda de la tabla\n"
           "fin\n";
}

class CierreConFilas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A report of `filas` rows, each its own database.
    std::unique_ptr<Reporte> Abra(int filas) {
        const QString ruta = dir_.filePath(QStringLiteral("Filas%1.mdb").arg(filas));
        if (!QFile::exists(ruta)) {
            {
                QFile f(ruta);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            }
            Conexion c;
            EXPECT_TRUE(c.Abrir(ruta));
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER)")));
            c.IniciarTransaccion();
            for (int i = 1; i <= filas; ++i) EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1)"), {i}));
            EXPECT_TRUE(c.ConfirmarTransaccion());
        }
        auto r = std::make_unique<Reporte>(
            Plantilla::LeerTexto(QString::fromUtf8(PlantillaConLeyenda()), QStringLiteral("Leyenda.rpt"), QString()));
        r->UbicarTablas(ruta);
        return r;
    }

    QTemporaryDir dir_;
};

// The rows ("Fila7") of a page's texts, and whether it holds the legend.
struct Contenido {
    std::vector<int> filas;
    bool leyenda = false;
};
Contenido DePagina(const Pagina& pg) {
    Contenido c;
    static const QRegularExpression fila(QStringLiteral("^Fila(\\d+)$"));
    for (const Trazo& t : pg.trazos) {
        if (t.clase != Trazo::Clase::Texto) continue;
        if (const auto m = fila.match(t.texto); m.hasMatch()) c.filas.push_back(m.captured(1).toInt());
        if (t.texto == QLatin1String("Leyenda de la tabla")) c.leyenda = true;
    }
    return c;
}
Contenido DeTexto(const QString& texto) {
    Contenido c;
    static const QRegularExpression fila(QStringLiteral("Fila(\\d+)"));
    for (auto it = fila.globalMatch(texto); it.hasNext();) c.filas.push_back(it.next().captured(1).toInt());
    c.leyenda = texto.contains(QStringLiteral("Leyenda de la tabla"));
    return c;
}

// Every page holds a row; the legend stands once, on the last page, with
// the last row.
void RevisePaginas(const std::vector<Contenido>& paginas, int filas, const char* donde) {
    SCOPED_TRACE(donde);
    ASSERT_FALSE(paginas.empty());
    int leyendas = 0;
    for (std::size_t k = 0; k < paginas.size(); ++k) {
        EXPECT_FALSE(paginas[k].filas.empty()) << "page " << k + 1 << " of " << paginas.size() << " holds no row";
        leyendas += paginas[k].leyenda ? 1 : 0;
    }
    EXPECT_EQ(leyendas, 1);
    EXPECT_TRUE(paginas.back().leyenda);
    ASSERT_FALSE(paginas.back().filas.empty());
    EXPECT_EQ(paginas.back().filas.back(), filas);
}

}  // namespace

TEST_F(CierreConFilas, LaLeyendaQuedaConLasUltimasFilasYNingunaPaginaQuedaSinFilas) {
    // How many rows the first page and a following page hold.
    std::size_t primera = 0, siguiente = 0;
    {
        auto r = Abra(400);
        const Documento& d = r->Paginas();
        ASSERT_GE(d.paginas.size(), 4u);
        primera = DePagina(d.paginas[0]).filas.size();
        siguiente = DePagina(d.paginas[1]).filas.size();
        ASSERT_GT(primera, 10u);
        ASSERT_GT(siguiente, 10u);
    }
    // Around one page and two pages full to their foot: the laid-out pages
    // and the preview's.
    const int llenas = static_cast<int>(primera + siguiente);
    std::vector<int> cuantas;
    for (int n = static_cast<int>(primera) - 2; n <= static_cast<int>(primera) + 2; ++n) cuantas.push_back(n);
    for (int n = llenas - 2; n <= llenas + 2; ++n) cuantas.push_back(n);
    for (int n : cuantas) {
        SCOPED_TRACE(n);
        auto r = Abra(n);
        std::vector<Contenido> enPaginas, enPrevia;
        for (const Pagina& pg : r->Paginas().paginas) enPaginas.push_back(DePagina(pg));
        RevisePaginas(enPaginas, n, "pages");
        PaginasVista& previa = r->Previa();
        for (std::size_t k = 0; k < previa.Cuantas(); ++k) enPrevia.push_back(DePagina(previa.Una(k)));
        RevisePaginas(enPrevia, n, "preview");
    }

    // The report whose rows fill two pages to their foot, exported page by
    // page (no preview laid out first), read back by other programs.
    auto r = Abra(llenas);
    const std::size_t paginas = r->Paginas().paginas.size();
    auto exportado = Abra(llenas);
    const auto [pdf, htm, rtf, xlsx] = orv::pruebas::ExporteEnTodos(*exportado, dir_.path(), QStringLiteral("leyenda"));
    {
        std::vector<Contenido> enPdf;
        ASSERT_EQ(orv::pruebas::PaginasPdf(pdf), static_cast<int>(paginas));
        for (std::size_t k = 1; k <= paginas; ++k)
            enPdf.push_back(DeTexto(orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(k), QStringLiteral("-l"),
                                                                                   QString::number(k), pdf, QStringLiteral("-")})));
        RevisePaginas(enPdf, llenas, "PDF");
    }
    {
        // The HTML page's sheets, one <div class="pagina"> each.
        const QString html = QString::fromUtf8(orv::pruebas::BytesArchivo(htm));
        QStringList hojas = html.split(QStringLiteral("<div class=\"pagina"));
        hojas.removeFirst();
        ASSERT_EQ(hojas.size(), static_cast<qsizetype>(paginas));
        std::vector<Contenido> enHtml;
        for (const QString& h : hojas) enHtml.push_back(DeTexto(h));
        RevisePaginas(enHtml, llenas, "HTML");
    }
    {
        // The rich text's pages, each after a section break.
        const QString texto = QString::fromLatin1(orv::pruebas::BytesArchivo(rtf));
        const QStringList hojas = texto.split(QStringLiteral("\\sect\\sectd"));
        ASSERT_EQ(hojas.size(), static_cast<qsizetype>(paginas));
        std::vector<Contenido> enRtf;
        for (const QString& h : hojas) enRtf.push_back(DeTexto(h));
        RevisePaginas(enRtf, llenas, "RTF");
    }
    {
        // The report spreadsheet: the legend in the row after the last
        // row's, with no heading between them.
        const QStringList celdas = orv::pruebas::CeldasXlsx(xlsx);
        ASSERT_FALSE(celdas.isEmpty());
        int ultimaFila = -1, leyenda = -1;
        static const QRegularExpression fila(QStringLiteral("^[A-Z]+(\\d+)\\|(.*)\\|"));
        std::vector<std::pair<int, QString>> textos;
        for (const QString& c : celdas) {
            const auto m = fila.match(c);
            if (!m.hasMatch()) continue;
            textos.emplace_back(m.captured(1).toInt(), m.captured(2));
            if (m.captured(2) == QStringLiteral("Fila%1").arg(llenas)) ultimaFila = m.captured(1).toInt();
            if (m.captured(2) == QLatin1String("Leyenda de la tabla")) leyenda = m.captured(1).toInt();
        }
        ASSERT_GT(ultimaFila, 0);
        ASSERT_GT(leyenda, ultimaFila);
        for (const auto& [f, t] : textos)
            if (f > ultimaFila && f < leyenda) ADD_FAILURE() << "between the last row and the legend: " << t.toStdString();
    }
}
