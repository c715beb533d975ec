// ProcesoHijo.h — a piece of a test run in a child process, under a
// condition the test process itself must not take on: every file limited
// to a few bytes (writes past the limit fail with EFBIG, as on a full disk),
// a folder made read-only (a read-only bind of it in a mount namespace of
// the child's own: writes fail with EROFS, for the superuser too), or a
// folder on a disk with no room for another file.  The child hands back
// the text the piece returns.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::pruebas {

namespace detalle_hijo {

inline bool EscribaArchivoSistema(const char* ruta, const QByteArray& texto) {
    const int fd = ::open(ruta, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, texto.constData(), static_cast<size_t>(texto.size())) == texto.size();
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own (through a user namespace of
// its own where the account may not make one), its mounts private to it.
inline bool EspacioMontajePropio() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        EscribaArchivoSistema("/proc/self/setgroups", "deny");
        if (!EscribaArchivoSistema("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !EscribaArchivoSistema("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In the child: `carpeta` bound read-only onto itself.
inline bool HagaSoloLectura(const QString& carpeta) {
    const QByteArray c = QFile::encodeName(carpeta);
    return EspacioMontajePropio() && ::mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// In the child: an empty in-memory disk of its own on `carpeta`, roomy but
// for few files, filled with files up to the last it holds (a disk with no
// room for another file: making one fails with ENOSPC).
inline bool HagaSinArchivosNuevos(const QString& carpeta) {
    const QByteArray c = QFile::encodeName(carpeta);
    if (!EspacioMontajePropio() || ::mount("tmpfs", c.constData(), "tmpfs", 0, "size=16m,nr_inodes=16") != 0) return false;
    for (int i = 0; i < 64; ++i) {
        const QByteArray nombre = c + "/relleno" + QByteArray::number(i);
        const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return errno == ENOSPC;
        ::close(fd);
    }
    return false;
}

}  // namespace detalle_hijo

// Runs `preparar` and then `accion` in a child process: the text `accion`
// returns (a text that says so when the child did not end normally), or
// std::nullopt when `preparar` failed.
inline std::optional<QString> EnProcesoHijo(const std::function<bool()>& preparar,
                                            const std::function<QString()>& accion) {
    int tubo[2];
    if (::pipe(tubo) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(tubo[0]);
        if (preparar && !preparar()) ::_exit(3);
        const QByteArray salida = accion().toUtf8();
        qsizetype escrito = 0;
        while (escrito < salida.size()) {
            const ssize_t n = ::write(tubo[1], salida.constData() + escrito, static_cast<size_t>(salida.size() - escrito));
            if (n <= 0) ::_exit(2);
            escrito += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray leido;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0) break;
        leido.append(buf, static_cast<qsizetype>(n));
    }
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 3) return std::nullopt;
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return QStringLiteral("(el proceso hijo terminó mal: estado %1)").arg(estado);
    return QString::fromUtf8(leido);
}

// `accion` with every file limited to `limite` bytes.
inline std::optional<QString> ConDiscoLleno(rlim_t limite, const std::function<QString()>& accion) {
    return EnProcesoHijo(
        [limite] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r{};
            if (::getrlimit(RLIMIT_FSIZE, &r) != 0) return false;
            r.rlim_cur = limite;
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
        },
        accion);
}

// `accion` with `carpeta` a disk of its own with no room for another file
// (what was in `carpeta` is out of sight); std::nullopt when the system
// gives the child no mount namespace.
inline std::optional<QString> ConCarpetaSinArchivosNuevos(const QString& carpeta, const std::function<QString()>& accion) {
    return EnProcesoHijo([carpeta] { return detalle_hijo::HagaSinArchivosNuevos(carpeta); }, accion);
}

// `accion` with `carpeta` (and all below it) read-only; std::nullopt when the
// system gives the child no mount namespace.
inline std::optional<QString> ConCarpetaSoloLectura(const QString& carpeta, const std::function<QString()>& accion) {
    return EnProcesoHijo([carpeta] { return detalle_hijo::HagaSoloLectura(carpeta); }, accion);
}

}  // namespace orv::pruebas
