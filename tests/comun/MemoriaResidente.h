// MemoriaResidente.h — the resident bytes of the test's own process, as the
// memory tests compare them before and after a command.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace orv::pruebas {

// Resident bytes of the process (/proc/self/statm), -1 when unreadable.
inline qint64 Residente() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> campos = f.readAll().split(' ');
    if (campos.size() < 2) return -1;
    bool ok = false;
    const qint64 paginas = campos[1].toLongLong(&ok);
    return ok ? paginas * sysconf(_SC_PAGESIZE) : -1;
}

}  // namespace orv::pruebas
