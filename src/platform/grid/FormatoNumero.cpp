// FormatoNumero.cpp — formatting and reading of number-cell texts.
#include "FormatoNumero.h"

#include "platform/Formatos.h"

#include "platform/RoundOrv.h"

#include <cmath>

namespace orv {

namespace {

QString AgruparMiles(const QString& entero, QChar sepMiles) {
    QString r;
    r.reserve(entero.size() + entero.size() / 3);
    const int n = entero.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r.append(sepMiles);
        r.append(entero.at(i));
    }
    return r;
}

int DecimalesValidos(int d) { return d < 0 ? 0 : (d > 15 ? 15 : d); }

}  // namespace

QString FormatearNumero(double valor, int decimales, bool mostrarMiles,
                        QChar sepDecimal, QChar sepMiles) {
    if (!std::isfinite(valor)) return {};
    decimales = DecimalesValidos(decimales);
    double v = RoundOrv(valor, decimales);
    if (!std::isfinite(v)) return {};
    const bool negativo = v < 0;
    QString s = QString::number(std::fabs(v), 'f', decimales);
    QString entero = s, fraccion;
    const int punto = s.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        entero = s.left(punto);
        fraccion = s.mid(punto + 1);
    }
    if (mostrarMiles && sepMiles != sepDecimal && !sepMiles.isNull())
        entero = AgruparMiles(entero, sepMiles);
    QString r;
    if (negativo) r.append(QLatin1Char('-'));
    r.append(entero);
    if (decimales > 0) {
        r.append(sepDecimal);
        r.append(fraccion);
    }
    return r;
}

QString TextoEdicionNumero(double valor, int decimales, QChar sepDecimal) {
    return FormatearNumero(valor, decimales, false, sepDecimal, QChar());
}

bool InterpretarNumero(const QString& texto, QChar sepDecimal, QChar sepMiles, double* valor) {
    // The locale's form first, with the thousands separator only between
    // groups of three ("1.234,5" but never "12.5" read as 125); then the
    // program's own form with a point, for texts written by code.
    double v = 0.0;
    bool ok = LeerNumero(texto, v, sepDecimal, sepMiles);
    if (!ok && sepDecimal != QLatin1Char('.')) ok = LeerNumero(texto, v, QLatin1Char('.'), QChar());
    if (!ok || !std::isfinite(v)) return false;
    *valor = v == 0.0 ? 0.0 : v;   // no negative zero
    return true;
}

double LeerLimite(const QString& limite, double siFalla) {
    double v = 0;
    return InterpretarNumero(limite, QLatin1Char('.'), QChar(), &v) ? v : siFalla;
}

}  // namespace orv
