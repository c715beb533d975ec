// ImagenesProyecto.h — the project's own copy of the catalogue pictures:
// the tables ImgPiezas and ImgConexiones of the project file (Clave,
// ExisteFoto, Foto: one row per catalogue key, Foto the whole bytes of a
// BMP file or Null).  The entry screens of a branch and the branch preview
// show pictures from these tables alone; the model's load and save never
// touch them.
//
// Every rewrite runs in one transaction: a failure leaves the pictures the
// file held.  Headless: no Qt Widgets.
#pragma once

#include "EntradasRamal.h"
#include "platform/DecodificacionImagen.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <vector>

namespace orv {

// "ImgPiezas" or "ImgConexiones".
QString TablaImagenes(ClaseEntrada clase);

// What the current record of a picture table says about its key.
struct FotoLeida {
    enum Estado {
        SinFoto,    // ExisteFoto false (or Null), or Foto Null: the key has no picture
        ConFoto,    // a BMP file that decodes: `imagen`
        Ilegible,   // ExisteFoto true but the bytes are not a readable BMP
    } estado = SinFoto;
    // The picture of a ConFoto key, kept among the decoded pictures under
    // their one bound: Imagen() is the kept image or decodes it again.
    FotoGuardada foto;
    QImage Imagen() const { return estado == ConFoto ? foto.Imagen() : QImage(); }
};
FotoLeida LeaFotoRegistro(const Recordset& tabla);

enum class ResultadoRelleno {
    Rellenada,       // the table now holds one row per catalogue entry
    CatalogoVacio,   // the catalogue has no entry: the table was left as it was
    Fallo,           // the rewrite failed and was undone: the table is as it was
};

// Refills the picture table of the class from the catalogue: all rows
// deleted, then one row per catalogue entry in key order with its key, its
// ExisteFoto and its Foto, value for value.  The catalogue is read through
// its shared recordset (TablaPiezas / TablaConexiones), opened afresh and
// left on its first record.
ResultadoRelleno RellenarImagenesProyecto(Conexion& proyecto, EstadoBasesDatos& bd, ClaseEntrada clase,
                                          QString* error = nullptr);

// True when the picture table of the class holds no row (or is missing).
bool ImagenesProyectoVacias(Conexion& proyecto, ClaseEntrada clase);

// The picture a branch save writes for one key.  Keys whose picture is not
// known (it could not be read) are left out by the caller.
struct FotoClave {
    int clave = 0;
    QImage imagen;        // null: the key has no picture (Foto Null, ExisteFoto false)
    bool agregar = false; // a key the table has no row for gets one (a catalogue
                          // entry placed after the project copied the pictures)
    // A stored picture given in place of `imagen`: written as
    // ComoCodifiqueBmp gives it (its own bytes when they are already that).
    FotoGuardada foto = {};
};

// Rewrites, in one transaction, the existing rows of the given keys:
// Foto = the picture as a BMP file (as CodifiqueBmp writes it) and
// ExisteFoto true, or Foto Null and ExisteFoto false.  A key without a row
// is skipped, unless `agregar` asks for its row to be added with the picture.
// Returns false, with the reason, when the rewrite failed and was undone.
bool EscribaFotosClaves(Conexion& proyecto, ClaseEntrada clase, const std::vector<FotoClave>& fotos,
                        QString* error = nullptr);

// Counts the successful rewrites of the picture tables, so that a reader
// that keeps pictures knows when to read them again.
int RevisionImagenesProyecto();

// Pictures of one table read once and kept by key, so that showing a
// branch costs no file access; each picture is decoded when read and kept
// among the decoded pictures under their one bound (dropped ones are
// decoded again when shown).  Not the catalogue's CacheFotos: the program
// links both, and two classes of one name in one namespace would share
// their inline members (the destructor of one would take down the other).
class FotosTabla {
public:
    // Reads every record of the open picture table anew (forgets what was
    // kept); the first row of a key wins, as a search by key finds it.  The
    // catalogue's tables name their key field ClavePieza / ClaveConexion.
    void Cargar(Recordset& tabla, const QString& campoClave = QStringLiteral("Clave"));
    void Olvidar() { fotos_.clear(); cargada_ = false; }
    bool Cargada() const { return cargada_; }
    // The key's state; a key without a row reads as SinFoto with `existe` false.
    const FotoLeida* Foto(int clave) const;
    bool Existe(int clave) const { return fotos_.contains(clave); }
    // Keeps what a save wrote for the key (the picture as its BMP bytes);
    // a key without a row is kept only when the save added its row (`agregada`).
    void Fijar(int clave, const QImage& imagen, bool agregada = false);
    // The same for a stored picture as written (empty: the key has none).
    void Fijar(int clave, const FotoGuardada& foto, bool agregada = false);
    int Filas() const { return static_cast<int>(fotos_.size()); }

private:
    QHash<int, FotoLeida> fotos_;
    bool cargada_ = false;
};

// The picture shown for a key: the project's own, else the catalogue's;
// null when neither has one, or when the project's cannot be read (it is
// then never replaced by the catalogue's).
QImage FotoParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave);
// The same picture as it is stored (empty when none is shown), for holders
// that keep the picture and ask for its image when they show it.
FotoGuardada FotoGuardadaParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave);

}  // namespace orv
