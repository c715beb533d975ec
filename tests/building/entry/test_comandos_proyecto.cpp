// The main window's building project commands: New, Open, Modify, Save As
// and Delete, run through the command table with their file dialogs and
// questions answered by the script.
#include "PruebasUi.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;
using namespace orv::pruebas;

namespace {

class ComandosProyectoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        OlvideComandos();
        RegistreComandosProyecto();
        ValoresIniciales();
        Proyecto().TituloArchivoProyecto.clear();
        Proyecto().ArchivoProyecto.clear();
        Estado().ModoRed = 0;
        ParametrosArranque par;
        par.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        par.CarpetaBase = base_.path();
        par.CarpetaDocumentos = documentos_.path();
        par.Localidad = QLocale::c();
        m = std::make_unique<MenuPrincipal>(par);
        ReinicieGuion();   // whatever the start-up asked
        proyectos = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos"));
        QDir().mkpath(proyectos);
    }
    void TearDown() override {
        ValoresIniciales();
        m.reset();
        OlvideComandos();
        ReinicieGuion();
    }
    QString Ruta(const QString& nombre) const { return QDir(proyectos).filePath(nombre); }
    // A saved project file named `nombre` holding `proyecto` as its name.
    QString Archivo(const QString& nombre, const QString& proyecto) {
        const QString ruta = Ruta(nombre);
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        ModeloProyecto otro;
        ResultadosAnalisis r;
        ValoresIniciales(otro, r);
        otro.ArchivoProyecto = ruta;
        otro.NombreProyecto = proyecto;
        EXPECT_TRUE(SalvarProyecto(otro));
        otro.BaseProyecto.Cerrar();
        return ruta;
    }
    static QString NombreEn(const QString& ruta) {
        ModeloProyecto otro;
        ResultadosAnalisis r;
        ValoresIniciales(otro, r);
        otro.ArchivoProyecto = ruta;
        AbrirBaseProyecto(otro);
        LeerProyecto(otro);
        return otro.NombreProyecto;
    }
    bool SalvarComoHabilitado() const { return m->SSActiveToolBars1->EstaHabilitado(QStringLiteral("ID_M1_SalvarComo")); }

    QTemporaryDir base_, documentos_;
    QString proyectos;
    std::unique_ptr<MenuPrincipal> m;
};

}  // namespace

TEST_F(ComandosProyectoPrueba, NewCreatesTheFileFromTheTemplateAndOpensTheDataScreen) {
    EXPECT_FALSE(SalvarComoHabilitado());
    Guion().Archivo(Ruta(QStringLiteral("casa")));   // no extension typed
    bool vista = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* d = qobject_cast<DatosRamales*>(w);
        ASSERT_NE(d, nullptr);
        vista = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ CASA.PLM ]"));
        EXPECT_EQ(d->Text2->text(), ElEntorno().UsuarioPrograma);
        d->Text1->setFocus();
        QTest::keyClicks(d->Text1, QStringLiteral("Casa Nueva"));
        d->LSButton2->click();
        d->LSButton1->click();
    });
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    EXPECT_TRUE(vista);
    ASSERT_FALSE(Guion().Preguntas.empty());
    const Pregunta& p = Guion().Preguntas.front();
    EXPECT_EQ(p.Clase, ClaseDialogo::GuardarArchivo);
    EXPECT_EQ(p.Titulo, QStringLiteral("Crear un Nuevo Proyecto"));
    EXPECT_EQ(p.Filtro, QStringLiteral("Miravel (*.plm)|*.plm"));
    EXPECT_EQ(p.Carpeta, proyectos);
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("casa.plm"))));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("casa.plm"));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ CASA.PLM ]"));
    EXPECT_TRUE(SalvarComoHabilitado());
    EXPECT_EQ(NombreEn(Ruta(QStringLiteral("casa.plm"))), QStringLiteral("Casa Nueva"));

    // Modify right after New works on the same file, loaded again from disk.
    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<DatosRamales*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), QStringLiteral("Casa Nueva"));
        d->close();
    });
    m->ToolClick(QStringLiteral("ID_M1_Modificar"));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(ComandosProyectoPrueba, NewOverAnExistingFileStartsItEmpty) {
    Archivo(QStringLiteral("viejo.plm"), QStringLiteral("Viejo"));
    Guion().Archivo(Ruta(QStringLiteral("viejo.plm")));
    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<DatosRamales*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), QString());
        d->close();
    });
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    EXPECT_EQ(NombreEn(Ruta(QStringLiteral("viejo.plm"))), QString());
}

