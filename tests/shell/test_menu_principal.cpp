// The main window on a data folder of its own: start-up, caption, command
// table and modes, Escape and unload, and the document commands.
#include "ProgramaPrueba.h"
#include "PruebasUi.h"
#include "SistemaHilosPrueba.h"

#include "platform/DecodificacionImagen.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "shell/ArchivoTapiz.h"
#include "shell/EstadoPrograma.h"
#include "shell/Iconos.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ModeloProyecto.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTabBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

class Principal : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        OlvideComandos();
        Proyecto().Archivo.Titulo.clear();
        ParametrosArranque par;
        par.RutaPrograma = p.Programa.path();
        par.CarpetaBase = p.Base.path();
        par.CarpetaDocumentos = p.Documentos.path();
        par.Localidad = QLocale(QLocale::German, QLocale::Germany);
        m = std::make_unique<MenuPrincipal>(par);
    }
    void TearDown() override {
        m.reset();
        OlvideComandos();
        ElEntorno().SeparadorDecimal = '.';
        ElEntorno().SeparadorMiles = ',';
    }
    // The manual and the help page written where the program looks for
    // them; returns the manual's path.
    QString EscribaManualYAyuda() {
        const QString manual = QDir(ElEntorno().RutaPrograma).filePath("Manual/ManualMiravel24.pdf");
        EscribaArchivo(manual, "%PDF");
        EscribaArchivo(Estado().ArchivoAyuda, "<html></html>");
        return manual;
    }
    // Pressing the manual and then the help tool: neither opens, and each
    // says so with its file's full path.
    void PulseManualYAyudaSinPrograma(const QString& manual) {
        m->SSActiveToolBars1->Pulsar("ID_Manual");
        m->SSActiveToolBars1->Pulsar("ID_TemasAyuda");
        ASSERT_EQ(Guion().Preguntas.size(), 2u);
        EXPECT_EQ(Guion().Preguntas[0].Texto, "No hay ningún programa instalado para abrir los archivos PDF.\nEl archivo está en:\n" +
                                                  QDir::toNativeSeparators(manual));
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Manual del Programa...");
        EXPECT_EQ(Guion().Preguntas[1].Texto, "No hay ningún programa instalado para abrir los archivos HTML.\nEl archivo está en:\n" +
                                                  QDir::toNativeSeparators(Estado().ArchivoAyuda));
        EXPECT_EQ(Guion().Preguntas[1].Encabezado, "Temas de Ayuda...");
    }
    ProgramaPrueba p;
    std::unique_ptr<MenuPrincipal> m;
};

TEST_F(Principal, StartUpPreparesTheDataFolderAndShowsMaximised) {
    const Entorno& e = ElEntorno();
    EXPECT_EQ(e.DirectorioDatos, p.Datos());
    EXPECT_EQ(e.RutaPrograma, QDir::cleanPath(p.Programa.path()));
    EXPECT_EQ(e.SeparadorDecimal, QLatin1Char(','));
    EXPECT_EQ(e.SeparadorMiles, QLatin1Char('.'));
    EXPECT_TRUE(QFileInfo(QDir(p.Datos()).filePath("Trabajo/Datos.mdb")).isFile());
    EXPECT_EQ(QFileInfo(QDir(p.Datos()).filePath("Tapiz.orv")).size(), 1408);
    EXPECT_EQ(Estado().ArchivoAyuda, QDir(e.RutaPrograma).filePath("AyudaMiravel2024.html"));
    EXPECT_EQ(m->windowTitle(), "ORV-MIRAVEL 2024    PROYECTO: [  ]");
    EXPECT_FALSE(m->Image1->Vacia());   // the default wallpaper
    EXPECT_EQ(m->ImagenColocada, 1);
    EXPECT_EQ(m->CargandoPantalla, 0);
    EXPECT_EQ(VentanaBloqueada(), m.get());   // frozen until the first activation
    m->show();
    m->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m.get()));
    Procese(400);
    EXPECT_TRUE(m->isMaximized());
    EXPECT_EQ(VentanaBloqueada(), nullptr);
    EXPECT_EQ(m->PrimeraActivacion, 1);
    EXPECT_GT(m->Panel1->width(), 0);
    EXPECT_GT(m->Panel1->height(), 0);
}

