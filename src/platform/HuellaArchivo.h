// HuellaArchivo.h — whether a database file is still the one a model was
// read from.
//
// A project or a network is read whole into memory and written back whole
// when the user saves, minutes or hours later; meanwhile another program
// (another copy of this one among them) may have written the file.  The
// model keeps the fingerprint of its file as it read it, and every write of
// the model into the file first compares it: a file changed by another
// program is never overwritten.
//
// The fingerprint is the file's identity (device and inode: a file
// replaced by another under its name is another file), its size, its time
// of modification and the database header's change counter (4 bytes at
// offset 24, which the engine raises on every write transaction), and,
// while the connection that took it stays open, the connection's data
// version (PRAGMA data_version), which changes when another connection
// writes the file and never for the connection's own writes.  So the
// program's own writes through that connection (pictures, the analysis'
// fields) never count as another program's, and a file closed between
// reading and writing is still judged by the file itself.
//
// Every write of the program into the file takes the fingerprint anew once
// it is done (EscrituraVigilada), under the file's lock, so that only what
// another program writes tells.
#pragma once

#include "BaseDatos.h"
#include "Textos.h"

#include <QString>

#include <cstdint>

namespace orv {

struct HuellaArchivo {
    QString Ruta;                  // the file, absolute; empty: none taken
    bool Existe = false;
    std::uint64_t Dispositivo = 0;
    std::uint64_t Nodo = 0;
    std::int64_t Bytes = 0;
    std::int64_t ModificadoNs = 0;
    std::uint32_t Contador = 0;    // the header's change counter
    // The opening of the connection it was taken through (Conexion::Apertura,
    // 0: none) and that connection's data version then.
    std::uint64_t Apertura = 0;
    std::int64_t Version = -1;
};

// "El archivo fue modificado por otro programa desde que se abrió.": why a
// model is not written over its file.
QString TextoModificadoPorOtroPrograma();
// (TextoMovidoOEliminado, Textos.h: "El archivo fue movido o eliminado
// desde que se abrió.": why a model is not written where its file was.)
// Why a write that ran is not taken as done: another program put another
// file under the name while it ran, so what was written went into the file
// the connection holds, which no name leads to any more.
QString TextoReemplazadoPorOtroPrograma();
// Whether a writer's reason is one of the three above: the file is another
// program's now, and the model goes under another name or nowhere.
bool MotivoDeOtroPrograma(const QString& motivo);

// Whether the file `anotada` was taken of is no longer under its name
// `ruta`: moved, renamed or deleted since (nothing there now).  A model
// whose file is gone is never written there: the user saves it under
// another name.
bool MovidoOEliminado(const HuellaArchivo& anotada, const QString& ruta);

// The file's part of the fingerprint of `ruta`, as it is now (Existe false
// when there is no file).
HuellaArchivo HuellaDe(const QString& ruta);

// Whether two fingerprints describe the same file in the same state (their
// file parts are equal).
bool MismoEstado(const HuellaArchivo& a, const HuellaArchivo& b);

// The one rule of "the same file": the same device and the same inode.
constexpr bool MismoNodo(std::uint64_t dispositivoA, std::uint64_t nodoA, std::uint64_t dispositivoB,
                         std::uint64_t nodoB) {
    return dispositivoA == dispositivoB && nodoA == nodoB;
}

// Whether two fingerprints were taken of one file (both there, and the
// same file by the rule above), whatever its state.
bool MismoNodo(const HuellaArchivo& a, const HuellaArchivo& b);

// Whether two paths name one file: the same path, or the same file reached
// by another path (a link, "..", another name of it).
bool MismoArchivo(const QString& a, const QString& b);

// The one rule of "the file under the name is still the connection's own":
// false while the file under the name the engine opened for `c` is the file
// it holds open (the inode of the descriptor it reads and writes through,
// the engine's own look); true when another file stands under the name
// (renamed over it) or none does.  A connection that holds no file says
// false.
bool OtroArchivoBajoSuNombre(const Conexion& c);
// true when another file stands under the name (renamed over it) or none
// does.  A connection that holds no file, or whose file cannot be asked,
// says false.
bool OtroArchivoBajoSuNombre(const Conexion& c, const QString& ruta);

// The fingerprint of `ruta` before a model reads it through `c`, open on it:
// the connection's data version first, then the file, so that a write by
// another program while the model reads is always seen afterwards.
HuellaArchivo TomeHuella(Conexion& c, const QString& ruta);

// One write of a model into its own file `ruta` through `c`.
//
//   EscrituraVigilada v;
//   c.IniciarTransaccion();                   // holds the file's write lock
//   if (!v.Compruebe(c, ruta, m.Huella)) ...  // refuse: v.Motivo()
//   ... write ...
//   c.ConfirmarTransaccion();
//   v.Anote(c, ruta, m.Huella);
class EscrituraVigilada {
public:
    // Inside the write transaction: false when another program wrote the
    // file since `anotada` was taken, put another file under its name, or
    // when the file was moved or deleted (whatever the connection still
    // holds open).  A fingerprint of another file, or none, knows nothing
    // of this one and lets the write go.
    bool Compruebe(Conexion& c, const QString& ruta, const HuellaArchivo& anotada);
    // Why Compruebe refused: TextoModificadoPorOtroPrograma() or
    // TextoMovidoOEliminado().
    QString Motivo() const { return motivo_; }
    // Once the transaction committed: the fingerprint of the file as this
    // write left it goes into `anotada` (when `anotada` is this file's),
    // taken under a read lock.  When another program wrote between the
    // commit and that look, `anotada` stays as it was, so the next write
    // still sees that program's change.
    void Anote(Conexion& c, const QString& ruta, HuellaArchivo& anotada);

private:
    std::int64_t version_ = -1;
    QString motivo_;
};

}  // namespace orv