// The name of an existing project typed without ".plm" in the real dialog:
// the dialog's own replace question names the file that would be written,
// and "No" leaves it as it was; "Sí" starts it empty.
TEST_F(ComandosProyectoPrueba, NewTypedWithoutExtensionAsksBeforeReplacingTheProject) {
    const QString viejo = Archivo(QStringLiteral("viejo.plm"), QStringLiteral("Viejo"));
    QString pregunta;
    Guion().AlMostrar([&](QWidget* w) { pregunta = EscribaEnDialogoGuardar(w, QStringLiteral("viejo")); });
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("viejo.plm"))) << pregunta.toStdString();
    EXPECT_EQ(NombreEn(viejo), QStringLiteral("Viejo"));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QString());
    EXPECT_EQ(Guion().SinRespuesta, 0);

    bool datos = false;
    Guion().AlMostrar([&](QWidget* w) { pregunta = EscribaEnDialogoGuardar(w, QStringLiteral("viejo"), true); });
    Guion().AlMostrar([&](QWidget* w) {
        datos = qobject_cast<DatosRamales*>(w) != nullptr;
        w->close();
    });
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("viejo.plm"))) << pregunta.toStdString();
    EXPECT_TRUE(datos);
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("viejo.plm"));
    EXPECT_EQ(NombreEn(viejo), QString());
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("viejo"))));
}

// What a dialog answered as typed gets its extension before the replace
// question: an existing project so named is asked about ("No": the dialog
// again), in New and in Save As alike; a dotted name still gets ".plm".
TEST_F(ComandosProyectoPrueba, NewAndSaveAsAskBeforeReplacingTheFileTheExtensionNamed) {
    const QString base = Archivo(QStringLiteral("base.plm"), QStringLiteral("Base"));
    const QString viejo = Archivo(QStringLiteral("viejo.plm"), QStringLiteral("Viejo"));
    for (const char* id : {"ID_M1_Nuevo", "ID_M1_SalvarComo"}) {
        Proyecto().TituloArchivoProyecto = QStringLiteral("base.plm");
        Proyecto().ArchivoProyecto = base;
        m->SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
        ReinicieGuion();
        Guion().Archivo(Ruta(QStringLiteral("viejo")));
        Guion().Mensaje(0);
        Guion().Cancelar();
        m->ToolClick(QString::fromLatin1(id));
        ASSERT_EQ(Guion().Preguntas.size(), 3u) << id;
        EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("El Archivo viejo.plm ya Existe.\n¿Desea Reemplazarlo?")) << id;
        EXPECT_EQ(Guion().Preguntas[1].Botones, 1) << id;
        EXPECT_EQ(Guion().Preguntas[2].Clase, ClaseDialogo::GuardarArchivo) << id;
        EXPECT_EQ(NombreEn(viejo), QStringLiteral("Viejo")) << id;
        EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("base.plm")) << id;
        EXPECT_EQ(Guion().SinRespuesta, 0) << id;
    }
    // "Sí": Save As copies the current project over it.
    ReinicieGuion();
    Guion().Archivo(Ruta(QStringLiteral("viejo")));
    Guion().Mensaje(1);
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().ArchivoProyecto, viejo);
    EXPECT_EQ(NombreEn(viejo), QStringLiteral("Base"));
    // A name with a dot of its own is still a project file.
    ReinicieGuion();
    Guion().Archivo(Ruta(QStringLiteral("casa.v2")));
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("casa.v2.plm"));
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("casa.v2.plm"))));
}

TEST_F(ComandosProyectoPrueba, CancelledDialogsChangeNothing) {
    const QString titulo = m->windowTitle();
    for (const char* id : {"ID_M1_Nuevo", "ID_M1_Abrir", "ID_M1_Modificar", "ID_M1_Eliminar"}) {
        Guion().Cancelar();
        m->ToolClick(QString::fromLatin1(id));
        EXPECT_EQ(Proyecto().TituloArchivoProyecto, QString()) << id;
        EXPECT_EQ(m->windowTitle(), titulo) << id;
        EXPECT_FALSE(SalvarComoHabilitado()) << id;
    }
    EXPECT_EQ(Guion().SinRespuesta, 0);   // Modify asked for a file and showed no screen
}

TEST_F(ComandosProyectoPrueba, OpenOnlyNamesTheProject) {
    const QString ruta = Archivo(QStringLiteral("abierto.plm"), QStringLiteral("Abierto"));
    Guion().Archivo(ruta);
    m->ToolClick(QStringLiteral("ID_M1_Abrir"));
    const Pregunta& p = Guion().Preguntas.back();
    EXPECT_EQ(p.Clase, ClaseDialogo::AbrirArchivo);
    EXPECT_EQ(p.Titulo, QStringLiteral("Abrir un Proyecto Existente"));
    EXPECT_EQ(p.Filtro, QStringLiteral("*.plm|*.plm"));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("abierto.plm"));
    EXPECT_EQ(Proyecto().NombreProyecto, QString());   // nothing read yet
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ ABIERTO.PLM ]"));
    EXPECT_TRUE(SalvarComoHabilitado());
}

