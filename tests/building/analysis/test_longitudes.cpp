// Equivalent lengths of fittings and reducers.
#include "ModeloPrueba.h"

#include "platform/RoundOrv.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;
using namespace orv::pruebas;

namespace {

// A network whose branches carry these assumed labels.
struct Red {
    ModeloProyecto m;
    ResultadosAnalisis r;
    // Fills DiametroAsumido by hand from the labels, so the equivalent lengths can be tested
    // without running the steps that choose diameters.
    Red(const std::vector<RamalPrueba>& ramales) {
        ArmeModelo(m, ramales);
        const int N = m.NumeroRamales;
        r.DiametroAsumido.Redimensionar(N);
        for (int i = 1; i <= N; ++i) {
            // The two arrays are paired by index, and the loop bound 14 must match both. Labels
            // are compared as exact text: "1 1/4" gives 1.25, while a label outside the list
            // writes no diameter.
            static const char* etiquetas[] = {"1/2", "3/4", "1", "1 1/4", "1 1/2", "2", "2 1/2",
                                              "3", "4", "5", "6", "8", "10", "12"};
            static const double nominal[] = {0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, 12};
            for (int n = 0; n < 14; ++n)
                if (m.Predimensionado(i) == QLatin1String(etiquetas[n])) r.DiametroAsumido(i) = nominal[n];
        }
    }
    // Kept apart from the constructor so that a test can add fittings to m before the lengths are
    // computed.
    void Calcule() { CalculeLongitudesEquivalentesSinArchivo(m, r); }
};

// The result is read from branch 2, because branch 1 has no feeder and so never has a reducer.
double Reduccion(const char* desde, const char* hasta) {
    Red red({{"A", "B", 1, 0, 0, desde}, {"B", "C", 1, 0, 0, hasta}});
    red.Calcule();
    return red.r.LongitudReduccion(2);
}

}  // namespace

TEST(LongitudesEquivalentes, FittingsAndReducerOfABranch) {
    Red red({{"A", "B", 1, 0, 0, "1"}, {"B", "C", 1, 0, 0, "3/4"}});
    AgregueConexion(red.m, 2, 5, 2);
    AgregueConexion(red.m, 2, 3, 1);
    red.Calcule();
    // The stored length is for one piece; the quantity enters only in the total below.
    EXPECT_DOUBLE_EQ(red.r.LongitudConexionRamal(1, 2), 0.64);
    EXPECT_DOUBLE_EQ(red.r.LongitudConexionRamal(2, 2), 0.15);
    EXPECT_DOUBLE_EQ(red.r.LongitudReduccion(2), 0.15);
    // Two fittings of 0.64, one of 0.15 and the 0.15 reducer: 1.28 + 0.15 + 0.15 = 1.58.
    EXPECT_NEAR(red.r.LongitudEquivalenteRamal(2), 1.58, 1e-12);
    EXPECT_EQ(red.r.RamalAnterior(2), 1);
    EXPECT_EQ(red.r.TextoReduccion(2), QStringLiteral("REDUCCIÓN DE  1\"  a  3/4\""));
    EXPECT_EQ(red.r.LongitudReduccion(1), 0.0);
    EXPECT_TRUE(red.r.TextoReduccion(1).isEmpty());
}

