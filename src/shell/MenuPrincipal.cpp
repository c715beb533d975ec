// MenuPrincipal.cpp — the main window: start-up, activation, Escape and
// unload, layout and wallpaper, and the small commands of the table.
#include "MenuPrincipal.h"

#include "ArchivoTapiz.h"
#include "ArranqueDatos.h"
#include "ColocacionTapiz.h"
#include "ConfigurarPrograma.h"
#include "EstadoPrograma.h"
#include "Iconos.h"
#include "RespaldoArchivos.h"
#include "Sobre.h"
#include "TablaComandos.h"

#include "platform/DecodificacionImagen.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ModeloProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace orv {

// The client area below the bars; its resizes are the window's.
class AreaPrincipal : public QWidget {
public:
    // The window is both the parent, which owns this widget, and the target of the resize calls.
    explicit AreaPrincipal(MenuPrincipal* m) : QWidget(m), menu_(m) {}

protected:
    void resizeEvent(QResizeEvent*) override { menu_->Form_Resize(); }

private:
    MenuPrincipal* menu_;
};

// Collects the folders and locale of the running program in one value, so the window itself does
// not query the system for them. The documents folder falls back to the home folder when the
// platform reports none.
ParametrosArranque ParametrosArranque::DelSistema() {
    ParametrosArranque p;
    p.RutaPrograma = QCoreApplication::applicationDirPath();
    p.CarpetaBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    p.CarpetaDocumentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (p.CarpetaDocumentos.isEmpty()) p.CarpetaDocumentos = QDir::homePath();
    p.Localidad = QLocale();
    return p;
}

