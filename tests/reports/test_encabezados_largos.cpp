// Every report template of the program laid out for a project whose name,
// location and calculist are as long as the data screens take them: each
// prints whole, in the page header on the lines it needs; no text of the
// header runs into another; the body of every page starts under the header
// and ends over the footer; and every page carries the program's one line.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orv;
using namespace orv::reportes;

namespace {

// Two names, because Base writes the 150-character one into a DatosGenerales table and the
// 140-character one into a Generales table. The first test picks the name it expects by the
// template's folder instead, so the two choices have to agree for every case.
const QString Nombre150 = orv::pruebas::ProyectoLargo();
const QString Nombre140 = orv::pruebas::TextoDeLargo(QStringLiteral("Acueducto Rural Sector Los Guaritos, Ramal Norte y Estanque Elevado, "), 140);
const QString Ubicacion = orv::pruebas::UbicacionLarga();
const QString Calculista = orv::pruebas::TextoDeLargo(QStringLiteral("Ing. María Fernanda Rivas de la Fuente Altamirano, "), 70);
const QString Usuario = QStringLiteral("Ingeniería Pérez");

// One case of the suites below. The flag has a default so that most cases can be written with two
// values; the templates that also read the catalogue give a third, true.
struct Fuente {
    const char* plantilla;   // under the program folder
    const char* base;        // the work database it reads (a template of Imagen/)
    bool catalogo = false;   // its other tables read the catalogue
};

// googletest finds this function through the namespace of Fuente, so it has to stay beside the
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Fuente& f, std::ostream* os) { *os << f.plantilla; }

// googletest takes only letters, digits and underscores in a case name, so "Reportes/Portada.rpt"
// becomes "Reportes_Portada". The folder is kept because ReportesACU has a Portada.rpt too, and
// two cases of one suite may not share a name.
std::string NombreCaso(const ::testing::TestParamInfo<Fuente>& i) {
    QString n = QString::fromUtf8(i.param.plantilla);
    n.remove(QStringLiteral(".rpt")).replace(QLatin1Char('/'), QLatin1Char('_'));
    return n.toStdString();
}

// Tells whether a template, or a subreport at any depth, prints a field in its header, opening or
// closing band. The field is sought as part of an element's text, so a mark such as ".Proyecto}"
// matches whatever table name stands before the dot, but not a field whose name merely begins with
// Proyecto.
bool Usa(const Plantilla& p, const QString& campo) {
    auto banda = [&](const Banda& b) {
        return std::any_of(b.elementos.begin(), b.elementos.end(), [&](const Elemento& e) { return e.texto.contains(campo); });
    };
    bool r = banda(p.encabezado) || banda(p.inicio) || banda(p.final);
    for (const auto& s : p.subreportes) r = r || Usa(*s, campo);
    return r;
}

// Where a text's ink lies: its lines' width placed by its alignment in its
// box, and their height (a letra each) in the middle of the box, as the
// page draws them.
QRectF Tinta(const Trazo& t) {
    // For a box from 0 to 100 and a text 30 wide, the ink starts at 2 when aligned left, at 68
    // when right and at 35 when centred. Two lines of size 10 in a box centred at height 50 take
    // from 40 to 60, even if the box is lower than that, which is how text spilling out of its box
    // is noticed.
    const QStringList lineas = t.texto.split(QLatin1Char('\n'));
    double ancho = 0;
    for (const QString& l : lineas) ancho = std::max(ancho, AnchoTexto(l, t.letra, t.negrita, t.cursiva));
    const QRectF r = t.r.normalized();
    double x = r.left() + 2;
    if (t.alinea == Alineacion::Derecha) x = r.right() - 2 - ancho;
    if (t.alinea == Alineacion::Centro) x = r.center().x() - ancho / 2;
    const double alto = static_cast<double>(lineas.size()) * t.letra;
    return {x, r.center().y() - alto / 2, ancho, alto};
}

