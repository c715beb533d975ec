// The building results producer's work tables: what each report refills,
// how the grid cells become fields, the single transaction of a refill and
// its failures; and the pre-sizing report printing the pre-sizing figures.
#include "ApoyoReportes.h"
#include "EdificioEjemplo.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

using namespace orv;
using namespace orv::reportes;

namespace {

using orv::pruebas::Rejilla;

// These tests fill a private copy of the work database from sample data and check what arrives in
// it and what the reports print from it. A test first adjusts the grids, the model or the analysis
// results, then calls LleneTrabajoResultados, which turns them into table rows. The result is
// checked by reading the rows back with SQL, or by opening a report template, pointing it at the
// same database and exporting it. Fuente() reads the grids at the moment of the call, so a change
// to them counts only if it comes before the refill.
class TrabajoResultados : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test may drop tables, lock the file or leave
    // rows behind without touching the installed Trabajo.orv or another test's data.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base_));
        // QFile::copy carries the permissions of the source over to the copy, so a read-only
        // installed file would give a database that cannot be refilled.
        QFile::setPermissions(base_, QFile::ReadOwner | QFile::WriteOwner);
        orv::pruebas::EncabezadoEjemplo(e_, m_);
        // C, the end of branch 2, is the critical node.
        orv::pruebas::RedEjemplo(m_, r_, 3, QStringLiteral("C"));
        orv::pruebas::RejillasEjemplo(unidades_, longitudes_, presiones_, predim_);
    }

    // Gathers the present text of the four grids, in the order units, lengths, pressures,
    // pre-sizing. The last value is text with a decimal comma, as the grids have, and comes out as
    // the number 12.5 in AlturaTanque.
    FuenteResultados Fuente() const {
        return {unidades_.Texto(), longitudes_.Texto(), presiones_.Texto(), predim_.Texto(), QStringLiteral("12,50")};
    }

    // A table's rows as "field=value" maps, in Numero order.
    std::vector<std::map<QString, QVariant>> Filas(const QString& tabla) {
        Conexion c;
        // A non-fatal check is needed here: gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_TRUE(c.Abrir(base_));
        Recordset rs;
        EXPECT_TRUE(rs.Abrir(c, QStringLiteral("SELECT * FROM ") + tabla));
        std::vector<std::map<QString, QVariant>> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::map<QString, QVariant> f;
            // The rows are keyed by the column names of the table itself, so a test that asks with
            // at() for a column that is not there gets an exception and fails, where operator[]
            // would give an empty value.
            for (const QString& campo : rs.Campos()) f[campo] = rs.Campo(campo);
            r.push_back(f);
        }
        return r;
    }

    QTemporaryDir dir_;
    QString base_;
    Entorno e_;
    ModeloProyecto m_;
    ResultadosAnalisis r_;
    Rejilla unidades_, longitudes_, presiones_, predim_;
};

}  // namespace

