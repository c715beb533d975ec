// The main window's network commands in aqueduct mode, run through the
// command table with their dialogs answered by the script.
#include "PruebasUi.h"
#include "RedesPrueba.h"
#include "TablasBase.h"

#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/ComandosAcueducto.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ModeloProyecto.h"

#include <QFile>
#include <QRadioButton>
#include <QSet>
#include "platform/ui/OrvNumero.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

// Drives the network commands of the main window m by name through EjecuteProcedimiento. A test
// first queues answers on Guion(), in the order the dialogs will come: Archivo for a file dialog,
// Mensaje for a message box, AlMostrar for code to run on a shown window. It then runs the command
// and reads Guion().Preguntas, where the dialogs that came up are recorded in order. Results are
// checked in ElAcueducto(), which outlives a single command, in the files under redes, and in the
// window title and toolbar.
class ComandosAcueductoPrueba : public MenuAcueductoPrueba {
protected:
    QString Ruta(const QString& nombre) const { return QDir(redes).filePath(nombre); }
    // Puts a fresh copy of a program template in the test folder and returns its path. An earlier
    // file of that name is removed first because QFile::copy refuses to overwrite. The copy also
    // takes the template's permissions, so owner write is added in case the template is read-only.
    QString Copia(const QString& plantilla, const QString& nombre) const {
        const QString r = Ruta(nombre);
        QFile::remove(r);
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
        // returns the path even when the copy failed.
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, r));
        QFile(r).setPermissions(QFile(r).permissions() | QFileDevice::WriteOwner);
        return r;
    }
    bool SalvarHabilitado() const { return m->SSActiveToolBars1->EstaHabilitado(QStringLiteral("ID_A_Salvar")); }
};

// New must reset the model and not inherit from the network before it: the coefficient is set to
// 77 beforehand, and both the screen and the model must show 100 afterwards.
TEST_F(ComandosAcueductoPrueba, NuevoDesdeLaPlantillaConLosValoresIniciales) {
    ElAcueducto().CoeficienteCAcu = 77;   // left by an earlier network
    // The name is given without an extension. The command adds it, so "nueva" ends as the file
    // nueva.acu and the title "nueva.acu".
    const QString r = Ruta(QStringLiteral("nueva"));
    Guion().Archivo(r);
    bool mostrada = false;
    // The check runs inside the command, when the screen appears. A failed ASSERT in here leaves
    // only the lambda, and a lambda that never ran would fail nothing, so mostrada is checked
    // after the command returns.
    Guion().AlMostrar([&mostrada](QWidget* w) {
        auto* d = qobject_cast<DatosAcueducto*>(w);
        ASSERT_NE(d, nullptr);
        mostrada = true;
        EXPECT_EQ(d->Long1->Valor(), 100);
        EXPECT_TRUE(d->Option1->isChecked());
        EXPECT_TRUE(d->Option3->isChecked());
        EXPECT_TRUE(d->Option6->isChecked());
        EXPECT_EQ(d->Spread1->MaxRows(), 0);
        d->close();
    });
    m->EjecuteProcedimiento(QStringLiteral("ACUNuevoProyecto"));
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(QFile::exists(r + QStringLiteral(".acu")));
    const ModeloAcueducto& a = ElAcueducto();
    EXPECT_EQ(a.Archivo.Titulo, QStringLiteral("nueva.acu"));
    EXPECT_EQ(a.CoeficienteCAcu, 100);
    EXPECT_EQ(a.FactorQMax, 2.5);
    EXPECT_EQ(a.FactorIncendio, 1.8);
    EXPECT_EQ(a.LitrosIncendio, 16);
    EXPECT_EQ(a.DeltaPorcentaje, 5);
    EXPECT_EQ(a.CalculistaAcueducto, ElEntorno().UsuarioPrograma);
    EXPECT_EQ(a.FechaAcueducto, QDate::currentDate());
    EXPECT_TRUE(SalvarHabilitado());
    // The window title shows the file name in capitals, while Archivo.Titulo keeps the case it was
    // written in.
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-MIRAVEL %1 (REDES)    PROYECTO: [ NUEVA.ACU ]").arg(ElEntorno().TextoEdicion));
    EXPECT_EQ(Guion().Preguntas.front().Titulo, QStringLiteral("Crear un Nuevo Proyecto"));
    EXPECT_EQ(Guion().Preguntas.front().Filtro, QStringLiteral("*.ACU|*.acu"));
}

