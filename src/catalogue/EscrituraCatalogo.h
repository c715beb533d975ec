// EscrituraCatalogo.h — the writes of the catalogue: saving an entry from
// its editor (SalvarPieza / SalvarConexion do their work here) and deleting
// one from its browse screen.
//
// Every write goes through the shared recordset (bound values) inside one
// transaction of BaseCatalogo: it completes, or the file stays as it was
// and the recordset is read again so that it shows the file.
//
// Saving an entry:
//  - a new entry, or an entry whose key changes, is refused when another
//    entry holds that key (ClaveDuplicada, with that entry's name);
//  - a key that is not a whole number from 1 to 10000 is refused
//    (ClaveInvalida), as is a negative or non-finite value (ValorInvalido);
//  - fixtures 1..21 keep their key and name; fittings 1..11 keep their key,
//    name, length and automatic flag: only the values the editor may change
//    are written (fixtures: the four units and the picture; fittings: the
//    picture);
//  - a fitting whose key, name and length are written becomes not automatic;
//  - a null picture stores Foto = Null and ExisteFoto = false, any other the
//    bytes of a BMP file and ExisteFoto = true.
// After a save the recordset stands on the saved entry, and Posicion is its
// place in key order (a new or re-keyed entry is placed by reading the
// table again).
#pragma once

#include "Catalogo.h"

#include <QImage>
#include <QString>

namespace orv {

struct DatosEntrada {
    double Clave = 0;         // the key box's value
    QString Nombre;
    double Valores[4] = {};   // fixtures: PrivadoTotal, PrivadoFriaCaliente, PublicoTotal,
                              // PublicoFriaCaliente; fittings: [0] LongitudEquivalente (m)
    QImage Foto;              // null: no picture
    // The stored picture is left in the file as it is (ExisteFoto then
    // follows whether Foto holds one); Foto is not looked at.
    bool FotoSinCambio = false;
};

// Cambiado: the entry's row no longer holds the key read (another program
// deleted the entry or gave its row to another): nothing was written.
// Reemplazado: the file was replaced under the open connection (moved,
// renamed over or deleted): nothing was written.
enum class ResultadoEscritura { Escrito, ClaveDuplicada, ClaveInvalida, ValorInvalido, Protegida, Cambiado, Reemplazado, Error };

struct Escritura {
    ResultadoEscritura Resultado = ResultadoEscritura::Error;
    int Posicion = 0;         // Escrito: 1-based place of the entry in key order
    QString NombreExistente;  // ClaveDuplicada: the entry that holds the key
    QString Error;            // Error: what failed
    int Numero = 0;           // Error: the database's error code (0 when none)
    bool Ok() const { return Resultado == ResultadoEscritura::Escrito; }
};

// Saves the entry: a new record when `nuevo`, else the record at `posicion`
// (only while its row still holds the key read there).
Escritura SalveEntrada(EstadoBasesDatos& e, TablaCatalogo t, bool nuevo, int posicion, const DatosEntrada& d);

// Deletes the record at `posicion`, only while its row still holds the key
// read there.  Protected keys (fixtures 1..21, fittings 1..12) are refused
// with Protegida.
Escritura EliminarEntrada(EstadoBasesDatos& e, TablaCatalogo t, int posicion);

// ---- texts of the messages ----
// "Clave de la Pieza = 7" LF name LF "Esta Clave ya Existe en la Base de Datos!"
QString MensajeClaveDuplicada(TablaCatalogo t, int clave, const QString& nombre);
// "Crear Nueva Pieza..." / "Crear Nueva Conexión..." (and "Modificar ..." in edit mode).
QString EncabezadoClaveDuplicada(TablaCatalogo t, bool nuevo);
// A key outside 1..10000.
QString MensajeClaveInvalida(TablaCatalogo t, const QString& clave);
// The error's description (MensajeFalla: its number is not shown after it).
QString MensajeError(const Escritura& r);
// The entry of `clave` was not where it was read: another program changed
// the catalogue (`eliminar`: a deletion was refused, else a save).
QString MensajeCatalogoCambiado(TablaCatalogo t, int clave, bool eliminar);
QString EncabezadoCatalogoCambiado();

}  // namespace orv
