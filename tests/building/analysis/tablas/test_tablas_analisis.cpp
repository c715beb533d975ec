// Tables of the building results screen, from hand-made models and results.
#include "building/analysis/tablas/DefinicionGrids.h"
#include "building/analysis/tablas/TablasAnalisis.h"

#include "ProyectoPrueba.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;
using namespace orv::analisis;

namespace {

using Clase = CeldaTabla::Clase;

using orv::pruebas::Modelo;
using orv::pruebas::Resultados;

// Reads a cell that must hold text. The class check does not stop the test, so on a mismatch the
// caller still compares the returned text and both failures are reported with the cell's position.
QString Texto(const TablaResultados& t, int c, int f) {
    const CeldaTabla& x = t.En(c, f);
    EXPECT_EQ(x.clase, Clase::Texto) << "column " << c << " row " << f;
    return x.texto;
}

// The class check matters most where 0 is expected: a text cell also carries 0 as its number, so
// comparing the value alone would let an emptied cell pass for a written zero.
double Numero(const TablaResultados& t, int c, int f) {
    const CeldaTabla& x = t.En(c, f);
    EXPECT_EQ(x.clase, Clase::Numero) << "column " << c << " row " << f;
    return x.numero;
}

// True only for a cell written as text without content. A cell that was never written has another
// class and gives false here; the tests check that state with Escrita().
bool Vacia(const TablaResultados& t, int c, int f) {
    const CeldaTabla& x = t.En(c, f);
    return x.clase == Clase::Texto && x.texto.isEmpty();
}

}  // namespace

// ---------------------------------------------------------------- pre-sizing

TEST(TablaPredimensionado, FilaPorRamalConDiametrosYComentario) {
    // Several expectations rest on what the helpers fill in: a chain A-B, B-C, a stored label 3/4
    // on each branch and a theoretical diameter of 3/4. Branch 1 keeps its label and so matches,
    // while branch 2 is given 1 and differs.
    ModeloProyecto m = Modelo(2);
    ResultadosAnalisis r = Resultados(2);
    // The padding is there to be trimmed: column 9 must show the comment without the outer spaces
    // but keep the inner one.
    m.ComentarioRamales(1) = QStringLiteral("  baño principal  ");
    m.Predimensionado(2) = QStringLiteral("1");
    r.UnidadesGastoRamal(1) = 9;
    r.GastoProbable(1) = 0.62;
    r.VelocidadTeorica(1) = 2.18;
    r.VelocidadAsumida(1) = 2.18;
    r.VelocidadAsumida(2) = 0.59;

    // In this table the row number is the branch number, and column 0 repeats it.
    TablaResultados t = ColoquePredimensionado(m, r);
    ASSERT_EQ(t.Filas(), 2);
    EXPECT_EQ(Numero(t, 0, 2), 2);
    EXPECT_EQ(Texto(t, 1, 1), "A");
    EXPECT_EQ(Texto(t, 2, 1), "B");
    EXPECT_EQ(Numero(t, 3, 1), 9);
    EXPECT_EQ(Numero(t, 4, 1), 0.62);
    EXPECT_EQ(Texto(t, 5, 1), "3/4\"");
    EXPECT_EQ(Texto(t, 7, 1), "3/4\"");
    EXPECT_EQ(Texto(t, 7, 2), "1\"");
    EXPECT_EQ(Texto(t, 9, 1), QStringLiteral("baño principal"));
    // assumed equal to theoretical: white; different: pink
    EXPECT_EQ(t.En(7, 1).fondo, ColorBlanco);
    EXPECT_EQ(t.En(7, 2).fondo, ColorTotales);
    // The letter colour follows the assumed velocity: 2.18 lies within 0.6 to 3.5 and is black,
    // while 0.59 falls just under the lower limit and is red.
    EXPECT_EQ(t.En(8, 1).letra, ColorNegro);
    EXPECT_EQ(t.En(8, 2).letra, ColorRojo);
}

