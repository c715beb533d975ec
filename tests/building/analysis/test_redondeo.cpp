// The fast rounding of the calculation gives exactly what RoundOrv gives.
#include "building/analysis/Redondeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace orv;

namespace {

// Compares the bytes because == takes 0.0 and -0.0 as equal, and the sign of a rounded zero must
// match too.
bool MismoDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(Redondeo, SameAsRoundOrvOnHalvesAndRandomValues) {
    // 0.125 is an exact binary half, while 2.675 and 1.005 are stored slightly below the decimal
    // they show.
    const double casos[] = {2.675, 1.005, 0.125, -0.125, 0.375, 1.115, 4.0049999, 0.0, -0.0, 0.004, -0.004,
                            0.005, 0.015, 10.885, 1234567.125, 99999999.995, 1e8, 1e12, 1e-12, 0.33325,
                            0.33335, -2.5e-5, 34.9, 40.3};
    for (double x : casos)
        for (int d : {0, 1, 2, 3, 4})
            EXPECT_TRUE(MismoDouble(Redondee(x, d), RoundOrv(x, d))) << x << " " << d;

    // The fixed seed repeats the same sequence, so a failure can be run again.
    std::mt19937_64 g(20240101);
    std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponente(-8, 10);
    std::uniform_int_distribution<long> centesimos(-10000000, 10000000);
    for (int n = 0; n < 200000; ++n) {
        const double x = mantisa(g) * std::pow(10.0, exponente(g));
        // values near a decimal half: k / 1000 and k / 100000 with a 5 last
        const double medio = (static_cast<double>(centesimos(g)) * 10.0 + 5.0) / 1000.0;
        // For example, 3332 gives 33325 / 100000 = 0.33325, a tie at four decimals; in the line
        // above, 267 gives 2.675, a tie at two.
        const double medio4 = (static_cast<double>(centesimos(g)) * 10.0 + 5.0) / 100000.0;
        for (int d : {2, 4}) {
            // ASSERT stops at the first difference instead of reporting thousands of them.
            ASSERT_TRUE(MismoDouble(Redondee(x, d), RoundOrv(x, d))) << x << " " << d;
            ASSERT_TRUE(MismoDouble(Redondee(medio, d), RoundOrv(medio, d))) << medio << " " << d;
            ASSERT_TRUE(MismoDouble(Redondee(medio4, d), RoundOrv(medio4, d))) << medio4 << " " << d;
        }
    }
}
