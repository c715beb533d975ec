// TextoEnFilas.h — a text taller than the tallest row a sheet may have: its
// cell holds it whole and shows its first lines; the rows below go on with
// the rest, each a formula that takes its part of that cell, so that every
// line of it prints (an office program prints of a cell only what its row
// shows).
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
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

// The formula of row `parte` (from 1) of `e`: its part of the text held by
// the cell `celda` ("$K$12"), as MID counts it (characters from 1).
std::string FormulaDeParte(const TextoEnFilas& e, std::size_t parte, qsizetype largo, const char* celda);

// The text of that part (the formula's value, as the workbook keeps it).
inline QString TextoDeParte(const QString& texto, const TextoEnFilas& e, std::size_t parte) {
    const qsizetype fin = parte + 1 < e.Filas() ? e.inicios[parte + 1] : texto.size();
    return texto.mid(e.inicios[parte], fin - e.inicios[parte]);
}

}  // namespace orv::libro
