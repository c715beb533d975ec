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
void AbrirTablaPiezas(EstadoBasesDatos& estado);
void AbrirTablaPiezas();

// Opens TablaConexiones on "SELECT * FROM Conexiones ORDER BY ClaveConexion".
void AbrirTablaConexiones(EstadoBasesDatos& estado);
void AbrirTablaConexiones();

// Opens `tabla` on the catalogue's fixtures (`piezas`) or fittings of `c`
// as the two catalogue recordsets are opened: Foto left in the file, each
// entry named by its key as well as its row.
void AbrirTablaCatalogo(Conexion& c, Recordset& tabla, bool piezas);

// Opens BaseTrabajo on DirectorioDatos + "/Trabajo/Trabajo.mdb".
void AbrirBaseTrabajo(EstadoBasesDatos& estado, const QString& directorioDatos);
void AbrirBaseTrabajo();

// Opens BaseProyectoTrabajo on DirectorioDatos + "/Trabajo/Proyecto.mdb".
void AbrirBaseProyectoTrabajo(EstadoBasesDatos& estado, const QString& directorioDatos);
void AbrirBaseProyectoTrabajo();

}  // namespace orv