TEST_F(ComandosProyectoPrueba, SaveAsRefusesTheSameNameThenCopies) {
    const QString ruta = Archivo(QStringLiteral("Base.plm"), QStringLiteral("Base"));
    Guion().Archivo(ruta);
    m->ToolClick(QStringLiteral("ID_M1_Abrir"));
    ReinicieGuion();

    // The same title, in another folder and another case, is refused and
    // the dialog comes back; cancelling it then copies nothing.
    QTemporaryDir otra;
    Guion().Archivo(QDir(otra.path()).filePath(QStringLiteral("BASE.PLM")));
    Guion().Mensaje(0);
    Guion().Cancelar();
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Base.plm  Salvarlo como..."));
    EXPECT_EQ(Guion().Preguntas[1].Texto,
              QStringLiteral("Proyecto Existente: Base.plm\nSalvarlo Como: BASE.PLM\n"
                             "No se Puede Salvar el Proyecto con el Mismo Nombre..."));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Salvar Proyecto Como..."));
    EXPECT_EQ(Guion().Preguntas[2].Clase, ClaseDialogo::GuardarArchivo);
    EXPECT_FALSE(QFile::exists(QDir(otra.path()).filePath(QStringLiteral("BASE.PLM"))));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("Base.plm"));

    Guion().Archivo(Ruta(QStringLiteral("Copia.plm")));
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("Copia.plm"));
    EXPECT_EQ(Proyecto().ArchivoProyecto, Ruta(QStringLiteral("Copia.plm")));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ COPIA.PLM ]"));
    EXPECT_EQ(NombreEn(Ruta(QStringLiteral("Copia.plm"))), QStringLiteral("Base"));
    EXPECT_EQ(NombreEn(ruta), QStringLiteral("Base"));   // the former file stays
}

TEST_F(ComandosProyectoPrueba, DeleteAsksTwiceAndForgetsTheCurrentProjectOnlyWhenItGoes) {
    const QString actual = Archivo(QStringLiteral("actual.plm"), QStringLiteral("Actual"));
    const QString otro = Archivo(QStringLiteral("otro.plm"), QStringLiteral("Otro"));
    Guion().Archivo(actual);
    m->ToolClick(QStringLiteral("ID_M1_Abrir"));
    ReinicieGuion();

    // First question answered No: nothing deleted.
    Guion().Archivo(otro);
    Guion().Mensaje(0);
    m->ToolClick(QStringLiteral("ID_M1_Eliminar"));
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Eliminar Proyectos Existentes..."));
    const Pregunta& q1 = Guion().Preguntas[1];
    EXPECT_EQ(q1.Texto, QStringLiteral("Proyecto: otro.plm\n¿Esta Seguro de Querer Eliminarlo?\n(Recuerde Sacar Respaldos!)"));
    EXPECT_EQ(q1.Encabezado, QStringLiteral("Eliminar Proyecto Existente..."));
    EXPECT_EQ(q1.Botones, 1);
    EXPECT_EQ(q1.BotonInicial, 0);
    EXPECT_EQ(q1.Icono, 2);
    EXPECT_TRUE(QFile::exists(otro));

    // Another file: deleted; the current project stays.
    ReinicieGuion();
    Guion().Archivo(otro);
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    m->ToolClick(QStringLiteral("ID_M1_Eliminar"));
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[2].Texto, QStringLiteral("Proyecto: otro.plm\n¿Esta Seguro de Eliminar el Proyecto Seleccionado?"));
    EXPECT_EQ(Guion().Preguntas[2].BotonInicial, 1);
    EXPECT_FALSE(QFile::exists(otro));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("actual.plm"));
    EXPECT_TRUE(SalvarComoHabilitado());

    // The current project: deleted, no current project any more.
    Guion().Archivo(actual);
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    m->ToolClick(QStringLiteral("ID_M1_Eliminar"));
    EXPECT_FALSE(QFile::exists(actual));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QString());
    EXPECT_FALSE(SalvarComoHabilitado());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [  ]"));

    // The next Modify asks for a file first.
    ReinicieGuion();
    Guion().Cancelar();
    m->ToolClick(QStringLiteral("ID_M1_Modificar"));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Abrir un Proyecto Existente"));
}

TEST_F(ComandosProyectoPrueba, DeleteInAqueductModeIsTheNetworkModulesBranch) {
    Archivo(QStringLiteral("casa.plm"), QStringLiteral("Casa"));
    Proyecto().TituloArchivoProyecto = QStringLiteral("casa.plm");
    int llamadas = 0;
    RegistreComando(QStringLiteral("EliminarProyectosACU"), [&](MenuPrincipal&) { ++llamadas; });
    Estado().ModoRed = 1;
    m->EjecuteProcedimiento(QStringLiteral("EliminarProyectos"));
    Estado().ModoRed = 0;
    EXPECT_EQ(llamadas, 1);
    EXPECT_TRUE(Guion().Preguntas.empty());   // no building dialog
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("casa.plm"))));
    EXPECT_EQ(Proyecto().TituloArchivoProyecto, QStringLiteral("casa.plm"));
}
