// The profile (skyline) elimination gives exactly the numbers of the band
// elimination, on random systems and on whole random networks.
#include "RedPrueba.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/SistemaBanda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace orv;

namespace {

// A random connected graph on n nodes (random labels order), as end pairs.
std::vector<int> GrafoAleatorio(std::mt19937& g, int n, int extras) {
    // Position 0 of the shuffled labels is the root, and each later position joins a random
    // earlier one. That makes n - 1 pairs reaching every node; n = 1 makes none.
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 1);
    std::shuffle(orden.begin(), orden.end(), g);
    std::vector<int> e;
    for (int k = 1; k < n; ++k) {
        const int padre = orden[std::uniform_int_distribution<int>(0, k - 1)(g)];
        e.push_back(padre);
        e.push_back(orden[k]);
    }
    // Extras go after the n - 1 tree pairs and may repeat one of them. The test below counts on
    // this order to tell an extra pair from a tree pair.
    for (int x = 0; x < extras; ++x) {
        const int a = std::uniform_int_distribution<int>(1, n)(g);
        const int b = std::uniform_int_distribution<int>(1, n)(g);
        e.push_back(a);
        e.push_back(b);  // a == b now and then: a tramo closing on itself
    }
    return e;
}

TEST(SistemaPerfil, SameNumbersAsTheBandEliminationOnRandomSystems) {
    // A fixed seed repeats the same systems on every run with one standard library, so a failing
    // `caso` can be run again.
    std::mt19937 g(20240611);
    for (int caso = 0; caso < 60; ++caso) {
        SCOPED_TRACE(caso);
        const int n = std::uniform_int_distribution<int>(1, 80)(g);
        const std::vector<int> e = GrafoAleatorio(g, n, std::uniform_int_distribution<int>(0, n)(g));
        // The half width counts the diagonal: a pair 3-7 needs |3 - 7| + 1 = 5. Starting at 1
        // keeps the diagonal when there are no pairs.
        int ancho = 1;
        for (std::size_t t = 0; t < e.size(); t += 2) ancho = std::max(ancho, std::abs(e[t] - e[t + 1]) + 1);

        MatrizBandaAcu banda;
        banda.Redimensionar(n, ancho);
        MatrizPerfil perfil;
        perfil.Arme(n, e);
        // Fatal on a mismatch, because `ancho` is passed to both eliminations and bounds the
        // comparison loops below.
        ASSERT_EQ(perfil.AnchoMaximo(), ancho);
        std::uniform_real_distribution<double> u(1e-4, 3e-2);
        for (std::size_t t = 0; t < e.size(); t += 2) {
            const int I = e[t], J = e[t + 1];
            // now and then a zero coupling on a tramo beyond the spanning tree
            const bool cero = caso % 7 == 3 && t + 2 == e.size() && e.size() > 2 * static_cast<std::size_t>(n - 1);
            // The last pair, when it is an extra, gets 0 in cases 3, 10, 17 and so on. It was
            // already given to Arme, so the profile is shaped by a pair that adds nothing to the
            // values.
            const double c = cero ? 0.0 : u(g);
            // Only the upper triangle is filled. The band addresses (3, 7) as row 3, column 5, the
            // profile as (3, 7) itself. A pair with I == J adds c twice to its diagonal and takes
            // it off once, leaving c. Both matrices must receive the terms in the same order, or
            // rounding could differ before any elimination starts.
            banda(I, 1) += c;
            banda(J, 1) += c;
            banda(std::min(I, J), std::abs(I - J) + 1) -= c;
            perfil(I, I) += c;
            perfil(J, J) += c;
            perfil(std::min(I, J), std::max(I, J)) -= c;
        }
        Arreglo<double> b1(n), b2(n);
        const int fuente = std::uniform_int_distribution<int>(1, n)(g);
        for (int i = 1; i <= n; ++i) b1[i] = b2[i] = -u(g);
        // The huge diagonal term with its matching right-hand side pins this unknown near 37.5.
        // Without it, a network with no self-closing pair has rows that sum to zero, which is a
        // singular system.
        banda(fuente, 1) += 1e10;
        perfil(fuente, fuente) += 1e10;
        b1[fuente] = b2[fuente] = 1e10 * 37.5;

        // With 1 as last argument the matrix is reduced in place and the right-hand side becomes
        // the solution; the result counts zero pivots.
        const int z1 = ResuelvaSistemaBanda(banda, b1, n, ancho, 1);
        const int z2 = perfil.Resuelva(b2, ancho, 1);
        EXPECT_EQ(z1, z2);
        // Exact equality on purpose: a tolerance would hide a changed order of operations.
        for (int i = 1; i <= n; ++i) EXPECT_EQ(b1[i], b2[i]) << "row " << i;
        // The reduced matrices agree inside the profile, and the band holds
        // exact zeros outside it.
        for (int j = 1; j <= n; ++j)
            for (int i = std::max(1, j - ancho + 1); i <= j; ++i) {
                // Rows above Primera(j) are looked up in the band only. There the elimination must
                // have left plain zeros, which is why the profile can do without them.
                if (i >= perfil.Primera(j))
                    EXPECT_EQ(banda(i, j - i + 1), perfil(i, j)) << i << "," << j;
                else
                    EXPECT_EQ(banda(i, j - i + 1), 0.0) << i << "," << j;
            }

        // A second right-hand side on the reduced matrices.
        for (int i = 1; i <= n; ++i) b1[i] = b2[i] = u(g) - 0.01;
        // The 0 skips the reduction and reuses the factors left by the first call, so this must
        // come after it. The new values have both signs, from -0.0099 up to 0.02.
        EXPECT_EQ(ResuelvaSistemaBanda(banda, b1, n, ancho, 0), perfil.Resuelva(b2, ancho, 0));
        for (int i = 1; i <= n; ++i) EXPECT_EQ(b1[i], b2[i]) << "row " << i;
    }
}

