// RestosPrueba.h — what the tests of leftover temporary files share: a
// file written or read whole, and a folder's names as the clean-up sees
// them.  Dating a leftover back is NombresViejos.h's Envejezca.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace orv::pruebas {

inline void Escriba(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(bytes);
}

inline QByteArray Lea(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in `carpeta` (hidden ones too), sorted.
inline QStringList Contenido(const QString& carpeta) {
    QStringList l = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

}  // namespace orv::pruebas
