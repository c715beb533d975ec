// The main window's building project commands: New, Open, Modify, Save As
// and Delete, run through the command table with their file dialogs and
// questions answered by the script.
#include "MenuPrueba.h"
#include "PruebasUi.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/ArchivosTemporales.h"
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
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

class ComandosProyectoPrueba : public PruebaMenu {
protected:
    ComandosProyectoPrueba() : PruebaMenu({RegistreComandosProyecto}) {}
    void SetUp() override {
        PruebaMenu::SetUp();
        if (HasFatalFailure()) return;
        proyectos = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos"));
        QDir().mkpath(proyectos);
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
        otro.Archivo.Ruta = ruta;
        otro.NombreProyecto = proyecto;
        EXPECT_TRUE(SalvarProyecto(otro));
        otro.Archivo.Base().Cerrar();
        return ruta;
    }
    static QString NombreEn(const QString& ruta) {
        ModeloProyecto otro;
        ResultadosAnalisis r;
        ValoresIniciales(otro, r);
        otro.Archivo.Ruta = ruta;
        AbrirBaseProyecto(otro);
        LeerProyecto(otro);
        return otro.NombreProyecto;
    }
    // What the projects folder holds, sorted.
    QStringList Listado() const {
        QStringList l = QDir(proyectos).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }
    bool SalvarComoHabilitado() const { return m->SSActiveToolBars1->EstaHabilitado(QStringLiteral("ID_M1_SalvarComo")); }

    QString proyectos;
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
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("casa.plm"));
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
    EXPECT_EQ(Proyecto().Archivo.Titulo, QString());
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
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("viejo.plm"));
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
        Proyecto().Archivo.Titulo = QStringLiteral("base.plm");
        Proyecto().Archivo.Ruta = base;
        m->SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
        ReinicieGuion();
        Guion().Archivo(Ruta(QStringLiteral("viejo")));
        Guion().Mensaje(0);
        Guion().Cancelar();
        m->ToolClick(QString::fromLatin1(id));
        ASSERT_EQ(Guion().Preguntas.size(), 3u) << id << ": " << ::testing::PrintToString(Guion().Preguntas);
        EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("El Archivo viejo.plm ya Existe.\n¿Desea Reemplazarlo?")) << id;
        EXPECT_EQ(Guion().Preguntas[1].Botones, 1) << id;
        EXPECT_EQ(Guion().Preguntas[2].Clase, ClaseDialogo::GuardarArchivo) << id;
        EXPECT_EQ(NombreEn(viejo), QStringLiteral("Viejo")) << id;
        EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("base.plm")) << id;
        EXPECT_EQ(Guion().SinRespuesta, 0) << id;
    }
    // "Sí": Save As copies the current project over it.
    ReinicieGuion();
    Guion().Archivo(Ruta(QStringLiteral("viejo")));
    Guion().Mensaje(1);
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().Archivo.Ruta, viejo);
    EXPECT_EQ(NombreEn(viejo), QStringLiteral("Base"));
    // A name with a dot of its own is still a project file.
    ReinicieGuion();
    Guion().Archivo(Ruta(QStringLiteral("casa.v2")));
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("casa.v2.plm"));
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("casa.v2.plm"))));
}

// Save As through the program's own dialog, driven with the mouse and the
// keys: the type of its list chosen, a name typed without an extension or
// with another program's, Enter: the project is copied under the name with
// the project's extension.
TEST_F(ComandosProyectoPrueba, SaveAsInTheRealDialogGivesTheChosenTypesExtension) {
    const QString base = Archivo(QStringLiteral("base.plm"), QStringLiteral("Base"));
    const struct {
        const char* escrito;
        const char* archivo;
    } casos[] = {{"copia", "copia.plm"}, {"copia.pdf", "copia.pdf.plm"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        Proyecto().Archivo.Titulo = QStringLiteral("base.plm");
        Proyecto().Archivo.Ruta = base;
        m->SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
        ReinicieGuion();
        QString tipo, pregunta;
        Guion().AlMostrar([&](QWidget* w) {
            tipo = ElijaTipoEnDialogo(w, 0);
            pregunta = EscribaEnDialogoGuardar(w, QString::fromLatin1(c.escrito));
        });
        m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
        EXPECT_TRUE(tipo.endsWith(QLatin1String("(*.plm)"))) << tipo.toStdString();
        EXPECT_TRUE(pregunta.isEmpty()) << pregunta.toStdString();
        const QString ruta = Ruta(QString::fromLatin1(c.archivo));
        EXPECT_EQ(Proyecto().Archivo.Ruta, ruta);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(16), QByteArray("SQLite format 3", 16));
        EXPECT_EQ(NombreEn(ruta), QStringLiteral("Base"));
        EXPECT_FALSE(QFile::exists(Ruta(QString::fromLatin1(c.escrito))));
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }
}

