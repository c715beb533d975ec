// ArchivoAbierto.h — the current file of a project or a network, held open
// from the moment it becomes current until another file becomes current or
// the program deletes it.
//
// The file is read whole into memory and written back minutes or hours
// later; meanwhile another program may move, delete, cut, replace or change
// it.  While it is held, the program still has it: a Save As starts from
// what is held (never from what stands under the name now), and every
// write in place goes through EscribaEnSuLugar, which first asks the
// fingerprint (HuellaArchivo.h) and whether the file still reads as its
// kind, so a file taken away or changed is never written silently.  Both
// kinds of file (building projects, town networks) and every screen go
// through these few operations; none closes or reopens the connection
// itself.
#pragma once

#include "platform/BaseDatos.h"
#include "platform/HuellaArchivo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

// What a file of one kind holds: the tables its model is written into (a
// file that lacks one, or cannot read one, is not of its kind), and the
// tables that hold its pictures, which only the file itself carries.
struct ClaseArchivo {
    QStringList Tablas;
    QStringList Imagenes;
    QString Nombre;   // "el proyecto", "la red": as a sentence names the file
};

// How a write in place ended.
enum class EscrituraEnSuLugar {
    Hecha,
    Ajena,   // another program moved, deleted, cut, replaced or changed the file: nothing written, another name is
             // offered; or it put another file under the name while the write ran: what was written is only in the
             // file held, which a Save As writes whole
    Fallo,   // refused or failed for a reason of its own; nothing written
};

class ArchivoAbierto {
public:
    QString Ruta;           // the current file, absolute; empty: none
    QString Titulo;         // its file name, as the captions show it; empty: none
    HuellaArchivo Huella;   // the file as the program last read or wrote it

    ArchivoAbierto();
    ArchivoAbierto(const ArchivoAbierto&) = default;
    ArchivoAbierto(ArchivoAbierto&&) = default;
    // A model read anew takes the place of the one shown: those who follow
    // the held name (SeguidorTitulo) are told when it changes.
    ArchivoAbierto& operator=(const ArchivoAbierto& otro);
    ArchivoAbierto& operator=(ArchivoAbierto&& otro);

    // The held connection.  Copies of a model share it: they stand for the
    // same open file.
    Conexion& Base() const { return *base_; }

    // `ruta` becomes the current file: its name and title, held open, its
    // fingerprint taken.  The file held before is released, unless it is
    // this one (then it stays held).  A file that cannot be opened leaves
    // nothing held; reading it tells the user why.
    void HagaActual(const QString& ruta);
    // The file the user chose to open becomes current as HagaActual makes
    // it, unless a file the engine keeps beside it is refused
    // (AcompananteAjeno): then nothing changes (the current file, its name
    // and its connection stay) and false is returned with the refusal in
    // `motivo`.
    bool Elija(const QString& ruta, QString& motivo);

    // Whether the held connection holds the current file: open on its
    // name, and the file there is still the one the fingerprint was taken
    // of, or nothing is there any more (moved or deleted while held).
    bool Retiene() const;

    // The connection a command reads the current file through: the held
    // one while it holds the file (also when it was moved or deleted
    // since), otherwise the file under the name, opened and held anew.
    // The fingerprint is taken anew (AnoteLectura).
    Conexion& ParaLeer();
    // Before the file is read through Base(): the fingerprint is taken
    // anew, unless the file it was taken of was moved, deleted or replaced
    // under its name since; then it stays, and the next write is refused.
    void AnoteLectura();

    using Llenado = std::function<bool(Conexion& c, QString& motivo)>;

    // Every write of the program into the current file, in its place.
    // Nothing is written, and Ajena is returned with the reason in `motivo`
    // (TextoMovidoOEliminado or TextoModificadoPorOtroPrograma), when the
    // file was moved or deleted, another file stands under its name, its
    // size, time or change counter moved under another program's hand, or
    // it no longer reads as its `clase`.  Otherwise `escriba` writes through
    // the held connection inside one transaction (`transaccionPropia`:
    // `escriba` runs outside it and keeps its own), and the fingerprint is
    // taken anew once it is done.  A file protected against writing, or a
    // failure of `escriba`, is Fallo, the file as it was.  Once written, the
    // file under the name must still be the connection's own
    // (OtroArchivoBajoSuNombre): when another program renamed another file
    // over it meanwhile, the write is Ajena (TextoReemplazadoPorOtroPrograma,
    // or TextoMovidoOEliminado when nothing stands there), the fingerprint
    // stays that of the file held, and the other program's file is left as
    // it is.
    EscrituraEnSuLugar EscribaEnSuLugar(const ClaseArchivo& clase, const Llenado& escriba, QString& motivo,
                                        bool transaccionPropia = false);

