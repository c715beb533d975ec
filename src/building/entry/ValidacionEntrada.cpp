// ValidacionEntrada.cpp — the 16-bit fields of the data-entry screens.
#include "ValidacionEntrada.h"

#include "EdicionRamales.h"

namespace orv {

// Nothing returned means accepted. The 64-bit parameter lets a count too large for the field be
// compared before it is narrowed.
std::optional<QString> RechazoNumeroRamales(std::int64_t n) {
    if (n >= 0 && n <= MaximoRamales) return std::nullopt;
    return QStringLiteral("El Número de Ramales debe estar entre 0 y ") + QString::number(MaximoRamales) +
           QLatin1Char('\n') + QStringLiteral("(El Número de Nodos no puede pasar de 32767)...");
}

// Both ends are accepted: 32767 passes, while -1 and 32768 return the message naming `campo`.
std::optional<QString> RechazoEntero16(std::int64_t n, const QString& campo) {
    if (n >= 0 && n <= 32767) return std::nullopt;
    return MensajeFueraDeRango(campo, 0, 32767);
}

}  // namespace orv