TEST_F(ComandosProyectoPrueba, CancelledDialogsChangeNothing) {
    const QString titulo = m->windowTitle();
    for (const char* id : {"ID_M1_Nuevo", "ID_M1_Abrir", "ID_M1_Modificar", "ID_M1_Eliminar"}) {
        Guion().Cancelar();
        m->ToolClick(QString::fromLatin1(id));
        EXPECT_EQ(Proyecto().Archivo.Titulo, QString()) << id;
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
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("abierto.plm"));
    EXPECT_EQ(Proyecto().NombreProyecto, QString());   // nothing read yet
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ ABIERTO.PLM ]"));
    EXPECT_TRUE(SalvarComoHabilitado());
}

// Modify shows the project read from its file; when the data screen has
// closed, the project's arrays stay as the file holds them (so that Save As
// can still write the project if another program cuts the file) and the
// project stays the current one.  Edits given up as it closed go back.
TEST_F(ComandosProyectoPrueba, ModifyKeepsTheProjectAsItsFileHoldsItWhenTheDataScreenCloses) {
    const QString ejemplo = Ruta(QStringLiteral("Vivienda con Tanque Elevado.plm"));
    ASSERT_TRUE(QFile::exists(ejemplo));
    Guion().Archivo(ejemplo);
    int ramales = 0;
    Guion().AlMostrar([&](QWidget* w) {
        ASSERT_NE(qobject_cast<DatosRamales*>(w), nullptr);
        ramales = Proyecto().NumeroRamales;
        w->close();
    });
    m->ToolClick(QStringLiteral("ID_M1_Modificar"));
    EXPECT_GT(ramales, 0);
    EXPECT_EQ(Proyecto().NumeroRamales, ramales);
    EXPECT_TRUE(ModeloRetenido(Proyecto()));
    // An edit given up ("No" to saving it) goes back with the arrays.
    Guion().AlMostrar([&](QWidget* w) {
        auto* d = qobject_cast<DatosRamales*>(w);
        ASSERT_NE(d, nullptr);
        d->Text1->setFocus();
        QTest::keyClicks(d->Text1, QStringLiteral(" editado"));
        Guion().Mensaje(0);   // "¿Desea Salvar los Cambios Realizados?": No
        w->close();
    });
    m->ToolClick(QStringLiteral("ID_M1_Modificar"));
    EXPECT_FALSE(ModeloRetenido(Proyecto()));
    EXPECT_EQ(Proyecto().NumeroRamales, 0);
    EXPECT_TRUE(Proyecto().NodoI.Vacio());
    EXPECT_TRUE(Proyecto().NombrePieza.Vacio());
    // The file stays held while it is the current project (Save As still
    // has it whole if another program takes it away).
    EXPECT_TRUE(Proyecto().Archivo.Base().EstaAbierta());
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("Vivienda con Tanque Elevado.plm"));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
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
    ASSERT_EQ(Guion().Preguntas.size(), 3u) << ::testing::PrintToString(Guion().Preguntas);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Base.plm  Salvarlo como..."));
    EXPECT_EQ(Guion().Preguntas[1].Texto,
              QStringLiteral("Proyecto Existente: Base.plm\nSalvarlo Como: BASE.PLM\n"
                             "No se Puede Salvar el Proyecto con el Mismo Nombre..."));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Salvar Proyecto Como..."));
    EXPECT_EQ(Guion().Preguntas[2].Clase, ClaseDialogo::GuardarArchivo);
    EXPECT_FALSE(QFile::exists(QDir(otra.path()).filePath(QStringLiteral("BASE.PLM"))));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("Base.plm"));

    Guion().Archivo(Ruta(QStringLiteral("Copia.plm")));
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("Copia.plm"));
    EXPECT_EQ(Proyecto().Archivo.Ruta, Ruta(QStringLiteral("Copia.plm")));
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
    ASSERT_EQ(Guion().Preguntas.size(), 2u) << ::testing::PrintToString(Guion().Preguntas);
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
    ASSERT_EQ(Guion().Preguntas.size(), 3u) << ::testing::PrintToString(Guion().Preguntas);
    EXPECT_EQ(Guion().Preguntas[2].Texto, QStringLiteral("Proyecto: otro.plm\n¿Esta Seguro de Eliminar el Proyecto Seleccionado?"));
    EXPECT_EQ(Guion().Preguntas[2].BotonInicial, 1);
    EXPECT_FALSE(QFile::exists(otro));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("actual.plm"));
    EXPECT_TRUE(SalvarComoHabilitado());

    // The current project: deleted, no current project any more.
    Guion().Archivo(actual);
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    m->ToolClick(QStringLiteral("ID_M1_Eliminar"));
    EXPECT_FALSE(QFile::exists(actual));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QString());
    EXPECT_FALSE(SalvarComoHabilitado());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [  ]"));

    // The next Modify asks for a file first.
    ReinicieGuion();
    Guion().Cancelar();
    m->ToolClick(QStringLiteral("ID_M1_Modificar"));
    ASSERT_EQ(Guion().Preguntas.size(), 1u) << ::testing::PrintToString(Guion().Preguntas);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Abrir un Proyecto Existente"));
}

