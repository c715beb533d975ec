// The looped network solver: demand cases, sources, extreme nodes, units,
// the error exit, and agreement with an independent Newton solution.
#include "RedPrueba.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/NumeracionNodos.h"
#include "aqueduct/RangosAcueducto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Smallest network that can be solved: 500 m of 0.15 m pipe with C 100 from tank T, at level 100,
// to node A, which consumes 10 l/s on ground at 70. The tests that start from it change one field
// at a time.
ModeloAcueducto TanqueYNodo() {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 500, 0.15, 100, 0}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 10, 70, 0}});
    return m;
}

TEST(CalculeMalla, SingleTankAndNode) {
    ModeloAcueducto m = TanqueYNodo();
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    EXPECT_EQ(m.ErrorCalculo, 0);
    EXPECT_EQ(m.CotaMinima, 70.0);
    EXPECT_NEAR(m.CaudalTramo[1], 10.0, 1e-4);
    // The solver holds a source at its level by a penalty rather than by fixing it, so the level
    // is compared with a tolerance.
    EXPECT_NEAR(m.CotaPiezometrica[1], 100.0, 1e-6);
    // A is the only node that is not a source, so it must be both extremes; T takes part in
    // neither search.
    EXPECT_EQ(m.NodoPresionMinima, 2);
    EXPECT_EQ(m.NodoPresionMaxima, 2);
    EXPECT_EQ(m.CaudalNodo[1], 0.0);  // a source shows its own demand
    EXPECT_NEAR(m.CaudalNodo[2], 10.0, 1e-4);
    EXPECT_DOUBLE_EQ(m.PerdidaTramo[1], m.CotaPiezometrica[1] - m.CotaPiezometrica[2]);
    const double area = 0.15 * 0.15 * 3.14159265358979 / 4;
    EXPECT_DOUBLE_EQ(m.VelocidadTramo[1], m.CaudalTramo[1] / 1000 / area);
    EXPECT_LT(m.IteracionesRealizadas, 100);

    // The loss agrees with Hazen-Williams on the calculation length (105 m per 100 m).
    const double q = m.CaudalTramo[1] / 1000;
    // 525 is 500 m plus 5 %. With 10 l/s the loss is about 2.26 m, which leaves A near level
    // 97.74.
    const double hf = 10.675 * 525 * std::pow(q / 100, 1.852) / std::pow(0.15, 4.8704);
    EXPECT_NEAR(m.PerdidaTramo[1], hf, 1e-5);
}

TEST(CalculeMalla, DemandCases) {
    struct Caso { int caso; double flujo; };
    // With the model's default factors the 10 l/s of A become 10 in case 1, 2.5 x 10 = 25 in case
    // 2, and 1.8 x 10 + 16 = 34 in case 3.
    for (Caso c : {Caso{1, 10.0}, Caso{2, 25.0}, Caso{3, 18.0 + 16.0}}) {
        SCOPED_TRACE(c.caso);
        ModeloAcueducto m = TanqueYNodo();
        m.CasoDemanda = static_cast<std::uint8_t>(c.caso);
        ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        EXPECT_NEAR(m.CaudalTramo[1], c.flujo, 1e-4);
        // Demands are kept in m^3/s while flows are shown in l/s, hence the 1000.
        EXPECT_DOUBLE_EQ(m.DemandaNodo[2], c.flujo / 1000);
    }
}