TEST(LongitudesEquivalentes, ReducerLengthsCheckTable) {
    // A change across several sizes is one reducer, not a chain: 1 to 1/2 gives 0.17, not 0.15 +
    // 0.12.
    struct Caso { const char* desde; const char* hasta; double longitud; } casos[] = {
        {"1", "3/4", 0.15}, {"3/4", "1/2", 0.12}, {"1", "1/2", 0.17}, {"2", "1", 0.32},
        {"2", "1 1/2", 0.27}, {"3", "2", 0.40}, {"6", "4", 0.80},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(Reduccion(c.desde, c.hasta), c.longitud) << c.desde << " -> " << c.hasta;
}

TEST(LongitudesEquivalentes, AnEnlargementTakesTheReductionBetweenTheSameSizes) {
    // The fitted polynomial alone gives absurd lengths the other way round.
    EXPECT_NEAR(LongitudReduccionPolinomio(4.0 / 0.5, 4.0), 227.0, 0.5);
    EXPECT_DOUBLE_EQ(RoundOrv(LongitudReduccionPolinomio(10.0 / 8.0, 10.0), 2), -5.42);
    const char* tamanos[] = {"1/2", "3/4", "1", "1 1/4", "1 1/2", "2", "2 1/2", "3", "4", "5", "6", "8", "10", "12"};
    // Starting b at a + 1 visits each pair of different sizes once, always with the enlargement
    // first.
    for (int a = 0; a < 14; ++a)
        for (int b = a + 1; b < 14; ++b) {
            const double agrandamiento = Reduccion(tamanos[a], tamanos[b]);
            EXPECT_DOUBLE_EQ(agrandamiento, Reduccion(tamanos[b], tamanos[a])) << tamanos[a] << " -> " << tamanos[b];
            EXPECT_TRUE(std::isfinite(agrandamiento));
        }
    EXPECT_DOUBLE_EQ(Reduccion("3/4", "1"), 0.15);
    Red red({{"A", "B", 1, 0, 0, "3/4"}, {"B", "C", 1, 0, 0, "1"}});
    red.Calcule();
    // Only the length is borrowed from the opposite direction; the text still names the feeder's
    // size first.
    EXPECT_EQ(red.r.TextoReduccion(2), QStringLiteral("REDUCCIÓN DE  3/4\"  a  1\""));
}

TEST(LongitudesEquivalentes, NoReducerWithoutAFeedingBranchOrAChangeOfSize) {
    // Branch 2 differs in size from branch 1, the row before it, so taking the previous row as
    // feeder would wrongly produce a reducer.
    Red red({{"A", "B", 1, 0, 0, "1"}, {"A", "C", 1, 0, 0, "3/4"}, {"C", "D", 1, 0, 0, "3/4"}});
    red.Calcule();
    EXPECT_EQ(red.r.RamalAnterior(2), 0);             // leaves the source
    EXPECT_EQ(red.r.LongitudReduccion(2), 0.0);
    EXPECT_TRUE(red.r.TextoReduccion(2).isEmpty());
    EXPECT_EQ(red.r.RamalAnterior(3), 2);             // same size as its feeder
    EXPECT_EQ(red.r.LongitudReduccion(3), 0.0);
    EXPECT_TRUE(red.r.TextoReduccion(3).isEmpty());
}

TEST(LongitudesEquivalentes, FittingKeys) {
    Red red({{"A", "B", 1, 0, 0, "2"}});
    AgregueConexion(red.m, 1, 12, 2, 3.5);   // own length, whatever the size
    AgregueConexion(red.m, 1, 0, 5, 9.0);    // counts nothing
    AgregueConexion(red.m, 1, 40, 1, 1.25);
    red.Calcule();
    EXPECT_DOUBLE_EQ(red.r.LongitudConexionRamal(1, 1), 3.5);
    EXPECT_DOUBLE_EQ(red.r.LongitudConexionRamal(2, 1), 0.0);
    // 2 x 3.5 + 1 x 1.25 = 8.25; the five pieces of key 0 would have added 45.
    EXPECT_DOUBLE_EQ(red.r.LongitudEquivalenteRamal(1), 8.25);
    for (double d : {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 12.0}) {
        EXPECT_EQ(LongitudConexionTabla(10, d), LongitudConexionTabla(7, d));
        EXPECT_EQ(LongitudConexionTabla(11, d), LongitudConexionTabla(8, d));
        EXPECT_GT(LongitudConexionTabla(1, d), 0.0);
    }
    EXPECT_DOUBLE_EQ(LongitudConexionTabla(9, 12.0), 22.8);
    EXPECT_DOUBLE_EQ(LongitudConexionTabla(1, 0.5), 4.9);
    // The table answers 0 for a key whose length comes with the fitting, and below for a diameter
    // that is not among the nominal sizes.
    EXPECT_EQ(LongitudConexionTabla(12, 1.0), 0.0);
    EXPECT_EQ(LongitudConexionTabla(5, 7.0), 0.0);
}
