// The town-network results workbook, read back with openpyxl.
#include "LectorLibro.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/NumeracionNodos.h"
#include "platform/Entorno.h"
#include "platform/RoundOrv.h"
#include "reports/spreadsheet/LibroAcueducto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Folder of the sample projects, fixed at compile time through ORV_PROGRAM_DIR. The closing slash
// is needed, since Ejemplo appends the bare file name to it.
const QString kImagen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/");

// Runs the whole path from a network model to a saved workbook and back. A test gets a model,
// either from Ejemplo, which reads a sample project and calculates it, or filled in by hand. It
// turns the model into sheet data with DatosDeModeloAcueducto and hands that to Escriba, which
// builds, saves and reopens the workbook. The expected values come from the same model, so the
// checks compare cells with the model's own numbers. Options in estado must be set before Escriba
// is called.
class LibroAcueductoTest : public ::testing::Test {
protected:
    // Puts in place the settings that end up as text in the sheets: the user name is looked for in
    // B2, the edition in K2 and the date in K2 when it is asked for. The settings behind
    // ElEntorno() live outside the fixture, so they are written again before each test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
        ElEntorno().DirectorioDatos = dir.path();
        ElEntorno().UsuarioPrograma = QStringLiteral("Ana Pérez");
        ElEntorno().TextoEdicion = QStringLiteral("2024");
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        estado = EstadoExcel{};
        estado.FechaExcel = QStringLiteral("05/03/2024");
    }
    // Returns a model that is read and calculated. Failures use EXPECT because an ASSERT can't be
    // used in a function that returns a value; the test is marked as failed but goes on with the
    // model as it stands.
    ModeloAcueducto Ejemplo(const char* archivo, int caso = 1) {
        ModeloAcueducto m;
        m.Archivo.Ruta = kImagen + QLatin1String(archivo);
        EXPECT_TRUE(LeerProyectoAcueducto(m).Correcto);
        // Has to come after the read, which fills the same model, and before CalculeMalla, so that
        // the calculation works with the case the test chose.
        m.CasoDemanda = static_cast<std::uint8_t>(caso);
        EXPECT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        return m;
    }
    // Builds the workbook with the current estado, saves it and returns what is read back from
    // disk, so the checks see the file and not the objects in memory. The builder also updates
    // estado, as the sheet count checked later shows. The file name is fixed: a second call in one
    // test replaces the first workbook.
    LibroLeido Escriba(const DatosLibroAcueducto& d) {
        excel::LibroExcel libro;
        ArmeLibroAcueducto(libro, estado, d);
        const QString ruta = dir.filePath(QStringLiteral("red.xlsx"));
        const excel::ResultadoGuardar r = libro.Guarde(ruta);
        EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        return LeaLibroEscrito(ruta, QStringLiteral("red"));
    }
    // Holds the saved workbook and serves as the data folder; it is deleted with its contents when
    // the fixture is destroyed after each test.
    QTemporaryDir dir;
    EstadoExcel estado;
};

// The branch sheet has two header rows, 10 and 11, so branch i stands on row i + 11; the node
// sheet has only row 10, so node k stands on row k + 10. The row numbers in the tests follow from
// this: branch 1 is on row 12, node 1 on row 11.
const QString R = QStringLiteral("RESULTADOS RAMALES");
const QString N = QStringLiteral("RESULTADOS NODOS");

}  // namespace

// On paper: each results sheet landscape, one page wide, its table's
// header rows atop every page, the frame and the table printed; the index
// on one page, as wide as its project line (B4:E4).
TEST_F(LibroAcueductoTest, SheetsPrintAsTablesAndTheIndexOnOnePage) {
    const ModeloAcueducto m = Ejemplo("Maturin.orv");
    const LibroLeido l = Escriba(DatosDeModeloAcueducto(m));
    // A sheet one page wide would print its 9-point texts under 6 points:
    // it prints across pages at the smallest legible scale, its leading
    // label columns at the left of each.
    struct Caso {
        QString hoja;
        int alto;
        const char* titulos;
        QString area;
        const char* repetidas;   // nullptr: one page wide
    };
    // The print areas end at the last data row, so they depend on the network: 20 branches would
    // give $B$1:$L$31. The index has a fixed area and no title rows. Only the node sheet repeats
    // columns, B and C.
    const Caso casos[] = {
        {QStringLiteral("INDICE GENERAL"), 1, "", QStringLiteral("$B$1:$E$10"), nullptr},
        {R, 0, "$10:$11", QStringLiteral("$B$1:$L$%1").arg(m.NumeroTramos + 11), nullptr},
        {N, 0, "$10:$10", QStringLiteral("$B$1:$J$%1").arg(m.NumeroNodosAcu + 10), "$B:$C"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoja.toStdString());
        RevisaImpresionHoja(l.Hoja(c.hoja)[QStringLiteral("print")].toObject(), 1, c.alto, c.titulos, c.area, c.repetidas);
    }
}