TEST(SistemaPerfil, ZeroPivotsAreCountedAlike) {
    // Two nodes joined by one tramo and no source: a singular system.
    const std::vector<int> e{1, 2};
    MatrizBandaAcu banda;
    banda.Redimensionar(2, 2);
    MatrizPerfil perfil;
    perfil.Arme(2, e);
    // With the coupling set next this is [0.5 -0.5; -0.5 0.5]. Eliminating row 1 leaves 0.5 - 0.25
    // / 0.5 = 0 as second pivot, exact in binary, so the count of 1 does not depend on rounding.
    for (auto* a : {&banda(1, 1), &banda(2, 1), &perfil(1, 1), &perfil(2, 2)}) *a = 0.5;
    banda(1, 2) = perfil(1, 2) = -0.5;
    Arreglo<double> b1(2), b2(2);
    b1[1] = b2[1] = -0.001;
    b1[2] = b2[2] = 0.001;
    EXPECT_EQ(ResuelvaSistemaBanda(banda, b1, 2, 2, 1), 1);
    EXPECT_EQ(perfil.Resuelva(b2, 2, 1), 1);
    // The values left behind a zero pivot have to agree too, not just the count.
    EXPECT_EQ(b1[1], b2[1]);
    EXPECT_EQ(b1[2], b2[2]);
}

