// frmVisualizarImagen.cpp — the picture viewer window and its area selection
// (see frmVisualizarImagen.h).  The arithmetic lives in pictures/VisorImagen.
#include "pictures/ui/frmVisualizarImagen.h"

#include "pictures/LecturaImagen.h"
#include "pictures/VisorImagen.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

// Shared by all viewers of the run: 0 is red, 1 yellow, 2 green. ElegirColor writes it and the
// constructor reads it, so a new viewer opens with the last colour chosen.
int frmVisualizarImagen::ColorSeleccion = 0;

namespace {

QColor CaraBoton() { return QApplication::palette().color(QPalette::Button); }

// The four one-pixel strips of an outline drawn with drawRect(r).
QRegion Contorno(const QRect& r) {
    // With a one-pixel pen, drawRect covers one column and one row more than the rectangle's size,
    // hence the + 1. For a rectangle at (10, 20) of 30 x 40 the strips lie at y = 20 and y = 60,
    // 31 wide, and at x = 10 and x = 40, 41 high. Repainting just these strips keeps a band drag
    // cheap.
    if (r.isNull()) return {};
    QRegion g;
    g += QRect(r.left(), r.top(), r.width() + 1, 1);
    g += QRect(r.left(), r.top() + r.height(), r.width() + 1, 1);
    g += QRect(r.left(), r.top(), 1, r.height() + 1);
    g += QRect(r.left() + r.width(), r.top(), 1, r.height() + 1);
    return g;
}

// Both roles are set so that the one helper serves plain widgets and button-like controls; without
// the auto fill a child widget would not paint the colour behind itself.
void FondoControl(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// ---- the main picture box --------------------------------------------------

SuperficieImagen::SuperficieImagen(frmVisualizarImagen* visor, QWidget* padre) : QWidget(padre), visor_(visor) {
    // Qt does not clear the background first, so paintEvent has to cover every pixel of its zone;
    // it does so with the image from Pixeles.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

// Gives the pixels of a zone, in this widget's coordinates, as they look at the current zoom with
// the erased areas in white. Painting, the selection box and the capture all take their pixels
// here, so they agree. The band and the tint of the selection are not included.
QImage SuperficieImagen::Pixeles(const QRect& zona) const {
    // Reduced to a half or less, the whole displayed picture is kept from
    // the second drawing at the same zoom on (the first of each zoom step
    // scales only what is asked for).
    const QImage& foto = visor_->PicBack;
    // A picture of 2000 x 1500 shown at 1000 x 750 counts as reduced; shown 1001 wide it does not,
    // since 2002 exceeds 2000.
    const bool reducida = !foto.isNull() && 2 * width() <= foto.width() && 2 * height() <= foto.height();
    // Compares with the previous call, whose size and picture key are then overwritten. A pasted
    // picture has another cacheKey, so an old reduction is not used for it.
    const bool mismaVista = size() == tamanoPedido_ && foto.cacheKey() == reducidaDe_;
    tamanoPedido_ = size();
    reducidaDe_ = foto.cacheKey();
    // The first call after a change drops the kept copy and scales from the full picture, the
    // second builds the copy, and later ones reuse it.
    if (!reducida || !mismaVista) reducida_ = QImage();
    else if (reducida_.isNull()) reducida_ = PixelesMostrados(foto, size(), rect(), CaraBoton());
    QImage img = PixelesMostrados(reducida_.isNull() ? foto : reducida_, size(), zona, CaraBoton());
    if (!visor_->AreasEliminadas.isEmpty()) {
        // The white goes onto the returned image and leaves PicBack as it is. The shift turns
        // widget coordinates into image ones: for a zone starting at (100, 50), an area at (110,
        // 60) is filled at (10, 10).
        QPainter p(&img);
        p.translate(-zona.topLeft());
        for (const QRect& r : visor_->AreasEliminadas) p.fillRect(r.intersected(zona), Qt::white);
    }
    return img;
}

void SuperficieImagen::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only what the viewport shows is scaled: at a large zoom the box is far
    // bigger than the viewport.
    const QRect zona = e->rect().intersected(visibleRegion().boundingRect());
    if (zona.isEmpty()) return;
    // The picture is drawn again under the band on each paint, so the inversion below starts from
    // clean pixels and does not undo an earlier one.
    p.drawImage(zona.topLeft(), Pixeles(zona));
    if (visor_->BandaIniciada) {
        // The band's outline inverts the pixels it covers.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        // Width 0 means a one-pixel pen at any scale, which is what Contorno repaints; a thicker
        // line would leave traces behind a moving band.
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(visor_->RectanguloBanda());
    }
}

// True when the left button is the only one down and no modifier key is held. It fits presses and
// moves; in a release event buttons() no longer holds the released button, so the release handlers
// test for NoButton instead.
static bool SoloIzquierdo(const QMouseEvent* e) {
    return e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
}

void SuperficieImagen::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && SoloIzquierdo(e)) visor_->BandaPulsar(e->position());
}
void SuperficieImagen::mouseMoveEvent(QMouseEvent* e) {
    if (SoloIzquierdo(e)) visor_->BandaMover(e->position());
}
void SuperficieImagen::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && e->buttons() == Qt::NoButton) visor_->BandaSoltar();
}