// Both limits belong to the accepted range: 0.6 and 3.5 stay black, 0.59 and 3.51 turn red. A
// velocity of zero gets no special treatment and is red as well.
TEST(TablaPredimensionado, LimitesDeVelocidad) {
    struct Caso { double v; QRgb letra; };
    for (Caso c : {Caso{0.59, ColorRojo}, Caso{0.6, ColorNegro}, Caso{3.5, ColorNegro}, Caso{3.51, ColorRojo},
                   Caso{0.0, ColorRojo}})
        EXPECT_EQ(LetraVelocidadAsumida(c.v), c.letra) << c.v;
}

// The inch mark is appended to whatever label is stored, so an empty label leaves the mark alone.
// That text differs from the theoretical 3/4", which is why the cell takes the colour of a changed
// diameter.
TEST(TablaPredimensionado, EtiquetaVaciaMuestraSoloPulgadas) {
    ModeloProyecto m = Modelo(1);
    ResultadosAnalisis r = Resultados(1);
    m.Predimensionado(1).clear();
    TablaResultados t = ColoquePredimensionado(m, r);
    EXPECT_EQ(Texto(t, 7, 1), "\"");
    EXPECT_EQ(t.En(7, 1).fondo, ColorTotales);
    EXPECT_EQ(t.En(8, 1).letra, ColorRojo);
}

// A default model and default results agree on zero branches, so the fills return tables without
// rows instead of throwing as they do for differing counts.
TEST(TablaPredimensionado, SinRamalesNoHayFilas) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    EXPECT_EQ(ColoquePredimensionado(m, r).Filas(), 0);
    EXPECT_EQ(ColoqueUnidadesGasto(m, r).tabla.Filas(), 0);
    EXPECT_EQ(ColoqueLongitudEquivalente(m, r).tabla.Filas(), 0);
    EXPECT_EQ(ColoquePerdidasPresiones(m, r).Filas(), 0);
}

// Results of another branch count are refused by every table, never shown.
TEST(TablasAnalisis, ResultadosDeOtroNumeroDeRamalesSeRechazan) {
    // Too few, too many and none at all: the counts must be equal, so results for 4 branches are
    // refused for a model of 3 even though they would reach every branch.
    for (int otro : {2, 4, 0}) {
        ModeloProyecto m = Modelo(3);
        ResultadosAnalisis r = Resultados(otro);
        EXPECT_THROW(ColoquePredimensionado(m, r), std::out_of_range) << otro;
        EXPECT_THROW(ColoqueUnidadesGasto(m, r), std::out_of_range) << otro;
        EXPECT_THROW(ColoqueLongitudEquivalente(m, r), std::out_of_range) << otro;
        EXPECT_THROW(ColoquePerdidasPresiones(m, r), std::out_of_range) << otro;
        // Gives the same answer as the four fills without throwing, so a caller can ask before
        // filling.
        EXPECT_FALSE(ResultadosCubrenModelo(m, r));
    }
    // The matching count has to be accepted, or a check that refused everything would pass the
    // loop above.
    ModeloProyecto m = Modelo(3);
    EXPECT_TRUE(ResultadosCubrenModelo(m, Resultados(3)));
}

// ------------------------------------------------------------ fixture units

