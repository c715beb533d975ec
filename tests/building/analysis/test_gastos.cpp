// Fixture units and probable flows.
#include "ModeloPrueba.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

// Both flow types are checked with the flag off and on. Rows sit in pairs at neighbouring unit
// counts, where the expected value can jump or even fall: type 1 gives 11.20 at 800 units but
// 10.88 at 801, so the table must not be smoothed to rise steadily. The flag matters only at the
// low end: 4 units give 0.26 without it and 0.29 with it, while 5 units give 0.38 either way.
TEST(GastosProbables, CheckTableOfBothCurves) {
    struct Caso { double U, tanque, tanqueMinimo, valvula; } casos[] = {
        {0, 0.20, 0.29, 1.53},       {4, 0.26, 0.29, 1.53},       {5, 0.38, 0.38, 1.53},
        {6, 0.46, 0.46, 1.58},       {100, 2.81, 2.81, 4.29},     {170, 3.83, 3.83, 5.37},
        {171, 3.84, 3.84, 5.38},     {200, 4.13, 4.13, 5.64},     {201, 4.14, 4.14, 5.62},
        {800, 11.20, 11.20, 11.50},  {801, 10.88, 10.88, 11.51},  {1200, 13.87, 13.87, 14.89},
        {1201, 13.88, 13.88, 14.76}, {1650, 16.44, 16.44, 18.10}, {1651, 18.24, 18.24, 18.11},
        {4100, 34.90, 34.90, 34.90}, {5000, 40.30, 40.30, 40.30},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(GastoProbableUnidades(c.U, 1, false), c.tanque) << "U = " << c.U;
        EXPECT_DOUBLE_EQ(GastoProbableUnidades(c.U, 1, true), c.tanqueMinimo) << "U = " << c.U;
        EXPECT_DOUBLE_EQ(GastoProbableUnidades(c.U, 2, false), c.valvula) << "U = " << c.U;
        // Type 2 ignores the flag, so both calls expect the same column.
        EXPECT_DOUBLE_EQ(GastoProbableUnidades(c.U, 2, true), c.valvula) << "U = " << c.U;
    }
}

TEST(GastosProbables, EvaluePolinomioAddsTheTermsInOrder) {
    ResultadosAnalisis r;
    EvaluePolinomio(r, 2.0, 1, 2, 3, 4, 5, 6, 7);
    // With x = 2 the coefficients 1 to 7 multiply 1, 2, 4 up to 64, giving 769. They all differ,
    // so swapping two of them changes the sum.
    EXPECT_DOUBLE_EQ(r.ResultadoPolinomio, 1 + 4 + 12 + 32 + 80 + 192 + 448);
}

TEST(GastosProbables, UnitsAreCarriedDownTheTree) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    // A-B, B-C, B-D with 2, 3 and 4 own units.
    ArmeModelo(m, {{"A", "B", 1, 2}, {"B", "C", 1, 3}, {"B", "D", 1, 4}});
    ASSERT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    ASSERT_TRUE(CalculeGastosProbables(m, r).Correcto);
    // Branch 1 feeds both others: 2 + 3 + 4 = 9. The end branches keep just their own units.
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(1), 9);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(2), 3);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(3), 4);
    // The per-node and own-unit arrays are left empty after the run; only the branch totals can be
    // read afterwards.
    EXPECT_TRUE(r.UnidadesGastoNodo.Vacio());
    EXPECT_TRUE(r.UnidadesGastoPropias.Vacio());
}

TEST(GastosProbables, BranchFedFromAnEndOtherThanThePreviousOneCarriesItsUnits) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    // A-B, B-C, B-D, C-E: branch 4 hangs below branch 2, not below branch 3.
    ArmeModelo(m, {{"A", "B", 1, 1}, {"B", "C", 1, 2}, {"B", "D", 1, 4}, {"C", "E", 1, 8}});
    ASSERT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    ASSERT_TRUE(CalculeGastosProbables(m, r).Correcto);
    // Own units are powers of two, so each total shows which branches went into it: 15 = 1 + 2 + 4
    // + 8, and 10 = 2 + 8 for branch 2.
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(1), 15);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(2), 10);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(3), 4);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(4), 8);
}

TEST(GastosProbables, KeysQuantitiesAndFlowTypes) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}, {"B", "C", 1, 0, 1}});
    // Branch 1: 3 lavabos of 1 unit and a line with key 0 that counts nothing.
    m.NPiezas(1) = 2;
    m.ClavePieza(1, 1) = 4; m.CantidadPieza(1, 1) = 3; m.UnidadesGastoPieza(1, 1) = 1.0;
    // Were this line counted, it would add 9 x 50 = 450 units to the 3 expected.
    m.ClavePieza(2, 1) = 0; m.CantidadPieza(2, 1) = 9; m.UnidadesGastoPieza(2, 1) = 50.0;
    ASSERT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    ASSERT_TRUE(CalculeGastosProbables(m, r).Correcto);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(1), 3);
    EXPECT_DOUBLE_EQ(r.UnidadesGastoRamal(2), 0);
    EXPECT_EQ(r.TipoGasto(1), 1);
    EXPECT_EQ(r.TipoGasto(2), 2);
    EXPECT_DOUBLE_EQ(r.GastoProbable(1), 0.20);
    EXPECT_DOUBLE_EQ(r.GastoProbable(2), 1.53);   // no fixtures: the minimum of its type
}

TEST(GastosProbables, UnitsThatOverflowStopTheChainWithAMessage) {
    // Two lines of -1E308 units, each finite, sum to minus infinity.
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}, {"B", "C", 1, 2}});
    m.NPiezas(1) = 2;
    for (int k = 1; k <= 2; ++k) {
        m.ClavePieza(k, 1) = 4;
        m.CantidadPieza(k, 1) = 1;
        // Their sum, -2E308, is beyond the range of a double.
        m.UnidadesGastoPieza(k, 1) = -1e308;
    }
    ASSERT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    const EstadoAnalisis e = CalculeGastosProbables(m, r);
    ASSERT_FALSE(e.Correcto);
    EXPECT_TRUE(e.Mensaje.Texto.startsWith(QStringLiteral("Las Unidades de Gasto del Ramal-> 1 no son un Valor Válido.")))
        << e.Mensaje.Texto.toStdString();
    // The full chain must fail too, not carry the infinity onward.
    EXPECT_FALSE(EjecuteAnalisisSinArchivo(m, r).Correcto);
}