TEST_F(ComandosProyectoPrueba, DeleteInAqueductModeIsTheNetworkModulesBranch) {
    Archivo(QStringLiteral("casa.plm"), QStringLiteral("Casa"));
    Proyecto().Archivo.Titulo = QStringLiteral("casa.plm");
    int llamadas = 0;
    RegistreComando(QStringLiteral("EliminarProyectosACU"), [&](MenuPrincipal&) { ++llamadas; });
    Estado().ModoRed = 1;
    m->EjecuteProcedimiento(QStringLiteral("EliminarProyectos"));
    Estado().ModoRed = 0;
    EXPECT_EQ(llamadas, 1);
    EXPECT_TRUE(Guion().Preguntas.empty());   // no building dialog
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("casa.plm"))));
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("casa.plm"));
}

namespace {

// The project in `ruta` as the program's loader reads it: its name, or
// std::nullopt when the loader refuses the file.
std::optional<QString> ProyectoLeido(const QString& ruta) {
    ModeloProyecto otro;
    ResultadosAnalisis r;
    ValoresIniciales(otro, r);
    otro.Archivo.Ruta = ruta;
    AbrirBaseProyecto(otro);
    const bool leido = LeerProyecto(otro);
    otro.Archivo.Base().Cerrar();
    if (!leido) return std::nullopt;
    return otro.NombreProyecto;
}

// SQLite's own check of the whole file.
QString Integridad(const QString& ruta) {
    sqlite3* db = nullptr;
    QString r = QStringLiteral("no abre");
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return r;
}

mode_t Modo(const QString& ruta) {
    struct stat st{};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777u;
}

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// New and Save As over an existing project replace it whole: it keeps its
// permission bits, and one protected against writing is refused with the
// message every writer gives; it then stays as it was and the current
// project does not change.
TEST_F(ComandosProyectoPrueba, NewAndSaveAsKeepTheModeOfTheReplacedFileAndRefuseAProtectedOne) {
    const QString base = Archivo(QStringLiteral("base.plm"), QStringLiteral("Base"));
    Archivo(QStringLiteral("viejo.plm"), QStringLiteral("Viejo"));
    const QStringList habia = Listado();
    const struct {
        const char* comando;
        mode_t modo;
        bool protegido;
    } casos[] = {
        {"ID_M1_SalvarComo", 0600, false}, {"ID_M1_SalvarComo", 0640, false}, {"ID_M1_SalvarComo", 0444, true},
        {"ID_M1_SalvarComo", 0400, true},  {"ID_M1_Nuevo", 0600, false},      {"ID_M1_Nuevo", 0444, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + std::to_string(c.modo));
        const QString viejo = Archivo(QStringLiteral("viejo.plm"), QStringLiteral("Viejo"));
        ASSERT_EQ(::chmod(QFile::encodeName(viejo).constData(), c.modo), 0);
        const QByteArray antes = Bytes(viejo);
        Proyecto().Archivo.Titulo = QStringLiteral("base.plm");
        Proyecto().Archivo.Ruta = base;
        m->SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
        ReinicieGuion();
        Guion().Archivo(viejo);
        const bool nuevo = QLatin1String(c.comando) == QLatin1String("ID_M1_Nuevo");
        if (c.protegido) Guion().Mensaje(0);
        else if (nuevo) Guion().AlMostrar([](QWidget* w) { w->close(); });   // its data screen
        m->ToolClick(QString::fromLatin1(c.comando));

        EXPECT_EQ(Modo(viejo), c.modo);
        if (c.protegido) {
            ASSERT_EQ(Guion().Preguntas.size(), 2u) << ::testing::PrintToString(Guion().Preguntas);
            EXPECT_TRUE(Guion().Preguntas[1].Texto.contains(QStringLiteral("El archivo está protegido contra escritura.")))
                << Guion().Preguntas[1].Texto.toStdString();
            EXPECT_EQ(Bytes(viejo), antes);
            EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("base.plm"));
            EXPECT_EQ(Proyecto().Archivo.Ruta, base);
        } else {
            EXPECT_EQ(Proyecto().Archivo.Ruta, viejo);
            EXPECT_EQ(ProyectoLeido(viejo), std::optional<QString>(nuevo ? QString() : QStringLiteral("Base")));
        }
        EXPECT_EQ(Guion().SinRespuesta, 0);
        // Nothing is left beside the projects.
        EXPECT_EQ(Listado(), habia);
        ::chmod(QFile::encodeName(viejo).constData(), 0600);
    }
    // A copy that cannot be made (the current project is gone) leaves the
    // file it would have replaced as it was.
    const QString viejo = Ruta(QStringLiteral("viejo.plm"));
    const QByteArray antes = Bytes(viejo);
    Proyecto().Archivo.Titulo = QStringLiteral("ido.plm");
    Proyecto().Archivo.Ruta = Ruta(QStringLiteral("ido.plm"));
    ReinicieGuion();
    Guion().Archivo(viejo);
    Guion().Mensaje(0);
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    ASSERT_EQ(Guion().Preguntas.size(), 2u) << ::testing::PrintToString(Guion().Preguntas);
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith(QStringLiteral("No se Pudo Salvar el Proyecto: ido.plm\nComo: viejo.plm")))
        << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_EQ(Bytes(viejo), antes);
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("ido.plm"));
    Proyecto().Archivo.Titulo = QStringLiteral("base.plm");
    Proyecto().Archivo.Ruta = base;

    // A new file follows the umask, whatever the template's own mode.
    ReinicieGuion();
    const mode_t mascara = ::umask(027);
    Guion().Archivo(Ruta(QStringLiteral("nuevo.plm")));
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    ::umask(mascara);
    EXPECT_EQ(Modo(Ruta(QStringLiteral("nuevo.plm"))), 0640u);
    EXPECT_EQ(ProyectoLeido(Ruta(QStringLiteral("nuevo.plm"))), std::optional<QString>(QStringLiteral("Base")));
}

