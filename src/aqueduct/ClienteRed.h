// ClienteRed.h — the client of a town network ("Cliente:" of its data
// screen), kept in the network file.  The file's general row has no column
// for it, so the program keeps it in a table of its own, ClienteRed
// (Cliente), of one row, made by the first save (and made anew by a save
// where another program left a table of another shape under its name:
// AsegureTablaPropia): files without it open
// with no client, and readers that do not know it leave it alone.
#pragma once

#include <QString>

namespace orv {

class Conexion;

inline constexpr const char* TablaClienteRed = "ClienteRed";

// The client the file keeps into `cliente`: empty when it has no such
// table, or when its cell holds no text.  A text longer than the text rule
// of the general data (LargoTexto.h) is refused as theirs are: the reason
// is returned, and `cliente` is left alone; empty when read.
QString LeaClienteRed(Conexion& c, QString& cliente);

// Rewrites the table with `cliente`, inside the caller's transaction; false
// with the engine's reason in `error` on failure.
bool EscribaClienteRed(const QString& cliente, Conexion& c, QString& error);

}  // namespace orv
