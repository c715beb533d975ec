// FormatoNumero.h — how number cells show and read numbers: fixed decimals
// rounded with RoundOrv, the locale's decimal and thousands separators, and
// a tolerant reader for typed or written texts.  No Qt Widgets here.
#pragma once

#include <QChar>
#include <QString>

#include "platform/Formatos.h"   // FormatearNumero: how a number cell shows its value

namespace orv {

// The text shown in the editor when the user starts editing a number: the
// same digits without thousands separators.
QString TextoEdicionNumero(double valor, int decimales, QChar sepDecimal);

// Reads a number written with the given separators (thousands separators
// are skipped, blanks trimmed).  When that fails and the decimal separator
// is not the point, the program's own form with a point is tried.  Refuses
// empty, malformed and non-finite texts.
bool InterpretarNumero(const QString& texto, QChar sepDecimal, QChar sepMiles, double* valor);

// Reads a limit given in the program's own form ("-9999999999.99").
// An unreadable limit gives `siFalla`.
double LeerLimite(const QString& limite, double siFalla);

}  // namespace orv