TEST_F(Principal, ActivationResetsPointerAndFlags) {
    Proyecto().ProyectoModificado = true;
    Estado().CatalogoDesdeRamal = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m->show();
    QApplication::setActiveWindow(m.get());
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(m.get(), &activar);
    EXPECT_FALSE(Proyecto().ProyectoModificado);
    EXPECT_EQ(Estado().CatalogoDesdeRamal, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Principal, StartsInBuildingModeAndTheTabSwitchesTools) {
    RegistroHerramientas* t = m->SSActiveToolBars1;
    EXPECT_EQ(Estado().ModoRed, 0);
    EXPECT_EQ(m->Tab1->Tab(), 1);
    for (const QString& id : HerramientasAcueducto()) EXPECT_FALSE(t->EsVisible(id)) << id.toStdString();
    for (const QString& id : HerramientasEdificacion()) EXPECT_TRUE(t->EsVisible(id)) << id.toStdString();
    EXPECT_FALSE(t->EstaHabilitado("ID_M1_SalvarComo"));
    EXPECT_FALSE(t->EstaHabilitado("ID_A_Salvar"));
    EXPECT_TRUE(t->EstaHabilitado("ID_M1_Eliminar"));

    Proyecto().Archivo.Titulo = "casa.plm";
    m->Tab1->Barra()->setCurrentIndex(1);   // the user clicks tab 2
    EXPECT_EQ(Estado().ModoRed, 1);
    for (const QString& id : HerramientasAcueducto()) EXPECT_TRUE(t->EsVisible(id)) << id.toStdString();
    for (const QString& id : HerramientasEdificacion()) EXPECT_FALSE(t->EsVisible(id)) << id.toStdString();
    EXPECT_FALSE(t->EsVisible("ID_M3_Piezas"));
    // Work sheets, maintenance and help stay reachable through the aqueduct menus.
    for (const char* id : {"ID_M4_ImprimirHojas", "ID_M5_Reparar", "ID_M5_Respaldar", "ID_TemasAyuda", "ID_Sobre"})
        EXPECT_TRUE(t->EsVisible(id)) << id;
    EXPECT_EQ(m->windowTitle(), "ORV-MIRAVEL 2024    PROYECTO: [ CASA.PLM ]");
    m->Tab1Click(2);   // the tab already current repeats the same settings
    EXPECT_EQ(Estado().ModoRed, 1);
    m->Tab1Click(5);   // another number changes nothing
    EXPECT_EQ(Estado().ModoRed, 1);
    m->Tab1->Barra()->setCurrentIndex(0);
    EXPECT_EQ(Estado().ModoRed, 0);
    EXPECT_TRUE(t->EsVisible("ID_M3_Piezas"));
    EXPECT_NE(VentanaBloqueada(), m.get());   // the switch released its lock
    Proyecto().Archivo.Titulo.clear();
}

TEST_F(Principal, MenusAndButtonBarFollowTheTable) {
    QStringList menus;
    for (QAction* a : m->Menu1->actions()) menus << a->text();
    EXPECT_EQ(menus.size(), 11);
    EXPECT_EQ(menus.first(), "MIRAVEL");
    EXPECT_EQ(m->SSActiveToolBars1->Accion("ID_M1_Nuevo")->text(), "CREAR PROYECTO DE MIRAVEL...");
    EXPECT_EQ(m->SSActiveToolBars1->Accion("ID_M4_Configurar")->text(), "CONFIGURACIÓN DEL PROGRAMA..");
    int botones = 0;
    for (QAction* a : m->ToolBar1->actions()) botones += a->isSeparator() ? 0 : 1;
    EXPECT_EQ(botones, 18);
}

TEST_F(Principal, EscapeNoEscapeSequence) {
    m->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m.get()));
    Guion().Mensaje(0);   // "No"
    QTest::keyClick(m.get(), Qt::Key_Escape);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& q = Guion().Preguntas[0];
    EXPECT_EQ(q.Texto, "¿Desea Salir de Orv-Miravel y Zuruvodera 2024?");
    EXPECT_EQ(q.Encabezado, "Salir de Orv-Miravel...");
    EXPECT_EQ(q.Titulo, "Orv-Miravel y Zuruvodera 2024");
    EXPECT_EQ(q.Botones, 1);
    EXPECT_EQ(q.BotonInicial, 0);
    EXPECT_EQ(q.Icono, 2);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->SalidaConEscape, 1);
    // The second Escape only clears the flag.
    QTest::keyClick(m.get(), Qt::Key_Escape);
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(m->SalidaConEscape, 0);
    // A third asks again; "Sí" ends the program.
    Guion().Mensaje(1);
    QTest::keyClick(m.get(), Qt::Key_Escape);
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(Principal, AKeyTakenByAControlClearsTheEscapeFlag) {
    m->show();
    Guion().Mensaje(0);
    QTest::keyClick(m.get(), Qt::Key_Escape);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    auto* pestanas = m->findChild<QTabBar*>();
    ASSERT_TRUE(pestanas);
    QTest::keyClick(pestanas, Qt::Key_Right);   // taken by the tab strip
    EXPECT_EQ(m->SalidaConEscape, 0);
    Guion().Mensaje(0);
    QTest::keyClick(m.get(), Qt::Key_Escape);   // asks again
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_TRUE(m->isVisible());
}

