// BaseDatosCatalogo.h — the fixed connections of the program: the catalogue
// of fixtures and fittings with its two ordered recordsets, and the two
// report work databases.  They live in EstadoBasesDatos (GeneralADO.h).
#pragma once

#include "GeneralADO.h"

#include <QString>

namespace orv {

// Opens BaseCatalogo on the catalogue file (normally DirectorioDatos +
// "/BDatos/BD_Piezas_Conexiones.mdb").  These opens leave the connection
// closed for a file whose tables are views or carry triggers (for the work
// databases: a file with any view or trigger).
void AbrirBaseCatalogo(EstadoBasesDatos& estado, const QString& ruta);
void AbrirBaseCatalogo(const QString& ruta);

// Opens TablaPiezas on "SELECT * FROM Piezas ORDER BY ClavePieza", on its
// first record when there is one.  Both catalogue recordsets leave the field
// Foto in the file (read when asked for, see Recordset::Abrir) and name each
// entry by its key as well as by its row.
// A table holding a text longer than the text rule (LargoTexto.h) is not
// read: the recordset stays closed and the message that says where the text
// lies is returned (empty when the table was read).  The file is not written.
QString AbrirTablaPiezas(EstadoBasesDatos& estado);
QString AbrirTablaPiezas();

// Opens TablaConexiones on "SELECT * FROM Conexiones ORDER BY ClaveConexion".
QString AbrirTablaConexiones(EstadoBasesDatos& estado);
QString AbrirTablaConexiones();

// Opens `tabla` on the catalogue's fixtures (`piezas`) or fittings of `c`
// as the two catalogue recordsets are opened: Foto left in the file, each
// entry named by its key as well as its row, a table with a text beyond the
// rule left closed (the message returned).
QString AbrirTablaCatalogo(Conexion& c, Recordset& tabla, bool piezas);

// The first text of the fixtures (`piezas`) or fittings of `c` longer than
// the text rule, in a message naming the table, the entry (its key, or the
// start of its name) and the field; empty when there is none.  Every field
// but the picture is looked at on the file's own bytes, before any of them
// is made a text; the pictures are not read.
QString TextoLargoEnCatalogo(Conexion& c, bool piezas);

// Opens BaseTrabajo on DirectorioDatos + "/Trabajo/Trabajo.mdb".
void AbrirBaseTrabajo(EstadoBasesDatos& estado, const QString& directorioDatos);
void AbrirBaseTrabajo();

// Opens BaseProyectoTrabajo on DirectorioDatos + "/Trabajo/Proyecto.mdb".
void AbrirBaseProyectoTrabajo(EstadoBasesDatos& estado, const QString& directorioDatos);
void AbrirBaseProyectoTrabajo();

}  // namespace orv
