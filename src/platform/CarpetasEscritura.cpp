// CarpetasEscritura.cpp — the folders outside the program's own that its
// temporary files were made in, noted so that the next start-up clears
// what a killed write left there (see ArchivosTemporales.h).
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include "Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

using namespace temporales;

namespace {

// The list is the program's own note, never allowed to grow without end.
constexpr qint64 LargoMaximoLista = qint64{1} << 20;

// Whether the path `ruta` is `carpeta` or lies under it (both as the system
// names them).
bool Dentro(const QString& ruta, const QString& carpeta) {
    return !carpeta.isEmpty() && (ruta == carpeta || ruta.startsWith(carpeta + QLatin1Char('/')));
}

// The list of the data folder `datos`, opened and locked (a writer noting
// its folder and a start-up clearing them take turns): -1 when it is not
// there (made only with `crear`) or is not a regular file of this account.
int AbraLista(const QString& datos, bool crear) {
    const QByteArray ruta = Nativo(ListaCarpetasEscritura(datos));
    const int fd = ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (crear ? O_CREAT : 0),
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the open list holds (no more than LargoMaximoLista bytes are read).
QByteArray Lea(int fd) {
    QByteArray bytes;
    char bloque[8192];
    for (;;) {
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, static_cast<off_t>(bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(bloque, n);
        if (bytes.size() >= LargoMaximoLista) break;
    }
    return bytes;
}

bool EscribaDesde(int fd, const QByteArray& bytes, off_t desde) {
    for (qsizetype hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + hecho, static_cast<size_t>(bytes.size() - hecho), desde + hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += n;
    }
    return true;
}

// The folder `ruta` (as noted: absolute, no links in it) opened one name at
// a time, none of them followed when it has become a link: -1 otherwise.
int AbraSinEnlaces(const QByteArray& ruta) {
    if (!ruta.startsWith('/')) return -1;
    int dir = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& parte : ruta.split('/')) {
        if (dir < 0) break;
        if (parte.isEmpty() || parte == ".") continue;
        if (parte == "..") {
            ::close(dir);
            return -1;
        }
        const int siguiente = ::openat(dir, parte.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = siguiente;
    }
    return dir;
}

// Whether the open folder `dir` still holds a name of the pattern.
bool QuedanRestos(int dir) {
    const int lista = ::dup(dir);
    DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr;
    if (!d) {
        if (lista >= 0) ::close(lista);
        return false;
    }
    ::rewinddir(d);
    bool quedan = false;
    while (const dirent* e = ::readdir(d))
        if (EsRestoTemporal(QFile::decodeName(e->d_name))) {
            quedan = true;
            break;
        }
    ::closedir(d);
    return quedan;
}

}  // namespace

QString ListaCarpetasEscritura(const QString& datos) {
    return QDir(datos).filePath(QStringLiteral("Temporales/CarpetasEscritura.lst"));
}

void AnoteCarpetaEscritura(const QString& carpeta) {
    const QString datos = ElEntorno().DirectorioDatos;
    if (datos.isEmpty() || carpeta.isEmpty()) return;
    const QString propia = QFileInfo(carpeta).canonicalFilePath();
    if (propia.isEmpty() || propia.contains(QLatin1Char('\n'))) return;
    // The data folder's own folders and the system's temporary folder are
    // cleared at every start-up anyway.
    if (Dentro(propia, QFileInfo(datos).canonicalFilePath()) || Dentro(propia, QFileInfo(QDir::tempPath()).canonicalFilePath()))
        return;
    const int fd = AbraLista(datos, true);
    if (fd < 0) return;
    const QByteArray linea = QFile::encodeName(propia);
    const QByteArray hay = Lea(fd);
    if (!hay.split('\n').contains(linea) && hay.size() + linea.size() + 2 < LargoMaximoLista) {
        // After a line a write cut short, on a line of its own.
        const QByteArray nueva = (hay.isEmpty() || hay.endsWith('\n') ? QByteArray() : QByteArray("\n")) + linea + '\n';
        EscribaDesde(fd, nueva, static_cast<off_t>(hay.size()));
    }
    ::close(fd);
}

int RetireTemporalesCarpetasAnotadas(const QString& datos) {
    if (datos.isEmpty()) return 0;
    const int fd = AbraLista(datos, false);
    if (fd < 0) return 0;
    int retirados = 0;
    QByteArray quedan;
    QSet<QByteArray> vistas;
    for (const QByteArray& linea : Lea(fd).split('\n')) {
        if (linea.isEmpty() || vistas.contains(linea)) continue;
        vistas.insert(linea);
        const int dir = AbraSinEnlaces(linea);
        if (dir < 0) continue;
        retirados += RetireEnCarpeta(dir);
        // Still held by a write of a copy of the program that runs.
        if (QuedanRestos(dir)) quedan += linea + '\n';
        ::close(dir);
    }
    if (::ftruncate(fd, 0) == 0) EscribaDesde(fd, quedan, 0);
    ::close(fd);
    return retirados;
}

}  // namespace orv