// The controls must exist before Form_Load, which fills and places them. The filter goes on the
// application object because keys pressed in child controls must be seen as well. Closing only
// hides the window; whoever created it still has to destroy it.
MenuPrincipal::MenuPrincipal(const ParametrosArranque& parametros, QWidget* padre) : VentanaPrincipal(padre) {
    setObjectName(QStringLiteral("MenuPrincipal"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreeControles();
    QApplication::instance()->installEventFilter(this);
    Form_Load(parametros);
}

MenuPrincipal::~MenuPrincipal() {
    // If the window dies before its first activation, it may still hold the redraw lock. It is
    // released only when this window is the holder, so another window's lock is left alone.
    if (VentanaBloqueada() == this) BloquearVentana(nullptr);
}

// The order matters: tools are registered first, then the menus that list them by id, and only
// then are the menu bar and the button bar filled from the registry.
void MenuPrincipal::CreeControles() {
    setWindowIcon(IconoPrograma());
    SSActiveToolBars1 = new RegistroHerramientas(this);
    for (const DefinicionHerramienta& h : TablaHerramientas()) {
        SSActiveToolBars1->Herramienta(h.Id, h.Titulo, h.Ayuda.isEmpty() ? QString() : h.Ayuda, IconoHerramienta(h.Id));
        // A tool without a tip shows none.
        if (h.Ayuda.isEmpty()) SSActiveToolBars1->Accion(h.Id)->setToolTip(QString());
    }
    for (const DefinicionMenu& m : MenusPrincipales()) SSActiveToolBars1->Menu(m.Id, m.Titulo, m.Elementos);
    for (const QString& id : HerramientasInicialmenteDeshabilitadas()) SSActiveToolBars1->Habilitado(id, false);

    Menu1 = menuBar();
    Menu1->setObjectName(QStringLiteral("Menu1"));
    // A plain widget in the window, never the desktop's global menu: that one
    // is reached through the platform theme's D-Bus thread.
    Menu1->setNativeMenuBar(false);
    QStringList menus;
    for (const DefinicionMenu& m : MenusPrincipales()) menus << m.Id;
    SSActiveToolBars1->LlenarBarraMenu(Menu1, menus);

    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    SSActiveToolBars1->LlenarBarraBotones(ToolBar1, BarraBotones());
    // Choices reach the window through this one signal, which carries the tool's id; ToolClick
    // looks the id up in the command table.
    connect(SSActiveToolBars1, &RegistroHerramientas::ToolClick, this, &MenuPrincipal::ToolClick);

    auto* area = new AreaPrincipal(this);
    area->setObjectName(QStringLiteral("AreaPrincipal"));
    setCentralWidget(area);
    Tab1 = new OrvTabN(area);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    // The order of these two calls fixes the tab numbers: the first is tab 1, building networks,
    // and the second is tab 2, town networks. InicioMenu and Tab1Click rely on it.
    Tab1->AgregarPestana(QStringLiteral("ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL"));
    Tab1->AgregarPestana(QStringLiteral("ANÁLISIS DE LA RED DE ACUEDUCTOS (URBANISMO)"));
    QFont f = Tab1->Barra()->font();
    f.setBold(true);
    Tab1->Barra()->setFont(f);
    Tab1->Barra()->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 34px; padding: 0 16px; }"));
    connect(Tab1, &OrvTabN::Click, this, &MenuPrincipal::Tab1Click);

    Panel1 = new QWidget(Tab1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(38, 52, 72));
    Panel1->setPalette(pal);
    Image1 = new OrvPicture(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    LSLine1 = new QFrame(Panel1);
    LSLine1->setObjectName(QStringLiteral("LSLine1"));
    LSLine1->setFrameShape(QFrame::HLine);
    LSLine1->setStyleSheet(QStringLiteral("color: #9db4cf;"));
    Tip1 = new OrvToolTip(this);
    setFocusPolicy(Qt::StrongFocus);
}

// ---- start-up ----

void MenuPrincipal::Form_Load(const ParametrosArranque& p) {
    Entorno& e = ElEntorno();
    // While this is 1, Form_Resize returns at once, so resizes during the load do not lay out a
    // half-prepared window. ColoqueVentana sets it back to 0.
    CargandoPantalla = 1;
    AsigneToolTips(this, Tip1);
    // Edition and user are filled in only when still empty, so values set before the window was
    // built are kept.
    if (e.TextoEdicion.isEmpty()) e.TextoEdicion = QStringLiteral("2024");
    if (e.UsuarioPrograma.isEmpty()) e.UsuarioPrograma = NombreUsuarioSistema();
    EscribaTituloEdificacion();
    e.RutaPrograma = QDir::cleanPath(p.RutaPrograma);
    SeparadorPrograma(e, p.Localidad);
    InicioMenu();
    int noCreados = 0;
    // The work folders are settled before the catalogue and the configuration, because both are
    // located through e.DirectorioDatos. A returned text names what could not be created, and the
    // count only chooses between the singular and plural endings.
    if (const QString noCreado = DirectorioTrabajo(e, p.CarpetaBase, p.CarpetaDocumentos, &noCreados); !noCreado.isEmpty()) {
        // Said once, at this start; the program goes on without them.
        MsgBox().Mensaje = noCreado + (noCreados > 1 ? QStringLiteral(" El programa sigue sin ellos.")
                                                     : QStringLiteral(" El programa sigue sin él."));
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Iniciar el Programa..."), QStringLiteral("Iniciar el Programa"), 0, 0, 2);
    }
    AbrirBaseCatalogo(QDir(e.DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb")));
    // From here on a failing step is skipped.
    LeaConfiguracion();
    Estado().ArchivoAyuda = QDir(e.RutaPrograma).filePath(QStringLiteral("AyudaMiravel2024.html"));
    // The workbook writer is always available.
    e.ExcelNoInstalado = 0;
    e.VersionExcel = 16;
    ColoqueVentana();
    // Redraw stays frozen from here until Form_Activate, or the timer in showEvent, releases it.
    BloquearVentana(this);
}

// Reads the wallpaper and help settings once and spreads them: placement values go to Estado(),
// tip appearance to AjustesAyuda(), and the path and effect to this window. ColoqueImagen later
// works from the values in Estado(), so this must run before ColoqueVentana causes the first
// placement.
void MenuPrincipal::LeaConfiguracion() {
    const Entorno& e = ElEntorno();
    EstadoPrograma& s = Estado();
    ArchivoTapiz.clear();
    Image1->FijarModo(3);
    QString imagen;
    bool noEscrito = false;
    QString motivo;
    const ConfiguracionTapiz c = LeaConfiguracionArranque(e.DirectorioDatos, imagen, nullptr, &noEscrito, &motivo);
    if (noEscrito) {
        // Said once, at this start; the defaults stay in force for the run.
        MsgBox().Mensaje = MensajeTapizNoGuardado(RutaArchivoTapiz(e.DirectorioDatos), motivo);
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Configurar el Programa..."),
                       QStringLiteral("Configurar el Programa"), 0, 0, 2);
    }
    s.EfectoTapiz = c.EfectoTapiz;
    Image1->FijarEfecto(c.EfectoTapiz);
    s.AlineacionVertical = c.AlineacionVertical;
    s.AlineacionHorizontal = c.AlineacionHorizontal;
    s.AjustarTapiz = c.AjustarTapiz;
    s.AjusteProporcional = c.AjusteProporcional;
    General2017& a = AjustesAyuda();
    a.TamanoLetraAyuda = c.TamanoLetraAyuda;
    a.ColorFondoAyuda = c.ColorFondoAyuda;
    a.ColorLetraAyuda = c.ColorLetraAyuda;
    a.AyudaCentrada = c.AyudaCentrada;
    a.AyudaTradicional = c.AyudaTradicional;
    ArchivoTapiz = c.ArchivoTapiz;
    // Read while the rest of the window is made; the first frame takes it.
    Image1->CargarAlMostrar(imagen);
    // The window's own tips take the look just read.
    AsigneToolTips(this, Tip1);
}

// Gives the window its normal size and position first and maximises it last, so that restoring it
// returns to the centred size. On a 1920 by 1080 area at the origin the normal size is 1824 by
// 972, placed at (48, 54).
void MenuPrincipal::ColoqueVentana() {
    const QRect d = Pantalla();
    setWindowState(Qt::WindowNoState);
    const int ancho = static_cast<int>(d.width() * 0.95);
    const int alto = static_cast<int>(d.height() * 0.9);
    // The smallest window shows every tool of the bar (none in its overflow
    // menu), the menu and the tab row, on any screen it fits.
    setMinimumSize(std::min(ToolBar1->sizeHint().width(), d.width()),
                   menuBar()->sizeHint().height() + ToolBar1->sizeHint().height() + Tab1->AltoPestanas() + 8);
    resize(ancho, alto);
    // Must be cleared before the Form_Resize call below, which would otherwise return without
    // doing anything.
    CargandoPantalla = 0;
    // The first effective resize: lays the window out for its normal size
    // and places the wallpaper for that panel.
    if (layout()) layout()->activate();
    Form_Resize();
    move(d.left() + (d.width() - ancho) / 2, d.top() + (d.height() - alto) / 2);
    setWindowState(Qt::WindowMaximized);
}

void MenuPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Should the window manager never activate the window, its redraw must
    // not stay frozen.
    if (!PrimeraActivacion) {
        // Both conditions are tested again when the timer fires, because an activation may have
        // come in those 300 ms or another window may have taken the lock. Passing this as context
        // drops the call if the window is destroyed first.
        QTimer::singleShot(300, this, [this] {
            if (!PrimeraActivacion && VentanaBloqueada() == this) {
                // Marks the release as done, so a late activation does not try it again.
                PrimeraActivacion = 1;
                BloquearVentana(nullptr);
            }
        });
    }
}

// ---- activation, Escape, unload ----

bool MenuPrincipal::event(QEvent* e) {
    // Handled before the base class and on every activation, so it also runs when the user comes
    // back from another window.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

// The first block runs once and ends the frozen redraw of the start-up. The rest runs each time:
// normal pointer, catalogue flag cleared and the project marked as unmodified.
void MenuPrincipal::Form_Activate() {
    if (!PrimeraActivacion) {
        PrimeraActivacion = 1;
        if (VentanaBloqueada() == this) BloquearVentana(nullptr);
    }
    PunteroNormal();
    Estado().CatalogoDesdeRamal = 0;
    Proyecto().ProyectoModificado = false;
}

// Escape asks to leave, and the flag tells closeEvent that the request came from this key. If the
// user declines, the flag stays 1, so the next Escape does not ask again; it only clears the flag,
// and the one after that asks. Any other key clears it too.
void MenuPrincipal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && SalidaConEscape == 0) {
        SalidaConEscape = 1;
        close();
        return;
    }
    SalidaConEscape = 0;
    QMainWindow::keyPressEvent(e);
}

bool MenuPrincipal::eventFilter(QObject* objeto, QEvent* e) {
    // Child controls may consume a key before keyPressEvent sees it, so the flag is cleared here.
    // Keys in other windows are ignored. Escape is left out because keyPressEvent needs the old
    // value to tell a first press from a repeated one. The event itself is passed on, not
    // consumed.
    if (e->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this &&
        static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
        SalidaConEscape = 0;
    return QMainWindow::eventFilter(objeto, e);
}

// The question appears only when the flag is 1. With the flag at 0, the exit command and the title
// bar's button close the window at once. Any answer other than 1 keeps it open.
void MenuPrincipal::closeEvent(QCloseEvent* e) {
    if (SalidaConEscape == 1) {
        ModuloMsgBox& m = MsgBox();
        m.Mensaje = QStringLiteral("¿Desea Salir de Orv-Miravel y Zuruvodera 2024?");
        m.RespuestaMensaje = MostrarMensaje(m.Mensaje, QStringLiteral("Salir de Orv-Miravel..."),
                                            QStringLiteral("Orv-Miravel y Zuruvodera 2024"), 1, 0, 2);
        if (m.RespuestaMensaje != 1) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

// ---- layout and wallpaper ----

void MenuPrincipal::Form_Resize() {
    if (CargandoPantalla == 1) return;
    ResizePantalla();
    // The wallpaper is placed only on the first effective resize. Later ones move the panel and
    // the line but leave the picture as it is until ColoqueImagen is called again.
    if (ImagenColocada == 0) {
        ColoqueImagen();
        ImagenColocada = 1;
    }
}

// Works in twips, the unit of the layout calculation. A minimised window is skipped, since its
// size says nothing useful about the layout.
void MenuPrincipal::ResizePantalla() {
    if (isMinimized()) return;
    // The selected tab is remembered here and set again at the end, so the layout leaves the
    // selection unchanged.
    const int actual = Tab1->Tab();
    QWidget* area = centralWidget();
    const DisposicionPrincipal d = CalculeDisposicionPrincipal(AnchoTwips(area), AltoTwips(area));
    ColoqueTwips(Tab1, d.Tab1.Izquierda, d.Tab1.Arriba, d.Tab1.Ancho, d.Tab1.Alto);
    // The panel starts below the tab row whatever its height in this style.
    const double arriba = std::max(d.Panel1.Arriba, Tw(Tab1->AltoPestanas() + 4));
    // The height loses what the top edge gained, so the bottom edge stays put. If the layout says
    // 600 but the tab row needs 660, the panel starts 60 lower and is 60 shorter.
    ColoqueTwips(Panel1, d.Panel1.Izquierda, arriba, d.Panel1.Ancho, d.Panel1.Alto - (arriba - d.Panel1.Arriba));
    ColoqueTwips(LSLine1, 0, 0, AnchoTwips(Panel1), 15);
    Image1->lower();
    Tab1->FijarTab(actual);
}

// Measures the picture and the panel, lets CalculeColocacion choose mode and rectangle from the
// settings in Estado(), and applies both. It ends by sending the picture to the back, so LSLine1
// stays visible over it.
void MenuPrincipal::ColoqueImagen() {
    const EstadoPrograma& s = Estado();
    Image1->FijarModo(3);
    // Without a picture there is no natural size, so the control's current size stands in and the
    // calculation never gets an empty one.
    const QSize natural = Image1->TamanoNatural().isEmpty() ? Image1->size() : Image1->TamanoNatural();
    const RectanguloTw actual{Tw(Image1->x()), Tw(Image1->y()), Tw(Image1->width()), Tw(Image1->height())};
    const ColocacionImagen c = CalculeColocacion(AnchoTwips(Panel1), AltoTwips(Panel1), Tw(natural.width()),
                                                 Tw(natural.height()), s.AjustarTapiz, s.AjusteProporcional,
                                                 s.AlineacionVertical, s.AlineacionHorizontal, actual);
    Image1->FijarModo(c.Modo);
    ColoqueTwips(Image1, c.Vista.Izquierda, c.Vista.Arriba, c.Vista.Ancho, c.Vista.Alto);
    Image1->lower();
}

// ---- command table ----

QString MenuPrincipal::TituloEdificacion() { return TituloVentana(FormaTitulo::Edificacion, Proyecto().Archivo.Titulo); }

void MenuPrincipal::EscribaTituloEdificacion() { SigaArchivo(Proyecto().Archivo, FormaTitulo::Edificacion); }

void MenuPrincipal::SigaArchivo(const ArchivoAbierto& archivo, FormaTitulo forma) {
    for (const auto& t : titulos_) {
        // Files are told apart by address, not by name. Callers must pass the same long-lived
        // object each time; a copy would add a second follower instead of changing the form of the
        // first.
        if (&t->Archivo() == &archivo) {
            t->Ponga(forma);
            return;
        }
    }
    titulos_.push_back(std::make_unique<TituloSeguido>(*this, archivo, forma));
    titulos_.back()->Ponga();
}

// Puts the window in building mode by setting the tab, the shared mode and the tools itself,
// without relying on a tab click. Only the town tools need hiding, as the building tools have not
// been hidden at start-up.
void MenuPrincipal::InicioMenu() {
    Tab1->FijarTab(1);
    Estado().ModoRed = 0;
    for (const QString& id : HerramientasAcueducto()) SSActiveToolBars1->Visible(id, false);
}

// Switches the network mode and shows the tools of one group while hiding those of the other;
// tools in neither list are untouched. Redraw is frozen meanwhile so the bar does not flicker
// button by button, and every path past the first check must release it.
void MenuPrincipal::Tab1Click(int tab) {
    if (tab != 1 && tab != 2) return;
    BloquearVentana(this);
    if (tab == 1) {
        Estado().ModoRed = 0;
        for (const QString& id : HerramientasEdificacion()) SSActiveToolBars1->Visible(id, true);
        for (const QString& id : HerramientasAcueducto()) SSActiveToolBars1->Visible(id, false);
    } else {
        Estado().ModoRed = 1;
        for (const QString& id : HerramientasEdificacion()) SSActiveToolBars1->Visible(id, false);
        for (const QString& id : HerramientasAcueducto()) SSActiveToolBars1->Visible(id, true);
    }
    EscribaTituloEdificacion();
    BloquearVentana(nullptr);
}

void MenuPrincipal::ToolClick(const QString& id) {
    // An id that is not in the command table is ignored without a message.
    if (const DefinicionHerramienta* h = BusqueHerramienta(id)) EjecuteProcedimiento(h->Procedimiento);
}

// The window's own procedures are compared first, so a command registered under one of those names
// would not be reached. Other names are looked up in the command registry, where modules put their
// actions, and a name found in neither place gives the "not available" notice.
void MenuPrincipal::EjecuteProcedimiento(const QString& procedimiento) {
    const QString& p = procedimiento;
    if (p == QLatin1String("Salida")) {
        close();
    } else if (p == QLatin1String("ConfigurarPrograma")) {
        ConfigurarPrograma();
    } else if (p == QLatin1String("RepararArchivos")) {
        RepararArchivos();
    } else if (p == QLatin1String("RespaldarProyectos")) {
        RespaldarProyectos();
    } else if (p == QLatin1String("TemasAyuda")) {
        TemasAyuda();
    } else if (p == QLatin1String("ManualPrograma")) {
        ManualPrograma();
    } else if (p == QLatin1String("VerEjemplos")) {
        VerEjemplos();
    } else if (p == QLatin1String("Sobre")) {
        AcercaDe();
    } else if (p == QLatin1String("ExploradorWindows")) {
        ExploradorWindows();
    } else if (AccionComando a = ComandoRegistrado(p)) {
        // These commands open the catalogue from the main window, not from a branch screen, so the
        // flag is cleared before the action reads it.
        if (p == QLatin1String("BDPiezas") || p == QLatin1String("BDConexiones")) Estado().CatalogoDesdeRamal = 0;
        if (p == QLatin1String("ImpreHojas")) {
            // The wait cursor lasts only for this block and is gone before the clean-up below.
            CursorEspera espera;
            a(*this);
        } else {
            a(*this);
        }
        // Every screen of the command has closed: what they held goes back
        // to the system, not only to the heap, the pictures decoded for them
        // too (the next screen that shows one reads it again).
        LectorFotos::Olvidar();
        ImagenesRecordadas::Olvidar();
        DevuelvaMemoriaLibre();
        PunteroNormal();
    } else {
        AvisoOpcionNoDisponible();
    }
}

void MenuPrincipal::ConfigurarPrograma() {
    // The orv:: prefix is needed because inside this member the plain name means the method, not
    // the screen's class.
    orv::ConfigurarPrograma pantalla(this);
    PunteroNormal();
    EjecutarModal(pantalla);
    PunteroNormal();
}

// The action is looked up before ValoresIniciales, so the open project is closed only when there
// is a repair to run. The inner block ends the wait cursor before the last PunteroNormal.
void MenuPrincipal::RepararArchivos() {
    {
        CursorEspera espera;
        if (AccionComando a = ComandoRegistrado(QStringLiteral("Compactar1"))) {
            ValoresIniciales();   // the project file is closed and the model reset
            a(*this);
        } else {
            // The wait cursor object is still alive here, so the pointer is set back by hand
            // before the notice waits for the user.
            PunteroNormal();
            AvisoOpcionNoDisponible();
            return;
        }
    }
    PunteroNormal();
}

void MenuPrincipal::RespaldarProyectos() {
    RespaldoArchivos pantalla(this);
    EjecutarModal(pantalla);
    PunteroNormal();
}

void MenuPrincipal::AcercaDe() {
    Sobre pantalla(this);
    EjecutarModal(pantalla);
}

// The path was built once by Form_Load from the program folder.
void MenuPrincipal::TemasAyuda() {
    AbraDocumento(Estado().ArchivoAyuda, QStringLiteral("No se Puede Abrir el Archivo:\n"),
                  QStringLiteral("Temas de Ayuda..."));
}

// Shared by the help, manual, examples and folder commands. Note that the text and the heading go
// to AbraDocumentoOAvise in the opposite order; both are strings, so a swap would compile
// unnoticed.
void MenuPrincipal::AbraDocumento(const QString& ruta, const QString& texto, const QString& encabezado) {
    AbraDocumentoOAvise(ruta, encabezado, QStringLiteral("Proyecto de Miravel"), texto);
    PunteroNormal();
}

void MenuPrincipal::ManualPrograma() {
    AbraDocumento(QDir(ElEntorno().RutaPrograma).filePath(QStringLiteral("Manual/ManualMiravel24.pdf")),
                  QStringLiteral("No se Puede Abrir el Archivo:\n"), QStringLiteral("Manual del Programa..."));
}

// The example follows the active tab: ModoRed 0 opens the housing and buildings document, any
// other value the town one.
void MenuPrincipal::VerEjemplos() {
    const QString doc = Estado().ModoRed != 0 ? QStringLiteral("Manual/Ejemplo Zuruvodera.pdf")
                                              : QStringLiteral("Manual/Ejemplo Viviendas y Edificios.pdf");
    AbraDocumento(QDir(ElEntorno().RutaPrograma).filePath(doc), QStringLiteral("No se Puede Abrir el Archivo: "),
                  QStringLiteral("Manual del Usuario..."));
}

// Opens a folder instead of a document, and looks under the data folder, not the program folder:
// Proyectos in building mode, Redes in town mode.
void MenuPrincipal::ExploradorWindows() {
    const QString sub = Estado().ModoRed != 0 ? QStringLiteral("Redes") : QStringLiteral("Proyectos");
    AbraDocumento(QDir(ElEntorno().DirectorioDatos).filePath(sub), QStringLiteral("No se Puede Abrir la Carpeta:\n"),
                  QStringLiteral("Explorador..."));
}

}  // namespace orv
