// ProgramaPrueba.cpp — the temporary program folder of the start-up tests.
#include "ProgramaPrueba.h"

#include "shell/ArranqueDatos.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::pruebas {

// Sets up a temporary program folder: the constructor goes through the start-up's two template
// lists and puts each file at the path Plantilla gives. A template found in the built program
// folder is copied; one missing there is written as a short text. EscribaArchivo and LeaArchivo
// handle whole files for that and for the tests.
bool EscribaArchivo(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray LeaArchivo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProgramaPrueba::ProgramaPrueba() {
    const QDir real(QStringLiteral(ORV_PROGRAM_DIR));
    auto poner = [&](const QString& relativo) {
        const QString destino = Plantilla(relativo);
        // The built template when there is one; otherwise bytes that name it.
        if (QFileInfo(real.filePath(relativo)).isFile()) {
            // QFile::copy creates no folders, so the destination's folder has to exist first.
            QDir().mkpath(QFileInfo(destino).absolutePath());
            QFile::copy(real.filePath(relativo), destino);
        } else {
            // The text carries the relative path, so two missing templates still differ in
            // content.
            EscribaArchivo(destino, "plantilla " + relativo.toUtf8());
        }
    };
    for (const ArchivoPlantilla& a : ArchivosRestaurados()) poner(a.Fuente);
    for (const BaseTrabajoPlantilla& b : BasesTrabajo()) poner(b.Fuente);
}

QString ProgramaPrueba::Datos() const {
    return QDir(Base.path()).filePath(QStringLiteral("Orv Software/Orv-Miravel 2024"));
}

QString ProgramaPrueba::Plantilla(const QString& relativo) const { return QDir(Programa.path()).filePath(relativo); }

}  // namespace orv::pruebas
