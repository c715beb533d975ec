// ArchivosTemporales.cpp — naming, holding, replacing and clearing away the
// program's temporary files (see the header for the rules).
#include "ArchivosTemporales.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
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

namespace {

bool MismoArchivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether a process other than this check (its descriptor `propio`) has the
// file open: every process's open files are looked at in /proc.  Run as the
// administrator this sees every process; run by a user it sees that user's
// own processes (the only ones the system lets it look into).
bool AbiertoPorOtro(const struct stat& archivo, int propio) {
    const pid_t yo = ::getpid();
    DIR* procesos = ::opendir("/proc");
    if (!procesos) return false;
    bool abierto = false;
    while (!abierto) {
        const dirent* p = ::readdir(procesos);
        if (!p) break;
        char* fin = nullptr;
        const long pid = std::strtol(p->d_name, &fin, 10);
        if (pid <= 0 || !fin || *fin) continue;
        char ruta[64];
        std::snprintf(ruta, sizeof ruta, "/proc/%ld/fd", pid);
        const int fds = ::open(ruta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fds < 0) continue;
        DIR* d = ::fdopendir(fds);
        if (!d) {
            ::close(fds);
            continue;
        }
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            if (pid == yo && std::strtol(e->d_name, nullptr, 10) == propio) continue;
            struct stat st{};
            if (::fstatat(fds, e->d_name, &st, 0) == 0 && MismoArchivo(st, archivo)) {
                abierto = true;
                break;
            }
        }
        ::closedir(d);
    }
    ::closedir(procesos);
    return abierto;
}

// Whether nobody holds the open file `fd`: no lock of any kind (flock,
// POSIX record locks, open file description locks) by anyone else, and
// open in no other process.
bool NadieLoTiene(int fd, const struct stat& st) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct flock candado{};
    candado.l_type = F_WRLCK;
    candado.l_whence = SEEK_SET;
    candado.l_start = 0;
    candado.l_len = 0;   // the whole file
#ifdef F_OFD_SETLK
    // An open file description lock conflicts with the record locks and the
    // description locks of every other holder, this process's included.
    if (::fcntl(fd, F_OFD_SETLK, &candado) == 0) return !AbiertoPorOtro(st, fd);
    if (errno != EINVAL) return false;
    candado = {};
    candado.l_type = F_WRLCK;
    candado.l_whence = SEEK_SET;
#endif
    // A system without them: whether another process holds a record lock.
    if (::fcntl(fd, F_GETLK, &candado) != 0 || candado.l_type != F_UNLCK) return false;
    return !AbiertoPorOtro(st, fd);
}

