// Catalogo.h — the catalogue of fixtures (table Piezas) and fittings (table
// Conexiones) as its screens see it: which table is which, the fixed and
// protected keys, the check a catalogue file must pass before its screens
// use it, and the entries' pictures decoded once and kept by key.
//
// The file is DirectorioDatos + "/BDatos/BD_Piezas_Conexiones.mdb", opened
// at start-up as BaseCatalogo with its two recordsets TablaPiezas and
// TablaConexiones ordered by key (store/BaseDatosCatalogo.h).  Record n of
// a recordset is row n of its browse grid and position n of its editor.
#pragma once

#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"
#include "store/BaseDatosCatalogo.h"
#include "store/GeneralADO.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace orv {

enum class TablaCatalogo { Piezas, Conexiones };

struct DefinicionCatalogo {
    QString Tabla;            // "Piezas" / "Conexiones"
    QString CampoClave;       // "ClavePieza" / "ClaveConexion"
    QString CampoNombre;      // "NombrePieza" / "NombreConexion"
    QStringList Campos;       // every field the screens read and write
    int UltimaProtegida = 0;  // keys 1..this are never deleted (21 / 12)
    int UltimaFija = 0;       // keys 1..this keep their key and name (21 / 11)
};
const DefinicionCatalogo& Definicion(TablaCatalogo t);

// Keys of the entries: 1 to 10000 (0 in the key box means "not given").
inline constexpr int ClaveMinima = 1;
inline constexpr int ClaveMaxima = 10000;
// A whole number within ClaveMinima..ClaveMaxima.
bool ClaveEnRango(double clave);
// The key of the current record, or 0 when it is not a whole number within
// 0..ClaveMaxima (a key a foreign file may hold).
int ClaveDelRegistro(const Recordset& tabla, TablaCatalogo t);

// Names are kept upper case, trimmed, at most 50 characters.
inline constexpr int LargoNombre = 50;
QString NombreNormalizado(const QString& nombre);

// The shared recordset of a table (TablaPiezas / TablaConexiones).
Recordset& TablaDe(EstadoBasesDatos& e, TablaCatalogo t);
// (Re)opens it in key order, on its first record.  A table holding a text
// beyond the text rule is left closed: the message is returned (empty when
// it was read).
QString AbrirTablaCatalogo(EstadoBasesDatos& e, TablaCatalogo t);

// Checks that the catalogue connection is open on a database whose table
// is a real table (not a view, without triggers) with every field of the
// definition.  Returns an empty text when it can be used, else the
// message that says why (in the program's Spanish).
QString VerifiqueTablaCatalogo(const Conexion& base, TablaCatalogo t);

// ---- the file under the open connection ----
// True when the file the connection was opened on has been replaced since:
// moved, renamed over or deleted (the connection still reads the old file,
// and could not write it), by the one rule OtroArchivoBajoSuNombre.
bool ArchivoReemplazado(const Conexion& base);
// True when another program holds the file locked so that a write would
// have to wait for it (judged at once, without waiting).
bool ArchivoOcupado(const Conexion& base);
// True when nothing is under the connection's name any more: its file was
// moved or deleted (the connection still holds it whole).
bool CatalogoMovidoOEliminado(const Conexion& base);
// Opens BaseCatalogo again on the file now at its path (or at `ruta`, a
// copy saved elsewhere), and again every catalogue recordset that was open,
// in key order on its first record.
void ReabraCatalogo(EstadoBasesDatos& e, const QString& ruta = {});
// The messages of a replaced file (it is opened again; when nothing is
// under its name now, that it was moved or deleted) and of a busy one.
QString MensajeArchivoReemplazado(const QString& ruta);
QString MensajeArchivoOcupado(const QString& ruta);

// Keys of the recordset that are not whole numbers within 0..10000: how
// many records hold one (the screens warn once and show such a key as 0).
int ClavesFueraDeRango(const Recordset& tabla, TablaCatalogo t);

// ---- pictures ----
// The largest picture the catalogue takes, in pixels (checked on the
// file's header before anything is decoded).
inline constexpr qint64 MaximoPixelesFoto = MaximoPixelesImagen;
// A picture stored in a Foto field: the bytes of a whole BMP file.  Bytes
// that are not a BMP file, a damaged one or one above MaximoPixelesFoto give
// a null image.
QImage DecodifiqueFoto(const QByteArray& bytes);
// The picture of the current record when ExisteFoto is true (Null counts as
// false) and Foto holds a BMP file; else a null image.
QImage FotoDelRegistro(const Recordset& tabla);

// Where the picture of the record at `posicion` lies, to be read when it is
// shown: empty when Foto is Null, or (with `segunExisteFoto`) when
// ExisteFoto is false (Null counts as false).
FotoDiferida FotoDeRegistro(const Recordset& tabla, int posicion, bool segunExisteFoto = true);

// The pictures of the entries by key: a later request for the same key
// with the same bytes returns the picture kept among the decoded pictures
// (ImagenesRecordadas, under their one bound) without reading the bytes
// again; a picture dropped there to stay within the bound is decoded again.
// The cache keeps no bytes of its own (only what identifies them).
class CacheFotos {
public:
    QImage Foto(int clave, const QByteArray& bytes);
    // The same picture as it is stored, for holders that ask for its image
    // when they show it (a grid's cells); empty when it cannot be read.
    FotoGuardada Guardada(int clave, const QByteArray& bytes);
    void Olvidar(int clave);
    void Vaciar();
    // Pictures this cache had decoded: a key met for the first time (or with
    // new bytes), or one whose image had been dropped.
    int Decodificadas() const { return decodificadas_; }
    int Tamano() const { return static_cast<int>(fotos_.size()); }

private:
    FotoGuardada Busque(int clave, const QByteArray& bytes, QImage* imagen);
    QHash<int, FotoGuardada> fotos_;
    int decodificadas_ = 0;
};

// Module state of the catalogue screens.
struct EstadoCatalogo {
    // The 1-based position handed from a browse screen to its editor.
    int PosicionCatalogo = 1;
    CacheFotos FotosPiezas;
    CacheFotos FotosConexiones;
    CacheFotos& Fotos(TablaCatalogo t) { return t == TablaCatalogo::Piezas ? FotosPiezas : FotosConexiones; }
};
EstadoCatalogo& Catalogo();

// The picture of the current record through the cache (see FotoDelRegistro).
QImage FotoDelRegistro(const Recordset& tabla, TablaCatalogo t, CacheFotos& cache);

}  // namespace orv
