// BaseNueva.h — a database file written whole under a name: a copy of a
// template filled through a connection, which takes the name only once it
// is complete (through an ArchivoTemporal beside it).
#pragma once

#include "BaseDatos.h"

#include <QString>

#include <functional>

namespace orv {

// Copies `plantilla` into a temporary file beside `destino`, opens it and
// hands the connection to `llenar`, which writes what the file must hold
// (false, with its reason, stops everything).  The connection is closed
// and the file takes the name `destino` whole.  On failure `destino` is as
// it was and *error says why (TextoProtegidoContraEscritura() for a
// protected `destino`).
bool EscribaBaseNueva(const QString& plantilla, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error = nullptr);
// The same with the temporary file made whole first by `base`, given its
// path (the file is there, empty), instead of from a template.
bool EscribaBaseNueva(const std::function<bool(const QString& temporal, QString& motivo)>& base, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error = nullptr);

}  // namespace orv
