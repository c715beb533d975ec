/*
 * Checks decimal rounding in two ways: against a table of expected results, and by comparing
 * RoundOrv bit for bit with RoundOrvPorTexto on chosen and random values. The table fixes what the
 * right answers are; the comparison then extends to many more values the demand that both forms
 * agree. Non-finite inputs are tested apart from both.
 */
#include "platform/RoundOrv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <cstring>
#include <limits>

using orv::RoundOrv;
using orv::RoundOrvPorTexto;

TEST(RoundOrv, TableOfCases) {
    struct Caso { double x; int d; double esperado; };
    const Caso casos[] = {
        {2.675, 2, 2.68},     // the double is 2.67499999..., its text is 2.675
        {-2.675, 2, -2.68},   // halves away from zero
        {1.005, 2, 1.01},
        {0.125, 2, 0.13},
        {0.1249, 2, 0.12},
        {9.995, 2, 10.0},     // carry into a new digit
        {99.9999, 3, 100.0},
        {1234.56789, 4, 1234.5679},
        {0.00049, 3, 0.0},
        {0.0005, 3, 0.001},
        {0.004, 2, 0.0},
        {-0.004, 2, 0.0},
        {7.0, 2, 7.0},
        {1e-320, 2, 0.0},
        {123456789.125, 2, 123456789.13},
        {0.1 + 0.2, 2, 0.3},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {1.45, 1, 1.5},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RoundOrv(c.x, c.d), c.esperado) << c.x << " to " << c.d;
    }
    // The table's EXPECT_EQ takes -0.0 and 0.0 as equal, so only the sign bit shows that a
    // negative value rounded away to nothing loses its sign.
    EXPECT_FALSE(std::signbit(RoundOrv(-0.004, 2)));
}

TEST(RoundOrv, NonFiniteValuesPassThrough) {
    // NaN differs even from itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(RoundOrv(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundOrv(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

namespace {

// Comparing bytes tells -0.0 from 0.0, which == would not.
bool MismoDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The quick path gives exactly what the text form gives.
TEST(RoundOrv, SameAsTheTextFormOnHalvesAndRandomValues) {
    const double casos[] = {2.675, 1.005, 0.125, -0.125, 0.375, 1.115, 4.0049999, 0.0, -0.0, 0.004, -0.004,
                            0.005, 0.015, 10.885, 1234567.125, 99999999.995, 1e8, 1e12, 1e-12, 0.33325,
                            0.33335, -2.5e-5, 34.9, 40.3};
    for (double x : casos)
        for (int d : {0, 1, 2, 3, 4})
            EXPECT_TRUE(MismoDouble(RoundOrv(x, d), RoundOrvPorTexto(x, d))) << x << " " << d;

    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 g(20240101);
    std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponente(-8, 10);
    std::uniform_int_distribution<long> centesimos(-10000000, 10000000);
    for (int n = 0; n < 200000; ++n) {
        const double x = mantisa(g) * std::pow(10.0, exponente(g));
        // values near a decimal half: k / 1000 and k / 100000 with a 5 last
        const double medio = (static_cast<double>(centesimos(g)) * 10.0 + 5.0) / 1000.0;
        // With k = 33332 this is 333325 / 100000 = 3.33325, a half at four decimals; medio with k
        // = 267 is 2.675, a half at two.
        const double medio4 = (static_cast<double>(centesimos(g)) * 10.0 + 5.0) / 100000.0;
        for (int d : {2, 4}) {
            // ASSERT stops at the first mismatch instead of reporting up to hundreds of thousands.
            ASSERT_TRUE(MismoDouble(RoundOrv(x, d), RoundOrvPorTexto(x, d))) << x << " " << d;
            ASSERT_TRUE(MismoDouble(RoundOrv(medio, d), RoundOrvPorTexto(medio, d))) << medio << " " << d;
            ASSERT_TRUE(MismoDouble(RoundOrv(medio4, d), RoundOrvPorTexto(medio4, d))) << medio4 << " " << d;
        }
    }
}