TEST(CalculeMalla, FireFlowGoesToTheLowestPressureNodeAndResultsAreTheSecondPass) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 300, 0.2}, {"A", "B", 400, 0.15}, {"B", "C", 400, 0.1}, {"A", "C", 600, 0.1}});
    PongaNodos(m, {{"T", 0, 90, 120}, {"A", 5, 70, 0}, {"B", 4, 68, 0}, {"C", 3, 75, 0}});
    m.CasoDemanda = 1;
    ASSERT_TRUE(CalculeMalla(m));
    // The average case gives the node expected to take the fire flow. C stands on the highest
    // ground, 75, and is fed through the thin pipes.
    const int minimo = m.NodoPresionMinima;
    EXPECT_EQ(m.NombreNodoAcu[minimo], "C");

    m.CasoDemanda = 3;
    ASSERT_TRUE(CalculeMalla(m));
    // Only this node gets the extra 16 l/s: 1.8 x 3 + 16 = 21.4. The other nodes stay at 1.8 times
    // their consumption.
    EXPECT_DOUBLE_EQ(m.DemandaNodo[minimo], 1.8 * 3 / 1000 + 16.0 / 1000);
    EXPECT_DOUBLE_EQ(m.DemandaNodo[NumeroDe(m, "A")], 1.8 * 5 / 1000);
    // The tramo from the tank carries everything: 1.8 x (5 + 4 + 3) + 16 = 37.6 l/s. A result left
    // over from the first pass would lack the 16.
    EXPECT_NEAR(m.CaudalTramo[1], 1.8 * 12 + 16, 1e-3);
    EXPECT_NEAR(m.CaudalNodo[minimo], 1.8 * 3 + 16, 1e-3);
}

TEST(CalculeMalla, TiedLowestPressureGivesTheFireFlowToTheLowerNumber) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    m.CasoDemanda = 3;
    // Two identical branches with equal ground and consumption, so A and B tie exactly until the
    // fire flow is assigned.
    PongaTramos(m, {{"T", "A", 200, 0.1}, {"T", "B", 200, 0.1}});
    PongaNodos(m, {{"T", 0, 80, 110}, {"A", 2, 70, 0}, {"B", 2, 70, 0}});
    ASSERT_TRUE(CalculeMalla(m));
    // Node 2 now takes 3.6 + 16 = 19.6 l/s against 3.6 for node 3. The extra loss in its branch
    // breaks the tie in the final results.
    EXPECT_DOUBLE_EQ(m.DemandaNodo[2], 1.8 * 2 / 1000 + 0.016);
    EXPECT_DOUBLE_EQ(m.DemandaNodo[3], 1.8 * 2 / 1000);
    EXPECT_EQ(m.NodoPresionMinima, 2);   // it now has the lowest pressure alone
    EXPECT_EQ(m.NodoPresionMaxima, 3);
}

TEST(CalculeMalla, NegativeLevelIsNeitherSourceNorExtreme) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 200, 0.15}, {"A", "B", 200, 0.15}, {"B", "C", 200, 0.15}});
    // Only a level above 0 makes a source, and only a level of exactly 0 makes a candidate for the
    // extremes. A, at -5, is neither, yet its consumption is still served.
    PongaNodos(m, {{"T", 0, 80, 110}, {"A", 1, 20, -5}, {"B", 1, 60, 0}, {"C", 1, 65, 0}});
    ASSERT_TRUE(CalculeMalla(m));
    EXPECT_EQ(m.NumeroFuentes, 1);
    EXPECT_NEAR(m.CaudalNodo[NumeroDe(m, "A")], 1.0, 1e-4);
    // With ground at 20, A would have close to 90 m of pressure against about 50 at B, so it would
    // be the maximum if it were not excluded.
    EXPECT_EQ(m.NodoPresionMaxima, NumeroDe(m, "B"));  // A, far lower, is excluded
    EXPECT_EQ(m.NodoPresionMinima, NumeroDe(m, "C"));
}

TEST(CalculeMalla, FlowFromJToIIsNegative) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    // The tramo is written from A to T, against the flow. Flow, velocity and loss must all take
    // the same negative sign.
    PongaTramos(m, {{"A", "T", 300, 0.15}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 6, 70, 0}});
    ASSERT_TRUE(CalculeMalla(m));
    EXPECT_NEAR(m.CaudalTramo[1], -6.0, 1e-4);
    EXPECT_LT(m.VelocidadTramo[1], 0);
    EXPECT_LT(m.PerdidaTramo[1], 0);
}