class EncabezadosLargos : public ::testing::TestWithParam<Fuente> {
protected:
    // The edition and the user are the same values that Base writes into the heading row, and the
    // program's line is expected to show exactly these. A failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.Valida());
        ElEntorno().TextoEdicion = QStringLiteral("2024");
        ElEntorno().UsuarioPrograma = Usuario;
    }
    // The work database with the long heading and 60 rows in every table
    // the template (and its subreports) lists, all empty fields.
    QString Base(const Plantilla& p) {
        // Returns the path of the filled copy. The checks are EXPECT and not ASSERT because
        // googletest's ASSERT can only be used in a function that returns nothing.
        const Fuente& f = GetParam();
        const QString base = dir_.Copie(QString::fromUtf8(f.base), QStringLiteral("Trabajo/") + QString::fromUtf8(f.base));
        Conexion c;
        EXPECT_TRUE(c.Abrir(base));
        // The kind of work database is told by its heading table: Generales for a town network,
        // DatosGenerales otherwise.
        const bool acueducto = c.ExisteTabla(QStringLiteral("Generales"));
        const QString generales = acueducto ? QStringLiteral("Generales") : QStringLiteral("DatosGenerales");
        // The template's own rows go first, so that the long heading is the only one a report can
        // read.
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM ") + generales));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO %1 (Proyecto, Ubicacion, Calculista, Fecha) VALUES (?1, ?2, ?3, '09/03/2026')")
                                   .arg(generales),
                               {acueducto ? Nombre140 : Nombre150, Ubicacion, Calculista}));
        // The results of these updates and of the next one are not checked: a heading table
        // without one of the columns makes its update fail, and the test goes on with the row as
        // it is.
        for (const char* campo : {"Empresa", "Usuario"})
            c.Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ?1").arg(generales, QLatin1String(campo)), {Usuario});
        c.Ejecutar(QStringLiteral("UPDATE %1 SET Version = '2024'").arg(generales));
        std::vector<const Plantilla*> todas{&p};
        for (const auto& s : p.subreportes) todas.push_back(s.get());
        for (const Plantilla* t : todas)
            for (const TablaPlantilla& tabla : t->tablas)
                if (c.ExisteTabla(tabla.nombre) && tabla.nombre != generales) {
                    // Tables absent from this database are passed over, and so is the heading,
                    // which must keep its single row. A table listed by both the report and a
                    // subreport gets 60 rows for each, 120 in all.
                    for (int i = 0; i < 60; ++i) {
                        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(tabla.nombre)));
                    }
                }
        return base;
    }

    orv::pruebas::CarpetaDatos dir_{"Trabajo", "BDatos"};
};

}  // namespace

// Lays out one template over the long heading and measures the strokes of each page, without
// exporting anything.
TEST_P(EncabezadosLargos, CadaCampoEnteroYNadaSeMonta) {
    const Fuente& f = GetParam();
    // The order matters: the design is read first because Base needs its list of tables, the
    // tables are then pointed at the filled copy, and the pages are asked for last.
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + QString::fromUtf8(f.plantilla));
    const QString base = Base(r->Diseno());
    r->UbicarTablas(base);
    if (r->NumeroSubreportes() > 0) r->UbicarSubreportes(base);
    if (f.catalogo) {
        // Runs after UbicarTablas so that it overrides it: every table but the heading moves to
        // the catalogue, while DatosGenerales stays in the work database, where the long name was
        // written.
        const QString catalogo = dir_.Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        for (const QString& t : r->Tablas())
            if (t.compare(QStringLiteral("DatosGenerales"), Qt::CaseInsensitive) != 0) r->UbicarTabla(t, catalogo);
    }
    const Documento& d = r->Paginas();
    ASSERT_FALSE(d.paginas.empty());
    const bool acueducto = QString::fromUtf8(f.plantilla).startsWith(QStringLiteral("ReportesACU"));
    const QString nombre = acueducto ? Nombre140 : Nombre150;
    struct Campo {
        const char* marca;
        const char* rotulo;
        QString valor;
    };
    // The marks are sought in the template and the labels in the printed header; the values are
    // what Base stored.
    const Campo campos[] = {{".Proyecto}", "Proyecto: ", nombre}, {".Ubicacion}", "Ubicación: ", Ubicacion},
                            {".Calculista}", "Calculista: ", Calculista}};
    // A line break counts as the blank it replaced, so "Los\nGuaritos" equals "Los Guaritos". A
    // word broken inside would gain a blank and no longer match.
    auto lineasJuntas = [](const Trazo& t) { return QString(t.texto).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    // The fields the template prints stand whole on its first page.
    for (const Campo& c : campos) {
        if (!Usa(r->Diseno(), QString::fromLatin1(c.marca))) continue;
        // Looks in every zone of the page and asks for the value alone, so a cover that prints the
        // name without its label passes too.
        const bool visto = std::any_of(d.paginas[0].trazos.begin(), d.paginas[0].trazos.end(),
                                       [&](const Trazo& t) { return lineasJuntas(t).contains(c.valor); });
        EXPECT_TRUE(visto) << c.rotulo;
    }
    for (std::size_t k = 0; k < d.paginas.size(); ++k) {
        const Pagina& pg = d.paginas[k];
        bool programa = false;
        // With these starting values a page without a header or a footer is bounded by the edges
        // of the paper.
        double fondoEncabezado = 0, arribaPie = pg.Alto();
        std::vector<const Trazo*> encabezado;
        // The limits of the header and the footer are gathered over the whole page before any body
        // stroke is compared, so the order of the strokes does not matter.
        for (const Trazo& t : pg.trazos) {
            // The town networks' reports name their own product, in the
            // same form.
            programa = programa || t.texto == (acueducto ? QStringLiteral("Orv-Zuruvodera 2024  ·  ") : QStringLiteral("Orv-Miravel 2024  ·  ")) + Usuario;
            const QRectF r = t.r.normalized();
            if (t.zona == Trazo::Zona::Encabezado) {
                fondoEncabezado = std::max(fondoEncabezado, r.bottom());
                // Only texts are compared for overlap; a rule or a frame may lie against them,
                // though it still counts for the header's bottom edge.
                if (t.clase == Trazo::Clase::Texto && !t.texto.isEmpty()) encabezado.push_back(&t);
            }
            if (t.zona == Trazo::Zona::Pie) arribaPie = std::min(arribaPie, r.top());
            // The header's fields: whole, on as many lines as they need.
            if (t.zona == Trazo::Zona::Encabezado && !t.texto.contains(QLatin1Char('_')))
                for (const Campo& c : campos)
                    if (t.texto.startsWith(QString::fromUtf8(c.rotulo).trimmed())) {
                        // The label is matched without its last blank, so a field broken right
                        // after "Proyecto:" is still compared. Equality also refuses anything
                        // printed after the value. Texts holding an underscore are left out.
                        EXPECT_EQ(lineasJuntas(t), QString::fromUtf8(c.rotulo) + c.valor) << "page " << k + 1;
                    }
        }
        EXPECT_TRUE(programa) << "page " << k + 1;
        // Heights grow downwards. Every kind of body stroke is held to the limits, not just text,
        // with 0.01 allowed for rounding.
        for (const Trazo& t : pg.trazos) {
            if (t.zona != Trazo::Zona::Cuerpo) continue;
            const QRectF r = t.r.normalized();
            EXPECT_GE(r.top(), fondoEncabezado - 0.01) << "page " << k + 1 << " " << t.texto.left(30).toStdString();
            EXPECT_LE(r.bottom(), arribaPie + 0.01) << "page " << k + 1 << " " << t.texto.left(30).toStdString();
        }
        for (std::size_t i = 0; i < encabezado.size(); ++i)
            for (std::size_t j = i + 1; j < encabezado.size(); ++j) {
                // Shrinking one of the two by 0.1 on each side lets neighbours touch or overlap by
                // up to that much. Each pair is tested once.
                const QRectF a = Tinta(*encabezado[i]).adjusted(0.1, 0.1, -0.1, -0.1), b = Tinta(*encabezado[j]);
                EXPECT_FALSE(a.intersects(b)) << "page " << k + 1 << ": " << encabezado[i]->texto.left(30).toStdString() << " / "
                                              << encabezado[j]->texto.left(30).toStdString();
            }
    }
}

