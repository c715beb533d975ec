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
#include "platform/EtapasRelleno.h"
#include "platform/FotosDiferidas.h"
#include "platform/Progreso.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace orv {

// "ImgPiezas" or "ImgConexiones".
QString TablaImagenes(ClaseEntrada clase);

// What the current record of a picture table says about its key, judged on
// the headers of its picture without reading the picture.
struct FotoLeida {
    enum Estado {
        SinFoto,    // ExisteFoto false (or Null), or Foto Null: the key has no picture
        ConFoto,    // the headers of a BMP file that agree with its length: `foto`
        Ilegible,   // ExisteFoto true but the bytes are not a readable BMP
    } estado = SinFoto;
    // Where the picture of a ConFoto key lies: read when it is shown, and
    // decoded into the kept pictures under their one bound.
    FotoDiferida foto;
    // ConFoto: the stored bytes are already what the BMP writer makes.
    bool comoEscritor = false;
    QImage Imagen() const { return estado == ConFoto ? foto.Imagen() : QImage(); }
};
FotoLeida LeaFotoRegistro(const Recordset& tabla);

enum class ResultadoRelleno {
    Rellenada,       // the table now holds one row per catalogue entry
    CatalogoVacio,   // the catalogue has no entry: the table was left as it was
    Fallo,           // the rewrite failed and was undone: the table is as it was
};

// How a refill runs its work in the engine.
struct EjecucionRelleno {
    // Runs the work given to its end (on another thread while the caller's
    // windows keep painting, or on the calling one); empty: on the calling
    // thread.  The work touches the project's connection alone, which no
    // one else may use meanwhile; `aviso` and `paso` are then heard on the
    // thread that runs it.
    std::function<void(const std::function<void()>& trabajo)> enFondo;
    // Heard as each step begins, after `aviso` said where it starts: where
    // it will end, in the same units.  A step the engine cannot report on
    // (the deletion of the old rows, one large row, the commit) lies
    // between the two.
    std::function<void(qint64 hasta)> paso;
};

// Refills the picture table of the class from the catalogue: all rows
// deleted, then one row per catalogue entry in key order with its key, its
// ExisteFoto and its Foto.  Each field is judged on its first bytes and
// its length by the rule the screens and the reports follow
// (JuzgueInicioFoto): a field that is no picture (bytes of another kind,
// a cut or damaged BMP, garbage of any length, a Foto whose ExisteFoto
// says there is none) becomes none, Null with ExisteFoto 0, and is never
// read past its headers.  The shared recordset of the catalogue
// (TablaPiezas / TablaConexiones) is opened afresh and left on its first
// record; the pictures are copied from the catalogue's file inside the
// engine, in one transaction (a failure leaves the table as it was), and
// `aviso` hears the work done, the deletion of the old rows, every row
// and the commit each a step of its own.  A catalogue whose table is a
// view or carries a trigger is refused.
ResultadoRelleno RellenarImagenesProyecto(Conexion& proyecto, EstadoBasesDatos& bd, ClaseEntrada clase,
                                          QString* error = nullptr, const AvisoProgreso& aviso = {},
                                          const EjecucionRelleno& ejecucion = {});

// A test stands in for a slow disk through FijeDemoraRelleno (EtapasRelleno.h):
// a refill says its beginning, the deletion of the old rows, each row
// copied (its rank from 0) and the commit.

// True when the picture table of the class holds no row (or is missing).
bool ImagenesProyectoVacias(Conexion& proyecto, ClaseEntrada clase);

// The picture a branch save writes for one key.  Keys whose picture is not
// known (it could not be read) are left out by the caller.
struct FotoClave {
    int clave = 0;
    QImage imagen;        // null: the key has no picture (Foto Null, ExisteFoto false)
    bool agregar = false; // a key the table has no row for gets one (a catalogue
                          // entry placed after the project copied the pictures)
    // A stored picture given in place of `imagen` (read now, where it lies):
    // written as ComoCodifiqueBmp gives it (its own bytes when they are
    // already that).  One that cannot be read leaves the key as it is.
    FotoDiferida foto = {};
};

// Rewrites, in one transaction, the row of each key given (its first row,
// as a search by key finds it, named by its key at the moment it is
// written): Foto = the picture as a BMP file and ExisteFoto true, or Foto
// Null and ExisteFoto false.  A key without a row is skipped, unless
// `agregar` asks for its row to be added with the picture.  Returns false,
// with the reason, when the rewrite failed and was undone.
bool EscribaFotosClaves(Conexion& proyecto, ClaseEntrada clase, const std::vector<FotoClave>& fotos,
                        QString* error = nullptr);

// Opens the picture table of the class on the project for the screens:
// the pictures stay in the file, each row named by its key.
void AbrirTablaImagenes(Conexion& proyecto, Recordset& tabla, ClaseEntrada clase);

// Counts the successful rewrites of the picture tables, so that a reader
// that keeps pictures knows when to read them again.
int RevisionImagenesProyecto();

// The pictures of one table by key: which key has one and where it lies,
// judged on the headers of each picture (read once, when the table is
// loaded) and never on the pictures themselves, which are read only when a
// screen draws them.  Not the catalogue's CacheFotos: the program links
// both, and two classes of one name in one namespace would share their
// inline members.
class FotosTabla {
public:
    // Reads every record of the open picture table anew (forgets what was
    // kept); the first row of a key wins, as a search by key finds it.  The
    // catalogue's tables name their key field ClavePieza / ClaveConexion.
    void Cargar(Recordset& tabla, const QString& campoClave = QStringLiteral("Clave"));
    void Olvidar() { fotos_.clear(); cargada_ = false; }
    bool Cargada() const { return cargada_; }
    // The key's state; null for a key without a row.
    const FotoLeida* Foto(int clave) const;
    bool Existe(int clave) const { return fotos_.contains(clave); }
    // Keeps what a save wrote for the key; a key without a row is kept only
    // when the save added its row (`agregada`).
    void Fijar(int clave, const FotoLeida& foto, bool agregada = false);
    int Filas() const { return static_cast<int>(fotos_.size()); }

private:
    QHash<int, FotoLeida> fotos_;
    bool cargada_ = false;
};

// The picture shown for a key: the project's own, else the catalogue's;
// empty when neither has one, or when the project's cannot be read (it is
// then never replaced by the catalogue's).
FotoDiferida FotoParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave);

}  // namespace orv