// ---- the selection box and its handles ----------------------------------------

CajaSeleccion::CajaSeleccion(frmVisualizarImagen* visor, int esquina, QWidget* padre)
    : QWidget(padre), Esquina(esquina), visor_(visor) {
    setAttribute(Qt::WA_OpaquePaintEvent, esquina < 0);
    // Index -1 is the selection box itself. The handles run clockwise from the top left: 0 top
    // left, 1 top right, 2 bottom right, 3 bottom left. Even ones therefore lie on the falling
    // diagonal and odd ones on the rising one.
    if (esquina < 0) setCursor(Qt::SizeAllCursor);
    else setCursor(esquina % 2 == 0 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    hide();
}

void CajaSeleccion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Esquina < 0) {
        p.drawImage(0, 0, Dibujo);
        return;
    }
    p.fillRect(rect(), QColor(192, 255, 192));
    // In a 12-pixel handle this gives a 7 x 7 rectangle at (2, 2). Its outline runs from pixel 2
    // to pixel 9, which leaves a border of two pixels on each side.
    const QRect cuadro = rect().adjusted(2, 2, -3, -3);
    p.fillRect(cuadro, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(cuadro);
}

void CajaSeleccion::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !SoloIzquierdo(e)) return;
    if (Esquina < 0) visor_->CajaPulsar(e->position().toPoint());
    else visor_->EsquinaPulsar(Esquina, e->position().toPoint());
}
void CajaSeleccion::mouseMoveEvent(QMouseEvent* e) {
    if (!SoloIzquierdo(e)) return;
    if (Esquina < 0) visor_->CajaMover(e->position().toPoint());
    else visor_->EsquinaMover(Esquina, e->position().toPoint());
}
void CajaSeleccion::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || e->buttons() != Qt::NoButton) return;
    if (Esquina < 0) visor_->CajaSoltar();
    else visor_->EsquinaSoltar();
}

// ---- the window ------------------------------------------------------------

