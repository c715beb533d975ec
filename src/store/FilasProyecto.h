// FilasProyecto.h — what the project file's load and its writers share: the
// largest branch count and the rule that gives each row of DatosRamales or
// DatosNodos its branch (node) by its Numero.  Only the store's project
// file sources include it.
#pragma once

#include "ModeloProyecto.h"

#include "platform/BaseDatos.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace orv {

// The largest branch count whose node count N + 1 still fits in 16 bits.
inline constexpr int kMaximoRamales = 32766;

// The lines (fixtures or fittings) branch i holds by its count in `a`,
// within 0..MaximoLineasRamal.
inline int ContarLineas(const Arreglo<std::int16_t>& a, int i) {
    const int n = ValorEn(a, i);
    return std::clamp(n, 0, MaximoLineasRamal);
}

// The rows of DatosRamales or DatosNodos as the check of their numbers
// found them: the rows kept (all, or the first in the order of Numero), with
// their row ids and written places in the order they were written, and the
// place each takes in the order of its Numero (LeerNumeroFila, NumeroAntes).
struct FilasNumeradas {
    QString id;                      // the name the table gives its row ids
    std::vector<long long> ids;      // of the rows kept, in the order written
    std::vector<std::size_t> escritas;   // their places in the order written (0-based)
    std::vector<int> lugar;          // kept row r is branch (node) lugar[r]
};

// A table's rows, read in the order they were written: every Numero goes
// through the one rule of whole numbers, so the check, the order and every
// later look-up of a row agree.  Of the rows, the first `guardar` in the
// order of Numero are kept (the rest are not wanted); more than `maximo`
// rows refuse the file.  The reason the file is refused, or empty; a missing
// table reads as no rows, a missing Numero column as rows without numbers
// (kept in the order written).
QString LeaNumeros(Conexion& c, const QString& tabla, const char* elemento,
                   std::initializer_list<const char*> etiquetas, FilasNumeradas& f, std::size_t guardar,
                   std::size_t maximo = std::numeric_limits<std::size_t>::max());

}  // namespace orv