TEST_F(TrabajoResultados, CadaReporteRellenaSusTablasYSuPlantilla) {
    // One report choice and what it must lead to: the template that prints it and the tables it
    // fills. The cover is chosen by its own flag, with the option left at 0.
    struct Caso {
        int opcion;
        bool portada;
        const char* plantilla;
        QStringList tablas;
    };
    const Caso casos[] = {
        {1, false, "UnidadesGasto.rpt", {"DatosGenerales", "ImpreUnidadesGasto"}},
        {2, false, "LongitudesEquivalentes.rpt", {"DatosGenerales", "ImpreLongitudesEquivalentes"}},
        {3, false, "PerdidasPresiones.rpt", {"DatosGenerales", "ImprePresiones"}},
        {5, false, "Predimensionado.rpt", {"DatosGenerales", "ImprePresiones", "ImprePredimensionado"}},
        {6, false, "Resultado.rpt", {"DatosGenerales", "ImpreUnidadesGasto", "ImpreLongitudesEquivalentes", "ImprePresiones"}},
        {0, true, "Portada.rpt", {"DatosGenerales"}},
    };
    for (const Caso& c : casos) {
        OpcionesResultados o;
        o.opcion = c.opcion;
        o.portada = c.portada;
        EXPECT_EQ(PlantillaResultados(o), QString::fromLatin1(c.plantilla));
        // The lists are compared with their order, so DatosGenerales must come first and the grid
        // tables must follow in the order given above.
        EXPECT_EQ(TablasResultados(o), c.tablas) << c.plantilla;
        // Every case starts from a fresh file, so rows filled by the case before cannot pass for
        // rows of this one. The old copy has to go first because QFile::copy refuses to overwrite
        // an existing file.
        ASSERT_TRUE(QFile::remove(base_));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base_));
        QFile::setPermissions(base_, QFile::ReadOwner | QFile::WriteOwner);
        LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
        // Checked in both directions: a table has rows exactly when the report lists it. For
        // option 5 that means rows in ImprePresiones and ImprePredimensionado and none in the
        // other two.
        for (const char* t : {"ImpreUnidadesGasto", "ImpreLongitudesEquivalentes", "ImprePresiones", "ImprePredimensionado"})
            EXPECT_EQ(!Filas(QString::fromLatin1(t)).empty(), c.tablas.contains(QString::fromLatin1(t))) << c.plantilla << " " << t;
        EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).size(), 1u);
    }
}

