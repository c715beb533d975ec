// ArchivosEnUso.cpp — one look at the open files, mappings and locks of
// every visible process (see the header).
#include "ArchivosEnUso.h"
#include "HilosDeTrabajo.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <functional>
#include <thread>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orv {

namespace {

// Parses a whole decimal number; false for anything else.
bool Entero(const char* texto, long long* valor) {
    const char* fin = texto + std::strlen(texto);
    const auto r = std::from_chars(texto, fin, *valor);
    return texto != fin && r.ec == std::errc() && r.ptr == fin;
}

// Every entry of the folder `carpeta` (an open descriptor, taken over and
// closed) but "." and "..", told to `f` with the folder's descriptor; `f`
// returns false to stop.
template <typename F>
void Recorra(int carpeta, F&& f) {
    DIR* d = ::fdopendir(carpeta);
    if (!d) {
        ::close(carpeta);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
        if (!f(::dirfd(d), e->d_name)) break;
    }
    ::closedir(d);
}

// The whole text of the open file `fd` (taken over and closed); empty when
// it is not open.
std::string Texto(int fd) {
    std::string texto;
    if (fd < 0) return texto;
    char bloque[1 << 15];
    for (;;) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n <= 0) break;
        texto.append(bloque, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return texto;
}

}  // namespace

