// The building results workbook, read back with openpyxl.
#include "LectorLibro.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Sheet names serve as keys: they are compared with the list of sheets in order, and each cell,
// link and merge is looked up by them, so they must match the written names letter for letter.
const QString I = QStringLiteral("INDICE GENERAL");
const QString P1 = QStringLiteral("PREDIMENSIONADO");
const QString P2 = QStringLiteral("UNIDADES DE GASTO");
const QString P3 = QStringLiteral("LONGITUDES EQUIVALENTES");
const QString P4 = QStringLiteral("PERDIDAS Y PRESIONES");

// A test loads a project with Ejemplo, changes estado if it wants other options, and passes the
// data to Escriba, which builds, saves and reads back the workbook. The checks then compare the
// file with the grids in the same data, so expected values come from the analysis and not from
// copied figures.
class LibroEdificacionTest : public ::testing::Test {
protected:
    // The environment is shared by the whole process, so the folder, user and separators are set
    // before each test rather than trusted from an earlier one. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ElEntorno().DirectorioDatos = dir.path();
        ElEntorno().UsuarioPrograma = QStringLiteral("Ana Pérez");
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        estado = EstadoExcel{};
        // A fixed date lets the printed date line be compared exactly, whatever day the test runs.
        estado.FechaExcel = QStringLiteral("05/03/2024");
    }
    // An example project, analysed, as the workbook sees it.
    DatosLibroEdificacion Ejemplo(const char* nombre) {
        const QString ruta = dir.filePath(QStringLiteral("p.plm"));
        // QFile::copy does not overwrite, and a test may load several examples under this one
        // name, so the previous copy has to go first.
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QLatin1String(nombre) +
                                    QStringLiteral(".orv"),
                                ruta));
        // The copy takes over the permissions of its source; a read-only example would otherwise
        // give a project file that cannot be written.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        // A new model and new results for each load, so nothing of the previous example remains in
        // them.
        m = std::make_unique<ModeloProyecto>();
        r = std::make_unique<ResultadosAnalisis>();
        // The path must be in the model before the project is opened, since opening receives
        // nothing but the model.
        m->Archivo.Ruta = ruta;
        AbrirBaseProyecto(*m);
        LeerProyecto(*m);
        DatosLibroEdificacion d;
        EXPECT_TRUE(DatosDeProyecto(*m, *r, d));
        // Closed only after the data has been gathered, and before the next load removes and
        // replaces the file.
        m->Archivo.Base().Cerrar();
        return d;
    }
    // Builds with the current estado, so options must be set before the call. When pasos is given,
    // each progress report is added as its number, a space and its text, as in "75 TABLA DE
    // LONGITUDES EQUIVALENTES"; with nullptr the reports are dropped.
    LibroLeido Escriba(const DatosLibroEdificacion& d, QStringList* pasos = nullptr) {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, estado, d, [pasos](int v, const QString& t) {
            if (pasos) *pasos << QString::number(v) + QLatin1Char(' ') + t;
        });
        // The name is the same at each call: a later save in one test replaces the earlier
        // workbook, while the LibroLeido already returned is still used by its caller.
        const QString ruta = dir.filePath(QStringLiteral("edificio.xlsx"));
        const excel::ResultadoGuardar res = libro.Guarde(ruta);
        EXPECT_TRUE(res.Correcto) << res.Mensaje.toStdString();
        return LeaLibroEscrito(ruta, QStringLiteral("edificio"));
    }
    QTemporaryDir dir;
    EstadoExcel estado;
    std::unique_ptr<ModeloProyecto> m;
    std::unique_ptr<ResultadosAnalisis> r;
};

// The cell's value as text, so that numbers and labels compare alike. Fifteen significant digits
// hide binary noise: 0.1 + 0.2 gives "0.3". A cell with neither number nor text gives an empty
// string.
QString V(const LibroLeido& l, const QString& h, const QString& c) {
    const QJsonValue v = l.Celda(h, c)[QStringLiteral("v")];
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

}  // namespace