TEST(TablaUnidadesGasto, BloquesDelUltimoRamalAlPrimero) {
    // The table runs from the last branch to the first: row 1 is branch 3, rows 2 to 4 are branch
    // 2 and row 5 is branch 1. A branch without fixtures still takes one row.
    ModeloProyecto m = Modelo(3);
    ResultadosAnalisis r = Resultados(3);
    // branch 2: three fixtures in positions 1..3
    m.NPiezas(2) = 3;
    // Index 0 is a filler so that k serves both as name index and as the 1-based slot.
    const char* nombres[] = {"", "LAVAMANOS", "WC TANQUE", "DUCHA"};
    for (int k = 1; k <= 3; ++k) {
        m.ClavePieza(k, 2) = static_cast<std::int16_t>(k);
        m.NombrePieza(k, 2) = QString::fromUtf8(nombres[k]);
        // Quantities equal to the slot number make the products tell the slots apart: slot 3 gives
        // 3 x 0.75 = 2.25 in column 6.
        m.CantidadPieza(k, 2) = static_cast<std::int16_t>(k);
        m.UnidadesGastoPieza(k, 2) = 0.75;
    }
    m.CantidadPieza(2, 2) = 0;   // quantity 0: columns 4 and 6 empty, 5 still shown
    r.UnidadesGastoRamal(1) = 10;
    r.UnidadesGastoRamal(2) = 3;
    r.GastoProbable(1) = 0.5;
    r.GastoProbable(3) = 0.2;

    TablaBloques b = ColoqueUnidadesGasto(m, r);
    const TablaResultados& t = b.tabla;
    ASSERT_EQ(t.Filas(), 5);
    // branch 3 first, one row: end node before start node
    EXPECT_EQ(Texto(t, 1, 1), "D");
    EXPECT_EQ(Texto(t, 2, 1), "C");
    EXPECT_TRUE(Vacia(t, 7, 1));         // no units carried: empty
    EXPECT_EQ(Numero(t, 8, 1), 0.2);
    EXPECT_EQ(Numero(t, 9, 1), 3);
    // branch 2: slots 3, 2, 1; nodes on the first row, totals on the last
    EXPECT_EQ(Texto(t, 1, 2), "C");
    // Below the first row of a block the node cells stay unwritten, not emptied; the join checked
    // further down spans them.
    EXPECT_FALSE(t.En(1, 3).Escrita());
    EXPECT_EQ(Texto(t, 3, 2), "DUCHA");
    EXPECT_EQ(Numero(t, 4, 2), 3);
    EXPECT_EQ(Numero(t, 6, 2), 2.25);
    EXPECT_TRUE(Vacia(t, 4, 3));
    EXPECT_EQ(Numero(t, 5, 3), 0.75);
    EXPECT_TRUE(Vacia(t, 6, 3));
    // The branch totals go on the block's last row only, here row 4, so rows 2 and 3 must show no
    // trace of a write in columns 7 and 9.
    EXPECT_FALSE(t.En(7, 2).Escrita());
    EXPECT_FALSE(t.En(9, 3).Escrita());
    EXPECT_EQ(Texto(t, 3, 4), "LAVAMANOS");
    EXPECT_EQ(Numero(t, 7, 4), 3);
    EXPECT_EQ(Numero(t, 8, 4), 0);       // flow always written
    EXPECT_EQ(Numero(t, 9, 4), 2);
    // branch 1 last
    EXPECT_EQ(Numero(t, 9, 5), 1);
    EXPECT_EQ(Numero(t, 7, 5), 10);

    // Only the three-row block needs joins, one for each node column; blocks of a single row add
    // none.
    ASSERT_EQ(t.uniones.size(), 2u);
    EXPECT_EQ(t.uniones[0].columna, 1);
    EXPECT_EQ(t.uniones[0].fila, 2);
    EXPECT_EQ(t.uniones[0].filas, 3);
    EXPECT_EQ(t.uniones[1].columna, 2);
    // a line under the last row of every block
    ASSERT_EQ(t.lineas.size(), 3u);
    // Lines follow the order of the blocks, so index 1 belongs to branch 2, whose last row is 4.
    // It starts at column 3, to the right of the joined node columns.
    EXPECT_EQ(t.lineas[1].fila, 4);
    EXPECT_EQ(t.lineas[1].columna1, 3);
    EXPECT_EQ(t.lineas[1].columna2, 9);
    // Indexed by branch number, not by the block's place in the table.
    EXPECT_EQ(b.filasRamal(1), 1);
    EXPECT_EQ(b.filasRamal(2), 3);
    EXPECT_EQ(b.filasRamal(3), 1);
}