TEST_F(Principal, AfterANoTheExitCommandAlsoAsks) {
    m->show();
    Guion().Mensaje(0);
    QTest::keyClick(m.get(), Qt::Key_Escape);
    Guion().Mensaje(0);
    m->SSActiveToolBars1->Pulsar("ID_M1_Salida");
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_TRUE(m->isVisible());
    QTest::keyClick(m.get(), Qt::Key_A);   // any other key clears the flag
    m->SSActiveToolBars1->Pulsar("ID_M1_Salida");
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(Principal, DocumentCommandsOpenThroughTheDesktop) {
    const QDir prog(ElEntorno().RutaPrograma);
    // Missing manual: the message names the full path on its second line.
    m->SSActiveToolBars1->Pulsar("ID_Manual");
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "No se Puede Abrir el Archivo:\n" + prog.filePath("Manual/ManualMiravel24.pdf"));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Manual del Programa...");
    EXPECT_EQ(Guion().Preguntas[0].Titulo, "Proyecto de Miravel");
    EXPECT_EQ(Guion().Preguntas[0].Icono, 2);
    // Examples by mode, with the trailing blank and no line feed.
    m->SSActiveToolBars1->Pulsar("ID_Ejemplos");
    EXPECT_EQ(Guion().Preguntas[1].Texto,
              "No se Puede Abrir el Archivo: " + prog.filePath("Manual/Ejemplo Viviendas y Edificios.pdf"));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, "Manual del Usuario...");
    m->Tab1Click(2);
    m->SSActiveToolBars1->Pulsar("ID_Ejemplos");
    EXPECT_TRUE(Guion().Preguntas[2].Texto.endsWith("Manual/Ejemplo Zuruvodera.pdf"));
    // With the document present nothing is asked.
    EscribaArchivo(prog.filePath("Manual/ManualMiravel24.pdf"), "%PDF");
    m->SSActiveToolBars1->Pulsar("ID_Manual");
    EXPECT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), prog.filePath("Manual/ManualMiravel24.pdf"));
    // The explorer opens the networks folder in aqueduct mode, projects otherwise.
    m->SSActiveToolBars1->Pulsar("ID_Explorador");
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("Redes"));
    m->Tab1Click(1);
    m->SSActiveToolBars1->Pulsar("ID_Explorador");
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), QDir(p.Datos()).filePath("Proyectos"));
    // Help opens the contents page (a missing page is reported, see below).
    EscribaArchivo(Estado().ArchivoAyuda, "<html></html>");
    m->SSActiveToolBars1->Pulsar("ID_TemasAyuda");
    EXPECT_EQ(Guion().DocumentosAbiertos.last(), Estado().ArchivoAyuda);
    EXPECT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Principal, HelpAndExplorerSayWhenTheyCannotOpen) {
    Estado().ArchivoAyuda = QDir(ElEntorno().RutaPrograma).filePath("Ayuda/no-esta.html");
    m->SSActiveToolBars1->Pulsar("ID_TemasAyuda");
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "No se Puede Abrir el Archivo:\n" + Estado().ArchivoAyuda);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Temas de Ayuda...");
    ASSERT_TRUE(QDir(p.Datos()).rename("Proyectos", "Otros"));
    m->Tab1Click(1);
    m->SSActiveToolBars1->Pulsar("ID_Explorador");
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Texto, "No se Puede Abrir la Carpeta:\n" + QDir(p.Datos()).filePath("Proyectos"));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, "Explorador...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Help and manual present but no program installed to open them: the user
// is told so, with the file's full path, not that the file cannot be opened.
TEST_F(Principal, HelpAndManualWithoutAProgramToOpenThemGiveTheirPath) {
    Guion().EscritorioSinProgramas = true;
    const QString manual = EscribaManualYAyuda();
    ASSERT_NO_FATAL_FAILURE(PulseManualYAyudaSinPrograma(manual));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The desktop's opener is there but cannot open them (exit 4: the program
// failed; 3 would be no program for the type): the same message with the
// full path.  An opener that succeeds: nothing is said.
TEST_F(Principal, HelpAndManualSayWhereTheyAreWhenTheOpenerFails) {
    Guion().InterceptarEscritorio = false;
    const QString manual = EscribaManualYAyuda();
    {
        AbridorSimulado abridor(4);
        ASSERT_NO_FATAL_FAILURE(PulseManualYAyudaSinPrograma(manual));
        EXPECT_EQ(abridor.Argumentos(), (QStringList{manual, Estado().ArchivoAyuda}));
    }
    ReinicieGuion();
    Guion().InterceptarEscritorio = false;
    {
        AbridorSimulado abridor(0);
        m->SSActiveToolBars1->Pulsar("ID_Manual");
        m->SSActiveToolBars1->Pulsar("ID_TemasAyuda");
        EXPECT_TRUE(Guion().Preguntas.empty());
        EXPECT_EQ(abridor.Argumentos(), (QStringList{manual, Estado().ArchivoAyuda}));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The desktop's browser that is still running when the wait for it ends
// and fails afterwards: "TEMAS DE AYUDA" says so then, with the page's full
// path, as it does for a browser that fails at once.  One that ends well
// later says nothing.
TEST_F(Principal, HelpSaysSoWhenTheBrowserFailsAfterTheWait) {
    Guion().InterceptarEscritorio = false;
    Guion().EsperaEscritorio = 300;
    EscribaManualYAyuda();
    for (const int salida : {4, 0}) {
        SCOPED_TRACE(salida);
        Guion().Preguntas.clear();
        AbridorSimulado abridor(salida, 1);
        m->SSActiveToolBars1->Pulsar("ID_TemasAyuda");
        EXPECT_TRUE(Guion().Preguntas.empty());   // still running: opened, as far as the wait can tell
        // The opener ends a second later.
        for (int i = 0; i < (salida == 0 ? 150 : 300) && Guion().Preguntas.empty(); ++i) Procese(10);
        Procese(100);
        if (salida == 0) {
            EXPECT_TRUE(Guion().Preguntas.empty());
            continue;
        }
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Texto, "No hay ningún programa instalado para abrir los archivos HTML.\nEl archivo está en:\n" +
                                                  QDir::toNativeSeparators(Estado().ArchivoAyuda));
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Temas de Ayuda...");
        EXPECT_EQ(Guion().Preguntas[0].Titulo, "Proyecto de Miravel");
        EXPECT_EQ(Guion().Preguntas[0].Icono, 2);
        EXPECT_EQ(abridor.Argumentos(), QStringList{Estado().ArchivoAyuda});
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Principal, CommandsOfOtherModulesArePluggedInByName) {
    QStringList llamados;
    for (const QString& proc : ProcedimientosExternos())
        RegistreComando(proc, [&llamados, proc](MenuPrincipal&) { llamados << proc; });
    m->SSActiveToolBars1->Habilitado("ID_M1_SalvarComo", true);
    for (const char* id : {"ID_M1_Nuevo", "ID_M1_Abrir", "ID_M1_SalvarComo", "ID_M1_Eliminar", "ID_M2_AnalisisRed",
                           "ID_M3_Piezas", "ID_M4_ImprimirHojas", "ID_M5_Reparar"})
        m->SSActiveToolBars1->Pulsar(id);
    EXPECT_EQ(llamados, QStringList({"NuevoProyecto", "AbrirProyecto", "SalvarComo", "EliminarProyectos",
                                     "ResultadosAnalisis", "BDPiezas", "ImpreHojas", "Compactar1"}));
    // Both Delete tools run the same procedure.
    m->Tab1Click(2);
    m->SSActiveToolBars1->Pulsar("ID_A_Eliminar");
    m->SSActiveToolBars1->Pulsar("ID_A_Analisis");
    EXPECT_EQ(llamados.mid(8), QStringList({"EliminarProyectos", "ACUResultados"}));
    EXPECT_TRUE(Guion().Preguntas.empty());
}

TEST_F(Principal, ACommandsDecodedPicturesGoWhenItEnds) {
    // A command whose screen showed a stored picture: while it runs the
    // picture is kept decoded (the one bound), once it has ended nothing is.
    int guardadasDurante = -1;
    RegistreComando(QStringLiteral("BDPiezas"), [&guardadasDurante](MenuPrincipal&) {
        QImage i(400, 300, QImage::Format_RGB888);
        i.fill(Qt::darkCyan);
        QByteArray bmp;
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "BMP");
        const FotoGuardada foto(bmp);
        EXPECT_FALSE(foto.Imagen().isNull());
        guardadasDurante = ImagenesRecordadas::Guardadas();
    });
    ImagenesRecordadas::Olvidar();
    m->SSActiveToolBars1->Pulsar("ID_M3_Piezas");
    EXPECT_GE(guardadasDurante, 1);
    EXPECT_EQ(ImagenesRecordadas::Guardadas(), 0);
    EXPECT_EQ(ImagenesRecordadas::Bytes(), 0);
}

TEST_F(Principal, AMissingCommandGivesANoticeInsteadOfACrash) {
    for (const DefinicionHerramienta& h : TablaHerramientas()) {
        if (!ProcedimientosExternos().contains(h.Procedimiento)) continue;
        Guion().Mensaje(0);
        m->EjecuteProcedimiento(h.Procedimiento);
    }
    EXPECT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.front().Encabezado, "Opción no Disponible...");
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

namespace {

// A window started on its own folders, the wallpaper's settings written
// before it starts.
struct ArranqueConTapiz {
    explicit ArranqueConTapiz(int efecto = 0, int vertical = 0, int horizontal = 0) {
        QDir().mkpath(p.Datos());
        ConfiguracionTapiz c = TapizPorDefecto(p.Datos());
        c.EfectoTapiz = static_cast<std::uint8_t>(efecto);
        c.AlineacionVertical = static_cast<std::int16_t>(vertical);
        c.AlineacionHorizontal = static_cast<std::int16_t>(horizontal);
        EscribaTapiz(RutaArchivoTapiz(p.Datos()), c);
        ParametrosArranque par;
        par.RutaPrograma = p.Programa.path();
        par.CarpetaBase = p.Base.path();
        par.CarpetaDocumentos = p.Documentos.path();
        par.Localidad = QLocale::c();
        m = std::make_unique<MenuPrincipal>(par);
    }
    QString Tapiz() const { return RutaTapizDefecto(p.Datos()); }
    QImage TapizEntero() const {
        QImageReader lector(Tapiz());
        lector.setAutoTransform(true);
        return lector.read();
    }
    ProgramaPrueba p;
    std::unique_ptr<MenuPrincipal> m;
};

}  // namespace

// Right after the window's first frame the wallpaper is held whole (its
// file may go), read on a thread of its own or, with none to be had, its
// shown part first.
TEST(TapizAlArrancar, AfterTheFirstFrameThePictureIsHeldWhole) {
    for (const bool conHilo : {true, false}) {
        SCOPED_TRACE(conHilo ? "read on a thread of its own" : "no thread to be had");
        std::optional<SistemaHilosPrueba> sinHilos;
        if (!conHilo) sinHilos.emplace(0);
        ReinicieGuion();
        ArranqueConTapiz a(2, 1, 1);
        const QImage entero = a.TapizEntero();
        ASSERT_FALSE(entero.isNull());
        EXPECT_EQ(a.m->Image1->TamanoNatural(), entero.size());
        a.m->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(a.m.get()));
        Procese();
        ASSERT_TRUE(QFile::remove(a.Tapiz()));
        EXPECT_PRED_FORMAT2(MismaImagenPrueba, a.m->Image1->Imagen(), entero)
            << "the picture is not held whole after the first frame";
        EXPECT_EQ(a.m->Image1->Ruta(), a.Tapiz());
        EXPECT_EQ(a.m->Image1->Efecto(), 2);
        EXPECT_TRUE(Guion().Preguntas.empty());
    }
}

// Whatever asks for the wallpaper before the first frame gets it whole, by
// every way there is to ask: once asked, it is held whole (its file may go).
TEST(TapizAlArrancar, AUseBeforeTheFirstFrameGetsTheWholePicture) {
    struct Caso {
        const char* nombre;
        std::function<bool(OrvPicture&, const QImage&)> uso;   // whether it got the whole picture
    };
    const Caso casos[] = {
        {"the picture", [](OrvPicture& v, const QImage& entero) { return v.Imagen() == entero; }},
        {"whether it is empty", [](OrvPicture& v, const QImage&) { return !v.Vacia(); }},
        {"the picture with its effect", [](OrvPicture& v, const QImage& entero) { return v.ImagenConEfecto() == entero; }},
    };
    for (const bool conHilo : {true, false}) {
        SCOPED_TRACE(conHilo ? "read on a thread of its own" : "no thread to be had");
        std::optional<SistemaHilosPrueba> sinHilos;
        if (!conHilo) sinHilos.emplace(0);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            ReinicieGuion();
            ArranqueConTapiz a;
            const QImage entero = a.TapizEntero();
            ASSERT_FALSE(entero.isNull());
            EXPECT_TRUE(c.uso(*a.m->Image1, entero)) << "not the whole picture before the first frame";
            ASSERT_TRUE(QFile::remove(a.Tapiz()));
            EXPECT_PRED_FORMAT2(MismaImagenPrueba, a.m->Image1->Imagen(), entero) << "not held whole once asked for";
        }
    }
}