TEST_F(ComandosAcueductoPrueba, ModificarPideArchivoYAbreLaPantalla) {
    const QString r = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
    Guion().Archivo(r);
    // Starts at -1, which no grid reports, so a screen that never appeared cannot pass for a row
    // count.
    int filas = -1;
    Guion().AlMostrar([&filas](QWidget* w) {
        auto* d = qobject_cast<DatosAcueducto*>(w);
        ASSERT_NE(d, nullptr);
        filas = d->Spread1->MaxRows();
        d->close();
    });
    m->EjecuteProcedimiento(QStringLiteral("ACUModificarProyecto"));
    EXPECT_EQ(filas, 50);
    EXPECT_TRUE(SalvarHabilitado());
    EXPECT_EQ(Guion().Preguntas.front().Titulo, QStringLiteral("Abrir un Proyecto Existente"));
    // The building project is not touched.
    EXPECT_TRUE(Proyecto().Archivo.Titulo.isEmpty());
}

// Bad input: a file that is no network opens with a Spanish message and no screen.
TEST_F(ComandosAcueductoPrueba, ArchivoQueNoEsRedNoAbrePantalla) {
    // Two kinds of bad file: plain text that is no database at all, and a real database that lacks
    // the Nodos table. The second gets past opening and can only be caught while the tables are
    // read.
    const QString texto = Ruta(QStringLiteral("texto.acu"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hola");
    }
    const QString sinTabla = Copia(QStringLiteral("Malla.orv"), QStringLiteral("sintabla.acu"));
    {
        // The inner block closes the connection before the commands open the same file.
        Conexion c;
        ASSERT_TRUE(c.Abrir(sinTabla));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE Nodos")));
    }
    for (const QString& r : {texto, sinTabla}) {
        for (const char* comando : {"ACUModificarProyecto", "ACUResultados"}) {
            // Two files by two commands make four passes. The script is reset in each one so that
            // the count of questions and the index 1 below refer to this pass alone.
            ReinicieGuion();
            ElAcueducto().Archivo.Titulo.clear();
            Guion().Archivo(r);
            Guion().Mensaje(0);
            // Queued as a probe, not as an answer: were a data or results screen to open, it would
            // use up this action. One action still pending afterwards proves that none was shown.
            Guion().AlMostrar([](QWidget* w) { w->close(); });
            m->EjecuteProcedimiento(QString::fromLatin1(comando));
            EXPECT_EQ(Guion().AccionesPendientes(), 1) << comando << ": no screen was shown";
            // Exactly two dialogs: the file dialog at index 0 and the error message at index 1. A
            // third would mean the error was told twice or the command went on after it.
            ASSERT_EQ(Guion().Preguntas.size(), 2u) << comando;
            EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en Lectura de Datos...")) << comando;
            EXPECT_TRUE(Guion().Preguntas[1].Texto.contains(QFileInfo(r).fileName()));
        }
    }
}

// The real open dialog, as the user types in it: a name without its
// extension opens the network file of that name; a name whose file is not
// there, with or without the extension, is refused and nothing is taken.
TEST_F(ComandosAcueductoPrueba, AbrirTomaElNombreEscritoSinExtension) {
    const QString varsen = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("Varsen.acu"));
    // A non-empty starting text, because an empty aviso means the name was accepted. If the dialog
    // never appeared, the check below fails and prints this text.
    QString aviso = QStringLiteral("(sin diálogo)");
    // No Archivo answer is queued here, so the open dialog really appears and the helper types
    // into it. It gives back the warning the dialog raised, if any.
    Guion().AlMostrar([&](QWidget* w) { aviso = EscribaEnDialogoAbrir(w, QStringLiteral("Varsen")); });
    m->EjecuteProcedimiento(QStringLiteral("ACUAbrirProyecto"));
    EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
    EXPECT_EQ(ElAcueducto().Archivo.Ruta, QFileInfo(varsen).absoluteFilePath());
    EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("Varsen.acu"));

    for (const QString& nombre : {QStringLiteral("Nada"), QStringLiteral("Nada.acu")}) {
        // The path left by the successful opening is cleared first; otherwise a refused name could
        // not be told from one that left the old network in place.
        ElAcueducto().Archivo.Ruta.clear();
        aviso.clear();
        Guion().AlMostrar([&](QWidget* w) { aviso = EscribaEnDialogoAbrir(w, nombre); });
        m->EjecuteProcedimiento(QStringLiteral("ACUAbrirProyecto"));
        EXPECT_TRUE(aviso.contains(nombre)) << nombre.toStdString() << ": " << aviso.toStdString();
        EXPECT_TRUE(ElAcueducto().Archivo.Ruta.isEmpty()) << nombre.toStdString();
    }
}

