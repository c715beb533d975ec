// NombreHoja.h — the name of the report workbook's sheet, made from the
// report's title.
#pragma once

#include <QString>

namespace orv::reportes {

// The sheet's name: the report's title, the characters a sheet's name may
// not hold made blanks, and cut after its last word that fits in the 31
// characters a name may have (a first word longer than that cut after its
// 31st character, never inside a character written in two halves).  A name
// cut short never ends in a word that joins others ("Resultados del
// Análisis y", "Piezas Sanitarias en los"): those are left out too.
QString NombreHoja(QString titulo);

}  // namespace orv::reportes