// A Save As over an existing project killed at any moment leaves under the
// chosen name the old project or the new one, whole; the copy is current
// only in a run that lived to see it take the name.
TEST_F(ComandosProyectoPrueba, SaveAsKilledAtAnyMomentLeavesTheOldOrTheNewProjectWhole) {
    // A large project, so that the copy takes a while.
    const QString grande = Archivo(QStringLiteral("grande.plm"), QStringLiteral("Grande"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(grande).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE Relleno(x BLOB);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                               "INSERT INTO Relleno SELECT randomblob(100000) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(QFileInfo(grande).size(), 50'000'000);
    ASSERT_EQ(ProyectoLeido(grande), std::optional<QString>(QStringLiteral("Grande")));
    const QString destino = Ruta(QStringLiteral("pequeno.plm"));
    Archivo(QStringLiteral("pequeno.plm"), QStringLiteral("Pequeno"));
    const QStringList habia = Listado();

    // One Save As, to know how long it takes here.
    auto preparado = [&] {
        Archivo(QStringLiteral("pequeno.plm"), QStringLiteral("Pequeno"));
        Proyecto().Archivo.Titulo = QStringLiteral("grande.plm");
        Proyecto().Archivo.Ruta = grande;
        ReinicieGuion();
        Guion().Archivo(destino);
    };
    preparado();
    QElapsedTimer reloj;
    reloj.start();
    m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
    const qint64 duracion = std::max<qint64>(reloj.nsecsElapsed() / 1000, 1000);
    ASSERT_EQ(ProyectoLeido(destino), std::optional<QString>(QStringLiteral("Grande")));

    // Killed at each durable step of the replacement, then at moments
    // spread over three times what the command took here (a forked run
    // starts slower).
    struct Caso {
        const char* paso;
        qint64 espera;   // microseconds after the command began
    };
    std::vector<Caso> casos = {{"archivo", 0}, {"renombre", 0}, {"carpeta", 0}};
    constexpr int Momentos = 24;
    for (int i = 0; i <= Momentos; ++i) casos.push_back({nullptr, duracion * 3 * i / Momentos});
    int viejos = 0, nuevos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso ? std::string(c.paso) : std::to_string(c.espera) + " us");
        preparado();
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::close(tubo[0]);
            const std::string paso = c.paso ? c.paso : "";
            ObservadorReemplazo() = [paso](const char* p, const QString&) {
                if (paso == p) std::raise(SIGKILL);
            };
            const char listo = 1;
            if (::write(tubo[1], &listo, 1) != 1) std::_Exit(3);
            m->ToolClick(QStringLiteral("ID_M1_SalvarComo"));
            std::_Exit(Proyecto().Archivo.Ruta == destino ? 0 : 2);
        }
        ::close(tubo[1]);
        char listo = 0;
        ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
        ::close(tubo[0]);
        if (!c.paso) {
            ::usleep(static_cast<useconds_t>(c.espera));
            ::kill(hijo, SIGKILL);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        if (c.paso) {
            EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
        }
        // A run that ended by itself made the copy current.
        if (WIFEXITED(estado)) {
            EXPECT_EQ(WEXITSTATUS(estado), 0);
        }

        EXPECT_EQ(Integridad(destino), QStringLiteral("ok"));
        const auto leido = ProyectoLeido(destino);
        ASSERT_TRUE(leido.has_value());
        EXPECT_TRUE(*leido == QStringLiteral("Pequeno") || *leido == QStringLiteral("Grande")) << leido->toStdString();
        if (*leido == QStringLiteral("Pequeno")) ++viejos;
        else ++nuevos;
        if (c.paso) {
            EXPECT_EQ(*leido, QLatin1String(c.paso) == QLatin1String("archivo") ? QStringLiteral("Pequeno")
                                                                             : QStringLiteral("Grande"));
        }
        if (WIFEXITED(estado)) {
            EXPECT_EQ(*leido, QStringLiteral("Grande"));
        }
        EXPECT_EQ(ProyectoLeido(grande), std::optional<QString>(QStringLiteral("Grande")));
        // Besides the projects, at most the killed run's temporary file.
        for (const QString& n : Listado())
            EXPECT_TRUE(habia.contains(n) || EsNombreTemporal(n)) << n.toStdString();
    }
    EXPECT_EQ(viejos + nuevos, static_cast<int>(casos.size()));
    // The killed runs' temporary files go at the next write into the folder.
    for (const QString& n : QDir(proyectos).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(proyectos).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    RetireTemporalesAnteriores(proyectos);
    EXPECT_EQ(Listado(), habia);
}

// A name typed with blanks around it names the file without them, before
// the extension rule and the replace question: typed beside "Casa Cuatro
// Pisos.plm", the question names that file, and no second file "Casa
// Cuatro Pisos .plm" is made.  A scripted answer is taken the same way.
TEST_F(ComandosProyectoPrueba, NewTypedWithBlanksAroundTheNameAsksAboutTheProjectWithoutThem) {
    const QString casa = Archivo(QStringLiteral("Casa Cuatro Pisos.plm"), QStringLiteral("Casa"));
    const QStringList habia = Listado();
    for (const char* escrito : {"Casa Cuatro Pisos ", " Casa Cuatro Pisos", "  Casa Cuatro Pisos.plm  "}) {
        SCOPED_TRACE(escrito);
        ReinicieGuion();
        QString pregunta;
        Guion().AlMostrar([&](QWidget* w) { pregunta = EscribaEnDialogoGuardar(w, QString::fromLatin1(escrito)); });
        m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
        EXPECT_TRUE(pregunta.contains(QStringLiteral("Casa Cuatro Pisos.plm"))) << pregunta.toStdString();
        EXPECT_EQ(NombreEn(casa), QStringLiteral("Casa"));
        EXPECT_EQ(Proyecto().Archivo.Titulo, QString());
        EXPECT_EQ(Guion().SinRespuesta, 0);
        EXPECT_EQ(Listado(), habia);
    }
    // A scripted answer with a trailing blank: the program's own question.
    ReinicieGuion();
    Guion().Archivo(Ruta(QStringLiteral("Casa Cuatro Pisos ")));
    Guion().Mensaje(0);
    Guion().Cancelar();
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    ASSERT_EQ(Guion().Preguntas.size(), 3u) << ::testing::PrintToString(Guion().Preguntas);
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("El Archivo Casa Cuatro Pisos.plm ya Existe.\n¿Desea Reemplazarlo?"));
    EXPECT_EQ(Listado(), habia);

    // "Sí": the project starts again under its own name.
    ReinicieGuion();
    QString pregunta;
    Guion().AlMostrar([&](QWidget* w) { pregunta = EscribaEnDialogoGuardar(w, QStringLiteral("Casa Cuatro Pisos "), true); });
    Guion().AlMostrar([](QWidget* w) { w->close(); });
    m->ToolClick(QStringLiteral("ID_M1_Nuevo"));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("Casa Cuatro Pisos.plm"))) << pregunta.toStdString();
    EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("Casa Cuatro Pisos.plm"));
    EXPECT_EQ(NombreEn(casa), QString());
    EXPECT_EQ(Listado(), habia);
}