// Malla.orv is a readable network with no tramos, so opening succeeds and it is the count of 0
// that stops the analysis. The results screen stays unshown (its action is still pending) and the
// window keeps its "(REDES)" title.
TEST_F(ComandosAcueductoPrueba, AnalisisDeUnaRedSinTramos) {
    const QString r = Copia(QStringLiteral("Malla.orv"), QStringLiteral("vacia.acu"));
    Guion().Archivo(r);
    Guion().Mensaje(0);
    Guion().AlMostrar([](QWidget* w) { w->close(); });
    m->EjecuteProcedimiento(QStringLiteral("ACUResultados"));
    EXPECT_EQ(Guion().AccionesPendientes(), 1);
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("vacia.acu\nNúmero de Ramales = 0\nRevise el Archivo de Datos..."));
    EXPECT_TRUE(m->windowTitle().contains(QStringLiteral("(REDES)")));
}

TEST_F(ComandosAcueductoPrueba, AnalisisMuestraLosResultados) {
    const QString r = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
    Guion().Archivo(r);
    int filas = -1;
    Guion().AlMostrar([&filas](QWidget* w) {
        auto* a = qobject_cast<AnalisisACU*>(w);
        ASSERT_NE(a, nullptr);
        filas = a->Spread1->MaxRows();
        // The results screen is a dialog and is ended with done. The title checked afterwards is
        // the analysis one, so it remains after the results are closed.
        a->done(QDialog::Accepted);
    });
    m->EjecuteProcedimiento(QStringLiteral("ACUResultados"));
    EXPECT_EQ(filas, 50);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ORV-ACUEDUCTOS    PROYECTO:[ MATURIN.ACU ]"));
}

TEST_F(ComandosAcueductoPrueba, SalvarComoYEliminar) {
    const QString r = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
    Guion().Archivo(r);
    m->EjecuteProcedimiento(QStringLiteral("ACUAbrirProyecto"));
    ASSERT_TRUE(SalvarHabilitado());

    // The same name, in another case, is refused and the dialog comes back.
    Guion().Archivo(Ruta(QStringLiteral("MATURIN.ACU")));
    // Dismisses the refusal, after which the save dialog returns and takes the next path,
    // copia.acu. The names are compared without regard to case, so MATURIN.ACU counts as the open
    // file even where the file system would keep the two apart.
    Guion().Mensaje(0);
    Guion().Archivo(Ruta(QStringLiteral("copia.acu")));
    m->EjecuteProcedimiento(QStringLiteral("SalvarComoACU"));
    // Indexes count from the start of the test: 0 is the open dialog, 1 the first save dialog, 2
    // the refusal.
    EXPECT_EQ(Guion().Preguntas[2].Encabezado, QStringLiteral("Salvar Proyecto Como..."));
    EXPECT_EQ(Guion().Preguntas[1].Titulo, QStringLiteral("maturin.acu  Salvarlo como..."));
    EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("copia.acu"));
    // A whole copy of the held file: every table and row (the engine's own
    // header, its change counter among them, is its own).
    orv::pruebas::CompareTablas(orv::pruebas::LeaTablas(Ruta(QStringLiteral("copia.acu"))), orv::pruebas::LeaTablas(r));

    // Deleting another network keeps the current one; deleting the current one empties it.
    Estado().ModoRed = 1;
    Guion().Archivo(r);
    // Deleting asks twice, so two answers of 1 are needed before the file goes. With ModoRed at 1
    // the general EliminarProyectos command works on networks.
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    m->EjecuteProcedimiento(QStringLiteral("EliminarProyectos"));
    EXPECT_FALSE(QFile::exists(r));
    EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("copia.acu"));
    EXPECT_TRUE(SalvarHabilitado());
    Guion().Archivo(Ruta(QStringLiteral("copia.acu")));
    Guion().Mensaje(1);
    Guion().Mensaje(0);   // No to the second question
    m->EjecuteProcedimiento(QStringLiteral("EliminarProyectos"));
    // A single Sí is not enough: with No to the second question the file is still on disk, and it
    // is there for the next deletion to take.
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("copia.acu"))));
    Guion().Archivo(Ruta(QStringLiteral("copia.acu")));
    Guion().Mensaje(1);
    Guion().Mensaje(1);
    m->EjecuteProcedimiento(QStringLiteral("EliminarProyectos"));
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("copia.acu"))));
    // Deleting the file that is open also clears the model's title, disables Save and leaves the
    // brackets in the window title empty, so nothing can be saved back to the deleted path.
    EXPECT_TRUE(ElAcueducto().Archivo.Titulo.isEmpty());
    EXPECT_FALSE(SalvarHabilitado());
    EXPECT_TRUE(m->windowTitle().endsWith(QStringLiteral("PROYECTO: [  ]")));
}

