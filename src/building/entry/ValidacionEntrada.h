// ValidacionEntrada.h — checks of values typed on the data-entry screens
// before they reach a 16-bit field of the model: branch counts, branch
// numbers, keys and quantities.  A value beyond its field is refused with a
// message, never wrapped.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

namespace orv {

// Outcome of reading a whole number typed by the user.
struct EnteroLeido {
    bool valido = false;     // a whole number within [minimo, maximo]
    std::int64_t valor = 0;  // the number read (meaningful when numero)
    bool numero = false;     // the text is a whole number at all
    QString mensaje;         // why it was refused (empty when valido)
};

// Reads a whole number typed with the locale's separators (or the ones
// given); refuses text that is not a whole number and a number outside
// [minimo, maximo], with a message that names `campo`.
EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar separadorDecimal, QChar separadorMiles);
EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo);

// The branch count of the data screen: 0 .. MaximoRamales (N + 1 nodes must
// fit in 16 bits).  Returns the refusal message, or nothing when accepted.
std::optional<QString> RechazoNumeroRamales(std::int64_t n);

// A 16-bit quantity or key typed in a cell: 0 .. 32767.
std::optional<QString> RechazoEntero16(std::int64_t n, const QString& campo);

inline const QString TituloNumeroRamales = QStringLiteral("Número de Ramales...");
inline const QString TituloValorFueraRango = QStringLiteral("Valor Fuera de Rango...");

}  // namespace orv
