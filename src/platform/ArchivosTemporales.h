// ArchivosTemporales.h — the program's temporary files, and the safe
// replacement of a file through one of them.
//
// Every temporary file the program writes is named by one pattern:
//
//     .~orv-XXXXXXXXXXXX.tmp     (twelve lower-case letters or digits)
//
// A writer makes it in the folder of the file it will replace (so the final
// rename never crosses file systems and is atomic), fills it, flushes it to
// disk, renames it over the target and flushes the folder.  While it is
// being written the file is held under an exclusive lock (flock), which the
// system drops when the program ends, however it ends.
//
// A file of that name that nobody holds, older than this run and owned by
// this account, is a leftover of an interrupted write (a killed export, save
// or compaction): it is removed the next time the program writes into that
// folder, and at start-up in the data folder's own folders, in the system's
// temporary folder (see CarpetaTrabajoPrivada) and in every other folder a
// temporary file was made in (see AnoteCarpetaEscritura).  No other file
// is ever touched: a name that only looks like the pattern, a folder or a
// link of that name, another account's file, a file still held.
//
// A temporary file is a whole copy of what it will replace, lying in a
// folder other accounts may read: it is made for this account alone
// (ModoCopiaTrabajo, less the umask), whatever the file it replaces
// grants, and gets that file's rights only as it takes its name.
#pragma once

#include "Progreso.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/types.h>