// The program's icon and the tools' are drawn the first time they are asked
// for, and are then what icons made of those pictures are: every size, every
// mode, drawn or painted.
TEST(IconosPrograma, DrawnWhenAskedAsIconsOfTheirPictures) {
    struct Caso {
        QString nombre;
        QIcon icono;
        QIcon referencia;
    };
    std::vector<Caso> casos;
    casos.push_back({QStringLiteral("program"), IconoPrograma(), QIcon(ArtePrograma(64, 64))});
    for (const DefinicionHerramienta& h : TablaHerramientas()) {
        const QIcon i = IconoHerramienta(h.Id);
        if (!i.isNull()) casos.push_back({h.Id, i, QIcon(IconoHerramienta(h.Id).pixmap(QSize(32, 32)))});
    }
    ASSERT_GT(casos.size(), 1u);
    const std::pair<QIcon::Mode, const char*> modos[] = {
        {QIcon::Normal, "normal"}, {QIcon::Disabled, "disabled"}, {QIcon::Active, "active"}, {QIcon::Selected, "selected"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        EXPECT_FALSE(c.icono.isNull());
        EXPECT_EQ(c.icono.availableSizes(), c.referencia.availableSizes());
        for (const auto& [modo, nombreModo] : modos) {
            for (int lado : {64, 32, 24, 16}) {
                SCOPED_TRACE(std::string(nombreModo) + " " + std::to_string(lado));
                const QSize t(lado, lado);
                EXPECT_EQ(c.icono.actualSize(t, modo), c.referencia.actualSize(t, modo));
                EXPECT_PRED_FORMAT2(MismaImagenPrueba, c.icono.pixmap(t, modo).toImage(), c.referencia.pixmap(t, modo).toImage());
                QImage pintado(t, QImage::Format_ARGB32_Premultiplied), esperado(t, QImage::Format_ARGB32_Premultiplied);
                pintado.fill(Qt::transparent);
                esperado.fill(Qt::transparent);
                {
                    QPainter p(&pintado), q(&esperado);
                    c.icono.paint(&p, QRect(QPoint(), t), Qt::AlignCenter, modo);
                    c.referencia.paint(&q, QRect(QPoint(), t), Qt::AlignCenter, modo);
                }
                EXPECT_PRED_FORMAT2(MismaImagenPrueba, pintado, esperado);
            }
        }
    }
}
