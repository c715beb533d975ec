// RangoCampo.cpp — the range rule of a number field.
#include "RangoCampo.h"

#include "Entorno.h"
#include "Formatos.h"
#include "RoundOrv.h"

#include <cmath>

namespace orv {

bool DentroDeRango(const RangoCampo& r, double v) {
    if (!std::isfinite(v)) return false;
    // Rounding to whole units or to decimals moves a value by half a unit
    // at most: one whole unit inside both bounds stays inside.
    if (r.Decimales >= 0 && v >= r.Minimo + 1.0 && v <= r.Maximo - 1.0) return true;
    const double redondo = r.Decimales == 0 ? std::nearbyint(v) : RoundOrv(v, r.Decimales);
    return redondo >= r.Minimo && redondo <= r.Maximo;
}

QString LimiteCelda(double limite, int decimales) { return QString::number(limite, 'f', decimales); }

QString MensajeFueraDeRango(const RangoCampo& r, double v) {
    QString valor = FormatearNumero(v, r.Decimales);
    if (!std::isfinite(v))
        valor = QStringLiteral("(no es un número)");
    else if (std::fabs(v) >= 1e15)   // beyond any field: its order of magnitude says enough
        valor = FormatearCifras(v, 6);
    return QStringLiteral("%1 = %2\nEl Valor debe estar entre %3 y %4...")
        .arg(QString::fromUtf8(r.Nombre), valor, FormatearNumero(r.Minimo, r.Decimales),
             FormatearNumero(r.Maximo, r.Decimales));
}

}  // namespace orv
