// The main window's tank and take-off commands, run through the command
// table on a main window started on a data folder of its own.
#include "MenuPrueba.h"
#include "PruebasUi.h"

#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/Hidroneumatico.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "shell/ArranqueDatos.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class ComandosTanque : public pruebas::PruebaMenu {
protected:
    ComandosTanque() : PruebaMenu({RegistreComandosTanqueComputos}) {}
};

TEST_F(ComandosTanque, TakeOffWithoutProjectAsksForOneAndCancelEndsIt) {
    Guion().Cancelar();
    m->EjecuteProcedimiento(QStringLiteral("ComputosRed"));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Clase, ClaseDialogo::AbrirArchivo);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Abrir un Proyecto Existente"));
    EXPECT_EQ(Proyecto().NumeroRamales, 0);
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(ComandosTanque, TakeOffOfAnExampleShowsTheScreenAndClosesTheFile) {
    const QString ruta = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos/Vivienda con Tanque Elevado.plm"));
    ASSERT_TRUE(QFile::exists(ruta));
    Proyecto().Archivo.Ruta = ruta;
    Proyecto().Archivo.Titulo = QStringLiteral("Vivienda con Tanque Elevado.plm");
    bool visto = false;
    int ramales = 0;
    Guion().AlMostrar([&](QWidget* w) {
        visto = qobject_cast<Computos*>(w) != nullptr;
        ramales = Proyecto().NumeroRamales;
        w->close();
    });
    m->EjecuteProcedimiento(QStringLiteral("ComputosRed"));
    EXPECT_TRUE(visto);
    EXPECT_GT(ramales, 0);   // the screen showed the loaded project
    EXPECT_TRUE(Proyecto().Archivo.Retiene());   // still the current project's file, held
}

// What either screen held goes back when it closes: the results of the
// analysis it ran.  The project's arrays stay as the file holds them (so
// that Save As can still write the project if another program cuts the
// file), and the project stays the current one, its file held.
TEST_F(ComandosTanque, EachScreenGivesTheAnalysisBackAndKeepsTheProjectAsItsFileHoldsIt) {
    const QString ruta = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos/Vivienda con Tanque Hidroneumatico.plm"));
    ASSERT_TRUE(QFile::exists(ruta));
    for (const char* comando : {"ComputosRed", "TanqueHidroneumatico"}) {
        SCOPED_TRACE(comando);
        pruebas::ReinicieGuion();
        Proyecto().Archivo.Ruta = ruta;
        Proyecto().Archivo.Titulo = QStringLiteral("Vivienda con Tanque Hidroneumatico.plm");
        int ramales = 0;
        Guion().AlMostrar([&](QWidget* w) {
            ramales = Proyecto().NumeroRamales;
            w->close();
        });
        m->EjecuteProcedimiento(QString::fromLatin1(comando));
        EXPECT_GT(ramales, 0);
        EXPECT_EQ(Proyecto().NumeroRamales, ramales);
        EXPECT_TRUE(ModeloRetenido(Proyecto()));
        EXPECT_TRUE(Resultados().GastoProbable.Vacio());
        EXPECT_TRUE(Proyecto().Archivo.Retiene());   // still the current project's file, held
        EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("Vivienda con Tanque Hidroneumatico.plm"));
    }
}

TEST_F(ComandosTanque, TankWithoutProjectOpensWithoutAnyDialog) {
    bool visto = false;
    Guion().AlMostrar([&visto](QWidget* w) {
        visto = qobject_cast<Hidroneumatico*>(w) != nullptr;
        w->close();
    });
    m->EjecuteProcedimiento(QStringLiteral("TanqueHidroneumatico"));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(Proyecto().NumeroRamales, 0);
}

// A file that is not a project is refused with its reason, for both
// commands: no screen opens on it and the project path is cleared.
TEST_F(ComandosTanque, AFileThatIsNotAProjectOpensNoScreen) {
    const QString ruta = QDir(base_.path()).filePath(QStringLiteral("ajeno.plm"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos, solo texto");
    }
    for (const char* comando : {"ComputosRed", "TanqueHidroneumatico"}) {
        SCOPED_TRACE(comando);
        pruebas::ReinicieGuion();
        Proyecto().Archivo.Ruta = ruta;
        Proyecto().Archivo.Titulo = QStringLiteral("ajeno.plm");
        bool pantalla = false;
        Guion().AlMostrar([&pantalla](QWidget* w) {
            pantalla = qobject_cast<Computos*>(w) || qobject_cast<Hidroneumatico*>(w);
            w->close();
        });
        m->EjecuteProcedimiento(QString::fromLatin1(comando));
        EXPECT_FALSE(pantalla);
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Abrir Proyecto..."));
        EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QStringLiteral("no es un Proyecto de Miravel")))
            << Guion().Preguntas[0].Texto.toStdString();
        EXPECT_TRUE(Proyecto().Archivo.Ruta.isEmpty());
        EXPECT_FALSE(Proyecto().Archivo.Base().EstaAbierta());
    }
}

}  // namespace