namespace orv {

// The mode every temporary file is made with (0600): never more readable
// than the file it replaces, nor by another group than that file's.
mode_t ModoCopiaTrabajo();

// A replaced file keeps its permission bits and its access list (POSIX
// ACL); a new one gets those of any new file in its folder (the folder's
// default access list where it has one, otherwise 0666 less the umask),
// whichever way its temporary file was made; a new name of the pattern
// (another writer's working copy) keeps ModoCopiaTrabajo().
//
// A file that is protected against writing (no write permission for
// anyone, or none for this account) is never written, whoever runs the
// program (the administrator too): every writer refuses it the same way,
// with the text below.  The writers through a temporary file refuse it
// here; the writers of a database in place (a project's or a network's
// save, the analysis' branch fields, a compaction) ask the same rule before
// they write, and a connection opened on such a file reads it only
// (Conexion::Abrir), so no other write reaches it either.

// Whether an existing `ruta` is protected against writing (false when it
// does not exist): the one rule of every writer of a user's file.
bool ProtegidoContraEscritura(const QString& ruta);
// "El archivo está protegido contra escritura."
QString TextoProtegidoContraEscritura();
// The same for the file `ruta`, with why when the system tells it (a disk
// mounted read-only): "...escritura.\nDetalle: el disco es de solo lectura".
// Every writer that refuses a file by the rule gives this one.
QString TextoProtegidoContraEscritura(const QString& ruta);
// "No se pudo completar la escritura (¿disco lleno o sin permiso?).": the
// reason of a write that fell short when nothing tells why.
QString TextoEscrituraIncompleta();
// Why a write of a file fell short, as a sentence that ends a message: the
// one rule of every writer of a user's file.  The system's reason where the
// writer has it (`error`, an errno value: "El archivo excede el tamaño
// permitido." for the account's file-size limit, "No queda espacio en el
// disco." for a full disk...); where it has none (0: a library that keeps
// the system's answer to itself), the limit the write ran into as the
// system shows it: a disk of `carpetas` (and the temporary folder, where
// the libraries keep their working files) with no room left, or a
// file-size limit on the account; otherwise TextoEscrituraIncompleta().
QString MotivoEscrituraIncompleta(int error = 0, const QStringList& carpetas = {});
// Whether the disk holding `ruta` (a file or a folder) has no room left to
// this account: no block it may write (not even those the administrator
// keeps are free to another account), or no file it may make.
bool DiscoSinSitio(const QString& ruta);

// The reason of a failed system call in Spanish (a full disk, a file larger
// than allowed, a quota, a read-only disk...; see Textos.h).
QString TextoErrorSistema(int numero);

// The file a write to `ruta` replaces: `ruta` itself (absolute), or, when
// it is a symbolic link, the file the link names, through a chain of links
// (a link naming a file that does not exist yet names where the file will
// be made).  The link stays a link; the temporary file lies beside the
// file named and the rename happens there.  Empty for a loop of links.
QString DestinoReal(const QString& ruta);

// Whether `nombre` (a file name, no folder) follows the pattern above.
bool EsNombreTemporal(const QString& nombre);

// A new name of the pattern in `carpeta` that no file has yet (the file is
// not created: a writer that creates its target itself, such as a database
// copy, takes the name; everything else uses ArchivoTemporal).
QString NombreTemporalNuevo(const QString& carpeta);

// Whether `nombre` is a leftover of the pattern: a temporary file, or one
// of the files the database engine keeps beside a database it writes
// (the name followed by "-journal", "-wal" or "-shm").
bool EsRestoTemporal(const QString& nombre);

// Removes the leftovers of earlier runs in `carpeta` (see above, and the
// picture folders below); returns how many went.  A leftover goes only
// when it is a regular file of this account with no other name and nobody
// holds it: no lock on it of any kind (flock, POSIX record locks, open file
// description locks) and no other process with it open or mapped (as /proc
// shows them: every process to the administrator, a user's own to a user;
// every process is looked at once per clean-up, for all its leftovers
// together, however many they are), and only when its name still names the
// very file that was checked, looked at again, opened and locked, just
// before it is removed.  In the system's temporary folder it looks only at
// the names of the pattern and at the private working folders: a private
// folder of this account that nobody holds (no lock on it: a running copy
// of the program holds its own), made before this run, is cleared of the
// program's leftovers the same way and then removed when nothing else is
// left in it.
int RetireTemporalesAnteriores(const QString& carpeta);

// The folders temporary files were made in, outside the data folder and
// the system's temporary folder (a Save As into a shared folder, an export
// onto a stick): a write killed there leaves its copy where only a write
// into that same folder would otherwise find it.  Each such folder (as the
// system names it, links resolved) is noted once, before the copy is made,
// in the data folder's list "Temporales/CarpetasEscritura.lst" (this
// account's alone); nothing is noted while the data folder has no
// "Temporales".
void AnoteCarpetaEscritura(const QString& carpeta);
// The start-up's clean-up of the folders noted: each is cleared as above
// (RetireTemporalesAnteriores), never reached through a link in its own
// name (a folder a link now stands for is skipped), and stays noted only
// while it still holds a name of the pattern (the write of a copy of the
// program still running).  `datos` is the data folder.  Returns how many
// leftovers went.
int RetireTemporalesCarpetasAnotadas(const QString& datos);
// The list's path for the data folder `datos`.
QString ListaCarpetasEscritura(const QString& datos);

// Test seam: told of each leftover just before that last look.
std::function<void(const QString& nombre)>& ObservadorRetiro();

// The working files of this run (the spreadsheet writer's, and those the
// spreadsheet library keeps while it writes) lie in a folder private to
// the account, made for the run in the system's temporary folder
// (QDir::tempPath()) under a new name of the pattern
//
//     .~orv-trabajo-XXXXXXXXXXXX     (twelve lower-case letters or digits)
//
// the way mkdtemp makes one: a name nothing had (no file, folder or link
// of it), mode 0700, opened without following links and checked to be
// this account's folder, and held (flock) for as long as the run lasts.
// That folder is shared with every other account: nothing in it that
// another account could have made (a name, a link, a pipe) is followed or
// trusted; the program only ever makes new names there.  The folder goes
// when the run ends; one left by a killed run goes at the next start-up,
// with the program's own leftovers in it, once nothing holds it (see
// RetireTemporalesAnteriores; a folder that holds anything else stays).
//
// The folder of this run (made on first use; again when the system's
// temporary folder changed or the folder is gone); empty when it cannot
// be made, and then TextoSinCarpetaTrabajo() says why.
QString CarpetaTrabajoPrivada();
// "No se pudo crear la carpeta de trabajo en la carpeta temporal <folder>:
// <reason>."
QString TextoSinCarpetaTrabajo();
// The same folder in the system's form for a library that takes a C
// string (it stays valid for the whole run); null when it cannot be made.
const char* CarpetaTrabajoNativa();
// Whether `nombre` (no folder) follows the pattern of those folders.
bool EsCarpetaTrabajo(const QString& nombre);

// The spreadsheet writer's working file in the private folder: the
// workbook as the library writes it is a temporary file of the pattern
// made for it, and the pictures the library reads lie in a picture folder
// (below) made for it, ".~orv-libro_imagenes_XXXXXXXXXXXX".  An export
// killed before its end leaves them there.  Empty when the private folder
// cannot be made (a writer made for an empty path fails with
// TextoSinCarpetaTrabajo()).
QString ArchivoTrabajoLibro();

// The pictures written beside a file (an HTML page's): each written version
// of the file gets a folder of its own,
//
//     <file name>_imagenes_XXXXXXXXXXXX     (twelve lower-case letters or digits)
//
// named in the file's text, in which the program's files are named
// "imagen" followed by three or more digits and ".png".  The folder is made
// before the file's temporary file is written and kept once that has
// taken the file's place; then the folders of the earlier versions go.  A
// folder the file does not name, nobody holds, older than this run and
// holding nothing but the program's pictures is a leftover of an
// interrupted write: the clean-up above removes each picture in it as it
// removes a leftover file, then the folder; when a picture is held, the
// folder stays whole, whatever the number of its pictures.  Whether the
// file names a folder is read from the file, once for all its folders,
// only when it is a regular file (never through a link) of at most 256 MiB;
// a folder beside anything else is kept.
bool EsCarpetaImagenes(const QString& nombre, QString* archivo = nullptr);
bool EsImagenPropia(const QString& nombre);

class CarpetaImagenes {
public:
    // A new, empty picture folder for `archivo` (for the file it names, when
    // it is a link), held from construction; this account's alone until
    // Conserve() opens it to those who may read the file.
    explicit CarpetaImagenes(const QString& archivo);
    // Not kept: the program's pictures in it and the folder go.
    ~CarpetaImagenes();
    CarpetaImagenes(const CarpetaImagenes&) = delete;
    CarpetaImagenes& operator=(const CarpetaImagenes&) = delete;