// A new template needs the work database its tables live in; one under ReportesACU also needs that
// database to hold Generales, or the expected name will not be the one written.
INSTANTIATE_TEST_SUITE_P(
    Plantillas, EncabezadosLargos,
    ::testing::Values(Fuente{"Reportes/Resultado.rpt", "Trabajo.orv"}, Fuente{"Reportes/UnidadesGasto.rpt", "Trabajo.orv"},
                      Fuente{"Reportes/LongitudesEquivalentes.rpt", "Trabajo.orv"},
                      Fuente{"Reportes/PerdidasPresiones.rpt", "Trabajo.orv"}, Fuente{"Reportes/Predimensionado.rpt", "Trabajo.orv"},
                      Fuente{"Reportes/Portada.rpt", "Trabajo.orv"}, Fuente{"Reportes/Computos.rpt", "Trabajo.orv"},
                      Fuente{"Reportes/Hidroneumatico.rpt", "Trabajo.orv"}, Fuente{"Reportes/TablaDatos1.rpt", "Trabajo.orv"},
                      Fuente{"Reportes/TablaDatos2.rpt", "Trabajo.orv"}, Fuente{"Reportes/BDPiezas.rpt", "Trabajo.orv", true},
                      Fuente{"Reportes/BDPiezasFoto.rpt", "Trabajo.orv", true},
                      Fuente{"Reportes/BDConexiones.rpt", "Trabajo.orv", true},
                      Fuente{"Reportes/BDConexionesFoto.rpt", "Trabajo.orv", true},
                      Fuente{"Reportes/DatosProyecto.rpt", "ProyectoReportes.orv"},
                      Fuente{"Reportes/PiezasRamales.rpt", "ProyectoReportes.orv"},
                      Fuente{"Reportes/PiezasRamalesFoto.rpt", "ProyectoReportes.orv"},
                      Fuente{"Reportes/ConexionesRamales.rpt", "ProyectoReportes.orv"},
                      Fuente{"Reportes/ConexionesRamalesFoto.rpt", "ProyectoReportes.orv"},
                      Fuente{"ReportesACU/ResultadosTodo.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/ResultadosTodoD.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/ResultadosTramos.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/ResultadosTramosD.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/ResultadosNodos.rpt", "Resultados.orv"}, Fuente{"ReportesACU/Portada.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/TablaTramos.rpt", "Resultados.orv"}, Fuente{"ReportesACU/TablaNodos.rpt", "Resultados.orv"},
                      Fuente{"ReportesACU/ArchivoDatos.rpt", "Malla.orv"}),
    NombreCaso);