frmVisualizarImagen::frmVisualizarImagen(const QImage& foto, QWidget* padre) : PantallaModal(padre) {
    setWindowTitle(QStringLiteral("Registro Fotográfico"));
    // Pegar converts in the same way, so the held picture has one pixel format wherever it came
    // from.
    PicBack = foto.convertToFormat(QImage::Format_RGB32);

    auto* raiz = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Seleccionar parte de la Imagen"), this);
    raiz->addWidget(Frame1);
    auto* marco = new QVBoxLayout(Frame1);

    Panel2 = new QWidget(Frame1);
    auto* fila2 = new QHBoxLayout(Panel2);
    fila2->setContentsMargins(0, 0, 0, 0);
    ChkFit = new QCheckBox(QStringLiteral("Ajustar la Imagen a la Pantalla"), Panel2);
    fila2->addWidget(ChkFit);
    fila2->addSpacing(20);
    const char* simbolos[3] = {"1:1", "+", "\u2212"};
    for (int i = 0; i < 3; ++i) {
        ButtonZ[i] = new QPushButton(QString::fromUtf8(simbolos[i]), Panel2);
        ButtonZ[i]->setFixedSize(39, 31);
        ButtonZ[i]->setAutoDefault(false);
        fila2->addWidget(ButtonZ[i]);
    }
    fila2->addSpacing(20);
    fila2->addWidget(new QLabel(QStringLiteral("Ancho ="), Panel2));
    lblWidth = new QLabel(Panel2);
    fila2->addWidget(lblWidth);
    fila2->addSpacing(12);
    fila2->addWidget(new QLabel(QStringLiteral("Alto ="), Panel2));
    lblHeight = new QLabel(Panel2);
    fila2->addWidget(lblHeight);
    fila2->addStretch();
    Check1 = new QCheckBox(QStringLiteral("Fijar el Tamaño Mínimo de la Copia"), Panel2);
    fila2->addWidget(Check1);
    marco->addWidget(Panel2);

    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(2);
    Container = new QFrame(Frame1);
    Container->setFrameShape(QFrame::Box);
    Container->setLineWidth(1);
    auto* dentro = new QVBoxLayout(Container);
    dentro->setContentsMargins(5, 5, 5, 5);
    PicFondo = new QWidget(Container);
    FondoControl(PicFondo, QColor(192, 192, 192));
    PicFondo->setMinimumSize(40, 40);
    dentro->addWidget(PicFondo);
    // PicFondo is the viewport and clips the picture box, which can be much larger. The selection
    // box and the handles are children of PicMain, so they scroll with the picture, and Caja is in
    // PicMain's coordinates.
    PicMain = new SuperficieImagen(this, PicFondo);
    PicView = new CajaSeleccion(this, -1, PicMain);
    for (int i = 0; i < 4; ++i) {
        LM[i] = new CajaSeleccion(this, i, PicMain);
        LM[i]->resize(i == 1 ? QSize(11, 11) : QSize(12, 12));
    }
    VScroll1 = new OrvVScroll(Frame1);
    HScroll1 = new OrvHScroll(Frame1);
    rejilla->addWidget(Container, 0, 0);
    rejilla->addWidget(VScroll1, 0, 1);
    rejilla->addWidget(HScroll1, 1, 0);
    marco->addLayout(rejilla, 1);

    auto* fila3 = new QHBoxLayout;
    Panel3 = new QWidget(Frame1);
    auto* colores = new QHBoxLayout(Panel3);
    colores->setContentsMargins(0, 0, 0, 0);
    Option3 = new QRadioButton(QStringLiteral("Rojo"), Panel3);
    Option4 = new QRadioButton(QStringLiteral("Amarillo"), Panel3);
    Option5 = new QRadioButton(QStringLiteral("Verde"), Panel3);
    for (QRadioButton* o : {Option3, Option4, Option5}) colores->addWidget(o);
    fila3->addWidget(Panel3);
    fila3->addStretch();
    Panel4 = new QWidget(Frame1);
    auto* modo = new QHBoxLayout(Panel4);
    modo->setContentsMargins(0, 0, 0, 0);
    Check2 = new QCheckBox(QStringLiteral("Eliminar Área en la Imagen"), Panel4);
    modo->addWidget(Check2);
    fila3->addWidget(Panel4);
    marco->addLayout(fila3);

    Panel1 = new QWidget(Frame1);
    auto* botones = new QHBoxLayout(Panel1);
    OrvButton1 = new QPushButton(QStringLiteral("Clipboard"), Panel1);
    Command2 = new QPushButton(QStringLiteral("Capturar Área"), Panel1);
    OrvButton2 = new QPushButton(QStringLiteral("Eliminar Área"), Panel1);
    Command1 = new QPushButton(Panel1);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QPushButton* b : {OrvButton1, Command2, OrvButton2, Command1}) {
        // Inside a QDialog push buttons are auto-default, and Enter would click one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        botones->addWidget(b);
    }
    // Check2 starts unticked, so the capture button shows first; CambiarModo swaps the two.
    OrvButton2->hide();
    auto* fila1 = new QHBoxLayout;
    fila1->addStretch();
    fila1->addWidget(Panel1);
    fila1->addStretch();
    marco->addLayout(fila1);

    Timer1 = new QTimer(this);
    // While a zoom button is held this gives about 20 steps a second.
    Timer1->setInterval(50);

    Tip1 = new OrvToolTip(this);
    Tip1->AgregarHerramienta(ButtonZ[0], QStringLiteral("Zoom Reestablece. "), QStringLiteral("Zoom"));
    Tip1->AgregarHerramienta(ButtonZ[1], QStringLiteral("Zoom Aumenta. "), QStringLiteral("Zoom"));
    Tip1->AgregarHerramienta(ButtonZ[2], QStringLiteral("Zoom Disminuye. "), QStringLiteral("Zoom"));
    Tip1->AgregarHerramienta(OrvButton1, QStringLiteral("Pegar una imagen desde el clipboard. "),
                             QStringLiteral("Pegar del Clipboard"));
    Tip1->AgregarHerramienta(Command1, QStringLiteral(" Cancelar "), QString());

    // The colour option of the run's overlay colour.
    QRadioButton* elegida = ColorSeleccion == 1 ? Option4 : ColorSeleccion == 2 ? Option5 : Option3;
    elegida->setChecked(true);
    FondoControl(elegida, ColorOpcionElegida(ColorSeleccion));

    for (int i = 0; i < 3; ++i) {
        // Pressed and released are used instead of clicked, because the first step comes on the
        // press and the timer repeats it until the button is let go.
        connect(ButtonZ[i], &QPushButton::pressed, this, [this, i] { PulsarZoom(i); });
        connect(ButtonZ[i], &QPushButton::released, this, [this] { SoltarZoom(); });
    }
    connect(Timer1, &QTimer::timeout, this, [this] { TicZoom(); });
    // The check boxes are wired to clicked, not toggled: a setChecked from code, as in
    // RedimensionarVista and CambiarModo, then does not run these handlers.
    connect(ChkFit, &QCheckBox::clicked, this, [this] { CambiarAjuste(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { Desplazar(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { Desplazar(); });
    connect(OrvButton1, &QPushButton::clicked, this, [this] { Pegar(); });
    connect(Command2, &QPushButton::clicked, this, [this] { CapturarArea(); });
    connect(OrvButton2, &QPushButton::clicked, this, [this] { EliminarArea(); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Check1, &QCheckBox::clicked, this, [this] { FijarTamano(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { CambiarModo(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { ElegirColor(0); });
    connect(Option4, &QRadioButton::clicked, this, [this] { ElegirColor(1); });
    connect(Option5, &QRadioButton::clicked, this, [this] { ElegirColor(2); });

    // Installed once all controls exist, because each resize of the viewport runs
    // RedimensionarVista, which uses the zoom buttons, scroll bars, box and handles.
    PicFondo->installEventFilter(this);
    const QRect pantalla = Pantalla();
    resize(pantalla.width() * 9 / 10, pantalla.height() * 9 / 10);
    ColoquePantalla();
}

// Blocks until the viewer closes. CapturarArea fills the result; when the window is closed without
// a capture the optional stays empty.
std::optional<QImage> frmVisualizarImagen::Visualizar(const QImage& foto, QWidget* padre) {
    frmVisualizarImagen v(foto, padre);
    v.setWindowState(Qt::WindowMaximized);
    EjecutarModal(v);
    return v.AreaCapturada;
}

void frmVisualizarImagen::MostrarTamano() {
    lblWidth->setText(QString::number(PicBack.width()));
    lblHeight->setText(QString::number(PicBack.height()));
}

// To be called whenever PicBack is replaced: VerifiqueFitImage computes the shown size from
// AnchoFoto and AltoFoto, not from the image. The zoom factor and the fit setting are kept.
void frmVisualizarImagen::ColoquePantalla() {
    AnchoFoto = PicBack.width();
    AltoFoto = PicBack.height();
    MostrarTamano();
    VerifiqueFitImage();
}

// Scroll value 0 means centred. With a viewport 800 wide and a picture box 1200 wide, value 0 puts
// the box at x = -200 and value 50 at x = -250.
void frmVisualizarImagen::CentrarPicMain() {
    PicMain->move((PicFondo->width() - PicMain->width()) / 2 - HScroll1->value(),
                  (PicFondo->height() - PicMain->height()) / 2 - VScroll1->value());
}

// Resizes the picture box for the current fit or zoom and centres it again. It leaves Caja and the
// selection box alone, so callers that change the scale must hide the box.
void frmVisualizarImagen::VerifiqueFitImage() {
    // A redraw from the held picture brings back the areas painted white.
    AreasEliminadas.clear();
    // At least one pixel each way, so that an empty picture does not put zero into the size
    // calculations.
    const QSize foto(std::max(1, AnchoFoto), std::max(1, AltoFoto));
    const QSize fondo = PicFondo->size();
    const QSize mostrado = AjustarImagen ? TamanoAjustado(foto, fondo) : TamanoZoom(foto, FactorZoom);
    PicMain->resize(mostrado);
    // Changing range and value would emit valueChanged and move the picture through Desplazar at
    // each step; blocked, it moves once, in CentrarPicMain below.
    const QSignalBlocker bh(HScroll1), bv(VScroll1);
    const int h = AjustarImagen ? 0 : RangoDesplazamiento(mostrado.width(), fondo.width());
    const int v = AjustarImagen ? 0 : RangoDesplazamiento(mostrado.height(), fondo.height());
    // The range is symmetric around 0 because 0 is the centred position.
    HScroll1->setRange(-h, h);
    VScroll1->setRange(-v, v);
    HScroll1->setEnabled(!AjustarImagen && mostrado.width() > fondo.width());
    VScroll1->setEnabled(!AjustarImagen && mostrado.height() > fondo.height());
    HScroll1->setValue(0);
    VScroll1->setValue(0);
    CentrarPicMain();
    PicMain->update();
}

bool frmVisualizarImagen::eventFilter(QObject* objeto, QEvent* e) {
    // The event is only observed; it still goes on to the viewport.
    if (objeto == PicFondo && e->type() == QEvent::Resize) RedimensionarVista();
    return QDialog::eventFilter(objeto, e);
}

void frmVisualizarImagen::RedimensionarVista() {
    // The viewport follows the window through the layouts: the view is laid
    // out again, unfitted at factor 1.0.  The held picture stays what it is.
    ColoquePantalla();
    // This does not emit clicked, so CambiarAjuste does not run and its state is reset by hand in
    // the lines that follow.
    ChkFit->setChecked(false);
    AjustarImagen = false;
    FactorZoom = 1.0;
    for (QPushButton* b : ButtonZ) b->setEnabled(true);
    // The layout made at the start of this method still used the old fit and zoom, so it is done
    // again with the reset ones.
    VerifiqueFitImage();
    AnchoBase = PicMain->width();
    AltoBase = PicMain->height();
    PicView->hide();
    ColoqueLM(false);
}

void frmVisualizarImagen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_V && e->modifiers() == Qt::ControlModifier) {
        Pegar();
        return;
    }
    // Delete acts only in erase mode; otherwise it goes on to the dialog like any other key.
    if (e->key() == Qt::Key_Delete && Check2->isChecked()) {
        EliminarArea();
        return;
    }
    QDialog::keyPressEvent(e);   // Escape closes
}

// ---- zoom ----------------------------------------------------------------

void frmVisualizarImagen::PulsarZoom(int indice) {
    // A fitted view has no zoom factor to step.
    if (AjustarImagen) return;
    if (indice == 0) {
        FactorZoom = 1.0;
        Timer1->stop();
    } else {
        SentidoZoom = indice;
        // The orv:: is needed: inside the class the method PulsarZoom and the member SentidoZoom
        // hide the free function and the enumeration of the same names.
        const PasoZoom z = orv::PulsarZoom(FactorZoom, indice == 1 ? orv::SentidoZoom::Aumenta : orv::SentidoZoom::Disminuye);
        FactorZoom = z.Factor;
        if (z.Repetir) Timer1->start();
        else Timer1->stop();
    }
    VerifiqueFitImage();
    // The base size is taken at factor 1.0 only; zoom steps leave it alone.
    if (indice == 0) {
        AnchoBase = PicMain->width();
        AltoBase = PicMain->height();
    }
    // Caja is in displayed pixels, so after a change of scale it would frame another part of the
    // picture.
    PicView->hide();
    ColoqueLM(false);
}

void frmVisualizarImagen::SoltarZoom() { Timer1->stop(); }

// Goes on in the direction stored by the press. It need not hide the selection, since PulsarZoom
// did so before the timer could tick.
void frmVisualizarImagen::TicZoom() {
    const PasoZoom z = orv::TicZoom(FactorZoom, SentidoZoom == 1 ? orv::SentidoZoom::Aumenta : orv::SentidoZoom::Disminuye);
    FactorZoom = z.Factor;
    if (!z.Repetir) Timer1->stop();
    VerifiqueFitImage();
}

void frmVisualizarImagen::CambiarAjuste() {
    AjustarImagen = ChkFit->isChecked();
    for (QPushButton* b : ButtonZ) b->setEnabled(!AjustarImagen);
    Timer1->stop();
    // Both ticking and unticking go back to factor 1.0: a view at 2.0 that is fitted and then
    // unfitted does not return to 2.0.
    FactorZoom = 1.0;
    VerifiqueFitImage();
    AnchoBase = PicMain->width();
    AltoBase = PicMain->height();
    PicView->hide();
    ColoqueLM(false);
}

void frmVisualizarImagen::Desplazar() { CentrarPicMain(); }

// Replaces the held picture for the rest of the session. Both refusals come before PicBack is
// touched, so a failed paste leaves the view as it was.
void frmVisualizarImagen::Pegar() {
    const QImage pegada = QApplication::clipboard()->image();
    if (pegada.isNull() || pegada.width() < 1 || pegada.height() < 1) {
        MostrarMensaje(QStringLiteral("¡No Existe una Imagen en el Clipboard!"),
                       QStringLiteral("Pegar Imágenes del Clipboard..."),
                       QStringLiteral("Copiar un Área de la Imagen"), 0, 0, 3);
        return;
    }
    // The product is taken in 64 bits: 50000 x 50000 is 2,500,000,000 and would overflow a 32-bit
    // int.
    if (static_cast<qint64>(pegada.width()) * pegada.height() > MaximoPixelesImagen) {
        MostrarMensaje(QStringLiteral("La Imagen del Clipboard es demasiado grande (más de 64 megapíxeles)."),
                       QStringLiteral("Pegar Imágenes del Clipboard..."),
                       QStringLiteral("Copiar un Área de la Imagen"), 0, 0, 3);
        return;
    }
    PicBack = pegada.convertToFormat(QImage::Format_RGB32);
    ColoquePantalla();
    // A box that stays shows the new picture under it.
    if (!PicView->isHidden()) DrawRegionRectangle(true);
}

// ---- selection -------------------------------------------------------------

QRect frmVisualizarImagen::RectanguloBanda() const {
    // The corners are put in order, so a drag in any direction gives a proper rectangle. From (50,
    // 40) to (10, 15) it lies at (10, 15) and measures 40 x 25.
    const int x1 = PixelEntero(XInicial), x2 = PixelEntero(XFinal);
    const int y1 = PixelEntero(YInicial), y2 = PixelEntero(YFinal);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

// A new band discards the previous selection at once, even if the band later proves too small to
// make another.
void frmVisualizarImagen::BandaPulsar(QPointF p) {
    BandaIniciada = true;
    XInicial = XFinal = static_cast<float>(p.x());
    YInicial = YFinal = static_cast<float>(p.y());
    PicView->hide();
    ColoqueLM(false);
    bandaDibujada_ = RectanguloBanda();
    PicMain->update(Contorno(bandaDibujada_));
}

void frmVisualizarImagen::BandaMover(QPointF p) {
    // Moves may arrive without a started band, for example when a modifier key was held at the
    // press and let go later.
    if (!BandaIniciada) return;
    XFinal = static_cast<float>(p.x());
    YFinal = static_cast<float>(p.y());
    // Only the old and the new outline are painted again.
    const QRect nueva = RectanguloBanda();
    PicMain->update(Contorno(bandaDibujada_) + Contorno(nueva));
    // Keeps the outline now on screen, which the next move or the release has to erase.
    bandaDibujada_ = nueva;
}

void frmVisualizarImagen::BandaSoltar() {
    if (!BandaIniciada) return;
    // Cleared before the repaint, because paintEvent draws the band as long as the flag is set.
    BandaIniciada = false;
    PicMain->update(Contorno(bandaDibujada_));
    if (XInicial == XFinal && YInicial == YFinal) return;
    // Both sides must be longer than the minimum; a long but thin drag selects nothing.
    if (std::abs(XFinal - XInicial) > kBandaMinima && std::abs(YFinal - YInicial) > kBandaMinima) {
        DrawRegionRectangle(false);
        // A box of fixed size gets no handles, as they would resize it.
        ColoqueLM(!Check1->isChecked());
    }
}

// With conservar false the box is first taken from the band; with true the present Caja is drawn
// again, which is needed after any change of its place, its size, the colour or the picture under
// it.
void frmVisualizarImagen::DrawRegionRectangle(bool conservar) {
    if (!conservar) {
        const QRect nueva = CajaDesdeBanda(XInicial, YInicial, XFinal, YFinal, !Check2->isChecked(),
                                           Check1->isChecked() && !Check2->isChecked());
        // An empty result keeps the former Caja and shows nothing.
        if (nueva.isEmpty()) return;
        Caja = nueva;
    }
    if (Caja.isEmpty()) return;
    QImage dibujo;
    // Erase mode shows a flat colour, while copy mode tints a copy of the displayed pixels. The
    // copy belongs to one position, so a moved box must be rendered again.
    if (Check2->isChecked()) {
        dibujo = QImage(Caja.size(), QImage::Format_RGB32);
        dibujo.fill(ColorModoEliminar(ColorSeleccion));
    } else {
        dibujo = PicMain->Pixeles(Caja);
        TenirCaja(dibujo, ColorSuperpuesto(ColorSeleccion));
    }
    PicView->Dibujo = std::move(dibujo);
    PicView->setGeometry(Caja);
    // This also brings back a hidden box, and the other methods take a box that is not hidden as
    // the sign that there is a selection.
    PicView->show();
    PicView->raise();
    PicView->update();
}

void frmVisualizarImagen::ColoqueLM(bool mostrar) {
    // Handles without a visible box make no sense, so a request to show them then hides them.
    if (!mostrar || PicView->isHidden()) {
        for (CajaSeleccion* h : LM) h->hide();
        return;
    }
    // The handles sit just outside the corners. For a box at (100, 80) of 200 x 150 they go to
    // (88, 68), (300, 68), (300, 230) and (88, 230). The order matters, since the later ones take
    // coordinates from those already placed.
    LM[0]->move(Caja.x() - LM[0]->width(), Caja.y() - LM[0]->height());
    LM[1]->move(Caja.x() + Caja.width(), LM[0]->y());
    LM[2]->move(LM[1]->x(), Caja.y() + Caja.height());
    LM[3]->move(LM[0]->x(), LM[2]->y());
    for (CajaSeleccion* h : LM) {
        h->show();
        h->raise();
    }
    DrawRegionRectangle(true);
}

void frmVisualizarImagen::CajaPulsar(QPoint p) {
    ColoqueLM(false);
    // The grip is in the box's own coordinates and stays fixed during the drag.
    Agarre = p;
}

void frmVisualizarImagen::CajaMover(QPoint p) {
    if (PicView->isHidden()) return;
    const QRect antes = Caja;
    // As the box follows the pointer, the distance to the grip is just the step since the last
    // move. Gripped at (10, 10), a pointer at (14, 7) asks for a step of 4 right and 3 up, after
    // which it is over the grip again.
    Caja = MoverCaja(Caja, p.x() - Agarre.x(), p.y() - Agarre.y(), PicMain->size());
    if (Caja == antes) return;
    DrawRegionRectangle(true);
}

void frmVisualizarImagen::CajaSoltar() { ColoqueLM(!Check1->isChecked()); }

void frmVisualizarImagen::EsquinaPulsar(int esquina, QPoint p) {
    Agarre = p;
    // The handles vanish while the drag lasts; the pressed one stays (unseen
    // behind the box's redraws) so that it keeps receiving the moves.
    for (int i = 0; i < 4; ++i)
        if (i != esquina) LM[i]->hide();
}

void frmVisualizarImagen::EsquinaMover(int esquina, QPoint p) {
    // The same reckoning as in CajaMover, with the handle's own coordinates; it works because the
    // handle is moved to the new corner below.
    Caja = ArrastrarEsquina(Caja, esquina, p.x() - Agarre.x(), p.y() - Agarre.y());
    CajaSeleccion* h = LM[esquina];
    // Corners 0 and 3 are on the left and 0 and 1 at the top, placed as in ColoqueLM. The other
    // handles wait until the release.
    const int x = (esquina == 0 || esquina == 3) ? Caja.x() - h->width() : Caja.x() + Caja.width();
    const int y = (esquina == 0 || esquina == 1) ? Caja.y() - h->height() : Caja.y() + Caja.height();
    h->move(x, y);
    DrawRegionRectangle(true);
}

void frmVisualizarImagen::EsquinaSoltar() {
    // The box gets its final shape only here; during the drag it is whatever ArrastrarEsquina
    // returned, and an empty one is not drawn.
    Caja = CajaAlSoltarEsquina(Caja, !Check2->isChecked());
    ColoqueLM(true);
}

void frmVisualizarImagen::FijarTamano() {
    if (Check1->isChecked()) {
        // The top left corner stays and only the size changes. The redraw shows the box even if it
        // was hidden before.
        Caja.setSize(QSize(kAnchoFijo, kAltoFijo));
        DrawRegionRectangle(true);
        ColoqueLM(false);
        return;
    }
    if (PicView->isHidden()) return;
    // Handles lie outside the box, so one that covers the picture both ways would leave them no
    // room. A 640 x 480 box over a 300 x 200 picture shrinks to 50 x 50; one that is larger in a
    // single direction is kept.
    if (Caja.height() >= PicMain->height() && Caja.width() >= PicMain->width()) Caja.setSize(QSize(50, 50));
    ColoqueLM(true);
}

void frmVisualizarImagen::CambiarModo() {
    // The selection is dropped because its look and its sizing rules depend on the mode. Areas
    // already erased stay white.
    PicView->hide();
    ColoqueLM(false);
    const bool eliminar = Check2->isChecked();
    if (eliminar) {
        // The fixed size belongs to copy mode, so it is cleared here and its check box disabled
        // below.
        Check1->setChecked(false);
        FondoControl(Check2, QColor(251, 226, 226));
    } else {
        // An empty palette makes the control inherit its colours again.
        Check2->setPalette(QPalette());
        Check2->setAutoFillBackground(false);
    }
    Check1->setEnabled(!eliminar);
    Command2->setVisible(!eliminar);
    OrvButton2->setVisible(eliminar);
}

void frmVisualizarImagen::ElegirColor(int color) {
    ColorSeleccion = color;
    const std::array<QRadioButton*, 3> opciones{Option3, Option4, Option5};
    for (int i = 0; i < 3; ++i) {
        if (i == color) FondoControl(opciones[i], ColorOpcionElegida(i));
        else FondoControl(opciones[i], CaraBoton());
    }
    if (!PicView->isHidden()) {
        // The box holds an image with the old tint, so it has to be rendered again.
        DrawRegionRectangle(true);
        ColoqueLM(!Check1->isChecked());
    }
    // Takes the focus from the radio button, where the arrow keys would switch the colour.
    PicMain->setFocus();
}

// The captured picture has the size of the box on screen, not that of the original pixels: a 100 x
// 80 box gives 100 x 80 whatever the zoom. Erased areas come out white, and the tint is absent.
void frmVisualizarImagen::CapturarArea() {
    if (PicView->isHidden()) {
        MostrarMensaje(QStringLiteral("No ha Selecionado Ninguna Área en la Imagen!"),
                       QStringLiteral("Copiar un Área de la Imagen..."), QStringLiteral("Registros Fotográficos"), 0,
                       0, 2);
        return;
    }
    // The displayed pixels of the whole box, its last row and column too.
    AreaCapturada = PicMain->Pixeles(Caja);
    // Ends the modal loop, after which Visualizar returns the area; it therefore has to be stored
    // first.
    accept();
}

void frmVisualizarImagen::EliminarArea() {
    if (PicView->isHidden()) {
        MostrarMensaje(QStringLiteral("No ha Selecionado Ninguna Área en la Imagen!"),
                       QStringLiteral("Eliminar un Área de la Imagen..."), QStringLiteral("Registros Fotográficos"),
                       0, 0, 2);
        return;
    }
    // The area is only noted, in displayed pixels, and Pixeles whitens it. It would not fit
    // another scale, which is why VerifiqueFitImage drops the list; the white survives only in a
    // captured area.
    AreasEliminadas.append(Caja);
    PicMain->update(Caja);
    PicView->hide();
    ColoqueLM(false);
    PicMain->setFocus();
}

}  // namespace orv
