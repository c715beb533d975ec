// Entorno.cpp — the program's shared settings, the locale's separators and the
// allocator's settings and room for large blocks.
#include "Entorno.h"
#include "BloquesFilas.h"

#include <QFile>
#include <QString>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace orv {

Entorno& ElEntorno() {
    static Entorno e;
    return e;
}

QString NombreUsuarioSistema() {
    // The GECOS field holds the full name ("Name,Room,Phone,...").
    if (const passwd* pw = getpwuid(getuid())) {
        QString gecos = QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "");
        QString nombre = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!nombre.isEmpty()) return nombre;
        if (pw->pw_name && *pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    }
    const QByteArray login = qgetenv("USER");
    return login.isEmpty() ? QStringLiteral("Usuario") : QString::fromLocal8Bit(login);
}

#if defined(__GLIBC__)
namespace {
// Every thread allocates from the one heap.  The allocator gives each
// worker thread a heap of its own, and what a worker frees stays mapped at
// the top of its heap (the trim after a command reaches only the main
// heap's top), so the preview's page store and the picture readers would
// keep tens of megabytes each after their command ended.  With one heap,
// DevuelvaMemoriaLibre gives all of it back; the workers keep their small
// allocations in their own per-thread caches, so they seldom wait for it.
// Set before any thread starts: at load time, in every program of ours.
const bool unHeap = [] {
    mallopt(M_ARENA_MAX, 1);
    return true;
}();
}  // namespace
#endif

void DevuelvaMemoriaLibre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ConserveBloquesGrandes() {
#if defined(__GLIBC__)
    // The same figures whoever asks first: a PDF written after an effect
    // keeps no more than one written alone.  The buffers of an effect on a
    // 12-megapixel photograph are 48 MB each; the room kept stays below
    // what a report's export may add to its peak.
    static const bool hecho = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)hecho;
#endif
}

namespace {
// The size of a large page on the processors the program runs on; a block
// of fewer than two of them is left as ordinary room.
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
bool EnPaginasGrandes(std::size_t bytes) { return bytes >= 2 * kPaginaGrande; }

// The room a block takes: its tail rounded up to a whole large page when
// that wastes no more than an eighth of the block (a column of a million
// rows, 7.6 MB, takes 8 MB), so that its last rows need not fault page by
// page either.
std::size_t EspacioBloque(std::size_t bytes) {
    const std::size_t entera = (bytes + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    return entera - bytes <= bytes / 8 ? entera : bytes;
}
}  // namespace

void* ReserveBloque(std::size_t bytes) {
    if (!EnPaginasGrandes(bytes)) return ::operator new(bytes);
    const std::size_t espacio = EspacioBloque(bytes);
    void* bloque = nullptr;
    if (posix_memalign(&bloque, kPaginaGrande, espacio) != 0 || !bloque) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A hint: where the system has no large pages to give, the block is
    // backed as any other.  A tail short of a whole large page stays in
    // small pages.
    (void)madvise(bloque, espacio & ~(kPaginaGrande - 1), MADV_HUGEPAGE);
#endif
    return bloque;
}

void LibereBloque(void* bloque, std::size_t bytes) noexcept {
    if (!EnPaginasGrandes(bytes)) ::operator delete(bloque);
    else std::free(bloque);
}

}  // namespace orv
