// ArchivosTemporales.cpp — naming, holding, replacing and clearing away the
// program's temporary files (see the header for the rules).
#include "ArchivosTemporales.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

const QLatin1String Prefijo(".~orv-");
const QLatin1String Sufijo(".tmp");
constexpr int LetrasAzar = 12;

// When this run began: a file of the pattern made later is this run's own.
struct timespec MarcaInicio() {
    struct timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}
const struct timespec InicioEjecucion = MarcaInicio();

bool AntesDelInicio(const struct timespec& t) {
    return t.tv_sec < InicioEjecucion.tv_sec ||
           (t.tv_sec == InicioEjecucion.tv_sec && t.tv_nsec < InicioEjecucion.tv_nsec);
}

QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

QString TextoSistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QString NombreAzar() {
    static const char letras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString n = Prefijo;
    for (int i = 0; i < LetrasAzar; ++i) n += QLatin1Char(letras[QRandomGenerator::global()->bounded(36)]);
    return n + Sufijo;
}

void Avise(const char* paso, const QString& ruta) {
    if (ObservadorReemplazo()) ObservadorReemplazo()(paso, ruta);
}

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

bool ProtegidoContraEscritura(const QString& ruta) {
    const QByteArray r = Nativo(ruta);
    struct stat st{};
    if (::stat(r.constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(r.constData(), W_OK) != 0;
}

QString TextoProtegidoContraEscritura() { return QStringLiteral("El archivo está protegido contra escritura."); }

bool EsNombreTemporal(const QString& nombre) {
    if (nombre.size() != Prefijo.size() + LetrasAzar + Sufijo.size()) return false;
    if (!nombre.startsWith(Prefijo) || !nombre.endsWith(Sufijo)) return false;
    for (int i = Prefijo.size(); i < Prefijo.size() + LetrasAzar; ++i) {
        const QChar c = nombre.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

QString NombreTemporalNuevo(const QString& carpeta) {
    const QDir d(carpeta);
    QString ruta;
    do {
        ruta = d.filePath(NombreAzar());
    } while (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink());
    return ruta;
}

int RetireTemporalesAnteriores(const QString& carpeta) {
    const QDir d(carpeta);
    if (carpeta.isEmpty() || !d.exists()) return 0;
    int retirados = 0;
    const QStringList nombres = d.entryList(QStringList{Prefijo + QLatin1Char('*') + Sufijo},
                                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nombre : nombres) {
        if (!EsNombreTemporal(nombre)) continue;
        const QByteArray ruta = Nativo(d.filePath(nombre));
        struct stat antes{};
        if (::lstat(ruta.constData(), &antes) != 0 || !S_ISREG(antes.st_mode) || antes.st_uid != ::geteuid() ||
            !AntesDelInicio(antes.st_mtim))
            continue;
        const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat abierto{};
        // Nobody holds it, and it is still the file looked at.
        if (::fstat(fd, &abierto) == 0 && abierto.st_dev == antes.st_dev && abierto.st_ino == antes.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(ruta.constData()) == 0)
            ++retirados;
        ::close(fd);
    }
    return retirados;
}

std::function<void(const char*, const QString&)>& ObservadorReemplazo() {
    static std::function<void(const char*, const QString&)> f;
    return f;
}

// ---- ArchivoTemporal --------------------------------------------------------------------------

ArchivoTemporal::ArchivoTemporal(const QString& destino) : destino_(QFileInfo(destino).absoluteFilePath()) {
    const QString carpeta = QFileInfo(destino_).absolutePath();
    RetireTemporalesAnteriores(carpeta);
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura();
        return;
    }
    for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
        ruta_ = QDir(carpeta).filePath(NombreAzar());
        fd_ = ::open(Nativo(ruta_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = TextoSistema(errno);
        ruta_.clear();
        return;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

ArchivoTemporal::ArchivoTemporal(const QString& destino, const QString& existente)
    : destino_(QFileInfo(destino).absoluteFilePath()), ruta_(QFileInfo(existente).absoluteFilePath()) {
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura();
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
    if (fd_ < 0) error_ = TextoSistema(errno);
}

ArchivoTemporal::~ArchivoTemporal() {
    if (archivo_) archivo_->close();
    if (fd_ < 0) return;
    if (!reemplazado_) ::unlink(Nativo(ruta_).constData());
    ::close(fd_);
}

QFile& ArchivoTemporal::Archivo() {
    if (!archivo_) {
        archivo_ = std::make_unique<QFile>();
        if (fd_ >= 0) archivo_->open(fd_, QIODevice::ReadWrite, QFileDevice::DontCloseHandle);
    }
    return *archivo_;
}

bool ArchivoTemporal::Reemplace() {
    if (fd_ < 0 || reemplazado_) {
        if (error_.isEmpty()) error_ = TextoSistema(EBADF);
        return false;
    }
    if (archivo_ && archivo_->isOpen() && !archivo_->flush()) {
        error_ = archivo_->errorString();
        return false;
    }
    // Protected while it was being written: it stays as it is.
    if (ProtegidoContraEscritura(destino_)) {
        protegido_ = true;
        error_ = TextoProtegidoContraEscritura();
        return false;
    }
    // A replaced file keeps its permission bits, a new one follows the
    // umask, whatever the writer made of its temporary file.
    struct stat actual{};
    const mode_t modo = ::stat(Nativo(destino_).constData(), &actual) == 0 && S_ISREG(actual.st_mode)
                            ? (actual.st_mode & 07777)
                            : ModoArchivoNuevo();
    if (::fchmod(fd_, modo) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    // The data reach the disk before the name does: a power loss leaves
    // the old file or the new one, never an empty one under its name.
    if (::fsync(fd_) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    Avise("archivo", ruta_);
    if (::rename(Nativo(ruta_).constData(), Nativo(destino_).constData()) != 0) {
        error_ = TextoSistema(errno);
        return false;
    }
    reemplazado_ = true;
    Avise("renombre", destino_);
    const QString carpeta = QFileInfo(destino_).absolutePath();
    const int dir = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool ReemplaceContenido(const QString& destino, const QByteArray& contenido, QString* error) {
    ArchivoTemporal temporal(destino);
    QFile& archivo = temporal.Archivo();
    bool ok = temporal.Abierto() && archivo.isOpen();
    QString motivo = temporal.Abierto() ? archivo.errorString() : temporal.Error();
    if (ok && archivo.write(contenido) != contenido.size()) {
        ok = false;
        motivo = archivo.errorString();
    }
    if (ok && !temporal.Reemplace()) {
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