// On paper: each results sheet landscape, one page wide, its table's two
// header rows atop every page, the frame and the table printed; the index
// on one page, as wide as its project line (B4:K4).
TEST_F(LibroEdificacionTest, SheetsPrintAsTablesAndTheIndexOnOnePage) {
    const DatosLibroEdificacion d = Ejemplo("Edificio_MontantePH");
    const LibroLeido l = Escriba(d);
    // A sheet one page wide would print its 9-point texts under 6 points:
    // it prints across pages at the smallest legible scale, its leading
    // label columns at the left of each.
    struct Caso {
        QString hoja;
        int ancho, alto;
        const char* titulos;
        QString area;
        const char* repetidas = nullptr;   // nullptr: one page wide
    };
    // Table rows begin at sheet row 12, under eleven rows of frame and headers, so the last one is
    // filas + 11: 20 rows up to column K give $B$1:$K$31.
    const auto area = [](const char* col, int filas) { return QStringLiteral("$B$1:$%1$%2").arg(QLatin1String(col)).arg(filas + 11); };
    // The index has its four entries in rows 9 to 12, hence an area that ends at row 12 whatever
    // the project; the other areas grow with their grids.
    const Caso casos[] = {
        {I, 1, 1, "", QStringLiteral("$B$1:$D$12")},
        {P1, 1, 0, "$10:$11", area("K", d.Predimensionado.Filas()), "$B:$D"},
        {P2, 1, 0, "$10:$11", area("J", d.UnidadesGasto.Filas())},
        {P3, 1, 0, "$10:$11", area("J", d.LongitudesEquivalentes.Filas())},
        {P4, 1, 0, "$10:$11", area("Q", d.PerdidasPresiones.Filas()), "$B:$D"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoja.toStdString());
        RevisaImpresionHoja(l.Hoja(c.hoja)[QStringLiteral("print")].toObject(), c.ancho, c.alto, c.titulos, c.area,
                            c.repetidas);
    }
}

