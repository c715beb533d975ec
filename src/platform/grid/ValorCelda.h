// ValorCelda.h — the 8-byte slot a grid column keeps for each data cell:
// a finite number, a quiet NaN for an empty cell, or for a text cell a
// quiet NaN whose upper 16 bits are MarcaTexto and whose lower 32 bits are
// the index of its text among the column's distinct texts.  A results table
// keeps its cells in the same slots, so that a grid can take a table's
// column as it stands.  Links nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace orv {

struct ValorCelda {
    static constexpr std::uint64_t MarcaTexto = 0x7FFE'0000'0000'0000ULL;
    static constexpr std::uint64_t MascaraMarca = 0xFFFF'0000'0000'0000ULL;

    double v = std::numeric_limits<double>::quiet_NaN();

    bool operator==(const ValorCelda& o) const { return std::memcmp(&v, &o.v, sizeof v) == 0; }

    std::uint64_t Bits() const {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static ValorCelda DeBits(std::uint64_t b) {
        ValorCelda x;
        std::memcpy(&x.v, &b, sizeof b);
        return x;
    }
    bool EsTexto() const { return (Bits() & MascaraMarca) == MarcaTexto; }
    std::uint32_t IndiceTexto() const { return static_cast<std::uint32_t>(Bits()); }
    static ValorCelda DeTexto(std::uint32_t indice) { return DeBits(MarcaTexto | indice); }
};

}  // namespace orv
