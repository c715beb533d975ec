// AnalisisRed.cpp — the results screen: its controls, the loading sequence,
// the first activation, Escape, resize and unload, the grid set-up and the
// four fills.  The commands are in AnalisisRedComandos.cpp.
#include "AnalisisRed.h"

#include "EstadoAnalisisRed.h"
#include "InformeAnalisis.h"
#include "LlenadoGrids.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

using namespace analisis;

// The one state object shared by the results screen and its commands. It is built on the first
// call and lives until the program ends; the reference lets callers change it in place.
EstadoAnalisisRed& EstadoResultados() {
    static EstadoAnalisisRed e;
    return e;
}

QString TituloAnalisisRed(const QString& tituloArchivo) { return TituloVentana(FormaTitulo::Resultados, tituloArchivo); }

namespace {

// Design sizes of the button bar, in twips.
constexpr double AnchoBoton = 1650;
constexpr double AltoBoton = 675;
constexpr double ArribaBoton = 150;
constexpr double MargenBarra = 90;

// A tab page tinted with the tab's gradient.
QWidget* Pagina(QWidget* padre, QColor inicio, QColor fin) {
    auto* p = new QWidget(padre);
    // In object mode the gradient's coordinates run from 0 to 1 over the widget, so the tint
    // follows the page when it is resized.
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, inicio);
    // The colour changes over the top 12 % of the page; from there down both stops are equal and
    // the page is flat.
    g.setColorAt(0.12, fin);
    g.setColorAt(1, fin);
    QPalette pal = p->palette();
    pal.setBrush(QPalette::Window, QBrush(g));
    p->setPalette(pal);
    // A child widget does not paint its palette's Window brush unless this is set.
    p->setAutoFillBackground(true);
    return p;
}

}  // namespace

// The order matters: the controls must exist before ConecteEventos connects their signals, and
// Form_Load uses both the controls and the connections' state flags.
AnalisisRed::AnalisisRed(QWidget* padre) : PantallaModal(padre) {
    EstadoResultados().Pantalla = this;
    OfrezcaOtroNombreEnResultados();
    CreeControles();
    ConecteEventos();
    Form_Load();
}

AnalisisRed::~AnalisisRed() {
    DesconecteControles(this);   // no slot runs while the controls are taken down
    // Form_Load leaves this window locked until the first activation. A screen destroyed before
    // that still holds the lock, so it is released here.
    if (VentanaBloqueada() == this) BloquearVentana(nullptr);
    Form_Unload();
}