// The number of rows is the number of slots with a key, while the rows themselves go by position.
// Keys 0, 4, 5 give a count of 2, so the rows show slot 2 and then slot 1.
TEST(TablaUnidadesGasto, CuentaPosicionesConClaveYLasMuestraPorPosicion) {
    ModeloProyecto m = Modelo(1);
    ResultadosAnalisis r = Resultados(1);
    m.NPiezas(1) = 3;
    m.ClavePieza(1, 1) = 0;   // unkeyed slot 1 still shown: rows show slots 1..c
    m.ClavePieza(2, 1) = 4;
    m.ClavePieza(3, 1) = 5;
    m.NombrePieza(1, 1) = QStringLiteral("uno");
    m.NombrePieza(2, 1) = QStringLiteral("dos");
    TablaResultados t = ColoqueUnidadesGasto(m, r).tabla;
    ASSERT_EQ(t.Filas(), 2);
    EXPECT_EQ(Texto(t, 3, 1), "dos");
    EXPECT_EQ(Texto(t, 3, 2), "uno");
}

// The stored count is held to the slots that exist: 500 gives 30 rows, one for each of the 30
// keyed slots.
TEST(TablaUnidadesGasto, CuentaDePiezasFueraDeRangoNoSaleDeLasPosiciones) {
    ModeloProyecto m = Modelo(1);
    ResultadosAnalisis r = Resultados(1);
    m.NPiezas(1) = 500;
    for (int k = 1; k <= 30; ++k) m.ClavePieza(k, 1) = 1;
    EXPECT_EQ(ColoqueUnidadesGasto(m, r).tabla.Filas(), 30);
    // The 30 keys are still in place, so the single row comes from the negative count alone, which
    // is treated like a branch without fixtures.
    m.NPiezas(1) = -4;
    EXPECT_EQ(ColoqueUnidadesGasto(m, r).tabla.Filas(), 1);
}

// -------------------------------------------------------- equivalent lengths

TEST(TablaLongitudes, BloqueConReduccion) {
    // Unlike the fixture table, this one runs from the first branch to the last: row 1 is branch
    // 1, rows 2 and 3 are the fittings of branch 2 and row 4 is its reducer.
    ModeloProyecto m = Modelo(2);
    ResultadosAnalisis r = Resultados(2);
    // Only branch 1 is changed; branch 2 keeps the helper's 3/4, and this difference in labels
    // supplies both sizes in the reducer text.
    m.Predimensionado(1) = QStringLiteral("1");
    m.NConexiones(2) = 2;
    m.ClaveConexion(1, 2) = 5;
    m.ClaveConexion(2, 2) = 3;
    m.NombreConexion(1, 2) = QStringLiteral("CODO 90");
    m.NombreConexion(2, 2) = QStringLiteral("TEE");
    m.CantidadConexion(1, 2) = 2;
    m.CantidadConexion(2, 2) = 1;
    r.LongitudConexionRamal(1, 2) = 0.64;
    r.LongitudConexionRamal(2, 2) = 0.15;
    r.LongitudReduccion(2) = 0.15;
    // Names the branch upstream, whose label is the first size in the reducer text.
    r.RamalAnterior(2) = 1;

    TablaBloques b = ColoqueLongitudEquivalente(m, r);
    const TablaResultados& t = b.tabla;
    ASSERT_EQ(t.Filas(), 4);
    // branch 1: one empty slot row, total 0
    EXPECT_EQ(Texto(t, 1, 1), "A");
    EXPECT_EQ(Texto(t, 4, 1), "1\"");
    EXPECT_TRUE(Vacia(t, 5, 1));
    EXPECT_EQ(Numero(t, 8, 1), 0);
    EXPECT_EQ(Numero(t, 9, 1), 1);
    // branch 2: two fittings and the reducer row
    EXPECT_EQ(Texto(t, 1, 2), "B");
    EXPECT_EQ(Texto(t, 4, 2), "3/4\"");
    // Quantity times unit length, 2 x 0.64. Doubling is exact in binary, so an exact comparison
    // holds.
    EXPECT_EQ(Numero(t, 7, 2), 1.28);
    EXPECT_EQ(Numero(t, 7, 3), 0.15);
    EXPECT_EQ(Texto(t, 3, 4), QStringLiteral("REDUCCIÓN DE 1\"  a  3/4\""));
    EXPECT_EQ(Numero(t, 7, 4), 0.15);
    // The total covers both fittings and the reducer: 1.28 + 0.15 + 0.15 = 1.58. It is a sum of
    // rounded values, hence the comparison with tolerance.
    EXPECT_DOUBLE_EQ(Numero(t, 8, 4), 1.58);
    EXPECT_EQ(Numero(t, 9, 4), 2);
    EXPECT_FALSE(t.En(8, 2).Escrita());
    EXPECT_FALSE(t.En(1, 3).Escrita());
    // The joins span three rows for two fittings because the reducer row belongs to the block;
    // filasRamal(2) counts it too.
    ASSERT_EQ(t.uniones.size(), 3u);
    for (const UnionCeldas& u : t.uniones) {
        EXPECT_EQ(u.fila, 2);
        EXPECT_EQ(u.filas, 3);
    }
    EXPECT_EQ(b.filasRamal(1), 1);
    EXPECT_EQ(b.filasRamal(2), 3);
    // a line on top of the next block; none below the last one
    ASSERT_EQ(t.lineas.size(), 1u);
    EXPECT_EQ(t.lineas[0].fila, 2);
    EXPECT_EQ(t.lineas[0].lado, LineaFila::Lado::Arriba);
}