// Nuevo y Salvar Como con el nombre de una red existente sin ".acu": la
// pregunta de reemplazo nombra el archivo que se escribiría, en el diálogo
// real (tecleado) y en lo que el diálogo devuelve tal como se tecleó; "No"
// deja la red como estaba.
TEST_F(ComandosAcueductoPrueba, NuevoYSalvarComoPreguntanAntesDeReemplazarLaRedSinExtension) {
    const QString base = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("base.acu"));
    const QString vieja = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("vieja.acu"));
    const QByteArray antes = CarpetaRedes::Bytes(vieja);
    for (const char* proc : {"ACUNuevoProyecto", "SalvarComoACU"}) {
        // The current network is set by hand and not opened, so both commands start from the same
        // state and a change of title can only come from the command under test.
        ElAcueducto().Archivo.Titulo = QStringLiteral("base.acu");
        ElAcueducto().Archivo.Ruta = base;
        ReinicieGuion();
        QString pregunta;
        // First half: the real save dialog is typed into, and the question it raises is handed
        // back as text. It must name vieja.acu although only "vieja" was typed.
        Guion().AlMostrar([&](QWidget* w) { pregunta = EscribaEnDialogoGuardar(w, QStringLiteral("vieja")); });
        m->EjecuteProcedimiento(QString::fromLatin1(proc));
        EXPECT_TRUE(pregunta.contains(QStringLiteral("vieja.acu"))) << proc << ": " << pregunta.toStdString();
        EXPECT_EQ(CarpetaRedes::Bytes(vieja), antes) << proc;
        EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("base.acu")) << proc;

        ReinicieGuion();
        // Second half: the scripted dialog hands back the bare name, so the command itself must
        // add the extension, find the existing file and ask. No brings the save dialog back, and
        // Cancelar ends it.
        Guion().Archivo(Ruta(QStringLiteral("vieja")));
        Guion().Mensaje(0);
        Guion().Cancelar();
        m->EjecuteProcedimiento(QString::fromLatin1(proc));
        ASSERT_EQ(Guion().Preguntas.size(), 3u) << proc;
        EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("El Archivo vieja.acu ya Existe.\n¿Desea Reemplazarlo?")) << proc;
        EXPECT_EQ(Guion().Preguntas[2].Clase, ClaseDialogo::GuardarArchivo) << proc;
        EXPECT_EQ(CarpetaRedes::Bytes(vieja), antes) << proc;
        EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("base.acu")) << proc;
        // Stays at zero only if no dialog came up beyond the queued answers.
        EXPECT_EQ(Guion().SinRespuesta, 0) << proc;
    }
    // The bare name must not have been created as a file of its own beside vieja.acu.
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("vieja"))));
}

TEST_F(ComandosAcueductoPrueba, NingunComandoDeAcueductosEstaSinHacer) {
    // Only looks the names up in the command table; no command is run. A name without a handler
    // gives an empty result, which converts to false.
    for (const char* p : {"ACUNuevoProyecto", "ACUAbrirProyecto", "ACUModificarProyecto", "SalvarComoACU", "ACUResultados",
                          "EliminarProyectosACU"})
        EXPECT_TRUE(static_cast<bool>(ComandoRegistrado(QString::fromLatin1(p)))) << p;
}

}  // namespace

