// ArchivoRedPrueba.h — the file tests' starting point: a fresh network file
// copied from the program's Malla template into a temporary folder, a new
// network model pointed at it, and SQL run straight on the file.
#pragma once

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/BaseDatos.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace orv::pruebas {

// The program's template folder.
inline const QString kImagen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/");

class ArchivoRedPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ruta = dir.filePath(QStringLiteral("Red.acu"));
        ASSERT_TRUE(QFile::copy(kImagen + QStringLiteral("Malla.orv"), ruta));
        QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // A new network's values, saved to and read from the test's file.
    ModeloAcueducto Nueva() {
        ModeloAcueducto m;
        AsigneValoresRedNueva(m, QStringLiteral("Ana Pérez"));
        m.Archivo.Ruta = ruta;
        return m;
    }
    // Runs `sentencias` on the file, in order.
    void Ejecute(std::initializer_list<const char*> sentencias) {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        for (const char* sql : sentencias) ASSERT_TRUE(c.Ejecutar(QString::fromUtf8(sql))) << sql;
    }
    QTemporaryDir dir;
    QString ruta;
};

}  // namespace orv::pruebas
