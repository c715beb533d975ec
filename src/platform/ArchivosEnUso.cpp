// ArchivosEnUso.cpp — one look at the open files and mappings of every
// visible process (see the header).
#include "ArchivosEnUso.h"

#include <charconv>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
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

}  // namespace

ArchivosEnUso::ArchivosEnUso(const std::vector<struct stat>& buscados, const std::vector<int>& propios) {
    for (const struct stat& st : buscados) {
        buscados_.insert({st.st_dev, st.st_ino});
        nodosBuscados_.insert(st.st_ino);
    }
    if (buscados_.empty()) return;
    const std::unordered_set<int> suyos(propios.begin(), propios.end());
    const long long yo = ::getpid();
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    Recorra(proc, [&](int dir, const char* nombre) {
        long long pid = 0;
        if (!Entero(nombre, &pid) || pid <= 0) return true;
        const int proceso = ::openat(dir, nombre, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (proceso < 0) return true;
        LeaProceso(proceso, pid == yo, suyos);
        ::close(proceso);
        return true;
    });
}

void ArchivosEnUso::LeaProceso(int proceso, bool esEste, const std::unordered_set<int>& propios) {
    auto anote = [&](int dir, const char* nombre) {
        struct stat st{};
        if (::fstatat(dir, nombre, &st, 0) != 0) return errno != EPERM && errno != EACCES;
        const Clave c{st.st_dev, st.st_ino};
        if (buscados_.count(c)) abiertos_.insert(c);
        return true;
    };

    // Its descriptors.
    const int fds = ::openat(proceso, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds >= 0) {
        Recorra(fds, [&](int dir, const char* nombre) {
            long long n = -1;
            if (esEste && Entero(nombre, &n) && propios.count(static_cast<int>(n))) return true;
            anote(dir, nombre);
            return true;
        });
    }

    // Its mappings, by the files themselves where the system lets them be
    // looked at.
    bool mapasVistos = false;
    const int mapas = ::openat(proceso, "map_files", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mapas >= 0) {
        mapasVistos = true;
        Recorra(mapas, [&](int dir, const char* nombre) {
            if (anote(dir, nombre)) return true;
            mapasVistos = false;   // not allowed: the list below instead
            return false;
        });
    }
    if (mapasVistos) return;

    // Otherwise by the list of mappings: start-end perms offset dev inode path.
    const int lista = ::openat(proceso, "maps", O_RDONLY | O_CLOEXEC);
    if (lista < 0) return;
    std::string texto;
    char bloque[1 << 15];
    for (;;) {
        const ssize_t n = ::read(lista, bloque, sizeof bloque);
        if (n <= 0) break;
        texto.append(bloque, static_cast<std::size_t>(n));
    }
    ::close(lista);
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        // The fifth field.
        std::size_t p = i;
        for (int campo = 0; campo < 4 && p < fin; ++campo) {
            while (p < fin && texto[p] != ' ') ++p;
            while (p < fin && texto[p] == ' ') ++p;
        }
        unsigned long long nodo = 0;
        const auto r = std::from_chars(texto.data() + p, texto.data() + fin, nodo);
        if (r.ec == std::errc() && nodo != 0 && nodosBuscados_.count(static_cast<ino_t>(nodo)))
            nodosMapeados_.insert(static_cast<ino_t>(nodo));
        i = fin + 1;
    }
}

bool ArchivosEnUso::Abierto(const struct stat& archivo) const {
    return abiertos_.count({archivo.st_dev, archivo.st_ino}) != 0 || nodosMapeados_.count(archivo.st_ino) != 0;
}

}  // namespace orv
