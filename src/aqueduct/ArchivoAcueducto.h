// ArchivoAcueducto.h — the network file (*.acu): an SQLite database with the
// tables Generales (one row), Tramos and Nodos (one row per tramo and per
// node, read in the order of Numero).  The file is not held open: each read
// or write opens it, does its work and closes it.
#pragma once

#include "ModeloAcueducto.h"

#include "platform/BaseDatos.h"

#include <QString>

namespace orv {

// The order of the rows of Tramos and Nodos: row i in it is tramo (node) i.
// Rows of equal or missing Numero keep the order they were written in.
inline constexpr const char* OrdenFilasAcu = " ORDER BY Numero, rowid";

// The connection and the three recordsets of one read.
struct TablasAcueducto {
    Conexion BaseAcueducto;
    Recordset TablaGenerales;   // "Generales"
    Recordset TablaNodos;       // "SELECT * FROM Nodos" in OrdenFilasAcu
    Recordset TablaTramos;      // "SELECT * FROM Tramos" in OrdenFilasAcu
};

// Opens the file and the three recordsets (each on its first row when it has
// one).  Returns false when the file cannot be opened, lacks a table, or has
// a view or a trigger under a table's name (the reason, when there is one,
// in *motivo).
bool AbrirTablasAcueducto(const QString& archivo, TablasAcueducto& t, QString* motivo = nullptr);

// Opens the file for a write (a save or a tramo reversal): the connection
// only, refused on the same grounds as AbrirTablasAcueducto, with no row read.
bool AbrirBaseAcueducto(const QString& archivo, Conexion& c, QString* motivo = nullptr);

// The Spanish reason of a database failure without the engine's own
// (English) detail line: what every message about a network file shows.
QString MotivoArchivoAcu(const QString& errorBase);

struct ResultadoArchivo {
    bool Correcto = true;
    QString Mensaje;            // why the read or write failed (Spanish)
};

// Reads the whole file m.ArchivoAcueducto into the model and rebuilds the
// node list.  With no general row the general values keep theirs.  The
// tramo count is that of the Tramos rows.  A stored date is read day first
// or ISO; any other text gives no date.  A label longer than 255 characters,
// a number beyond the range of the number cells, or a text that is no
// number in a number cell (an empty cell, Null, reads as 0) refuses the file.  Node rows are matched to the
// nodes of the numbering by label, so node data follow their labels even in
// a file whose tramos were reversed after it was saved; a row whose label is
// not a node of the tramos gives its data to the node at its position when
// that node's label has no row.  On failure the model is left as it was.
ResultadoArchivo LeerProyectoAcueducto(ModeloAcueducto& m = ElAcueducto());

// Rewrites the three tables from the model in one transaction: it either
// completes or leaves the file as it was.  Clears DatosAcueductoModificados
// only on success.  Lengths and elevations are stored rounded to 2
// decimals, diameters and demands to 3; the model keeps full precision.
ResultadoArchivo SalvarProyectoAcueducto(ModeloAcueducto& m = ElAcueducto());

}  // namespace orv