// The last check before a leftover goes: the name in the folder `dir`
// still names the very file that was checked (nothing was moved into its
// place meanwhile).
bool SigueSiendo(int dir, const char* nombre, const struct stat& revisado) {
    if (ObservadorRetiro()) ObservadorRetiro()(QFile::decodeName(nombre));
    struct stat ahora{};
    return ::fstatat(dir, nombre, &ahora, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(ahora.st_mode) == S_ISREG(revisado.st_mode) &&
           MismoArchivo(ahora, revisado);
}

// Whether `st` could be a leftover of an earlier run: this account's, made
// before this run began.
bool DeEjecucionAnterior(const struct stat& st) { return st.st_uid == ::geteuid() && AntesDelInicio(st.st_mtim); }

// Removes the regular file `nombre` of the folder `dir` when it is a
// leftover (see above) that nobody holds.
bool RetireArchivoSiLibre(int dir, const char* nombre) {
    struct stat antes{};
    if (::fstatat(dir, nombre, &antes, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(antes.st_mode) || !DeEjecucionAnterior(antes))
        return false;
    // Opened for writing: only then can a write lock over the whole file be
    // taken.  A file that cannot be opened so stays.
    const int fd = ::openat(dir, nombre, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat abierto{};
    const bool retirado = ::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) && MismoArchivo(abierto, antes) &&
                          NadieLoTiene(fd, abierto) && SigueSiendo(dir, nombre, abierto) && ::unlinkat(dir, nombre, 0) == 0;
    ::close(fd);   // drops the locks taken
    return retirado;
}

// Removes the picture folder `nombre` of the folder `dir` when nobody holds
// it: the program's own pictures in it go, then the folder itself if
// nothing else is left in it.  With `soloPropia`, a folder that holds
// anything else is left entirely as it is.
bool RetireCarpetaSiLibre(int dir, const char* nombre, bool soloPropia) {
    struct stat antes{};
    if (::fstatat(dir, nombre, &antes, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(antes.st_mode) || antes.st_uid != ::geteuid())
        return false;
    const int fd = ::openat(dir, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat abierta{};
    bool retirada = false;
    if (::fstat(fd, &abierta) == 0 && MismoArchivo(abierta, antes) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        !AbiertoPorOtro(abierta, fd)) {
        bool ajeno = false;
        const int lista = ::dup(fd);
        if (DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr) {
            while (soloPropia && !ajeno) {
                const dirent* e = ::readdir(d);
                if (!e) break;
                const QString n = QFile::decodeName(e->d_name);
                ajeno = n != QLatin1String(".") && n != QLatin1String("..") && !EsImagenPropia(n);
            }
            ::rewinddir(d);
            while (const dirent* e = ajeno ? nullptr : ::readdir(d)) {
                if (!EsImagenPropia(QFile::decodeName(e->d_name))) continue;
                // Each picture, like any leftover file: still the same and held by nobody.
                struct stat st{};
                if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
                    st.st_uid == ::geteuid())
                    ::unlinkat(fd, e->d_name, 0);
            }
            ::closedir(d);
        } else if (lista >= 0) {
            ::close(lista);
        }
        retirada = !ajeno && SigueSiendo(dir, nombre, abierta) && ::unlinkat(dir, nombre, AT_REMOVEDIR) == 0;
    }
    ::close(fd);
    return retirada;
}

// Whether the file `archivo` of the folder `dir` names `carpeta` (its text
// holds the folder's name, plain or as a link writes it).
bool LaNombra(int dir, const QString& archivo, const QString& carpeta) {
    const int fd = ::openat(dir, QFile::encodeName(archivo).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    const QByteArray llano = carpeta.toUtf8();
    const QByteArray enlace = QUrl::toPercentEncoding(carpeta);
    const qsizetype solape = std::max(llano.size(), enlace.size());
    QByteArray ventana;
    bool nombra = false;
    char bloque[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n <= 0) break;
        ventana.append(bloque, n);
        if (ventana.contains(llano) || ventana.contains(enlace)) {
            nombra = true;
            break;
        }
        ventana = ventana.right(solape);
    }
    ::close(fd);
    return nombra;
}

}  // namespace

bool EsImagenPropia(const QString& nombre) {
    static const QRegularExpression propia(QStringLiteral("^imagen[0-9]{3,}\\.png$"));
    return propia.match(nombre).hasMatch();
}

bool EsRestoTemporal(const QString& nombre) {
    for (const QLatin1String compania : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
        if (nombre.endsWith(compania)) return EsNombreTemporal(nombre.chopped(compania.size()));
    return EsNombreTemporal(nombre);
}

bool EsCarpetaImagenes(const QString& nombre, QString* archivo) {
    static const QRegularExpression patron(QStringLiteral("^(.+)_imagenes_[0-9a-z]{12}$"));
    const QRegularExpressionMatch m = patron.match(nombre);
    if (!m.hasMatch()) return false;
    if (archivo) *archivo = m.captured(1);
    return true;
}

int RetireTemporalesAnteriores(const QString& carpeta) {
    if (carpeta.isEmpty()) return 0;
    const int dir = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    int retirados = 0;
    QStringList nombres;
    {
        const int lista = ::dup(dir);
        DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr;
        if (!d && lista >= 0) ::close(lista);
        while (const dirent* e = d ? ::readdir(d) : nullptr) nombres << QFile::decodeName(e->d_name);
        if (d) ::closedir(d);
    }
    for (const QString& nombre : nombres) {
        const QByteArray n = QFile::encodeName(nombre);
        QString archivo;
        if (EsRestoTemporal(nombre)) {
            if (RetireArchivoSiLibre(dir, n.constData())) ++retirados;
        } else if (EsCarpetaImagenes(nombre, &archivo)) {
            // The pictures of a page that no longer names them: an export
            // killed before its page took the old one's place, or after
            // it, before the old pictures went.
            struct stat st{};
            if (::fstatat(dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
                DeEjecucionAnterior(st) && !LaNombra(dir, archivo, nombre) && RetireCarpetaSiLibre(dir, n.constData(), true))
                ++retirados;
        }
    }
    ::close(dir);
    return retirados;
}

std::function<void(const QString& nombre)>& ObservadorRetiro() {
    static std::function<void(const QString&)> f;
    return f;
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

// ---- CarpetaImagenes ---------------------------------------------------------------------------

CarpetaImagenes::CarpetaImagenes(const QString& archivo) : archivo_(QFileInfo(archivo).absoluteFilePath()) {
    const QFileInfo info(archivo_);
    const QString carpeta = info.absolutePath();
    static const char letras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
        QString nombre = info.fileName() + QStringLiteral("_imagenes_");
        for (int i = 0; i < LetrasAzar; ++i) nombre += QLatin1Char(letras[QRandomGenerator::global()->bounded(36)]);
        ruta_ = QDir(carpeta).filePath(nombre);
        const QByteArray r = Nativo(ruta_);
        if (::mkdir(r.constData(), 0777) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        fd_ = ::open(r.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) break;
        ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    if (fd_ < 0) {
        error_ = TextoSistema(errno);
        ruta_.clear();
    }
}

CarpetaImagenes::~CarpetaImagenes() {
    if (fd_ < 0) return;
    if (!conservada_) {
        // Never named by a page that took its place: its pictures go.
        const QString carpeta = QFileInfo(ruta_).absolutePath();
        const int dir = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::close(fd_);   // the lock is this object's own; the removal takes it again
            fd_ = -1;
            RetireCarpetaSiLibre(dir, Nativo(QFileInfo(ruta_).fileName()).constData(), false);
            ::close(dir);
        }
    }
    if (fd_ >= 0) ::close(fd_);
}

bool CarpetaImagenes::Sincronice() {
    if (fd_ < 0) return false;
    bool bien = true;
    for (const QString& nombre : QDir(ruta_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const int f = ::openat(fd_, Nativo(nombre).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (f < 0 || ::fsync(f) != 0) bien = false;
        if (f >= 0) ::close(f);
    }
    // Some file systems cannot flush a folder; the files are on disk.
    ::fsync(fd_);
    return bien;
}

QString CarpetaImagenes::Nombre() const { return QFileInfo(ruta_).fileName(); }

void CarpetaImagenes::Conserve() {
    if (fd_ < 0 || conservada_) return;
    conservada_ = true;
    const QFileInfo info(archivo_);
    const int dir = ::open(Nativo(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // A file that ended up with no pictures names no folder.
    ::unlinkat(dir, Nativo(Nombre()).constData(), AT_REMOVEDIR);
    // The pictures of the earlier versions of the file, now named by none.
    const QStringList nombres = QDir(info.absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nombre : nombres) {
        QString de;
        if (nombre == Nombre() || !EsCarpetaImagenes(nombre, &de) || de != info.fileName()) continue;
        if (!LaNombra(dir, de, nombre)) RetireCarpetaSiLibre(dir, Nativo(nombre).constData(), false);
    }
    ::close(dir);
}

QString CarpetaImagenesNombrada(const QString& archivo) {
    const QFileInfo info(QFileInfo(archivo).absoluteFilePath());
    const int dir = ::open(Nativo(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return {};
    QString hallada;
    for (const QString& nombre : QDir(info.absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QString de;
        if (EsCarpetaImagenes(nombre, &de) && de == info.fileName() && LaNombra(dir, de, nombre)) {
            hallada = QDir(info.absolutePath()).filePath(nombre);
            break;
        }
    }
    ::close(dir);
    return hallada;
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


// ---- whole-file copy --------------------------------------------------------------------------

namespace {

// Copies the open file `origen` into the open, empty file `destino` from
// their starts; false with errno set.
bool CopieDescriptor(int origen, int destino) {
    bool primera = true;
    for (;;) {
        const ssize_t n = ::copy_file_range(origen, nullptr, destino, nullptr, std::size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n > 0) {
            primera = false;
            continue;
        }
        if (errno == EINTR) continue;
        // A system or a pair of file systems that cannot copy in the
        // kernel: the same copy through a buffer.
        if (primera && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF ||
                        errno == EPERM))
            break;
        return false;
    }
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(origen, bloque.data(), static_cast<std::size_t>(bloque.size()));
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t hecho = 0; hecho < n;) {
            const ssize_t w = ::write(destino, bloque.data() + hecho, static_cast<std::size_t>(n - hecho));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            hecho += w;
        }
    }
}

void SincroniceCarpeta(const QString& carpeta) {
    const int dir = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // Some file systems cannot flush a folder; the name stands.
    if (::fsync(dir) == 0) Avise("carpeta", carpeta);
    ::close(dir);
}

}  // namespace

bool CopieArchivoEntero(const QString& origen, const QString& destino, QString* error, bool reemplazar) {
    auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    const QString fuente = QFileInfo(origen).absoluteFilePath();
    const QString meta = QFileInfo(destino).absoluteFilePath();
    const int fo = ::open(Nativo(fuente).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fo < 0) return falla(TextoSistema(errno));
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fo};
    struct stat so{};
    if (::fstat(fo, &so) != 0) return falla(TextoSistema(errno));
    if (!S_ISREG(so.st_mode)) return falla(TextoSistema(S_ISDIR(so.st_mode) ? EISDIR : EINVAL));
    // A file copied onto itself stays as it is.
    struct stat sd{};
    if (::stat(Nativo(meta).constData(), &sd) == 0 && MismoArchivo(so, sd)) return true;
    if (!reemplazar && (QFileInfo::exists(meta) || QFileInfo(meta).isSymLink())) return falla(TextoSistema(EEXIST));

    ArchivoTemporal copia(meta);
    if (!copia.Abierto()) return falla(copia.Error());
    const int fd = copia.Archivo().handle();
    if (fd < 0) return falla(copia.Archivo().errorString());
    if (!CopieDescriptor(fo, fd)) return falla(TextoSistema(errno));
    struct stat hecha{};
    if (::fstat(fd, &hecha) != 0) return falla(TextoSistema(errno));
    if (hecha.st_size != so.st_size) return falla(TextoSistema(EIO));   // the file changed while it was copied
    if (reemplazar) {
        if (!copia.Reemplace()) return falla(copia.Error());
        return true;
    }

    // A new file only: it takes its name under a link, which never replaces
    // a file that appeared meanwhile; the temporary name goes with `copia`.
    if (::fsync(fd) != 0) return falla(TextoSistema(errno));
    Avise("archivo", copia.Ruta());
    const QByteArray t = Nativo(copia.Ruta());
    const QByteArray d = Nativo(meta);
    if (::link(t.constData(), d.constData()) != 0) {
        if (errno == EEXIST) return falla(TextoSistema(EEXIST));
        // A file system without links: a rename that refuses to replace.
        if (::renameat2(AT_FDCWD, t.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST || (errno != EINVAL && errno != ENOSYS)) return falla(TextoSistema(errno));
            // Neither: the plain replacement, once more sure that nothing is there.
            if (QFileInfo::exists(meta) || QFileInfo(meta).isSymLink()) return falla(TextoSistema(EEXIST));
            if (!copia.Reemplace()) return falla(copia.Error());
            return true;
        }
    }
    Avise("renombre", meta);
    SincroniceCarpeta(QFileInfo(meta).absolutePath());
    return true;
}

}  // namespace orv
