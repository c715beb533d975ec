// ListasAcceso.h — the access lists (POSIX ACLs) of the files the program
// replaces.
//
// A replaced file keeps its list as it was (the new file gets the old one's
// list, or none when it had none), and a new file in a folder that has a
// default list gets what any new file gets there: that list, without the
// right to execute (a file is made with mode 0666), the umask not counting.
// The lists are read and written as the system keeps them (the extended
// attribute "system.posix_acl_access"), so no library is needed; a file
// system without them has none to keep.
#pragma once

#include <QByteArray>

namespace orv {

// The access list of the open file `fd`, or of `ruta` when `fd` is -1;
// empty when it has none.  False (with errno) when it cannot be read.
bool LeaListaAcceso(int fd, const QByteArray& ruta, QByteArray* lista);

// Gives the open file `fd` the access list `lista` (empty: none).  False
// (with errno) when it cannot be written.
bool PongaListaAcceso(int fd, const QByteArray& lista);

// The access list a new file made in the folder `carpeta` (an open
// descriptor) gets from the folder's default list; empty when the folder
// has none.  False (with errno) when it cannot be read.
bool ListaArchivoNuevo(int carpeta, QByteArray* lista);

}  // namespace orv
