// ArchivosTemporales.cpp — naming, holding and replacing through the
// program's temporary files, and the rule of a file protected against
// writing (see the header for the rules).
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include "Acompanantes.h"

#include "ListasAcceso.h"
#include "Textos.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace orv {

using namespace temporales;

namespace {

// The mode of a new file: 0666 less the umask.  The umask is read from the
// process's status where the system shows it, so it is never changed, not
// even for a moment, while another thread may be creating files.
mode_t ModoArchivoNuevo() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : estado.readAll().split('\n')) {
            if (!linea.startsWith("Umask:")) continue;
            bool ok = false;
            const uint m = linea.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~static_cast<mode_t>(m);
        }
    }
    const mode_t m = ::umask(022);
    ::umask(m);
    return 0666 & ~m;
}

}  // namespace

mode_t ModoCopiaTrabajo() { return S_IRUSR | S_IWUSR; }

bool ProtegidoContraEscritura(const QString& ruta) {
    const QByteArray r = Nativo(ruta);
    struct stat st{};
    if (::stat(r.constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(r.constData(), W_OK) != 0;
}

QString TextoProtegidoContraEscritura() { return QStringLiteral("El archivo está protegido contra escritura."); }

QString TextoProtegidoContraEscritura(const QString& ruta) {
    const QByteArray r = Nativo(ruta);
    if (::access(r.constData(), W_OK) != 0 && errno == EROFS)
        return TextoProtegidoContraEscritura() + QStringLiteral("\nDetalle: ") + TextoErrorSistema(EROFS);
    return TextoProtegidoContraEscritura();
}

QString TextoEscrituraIncompleta() {
    return QStringLiteral("No se pudo completar la escritura (¿disco lleno o sin permiso?).");
}

QString MotivoEscrituraIncompleta(int error, const QStringList& carpetas) {
    if (error == 0) {
        // No room left on a disk the write went to.
        QStringList donde = carpetas;
        donde << QDir::tempPath();
        for (const QString& carpeta : std::as_const(donde))
            if (DiscoSinSitio(carpeta)) {
                error = ENOSPC;
                break;
            }
    }
    if (error == 0) {
        // The account's file-size limit, which makes a write past it fail
        // whatever room the disk has.
        struct rlimit r{};
        if (::getrlimit(RLIMIT_FSIZE, &r) == 0 && r.rlim_cur != RLIM_INFINITY) error = EFBIG;
    }
    return error == 0 ? TextoEscrituraIncompleta() : ComoOracion(TextoErrorSistema(error));
}

bool DiscoSinSitio(const QString& ruta) {
    struct statvfs st{};
    if (ruta.isEmpty() || ::statvfs(Nativo(ruta).constData(), &st) != 0) return false;
    const bool administrador = ::geteuid() == 0;
    return (administrador ? st.f_bfree : st.f_bavail) == 0 || (administrador ? st.f_ffree : st.f_favail) == 0;
}

std::function<void(const char*, const QString&)>& ObservadorReemplazo() {
    static std::function<void(const char*, const QString&)> f;
    return f;
}

// ---- ArchivoTemporal --------------------------------------------------------------------------

namespace {

// The device of a temporary file: besides writing, it remembers how far
// the bytes handed to it reach and the first write it could not complete,
// for a writer (a library) that does not look at what its writes return.
class ArchivoContado final : public QFile {
public:
    qint64 Alcance() const { return alcance_; }
    int Fallo() const { return fallo_; }
    void Anote(int e) {
        if (fallo_ == 0) fallo_ = e != 0 ? e : EIO;
    }

    bool resize(qint64 largo) override {
        if (!QFile::resize(largo)) return false;
        alcance_ = std::min(alcance_, largo);
        return true;
    }

protected:
    qint64 writeData(const char* datos, qint64 largo) override {
        const qint64 desde = pos();
        errno = 0;
        const qint64 n = QFile::writeData(datos, largo);
        const int e = errno;
        alcance_ = std::max(alcance_, desde + largo);
        if (n != largo) Anote(e);
        return n;
    }

private:
    qint64 alcance_ = 0;
    int fallo_ = 0;
};

}  // namespace

ArchivoTemporal::ArchivoTemporal(const QString& destino) : destino_(destino.isEmpty() ? QString() : DestinoReal(destino)) {
    // No path: the private working folder it was to lie in could not be made.
    if (destino.isEmpty()) {
        error_ = TextoSinCarpetaTrabajo();
        return;
    }
    if (destino_.isEmpty()) {
        destino_ = QFileInfo(destino).absoluteFilePath();
        error_ = TextoSistema(ELOOP);
        return;
    }
    const QString carpeta = QFileInfo(destino_).absolutePath();
    RetireTemporalesAnteriores(carpeta);
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura(destino_);
        return;
    }
    // Noted before the copy exists, so that a write killed from here on
    // is found by the next start-up.
    AnoteCarpetaEscritura(carpeta);
    for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
        ruta_ = QDir(carpeta).filePath(NombreAzar());
        fd_ = ::open(Nativo(ruta_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ModoCopiaTrabajo());
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fallo_ = errno;
        error_ = TextoSistema(fallo_);
        ruta_.clear();
        return;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

ArchivoTemporal::ArchivoTemporal(const QString& destino, const QString& existente)
    : destino_(DestinoReal(destino)), ruta_(QFileInfo(existente).absoluteFilePath()) {
    if (destino_.isEmpty()) destino_ = QFileInfo(destino).absoluteFilePath();
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura(destino_);
        // Made to replace a file that may not be replaced: it goes, if it
        // is still the writer's own (nobody else holds it).
        const int fd = ::open(Nativo(ruta_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            struct stat st{};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(Nativo(ruta_).constData());
            ::close(fd);
        }
        return;
    }
    fd_ = ::open(Nativo(ruta_).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        errno = EBUSY;
    }
    if (fd_ < 0) {
        fallo_ = errno;
        error_ = TextoSistema(fallo_);
    }
}

ArchivoTemporal::~ArchivoTemporal() {
    if (archivo_) archivo_->close();
    if (fd_ < 0) return;
    if (!reemplazado_) {
        const QByteArray ruta = Nativo(ruta_);
        ::unlink(ruta.constData());
        // A database written into the copy leaves its journal beside it when
        // a write of the engine failed and could not be undone: with the
        // copy gone it restores nothing.  Only this account's own regular
        // files of those names go (the name is the copy's, made here).
        for (const char* compania : {"-journal", "-wal", "-shm"}) {
            const QByteArray resto = ruta + compania;
            struct stat st{};
            if (::lstat(resto.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
                ::unlink(resto.constData());
        }
    }
    ::close(fd_);
}

QFile& ArchivoTemporal::Archivo() {
    if (!archivo_) {
        archivo_ = std::make_unique<ArchivoContado>();
        if (fd_ >= 0) archivo_->open(fd_, QIODevice::ReadWrite, QFileDevice::DontCloseHandle);
    }
    return *archivo_;
}

bool ArchivoTemporal::EscrituraCompleta() {
    if (fd_ < 0) {
        if (error_.isEmpty()) error_ = TextoSistema(EBADF);
        return false;
    }
    if (!archivo_ || !archivo_->isOpen()) return true;
    auto* contado = static_cast<ArchivoContado*>(archivo_.get());
    errno = 0;
    if (!archivo_->flush()) contado->Anote(errno);
    struct stat st{};
    if (contado->Fallo() == 0 && ::fstat(fd_, &st) != 0) contado->Anote(errno);
    // Bytes that never reached the file: a short write the writer let by.
    if (contado->Fallo() == 0 && st.st_size < contado->Alcance()) contado->Anote(EIO);
    if (contado->Fallo() == 0) return true;
    fallo_ = contado->Fallo();
    error_ = TextoSistema(fallo_);
    return false;
}

// A replaced file keeps its owning group (where this account may give it),
// its permission bits and its access list; a new one gets what any new
// file in its folder gets: the folder's default access list where it has
// one, otherwise 0666 less the umask; whatever the writer made of its
// temporary file (made with ModoCopiaTrabajo(), for this account alone).
bool ArchivoTemporal::PongaDerechos() {
    const QByteArray destino = Nativo(destino_);
    struct stat actual{};
    if (::stat(destino.constData(), &actual) == 0 && S_ISREG(actual.st_mode)) {
        // The list is read from the file itself where it can be opened
        // (so mode and list are of one file), from its name otherwise.
        int viejo = ::open(destino.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat abierto{};
        if (viejo >= 0 && (::fstat(viejo, &abierto) != 0 || !S_ISREG(abierto.st_mode))) {
            ::close(viejo);
            viejo = -1;
        }
        if (viejo >= 0) actual = abierto;
        QByteArray lista;
        const bool leida = LeaListaAcceso(viejo, destino, &lista);
        const int e = errno;
        if (viejo >= 0) ::close(viejo);
        if (!leida) {
            error_ = TextoSistema(e);
            return false;
        }
        struct stat nuevo{};
        if (::fstat(fd_, &nuevo) == 0 && nuevo.st_gid != actual.st_gid) (void)::fchown(fd_, static_cast<uid_t>(-1), actual.st_gid);
        // The bits first, then the list, which carries the group's and the
        // mask's rights as they were.
        if (::fchmod(fd_, actual.st_mode & 07777) != 0 || !PongaListaAcceso(fd_, lista)) {
            error_ = TextoSistema(errno);
            return false;
        }
        return true;
    }
    // A new name of the pattern is another writer's working copy (a
    // compaction's): it keeps the mode it was made with until it takes a
    // user's file's name in turn.
    if (EsNombreTemporal(QFileInfo(destino_).fileName())) {
        if (::fchmod(fd_, ModoCopiaTrabajo()) == 0) return true;
        error_ = TextoSistema(errno);
        return false;
    }
    const int carpeta = ::open(Nativo(QFileInfo(destino_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray lista;
    const bool leida = carpeta >= 0 && ListaArchivoNuevo(carpeta, &lista);
    const int e = errno;
    if (carpeta >= 0) ::close(carpeta);
    if (!leida) {
        error_ = TextoSistema(e);
        return false;
    }
    // The list gives the bits of the mode (the umask does not count).
    if (!lista.isEmpty() ? !PongaListaAcceso(fd_, lista) : ::fchmod(fd_, ModoArchivoNuevo()) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    return true;
}

namespace {

// The file's data sent to disk piece by piece, each piece waited for and
// told; stops quietly where the file system cannot do it by pieces (the
// whole flush that follows does it all).
void EnvieADiscoPorPartes(int fd, const AvisoProgreso& aviso) {
    constexpr off_t pieza = off_t{8} << 20;
    struct stat st{};
    if (::fstat(fd, &st) != 0) return;
    const off_t total = st.st_size;
    Avise(aviso, 0, total);
    for (off_t hecho = 0; hecho < total;) {
        const off_t n = std::min<off_t>(pieza, total - hecho);
        if (::sync_file_range(fd, hecho, n,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            return;
        hecho += n;
        Avise(aviso, hecho, total);
    }
}

}  // namespace

bool ArchivoTemporal::Reemplace(const AvisoProgreso& aviso, Vaciado vaciado) {
    if (fd_ < 0 || reemplazado_) {
        if (error_.isEmpty()) error_ = TextoSistema(EBADF);
        return false;
    }
    if (!EscrituraCompleta()) return false;
    // Protected while it was being written: it stays as it is.
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura(destino_);
        return false;
    }
    // A database takes its name with the files the engine keeps beside
    // it: a name whose companions are not the user's is not taken, or the
    // next open would find someone else's journal rolled into the copy.
    if (EmpiezaComoBaseDeDatos(fd_))
        if (const QString ajeno = AcompananteAjeno(destino_); !ajeno.isEmpty()) {
            error_ = ajeno;
            return false;
        }
    // The data reach the disk before the name does: a power loss leaves
    // the old file or the new one, never an empty one under its name.
    const bool duradero = vaciado == Vaciado::Duradero;
    if (duradero) {
        if (aviso) EnvieADiscoPorPartes(fd_, aviso);
        if (::fsync(fd_) != 0) {
            error_ = TextoSistema(errno);
            return false;
        }
        Avise("archivo", ruta_);
    }
    // The file's rights, only now that nothing is left to wait for before
    // the rename: the copy is this account's alone for as long as it can
    // be left behind by a write cut short.  They reach the disk with it.
    if (!PongaDerechos()) return false;
    if (duradero && ::fsync(fd_) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    if (::rename(Nativo(ruta_).constData(), Nativo(destino_).constData()) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    reemplazado_ = true;
    Avise("renombre", destino_);
    const QString carpeta = QFileInfo(destino_).absolutePath();
    const int dir = duradero ? ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        // Some file systems cannot flush a folder; the rename stands.
        if (::fsync(dir) == 0) Avise("carpeta", carpeta);
        ::close(dir);
    }
    if (archivo_) archivo_->close();
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool ReemplaceContenido(const QString& destino, const QByteArray& contenido, QString* error, Vaciado vaciado) {
    ArchivoTemporal temporal(destino);
    QFile& archivo = temporal.Archivo();
    bool ok = temporal.Abierto() && archivo.isOpen();
    QString motivo = temporal.Abierto() ? TextoErrorArchivo(archivo) : temporal.Error();
    if (ok && archivo.write(contenido) != contenido.size()) {
        ok = false;
        motivo = temporal.EscrituraCompleta() ? TextoErrorArchivo(archivo) : temporal.Error();
    }
    if (ok && !temporal.Reemplace({}, vaciado)) {
        ok = false;
        motivo = temporal.Error();
    }
    if (!ok && error) *error = motivo;
    return ok;
}

// ---- ArchivosTemporalesPrograma ---------------------------------------------------------------

void ArchivosTemporalesPrograma::Registre(const QString& ruta) {
    const QString r = QFileInfo(ruta).absoluteFilePath();
    if (!creados_.contains(r)) creados_ << r;
}

int ArchivosTemporalesPrograma::Vacie() {
    int n = 0;
    QStringList quedan;
    for (const QString& r : creados_) {
        if (!QFileInfo::exists(r)) continue;
        if (QFile::remove(r)) ++n;
        else quedan << r;
    }
    creados_ = quedan;
    return n;
}

ArchivosTemporalesPrograma& ArchivosTemporales() {
    static ArchivosTemporalesPrograma a;
    return a;
}

}  // namespace orv
