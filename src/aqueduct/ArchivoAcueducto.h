// ArchivoAcueducto.h — the network file (*.acu): an SQLite database with the
// tables Generales (one row), Tramos and Nodos (one row per tramo and per
// node, read in the order of Numero).  The file is held from its read on
// (ArchivoAbierto).  ArchivoAcueducto.cpp reads it; EscrituraAcueducto.cpp
// writes it, as the building's store keeps ArchivoProyecto.cpp and
// EscrituraProyecto.cpp.
#pragma once

#include "ModeloAcueducto.h"

#include "platform/BaseDatos.h"
#include "platform/NumeroFila.h"

#include <QString>

#include <vector>

namespace orv {

// The order of the rows of Tramos and Nodos: row i in it is tramo (node) i.
// Rows go by the value of their Numero, read by the rule project files
// follow too (LeerNumeroFila, OrdenDeFilas in platform/NumeroFila.h): one
// stored as text goes by its value, not in the order of texts; rows of
// equal Numero, and rows without one (before all the others), keep the
// order they were written in.
// The name under which a table of the open file gives its row ids
// (ColumnaIdFila: "rowid" unless a column of that name hides it).  A file
// whose table has none is refused when it is opened.
QString IdFilasAcu(Conexion& c, const char* tabla);

// "SELECT * FROM <tabla> ORDER BY <row id>": a table's rows in the order
// they were written, as the load reads them before it puts them in order.
QString FuenteFilasAcu(Conexion& c, const char* tabla);

// What a network file holds (ArchivoAbierto.h): the tables without which
// a file is no network.
const ClaseArchivo& ClaseRed();

// Why a write (a save or a tramo reversal) refuses the network file open
// on `c`, inside the write of the open file (ArchivoAbierto::EscribaEnSuLugar,
// which has asked first whether another program changed it): the grounds
// of the load (a view or a trigger under a table's name, a table, its row
// ids or a column missing), with no row read, and a file protected against
// writing (TextoProtegidoContraEscritura).  Empty: it is written.
QString ReparosArchivoRed(Conexion& c);

// The reason of a database failure as every writer of the program gives
// it (MotivoBaseDatos: the reason, and on its "Detalle:" line what the
// engine and the system add, in Spanish: a file-size limit, a full disk, the
// rule a row broke): what every message about a network file shows.
QString MotivoArchivoAcu(const QString& errorBase);

struct ResultadoArchivo {
    bool Correcto = true;
    QString Mensaje;            // why the read or write failed (Spanish)
    bool ModificadoPorOtro = false;   // a save refused: another program changed the file, or it was moved or deleted
    QString Aviso;              // a save under another name: what of the held file could not be carried

    // A read or write that failed for `mensaje`.
    static ResultadoArchivo Falla(const QString& mensaje) {
        ResultadoArchivo r;
        r.Correcto = false;
        r.Mensaje = mensaje;
        return r;
    }
};

// Reads the whole file m.Archivo.Ruta into the model and rebuilds the
// node list.  With no general row the general values keep theirs; of
// several general rows the first is read.  The tramo count is that of the
// Tramos rows.  A stored date is read day first or ISO; any other text gives
// no date.  Every number is taken at its field's decimals (those the
// screens show and the save writes), so a file solves the same before and
// after a save.  The file is refused, with the tramo (and, for a label, its
// end), node or general field named, for a label outside the label rule
// (EtiquetaValida), a number
// beyond its field's rule, a text that is no number in a number cell (an
// empty cell, Null, reads as 0), a Numero that is no whole number, more
// Tramos or Nodos rows than a network has, or a general text longer than
// 100,000 characters; a table too large or a cell too long is refused where
// it shows, before the rest is read.  Node rows are matched to the
// nodes of the numbering by label, so node data follow their labels even in
// a file whose tramos were reversed after it was saved; a row whose label is
// not a node of the tramos gives its data to the node at its position when
// that node's label has no row.  A ground elevation stored as an empty
// cell, and that of a node without a row, reads as 0 never given
// (CotaTerrenoVacia).  On failure the model is left as it was.  The file is
// held from then on (ArchivoAbierto); one moved or deleted while held is
// read from the connection that holds it, its fingerprint kept.
ResultadoArchivo LeerProyectoAcueducto(ModeloAcueducto& m = ElAcueducto());

// Rewrites the three tables from the model in one transaction: it either
// completes or leaves the file as it was.  Clears DatosAcueductoModificados
// only on success.  Lengths and elevations are stored rounded to 2
// decimals, diameters and demands to 3; the model keeps full precision.  A
// ground elevation never given is stored as an empty cell (Null), which a
// reader that does not tell it apart takes for 0, as files always did.
// Written through ArchivoAbierto::EscribaEnSuLugar.  Refused before
// anything is written: a file protected against writing
// (TextoProtegidoContraEscritura) and a file another program changed, cut
// or replaced since the model read it or last wrote it (TextoModificadoPorOtroPrograma,
// ModificadoPorOtro): the other program's work is never overwritten; a
// file moved or deleted since (TextoMovidoOEliminado, ModificadoPorOtro
// too) is not made again where it was.  A model that never read the file
// has nothing to compare and writes it.
ResultadoArchivo SalvarProyectoAcueducto(ModeloAcueducto& m = ElAcueducto());

// Writes the model whole as a new network file `destino`: a whole copy of
// the current file as the program holds it (also when it was moved,
// deleted or replaced since; from the template Imagen/Malla.orv of the
// program folder when nothing is held, or the held file was cut, with
// every table it still yields), the model written over its tables; it takes
// its name only once complete: on failure `destino` is as it was and
// Mensaje gives the reason (without a heading of its own).  The current
// file is never touched; its own name is refused while a file stands there
// (NombrePropioOcupado).  On success `destino` is the model's file from
// then on (ArchivoAbierto::EscribaComo: its path, title, held connection and
// fingerprint) and DatosAcueductoModificados is cleared.
ResultadoArchivo SalvarProyectoAcueductoComo(ModeloAcueducto& m, const QString& destino);

}  // namespace orv