// -------------------------------------------------------- losses, pressures

namespace {

// A-B, B-C, B-D: branch 3 leaves the tee B (node 2).
void Ramificada(ModeloProyecto& m, ResultadosAnalisis& r) {
    // Needs a model and results of at least three branches. The name and the node numbers of the
    // start must change together: the table shows the name, and the pressure at the start is
    // looked up by number.
    m.NodoI(3) = QStringLiteral("B");
    m.NodoJ(3) = QStringLiteral("D");
    r.NumeroNodoI(3) = r.NodoInicioRamal(3) = 2;
    r.PresionNodo(1) = 20;
    r.PresionNodo(2) = 15;
    r.PresionNodo(3) = 12;
    r.PresionNodo(4) = 10;
}

}  // namespace

// One branch with each input distinct, so that a swapped column shows. The length in column 7 is
// 10 + 2 = 12.
TEST(TablaPerdidas, ColumnasDeUnaFila) {
    ModeloProyecto m = Modelo(1);
    ResultadosAnalisis r = Resultados(1);
    m.LongitudReal(1) = 10;
    r.GastoProbable(1) = 1;
    r.LongitudEquivalenteRamal(1) = 2;
    r.VelocidadAsumida(1) = 1.79;
    r.PerdidaUnitaria(1) = 0.3332;
    r.PresionNodo(1) = 11;
    r.PresionNodo(2) = 7;
    r.NodoCritico = 2;
    TablaResultados t = ColoquePerdidasPresiones(m, r);
    EXPECT_EQ(Numero(t, 0, 1), 1);
    EXPECT_EQ(Numero(t, 3, 1), 1);
    EXPECT_EQ(Texto(t, 4, 1), "3/4\"");
    EXPECT_EQ(Numero(t, 5, 1), 10);
    EXPECT_EQ(Numero(t, 6, 1), 2);
    EXPECT_EQ(Numero(t, 7, 1), 12);
    EXPECT_EQ(Numero(t, 9, 1), 0.3332);
    // Must be exactly 4.0, which is the drop from 11 to 7; the unrounded product 12 x 0.3332 would
    // be 3.9984.
    EXPECT_EQ(Numero(t, 10, 1), 4.0);
    EXPECT_EQ(Numero(t, 11, 1), 11);
    EXPECT_EQ(Numero(t, 12, 1), 7);
    // With no height difference and no valve, columns 13 and 14 are written as empty text instead
    // of 0, and column 13 keeps a white background.
    EXPECT_TRUE(Vacia(t, 13, 1));
    EXPECT_EQ(t.En(13, 1).fondo, ColorBlanco);
    EXPECT_TRUE(Vacia(t, 14, 1));
    EXPECT_EQ(Numero(t, 15, 1), 7);
    EXPECT_EQ(t.En(15, 1).fondo, ColorNodoCritico);
    EXPECT_TRUE(t.En(15, 1).contorno);
}

