// TextoEnFilas.cpp — a text too tall for one row, on as many as it needs.
#include "TextoEnFilas.h"

#include <algorithm>
#include <cmath>

namespace orv::libro {

TextoEnFilas PartaEnFilas(const std::vector<qsizetype>& renglones, qsizetype largo, double altoLinea, double altoMaximo) {
    TextoEnFilas e;
    const auto total = static_cast<std::size_t>(std::max<qsizetype>(1, static_cast<qsizetype>(renglones.size())));
    const auto alto = [&](std::size_t lineas) { return std::min(altoMaximo, altoLinea * static_cast<double>(lineas + 1) + 2.0); };
    // One line is held back as the spare: with 15-point lines and a 409-point maximum, 27 fit and
    // 26 are used. At least 1, so the loop below advances.
    const auto caben = static_cast<std::size_t>(std::max(1.0, std::floor((altoMaximo - 2.0) / altoLinea) - 1.0));
    // The spare line is not required here: those 27 lines still go in one row, its height capped
    // at 409.
    if (renglones.empty() || altoLinea * static_cast<double>(total) + 2.0 <= altoMaximo) {
        e.inicios.push_back(0);
        e.altos.push_back(alto(total));
        return e;
    }
    for (std::size_t i = 0; i < total; i += caben) {
        const qsizetype inicio = i == 0 ? 0 : std::clamp<qsizetype>(renglones[i], 0, largo);
        // Starts must strictly increase, since LugarDeParte measures each part up to the next
        // start; a repeated one would give an empty row.
        if (i > 0 && inicio <= e.inicios.back()) continue;
        e.inicios.push_back(inicio);
        e.altos.push_back(alto(std::min(caben, total - i)));
    }
    return e;
}

}  // namespace orv::libro
