// ProyectoLlenoPrueba.h — a project for the tests of long steps: a chain of
// branches, each holding every fixture and fitting line a branch may hold.
#pragma once

#include "store/ModeloProyecto.h"

#include <QString>

namespace orv::pruebas {

inline void GenereProyectoLleno(orv::ModeloProyecto& m, int ramales) {
    m.NumeroRamales = static_cast<std::int16_t>(ramales);
    orv::RedimensioneVariables(m);
    for (int i = 1; i <= ramales; ++i) {
        m.NodoI(i) = QStringLiteral("N%1").arg(i - 1);
        m.NodoJ(i) = QStringLiteral("N%1").arg(i);
        m.LongitudReal(i) = 3.0;
        m.NPiezas(i) = orv::MaximoLineasRamal;
        m.NConexiones(i) = orv::MaximoLineasRamal;
        for (int k = 1; k <= orv::MaximoLineasRamal; ++k) {
            m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
            m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(k);
            m.CantidadPieza(k, i) = 1;
            m.UnidadesGastoPieza(k, i) = 0.5;
            m.ClaveConexion(k, i) = static_cast<std::int16_t>(k);
            m.NombreConexion(k, i) = QStringLiteral("CODO %1").arg(k);
            m.CantidadConexion(k, i) = 1;
        }
    }
}

}  // namespace orv::pruebas
