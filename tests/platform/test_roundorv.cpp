#include "platform/RoundOrv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orv::RoundOrv;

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
    EXPECT_FALSE(std::signbit(RoundOrv(-0.004, 2)));
}

TEST(RoundOrv, NonFiniteValuesPassThrough) {
    EXPECT_TRUE(std::isnan(RoundOrv(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundOrv(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}
