// ProgramaPrueba.h — a program folder of its own for the start-up tests:
// every template the start-up copies, in a temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orv::pruebas {

struct ProgramaPrueba {
    QTemporaryDir Programa;   // the program folder, with Imagen/
    QTemporaryDir Base;       // the per-user data location
    QTemporaryDir Documentos;

    ProgramaPrueba();
    QString Datos() const;    // the data folder the start-up chooses
    // The template under Imagen/ (relative name such as "Imagen/TapizOrv.jpg").
    QString Plantilla(const QString& relativo) const;
};

// Writes `bytes` to a file (creating its folder).
bool EscribaArchivo(const QString& ruta, const QByteArray& bytes);
QByteArray LeaArchivo(const QString& ruta);

}  // namespace orv::pruebas
