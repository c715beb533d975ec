// ArchivosInalcanzables.h — paths a project or a network cannot be read
// from, for the tests of both kinds of file: a link to a device, a pipe, a
// folder, and a copy of a real file that another program holds locked.
#pragma once

#include "platform/BaseDatos.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace orv::pruebas {

struct ArchivoInalcanzable {
    QString archivo;
    QString dice;   // the reason the message gives
};

// Makes the four paths in `carpeta`, each named `<base>.<ext>`; `original`
// is the file copied and locked.  The lock lasts while `bloqueo` lives.
inline std::vector<ArchivoInalcanzable> CreeArchivosInalcanzables(const QString& carpeta, const QString& ext,
                                                                 const QString& original, Conexion& bloqueo) {
    const QDir d(carpeta);
    const QString dispositivo = d.filePath(QStringLiteral("cero.") + ext);
    const QString tuberia = d.filePath(QStringLiteral("tuberia.") + ext);
    const QString subcarpeta = d.filePath(QStringLiteral("carpeta.") + ext);
    const QString bloqueado = d.filePath(QStringLiteral("bloqueado.") + ext);
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dispositivo));
    EXPECT_EQ(::mkfifo(QFile::encodeName(tuberia).constData(), 0600), 0);
    EXPECT_TRUE(QDir(carpeta).mkdir(QStringLiteral("carpeta.") + ext));
    EXPECT_TRUE(QFile::copy(original, bloqueado));
    EXPECT_TRUE(bloqueo.Abrir(bloqueado));
    EXPECT_TRUE(bloqueo.Ejecutar(QStringLiteral("BEGIN EXCLUSIVE"))) << bloqueo.UltimoError().toStdString();
    const QString noRegular = QStringLiteral("No es un archivo regular: ");
    return {
        {dispositivo, noRegular + dispositivo + QStringLiteral(" es un dispositivo.")},
        {tuberia, noRegular + tuberia + QStringLiteral(" es una tubería (FIFO).")},
        {subcarpeta, noRegular + subcarpeta + QStringLiteral(" es una carpeta.")},
        {bloqueado, QStringLiteral("El archivo está bloqueado por otro programa.")},
    };
}

}  // namespace orv::pruebas