// The single row of DatosGenerales joins the project header, the report options and the analysis
// figures. The two titles are given with spaces around them to show that they are stored trimmed,
// and color = false must arrive as 0.
TEST_F(TrabajoResultados, DatosGeneralesDelProyectoYDelAnalisis) {
    OpcionesResultados o;
    o.portada = true;
    o.color = false;
    o.titulo1 = QStringLiteral("  MEMORIA DE CÁLCULO  ");
    o.titulo2 = QStringLiteral(" Segunda línea ");
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    const auto f = Filas(QStringLiteral("DatosGenerales")).at(0);
    EXPECT_EQ(f.at("Proyecto").toString(), QStringLiteral("Edificio Las Acacias"));
    EXPECT_EQ(f.at("Ubicacion").toString(), QStringLiteral("Mérida"));
    EXPECT_EQ(f.at("Fecha").toString(), QStringLiteral("09/03/2026"));
    EXPECT_EQ(f.at("Empresa").toString(), QStringLiteral("Ingeniería Pérez"));
    EXPECT_EQ(f.at("FormatoColor").toInt(), 0);
    EXPECT_EQ(f.at("Titulo1").toString(), QStringLiteral("MEMORIA DE CÁLCULO"));
    EXPECT_EQ(f.at("Titulo2").toString(), QStringLiteral("Segunda línea"));
    EXPECT_EQ(f.at("Version").toString(), QStringLiteral("2024"));
    EXPECT_DOUBLE_EQ(f.at("AlturaTanque").toDouble(), 12.5);
    EXPECT_EQ(f.at("OpcionPresionInicial").toInt(), 2);
    EXPECT_DOUBLE_EQ(f.at("PresionMinima").toDouble(), 14.25);
    EXPECT_DOUBLE_EQ(f.at("Caudal").toDouble(), 1.37);
    EXPECT_EQ(f.at("NodoDesfaborable").toString(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(f.at("Monto1").toDouble(), 6.5);
}

TEST_F(TrabajoResultados, FilasDeLasRejillasComoSeMuestran) {
    OpcionesResultados o;   // all tables
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    const auto u = Filas(QStringLiteral("ImpreUnidadesGasto"));
    ASSERT_EQ(u.size(), 4u);
    // The first grid column (end node) goes to Nodoj, the second to NodoI.
    EXPECT_EQ(u[0].at("Nodoj").toString(), QStringLiteral("D"));
    EXPECT_EQ(u[0].at("NodoI").toString(), QStringLiteral("C"));
    EXPECT_EQ(u[0].at("Numero").toInt(), 1);
    EXPECT_DOUBLE_EQ(u[0].at("PorPieza").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(u[0].at("Total").toDouble(), 0.0);            // blank
    EXPECT_DOUBLE_EQ(u[3].at("Gasto").toDouble(), 1234.56);         // grouped thousands
    EXPECT_EQ(u[3].at("Cantidad").toInt(), 0);
    // Final: branch number above 1 on the closing row of a block.
    const int finales[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(u[static_cast<std::size_t>(i)].at("Final").toInt(), finales[i]) << i;

    const auto l = Filas(QStringLiteral("ImpreLongitudesEquivalentes"));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].at("NodoI").toString(), QStringLiteral("A"));
    EXPECT_EQ(l[1].at("Descripcion").toString(), QStringLiteral("Reducción 1\" x 3/4\""));
    EXPECT_EQ(l[0].at("Diametro").toString(), QStringLiteral("3/4\""));
    // Final: branch number below the branch count.
    const int finalesL[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l[static_cast<std::size_t>(i)].at("Final").toInt(), finalesL[i]) << i;

    const auto p = Filas(QStringLiteral("ImprePresiones"));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].at("PerdidaUnitaria").toDouble(), 0.0812);
    EXPECT_DOUBLE_EQ(p[0].at("RestaCotas").toDouble(), -3.0);
    EXPECT_DOUBLE_EQ(p[0].at("ValvulaR").toDouble(), 0.0);          // no valve: 0
    EXPECT_DOUBLE_EQ(p[1].at("ValvulaR").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(p[2].at("CargaDisponible").toDouble(), 6.5);
}

// With one branch both rules for Final meet their limit: 1 is not above 1 in the units table, and
// 1 is not below the count of 1 in the lengths table. The only block is also the last, so no row
// is marked.
TEST_F(TrabajoResultados, UnSoloRamalNoMarcaFinalEnNingunaFila) {
    m_.NumeroRamales = 1;
    unidades_.filas = {{"B", "A", "Lavamanos", "1", "0,75", "0,75", "", "", ""},
                       {"", "", "Ducha", "1", "1,50", "1,50", "2,25", "0,20", "1"}};
    longitudes_.filas = {{"A", "B", "Codo", "1/2\"", "1", "0,30", "0,30", "0,30", "1"}};
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    for (const char* t : {"ImpreUnidadesGasto", "ImpreLongitudesEquivalentes"})
        for (const auto& f : Filas(QString::fromLatin1(t))) EXPECT_EQ(f.at("Final").toInt(), 0) << t;
}

// The second refill has fewer rows than the first, so leftovers would show in the counts: 4 + 1 =
// 5 rows of units, 3 + 1 = 4 of pressures and two of DatosGenerales, instead of one in each.
TEST_F(TrabajoResultados, DosReportesSeguidosEmpiezanDeTablasVacias) {
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    unidades_.filas.resize(1);
    // The braces copy the third row before the assignment replaces the old contents, so the list
    // can be rebuilt from one of its own elements.
    presiones_.filas = {presiones_.filas[2]};
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    EXPECT_EQ(Filas(QStringLiteral("ImpreUnidadesGasto")).size(), 1u);
    ASSERT_EQ(Filas(QStringLiteral("ImprePresiones")).size(), 1u);
    EXPECT_EQ(Filas(QStringLiteral("ImprePresiones"))[0].at("NodoI").toString(), QStringLiteral("C"));
    EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).size(), 1u);
}