// The level ahead keeps the sign of the height difference: on a falling
// branch it is the end pressure minus the drop, so that the two levels
// differ by the branch loss; column 13 shows the drop as a positive number.
TEST(TablaPerdidas, CotaPiezometricaConservaElSignoDelDesnivel) {
    // Column 12 is the end pressure plus the signed rise zJ - zI: 15 + 3, 21 - 3 and 18 + 0 all
    // give 18. Column 11 is 20 each time, so the two levels stay 2 m apart, the branch loss.
    struct Caso { double zI, zJ, pI, pJ, esperadoAdelante, esperadoDiferencia; };
    // loss 2 m in every case: pJ = pI - 2 - (zJ - zI)
    for (Caso c : {Caso{0, 3, 20, 15, 18, 3},     // rising 3 m
                   Caso{3, 0, 20, 21, 18, 3},     // falling 3 m: not 24
                   Caso{1, 1, 20, 18, 18, 0}}) {
        ModeloProyecto m = Modelo(1);
        ResultadosAnalisis r = Resultados(1);
        // Heights belong to nodes, not branches: branch 1 runs from node 1 to node 2.
        m.AlturaNodo(1) = c.zI;
        m.AlturaNodo(2) = c.zJ;
        r.PresionNodo(1) = c.pI;
        r.PresionNodo(2) = c.pJ;
        TablaResultados t = ColoquePerdidasPresiones(m, r);
        EXPECT_EQ(Numero(t, 11, 1), c.pI);
        EXPECT_EQ(Numero(t, 12, 1), c.esperadoAdelante) << c.zI << " -> " << c.zJ;
        if (c.esperadoDiferencia != 0) {
            EXPECT_EQ(Numero(t, 13, 1), c.esperadoDiferencia);
            EXPECT_EQ(t.En(13, 1).fondo, ColorDiametroPerdidas);
            EXPECT_TRUE(t.En(13, 1).contorno);
        } else {
            EXPECT_TRUE(Vacia(t, 13, 1));
        }
    }
}

TEST(TablaPerdidas, ValvulasYNodoCriticoRamificado) {
    ModeloProyecto m = Modelo(3);
    ResultadosAnalisis r = Resultados(3);
    Ramificada(m, r);
    // 3 m valve on branch 3 (B-D): node 4 has 10 - 3 = 7 available
    m.ValvulaR(3) = 3;
    // The valve and the reduction accumulated at its end node are separate inputs, and no analysis
    // runs here to derive one from the other, so the test sets both consistently.
    r.ReduccionAcumulada(4) = 3;
    r.NodoCritico = 4;
    // The third argument is the edited row; the active cell lands on that row in column 14, the
    // valve column.
    TablaResultados t = ColoquePerdidasPresiones(m, r, 3);
    EXPECT_EQ(Numero(t, 11, 3), 15);       // start B: before the valve
    EXPECT_EQ(Numero(t, 12, 3), 7);
    EXPECT_EQ(Numero(t, 14, 3), 3);
    EXPECT_EQ(t.En(14, 3).fondo, ColorValvula);
    EXPECT_TRUE(t.En(14, 3).contorno);
    EXPECT_EQ(Numero(t, 15, 3), 7);
    EXPECT_EQ(Numero(t, 15, 2), 12);
    EXPECT_EQ(t.En(15, 3).fondo, ColorNodoCritico);
    // The critical colour goes only to the row whose end node is the critical one. Branch 2 ends
    // at node 3 and stays unmarked.
    EXPECT_FALSE(t.En(15, 2).conFondo);
    EXPECT_EQ(t.columnaActiva, 14);
    EXPECT_EQ(t.filaActiva, 3);
}

