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
// folder, and at start-up in the data folder's own folders.  No other file
// is ever touched: a name that only looks like the pattern, a folder or a
// link of that name, another account's file, a file still held.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

// A replaced file keeps its permission bits; a new one gets those of any
// new file (0666 less the umask), whichever way its temporary file was
// made.  A file that is protected against writing (no write permission for
// anyone, or none for this account) is never replaced: every writer refuses
// it the same way, with the text below.

// Whether an existing `ruta` is protected against writing (false when it
// does not exist).
bool ProtegidoContraEscritura(const QString& ruta);
// "El archivo está protegido contra escritura."
QString TextoProtegidoContraEscritura();

// Whether `nombre` (a file name, no folder) follows the pattern above.
bool EsNombreTemporal(const QString& nombre);

// A new name of the pattern in `carpeta` that no file has yet (the file is
// not created: a writer that creates its target itself, such as a database
// copy, takes the name; everything else uses ArchivoTemporal).
QString NombreTemporalNuevo(const QString& carpeta);

// Removes the leftovers of earlier runs in `carpeta` (see above); returns
// how many went.
int RetireTemporalesAnteriores(const QString& carpeta);

// Test seam: told of each durable step of a replacement, in order:
// "archivo" (the temporary file flushed), "renombre" (it took the target's
// name), "carpeta" (the folder flushed), with the path concerned.
std::function<void(const char* paso, const QString& ruta)>& ObservadorReemplazo();

// A temporary file beside `destino`, created (empty) and held from
// construction.  Destroyed without Reemplace(), it is removed.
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
    const QString& Ruta() const { return ruta_; }
    const QString& Destino() const { return destino_; }
    QString Error() const { return error_; }
    // The open file, for writers that write to a device.
    QFile& Archivo();

    // Flushes the file to disk, renames it over the target and flushes the
    // folder.  On failure the target is as it was and Error() says why.
    bool Reemplace();

private:
    QString destino_;
    QString ruta_;
    QString error_;
    int fd_ = -1;
    bool reemplazado_ = false;
    bool protegido_ = false;
    std::unique_ptr<QFile> archivo_;
};

// Writes `contenido` as the whole of `destino` through an ArchivoTemporal;
// on failure `destino` is as it was and `error` says why.
bool ReemplaceContenido(const QString& destino, const QByteArray& contenido, QString* error = nullptr);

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
