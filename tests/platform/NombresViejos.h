// NombresViejos.h — a name dated back, as an earlier run would have left it.
#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace orv::pruebas {

// Dates the name `ruta` back an hour: a file, a folder, or a link itself
// (not what it points to).
inline void Envejezca(const QString& ruta) {
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), t, AT_SYMLINK_NOFOLLOW), 0) << ruta.toStdString();
}

}  // namespace orv::pruebas