// The calculation length is the length plus DeltaPorcentaje percent, rounded to 2 decimals;
// CasoPorcentaje 2 leaves the percentage out.
TEST(CalculeMalla, CalculationLengthWithAndWithoutPercentage) {
    ModeloAcueducto m = TanqueYNodo();
    m.LongitudTramo[1] = 100;
    CalculeLongitudCalculo(m);
    EXPECT_EQ(m.LongitudCalculo[1], 105.0);
    m.CasoPorcentaje = 2;
    CalculeLongitudCalculo(m);
    EXPECT_EQ(m.LongitudCalculo[1], 100.0);
    m.CasoPorcentaje = 1;
    m.DeltaPorcentaje = 7.5;
    m.LongitudTramo[1] = 33.333;
    CalculeLongitudCalculo(m);
    EXPECT_EQ(m.LongitudCalculo[1], 35.83);  // 35.832975 to 2 decimals

    ASSERT_TRUE(CalculeMalla(m));
    // The conductance must come from the rounded 35.83, not from 35.832975. It is Hazen-Williams
    // solved for the flow: Q = K x loss^(1/1.852), with the C of 100 inside K.
    EXPECT_DOUBLE_EQ(m.ConductanciaTramo[1], 100 * std::pow(std::pow(0.15, 4.8704) / (10.675 * 35.83), 1 / 1.852));
}

// OpcionDiametroAcu 1 reads the diameter in metres, 2 in millimetres and 3 in inches. One model is
// solved again and again, so the conductance has to be computed anew in each run.
TEST(CalculeMalla, DiameterUnits) {
    ModeloAcueducto m = TanqueYNodo();
    m.OpcionDiametroAcu = 2;
    m.DiametroTramo[1] = 150;
    ASSERT_TRUE(CalculeMalla(m));
    const double kMm = m.ConductanciaTramo[1];
    m.OpcionDiametroAcu = 3;
    m.DiametroTramo[1] = 5.906;
    ASSERT_TRUE(CalculeMalla(m));
    EXPECT_DOUBLE_EQ(DiametroMetros(m, 1), 5.906 * 0.0254);
    EXPECT_NEAR(m.ConductanciaTramo[1] / kMm, 1.0, 5e-4);  // (0.1500124 / 0.15)^2.63
    m.OpcionDiametroAcu = 1;
    m.DiametroTramo[1] = 0.15;
    ASSERT_TRUE(CalculeMalla(m));
    // Exact equality holds because 150 / 1000 rounds to the same double as the literal 0.15.
    EXPECT_EQ(m.ConductanciaTramo[1], kMm);
}

// Every case that would carry NaN or infinity into the results ends in the
// error exit, with a message, and ErrorCalculo stays 1 until cleared.
TEST(CalculeMalla, ErrorExitInsteadOfGarbage) {
    struct Caso {
        const char* nombre;
        void (*prepare)(ModeloAcueducto&);
        const char* texto;  // part of the message
    };
    // Each case spoils a sound network in one way. A length of 0.004 m is positive but gives
    // 0.0042, which rounds to a calculation length of 0; a percentage of -100 gives 0 for every
    // tramo.
    const Caso casos[] = {
        {"zeroLength", [](ModeloAcueducto& m) { m.LongitudTramo[2] = 0; }, "Longitud"},
        {"negativeLength", [](ModeloAcueducto& m) { m.LongitudTramo[2] = -5; }, "Longitud"},
        {"zeroCalculationLength", [](ModeloAcueducto& m) { m.LongitudTramo[2] = 0.004; }, "Longitud"},
        {"percentageMakesItNegative", [](ModeloAcueducto& m) { m.DeltaPorcentaje = -100; }, "Longitud"},
        {"zeroDiameter", [](ModeloAcueducto& m) { m.DiametroTramo[2] = 0; }, "Diámetro"},
        {"negativeDiameter", [](ModeloAcueducto& m) { m.DiametroTramo[2] = -0.1; }, "Diámetro"},
        {"zeroC", [](ModeloAcueducto& m) { m.CoeficienteCTramo[2] = 0; }, "Coeficiente"},
        {"everyNodeASource", [](ModeloAcueducto& m) {
             // With every node at a fixed level there is no unknown left to solve.
             for (int k = 1; k <= m.NumeroNodosAcu; ++k) m.CotaBombaEstanqueNodo[k] = 100;
         }, "Todos los Nodos"},
        {"noSource", [](ModeloAcueducto& m) {
             for (int k = 1; k <= m.NumeroNodosAcu; ++k) m.CotaBombaEstanqueNodo[k] = 0;
         }, "Bomba"},
        {"onlyNegativeLevels", [](ModeloAcueducto& m) { m.CotaBombaEstanqueNodo[1] = -100; }, "Bomba"},
        {"partWithoutSource", [](ModeloAcueducto& m) {
             // Relabelling the last tramo makes X-Y an island that no source reaches, so its
             // levels would have no definite solution.
             m.InicioTramo[3] = "X";
             m.FinalTramo[3] = "Y";
         }, "no está Conectado"},
        {"caseOutOfRange", [](ModeloAcueducto& m) { m.CasoDemanda = 4; }, "Caso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh model for each case: both the spoiled field and ErrorCalculo = 1 would otherwise
        // pass on to the next one.
        ModeloAcueducto m;
        m.OpcionConsumo = 2;
        PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}});
        PongaNodos(m, {{"T", 0, 80, 100}, {"A", 1, 70, 0}, {"B", 1, 70, 0}, {"C", 1, 70, 0}});
        c.prepare(m);
        EXPECT_FALSE(CalculeMalla(m));
        EXPECT_EQ(m.ErrorCalculo, 1);
        EXPECT_TRUE(m.MensajeErrorCalculo.contains(QString::fromUtf8(c.texto)))
            << m.MensajeErrorCalculo.toStdString();
    }
    // ErrorCalculo is set, never cleared, by the solver.
    ModeloAcueducto m = TanqueYNodo();
    m.ErrorCalculo = 1;
    // The return value speaks of this run alone, while ErrorCalculo also remembers earlier ones.
    // Whoever reads ErrorCalculo has to reset it before solving.
    EXPECT_TRUE(CalculeMalla(m));
    EXPECT_EQ(m.ErrorCalculo, 1);
}

