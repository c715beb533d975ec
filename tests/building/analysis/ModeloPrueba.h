// ModeloPrueba.h — small building networks built in memory for the tests.
#pragma once

#include "building/analysis/Analisis.h"

#include <QString>

#include <vector>

namespace orv::pruebas {

struct RamalPrueba {
    RamalPrueba(QString i, QString j, double longitud = 1.0, double unidades = 0.0, int opcion = 0,
                QString diametro = {}, double valvula = 0.0)
        : I(std::move(i)), J(std::move(j)), Longitud(longitud), Unidades(unidades), OpcionDiseno(opcion),
          Diametro(std::move(diametro)), Valvula(valvula) {}
    QString I, J;                 // start and end labels
    double Longitud;              // m
    double Unidades;              // own fixture units (one fixture line)
    int OpcionDiseno;             // 0 tank, 1 flush valve
    QString Diametro;             // stored assumed label ("" none)
    double Valvula;               // m
};

// A fresh model with these branches; cotas(n) floor elevations of nodes
// 1..N+1 (0 when not given); heights relative to node 1.
inline void ArmeModelo(ModeloProyecto& m, const std::vector<RamalPrueba>& ramales,
                       const std::vector<double>& cotas = {}) {
    const int N = static_cast<int>(ramales.size());
    m.NumeroRamales = static_cast<std::int16_t>(N);
    RedimensioneVariables(m);   // branch, line and elevation arrays, NumeroNodos
    m.NodoI.Redimensionar(N + 1);
    m.NodoJ.Redimensionar(N + 1);
    m.NombreNodo.Redimensionar(N + 1);
    m.AlturaNodo.Redimensionar(N + 1);
    for (int i = 1; i <= N; ++i) {
        const RamalPrueba& b = ramales[static_cast<std::size_t>(i - 1)];
        m.NodoI(i) = b.I;
        m.NodoJ(i) = b.J;
        m.LongitudReal(i) = b.Longitud;
        m.OpcionDiseno(i) = static_cast<std::uint8_t>(b.OpcionDiseno);
        m.Predimensionado(i) = b.Diametro;
        m.ValvulaR(i) = b.Valvula;
        if (b.Unidades != 0.0) {
            m.NPiezas(i) = 1;
            m.ClavePieza(1, i) = 1;
            m.CantidadPieza(1, i) = 1;
            m.UnidadesGastoPieza(1, i) = b.Unidades;
        }
    }
    if (N >= 1) {
        m.NombreNodo(1) = m.NodoI(1);
        for (int i = 1; i <= N; ++i) m.NombreNodo(i + 1) = m.NodoJ(i);
    }
    for (int n = 1; n <= N + 1; ++n) {
        m.CotaPiso(n) = static_cast<std::size_t>(n - 1) < cotas.size() ? cotas[static_cast<std::size_t>(n - 1)] : 0.0;
        m.AlturaNodo(n) = m.CotaPiso(n) - m.CotaPiso(1);
    }
}

// Adds a fitting line to branch i.
inline void AgregueConexion(ModeloProyecto& m, int i, int clave, int cantidad, double longitud = 0.0) {
    const int k = ++m.NConexiones(i);
    m.ClaveConexion(k, i) = static_cast<std::int16_t>(clave);
    m.CantidadConexion(k, i) = static_cast<std::int16_t>(cantidad);
    m.LongitudEquivalente(k, i) = longitud;
}

}  // namespace orv::pruebas
