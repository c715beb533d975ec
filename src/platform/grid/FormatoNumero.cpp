// FormatoNumero.cpp — formatting and reading of number-cell texts.
#include "FormatoNumero.h"

#include "platform/Formatos.h"

#include <cmath>

namespace orv {

QString TextoEdicionNumero(double valor, int decimales, QChar sepDecimal) {
    return FormatearNumero(valor, decimales, sepDecimal, QChar(), false);
}

bool InterpretarNumero(const QString& texto, QChar sepDecimal, QChar sepMiles, double* valor) {
    // The locale's form first, with the thousands separator only between
    // groups of three ("1.234,5" but never "12.5" read as 125); then the
    // program's own form with a point, for texts written by code.
    return LeerNumeroPropio(texto, *valor, sepDecimal, sepMiles);
}

double LeerLimite(const QString& limite, double siFalla) {
    double v = 0;
    return InterpretarNumero(limite, QLatin1Char('.'), QChar(), &v) ? v : siFalla;
}

}  // namespace orv