// A network without tramos is refused before any numbering: the node list
// read from its file stays as it was.
TEST(CalculeMalla, NoTramosIsRefusedAndKeepsTheNodeList) {
    ModeloAcueducto m = TanqueYNodo();
    m.NumeroTramos = 0;
    EXPECT_FALSE(CalculeMalla(m));
    EXPECT_EQ(m.ErrorCalculo, 1);
    // ASSERT rather than EXPECT, because the lines below index nodes 1 and 2.
    ASSERT_EQ(m.NumeroNodosAcu, 2);
    EXPECT_EQ(m.NombreNodoAcu[1], "T");
    EXPECT_EQ(m.CotaBombaEstanqueNodo[1], 100.0);
    EXPECT_EQ(m.ConsumoMedioNodo[2], 10.0);
}

TEST(CalculeMalla, FireNodeNeverComesFromAnEarlierNetwork) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    m.CasoDemanda = 3;
    // The only consumer has a negative level: no node may take the fire flow.
    PongaTramos(m, {{"T", "A"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 1, 70, -1}});
    // Node 57 does not exist in this network of two nodes. If the old number survived, the fire
    // flow would be put on an index outside the network.
    m.NodoPresionMinima = 57;  // left by a larger network
    m.NodoPresionMaxima = 58;
    EXPECT_FALSE(CalculeMalla(m));
    EXPECT_EQ(m.NodoPresionMinima, 0);
    EXPECT_TRUE(m.MensajeErrorCalculo.contains(QStringLiteral("Incendio")));

    // The average case solves and names no extreme node.
    m.ErrorCalculo = 0;
    m.CasoDemanda = 1;
    m.NodoPresionMinima = 57;
    EXPECT_TRUE(CalculeMalla(m));
    // 0 means no node, since nodes are numbered from 1. Here T is a source and A has a negative
    // level, so no candidate remains.
    EXPECT_EQ(m.NodoPresionMinima, 0);
    EXPECT_EQ(m.NodoPresionMaxima, 0);
}

