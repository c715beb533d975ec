// GeneralADO.h — the database helpers every part of the program uses: open a
// connection, open a recordset, find a record, compact a file, and move a
// picture between a Foto field and an image.  Also the module state shared by
// these helpers and the fixed connections of the program (the catalogue and
// the two report work databases, see BaseDatosCatalogo.h).
//
// Connections and recordsets are passed by reference; an operation that opens
// one replaces what the variable held.
#pragma once

#include "platform/BaseDatos.h"
#include "platform/HuellaArchivo.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace orv {

// Module state of the database helpers.  One instance for the running
// program (BasesDatos()); tests build their own.
struct EstadoBasesDatos {
    // Result of the last BuscarRegistro: 1 found, 0 not found.
    std::uint8_t RegistroEncontrado = 0;

    // The catalogue database and its two ordered recordsets.
    Conexion BaseCatalogo;
    Recordset TablaPiezas;       // "SELECT * FROM Piezas ORDER BY ClavePieza"
    Recordset TablaConexiones;   // "SELECT * FROM Conexiones ORDER BY ClaveConexion"

    // The report work databases and the recordsets of the report producers.
    Conexion BaseTrabajo;            // Trabajo.mdb, or another work database
    Recordset TablaTrabajo;
    Conexion BaseProyectoTrabajo;    // Proyecto.mdb
    Recordset TablaProyectoTrabajo;

    // Shows the failure text of a compaction ("number description") to the
    // user: the screens set it to a plain message box with an OK button.
    // When empty the text goes to the program's warning log.
    std::function<void(const QString&)> AvisoError;
};

// The program's one instance.
EstadoBasesDatos& BasesDatos();

// Replaces the connection with a new one opened on the file.  On failure the
// connection is left not open; nothing is reported (callers find out when
// they use it).
void AbrirBase(Conexion& conexion, const QString& ruta);

// Replaces the recordset with a new one opened on a table name or a query
// text through the connection, positioned on its first record when there is
// one.  On failure the recordset is left not open; nothing is reported.
void AbrirTabla(Conexion& conexion, Recordset& tabla, const QString& fuente);

enum class ResultadoBusqueda {
    Encontrado,        // the matching record is current; RegistroEncontrado = 1
    NoEncontrado,      // no record matches; RegistroEncontrado = 0
    CriterioInvalido,  // malformed criterion, unknown column or closed recordset;
                       // RegistroEncontrado = 0 and the position is unchanged
};

// Finds a record by a criterion "Column=value": a column of the recordset
// (case-insensitive, optionally in [brackets]), an equals sign and a value:
// a number ("Clave=12", "Valor=-1.5"), a quoted text ("Nombre='Lavamanos'",
// quotes doubled inside), a date between # signs (day first), or Null.  Texts
// compare without regard to case; numbers compare as numbers, also against a
// text field that holds a number.  The search runs forward from the current
// record to the end, then backward from the end to the beginning: the record
// found is the first match at or after the current record, else the last
// match before it.  When nothing matches the recordset is left before its
// first record (BOF).  No SQL is built from the criterion.
ResultadoBusqueda BuscarRegistro(EstadoBasesDatos& estado, Recordset& tabla, const QString& criterio,
                                 QString* error = nullptr);
ResultadoBusqueda BuscarRegistro(Recordset& tabla, const QString& criterio, QString* error = nullptr);

// Compacts the source database into the destination file, which must not
// exist: VACUUM INTO a temporary file beside the destination, then an atomic
// rename.  The source is left as it was.  On failure the reason
// (MensajeFalla: the description alone, without its number) is passed to
// estado.AvisoError and the result is false; nothing is left at the
// destination.
bool CompactarBase(EstadoBasesDatos& estado, const QString& origen, const QString& destino);
// Writes the whole of the open database `c` into `destino` the same way
// (VACUUM INTO a temporary file beside it, then an atomic rename over what
// is there, or, with `soloNuevo`, only where nothing is): the file is the
// copy or is as it was.  It reads the connection, not the file under its
// name, so a database whose file was moved or deleted while open is saved
// whole.  False with the reason in `motivo` otherwise.
bool CopieBase(Conexion& c, const QString& destino, QString& motivo, bool soloNuevo = false);
// VACUUM INTO `archivo`, which must not exist or be empty (a temporary file
// its writer holds): the whole of the open database `c`.  False with the
// reason in `motivo`.
bool CopieEnArchivoVacio(Conexion& c, const QString& archivo, QString& motivo);

// A project or a network file is held open (`retenida`) while it is the
// current one, so that the program still has it whole when another program
// moves or deletes it.  Whether `retenida` holds the file named `ruta`:
// open on that name, and the file there is still the one `huella` was
// taken of, or nothing is there any more (moved or deleted while held).
// A file another program put under the name is not the one held.
bool RetieneArchivo(Conexion& retenida, const HuellaArchivo& huella, const QString& ruta);
bool CompactarBase(const QString& origen, const QString& destino);

// The picture of the current record's Foto field (the complete bytes of a BMP
// file, or of another format QImage reads), decoded by the rule of stored
// pictures (platform/DecodificacionImagen.h).  A Null, empty or corrupt Foto
// (a damaged BMP, a JPEG reported corrupt), a missing field or no current
// record give a null image.
QImage LeerFoto(const Recordset& tabla);

// Puts the image, encoded in memory as a BMP file, into the Foto field of the
// record being added or edited; the caller stores the record.  Returns false
// and leaves Foto as it was for a null image or a recordset without Foto.
bool SalvarFoto(Recordset& tabla, const QImage& imagen);

}  // namespace orv