void AnalisisRed::CreeControles() {
    setObjectName(QStringLiteral("AnalisisRed"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    Tab1 = new OrvTabN(this);
    struct DefPestana { const char* titulo; QColor inicio, fin; };
    // The position in this array fixes the tab number: entry 0 becomes tab 1, and its page holds
    // grids[0].
    const DefPestana pestanas[] = {
        {"Predimensionado Ramales", QColor(138, 168, 228), QColor(220, 229, 247)},
        {"Tabla de Unidades de Gastos", QColor(255, 219, 117), QColor(255, 244, 214)},
        {"Tabla de Longitudes Equivalentes", QColor(189, 205, 159), QColor(235, 240, 226)},
        {"Tabla de Pérdidas y Presiones Disponibles", QColor(240, 158, 159), QColor(251, 226, 226)},
    };
    Spread* grids[4] = {};
    for (int k = 0; k < 4; ++k) {
        QWidget* pagina = Pagina(Tab1, pestanas[k].inicio, pestanas[k].fin);
        grids[k] = new Spread(pagina);
        // Each grid fills its page (left 60, 60 from every edge), whether
        // or not its tab is shown.
        auto* capa = new QVBoxLayout(pagina);
        const int margen = Px(60);
        capa->setContentsMargins(margen, margen, margen, margen);
        capa->addWidget(grids[k]);
        Tab1->AgregarPestana(QString::fromUtf8(pestanas[k].titulo), pagina);
    }
    // The grids' names do not follow the tab order: tab 1 holds Spread4, and tabs 2 to 4 hold
    // Spread1 to Spread3. GridDeTab repeats this mapping, so both must change together.
    Spread4 = grids[0];
    Spread1 = grids[1];
    Spread2 = grids[2];
    Spread3 = grids[3];
    Spread4->setObjectName(QStringLiteral("Spread4"));
    Spread1->setObjectName(QStringLiteral("Spread1"));
    Spread2->setObjectName(QStringLiteral("Spread2"));
    Spread3->setObjectName(QStringLiteral("Spread3"));

    Frame3 = new QGroupBox(QStringLiteral("Tanque Elevado"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setAutoFillBackground(true);
    PanelT = new QFrame(Frame3);
    LSLabel1 = new QLabel(QStringLiteral("Altura (m) ="), PanelT);
    Double1 = new OrvDouble(PanelT, 2);
    Double1->Minimo = 0.0;
    Double1->Maximo = 99999999.99;
    Double1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LSButton6 = BotonConAyuda(PanelT, QStringLiteral("Calcular Pérdidas"), {}, {});
    LSButton7 = BotonConAyuda(PanelT, QStringLiteral("Calcular la Altura"), {}, {});
    ColoqueTwips(Frame3, 0, 0, 3600, 1560);
    ColoqueTwips(PanelT, 60, 300, 3480, 1200);
    ColoqueTwips(LSLabel1, 60, 90, 1500, 345);
    ColoqueTwips(Double1, 1620, 60, 1800, 405);
    ColoqueTwips(LSButton6, 60, 630, 1680, 495);
    ColoqueTwips(LSButton7, 1800, 630, 1620, 495);
    // Hidden from the start; MuestreTanque shows it when the project's option and a finished
    // analysis call for it.
    Frame3->hide();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    AsignarEtiqueta(Panel1, QStringLiteral("Tab0"));
    LSButton5 = BotonConAyuda(Panel1, QStringLiteral("Abrir"), QStringLiteral("Abrir Proyecto"),
                      QStringLiteral("Abre un proyecto existente. "));
    LSButton11 = BotonConAyuda(Panel1, QStringLiteral("Editar Datos"), QStringLiteral("Editar los Datos"),
                       QStringLiteral("Edita los datos del Red. "));
    LSButton2 = BotonConAyuda(Panel1, QStringLiteral("Diámetros"), QStringLiteral("Diámetro de los Ramales"), {});
    LSButton8 = BotonConAyuda(Panel1, QStringLiteral("Listado"), QStringLiteral("Listado Piezas y Conexiones"),
                      QStringLiteral("Listado de piezas y conexiones de la red. "));
    LSButton9 = BotonConAyuda(Panel1, QStringLiteral("Comentarios"), QStringLiteral("Comentario de los Ramales"),
                      QStringLiteral("Editar el comentario de los ramales. "));
    LSButton4 = BotonConAyuda(Panel1, QStringLiteral("Exportar a Excel"), QStringLiteral("Exportar a Excel"),
                      QStringLiteral("Exportar el análisis de la red a Excel. "));
    LSButton3 = BotonConAyuda(Panel1, QStringLiteral("Reportes"), QStringLiteral("Imprimir los Resultados"),
                      QStringLiteral("Imprimir los resultados del análisis de la red. "));
    LSButton1 = BotonConAyuda(Panel1, QStringLiteral("Retorno"), {}, QStringLiteral(" Retorno "));
    QPushButton* barra[] = {LSButton5, LSButton11, LSButton2, LSButton8, LSButton9, LSButton4, LSButton3, LSButton1};
    // Button k starts at 90 + k * 1650 twips and is 1620 wide, which leaves a gap of 30: the first
    // starts at 90, the second at 1740. The bar is sized from the same constants, 180 + 8 * 1650 =
    // 13380 wide, so another button needs both counts of 8 changed.
    for (int k = 0; k < 8; ++k) ColoqueTwips(barra[k], MargenBarra + k * AnchoBoton, ArribaBoton, AnchoBoton - 30, AltoBoton);
    ColoqueTwips(Panel1, 0, 0, 2 * MargenBarra + 8 * AnchoBoton, AltoBoton + 2 * ArribaBoton);

    Panel2 = new QFrame(this);
    AsignarEtiqueta(Panel2, QStringLiteral("Tab0"));
    LSLabel2 = new QLabel(QStringLiteral("Ramales: "), Panel2);
    SSPanel1 = new QLabel(QStringLiteral("0"), Panel2);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel1->setAlignment(Qt::AlignCenter);
    ColoqueTwips(Panel2, 0, 0, 2400, 450);
    ColoqueTwips(LSLabel2, 60, 60, 1000, 330);
    ColoqueTwips(SSPanel1, 1080, 45, 1260, 360);

    Tip1 = new OrvToolTip(this);

    Panel21 = new QFrame(this);
    Panel21->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel21->setAutoFillBackground(true);
    OwlFrame1 = new QGroupBox(QStringLiteral("Exportando el Análisis y Diseño de la Red de Miravel"), Panel21);
    ProgressBar1 = new QProgressBar(OwlFrame1);
    LabelP = new QLabel(QStringLiteral("CREANDO EL ÍNDICE GENERAL"), OwlFrame1);
    LabelP->setAlignment(Qt::AlignCenter);
    LSButton10 = BotonConAyuda(OwlFrame1, QStringLiteral("Cancelar"), {}, {});
    ColoqueTwips(Panel21, 0, 0, 6000, 2100);
    ColoqueTwips(OwlFrame1, 120, 90, 5760, 1920);
    ColoqueTwips(LabelP, 120, 360, 5520, 330);
    ColoqueTwips(ProgressBar1, 120, 780, 5520, 330);
    ColoqueTwips(LSButton10, 2160, 1290, 1440, 450);
    // The export panel stays hidden until ExportarPantallaExcel raises it over the tabs.
    Panel21->hide();
}

void AnalisisRed::InicializarToolTips() {
    AsignarEtiqueta(LSButton6, QStringLiteral("Actualizar las Pérdidas y Presiones"));
    LSButton6->setToolTip(QStringLiteral("Actualizar las Pérdidas y Presiones Disponibles \nFijando una Altura del Tanque Elevado. "));
    AsignarEtiqueta(LSButton7, QStringLiteral("Altura del Tanque Elevado"));
    LSButton7->setToolTip(QStringLiteral("Calcular la Altura del Inicial del Tanque Elevado. \n"));
    AsignarEtiqueta(LSButton2, QStringLiteral("Diámetro de los Ramales"));
    LSButton2->setToolTip(QStringLiteral("Iguala los diámetros asumidos con \nlos diámetros de cálculo. "));
}

// Each grid gets its own column definition first, then the settings common to the four. Operation
// mode 1 is the resting state: AlGanarFoco switches a grid to mode 0 and AlPerderFoco brings it
// back.
void AnalisisRed::ConfigurarSpread() {
    ConfigureGrid(*Spread4, DefinicionSpread4());
    ConfigureGrid(*Spread1, DefinicionSpread1());
    ConfigureGrid(*Spread2, DefinicionSpread2());
    ConfigureGrid(*Spread3, DefinicionSpread3());
    for (Spread* s : {Spread1, Spread2, Spread3, Spread4}) {
        s->SetOperationMode(1);
        s->SetEditEnterAction(0);
        // Columns 1 and 2 hold the branch's node labels: shown whole.
        s->SetColWidthFitsText(1, true);
        s->SetColWidthFitsText(2, true);
    }
}

void AnalisisRed::Form_Load() {
    InicializarToolTips();
    AsigneToolTips(this, Tip1);
    // While this is 1, resizeEvent skips RefrescaPantalla, so the sizing below causes no layout of
    // a half-loaded screen. The first full layout comes from Form_Activate.
    CargandoPantalla = 1;
    titulo_.Ponga(FormaTitulo::Resultados);
    ConfigurarSpread();
    const int n = Proyecto().NumeroRamales;
    if (n > 0) {
        // When the analysis fails the tank frame simply stays hidden, as CreeControles left it.
        if (Analice()) MuestreTanque();
        SSPanel1->setText(QString::number(n));
    } else {
        VacieGrids();
        SSPanel1->setText(QStringLiteral("0"));
    }
    TabActual = 1;
    for (Spread* s : {Spread4, Spread1, Spread2, Spread3})
        if (s->MaxRows() >= 1) s->SetActiveCell(3, 1);
    Tab1->move(0, 0);
    Tab1->resize(width(), Tab1->height());
    Tab1->FijarTab(1);
    // EstadoBotones reads the current tab, so it comes after tab 1 is selected.
    EstadoBotones(true);
    // The minimum is set before the resize, so that 95 % by 90 % of a small screen cannot go below
    // it. On a 1920 by 1080 screen the window becomes about 1824 by 972, centred.
    FijeTamanoMinimo();
    const QRect p = Pantalla();
    resize(static_cast<int>(p.width() * 0.95), static_cast<int>(p.height() * 0.90));
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
    PunteroNormal();
    // The lock taken here is released by the first Form_Activate, or by the destructor if that
    // never comes.
    BloquearVentana(this);
    CargandoPantalla = 0;
}

void AnalisisRed::FijeTamanoMinimo() {
    // The smallest window RefrescaPantalla lays out with every control
    // whole: the button bar and the branch count side by side with their
    // margins; above the bar, the tab row and a pre-sizing grid tall enough
    // for the tank frame in its corner (400 twips in from the grid's edges).
    const int margen = Px(60);
    const int ancho = Px(15) + margen + Panel1->width() + margen + Panel2->width() + margen;
    // The 400 twips count twice because RefrescaPantalla leaves that distance below the frame, and
    // the same is wanted above it.
    const int rejilla = Frame3->height() + 2 * Px(400);
    const int alto = Tab1->AltoPestanas() + 2 * margen + rejilla + Panel1->height() + Px(60);
    // The width must satisfy two rows of controls, the bar with the count and the tank frame with
    // its margins, so the larger need wins.
    setMinimumSize(std::max(ancho, Px(400) + Frame3->width() + 2 * margen), alto);
}

// Reached both from window activation and from the timer set on Show, so the flag lets just the
// first call through. The flag is set before the layout calls, so that an activation arriving
// during them does not start this again. The layout comes before AnchoParaLasTablas because that
// measures the grids as placed.
void AnalisisRed::Form_Activate() {
    if (PantallaActivada) return;
    if (VentanaBloqueada() == this) BloquearVentana(nullptr);
    PunteroNormal();
    PantallaActivada = 1;
    RefrescaPantalla();
    AnchoParaLasTablas();
}

void AnalisisRed::AnchoParaLasTablas() {
    // Long node labels widen their columns: the window widens with them,
    // up to the screen, so that every grid the screen can show whole keeps
    // all its columns in view (a grid wider than any screen keeps its
    // label columns fixed at the left and scrolls its numbers).
    if (!isVisible()) return;
    const QRect p = Pantalla();
    const int marco = std::max(0, frameGeometry().width() - width());
    // What the window spends outside a grid's viewport. It is measured on Spread4 and used for the
    // four grids, since their pages have equal margins. With a window of 1200 and a viewport of
    // 1100 it is 100, so columns that need 1300 ask for a window of 1400.
    const int alrededor = width() - Spread4->viewport()->width();
    const int cabe = p.width() - marco;
    int ancho = width();
    for (Spread* s : {Spread4, Spread1, Spread2, Spread3}) {
        const int pide = s->ContentSize().width() - 2 * s->frameWidth() + alrededor;
        // A grid that cannot fit is passed over, not cut down to the screen: with room for 1900
        // and requests of 1400 and 2100, the window goes to 1400. As ancho starts at the present
        // width, the window can grow here but not shrink.
        if (pide <= cabe) ancho = std::max(ancho, pide);
    }
    if (ancho == width()) return;
    resize(ancho, height());
    move(p.x() + (p.width() - ancho - marco) / 2, y());
    RefrescaPantalla();
}

void AnalisisRed::Form_Unload() {
    // Clears the pointer just when it still names this screen, so another screen registered since
    // is kept. That also makes the second call harmless, as both done and the destructor come
    // here.
    if (EstadoResultados().Pantalla == this) EstadoResultados().Pantalla = nullptr;
}

bool AnalisisRed::event(QEvent* e) {
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    // Platforms that never activate a window (offscreen) still get the
    // first activation once the screen shows.
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { Form_Activate(); });
    return r;
}

void AnalisisRed::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Retorno();
        return;
    }
    // Other keys are ignored without going to QDialog, whose own handling would let Enter press a
    // default button.
    e->ignore();
}

void AnalisisRed::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // CargandoPantalla holds off the layout until Form_Load has finished.
    if (CargandoPantalla != 1) RefrescaPantalla();
}

