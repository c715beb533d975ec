// Entorno.cpp — the program's shared settings and the locale's separators.
#include "Entorno.h"

#include <QFile>
#include <QString>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <unistd.h>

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

}  // namespace orv