TEST_F(LibroAcueductoTest, ExampleNetworksHoldTheGridNumbersWithIndexAndLinks) {
    for (const char* red : {"Maturin.orv", "Varsen.orv"}) {
        SCOPED_TRACE(red);
        // Demand case 2 instead of the default 1; the demand text expected in H6 goes with this
        // choice.
        const ModeloAcueducto m = Ejemplo(red, 2);
        const DatosLibroAcueducto d = DatosDeModeloAcueducto(m);
        const LibroLeido l = Escriba(d);
        // Stops the test if a sheet is missing or out of order, as everything below looks cells up
        // by sheet name.
        ASSERT_EQ(l.Hojas(), (QStringList{QStringLiteral("INDICE GENERAL"), R, N}));
        // SetUp runs once per test, so both networks share one estado. Getting 3 again on the
        // second pass shows that the count starts afresh for each workbook.
        EXPECT_EQ(estado.NumeroHojaExcel, 3);

        // Index: entries linked to the results sheets; the sheets link back.
        EXPECT_EQ(l.Vinculo(QStringLiteral("INDICE GENERAL"), QStringLiteral("B9")), QStringLiteral("'RESULTADOS RAMALES'!C12"));
        // The index entries point at the first label of each table, C12 for branches and C11 for
        // nodes, just below the header rows.
        EXPECT_EQ(l.Vinculo(QStringLiteral("INDICE GENERAL"), QStringLiteral("B10")), QStringLiteral("'RESULTADOS NODOS'!C11"));
        EXPECT_EQ(l.Celda(QStringLiteral("INDICE GENERAL"), QStringLiteral("B9"))[QStringLiteral("v")].toString(),
                  QStringLiteral("RESULTADO DEL ANÁLIIS DE LOS TRAMOS"));
        EXPECT_EQ(l.Vinculo(R, QStringLiteral("L6")), QStringLiteral("'INDICE GENERAL'!B9"));
        EXPECT_EQ(l.Vinculo(N, QStringLiteral("J6")), QStringLiteral("'INDICE GENERAL'!B10"));
        EXPECT_EQ(l.Celda(R, QStringLiteral("L6"))[QStringLiteral("font")].toString(), QStringLiteral("000080"));
        EXPECT_TRUE(l.Uniones(QStringLiteral("INDICE GENERAL")).contains(QStringLiteral("C2:E2")));

        // Heading frame.
        EXPECT_EQ(l.Celda(R, QStringLiteral("B2"))[QStringLiteral("v")].toString(), QStringLiteral("Ana Pérez"));
        EXPECT_EQ(l.Celda(R, QStringLiteral("K2"))[QStringLiteral("v")].toString(), QStringLiteral("Orv-Zuruvodera 2024"));
        EXPECT_EQ(l.Celda(R, QStringLiteral("B4"))[QStringLiteral("v")].toString(),
                  QStringLiteral("PROYECTO: ") + m.ProyectoAcueducto);
        EXPECT_EQ(l.Celda(R, QStringLiteral("H6"))[QStringLiteral("v")].toString(),
                  QStringLiteral("Demanda: ( Q Máximo = 2.50 x Qm )"));
        for (const char* u : {"K2:L2", "B2:G2", "B4:K4", "B6:F6", "H6:J6", "B8:L8", "B10:B11", "C10:D10"})
            EXPECT_TRUE(l.Uniones(R).contains(QLatin1String(u))) << u;
        // The node sheet prints over two pages across, the descriptions
        // on the second beside the label columns repeated: its heading
        // lines that start there end with them (the second page shows them
        // whole); the others end before the page break.
        for (const char* u : {"B2:C2", "B4:C4", "B6:C6", "G6:I6", "B8:C8"})
            EXPECT_TRUE(l.Uniones(N).contains(QLatin1String(u))) << u;
        // Freezing at column A holds rows only: the 11 rows above the first branch stay in view,
        // or the 10 above the first node, and no column does.
        EXPECT_EQ(l.Hoja(R)[QStringLiteral("freeze")].toString(), QStringLiteral("A12"));
        EXPECT_EQ(l.Hoja(N)[QStringLiteral("freeze")].toString(), QStringLiteral("A11"));

        // Headers and the numbers of the grids, with the columns' formats.
        EXPECT_EQ(l.Celda(R, QStringLiteral("C10"))[QStringLiteral("v")].toString(), QStringLiteral("Ramal"));
        EXPECT_EQ(l.Celda(R, QStringLiteral("G11"))[QStringLiteral("v")].toString(),
                  m.OpcionDiametroAcu == 2 ? QStringLiteral("mm") : QStringLiteral("plg"));
        // First, an inner and last branch, on rows 12, 18 and NumeroTramos + 11. A sample network
        // used here needs at least 7 branches.
        for (int i : {1, 7, int(m.NumeroTramos)}) {
            const QString f = QString::number(i + 11);
            const QJsonObject e = l.Celda(R, QStringLiteral("E") + f);
            // The stored value itself is rounded, not just its display: lengths to 2 decimals and
            // losses to 3, each matching the decimals of its number format.
            EXPECT_DOUBLE_EQ(e[QStringLiteral("v")].toDouble(), RoundOrv(m.LongitudTramo(i), 2));
            EXPECT_EQ(e[QStringLiteral("fmt")].toString(), QStringLiteral("#,##0.00"));
            const QJsonObject k = l.Celda(R, QStringLiteral("K") + f);
            EXPECT_DOUBLE_EQ(k[QStringLiteral("v")].toDouble(), RoundOrv(m.PerdidaTramo(i), 3));
            EXPECT_EQ(k[QStringLiteral("fmt")].toString(), QStringLiteral("#,##0.000"));
            EXPECT_EQ(l.Celda(R, QStringLiteral("C") + f)[QStringLiteral("v")].toString(), m.InicioTramo(i));
            EXPECT_EQ(l.Celda(R, QStringLiteral("C") + f)[QStringLiteral("fill")].toString(), QStringLiteral("FFEEBF"));
            EXPECT_DOUBLE_EQ(l.Celda(R, QStringLiteral("B") + f)[QStringLiteral("v")].toDouble(), i);
        }
        for (int k : {1, int(m.NumeroNodosAcu)}) {
            const QString f = QString::number(k + 10);
            EXPECT_EQ(l.Celda(N, QStringLiteral("C") + f)[QStringLiteral("v")].toString(), m.NombreNodoAcu(k));
            EXPECT_DOUBLE_EQ(l.Celda(N, QStringLiteral("D") + f)[QStringLiteral("v")].toDouble(),
                             RoundOrv(m.CotaTerrenoNodo(k), 2));
            EXPECT_EQ(l.Celda(N, QStringLiteral("J") + f)[QStringLiteral("v")].toString(), m.DescripcionNodo(k));
        }
        // Pressure extremes marked, whatever the colours.
        const QJsonObject pmin = l.Celda(N, QStringLiteral("H%1").arg(m.NodoPresionMinima + 10));
        EXPECT_EQ(pmin[QStringLiteral("fill")].toString(), QStringLiteral("E4EBD6"));
        EXPECT_EQ(pmin[QStringLiteral("b")].toString(), QStringLiteral("LTRB"));
        EXPECT_EQ(l.Celda(N, QStringLiteral("H%1").arg(m.NodoPresionMaxima + 10))[QStringLiteral("fill")].toString(),
                  QStringLiteral("FAD1D1"));
    }
}

