// RedPrueba.h — small networks built in memory for the aqueduct tests.
#pragma once

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/NumeracionNodos.h"

#include <QString>

#include <initializer_list>
#include <span>
#include <stdexcept>

namespace orv::pruebas {

struct Tramo {
    QString i, j;
    // With these defaults a tramo can be given by its ends alone: {"T", "A"} is 100 m long, 0.15
    // in diameter, with C 100 and no demand.
    double longitud = 100;   // m
    double diametro = 0.15;  // unit of OpcionDiametroAcu
    int c = 100;
    double demanda = 0;      // l/s
};

struct Nodo {
    QString nombre;
    double consumo = 0;      // l/s
    double terreno = 0;      // m
    double nivel = 0;        // m
};

// Fills the tramo arrays and numbers the nodes.
inline void PongaTramos(ModeloAcueducto& m, std::span<const Tramo> tramos) {
    const int n = static_cast<int>(tramos.size());
    // The count is kept in 16 bits, so a test network can hold at most 32767 tramos.
    m.NumeroTramos = static_cast<std::int16_t>(n);
    m.InicioTramo.Redimensionar(n);
    m.FinalTramo.Redimensionar(n);
    m.LongitudTramo.Redimensionar(n);
    m.DiametroTramo.Redimensionar(n);
    m.CoeficienteCTramo.Redimensionar(n);
    m.DemandaTramo.Redimensionar(n);
    int t = 0;
    for (const Tramo& x : tramos) {
        // Tramos are numbered from 1: the step comes before the writes, so the first goes to index
        // 1 and the last to n.
        ++t;
        m.InicioTramo[t] = x.i;
        m.FinalTramo[t] = x.j;
        m.LongitudTramo[t] = x.longitud;
        m.DiametroTramo[t] = x.diametro;
        m.CoeficienteCTramo[t] = static_cast<std::int16_t>(x.c);
        m.DemandaTramo[t] = x.demanda;
    }
    // Comes last because the nodes are numbered from the tramo ends written above; NumeroDe and
    // PongaNodos can find a label only after this.
    ArmeNodosAcueducto(m);
}
inline void PongaTramos(ModeloAcueducto& m, std::initializer_list<Tramo> tramos) {
    PongaTramos(m, std::span<const Tramo>(tramos.begin(), tramos.size()));
}

// Searches the labels in order from 1 for an exact match. An unknown label throws instead of
// returning a number that would index the wrong node.
inline int NumeroDe(const ModeloAcueducto& m, const QString& nombre) {
    for (int k = 1; k <= m.NumeroNodosAcu; ++k)
        if (m.NombreNodoAcu[k] == nombre) return k;
    throw std::runtime_error("no such node: " + nombre.toStdString());
}

// Node data by label (after PongaTramos).
inline void PongaNodos(ModeloAcueducto& m, std::initializer_list<Nodo> nodos) {
    // Nodes left out of the list keep their values; when a label is repeated, its last entry wins.
    for (const Nodo& x : nodos) {
        const int k = NumeroDe(m, x.nombre);
        m.ConsumoMedioNodo[k] = x.consumo;
        m.CotaTerrenoNodo[k] = x.terreno;
        m.CotaBombaEstanqueNodo[k] = x.nivel;
    }
}

}  // namespace orv::pruebas