ArchivosEnUso::ArchivosEnUso(const std::vector<struct stat>& buscados) {
    for (const struct stat& st : buscados) {
        buscados_.insert({st.st_dev, st.st_ino});
        nodosBuscados_.insert(st.st_ino);
    }
    if (buscados_.empty()) return;
    LeaCandados();
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    std::vector<long long> pids;
    Recorra(::dup(proc), [&](int, const char* nombre) {
        long long pid = 0;
        if (Entero(nombre, &pid) && pid > 0) pids.push_back(pid);
        return true;
    });
    // The processes are looked at by a few threads at once, each with its
    // own findings, put together at the end.
    std::atomic<std::size_t> siguiente{0};
    auto trabaje = [&](Hallazgos& h) {
        for (std::size_t i; (i = siguiente.fetch_add(1)) < pids.size();) {
            char nombre[24];
            *std::to_chars(nombre, nombre + sizeof nombre - 1, pids[i]).ptr = 0;
            const int proceso = ::openat(proc, nombre, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (proceso < 0) continue;
            LeaProceso(proceso, h);
            ::close(proceso);
        }
    };
    const unsigned hilos = std::clamp<std::size_t>(pids.size() / 32, 1, std::min(ElSistemaHilos().Nucleos(), 8u));
    std::vector<Hallazgos> hallazgos(hilos);
    {
        // The threads there are share the work; /proc is let go on every
        // way out.
        struct Cierre {
            int fd;
            ~Cierre() { ::close(fd); }
        } cierre{proc};
        HilosDeTrabajo otros;
        otros.Inicie(hilos - 1, [&](std::size_t k) { trabaje(hallazgos[k]); });
        trabaje(hallazgos[0]);
        otros.Espere();
    }
    for (const Hallazgos& h : hallazgos) {
        abiertos_.insert(h.abiertos.begin(), h.abiertos.end());
        nodosMapeados_.insert(h.nodosMapeados.begin(), h.nodosMapeados.end());
    }
}

void ArchivosEnUso::LeaProceso(int proceso, Hallazgos& h) const {
    // Its descriptors.
    const int fds = ::openat(proceso, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds >= 0) {
        Recorra(fds, [&](int dir, const char* nombre) {
            struct stat st{};
            if (::fstatat(dir, nombre, &st, 0) == 0) {
                const Clave c{st.st_dev, st.st_ino};
                if (buscados_.count(c)) h.abiertos.insert(c);
            }
            return true;
        });
    }

    // Its mappings, from the list of them: start-end perms offset major:minor
    // inode path.  A line of a looked-for inode number on the same device
    // is a match; on another device number (some file systems list their
    // own) the mapped file itself is looked at where the system allows it
    // (/proc/PID/map_files), and counts as a match where it does not.
    const std::string texto = Texto(::openat(proceso, "maps", O_RDONLY | O_CLOEXEC));
    int archivosMapeados = -2;   // not opened yet
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        const char* const linea = texto.data() + i;
        const char* const finLinea = texto.data() + fin;
        i = fin + 1;
        const char* campos[5] = {};
        const char* p = linea;
        for (int k = 0; k < 5 && p < finLinea; ++k) {
            campos[k] = p;
            while (p < finLinea && *p != ' ') ++p;
            while (p < finLinea && *p == ' ') ++p;
        }
        if (!campos[4]) continue;
        unsigned long long nodo = 0;
        if (std::from_chars(campos[4], finLinea, nodo).ec != std::errc() || nodo == 0 ||
            !nodosBuscados_.count(static_cast<ino_t>(nodo)))
            continue;
        unsigned int mayor = 0, menor = 0;
        const auto m1 = std::from_chars(campos[3], finLinea, mayor, 16);
        const bool dispositivo = m1.ec == std::errc() && m1.ptr < finLinea && *m1.ptr == ':' &&
                                 std::from_chars(m1.ptr + 1, finLinea, menor, 16).ec == std::errc();
        const Clave listada{static_cast<dev_t>(::makedev(mayor, menor)), static_cast<ino_t>(nodo)};
        if (dispositivo && buscados_.count(listada)) {
            h.abiertos.insert(listada);
            continue;
        }
        // The mapping's own entry, named by its range without leading zeros.
        unsigned long long desde = 0, hasta = 0;
        const auto r1 = std::from_chars(linea, finLinea, desde, 16);
        bool visto = false;
        if (r1.ec == std::errc() && r1.ptr < finLinea && *r1.ptr == '-' &&
            std::from_chars(r1.ptr + 1, finLinea, hasta, 16).ec == std::errc()) {
            if (archivosMapeados == -2) archivosMapeados = ::openat(proceso, "map_files", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            char nombre[48];
            auto e = std::to_chars(nombre, nombre + 20, desde, 16);
            *e.ptr++ = '-';
            e = std::to_chars(e.ptr, nombre + 46, hasta, 16);
            *e.ptr = 0;
            struct stat st{};
            if (archivosMapeados >= 0 && ::fstatat(archivosMapeados, nombre, &st, 0) == 0) {
                visto = true;
                const Clave c{st.st_dev, st.st_ino};
                if (buscados_.count(c)) h.abiertos.insert(c);
            }
        }
        if (!visto) h.nodosMapeados.insert(static_cast<ino_t>(nodo));
    }
    if (archivosMapeados >= 0) ::close(archivosMapeados);
}

// The table of locks, a line a lock (or a waiter for one, after "->"):
//     1: FLOCK  ADVISORY  WRITE 1234 08:01:131090 0 EOF
// the file named by the major:minor device numbers of its file system (in
// hexadecimal) and its inode number.
void ArchivosEnUso::LeaCandados() {
    const std::string texto = Texto(::open("/proc/locks", O_RDONLY | O_CLOEXEC));
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        const char* p = texto.data() + i;
        const char* const finLinea = texto.data() + fin;
        i = fin + 1;
        // Each field in turn, up to the one of two colons.
        while (p < finLinea) {
            while (p < finLinea && *p == ' ') ++p;
            const char* finCampo = p;
            while (finCampo < finLinea && *finCampo != ' ') ++finCampo;
            unsigned int mayor = 0, menor = 0;
            unsigned long long nodo = 0;
            const auto m1 = std::from_chars(p, finCampo, mayor, 16);
            if (m1.ec == std::errc() && m1.ptr < finCampo && *m1.ptr == ':') {
                const auto m2 = std::from_chars(m1.ptr + 1, finCampo, menor, 16);
                if (m2.ec == std::errc() && m2.ptr < finCampo && *m2.ptr == ':') {
                    const auto m3 = std::from_chars(m2.ptr + 1, finCampo, nodo);
                    if (m3.ec == std::errc() && m3.ptr == finCampo && nodosBuscados_.count(static_cast<ino_t>(nodo))) {
                        const Clave listada{static_cast<dev_t>(::makedev(mayor, menor)), static_cast<ino_t>(nodo)};
                        if (buscados_.count(listada)) abiertos_.insert(listada);
                        else nodosMapeados_.insert(static_cast<ino_t>(nodo));
                    }
                    break;
                }
            }
            p = finCampo;
        }
    }
}

bool ArchivosEnUso::Abierto(const struct stat& archivo) const {
    return abiertos_.count({archivo.st_dev, archivo.st_ino}) != 0 || nodosMapeados_.count(archivo.st_ino) != 0;
}

}  // namespace orv