TEST_F(TrabajoResultados, RellenoFallidoSeInformaYNoDejaFilasAMedias) {
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    // The state left by a good refill, three pressure rows, is what must still be there after the
    // failed one.
    const auto antes = Filas(QStringLiteral("ImprePresiones"));
    // An older work database without the pre-sizing table: the refill stops
    // at that table and nothing of it stays, not even DatosGenerales.
    {
        // The connection lives in its own block so that it is gone before the refill opens the
        // same file.
        Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE ImprePredimensionado")));
    }
    // Both changes make a half-done refill visible: if anything of it stayed, the project name
    // would read "Otro proyecto" and the pressures would drop from three rows to one.
    m_.NombreProyecto = QStringLiteral("Otro proyecto");
    presiones_.filas.resize(1);
    OpcionesResultados o;
    // Option 5 lists ImprePredimensionado last, after DatosGenerales and ImprePresiones, so the
    // refill has tables to undo when it reaches the missing one.
    o.opcion = 5;
    try {
        LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
        // Reached only when the refill returns without throwing, which would otherwise let the
        // test pass.
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("ImprePredimensionado")));
    }
    EXPECT_EQ(Filas(QStringLiteral("ImprePresiones")).size(), antes.size());
    EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).at(0).at("Proyecto").toString(), QStringLiteral("Edificio Las Acacias"));

    // Missing, not a database, locked by another program.
    EXPECT_THROW(LleneTrabajoResultados(dir_.filePath(QStringLiteral("NoHay.mdb")), o, Fuente(), m_, r_, e_), ErrorReporte);
    const QString basura = dir_.filePath(QStringLiteral("Basura.mdb"));
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists and can be opened, but its 4096 bytes of "x" are no database, so the
        // failure has to come from its contents and not from a missing path.
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(LleneTrabajoResultados(basura, o, Fuente(), m_, r_, e_), ErrorReporte);
    Conexion otro;
    ASSERT_TRUE(otro.Abrir(base_));
    // The second connection keeps the exclusive lock during the whole refill attempt and lets it
    // go with the ROLLBACK below. The refill must report the lock with the same error number as a
    // missing table.
    ASSERT_TRUE(otro.Ejecutar(QStringLiteral("BEGIN EXCLUSIVE")));
    try {
        LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        // Mensaje() is the text with number and description together, on two lines, while Numero()
        // and Descripcion() give the parts.
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Error Número: 507\nDescripción: ")));
    }
    otro.Ejecutar(QStringLiteral("ROLLBACK"));
}