    bool Abierta() const { return fd_ >= 0; }
    const QString& Ruta() const { return ruta_; }
    QString Nombre() const;
    QString Error() const { return error_; }
    // Flushes the pictures written into the folder, and the folder, to disk
    // (before the file that names them takes its place).
    bool Sincronice();
    // Called once the version of the file that names this folder has taken
    // its place: the folder stays (unless it is empty), readable by the
    // group and the others that may read the file, the earlier
    // versions' folders that nobody holds go.
    void Conserve();

private:
    QString archivo_;
    QString ruta_;
    QString error_;
    int fd_ = -1;
    bool conservada_ = false;
};

// Test seam: told of each durable step of a replacement, in order:
// "archivo" (the temporary file flushed), "renombre" (it took the target's
// name), "carpeta" (the folder flushed), with the path concerned.
std::function<void(const char* paso, const QString& ruta)>& ObservadorReemplazo();

// How far a replacement goes to reach the disk.  Either way the file takes
// its name whole, at once, for this program and every other.
enum class Vaciado {
    // The file and its folder flushed: a power loss leaves the old file or
    // the new one under the name, never a part of one.
    Duradero,
    // Not flushed: for the program's scratch files, made again from their
    // templates at every start, whose loss to a power cut costs nothing.
    Borrador,
};

// A temporary file beside `destino` (beside the file it names, when it is a
// link: see DestinoReal), created (empty) and held from construction.
// Destroyed without Reemplace(), it is removed, and with it the journal the
// database engine left beside it (a database written into it whose last
// write failed where it could not be undone).
//
// Whatever writes the bytes, a write that did not complete is a failure:
// the device Archivo() remembers how far the bytes handed to it reach and
// any write it could not complete, and the file on disk must be that long
// before it may take the target's place.
class ArchivoTemporal {
public:
    explicit ArchivoTemporal(const QString& destino);
    // Takes over an existing temporary file of the pattern (made under
    // NombreTemporalNuevo by another writer) to replace `destino` with it.
    ArchivoTemporal(const QString& destino, const QString& existente);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

