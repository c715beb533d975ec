// ValidacionEntrada.h — checks of values typed on the data-entry screens
// before they reach a 16-bit field of the model: branch counts, branch
// numbers, keys and quantities.  A value beyond its field is refused with a
// message, never wrapped.  The bounded whole-number reader itself
// (LeerEnteroAcotado) is common to every screen, in platform/Formatos.h.
#pragma once

#include "platform/Formatos.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orv {

// The branch count of the data screen: 0 .. MaximoRamales (N + 1 nodes must
// fit in 16 bits).  Returns the refusal message, or nothing when accepted.
std::optional<QString> RechazoNumeroRamales(std::int64_t n);

// A 16-bit quantity or key typed in a cell: 0 .. 32767.
std::optional<QString> RechazoEntero16(std::int64_t n, const QString& campo);

inline const QString TituloNumeroRamales = QStringLiteral("Número de Ramales...");
inline const QString TituloValorFueraRango = QStringLiteral("Valor Fuera de Rango...");

}  // namespace orv
