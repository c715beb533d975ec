// TextoEnCelda.h — the one limit of a text in a workbook's cell, for every
// workbook the program writes (the report's spreadsheet and the results
// workbooks): a cell holds at most 32,767 characters, counted as
// libxlsxwriter counts them (Unicode code points).  The library leaves a
// longer text's cell empty; the writers fail the workbook with the message
// below instead, and the user's old file stays.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace orv::libro {

inline constexpr qsizetype MaximoCaracteresCelda = 32767;

// The characters of the UTF-8 text when they are more than a cell holds,
// else 0 (counted only when there are more bytes than that).
qsizetype CaracteresDeMasEnCelda(QByteArrayView utf8);

// "Un texto de N caracteres no cabe entero en una celda de la hoja de
// cálculo: una celda guarda a lo más 32767."
QString TextoNoCabeEnCelda(qsizetype caracteres);

}  // namespace orv::libro
