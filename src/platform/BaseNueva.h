// BaseNueva.h — a database file written whole under a name: a copy of a
// template filled through a connection, which takes the name only once it
// is complete (through an ArchivoTemporal beside it).
#pragma once

#include "BaseDatos.h"

#include <QString>

#include <functional>

namespace orv {

class ArchivoTemporal;

// Copies `plantilla` into a temporary file beside `destino`, opens it and
// hands the connection to `llenar`, which writes what the file must hold
// (false, with its reason, stops everything).  The connection is closed
// and the file takes the name `destino` whole.  On failure `destino` is as
// it was and *error says why (TextoProtegidoContraEscritura() for a
// protected `destino`).
bool EscribaBaseNueva(const QString& plantilla, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error = nullptr);
// The same with the temporary file made whole first by `base`, given the
// file (there, empty), instead of from a template.
bool EscribaBaseNueva(const std::function<bool(ArchivoTemporal& temporal, QString& motivo)>& base, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error = nullptr);

// Makes the temporary file a byte-for-byte copy of `plantilla`, whatever an
// earlier attempt left in it: false, with why, when the template cannot be
// read or the copy does not reach the disk whole (a full disk, the
// account's file-size limit).  Every copy of a template into a new database
// file is made here.
bool EscribaPlantilla(const QString& plantilla, ArchivoTemporal& temporal, QString& motivo);

}  // namespace orv