TEST(TablaPerdidas, PresionMaximaEstricta) {
    struct Caso { double p; bool marcada; };
    for (Caso c : {Caso{40.0, false}, Caso{40.01, true}}) {
        ModeloProyecto m = Modelo(2);
        ResultadosAnalisis r = Resultados(2);
        m.OpcionPresionM = true;
        m.PresionM = 40;
        r.PresionNodo(2) = c.p;
        r.PresionNodo(3) = 5;
        // The critical node is placed at the end of branch 2, so a colour on row 1 can come only
        // from the maximum pressure.
        r.NodoCritico = 3;
        TablaResultados t = ColoquePerdidasPresiones(m, r);
        EXPECT_EQ(t.En(15, 1).conFondo, c.marcada) << c.p;
        if (c.marcada) {
            EXPECT_EQ(t.En(15, 1).fondo, ColorPresionMaxima);
        }
    }
    // the critical row keeps its colour even above the maximum
    ModeloProyecto m = Modelo(1);
    ResultadosAnalisis r = Resultados(1);
    m.OpcionPresionM = true;
    m.PresionM = 40;
    r.PresionNodo(2) = 50;
    r.NodoCritico = 2;
    EXPECT_EQ(ColoquePerdidasPresiones(m, r).En(15, 1).fondo, ColorNodoCritico);
}

// Valid rows for two branches are 1 and 2. Zero, negative and past-the-end rows leave the active
// row at 0 instead of throwing.
TEST(TablaPerdidas, FilaEditadaFueraDeRangoNoMueveLaCelda) {
    ModeloProyecto m = Modelo(2);
    ResultadosAnalisis r = Resultados(2);
    for (int f : {0, -1, 3}) EXPECT_EQ(ColoquePerdidasPresiones(m, r, f).filaActiva, 0);
}

// -------------------------------------------------------------- grid set-up

TEST(DefinicionGrids, ColumnasFormatosYColores) {
    // The expected figure is the index of the last column. Columns count from 0, so columnas[n] is
    // the same column n that the fills write to.
    struct Caso { DefinicionGrid g; int columnas; };
    for (const Caso& c : {Caso{DefinicionSpread4(), 9}, Caso{DefinicionSpread1(), 9},
                          Caso{DefinicionSpread2(), 9}, Caso{DefinicionSpread3(), 15}}) {
        EXPECT_EQ(c.g.UltimaColumna(), c.columnas) << c.g.nombre.toStdString();
        EXPECT_EQ(c.g.columnasFijas, 2);
        EXPECT_EQ(c.g.columnas[1].fondo, ColorNodos);
        EXPECT_EQ(c.g.columnas[2].fondo, ColorNodos);
        int editables = 0;
        // Adds each flag as 0 or 1. Spread3 and Spread4 must have exactly one editable column,
        // Spread1 and Spread2 none.
        for (const ColumnaGrid& col : c.g.columnas) editables += col.editable;
        EXPECT_EQ(editables, c.g.nombre == "Spread1" || c.g.nombre == "Spread2" ? 0 : 1);
    }
    const DefinicionGrid s3 = DefinicionSpread3();
    // Four decimals let a unit loss such as 0.3332 show in full.
    EXPECT_EQ(s3.columnas[9].decimales, 4);
    // Height difference and available pressure may be shown below zero; the valve column, the one
    // that is edited, may not.
    EXPECT_TRUE(s3.columnas[13].negativos);
    EXPECT_TRUE(s3.columnas[15].negativos);
    EXPECT_FALSE(s3.columnas[14].negativos);
    EXPECT_TRUE(s3.columnas[14].editable);
    EXPECT_EQ(s3.columnas[14].superior, QStringLiteral("Válvula\nReductora (m)"));
    const DefinicionGrid s4 = DefinicionSpread4();
    EXPECT_EQ(s4.columnas[7].tipo, TipoColumna::Lista);
    EXPECT_TRUE(s4.columnas[8].negativos);
    // The entries carry the inch mark, the same form in which the fills write diameters into the
    // cells.
    EXPECT_EQ(s4.lista.size(), 14);
    EXPECT_EQ(s4.lista.front(), "1/2\"");
    EXPECT_EQ(s4.lista[3], "1 1/4\"");
    EXPECT_EQ(s4.lista.back(), "12\"");
    EXPECT_EQ(DefinicionSpread1().columnas[4].decimales, 0);
    EXPECT_EQ(DefinicionSpread2().columnas[8].fondo, ColorTotales);
}
