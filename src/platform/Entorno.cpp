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

void DevuelvaMemoriaLibre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace orv