TEST_F(LibroEdificacionTest, EverySheetInOrderWithIndexLinksFrameAndTables) {
    for (const char* ejemplo : {"Vivienda con Tanque Elevado", "Edificio_MontantePH"}) {
        SCOPED_TRACE(ejemplo);
        const DatosLibroEdificacion d = Ejemplo(ejemplo);
        QStringList pasos;
        const LibroLeido l = Escriba(d, &pasos);
        // Fatal on a mismatch, because the lookups below go by sheet name.
        ASSERT_EQ(l.Hojas(), (QStringList{I, P1, P2, P3, P4}));
        // The index and the first table both report 25; the four tables then advance by quarters
        // to 100.
        EXPECT_EQ(pasos, (QStringList{QStringLiteral("25 CREANDO EL ÍNDICE GENERAL"),
                                      QStringLiteral("25 PRESIMENSIONADO DE LA RED DE MIRAVEL"),
                                      QStringLiteral("50 TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE"),
                                      QStringLiteral("75 TABLA DE LONGITUDES EQUIVALENTES"),
                                      QStringLiteral("100 TABLA PERDIDAS Y PRESIONES DISPONIBLES")}));
        // Index entries and the links back.
        const char* destinos[] = {"'PREDIMENSIONADO'!C12", "'UNIDADES DE GASTO'!D12", "'LONGITUDES EQUIVALENTES'!D12",
                                  "'PERDIDAS Y PRESIONES'!E12"};
        // Entry k sits in row 9 + k: k = 2 reads B11, which leads to the equivalent lengths. The
        // targets are in row 12, the first row of each table.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(l.Vinculo(I, QStringLiteral("B%1").arg(9 + k)), QLatin1String(destinos[k]));
        // The way back lands on the sheet's own entry, not on the top of the index: the third
        // table returns to B11, the fourth to B12.
        EXPECT_EQ(l.Vinculo(P1, QStringLiteral("K6")), QStringLiteral("'INDICE GENERAL'!B9"));
        EXPECT_EQ(l.Vinculo(P3, QStringLiteral("J6")), QStringLiteral("'INDICE GENERAL'!B11"));
        EXPECT_EQ(l.Vinculo(P4, QStringLiteral("L6")), QStringLiteral("'INDICE GENERAL'!B12"));
        EXPECT_EQ(V(l, I, QStringLiteral("C2")), QStringLiteral("Orv-Miravel 2024"));
        EXPECT_EQ(l.Celda(I, QStringLiteral("B8"))[QStringLiteral("fill")].toString(), QStringLiteral("FFCC99"));

        // The tables hold the grids' values, labels as text.
        const int n = d.NumeroRamales;
        // The first and last branches stand for the rest. Branch i is in row i + 11, and grid
        // column c is c places to the right of B: column 5 is G, column 15 is Q.
        for (int i : {1, n}) {
            const QString f = QString::number(i + 11);
            EXPECT_EQ(V(l, P1, QStringLiteral("C") + f), d.Predimensionado.Texto(1, i));
            // The diameter must be stored as text; a fraction such as 1/2 could otherwise be taken
            // for a date or a number.
            EXPECT_EQ(l.Celda(P1, QStringLiteral("G") + f)[QStringLiteral("t")].toString(), QStringLiteral("s"));
            EXPECT_EQ(V(l, P1, QStringLiteral("G") + f), d.Predimensionado.Texto(5, i));
            EXPECT_EQ(l.Celda(P1, QStringLiteral("F") + f)[QStringLiteral("fmt")].toString(), QStringLiteral("#,##0.00"));
            double gasto = 0;
            // The expected number is parsed from the grid's own text, so the cell must hold the
            // value the grid shows, with the precision it shows.
            ASSERT_TRUE(LeerNumero(d.Predimensionado.Texto(4, i), gasto));
            EXPECT_DOUBLE_EQ(l.Celda(P1, QStringLiteral("F") + f)[QStringLiteral("v")].toDouble(), gasto);
            EXPECT_EQ(l.Celda(P4, QStringLiteral("F") + f)[QStringLiteral("t")].toString(), QStringLiteral("s"));
            double presion = 0;
            ASSERT_TRUE(LeerNumero(d.PerdidasPresiones.Texto(15, i), presion));
            EXPECT_DOUBLE_EQ(l.Celda(P4, QStringLiteral("Q") + f)[QStringLiteral("v")].toDouble(), presion);
            EXPECT_EQ(l.Celda(P4, QStringLiteral("K") + f)[QStringLiteral("fmt")].toString(), QStringLiteral("#,##0.0000"));
            // The assumed diameter is marked only where it differs from the theoretical one.
            const bool cambiado = d.Predimensionado.Texto(5, i) != d.Predimensionado.Texto(7, i);
            EXPECT_EQ(l.Celda(P1, QStringLiteral("I") + f)[QStringLiteral("fill")].toString(),
                      cambiado ? QStringLiteral("FAD1D1") : QString());
        }
        // The pressure of the branch ending at the critical node is marked.
        for (int i = 1; i <= n; ++i)
            if (d.NodoFinRamal[std::size_t(i)] == d.NodoCritico) {
                // The per-branch vectors are indexed from 1 like the grid rows, so the same i
                // gives the sheet row.
                const QJsonObject q = l.Celda(P4, QStringLiteral("Q%1").arg(i + 11));
                EXPECT_EQ(q[QStringLiteral("fill")].toString(), QStringLiteral("FAD1D1")) << i << " " << n;
                EXPECT_EQ(q[QStringLiteral("b")].toString(), QStringLiteral("LTRB"));
            }
        // Header merges, frozen panes, final cells.
        for (const char* u : {"B10:B11", "C10:D10", "E10:E11", "K10:K11"})
            EXPECT_TRUE(l.Uniones(P1).contains(QLatin1String(u))) << u;
        // Only option 2 has the tank height, whose text spreads over O6:Q6; the examples need not
        // share that option.
        if (d.OpcionPresionInicial == 2) {
            EXPECT_TRUE(l.Uniones(P4).contains(QStringLiteral("O6:Q6")));
        }
        for (const char* u : {"K10:L10", "M10:N10", "Q10:Q11", "P2:Q2"})
            EXPECT_TRUE(l.Uniones(P4).contains(QLatin1String(u))) << u;
        // The pane freezes above and to the left of the cell named: G12 holds rows 1 to 11 and
        // columns A to F, while A12 holds the rows alone.
        EXPECT_EQ(l.Hoja(P4)[QStringLiteral("freeze")].toString(), QStringLiteral("G12"));
        EXPECT_EQ(l.Hoja(P2)[QStringLiteral("freeze")].toString(), QStringLiteral("A12"));
        EXPECT_TRUE(l.Hoja(P4)[QStringLiteral("selection")].toArray().contains(QStringLiteral("E12")));
        // A branch over several rows: its node labels merged over them, its
        // last row closed by a line.
        int fila = 12;
        // Only the first branch with several rows is checked, but fila must advance over all of
        // them to stay in step.
        bool visto = false;
        // This table lists the branches from the last to the first. If branch n has 2 rows and the
        // next has 3, they take rows 12 to 13 and 14 to 16, and the first merge is B12:B13.
        for (int ramal = n; ramal >= 1; --ramal) {
            const int filas = d.FilasRamalUnidades[std::size_t(ramal)];
            if (filas > 1 && !visto) {
                EXPECT_TRUE(l.Uniones(P2).contains(QStringLiteral("B%1:B%2").arg(fila).arg(fila + filas - 1)));
                EXPECT_TRUE(l.Uniones(P2).contains(QStringLiteral("C%1:C%2").arg(fila).arg(fila + filas - 1)));
                EXPECT_TRUE(l.Celda(P2, QStringLiteral("H%1").arg(fila + filas - 1))[QStringLiteral("b")]
                                .toString().contains(QLatin1Char('B')));
                visto = true;
            }
            fila += filas;
        }
        // This example must contain a branch with several rows; without this check the merge test
        // could pass having checked nothing.
        if (QLatin1String(ejemplo).startsWith(QLatin1String("Vivienda"))) {
            EXPECT_TRUE(visto);
        }
        // Nothing may be written below the table, not even a styled blank row.
        EXPECT_EQ(l.Hoja(P2)[QStringLiteral("max_row")].toInt(), d.UnidadesGasto.Filas() + 11);
    }
}

