// RoundOrv.h — the rounding used by every calculation and writer.
#pragma once

#include <cmath>

namespace orv {

// The value nearest to x with `decimales` decimals, halves away from zero,
// judged on the shortest decimal text of x.  This is the reference form: it
// converts x to text on every call.
double RoundOrvPorTexto(double x, int decimales);

// RoundOrv(x, d): the value nearest to x with d decimals, halves away from
// zero, judged on the shortest decimal text of x: RoundOrv(2.675, 2) = 2.68
// even though the double nearest 2.675 lies just below it.  NaN and
// infinities come back unchanged; a result of zero is +0.
//
// It returns exactly what RoundOrvPorTexto returns, without the text in the
// common case.  Away from a half the decision is the same as that on
// |x| * 10^d itself: for |x| 10^d < 1e8 the product and the shortest text
// differ by far less than 1e-6 in units of the last kept decimal, so when
// the dropped part is farther than that from one half, the kept integer k is
// plain rounding of the product, and k / 10^d (an exact integer over an
// exact power of ten, correctly rounded by the division) is the double that
// the text form reads back.  Every other case takes the text form.
inline double RoundOrv(double x, int decimales) {
    static constexpr double Potencias[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    if (decimales < 0 || decimales > 4) return RoundOrvPorTexto(x, decimales);
    const double escala = Potencias[decimales];
    const double a = std::fabs(x) * escala;
    if (!(a < 1e8)) return RoundOrvPorTexto(x, decimales);  // also NaN
    const double entero = std::floor(a);
    const double fraccion = a - entero;                       // exact for a < 2^52
    if (std::fabs(fraccion - 0.5) <= 1e-6) return RoundOrvPorTexto(x, decimales);
    const double k = fraccion > 0.5 ? entero + 1.0 : entero;
    if (k == 0.0) return 0.0;
    const double r = k / escala;
    return x < 0 ? -r : r;
}

}  // namespace orv
