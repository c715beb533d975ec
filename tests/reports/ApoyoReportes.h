// ApoyoReportes.h — what the report tests share: a data folder the
// environment points at for the length of a test, work databases and files
// copied from the program's templates, a grid of cell texts, and the rows
// of a query as text.
#pragma once

#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "reports/productores/TrabajoResultados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace prueba {

// Copies the program's template Imagen/<plantilla> to `ruta` (its folder
// made), writable; returns `ruta`.
inline QString CopiePlantilla(const QString& plantilla, const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile::remove(ruta);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, ruta)) << plantilla.toStdString();
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// With ORV_CAPTURAS set to a folder, a copy of `archivo` is kept there to
// be looked at; does nothing otherwise.
inline void GuardeCaptura(const QString& archivo) {
    const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QString copia = QDir(carpeta).filePath(QFileInfo(archivo).fileName());
    QFile::remove(copia);
    QFile::copy(archivo, copia);
}

// The rows of a query, one text per row with its fields joined by '|'
// (Null reads `nulo`).
inline QStringList FilasConsulta(const QString& base, const QString& sql, const QString& nulo = QStringLiteral("NULL")) {
    orv::Conexion c;
    EXPECT_TRUE(c.Abrir(base)) << base.toStdString();
    orv::Sentencia s;
    EXPECT_TRUE(s.Preparar(c, sql)) << s.UltimoError().toStdString();
    QStringList filas;
    while (s.Siguiente()) {
        QStringList campos;
        for (int i = 0; i < s.Columnas(); ++i) campos << (s.EsNula(i) ? nulo : s.Columna(i).toString());
        filas << campos.join(QLatin1Char('|'));
    }
    return filas;
}

// A grid made of rows of cell texts (columns from 1).
struct Rejilla {
    std::vector<QStringList> filas;
    orv::reportes::RejillaTexto Texto() const {
        return {[this] { return static_cast<int>(filas.size()); },
                [this](int c, int f) { return filas.at(static_cast<std::size_t>(f - 1)).value(c - 1); }};
    }
};

// A temporary data folder with the given subfolders: the environment's data
// folder, program folder and user name point at it until the end of the
// test, when the environment is put back as it was.
class CarpetaDatos {
public:
    explicit CarpetaDatos(std::initializer_list<const char*> subcarpetas) : guardado_(orv::ElEntorno()) {
        orv::Entorno& e = orv::ElEntorno();
        e.DirectorioDatos = dir_.path();
        e.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        e.UsuarioPrograma = QStringLiteral("Ingeniería Pérez");
        for (const char* sub : subcarpetas) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    }
    ~CarpetaDatos() { orv::ElEntorno() = guardado_; }
    CarpetaDatos(const CarpetaDatos&) = delete;
    CarpetaDatos& operator=(const CarpetaDatos&) = delete;

    bool Valida() const { return dir_.isValid(); }
    QString Ruta(const QString& relativo) const { return dir_.filePath(relativo); }
    // Imagen/<plantilla> of the program copied to <relativo> in the folder.
    QString Copie(const QString& plantilla, const QString& relativo) const {
        return CopiePlantilla(plantilla, Ruta(relativo));
    }

private:
    QTemporaryDir dir_;
    orv::Entorno guardado_;
};

}  // namespace prueba
