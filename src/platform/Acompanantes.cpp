// Acompanantes.cpp — the rule on the files the engine keeps beside a
// database, looked at before an open and enforced on every file the engine
// opens.
#include "Acompanantes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr const char* kSufijos[] = {"-journal", "-wal", "-shm"};

// The length of the database's name when `nombre` names one of its
// companions, 0 otherwise.
std::size_t LargoBase(const char* nombre) {
    const std::size_t n = std::strlen(nombre);
    for (const char* s : kSufijos) {
        const std::size_t k = std::strlen(s);
        if (n > k && std::memcmp(nombre + n - k, s, k) == 0) return n - k;
    }
    return 0;
}

// The one rule: the companion `acompanante`, as `st` shows it (looked at
// without following a link), beside the database `base`.
QString MotivoAjeno(const QByteArray& acompanante, const QByteArray& base, const struct stat& st) {
    QString es;
    if (S_ISLNK(st.st_mode)) es = QStringLiteral("es un enlace simbólico");
    else if (S_ISDIR(st.st_mode)) es = QStringLiteral("es una carpeta");
    else if (S_ISFIFO(st.st_mode)) es = QStringLiteral("es una tubería (FIFO)");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) es = QStringLiteral("es un dispositivo");
    else if (S_ISSOCK(st.st_mode)) es = QStringLiteral("es un socket");
    else if (!S_ISREG(st.st_mode)) es = QStringLiteral("no es un archivo regular");
    else {
        if (st.st_uid == ::geteuid()) return {};
        struct stat b {};
        if (::stat(base.constData(), &b) == 0 && st.st_uid == b.st_uid) return {};
        es = QStringLiteral("es de otra cuenta (usuario %1)").arg(static_cast<qulonglong>(st.st_uid));
    }
    const QString nombre = QDir::toNativeSeparators(QFile::decodeName(acompanante));
    // The file it stands beside stays as it was; a name nothing stood under
    // yet (a Save As to a new name) had no file to keep.
    struct stat hay {};
    const QString queda = ::lstat(base.constData(), &hay) == 0
                              ? QStringLiteral("No se usa, y el archivo %1 queda como estaba.")
                                    .arg(QDir::toNativeSeparators(QFile::decodeName(base)))
                              : QStringLiteral("No se usa, y no se escribió ningún archivo.");
    return QStringLiteral("El archivo %1, junto al archivo de datos, no es suyo: %2.\n"
                          "%3 Retírelo, o lleve el archivo a una carpeta que sea solo suya.")
        .arg(nombre, es, queda);
}

thread_local QString tRechazo;

using AperturaSistema = int (*)(const char*, int, int);
AperturaSistema gAbrir = nullptr;

// The engine's open of every file: a companion is opened without following
// a link and without waiting on a pipe, and kept only when the file opened
// passes the rule.
int AbrirVigilado(const char* nombre, int banderas, int modo) {
    const std::size_t base = nombre ? LargoBase(nombre) : 0;
    if (base == 0) return gAbrir(nombre, banderas, modo);
    const QByteArray deBase(nombre, static_cast<qsizetype>(base));
    // What stands under the name is looked at first, so that a pipe or a
    // device is refused without ever being opened; the open below checks
    // the very file it got, whatever came under the name meanwhile.
    struct stat antes {};
    if (::lstat(nombre, &antes) == 0)
        if (QString motivo = MotivoAjeno(QByteArray(nombre), deBase, antes); !motivo.isEmpty()) {
            tRechazo = motivo;
            errno = EPERM;
            return -1;
        }
    const int fd = gAbrir(nombre, banderas | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, modo);
    const int error = errno;
    struct stat st {};
    const bool visto = fd >= 0 ? ::fstat(fd, &st) == 0 : ::lstat(nombre, &st) == 0;
    if (fd < 0 && !visto) {
        errno = error;
        return fd;
    }
    if (!visto) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    const QString motivo = MotivoAjeno(QByteArray(nombre), deBase, st);
    if (motivo.isEmpty()) {
        errno = error;
        return fd;
    }
    if (fd >= 0) ::close(fd);
    tRechazo = motivo;
    errno = EPERM;
    return -1;
}

}  // namespace

QString AcompananteAjeno(const QString& ruta) {
    // The engine keeps the companions beside the file a link leads to.
    const QFileInfo info(ruta);
    const QString real = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray base = QFile::encodeName(real);
    for (const char* s : kSufijos) {
        const QByteArray nombre = base + s;
        struct stat st {};
        if (::lstat(nombre.constData(), &st) != 0) continue;
        if (QString motivo = MotivoAjeno(nombre, base, st); !motivo.isEmpty()) return motivo;
    }
    return {};
}

void VigileAcompanantes() {
    static std::once_flag una;
    std::call_once(una, [] {
        sqlite3_initialize();
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
        gAbrir = reinterpret_cast<AperturaSistema>(vfs->xGetSystemCall(vfs, "open"));
        if (!gAbrir) return;
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&AbrirVigilado));
    });
}

bool EmpiezaComoBaseDeDatos(int fd) {
    static constexpr char kCabecera[] = "SQLite format 3";   // with its final zero: 16 bytes
    char leido[sizeof kCabecera] = {};
    return ::pread(fd, leido, sizeof leido, 0) == static_cast<ssize_t>(sizeof leido) &&
           std::memcmp(leido, kCabecera, sizeof kCabecera) == 0;
}

QString TomeAcompananteRechazado() {
    QString r;
    r.swap(tRechazo);
    return r;
}

namespace {
// In place before the program's first database is opened.
const bool kVigilados = (VigileAcompanantes(), true);
}  // namespace

}  // namespace orv
