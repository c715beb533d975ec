// RoundOrv.h — the rounding used by every calculation and writer.
#pragma once

namespace orv {

// The value nearest to x with `decimales` decimals, halves away from zero,
// judged on the shortest decimal text of x: RoundOrv(2.675, 2) = 2.68 even
// though the double nearest 2.675 lies just below it.  NaN and infinities
// come back unchanged; a result of zero is +0.
double RoundOrv(double x, int decimales);

}  // namespace orv
