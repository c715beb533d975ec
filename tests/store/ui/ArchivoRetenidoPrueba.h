// ArchivoRetenidoPrueba.h — the main window with a file of either kind (a
// building project or a town network) made current by its own "Abrir": the
// folder and the extension of each kind, a fresh copy of a shipped example,
// and the opening itself.  The tests of the file the program holds share it.
#pragma once

#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace orv::pruebas {

enum class Red { Proyecto, Acueducto };

class ArchivoDeCadaRed : public MenuAcueductoPrueba {
protected:
    // The data folder's folder of files of the kind of `red`.
    QString Carpeta(Red red) const {
        const QString c = QDir(ElEntorno().DirectorioDatos)
                              .filePath(red == Red::Proyecto ? QStringLiteral("Proyectos") : QStringLiteral("Redes"));
        QDir().mkpath(c);
        return c;
    }
    QString Extension(Red red) const { return red == Red::Proyecto ? QStringLiteral(".plm") : QStringLiteral(".acu"); }

    // A fresh copy of the shipped example (Edificio_ApartamentoTipo, with
    // its own pictures, or Maturín) named `nombre`.
    QString Ejemplo(Red red, const QString& nombre) const {
        const QString ruta = QDir(Carpeta(red)).filePath(nombre + Extension(red));
        QFile::remove(ruta);
        const QString fuente = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") +
                               (red == Red::Proyecto ? QStringLiteral("Edificio_ApartamentoTipo.orv")
                                                     : QStringLiteral("Maturin.orv"));
        EXPECT_TRUE(QFile::copy(fuente, ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        return ruta;
    }

    // The main window in the mode of `red`, `archivo` opened by its command
    // (the script emptied first: its records are the opening's).
    void Abra(Red red, const QString& archivo) {
        const bool proyecto = red == Red::Proyecto;
        m->Tab1Click(proyecto ? 1 : 2);
        Estado().ModoRed = proyecto ? 0 : 1;
        ReinicieGuion();
        Guion().Archivo(archivo);
        m->ToolClick(proyecto ? QStringLiteral("ID_M1_Abrir") : QStringLiteral("ID_A_Abrir"));
    }
};

}  // namespace orv::pruebas