// New and Save As over an existing network replace it whole: it keeps its
// permission bits, and one protected against writing is refused with the
// message every writer gives; it then stays as it was and the current
// network does not change.
TEST_F(ComandosAcueductoPrueba, NuevoYSalvarComoConservanElModoYRehusanUnaRedProtegida) {
    const QString actual = Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
    // This copy is made only so that the listing taken next already holds both networks; the loop
    // makes a new one in each pass.
    Copia(QStringLiteral("Varsen.orv"), QStringLiteral("vieja.acu"));
    const QStringList lista = QDir(redes).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QSet<QString> habia(lista.begin(), lista.end());
    const struct {
        const char* proc;
        mode_t modo;
        bool protegido;
    } casos[] = {
        {"SalvarComoACU", 0600, false},    {"SalvarComoACU", 0640, false}, {"SalvarComoACU", 0444, true},
        {"ACUNuevoProyecto", 0600, false}, {"ACUNuevoProyecto", 0400, true},
    };
    for (const auto& c : casos) {
        // The mode is printed in decimal: 0600 shows as 384, 0640 as 416, 0444 as 292 and 0400 as
        // 256.
        SCOPED_TRACE(std::string(c.proc) + " " + std::to_string(c.modo));
        const QString vieja = Copia(QStringLiteral("Varsen.orv"), QStringLiteral("vieja.acu"));
        const QByteArray nativo = QFile::encodeName(vieja);
        // The mode is set after the copy because Copia adds owner write, which would undo the
        // protected cases.
        ASSERT_EQ(::chmod(nativo.constData(), c.modo), 0);
        const QByteArray antes = CarpetaRedes::Bytes(vieja);
        ElAcueducto().Archivo.Titulo = QStringLiteral("maturin.acu");
        ElAcueducto().Archivo.Ruta = actual;
        ReinicieGuion();
        Guion().Archivo(vieja);
        const bool nuevo = QLatin1String(c.proc) == QLatin1String("ACUNuevoProyecto");
        // No replace question is queued: a name that already carries .acu is not asked about again
        // by the command, unlike the bare name in the test above. A protected file needs one
        // answer for its message, and a successful New needs its data screen closed.
        if (c.protegido) Guion().Mensaje(0);
        else if (nuevo) Guion().AlMostrar([](QWidget* w) { w->close(); });   // its data screen
        m->EjecuteProcedimiento(QString::fromLatin1(c.proc));

        struct stat st{};
        ASSERT_EQ(::stat(nativo.constData(), &st), 0);
        // The mask drops the file type bits from st_mode and keeps the permission bits, so the
        // value can be compared with the one given to chmod.
        EXPECT_EQ(st.st_mode & 07777, c.modo);
        if (c.protegido) {
            ASSERT_EQ(Guion().Preguntas.size(), 2u);
            EXPECT_TRUE(Guion().Preguntas[1].Texto.contains(QStringLiteral("El archivo está protegido contra escritura.")))
                << Guion().Preguntas[1].Texto.toStdString();
            EXPECT_EQ(CarpetaRedes::Bytes(vieja), antes);
            EXPECT_EQ(ElAcueducto().Archivo.Titulo, QStringLiteral("maturin.acu"));
            EXPECT_EQ(ElAcueducto().Archivo.Ruta, actual);
        } else {
            EXPECT_EQ(ElAcueducto().Archivo.Ruta, vieja);
            // Compared byte for byte: New must leave exactly the empty template, Save As exactly
            // the current network, with nothing left of the old file.
            EXPECT_EQ(CarpetaRedes::Bytes(vieja),
                      CarpetaRedes::Bytes(nuevo ? QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv") : actual));
        }
        EXPECT_EQ(Guion().SinRespuesta, 0);
        // Nothing is left beside the networks.
        const QStringList quedan = QDir(redes).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Compared as sets, since order does not matter. Hidden and system entries are listed too,
        // so a temporary file left by the replacement would show up.
        EXPECT_EQ(QSet<QString>(quedan.begin(), quedan.end()), habia) << quedan.join(QLatin1Char(' ')).toStdString();
        ::chmod(nativo.constData(), 0600);
    }
}