void AnalisisRed::done(int resultado) {
    Form_Unload();
    QDialog::done(resultado);
}

// Places everything from the window's size, in an order where each step uses the one before: the
// button bar at the bottom, the tabs in the height above it, the branch count from the tabs'
// width, then the tank frame from the grid's corner. It needs the controls at their sizes from
// CreeControles, as it moves the panels without resizing them.
void AnalisisRed::RefrescaPantalla() {
    const int tab = Tab1->Tab();
    const int w = width();
    const int h = height();
    const int margen = Px(60);
    Panel1->move((w - Panel1->width()) / 2, h - Panel1->height() - Px(60));
    Tab1->setGeometry(Px(15), 0, std::max(0, w - Px(15)), std::max(0, Panel1->y()));
    Panel2->move(Tab1->width() - Panel2->width() - Px(300),
                 Panel1->y() + (Panel1->height() - Panel2->height()) / 2);
    // With a window of 1000, a bar of 700, a count of 200 and a margin of 4, the centred bar ends
    // at 850 and the count would start near 779. The count goes to min(854, 796) = 796 and the bar
    // moves left to 796 - 4 - 700 = 92, so it ends at 792.
    if (Panel2->x() < Panel1->x() + Panel1->width()) {
        // Too narrow for the count beside the centred bar: the count goes
        // right of the bar, and the bar moves left as far as the count needs.
        const int derecha = std::min(Panel1->x() + Panel1->width() + margen, w - margen - Panel2->width());
        Panel2->move(derecha, Panel2->y());
        if (Panel1->x() + Panel1->width() + margen > derecha)
            Panel1->move(std::max(margen, derecha - margen - Panel1->width()), Panel1->y());
    }
    // The layout is applied now because Spread4 would otherwise still have its former size, and
    // the tank frame would be placed by the old corner.
    if (QLayout* capa = Spread4->parentWidget()->layout()) capa->activate();
    const QPoint esquina = Spread4->mapTo(this, QPoint(Spread4->width(), Spread4->height()));
    Frame3->move(esquina.x() - Frame3->width() - Px(400), esquina.y() - Frame3->height() - Px(400));
    // The frame is a sibling of the tabs, not a child of the page, so it must be raised to stay
    // visible over the grid.
    Frame3->raise();
    Panel21->move((w - Panel21->width()) / 2, (h - Panel21->height()) / 2);
    Panel21->raise();
    Tab1->FijarTab(tab >= 1 ? tab : 1);
}