// Index on with only the fixture units and the losses: they become sheets
// 2 and 3 and link back to B9 and B10; the tank height shows where no link
// covers it; no colours, no frozen panes, the date printed.
TEST_F(LibroEdificacionTest, ChosenSheetsOnlyAndOptions) {
    DatosLibroEdificacion d = Ejemplo("Vivienda con Tanque Elevado");
    // The height texts expected below depend on this option, so another value would make the rest
    // meaningless.
    ASSERT_EQ(d.OpcionPresionInicial, 2);
    estado.ExportarPredimensionado = false;
    estado.ExportarLongitudesEquivalentes = false;
    estado.CeldasEnColores = 0;
    estado.InmovilizarPaneles = false;
    estado.ImprimirFechaExcel = 1;
    const LibroLeido l = Escriba(d);
    ASSERT_EQ(l.Hojas(), (QStringList{I, P2, P4}));
    // Index rows are numbered by the sheets exported, not by fixed places: the losses, fourth in a
    // full workbook and linked to B12, are second here and return to B10.
    EXPECT_EQ(l.Vinculo(P2, QStringLiteral("J6")), QStringLiteral("'INDICE GENERAL'!B9"));
    EXPECT_EQ(l.Vinculo(P4, QStringLiteral("L6")), QStringLiteral("'INDICE GENERAL'!B10"));
    // Only the words around the height are compared, so the figure itself may change with the
    // example.
    EXPECT_TRUE(V(l, P4, QStringLiteral("O6")).startsWith(QStringLiteral("Altura del Tanque Elevado = ")));
    EXPECT_TRUE(V(l, P4, QStringLiteral("O6")).endsWith(QStringLiteral(" m")));
    EXPECT_TRUE(V(l, P2, QStringLiteral("H6")).startsWith(QStringLiteral("Altura del Tanque Elevado = ")));
    EXPECT_TRUE(l.Uniones(P2).contains(QStringLiteral("H6:I6")));
    // The date goes in the same cell as the program's name, on a second line.
    EXPECT_EQ(V(l, P2, QStringLiteral("H2")), QStringLiteral("Orv-Miravel 2024\nFecha: 05/03/2024"));
    EXPECT_TRUE(l.Hoja(P2)[QStringLiteral("freeze")].isNull());
    EXPECT_TRUE(l.Celda(P2, QStringLiteral("B10"))[QStringLiteral("fill")].isNull());
    EXPECT_TRUE(l.Celda(P4, QStringLiteral("C12"))[QStringLiteral("fill")].isNull());
    EXPECT_TRUE(l.Celda(I, QStringLiteral("B8"))[QStringLiteral("fill")].isNull());
    // Turning colours off removes the fill but must leave the borders.
    for (QChar lado : QStringLiteral("LTB")) EXPECT_TRUE(l.Celda(I, QStringLiteral("B8"))[QStringLiteral("b")].toString().contains(lado));

    // Without the index the first chosen table is sheet 1 and has no link.
    estado.CrearIndiceExcel = false;
    // The other options still hold from the first part: no colours, no frozen panes, and
    // equivalent lengths left out.
    estado.ExportarPredimensionado = true;
    const LibroLeido s = Escriba(d);
    ASSERT_EQ(s.Hojas(), (QStringList{P1, P2, P4}));
    EXPECT_TRUE(s.Hoja(P1)[QStringLiteral("links")].toObject().isEmpty());
    // K6 held the link to the index; with no index the cell is free and shows the tank height.
    EXPECT_TRUE(V(s, P1, QStringLiteral("K6")).startsWith(QStringLiteral("Altura del Tanque Elevado = ")));

    // No table and no index: one empty default sheet.
    estado.ExportarPredimensionado = estado.ExportarUnidadesGasto = false;
    estado.ExportarLongitudesEquivalentes = estado.ExportarPerdidasPresiones = false;
    const LibroLeido vacio = Escriba(d);
    EXPECT_EQ(vacio.Hojas(), QStringList{QStringLiteral("Hoja1")});
    // The builder leaves its sheet count in estado, and the default sheet does not count.
    EXPECT_EQ(estado.NumeroHojaExcel, 0);
}
