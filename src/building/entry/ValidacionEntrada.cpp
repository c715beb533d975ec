// ValidacionEntrada.cpp — bounded whole numbers typed by the user.
#include "ValidacionEntrada.h"

#include "EdicionRamales.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"

#include <cmath>

namespace orv {

namespace {

QString FueraDeRango(const QString& campo, std::int64_t minimo, std::int64_t maximo) {
    return campo + QStringLiteral(" debe estar entre ") + QString::number(minimo) + QStringLiteral(" y ") +
           QString::number(maximo) + QStringLiteral("...");
}

}  // namespace

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar separadorDecimal, QChar separadorMiles) {
    EnteroLeido r;
    double v = 0.0;
    if (!LeerNumero(texto, v, separadorDecimal, separadorMiles) || v != std::floor(v)) {
        r.mensaje = campo + QStringLiteral(" debe ser un Número Entero...");
        return r;
    }
    r.numero = true;
    // Beyond 64 bits the number is still out of range, never wrapped.
    if (v >= 9223372036854775807.0) r.valor = INT64_MAX;
    else if (v <= -9223372036854775808.0) r.valor = INT64_MIN;
    else r.valor = static_cast<std::int64_t>(v);
    if (r.valor < minimo || r.valor > maximo) {
        r.mensaje = FueraDeRango(campo, minimo, maximo);
        return r;
    }
    r.valido = true;
    return r;
}

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo) {
    const Entorno& e = ElEntorno();
    return LeerEnteroAcotado(texto, minimo, maximo, campo, e.SeparadorDecimal, e.SeparadorMiles);
}

std::optional<QString> RechazoNumeroRamales(std::int64_t n) {
    if (n >= 0 && n <= MaximoRamales) return std::nullopt;
    return QStringLiteral("El Número de Ramales debe estar entre 0 y ") + QString::number(MaximoRamales) +
           QLatin1Char('\n') + QStringLiteral("(El Número de Nodos no puede pasar de 32767)...");
}

std::optional<QString> RechazoEntero16(std::int64_t n, const QString& campo) {
    if (n >= 0 && n <= 32767) return std::nullopt;
    return FueraDeRango(campo, 0, 32767);
}

}  // namespace orv
