// CopiaArchivoEntero.cpp — a whole file copied through a temporary file,
// in the kernel where it can, with the name taken only once it is on disk.
#include "Acompanantes.h"
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include "Textos.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

using namespace temporales;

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

bool CopieArchivoEntero(const QString& origen, const QString& destino, QString* error, bool reemplazar,
                        Vaciado vaciado) {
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
    if (::stat(Nativo(meta).constData(), &sd) == 0 && MismoNodo(so, sd)) return true;
    if (!reemplazar && (QFileInfo::exists(meta) || QFileInfo(meta).isSymLink())) return falla(TextoSistema(EEXIST));

    if (EmpiezaComoBaseDeDatos(fo))
        if (const QString ajeno = AcompananteAjeno(meta); !ajeno.isEmpty()) return falla(ajeno);

    ArchivoTemporal copia(meta);
    if (!copia.Abierto()) return falla(copia.Error());
    const int fd = copia.Archivo().handle();
    if (fd < 0) return falla(TextoErrorArchivo(copia.Archivo()));
    if (!CopieDescriptor(fo, fd)) return falla(TextoSistema(errno));
    struct stat hecha{};
    if (::fstat(fd, &hecha) != 0) return falla(TextoSistema(errno));
    if (hecha.st_size != so.st_size) return falla(TextoSistema(EIO));   // the file changed while it was copied
    if (reemplazar) {
        if (!copia.Reemplace({}, vaciado)) return falla(copia.Error());
        return true;
    }

    // A new file only: it takes its name under a link, which never replaces
    // a file that appeared meanwhile; the temporary name goes with `copia`.
    const bool duradero = vaciado == Vaciado::Duradero;
    if (duradero) {
        if (::fsync(fd) != 0) return falla(TextoSistema(errno));
        Avise("archivo", copia.Ruta());
    }
    const QByteArray t = Nativo(copia.Ruta());
    const QByteArray d = Nativo(meta);
    if (::link(t.constData(), d.constData()) != 0) {
        if (errno == EEXIST) return falla(TextoSistema(EEXIST));
        // A file system without links: a rename that refuses to replace.
        if (::renameat2(AT_FDCWD, t.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST || (errno != EINVAL && errno != ENOSYS)) return falla(TextoSistema(errno));
            // Neither: the plain replacement, once more sure that nothing is there.
            if (QFileInfo::exists(meta) || QFileInfo(meta).isSymLink()) return falla(TextoSistema(EEXIST));
            if (!copia.Reemplace({}, vaciado)) return falla(copia.Error());
            return true;
        }
    }
    Avise("renombre", meta);
    if (duradero) SincroniceCarpeta(QFileInfo(meta).absolutePath());
    return true;
}

}  // namespace orv