    bool Abierto() const { return fd_ >= 0; }
    // The target is protected against writing: nothing was made (a taken
    // over file is removed) and Error() says so.
    bool Protegido() const { return protegido_; }
    // Not made for want of room or of a resource, not because its folder
    // refuses it: a disk with no room for another file, a quota, the
    // account's or the system's limit of open files, no memory.  The
    // reason to give is then the system's (FalloSistema()), not the
    // folder's rights.
    bool SinRecursos() const {
        return !Abierto() &&
               (fallo_ == ENOSPC || fallo_ == EDQUOT || fallo_ == EMFILE || fallo_ == ENFILE || fallo_ == ENOMEM);
    }
    const QString& Ruta() const { return ruta_; }
    const QString& Destino() const { return destino_; }
    QString Error() const { return error_; }
    // The open file, for writers that write to a device.
    QFile& Archivo();

    // Flushes what Archivo() holds and checks that every byte handed to it
    // is in the file (no write failed, the file is as long as the bytes
    // written reach); otherwise false and Error() says why.  Reemplace()
    // checks it first.
    bool EscrituraCompleta();
    // The system's error of the last write that fell short, or of the
    // file's making when it could not be made (0 when none was told), for
    // MotivoEscrituraIncompleta.
    int FalloSistema() const { return fallo_; }

    // Flushes the file to disk, renames it over the target and flushes the
    // folder.  On failure the target is as it was and Error() says why.
    // With `aviso`, the data go to disk a few megabytes at a time, each
    // piece told (bytes on disk of the file's size), so that a large file's
    // flush, seconds on a busy disk, is heard as it goes; the flush of the
    // whole file follows as without it.
    // With Vaciado::Borrador nothing is flushed: the file only takes the
    // target's name.
    bool Reemplace(const AvisoProgreso& aviso = {}, Vaciado vaciado = Vaciado::Duradero);

private:
    bool PongaDerechos();

    QString destino_;
    QString ruta_;
    QString error_;
    int fd_ = -1;
    int fallo_ = 0;
    bool reemplazado_ = false;
    bool protegido_ = false;
    std::unique_ptr<QFile> archivo_;
};

// Writes `contenido` as the whole of `destino` through an ArchivoTemporal;
// on failure `destino` is as it was and `error` says why.
// `vaciado` as for ArchivoTemporal::Reemplace.
bool ReemplaceContenido(const QString& destino, const QByteArray& contenido, QString* error = nullptr,
                        Vaciado vaciado = Vaciado::Duradero);

// Copies the file `origen` whole as `destino` through an ArchivoTemporal:
// `destino` is replaced only once the whole copy is on disk, keeps its
// permission bits, and is refused when protected against writing (`error`
// then holds TextoProtegidoContraEscritura()).  Without `reemplazar` an
// existing `destino` is never replaced (the copy fails).  On failure
// `destino` is as it was and `error` says why.  A file copied onto itself
// stays as it is.  `vaciado` as for ArchivoTemporal::Reemplace.
bool CopieArchivoEntero(const QString& origen, const QString& destino, QString* error = nullptr,
                        bool reemplazar = true, Vaciado vaciado = Vaciado::Duradero);

// Files the program created in the temporary folder during this run.
class ArchivosTemporalesPrograma {
public:
    void Registre(const QString& ruta);
    // Deletes the registered files that still exist; returns how many went.
    int Vacie();
    const QStringList& Creados() const { return creados_; }
    void Olvide() { creados_.clear(); }

private:
    QStringList creados_;
};
ArchivosTemporalesPrograma& ArchivosTemporales();

}  // namespace orv