    // Save As of the file as it is held, whole (every table, the pictures
    // among them), as `destino`, replaced whole or left as it was; then
    // `destino` is the current file, held.  A held file that no longer
    // reads as its `clase` (cut or emptied by another program) has no
    // whole copy and no model to write from: nothing is written, and the
    // reason says so.  The own name is refused while the file stands there
    // (NombrePropioOcupado).  False with the reason in `motivo` (never
    // empty); the current file stays current.
    bool CopieComo(const QString& destino, const ClaseArchivo& clase, QString& motivo);

    // Save As of a model: `destino` starts as a whole copy of the file as it
    // is held (the user's own file, also when another program put another
    // under its name), `llene` writes the model over it, and the file takes
    // its name only once complete; then `destino` is the current file,
    // held, its fingerprint taken.  Where the held file itself was cut or
    // emptied (it no longer reads as its `clase`), or nothing is held, the
    // file starts from `plantilla` with every table the held file still
    // yields, and *aviso says in one sentence what could not be carried.
    // The own name is refused while the file stands there.  False with the
    // reason in *error; the current file stays.
    bool EscribaComo(const QString& destino, const ClaseArchivo& clase, const QString& plantilla,
                     const Llenado& llene, QString* error, QString* aviso = nullptr);

    // Whether the file held open (or, where none is, the one under the
    // name) reads whole as its `clase`: false once another program cut or
    // emptied it, or when there is none.  Nothing is held anew for asking.
    bool Entero(const ClaseArchivo& clase) const;
    // Whether a model read from the file or written into it through the
    // opening `apertura` of the held connection (Conexion::Apertura) stands
    // for the file held now: the connection is still that opening.
    bool ModeloDeEsta(std::uint64_t apertura) const { return apertura != 0 && Base().Apertura() == apertura; }

    // The program is about to replace or delete the file: the connection
    // lets it go (the next read opens the file under its name again).
    void Suelte();
    // No file is current any more (the program deleted it, or refused it).
    void Cierre();

    // Whether `otro` stands for the same held file: a copy of this one's
    // model (they share the connection).
    bool MismaRetencion(const ArchivoAbierto& otro) const { return base_ == otro.base_; }

private:
    void Tome(const QString& destino);
    void AviseSiCambio(const QString& rutaAntes) const;
    bool Sostiene();
    bool EscribaDesdeLoRetenido(const QString& destino, const ClaseArchivo& clase, const QString& plantilla,
                                const Llenado& llene, QString* error, QString* aviso);
    std::shared_ptr<Conexion> base_;
};

// The one source of the held file's name for whatever shows it (the
// captions of the open windows): while it lives, `aviso` is called with the
// file each time its name changes (another file becomes current, or none),
// also when the change is made through a copy of the model holding it.
// Nobody keeps a copy of the name to be told about.
class SeguidorTitulo {
public:
    SeguidorTitulo(const ArchivoAbierto& archivo, std::function<void(const ArchivoAbierto&)> aviso);
    ~SeguidorTitulo();
    SeguidorTitulo(const SeguidorTitulo&) = delete;
    SeguidorTitulo& operator=(const SeguidorTitulo&) = delete;

private:
    friend class ArchivoAbierto;
    const ArchivoAbierto& archivo_;
    std::function<void(const ArchivoAbierto&)> aviso_;
};

// Whether two file titles are the same name (blanks around and case aside).
bool MismoTitulo(const QString& a, const QString& b);

// Whether a Save As to `destino` is refused because it is the current
// file's own name (its title, or the same file reached by another path)
// while the file stands at `archivo`; where nothing stands any more the own
// name is taken, and that puts the file back.
bool NombrePropioOcupado(const QString& archivo, const QString& titulo, const QString& destino);

}  // namespace orv
