// TablasAnalisis.h — the four tables of the building results screen, each
// computed from the project model and the analysis results:
//
//   ColoquePredimensionado      pre-sizing (Spread4), one row per branch
//   ColoqueUnidadesGasto        fixture units (Spread1), a block per branch,
//                               last branch first
//   ColoqueLongitudEquivalente  equivalent lengths (Spread2), a block per
//                               branch, with the reducer row
//   ColoquePerdidasPresiones    losses and pressures (Spread3), one row per
//                               branch, valves and critical node marked
//
// The functions only read; `aviso`, when given, hears the rows as they are
// filled (row of rows).  They throw std::out_of_range when a result array
// does not cover the model's branches (results of another project or of an
// earlier branch count): the screen never shows such a table.
#pragma once

#include "TablaResultados.h"

#include "platform/Progreso.h"

#include "platform/Arreglos.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <cstdint>

namespace orv::analisis {

// Assumed velocities outside [0.6, 3.5] m/s are shown in red.
inline constexpr double VelocidadMinimaAviso = 0.6;
inline constexpr double VelocidadMaximaAviso = 3.5;

// True when every result array the tables read covers branches 1..N (and
// nodes 1..N+1) of the model.
bool ResultadosCubrenModelo(const ModeloProyecto& m, const ResultadosAnalisis& r);

// Colour rules of the assumed diameter (column 7) and its velocity
// (column 8) of the pre-sizing table.
QRgb FondoDiametroAsumido(const QString& asumido, const QString& teorico);
QRgb LetraVelocidadAsumida(double velocidad);

TablaResultados ColoquePredimensionado(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                       const AvisoProgreso& aviso = {});

struct TablaBloques {
    TablaResultados tabla;
    Arreglo<std::int16_t> filasRamal;   // 0..N: rows of each branch's block
};

TablaBloques ColoqueUnidadesGasto(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                  const AvisoProgreso& aviso = {});
TablaBloques ColoqueLongitudEquivalente(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                        const AvisoProgreso& aviso = {});

// `filaValvulaEditada` (0 when none): the row whose valve cell becomes the
// active cell after the fill.
TablaResultados ColoquePerdidasPresiones(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                         int filaValvulaEditada = 0, const AvisoProgreso& aviso = {});

namespace detalle {
// Throws std::out_of_range naming the table when `condicion` is false.
void ExigirTamanos(bool condicion, const char* tabla);
}  // namespace detalle

}  // namespace orv::analisis
