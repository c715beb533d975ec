// TextoEnFilas.h — a text taller than the tallest row a sheet may have, on
// as many rows as its lines take: each row's cell holds its own part of the
// text and shows it whole, so that every line of it prints once (an office
// program prints of a cell only what its row shows, and shows as many of
// its lines as the row holds in its own font, which is not the one the
// lines were counted in: a cell holding more than its part would print the
// start of the next row's part again).  The parts, read down the rows, are
// the text.
#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace orv::libro {

struct TextoEnFilas {
    std::vector<qsizetype> inicios;   // where each row's part starts in the text; the first at 0
    std::vector<double> altos;        // each row's height, points
    std::size_t Filas() const { return inicios.size(); }
};

// The rows of a text whose lines start at `renglones` (of `largo`
// characters), each line `altoLinea` points tall, in rows of at most
// `altoMaximo` points: as many lines in each row as it holds with a line
// to spare (so that a print that sets the lines a little taller, or wraps
// them a little wider, still shows the row's part whole), each row as tall
// as its lines ask.  One row when the text fits one.
TextoEnFilas PartaEnFilas(const std::vector<qsizetype>& renglones, qsizetype largo, double altoLinea, double altoMaximo);

// Where the part of row `parte` (from 0) lies in a text of `largo`
// characters: its start and its length.
inline std::pair<qsizetype, qsizetype> LugarDeParte(const TextoEnFilas& e, qsizetype largo, std::size_t parte) {
    const qsizetype fin = parte + 1 < e.Filas() ? e.inicios[parte + 1] : largo;
    return {e.inicios[parte], fin - e.inicios[parte]};
}

// The text of row `parte` (from 0): what its cell holds.
inline QString TextoDeParte(const QString& texto, const TextoEnFilas& e, std::size_t parte) {
    const auto [desde, largo] = LugarDeParte(e, texto.size(), parte);
    return texto.mid(desde, largo);
}

}  // namespace orv::libro