// The long project name as the browser prints the HTML page and as
// LibreOffice Writer lays the rich text out: the header keeps the lines the
// report broke it into (none broken again where the date stands beside it),
// and the HTML prints one sheet per page of the report.
class EncabezadosImpresos : public EncabezadosLargos {};

namespace {

// The lines of a PDF's text as laid out, their runs of spaces made one.
QStringList LineasPdf(const QString& pdf) {
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    QStringList r;
    // The text reader pads columns with blanks, so "Los   Guaritos" has to become "Los Guaritos"
    // before it can be compared with a line of the report.
    for (QString l : orv::pruebas::TextoPdf(pdf).split(QLatin1Char('\n'))) r << l.replace(espacios, QStringLiteral(" ")).trimmed();
    return r;
}

}  // namespace

TEST_P(EncabezadosImpresos, ElNombreLargoConservaSusLineas) {
    // Both programs are needed; with either one absent the case is skipped, not failed.
    const QString chromium = orv::pruebas::Chromium(), soffice = orv::pruebas::LibreOffice();
    if (chromium.isEmpty() || soffice.isEmpty()) GTEST_SKIP() << "Chromium o LibreOffice no están instalados: la impresión no se comprueba.";
    const Fuente& f = GetParam();
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + QString::fromUtf8(f.plantilla));
    const QString base = Base(r->Diseno());
    r->UbicarTablas(base);
    if (r->NumeroSubreportes() > 0) r->UbicarSubreportes(base);
    const Documento& d = r->Paginas();
    QStringList lineas;
    // The lines the report itself broke the name into, taken from its first page, are the
    // reference for both printed files.
    for (const Trazo& t : d.paginas.at(0).trazos)
        if (t.zona == Trazo::Zona::Encabezado && t.texto.startsWith(QStringLiteral("Proyecto: "))) lineas = t.texto.split(QLatin1Char('\n'));
    // A name on a single line, or none found, would leave the comparison below with nothing to
    // prove.
    ASSERT_GT(lineas.size(), 1);

    const QString htm = dir_.Ruta(QStringLiteral("largo.htm")), rtf = dir_.Ruta(QStringLiteral("largo.rtf"));
    r->Exportar(SalidaHtml, htm);
    r->Exportar(SalidaRtf, rtf);
    const QString impreso = dir_.Ruta(QStringLiteral("impreso.pdf"));
    // Each program gets a profile folder of its own inside the test's folder.
    orv::pruebas::ImprimaHtml(chromium, htm, impreso, dir_.Ruta(QStringLiteral("perfil")));
    const QString escrito = orv::pruebas::ConviertaConLibreOffice(soffice, rtf, dir_.Ruta(QString()), dir_.Ruta(QStringLiteral("perfil_lo")));
    ASSERT_TRUE(QFileInfo::exists(impreso));
    ASSERT_TRUE(QFileInfo::exists(escrito));
    // Only the HTML is held to the report's number of sheets; the rich text is checked by its
    // lines alone.
    EXPECT_EQ(orv::pruebas::PaginasPdf(impreso), static_cast<int>(d.paginas.size()));
    for (const QString& pdf : {impreso, escrito}) {
        // Each line has to be found inside one printed line, which may hold more, such as the date
        // beside it. A line wrapped again by the program is split over two, and neither half
        // contains it.
        const QStringList leidas = LineasPdf(pdf);
        for (const QString& l : lineas)
            EXPECT_TRUE(std::any_of(leidas.begin(), leidas.end(), [&](const QString& x) { return x.contains(l); }))
                << QFileInfo(pdf).fileName().toStdString() << ": " << l.toStdString();
    }
}

// These cases leave the catalogue flag unset, as the test above never points tables at the
// catalogue.
INSTANTIATE_TEST_SUITE_P(Plantillas, EncabezadosImpresos,
                         ::testing::Values(Fuente{"Reportes/PiezasRamales.rpt", "ProyectoReportes.orv"},
                                           Fuente{"Reportes/Resultado.rpt", "Trabajo.orv"},
                                           Fuente{"ReportesACU/ResultadosTramos.rpt", "Resultados.orv"}),
                         NombreCaso);
