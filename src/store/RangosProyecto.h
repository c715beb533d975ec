// RangosProyecto.h — the one range rule of every number of a building
// project.
//
// Each field has its limits and its decimals here, and every place that
// takes a value uses them: the number boxes of the general data, the number
// cells of the branch table, the node elevations and the fixture and
// fitting screens, and the project file's load.  A value a box or cell
// would refuse is refused by the load with its message, so that no box is
// ever filled with a value it cannot hold (and would turn into another).
#pragma once

#include "ModeloProyecto.h"

#include "platform/RangoCampo.h"

#include <QString>

namespace orv {

enum class CampoProyecto {
    PresionMinima,        // Valor1, m
    PresionInicial,       // Valor2, m
    PresionMinimaTanque,  // Valor3, m
    Velocidad,            // pre-sizing velocity, m/s
    CoeficienteC,         // Hazen-Williams C (a whole number)
    PresionMaxima,        // PresionM, m
    LongitudReal,         // branch length, m
    ValvulaR,             // pressure-reducing valve setting, m (0: none)
    CotaPiso,             // floor elevation of a node, m
    UnidadesGasto,        // fixture units of a fixture line
    LongitudEquivalente,  // equivalent length of a fitting line, m
    Cantidad,             // quantity of a fixture or fitting line (16 bits)
};

const RangoCampo& RangoProyecto(CampoProyecto campo);

bool DentroDeRango(CampoProyecto campo, double v);

// "Longitud Real = -5.00" + line feed + "El Valor debe estar entre ..."
QString MensajeFueraDeRango(CampoProyecto campo, double v);

// "El Ramal 3 ( A - B ) tiene un valor fuera de rango:" + line feed + the
// field's rule with the value.
QString FueraDeRangoEnRamal(const ModeloProyecto& m, int ramal, CampoProyecto campo, double v);

// "El Ramal 3 ( A - B ) tiene un texto de 32001 caracteres en Comentario:
// el máximo es 32000." (LargoTexto.h).
QString TextoLargoEnRamal(const ModeloProyecto& m, int ramal, const QString& campo, qsizetype largo);

// Whether the project's chosen options use a general field (the general
// data screen enables its box exactly then, and only then the analysis
// reads it): Presión Mínima (Valor1) with initial-pressure option 0,
// Presión Inicial (Valor2) with option 1, Presión Mínima con Tanque Elevado
// (Valor3) with option 2, the coefficient C with the losses formula of
// Hazen-Williams (OpcionPerdidas 2), Presión Máxima Permitida (PresionM)
// when its check box is ticked.  Every other field is always in use.
bool CampoEnUso(const ModeloProyecto& m, CampoProyecto campo);

// The first number of the project in memory outside its field's rule, node
// label outside the label rule, or text longer than the text rule
// (LargoTexto.h) (the general values and texts, then branch by branch its
// labels, its texts, its numbers and its lines, then node by node),
// described for the user; empty when every value fits.  The load refuses
// such a file and the save never writes one.
QString ValorFueraDeRango(const ModeloProyecto& m);

}  // namespace orv