// B consumes nothing, so its tramo has no flow and no loss. The slope of the flow against the loss
// grows without limit there, which could turn the levels into NaN or infinity.
TEST(CalculeMalla, DeadEndWithoutDemandKeepsTheHeadOfItsNeighbour) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 300, 0.15}, {"A", "B", 100, 0.1}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 8, 70, 0}, {"B", 0, 72, 0}});
    for (int caso = 1; caso <= 3; ++caso) {
        m.CasoDemanda = static_cast<std::uint8_t>(caso);
        ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        // In case 3 B is no longer idle: it shares the level of A but stands 2 m higher, so it has
        // the lowest pressure and takes the fire flow.
        if (caso < 3) {
            EXPECT_NEAR(m.CotaPiezometrica[3], m.CotaPiezometrica[2], 1e-9);
            EXPECT_NEAR(m.CaudalTramo[2], 0.0, 1e-6);
        }
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isfinite(m.CotaPiezometrica[k]));
    }
}

// ---- an independent Newton solution of the same Hazen-Williams equations ----

struct Newton {
    std::vector<double> H;  // piezometric levels, m
    std::vector<double> Q;  // tramo flows I -> J, m^3/s
};

// Solves for the levels of the nodes without a source by Newton's method, with source levels fixed
// exactly instead of held by a penalty. Call it after CalculeMalla, whose node numbers it reads.
// It uses the average consumption, so it can be compared with demand case 1 only.
Newton ResuelvaNewton(const ModeloAcueducto& m) {
    const int nn = m.NumeroNodosAcu, nt = m.NumeroTramos;
    std::vector<double> K(nt + 1);
    for (int t = 1; t <= nt; ++t) {
        const double D = m.DiametroTramo[t] / 1000;  // the network is in millimetres
        // Repeats the solver's 5 % and its rounding to 2 decimals; without them the two solutions
        // would differ in K itself.
        const double Lc = std::round(m.LongitudTramo[t] * 1.05 * 100) / 100;
        K[t] = m.CoeficienteCTramo[t] * std::pow(std::pow(D, 4.8704) / (10.675 * Lc), 1 / 1.852);
    }
    std::vector<int> libre;  // unknowns: nodes without a level
    // Maps a node number to its column in the matrix; -1 marks a source, which has no equation.
    std::vector<int> columna(nn + 1, -1);
    std::vector<double> H(nn + 1);
    double maxNivel = 0;
    for (int k = 1; k <= nn; ++k) maxNivel = std::max(maxNivel, m.CotaBombaEstanqueNodo[k]);
    for (int k = 1; k <= nn; ++k) {
        if (m.CotaBombaEstanqueNodo[k] > 0) {
            H[k] = m.CotaBombaEstanqueNodo[k];
        } else {
            columna[k] = static_cast<int>(libre.size());
            libre.push_back(k);
            // Equal levels at both ends would make the derivative infinite in the first round.
            // With a highest level of 128, node 2 starts at 122.26 and node 3 at 121.89.
            H[k] = maxNivel - 5 - 0.37 * k;  // distinct start heads
        }
    }
    const int n = static_cast<int>(libre.size());
    // Captures H by reference, so each call sees the levels as last corrected. The derivative is
    // that of the flow with respect to the level difference, positive for either direction.
    auto flujo = [&](int t, double& derivada) {
        const double dh = H[m.NumeroNodoTramo(t, 1)] - H[m.NumeroNodoTramo(t, 2)];
        const double a = std::fabs(dh);
        derivada = K[t] / 1.852 * std::pow(a, 1 / 1.852 - 1);
        return (dh < 0 ? -1 : 1) * K[t] * std::pow(a, 1 / 1.852);
    };
    for (int iter = 0; iter < 200; ++iter) {
        // One row per unknown node; the extra column n holds the right side, so row operations
        // carry it along.
        std::vector<std::vector<double>> J(n, std::vector<double>(n + 1, 0.0));
        for (int r = 0; r < n; ++r) J[r][n] = m.ConsumoMedioNodo[libre[r]] / 1000;  // -F = demand - inflow
        for (int t = 1; t <= nt; ++t) {
            double d;
            const double q = flujo(t, d);
            const int a = columna[m.NumeroNodoTramo(t, 1)], b = columna[m.NumeroNodoTramo(t, 2)];
            // F_i = inflow - demand; q leaves I and enters J.
            if (a >= 0) { J[a][n] += q; J[a][a] -= d; if (b >= 0) J[a][b] += d; }
            if (b >= 0) { J[b][n] -= q; J[b][b] -= d; if (a >= 0) J[b][a] += d; }
        }
        double norma = 0;
        for (int r = 0; r < n; ++r) norma = std::max(norma, std::fabs(J[r][n]));
        // The largest imbalance at a node, in m^3/s. Leaving before the correction keeps the
        // levels that met the limit; the 200 rounds bound the loop if rounding prevents that.
        if (norma < 1e-15) break;
        for (int c = 0; c < n; ++c) {
            int p = c;
            for (int r = c + 1; r < n; ++r)
                if (std::fabs(J[r][c]) > std::fabs(J[p][c])) p = r;
            // Partial pivoting: the row with the largest entry in this column comes up, which
            // avoids dividing by a zero or tiny pivot.
            std::swap(J[c], J[p]);
            for (int r = c + 1; r < n; ++r) {
                const double f = J[r][c] / J[c][c];
                for (int k = c; k <= n; ++k) J[r][k] -= f * J[c][k];
            }
        }
        std::vector<double> dH(n);
        // Back substitution from the last unknown up, so each row uses corrections already found.
        for (int r = n - 1; r >= 0; --r) {
            double s = J[r][n];
            for (int k = r + 1; k < n; ++k) s -= J[r][k] * dH[k];
            dH[r] = s / J[r][r];
        }
        for (int r = 0; r < n; ++r) H[libre[r]] += dH[r];
    }
    Newton res;
    res.H = H;
    res.Q.assign(nt + 1, 0);
    for (int t = 1; t <= nt; ++t) {
        double d;
        // Flows are taken from the final levels, so both parts of the result belong together.
        res.Q[t] = flujo(t, d);
    }
    return res;
}