// Labels that look like numbers or fractions stay text; negative flows are
// red even without colours; an empty flow stays empty; no index, no links.
TEST_F(LibroAcueductoTest, LabelsStayTextAndMarksWithoutColours) {
    // Built by hand, with no project file and no calculation, so that the labels and flows can be
    // chosen freely. The arrays are filled from index 1, which is why the label lists below start
    // with an unused empty string.
    ModeloAcueducto m;
    m.OpcionDiametroAcu = 3;
    m.ProyectoAcueducto = QStringLiteral("Red de prueba");
    m.NumeroTramos = 3;
    for (auto* a : {&m.InicioTramo, &m.FinalTramo}) a->Redimensionar(3);
    for (auto* a : {&m.LongitudTramo, &m.DiametroTramo, &m.DemandaTramo}) a->Redimensionar(3);
    m.CoeficienteCTramo.Redimensionar(3);
    // The branches form a chain, 1 to 1/2, 1/2 to 12 and 12 to 3-4, giving four different labels.
    // A spreadsheet would take such texts for numbers or dates if they were typed in.
    const char* ini[] = {"", "1", "1/2", "12"};
    const char* fin[] = {"", "1/2", "12", "3-4"};
    for (int t = 1; t <= 3; ++t) {
        m.InicioTramo[t] = QLatin1String(ini[t]);
        m.FinalTramo[t] = QLatin1String(fin[t]);
        m.LongitudTramo[t] = 1234.5;
        m.DiametroTramo[t] = 6;
        m.CoeficienteCTramo[t] = 100;
    }
    // Needs the end labels already in place, and must run before the node arrays are sized, since
    // NumeroNodosAcu is used for that further down.
    ArmeNodosAcueducto(m);
    // CalculeMalla isn't run in this test, so the result arrays are sized and filled here.
    m.CaudalTramo.Redimensionar(3);
    m.VelocidadTramo.Redimensionar(3);
    m.PerdidaTramo.Redimensionar(3);
    m.LongitudCalculo.Redimensionar(3);
    // One flow for each way of showing it: 2.5 on row 12 in the default font, -1.25 on row 13 in
    // red, and 0.0004 on row 14 left blank.
    m.CaudalTramo[1] = 2.5;
    m.CaudalTramo[2] = -1.25;
    m.CaudalTramo[3] = 0.0004;   // shows as an empty cell
    for (int t = 1; t <= 3; ++t) m.LongitudCalculo[t] = 1234.5;
    m.CotaPiezometrica.Redimensionar(m.NumeroNodosAcu);
    m.NodoPresionMinima = m.NodoPresionMaxima = 2;   // one node both: the maximum colour
    // Each option switched here has its check below: no index sheet or links, no fills on labels
    // and headers, no frozen panes, and the date as a second line in K2.
    estado.CrearIndiceExcel = false;
    estado.CeldasEnColores = 0;
    estado.InmovilizarPaneles = false;
    estado.ImprimirFechaExcel = 1;

    const LibroLeido l = Escriba(DatosDeModeloAcueducto(m));
    ASSERT_EQ(l.Hojas(), (QStringList{R, N}));
    EXPECT_TRUE(l.Hoja(R)[QStringLiteral("links")].toObject().isEmpty());
    EXPECT_FALSE(l.Hoja(R)[QStringLiteral("cells")].toObject().contains(QStringLiteral("L6")));
    EXPECT_EQ(l.Celda(R, QStringLiteral("K2"))[QStringLiteral("v")].toString(),
              QStringLiteral("Orv-Zuruvodera 2024\nFecha: 05/03/2024"));
    EXPECT_TRUE(l.Hoja(R)[QStringLiteral("freeze")].isNull());
    EXPECT_EQ(l.Celda(R, QStringLiteral("G11"))[QStringLiteral("v")].toString(), QStringLiteral("plg"));

    struct Caso { const char* celda; const char* texto; };
    // Column C holds the start label and D the end label, so branch 2 gives C13 and D13. The cell
    // type is checked along with the text, because a numeric 12 could look the same on screen.
    for (const Caso& c : {Caso{"C12", "1"}, Caso{"D12", "1/2"}, Caso{"C13", "1/2"}, Caso{"D13", "12"}, Caso{"C14", "12"}}) {
        const QJsonObject x = l.Celda(R, QLatin1String(c.celda));
        EXPECT_EQ(x[QStringLiteral("t")].toString(), QStringLiteral("s")) << c.celda;
        EXPECT_EQ(x[QStringLiteral("v")].toString(), QLatin1String(c.texto)) << c.celda;
    }
    for (const char* c : {"C11", "C12", "C13"})
        EXPECT_EQ(l.Celda(N, QLatin1String(c))[QStringLiteral("t")].toString(), QStringLiteral("s")) << c;
    // Lengths remain true numbers, in contrast to the labels: the cell holds 1234.5, and the
    // thousands separator belongs to the format alone.
    EXPECT_DOUBLE_EQ(l.Celda(R, QStringLiteral("E12"))[QStringLiteral("v")].toDouble(), 1234.5);

    EXPECT_EQ(l.Celda(R, QStringLiteral("I13"))[QStringLiteral("font")].toString(), QStringLiteral("FF0000"));
    // The red of a negative flow also reaches column L of the same row.
    EXPECT_EQ(l.Celda(R, QStringLiteral("L13"))[QStringLiteral("font")].toString(), QStringLiteral("FF0000"));
    EXPECT_TRUE(l.Celda(R, QStringLiteral("I12"))[QStringLiteral("font")].isNull());
    // The cell has no value at all, which is different from holding a zero.
    EXPECT_TRUE(l.Celda(R, QStringLiteral("I14"))[QStringLiteral("v")].isNull());
    EXPECT_TRUE(l.Celda(R, QStringLiteral("I14"))[QStringLiteral("font")].isNull());
    EXPECT_TRUE(l.Celda(R, QStringLiteral("C12"))[QStringLiteral("fill")].isNull());
    EXPECT_TRUE(l.Celda(R, QStringLiteral("B10"))[QStringLiteral("fill")].isNull());
    // Node 2 is on row 12. Its pressure mark is kept with CeldasEnColores at 0, while the ordinary
    // fills checked just above are gone.
    EXPECT_EQ(l.Celda(N, QStringLiteral("H12"))[QStringLiteral("fill")].toString(), QStringLiteral("FAD1D1"));
}
