// RedMaxima.h — the largest town network the program takes, shared by the
// benches: a 128 x 128 grid of nodes with numeric labels, less one link, fed
// by the tank "TQ-1" (16,385 nodes, 32,512 tramos), with result arrays as a
// solve leaves them.
#pragma once

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/NumeracionNodos.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv::banco {

// Builds the links as label pairs, copies them into the model's 1-based tramo arrays, has the
// nodes derived from those labels, then fills the node results. No solve runs: flows, losses and
// heads come from index formulas, so they repeat exactly from call to call but do not balance
// hydraulically.
inline ModeloAcueducto RedMaxima() {
    constexpr int L = 128;
    ModeloAcueducto m;
    m.OpcionDiametroAcu = 2;
    m.ProyectoAcueducto = QStringLiteral("Red máxima");
    std::vector<std::pair<QString, QString>> tramos;
    auto nodo = [](int r, int c) { return QStringLiteral("%1").arg((r - 1) * L + c); };   // numeric labels
    tramos.emplace_back(QStringLiteral("TQ-1"), nodo(1, 1));
    for (int r = 1; r <= L; ++r)
        for (int c = 1; c <= L; ++c) {
            // Leaves out the link from 16383 to 16384; the corner stays joined through 16256 above
            // it. That gives 16,255 links across, 16,256 down and the tank's one: 32,512, within
            // the 32,767 a std::int16_t holds.
            if (c < L && !(r == L && c == L - 1)) tramos.emplace_back(nodo(r, c), nodo(r, c + 1));
            if (r < L) tramos.emplace_back(nodo(r, c), nodo(r + 1, c));
        }
    const int nt = static_cast<int>(tramos.size());
    m.NumeroTramos = static_cast<std::int16_t>(nt);
    for (auto* a : {&m.InicioTramo, &m.FinalTramo}) a->Redimensionar(nt);
    for (auto* a : {&m.LongitudTramo, &m.DiametroTramo, &m.DemandaTramo, &m.LongitudCalculo, &m.CaudalTramo,
                    &m.VelocidadTramo, &m.PerdidaTramo})
        a->Redimensionar(nt);
    m.CoeficienteCTramo.Redimensionar(nt);
    for (int t = 1; t <= nt; ++t) {
        m.InicioTramo[t] = tramos[std::size_t(t) - 1].first;
        m.FinalTramo[t] = tramos[std::size_t(t) - 1].second;
        m.LongitudTramo[t] = 80 + (t * 37) % 150;
        m.LongitudCalculo[t] = m.LongitudTramo[t] * 1.05;
        m.DiametroTramo[t] = 150 + 50 * (t % 4);
        m.CoeficienteCTramo[t] = static_cast<std::int16_t>(100 + (t * 13) % 40);
        // Every fifth tramo flows backwards, and velocity and loss take its sign: t = 5 gives
        // -(0.5 + 5 * 0.137) = -1.185.
        m.CaudalTramo[t] = (t % 5 == 0 ? -1 : 1) * (0.5 + (t % 200) * 0.137);
        m.VelocidadTramo[t] = m.CaudalTramo[t] / 30.0;
        m.PerdidaTramo[t] = m.CaudalTramo[t] * 0.0123;
    }
    // Needs both end labels of every tramo in place; the node count read next and the size of
    // CotaTerrenoNodo, not set here, depend on it.
    ArmeNodosAcueducto(m);
    const int nn = m.NumeroNodosAcu;
    for (auto* a : {&m.CotaPiezometrica, &m.CaudalNodo, &m.DemandaNodo}) a->Redimensionar(nn);
    for (int k = 1; k <= nn; ++k) {
        m.CotaTerrenoNodo[k] = 60 + 10 * std::sin(k * 0.01);
        m.CotaPiezometrica[k] = 120 - k * 0.001;
        m.CaudalNodo[k] = 0.09;
        m.DemandaNodo[k] = 0.00009;
    }
    m.NodoPresionMinima = static_cast<std::int16_t>(nn);
    m.NodoPresionMaxima = 2;
    return m;
}

}  // namespace orv::banco
