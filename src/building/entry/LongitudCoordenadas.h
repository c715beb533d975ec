// LongitudCoordenadas.h — the real length of a branch from the spatial
// coordinates of its two nodes (metres): L = sqrt(dx² + dy² + dz²).
#pragma once

#include <QString>

#include <array>

namespace orv {

enum class EstadoLongitud {
    Correcta,     // L > 0
    NoNumerica,   // a coordinate is empty or not a number
    Cero,         // the two points coincide
};

// xyz: XI, YI, ZI, XJ, YJ, ZJ as typed (program separators, thousands
// ignored).  `L` gets the distance when every coordinate is a number.
EstadoLongitud LongitudDesdeCoordenadas(const std::array<QString, 6>& xyz, double* L);
double LongitudDesdeCoordenadas(const std::array<double, 6>& xyz);

}  // namespace orv