// The data screen's own "Abrir" of a file that is refused (a project whose
// journal is a link, a text file named .plm): the refusal is said, and the
// project shown, the main window's caption, the screen's caption and the
// screen itself stay as they were, the project's file still held.
TEST_F(ComandosProyectoPrueba, TheDataScreensOpenOfARefusedFileKeepsTheProjectShown) {
    const QString actual = Archivo(QStringLiteral("actual.plm"), QStringLiteral("Actual"));
    const QString enlazado = Archivo(QStringLiteral("enlazado.plm"), QStringLiteral("Enlazado"));
    ASSERT_EQ(::symlink(QFile::encodeName(Ruta(QStringLiteral("otro-journal"))).constData(),
                        QFile::encodeName(enlazado + QStringLiteral("-journal")).constData()),
              0);
    const QString texto = Ruta(QStringLiteral("notas.plm"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Notas de otro programa, no un proyecto\n");
    }
    Guion().Archivo(actual);
    m->ToolClick(QStringLiteral("ID_M1_Abrir"));
    ASSERT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("actual.plm"));
    for (const QString& rechazado : {enlazado, texto}) {
        SCOPED_TRACE(QFileInfo(rechazado).fileName().toStdString());
        ReinicieGuion();
        Guion().AlMostrar([&](QWidget* w) {
            auto* d = qobject_cast<DatosRamales*>(w);
            ASSERT_NE(d, nullptr);
            const QString principal = m->windowTitle(), propio = d->windowTitle();
            ASSERT_TRUE(principal.contains(QStringLiteral("ACTUAL.PLM"))) << principal.toStdString();
            Guion().Preguntas.clear();
            Guion().Archivo(rechazado);
            QTest::mouseClick(d->LSButton5, Qt::LeftButton);
            ASSERT_EQ(Guion().Preguntas.size(), 2u);   // the dialog, then the refusal
            const Pregunta& p = Guion().Preguntas.back();
            EXPECT_EQ(p.Clase, ClaseDialogo::Mensaje);
            EXPECT_EQ(p.Encabezado, QStringLiteral("Abrir Proyecto..."));
            EXPECT_TRUE(d->isVisible()) << "the screen closed";
            EXPECT_EQ(m->windowTitle(), principal);
            EXPECT_EQ(d->windowTitle(), propio);
            EXPECT_EQ(d->Text1->text(), QStringLiteral("Actual"));
            EXPECT_EQ(Proyecto().NombreProyecto, QStringLiteral("Actual"));
            EXPECT_EQ(Proyecto().Archivo.Ruta, QFileInfo(actual).absoluteFilePath());
            EXPECT_TRUE(Proyecto().Archivo.Retiene());
            w->close();
        });
        m->ToolClick(QStringLiteral("ID_M1_Modificar"));
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
        EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("actual.plm"));
    }
}
