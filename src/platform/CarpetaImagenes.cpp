// CarpetaImagenes.cpp — the folder of the pictures of a page being written
// (a report's HTML page), made beside the page and noted for the start-up's
// clean-up; the clean-up's own rules (RestosTemporales.cpp) remove it when
// no page names it.
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

using namespace temporales;

namespace {

// The names of the entries of the open folder `dir` whose kind (S_IFDIR,
// S_IFREG) is `tipo`, each looked at as it is, never through a link: a link
// is no folder and no file here, whatever it names (a link into a mount
// that does not answer would hang whoever follows it).
QStringList EntradasDeTipo(int dir, mode_t tipo) {
    QStringList nombres;
    const int lista = ::dup(dir);
    DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr;
    if (!d) {
        if (lista >= 0) ::close(lista);
        return nombres;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st{};
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || (st.st_mode & S_IFMT) != tipo) continue;
        nombres << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    return nombres;
}

}  // namespace

CarpetaImagenes::CarpetaImagenes(const QString& archivo) : archivo_(archivo.isEmpty() ? QString() : DestinoReal(archivo)) {
    // No path: the private working folder it was to lie in could not be made.
    if (archivo.isEmpty()) {
        error_ = TextoSinCarpetaTrabajo();
        return;
    }
    // Beside the file a link names, where the page that names it will be.
    if (archivo_.isEmpty()) archivo_ = QFileInfo(archivo).absoluteFilePath();
    const QFileInfo info(archivo_);
    const QString carpeta = info.absolutePath();
    AnoteCarpetaEscritura(carpeta);
    static const char letras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
        QString nombre = info.fileName() + QStringLiteral("_imagenes_");
        for (int i = 0; i < LetrasAzar; ++i) nombre += QLatin1Char(letras[QRandomGenerator::global()->bounded(36)]);
        ruta_ = QDir(carpeta).filePath(nombre);
        const QByteArray r = Nativo(ruta_);
        // This account's alone while it is filled; the page's readers get
        // it with the page (Conserve).
        if (::mkdir(r.constData(), S_IRWXU) != 0) {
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
            RetireCarpetaImagenes(dir, QFileInfo(ruta_).fileName());
            ::close(dir);
        }
    }
    if (fd_ >= 0) ::close(fd_);
}

bool CarpetaImagenes::Sincronice() {
    if (fd_ < 0) return false;
    bool bien = true;
    for (const QString& nombre : EntradasDeTipo(fd_, S_IFREG)) {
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
    // Read by whoever may read the page that names it.
    struct stat pagina{};
    if (::fstatat(dir, Nativo(info.fileName()).constData(), &pagina, 0) == 0 && S_ISREG(pagina.st_mode))
        ::fchmod(fd_, S_IRWXU | ((pagina.st_mode & S_IRGRP) ? S_IRGRP | S_IXGRP : 0) |
                          ((pagina.st_mode & S_IROTH) ? S_IROTH | S_IXOTH : 0));
    // A file that ended up with no pictures names no folder.
    ::unlinkat(dir, Nativo(Nombre()).constData(), AT_REMOVEDIR);
    // The pictures of the earlier versions of the file, now named by none.
    const QStringList nombres = EntradasDeTipo(dir, S_IFDIR);
    QStringList anteriores;
    for (const QString& nombre : nombres) {
        QString de;
        if (nombre != Nombre() && EsCarpetaImagenes(nombre, &de) && de == info.fileName()) anteriores << nombre;
    }
    RetireImagenesSinNombrar(dir, info.fileName(), anteriores);
    ::close(dir);
}

}  // namespace orv
