// ValidacionEntrada.cpp — bounded whole numbers typed by the user.
#include "ValidacionEntrada.h"

#include "EdicionRamales.h"

namespace orv {

namespace {

QString FueraDeRango(const QString& campo, std::int64_t minimo, std::int64_t maximo) {
    return campo + QStringLiteral(" debe estar entre ") + QString::number(minimo) + QStringLiteral(" y ") +
           QString::number(maximo) + QStringLiteral("...");
}

}  // namespace

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar miles) {
    EnteroLeido r;
    QString t = texto.trimmed();
    if (!miles.isNull() && !miles.isSpace()) t.remove(miles);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) {
        // Digits beyond 64 bits are still a whole number, and out of range.
        bool digitos = !t.isEmpty();
        int desde = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
        if (desde >= t.size()) digitos = false;
        for (int i = desde; digitos && i < t.size(); ++i) digitos = t.at(i).isDigit() && t.at(i).unicode() < 128;
        if (digitos) {
            r.numero = true;
            r.valor = t.startsWith(QLatin1Char('-')) ? INT64_MIN : INT64_MAX;
            r.mensaje = FueraDeRango(campo, minimo, maximo);
        } else {
            r.mensaje = campo + QStringLiteral(" debe ser un Número Entero...");
        }
        return r;
    }
    r.numero = true;
    r.valor = v;
    if (v < minimo || v > maximo) {
        r.mensaje = FueraDeRango(campo, minimo, maximo);
        return r;
    }
    r.valido = true;
    return r;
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
