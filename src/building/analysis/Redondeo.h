// Redondeo.h — RoundOrv for the hot loops of the calculation.
//
// Redondee(x, d) returns exactly what RoundOrv(x, d) returns.  RoundOrv
// judges halves on the shortest decimal text of x, which costs a text
// conversion per call.  Away from a half the decision is the same as that
// on x * 10^d itself: for |x| 10^d < 1e8 the product and the shortest text
// differ by far less than 1e-6 in units of the last kept decimal, so when
// the dropped part is farther than that from one half, the kept integer k is
// plain rounding of the product, and k / 10^d (an exact integer over an
// exact power of ten, correctly rounded by the division) is the double that
// RoundOrv reads back from its text.  Every other case goes to RoundOrv.
#pragma once

#include "platform/RoundOrv.h"

#include <cmath>

namespace orv {

inline double Redondee(double x, int decimales) {
    static constexpr double Potencias[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    if (decimales < 0 || decimales > 4) return RoundOrv(x, decimales);
    const double escala = Potencias[decimales];
    const double a = std::fabs(x) * escala;
    if (!(a < 1e8)) return RoundOrv(x, decimales);  // also NaN
    const double entero = std::floor(a);
    const double fraccion = a - entero;              // exact for a < 2^52
    if (std::fabs(fraccion - 0.5) <= 1e-6) return RoundOrv(x, decimales);
    const double k = fraccion > 0.5 ? entero + 1.0 : entero;
    if (k == 0.0) return 0.0;
    const double r = k / escala;
    return x < 0 ? -r : r;
}

}  // namespace orv