// Whole networks: the solver on the band and on the profile.
TEST(SistemaPerfil, RandomNetworksSolveBitForBitAlike) {
    std::mt19937 g(7);
    for (int caso = 0; caso < 25; ++caso) {
        SCOPED_TRACE(caso);
        const int n = std::uniform_int_distribution<int>(3, 60)(g);
        std::vector<int> e = GrafoAleatorio(g, n, std::uniform_int_distribution<int>(0, n / 2)(g));
        // Random order of the tramos, random direction.
        std::vector<int> orden(e.size() / 2);
        // `orden` holds pair numbers from 0: pair p has its ends at e[2p] and e[2p + 1], while the
        // tramos count from 1.
        std::iota(orden.begin(), orden.end(), 0);
        std::shuffle(orden.begin(), orden.end(), g);
        ModeloAcueducto m;
        m.OpcionConsumo = 2;
        m.NumeroTramos = static_cast<std::int16_t>(orden.size());
        for (auto* a : {&m.InicioTramo, &m.FinalTramo}) a->Redimensionar(m.NumeroTramos);
        for (auto* a : {&m.LongitudTramo, &m.DiametroTramo, &m.DemandaTramo}) a->Redimensionar(m.NumeroTramos);
        m.CoeficienteCTramo.Redimensionar(m.NumeroTramos);
        std::uniform_real_distribution<double> u(0, 1);
        for (int t = 1; t <= m.NumeroTramos; ++t) {
            int a = e[2 * static_cast<std::size_t>(orden[t - 1])], b = e[2 * static_cast<std::size_t>(orden[t - 1]) + 1];
            // The next label, wrapping at n: with n = 60, 60 becomes 1 and 7 becomes 8. As n is at
            // least 3, it never gives `a` back.
            if (a == b) b = a % n + 1;  // no tramo closing on itself here
            if (u(g) < 0.5) std::swap(a, b);
            m.InicioTramo[t] = QStringLiteral("N%1").arg(a);
            m.FinalTramo[t] = QStringLiteral("N%1").arg(b);
            m.LongitudTramo[t] = 50 + 450 * u(g);
            m.DiametroTramo[t] = 0.075 + 0.25 * u(g);
            m.CoeficienteCTramo[t] = static_cast<std::int16_t>(90 + 50 * u(g));
        }
        // The node arrays are indexed by the numbers this call gives to the labels, so both ends
        // of all tramos must be set before it.
        ASSERT_TRUE(ArmeNodosAcueducto(m));
        const int fuentes = std::uniform_int_distribution<int>(1, std::min(3, n - 1))(g);
        for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
            m.CotaTerrenoNodo[k] = 50 + 40 * u(g);
            m.ConsumoMedioNodo[k] = 0.5 + 5 * u(g);
            m.CotaBombaEstanqueNodo[k] = 0;
        }
        // The same node may be drawn twice, so `fuentes` is an upper limit and at least one source
        // is sure. Levels of 110 or more lie above all the grounds, which stay under 90.
        for (int s = 0; s < fuentes; ++s)
            m.CotaBombaEstanqueNodo[std::uniform_int_distribution<int>(1, m.NumeroNodosAcu)(g)] = 110 + 30 * u(g);

        for (int demanda = 1; demanda <= 3; ++demanda) {
            SCOPED_TRACE(demanda);
            // Fresh copies for each demand, so that neither solver starts from results of an
            // earlier one.
            ModeloAcueducto a = m, b = m;
            a.CasoDemanda = b.CasoDemanda = static_cast<std::uint8_t>(demanda);
            a.UsarMatrizBanda = true;
            const bool okA = CalculeMalla(a), okB = CalculeMalla(b);
            ASSERT_EQ(okA, okB);
            ASSERT_TRUE(okA) << a.MensajeErrorCalculo.toStdString();
            // An equal iteration count shows that both runs took the same path, not merely that
            // they ended close together.
            EXPECT_EQ(a.IteracionesRealizadas, b.IteracionesRealizadas);
            EXPECT_EQ(a.NodoPresionMinima, b.NodoPresionMinima);
            EXPECT_EQ(a.NodoPresionMaxima, b.NodoPresionMaxima);
            EXPECT_EQ(a.CotaPiezometrica.Datos(), b.CotaPiezometrica.Datos());
            EXPECT_EQ(a.CaudalNodo.Datos(), b.CaudalNodo.Datos());
            EXPECT_EQ(a.CaudalTramo.Datos(), b.CaudalTramo.Datos());
            EXPECT_EQ(a.VelocidadTramo.Datos(), b.VelocidadTramo.Datos());
            EXPECT_EQ(a.PerdidaTramo.Datos(), b.PerdidaTramo.Datos());
        }
    }
}

}  // namespace