TEST_F(TrabajoResultados, PredimensionadoImprimeLasCifrasDelPredimensionado) {
    OpcionesResultados o;
    o.opcion = 5;
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Predimensionado.rpt"));
    r->UbicarTablas(base_);
    const QString pdf = dir_.filePath(QStringLiteral("predimensionado.pdf"));
    // Export format 1 writes a PDF. The figures looked for in its text have a decimal point,
    // although the grids give them with a comma.
    r->Exportar(1, pdf);
    const QString texto = orv::pruebas::TextoPdf(pdf);
    for (const char* esperado : {"PREDIMENSIONADO DE LOS RAMALES", "Diámetro de Cálculo", "Diámetro Asumido",
                                 "Montante principal", "Diámetro mínimo", "2.70", "1.58", "0.70", "1.23", "Las Acacias"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// The summary of the all-tables report gives the critical node's pressure
// after the pressure-reducing valves, as the losses table does.
TEST_F(TrabajoResultados, ResumenYTablaDanLaMismaPresionEnElNodoMasDesfavorable) {
    // A-B, B-C (valve of 2 m), C-D; D is the critical node: 8.50 m before
    // the valve, 6.50 m after it (column 15 of branch C-D).
    r_.NodoFinRamal.Redimensionar(4);
    // Branches 1, 2 and 3 end at nodes 2, 3 and 4, so node 4, named D below, is the end of branch
    // C-D.
    r_.NodoFinRamal(1) = 2;
    r_.NodoFinRamal(2) = 3;
    r_.NodoFinRamal(3) = 4;
    r_.PresionNodo.Redimensionar(5);
    r_.PresionNodo(1) = 14.25;
    r_.PresionNodo(4) = 8.5;
    r_.ReduccionAcumulada.Redimensionar(5);
    // The reduction is accumulated along the network: the 2 m valve of branch B-C counts at its
    // end node 3 and still at node 4 beyond it.
    r_.ReduccionAcumulada(3) = 2.0;
    r_.ReduccionAcumulada(4) = 2.0;
    r_.NodoCritico = 4;
    r_.NombreNodoCritico = QStringLiteral("D");
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    // PresionNodo(4) less ReduccionAcumulada(4) is 8.5 - 2.0 = 6.5. A summary that left the valves
    // out would store 8.5.
    EXPECT_DOUBLE_EQ(Filas(QStringLiteral("DatosGenerales")).at(0).at("Monto1").toDouble(), 6.5);

    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
    r->UbicarTablas(base_);
    // Resultado.rpt also holds subreports, which are pointed at the database by a call of their
    // own; the single-table templates in these tests need UbicarTablas alone.
    r->UbicarSubreportes(base_);
    const QString pdf = dir_.filePath(QStringLiteral("resultado.pdf"));
    r->Exportar(1, pdf);
    const QString texto = orv::pruebas::TextoPdf(pdf);
    QString resumen, fila;
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        if (l.contains(QStringLiteral("Presión en el nodo más desfavorable (m):"))) resumen = l.simplified();
        const QStringList c = l.simplified().split(QLatin1Char(' '));
        // Several tables of this report can have a line starting with C and D, so the figure 13.66
        // is also required to pick the one of the losses table.
        if (c.size() > 2 && c[0] == QLatin1String("C") && c[1] == QLatin1String("D") && l.contains(QStringLiteral("13.66")))
            fila = l.simplified();
    }
    // The space before 6.50 keeps a longer number such as 16.50 from matching. If the line was not
    // found the text is empty and the check fails too.
    EXPECT_TRUE(resumen.endsWith(QStringLiteral(" 6.50"))) << resumen.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(fila.endsWith(QStringLiteral(" 6.50"))) << fila.toStdString();
}

// The printing aids of the block tables and the marks of the losses and
// pre-sizing tables.
TEST_F(TrabajoResultados, AyudasDeImpresionDeBloquesYMarcas) {
    // Branch 3 is made to end at node 4 and node 4 is the critical one, so the critical mark
    // belongs on the third pressure row.
    r_.NodoFinRamal.Redimensionar(4);
    r_.NodoFinRamal(3) = 4;
    r_.NodoCritico = 4;
    m_.OpcionPresionM = true;
    m_.PresionM = 15.0;
    // Index 14 is the 15th column, the available pressure. Its comma text must be read as a
    // negative number for Negativa to be set.
    presiones_.filas[2][14] = QStringLiteral("-1,12");
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    // Both rows of block D-C carry its node names in RamalNodoj and RamalNodoI, while Inicio is 1
    // on the first alone. Ramal has the number 3 on the closing row and 0 on the row before it.
    EXPECT_EQ(orv::pruebas::FilasConsulta(base_, QStringLiteral("SELECT Ramal, RamalNodoj, RamalNodoI, Inicio FROM ImpreUnidadesGasto ORDER BY Numero")),
              (QStringList{"0|D|C|1", "3|D|C|0", "2|C|B|1", "1|B|A|1"}));
    EXPECT_EQ(orv::pruebas::FilasConsulta(base_, QStringLiteral("SELECT Ramal, RamalNodoI, RamalNodoj, Inicio FROM ImpreLongitudesEquivalentes ORDER BY Numero")),
              (QStringList{"0|A|B|1", "1|A|B|0", "2|B|C|1", "3|C|D|1"}));
    // Critical node at the end of branch 3, whose pressure is negative;
    // branch 1 above the maximum of 15 m.
    EXPECT_EQ(orv::pruebas::FilasConsulta(base_, QStringLiteral("SELECT Critico, Negativa, PresionAlta FROM ImprePresiones ORDER BY Numero")),
              (QStringList{"0|0|1", "0|0|0", "1|1|0"}));
    OpcionesResultados o;
    o.opcion = 5;
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    EXPECT_EQ(orv::pruebas::FilasConsulta(base_, QStringLiteral("SELECT DiametroCambiado FROM ImprePredimensionado ORDER BY Numero")),
              (QStringList{"0", "0", "1"}));
}

namespace {

// The texts of a laid-out page, by their text.
std::vector<const Trazo*> Textos(const Pagina& pg, const QString& texto) {
    // The text must match whole, so "2.70" does not find "12.70". The result points into the
    // page's own strokes and is valid only while that page lives unchanged.
    std::vector<const Trazo*> r;
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Texto && t.texto == texto) r.push_back(&t);
    return r;
}

}  // namespace

// A branch block carried over to the next page keeps its node labels
// there; the branch number is printed; the pre-sizing comment stands clear
// of the velocity; the losses table marks the critical node and a
// negative pressure.
TEST_F(TrabajoResultados, TablasImpresasConEtiquetasNumeroDeRamalYMarcas) {
    // Branch 3 (C-D) with 70 fixture lines: two pages.
    unidades_.filas.clear();
    // The first line alone has the node names, and the last alone has the totals and the branch
    // number: 70 lines of 1.00 make 70.00. The next branch adds 2.00 and reaches 72.00.
    for (int i = 1; i <= 70; ++i)
        unidades_.filas.push_back({i == 1 ? "D" : "", i == 1 ? "C" : "", QStringLiteral("Pieza %1").arg(i), "1", "1,00", "1,00",
                                   i == 70 ? "70,00" : "", i == 70 ? "1,20" : "", i == 70 ? "3" : ""});
    unidades_.filas.push_back({"C", "B", "Fregadero", "1", "2,00", "2,00", "72,00", "1,25", "2"});
    r_.NodoFinRamal.Redimensionar(4);
    r_.NodoFinRamal(3) = 4;
    r_.NodoCritico = 4;
    presiones_.filas[2][14] = QStringLiteral("-1,12");
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);

    auto unidades = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/UnidadesGasto.rpt"));
    unidades->UbicarTablas(base_);
    const QString pdf = dir_.filePath(QStringLiteral("unidades.pdf"));
    unidades->Exportar(1, pdf);
    orv::pruebas::GuardeCaptura(pdf);
    // Fatal, because the checks that follow read page 2 and mean nothing if the block fitted on
    // one page.
    ASSERT_GE(orv::pruebas::PaginasPdf(pdf), 2);
    // The first row of page 2 reads its labels, then the fixture.
    const QString pagina2 = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"),
                                                                         QStringLiteral("-l"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    QString primera;
    // The digit in the pattern skips the column heading "Piezas Sanitarias", so the first match is
    // a fixture line.
    for (const QString& l : pagina2.split(QLatin1Char('\n')))
        if (l.contains(QRegularExpression(QStringLiteral("Pieza \\d")))) {
            primera = l.simplified();
            break;
        }
    EXPECT_TRUE(primera.startsWith(QStringLiteral("D C Pieza "))) << primera.toStdString();
    // The branch number on the row of the branch's flow.
    const QString todo = orv::pruebas::TextoPdf(pdf);
    EXPECT_TRUE(todo.contains(QStringLiteral("Ramal")));
    bool conNumero = false;
    for (const QString& l : todo.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Pieza 70"))) conNumero = l.simplified().endsWith(QStringLiteral("70.00 1.20 3"));
    EXPECT_TRUE(conNumero) << todo.toStdString();

    auto longitudes = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/LongitudesEquivalentes.rpt"));
    longitudes->UbicarTablas(base_);
    const QString pdfL = dir_.filePath(QStringLiteral("longitudes.pdf"));
    longitudes->Exportar(1, pdfL);
    orv::pruebas::GuardeCaptura(pdfL);
    // Starts false, so a report without the "Reducción" line fails. That line is the second of
    // block A-B and the one that closes it, so it must end with its total, 1.50, and the branch
    // number 1.
    bool ramal1 = false;
    for (const QString& l : orv::pruebas::TextoPdf(pdfL).split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Reducción"))) ramal1 = l.simplified().startsWith(QStringLiteral("A B Reducción")) &&
                                                          l.simplified().endsWith(QStringLiteral("1.50 1"));
    EXPECT_TRUE(ramal1);

    // Losses: the critical node's pressure on its fill with a box, the
    // negative pressure in red.
    auto perdidas = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/PerdidasPresiones.rpt"));
    perdidas->UbicarTablas(base_);
    perdidas->Exportar(1, dir_.filePath(QStringLiteral("perdidas.pdf")));
    orv::pruebas::GuardeCaptura(dir_.filePath(QStringLiteral("perdidas.pdf")));
    const Pagina& pg = perdidas->Paginas().paginas.at(0);
    const auto negativa = Textos(pg, QStringLiteral("-1.12"));
    ASSERT_EQ(negativa.size(), 1u);
    // The mask drops the top byte and compares red, green and blue alone.
    EXPECT_EQ(negativa[0]->color & 0xFFFFFF, 0xFF0000u);
    bool marca = false;
    // The mark is a separate rectangle, not a property of the text, so it is found by its fill and
    // border and by holding the centre of the negative figure.
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Rectangulo && t.conFondo && (t.fondo & 0xFFFFFF) == 0xFAD8D8 && t.conBorde &&
            t.r.contains(negativa[0]->r.center()))
            marca = true;
    EXPECT_TRUE(marca);
    // An ordinary figure on the same page stays black, which shows that the red is not given to
    // the whole table.
    EXPECT_EQ(Textos(pg, QStringLiteral("16.88")).at(0)->color & 0xFFFFFF, 0u);

    // Pre-sizing: a clear gap between the assumed velocity and the comment.
    OpcionesResultados o;
    o.opcion = 5;
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    auto predim = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Predimensionado.rpt"));
    predim->UbicarTablas(base_);
    predim->Exportar(1, dir_.filePath(QStringLiteral("predimensionado.pdf")));
    orv::pruebas::GuardeCaptura(dir_.filePath(QStringLiteral("predimensionado.pdf")));
    const Pagina& pp = predim->Paginas().paginas.at(0);
    const auto comentario = Textos(pp, QStringLiteral("Montante principal"));
    const auto velocidad = Textos(pp, QStringLiteral("2.70"));
    ASSERT_EQ(comentario.size(), 1u);
    ASSERT_EQ(velocidad.size(), 2u);   // theoretical and assumed
    // The figure 2.70 appears twice and the order of the strokes says nothing about which is the
    // assumed one, so the gap is measured from whichever ends further right.
    const double finVelocidad = std::max(velocidad[0]->r.right(), velocidad[1]->r.right());
    EXPECT_GE(comentario[0]->r.left() - finVelocidad, 6.0);
}

// The spreadsheet of the all-tables report: each table under its own
// section title, in the order of the report.
TEST_F(TrabajoResultados, HojaDeTodasLasTablasConElTituloDeCadaSeccion) {
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
    r->UbicarTablas(base_);
    r->UbicarSubreportes(base_);
    const QString libro = dir_.filePath(QStringLiteral("resultado.xlsx"));
    // Format 3 writes an xlsx workbook, in contrast to the PDF of format 1.
    r->Exportar(3, libro);
    const QStringList celdas = orv::pruebas::CeldasXlsx(libro);
    ASSERT_FALSE(celdas.isEmpty());
    // The row of the first cell holding `texto` (0 when none).
    auto fila = [&](const char* texto) {
        for (const QString& c : celdas) {
            const QStringList p = c.split(QLatin1Char('|'));
            if (p.value(1) == QString::fromUtf8(texto)) {
                QString ref = p.value(0);
                ref.remove(QRegularExpression(QStringLiteral("^[A-Z]+")));
                return ref.toInt();
            }
        }
        return 0;
    };
    const int filas[] = {fila("RESULTADOS DEL ANÁLISIS Y DISEÑO DE LA RED"),
                         fila("RESUMEN DEL ANÁLISIS"),
                         fila("TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE"),
                         fila("Piezas Sanitarias"),
                         fila("Lavamanos"),
                         fila("LONGITUDES EQUIVALENTES POR CONEXIONES Y REDUCCIONES"),
                         fila("Descripción"),
                         fila("Codo 90°"),
                         fila("PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS"),
                         fila("Válvula Reductora (m)")};
    // Rows must rise strictly from one entry to the next. A missing text gives row 0 and fails the
    // first check, and a heading on the same row as its title, or a table out of order, fails the
    // second.
    for (std::size_t i = 0; i < std::size(filas); ++i) {
        EXPECT_GT(filas[i], 0) << i;
        if (i > 0) {
            EXPECT_GT(filas[i], filas[i - 1]) << i;
        }
    }
}
