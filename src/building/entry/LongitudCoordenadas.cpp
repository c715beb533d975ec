// LongitudCoordenadas.cpp — straight-line distance between two nodes.
#include "LongitudCoordenadas.h"

#include "platform/Formatos.h"

#include <cmath>

namespace orv {

// Elements 0 to 2 are one point and 3 to 5 the other: (0,0,0) and (3,4,0) give 5.
double LongitudDesdeCoordenadas(const std::array<double, 6>& c) {
    const double dx = c[3] - c[0];
    const double dy = c[4] - c[1];
    const double dz = c[5] - c[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// `L` may be null; it is left untouched on NoNumerica, but receives 0 on Cero.
EstadoLongitud LongitudDesdeCoordenadas(const std::array<QString, 6>& xyz, double* L) {
    std::array<double, 6> c{};
    for (std::size_t i = 0; i < xyz.size(); ++i) {
        double v = 0.0;
        if (!LeerNumero(xyz[i], v) || !std::isfinite(v)) return EstadoLongitud::NoNumerica;
        c[i] = v;
    }
    const double l = LongitudDesdeCoordenadas(c);
    // Finite coordinates can still overflow when squared, as 1e200 does.
    if (!std::isfinite(l)) return EstadoLongitud::NoNumerica;
    if (L) *L = l;
    return l > 0.0 ? EstadoLongitud::Correcta : EstadoLongitud::Cero;
}

}  // namespace orv
