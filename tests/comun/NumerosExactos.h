// NumerosExactos.h — two reals that must be the same bits (the same data,
// or the same steps run on the same data), and a failing check that prints
// each by the shortest text that reads back as its bits, so that 120 and
// 120.00000000000001 do not both print as "120":
//
//     EXPECT_PRED_FORMAT2(orv::pruebas::MismoReal, calculado, esperado);
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace orv::pruebas {

// `x` by the shortest text that reads back as the same value (no locale).
inline std::string TextoExacto(double x) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, x);
    return std::string(b, r.ptr);
}

inline ::testing::AssertionResult MismoReal(const char* textoA, const char* textoB, double a, double b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Expected the same value:\n  " << textoA << "\n    Which is: " << TextoExacto(a)
                                         << "\n  " << textoB << "\n    Which is: " << TextoExacto(b)
                                         << "\n  difference: " << TextoExacto(a - b);
}

}  // namespace orv::pruebas