Spread* AnalisisRed::GridDeTab(int tab) const {
    switch (tab) {
    case 1: return Spread4;
    case 2: return Spread1;
    case 3: return Spread2;
    case 4: return Spread3;
    default: return nullptr;
    }
}

void AnalisisRed::Predimensionado_Asumido() {
    // The orv:: prefix is needed: inside the class the bare name finds this member, which takes no
    // arguments.
    InformeAnalisis(orv::Predimensionado_Asumido(Proyecto(), Resultados()));
}

void AnalisisRed::ColoquePredimensionado() {
    LleneGrid(*Spread4, analisis::ColoquePredimensionado(Proyecto(), Resultados()));
}

void AnalisisRed::ColoqueUnidadesGasto() {
    // The row counts are stored together with the grid they describe, because the Excel export
    // reads both and they must match.
    TablaBloques b = analisis::ColoqueUnidadesGasto(Proyecto(), Resultados());
    LleneGrid(*Spread1, std::move(b.tabla));
    FilasPiezasRamal = std::move(b.filasRamal);
}

void AnalisisRed::ColoqueLongitudEquivalente() {
    // The table needs these lengths sized for the present branches, so they are calculated first.
    // On an error the return leaves Spread2 and its row counts as they were, still matching each
    // other.
    if (!InformeAnalisis(CalculeLongitudesEquivalentes(Proyecto(), Resultados()))) return;
    TablaBloques b = analisis::ColoqueLongitudEquivalente(Proyecto(), Resultados());
    LleneGrid(*Spread2, std::move(b.tabla));
    FilasConexionesRamal = std::move(b.filasRamal);
}

void AnalisisRed::ColoquePerdidasPresiones() {
    CalculeValvulasNodoCritico(Proyecto(), Resultados());
    LleneGrid(*Spread3, analisis::ColoquePerdidasPresiones(Proyecto(), Resultados(), FilaValvulaEditada));
    // The edited row serves a single fill. Clearing it keeps a later refill, from a diameter
    // change for example, from treating an old valve edit as new.
    FilaValvulaEditada = 0;
}

}  // namespace orv
