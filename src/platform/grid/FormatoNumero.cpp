// FormatoNumero.cpp — formatting and reading of number-cell texts.
#include "FormatoNumero.h"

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
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    auto leer = [&](QChar dec, QChar miles) -> bool {
        QString c;
        c.reserve(t.size());
        bool vistoDecimal = false;
        for (QChar ch : t) {
            if (ch == dec) {
                if (vistoDecimal) return false;
                vistoDecimal = true;
                c.append(QLatin1Char('.'));
            } else if (!miles.isNull() && ch == miles && miles != dec) {
                if (vistoDecimal) return false;   // no grouping after the decimals
            } else if (ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('+') ||
                       ch == QLatin1Char('e') || ch == QLatin1Char('E')) {
                c.append(ch);
            } else {
                return false;
            }
        }
        bool ok = false;
        const double v = c.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return false;
        *valor = v == 0.0 ? 0.0 : v;   // no negative zero
        return true;
    };
    if (leer(sepDecimal, sepMiles)) return true;
    if (sepDecimal != QLatin1Char('.')) return leer(QLatin1Char('.'), QChar());
    return false;
}

double LeerLimite(const QString& limite, double siFalla) {
    double v = 0;
    return InterpretarNumero(limite, QLatin1Char('.'), QChar(), &v) ? v : siFalla;
}

}  // namespace orv