// Seven nodes consume 39.1 l/s in all, fed from two tanks through several loops. Diameters are in
// millimetres, as ResuelvaNewton expects.
TEST(CalculeMalla, TwoSourceLoopedNetworkAgreesWithNewton) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    m.OpcionDiametroAcu = 2;
    PongaTramos(m, {{"E1", "N1", 250, 250, 120},
                    {"N1", "N2", 400, 200, 110},
                    {"N2", "N3", 380, 150, 100},
                    {"N1", "N4", 300, 150, 100},
                    {"N2", "N5", 320, 100, 100},
                    {"N4", "N5", 410, 150, 130},
                    {"N3", "N6", 290, 100, 100},
                    {"N5", "N6", 350, 150, 100},
                    {"N6", "E2", 200, 200, 120},
                    {"N4", "N7", 260, 100, 90},
                    {"N7", "N5", 330, 75, 90}});
    PongaNodos(m, {{"E1", 0, 95, 128},
                   {"E2", 0, 92, 127},
                   {"N1", 6.5, 72, 0},
                   {"N2", 4.2, 70, 0},
                   {"N3", 7.8, 66, 0},
                   {"N4", 3.1, 74, 0},
                   {"N5", 9.4, 68, 0},
                   {"N6", 5.5, 65, 0},
                   {"N7", 2.6, 71, 0}});
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    const Newton n = ResuelvaNewton(m);
    // The tanks are compared as well, which also checks that the penalty holds them within 1e-4 m
    // of their levels.
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        SCOPED_TRACE(m.NombreNodoAcu[k].toStdString());
        EXPECT_NEAR(m.CotaPiezometrica[k], n.H[k], 1e-4);
    }
    bool ambosSentidos = false;
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(m.CaudalTramo[t], n.Q[t] * 1000, 1e-3);
        ambosSentidos = ambosSentidos || n.Q[t] < 0;
    }
    EXPECT_TRUE(ambosSentidos);  // a loop that really carries flow both ways
    // Both tanks deliver.
    EXPECT_GT(m.CaudalTramo[1], 1.0);
    // Tramo 9 is written from N6 to E2, so water coming out of E2 shows as a negative flow.
    EXPECT_LT(m.CaudalTramo[9], -1.0);
}

}  // namespace

