// Acompanantes.h — the files the database engine keeps beside a database
// (its name followed by "-journal", "-wal" or "-shm").
//
// A database may lie in a folder another account can write to.  A file
// planted there under one of those names would be taken by the engine as
// its own: a journal rolled into the user's file, a pipe that blocks the
// program for good, a link to somewhere else.  So a companion is used only
// when it is a regular file (not a link, a folder, a pipe, a device or a
// socket) owned by the account that owns the database or by the account
// running the program; a journal the program's own interrupted write left
// is still rolled back, as the engine's crash safety needs.
#pragma once

#include <QString>

namespace orv {

// Why a companion of the database `ruta` may not be used (the Spanish
// reason, naming the companion), or empty when none stands in the way.
// Each name is looked at without following a link and without opening it.
QString AcompananteAjeno(const QString& ruta);

// Guards, once for the whole program, every file the engine opens for any
// database (the program's connections, attached files, copies, the
// catalogue's own connections): a companion is opened without following a
// link and without waiting on a pipe, and what was opened is checked by the
// rule above before the engine sees it; anything else is closed at once and
// the engine is told it cannot be opened.  No check is left between the
// look and the use: the file checked is the one the engine gets.
void VigileAcompanantes();

// Whether the open file `fd` starts as a database of the engine does (its
// 16-byte header): a copy of it that takes a name takes that name's
// companions with it, so the name is checked by AcompananteAjeno first.
bool EmpiezaComoBaseDeDatos(int fd);

// The reason of the last companion refused on this thread (empty when
// none), which is forgotten once taken.
QString TomeAcompananteRechazado();

}  // namespace orv
