// TablasPropias.h — the tables of the program's own that older files lack
// (made by the first save that needs them), beside the file's own tables.
#pragma once

#include <QString>

namespace orv {

class Conexion;

// Makes sure `c`'s file holds the table `tabla` as CREATE TABLE `tabla`
// (`columnas`) makes it, inside the caller's transaction: made when
// missing; when a table of another shape stands under its name (another
// program's: other or more columns, a rule its rows must keep, another
// type), it is dropped and made anew, so that the program's rows always go
// in.  One look at the file's schema.  False with the engine's reason in
// `error`.
bool AsegureTablaPropia(Conexion& c, const QString& tabla, const QString& columnas, QString& error);

}  // namespace orv