TEST(CalculeMalla, NonConvergenceAndADriftedSourceAreShownWithAWarning) {
    // A huge demand on thin pipes: 100 iterations do not meet the tolerance.
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A", 500, 0.05, 100, 0}, {"A", "B", 800, 0.05, 100, 0}});
    // 5e7 l/s is 50,000 m^3/s through a pipe of 0.05 m.
    PongaNodos(m, {{"T", 0, 0, 80}, {"A", 5e7, 0, 0}, {"B", 10, 0, 0}});
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();   // not a stop
    EXPECT_EQ(m.ErrorCalculo, 0);
    // The text expected below says 100, so a change of MaximoIteracionesMalla must be made there
    // too.
    EXPECT_EQ(m.IteracionesRealizadas, MaximoIteracionesMalla);
    EXPECT_TRUE(m.AvisoCalculo.startsWith(QStringLiteral(
        "El Cálculo no Convergió en 100 Iteraciones: el Error de Continuidad Restante es ")))
        << m.AvisoCalculo.toStdString();

    // A demand so large that the penalty no longer holds the tank at its
    // level: the warning names the tank and both levels.
    m.CasoDemanda = 2;
    // Case 2 multiplies by this factor: 9e9 x 1e5 = 9e14 l/s at each of the two nodes.
    m.FactorQMax = 1e5;
    PongaNodos(m, {{"T", 0, 0, 80}, {"A", 9e9, 0, 0}, {"B", 9e9, 0, 0}});
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    EXPECT_TRUE(m.AvisoCalculo.contains(QStringLiteral("El Nivel de la Bomba o Estanque del Nodo T quedó en ")))
        << m.AvisoCalculo.toStdString();
    EXPECT_TRUE(m.AvisoCalculo.contains(QStringLiteral(" m en lugar de 80.00 m."))) << m.AvisoCalculo.toStdString();

    // A sound calculation on the same model clears the warning.
    m.CasoDemanda = 1;
    // FactorQMax keeps its 1e5, but case 1 does not use it. Unlike ErrorCalculo, the warning must
    // not outlive the run that gave it.
    PongaNodos(m, {{"T", 0, 0, 80}, {"A", 5, 0, 0}, {"B", 1, 0, 0}});
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    EXPECT_LT(m.IteracionesRealizadas, MaximoIteracionesMalla);
    EXPECT_TRUE(m.AvisoCalculo.isEmpty()) << m.AvisoCalculo.toStdString();
}

namespace {

// A source level of 1E10 m used to stop the fire case with "No Existe un
// Nodo de Consumo...": pressures above 1,000,000 m never became the lowest.
// The calculation now names the level and its range; within the range the
// highest level still finds the node for the fire flow.
TEST(CalculeMalla, SourceLevelOutOfRangeIsNamedAsTheReason) {
    // 100000.0 lies just above the limit of 99,999.99, so the edge of the range is tried along
    // with the huge values.
    for (const double nivel : {1e10, 9999999999.99, 100000.0}) {
        SCOPED_TRACE(nivel);
        ModeloAcueducto m = TanqueYNodo();
        m.CasoDemanda = 3;
        m.CotaBombaEstanqueNodo[1] = nivel;
        EXPECT_FALSE(CalculeMalla(m));
        EXPECT_TRUE(m.MensajeErrorCalculo.startsWith(QStringLiteral("El Nodo 1 ( T ) tiene un valor fuera de rango:\n"
                                                                    "Cota de la Bomba o Estanque = ")))
            << m.MensajeErrorCalculo.toStdString();
        EXPECT_TRUE(m.MensajeErrorCalculo.endsWith(QStringLiteral("El Valor debe estar entre -99,999.99 y 99,999.99...")));
    }
    ModeloAcueducto m = TanqueYNodo();
    m.CasoDemanda = 3;
    m.CotaBombaEstanqueNodo[1] = RangoAcu(CampoAcu::CotaBombaEstanque).Maximo;
    // The highest level over the lowest ground gives the greatest pressure the ranges allow,
    // 199,999.98 m before losses. The search for the minimum must still accept it.
    m.CotaTerrenoNodo[2] = RangoAcu(CampoAcu::CotaTerreno).Minimo;
    ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    EXPECT_EQ(m.NodoPresionMinima, 2);
}

}  // namespace
