// frmEfectoImagenOrv.cpp — the image effects window.
#include "frmEfectoImagenOrv.h"

#include "ListasEfectos.h"

#include "pictures/effects/Pixeles.h"
#include "pictures/effects/TesalImagen.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace orv {

namespace {

// Builds the modal effects dialog, runs its two kinds of computation and hands the accepted
// picture back to the caller. A slider change goes through EjecuteEfecto, which starts again from
// ImageF, while an effect button goes through ApliqueEfecto, which feeds Picture1 into the next
// effect. The two results are not merged: the later one replaces the other on screen through
// MuestrePantalla, and Fijar and Exportar read it back from Picture3. The export routine lives in
// a function-local static, created at first use, so it can be plugged in before any window exists.
ExportadorFoto& Exportador() {
    static ExportadorFoto e;
    return e;
}

QPushButton* Boton(QWidget* padre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    // Inside a QDialog a push button starts as auto-default, so Enter would press the one that has
    // the focus; this turns that off.
    b->setAutoDefault(false);
    return b;
}

OrvHScroll* Deslizador(QWidget* padre, int minimo, int maximo, int paginas) {
    auto* s = new OrvHScroll(padre);
    // The range goes in before the value, and the ranges used here all contain 0. No slot is
    // connected yet, so this starts no computation.
    s->setRange(minimo, maximo);
    s->setPageStep(paginas);
    s->setSingleStep(1);
    s->setValue(0);
    return s;
}

}  // namespace

// Replaces the routine held before; an empty function brings back the notice, since Exportar tests
// it before calling.
void FijarExportadorFoto(ExportadorFoto exportador) { Exportador() = std::move(exportador); }

frmEfectoImagenOrv::frmEfectoImagenOrv(const QImage& imagenEfecto, QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("frmEfectoImagenOrv"));
    setWindowTitle(QStringLiteral("Efectos en la Imagen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent does not
    // reach ColoqueMarco before Shape1 and areaVista_ exist.
    setFixedSize(Px(6495), Px(8550));

    OrvFrame1 = new QGroupBox(QStringLiteral("Fijar Efectos en la Imagen"), this);
    ColoqueTwips(OrvFrame1, 210, 30, 6015, 8235);

    // Created before areaVista_ under the same parent, so it lies beneath it; its line shows
    // because ColoqueMarco makes it slightly larger.
    Shape1 = new QFrame(OrvFrame1);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setLineWidth(1);
    // The view's area, light grey; the picture view inside it takes the
    // picture's proportions (Encuadre).
    areaVista_ = new QWidget(OrvFrame1);
    areaVista_->setAutoFillBackground(true);
    QPalette pal = areaVista_->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    areaVista_->setPalette(pal);
    ColoqueTwips(areaVista_, 1920, 480, 2205, 1755);
    Picture3 = new OrvPicture(areaVista_);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFocusPolicy(Qt::StrongFocus);
    Picture3->setGeometry(areaVista_->rect());
    Picture3->FijarModo(2);

    Frame2 = new QGroupBox(QStringLiteral("Efectos en la Imagen"), OrvFrame1);
    ColoqueTwips(Frame2, 240, 2430, 5535, 4725);

    OrvLabel1 = new QLabel(QStringLiteral("Saturación:"), Frame2);
    OrvLabel2 = new QLabel(QStringLiteral("Brillo:"), Frame2);
    OrvLabel3 = new QLabel(QStringLiteral("Contraste:"), Frame2);
    OrvLabel4 = new QLabel(QStringLiteral("Sharpen:"), Frame2);
    // All four sliders exist before the first is connected in the loop below, because
    // EjecuteEfecto reads the four values at each change.
    HScrollST = Deslizador(Frame2, -100, 1024, 10);
    HScrollBG = Deslizador(Frame2, -255, 255, 10);
    HScrollCT = Deslizador(Frame2, -100, 100, 5);
    HScrollSH = Deslizador(Frame2, 0, 100, 6);
    const QString ayudaR[4] = {QStringLiteral(" Reestablece la Saturación "), QStringLiteral(" Reestablece el Brillo "),
                               QStringLiteral(" Reestablece el Constraste "),
                               QStringLiteral(" Reestablece el Afililamiento ")};
    QLabel* etiquetas[4] = {OrvLabel1, OrvLabel2, OrvLabel3, OrvLabel4};
    OrvHScroll* deslizadores[4] = {HScrollST, HScrollBG, HScrollCT, HScrollSH};
    for (int i = 0; i < 4; ++i) {
        const double arriba = 540 + 450 * i;
        ColoqueTwips(etiquetas[i], 120, arriba, 1065, 315);
        ColoqueTwips(deslizadores[i], 1230, arriba, 3615, 315);
        ButtonR[static_cast<std::size_t>(i)] = Boton(Frame2, QStringLiteral("..."));
        ButtonR[static_cast<std::size_t>(i)]->setToolTip(ayudaR[i]);
        ColoqueTwips(ButtonR[static_cast<std::size_t>(i)], 4920, arriba - 15, 345, 345);
        connect(deslizadores[i], &OrvScroll::Cambio, this, [this] { EjecuteEfecto(); });
        connect(ButtonR[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [d = deslizadores[i]] { d->setValue(0); });
    }

    OrvButton1 = Boton(Frame2, QStringLiteral("Billateral"));
    OrvButton7 = Boton(Frame2, QStringLiteral("Gris Escala"));
    OrvButton10 = Boton(Frame2, QStringLiteral("Imagen 3D"));
    OrvButton5 = Boton(Frame2, QStringLiteral("RGB Efectos"));
    OrvButton3 = Boton(Frame2, QStringLiteral("Cartoonize"));
    OrvButton4 = Boton(Frame2, QStringLiteral("Drawing"));
    OrvButton9 = Boton(Frame2, QStringLiteral("Film Noir"));
    OrvButton11 = Boton(Frame2, QStringLiteral("Dithering"));
    QPushButton* efectos[8] = {OrvButton1, OrvButton7, OrvButton10, OrvButton5, OrvButton3, OrvButton4, OrvButton9, OrvButton11};
    // Two columns and four rows: the button at i = 5 goes to x = 2820 and y = 2370 + 540 * 2 =
    // 3450.
    for (int i = 0; i < 8; ++i) ColoqueTwips(efectos[i], i % 2 == 0 ? 720 : 2820, 2370 + 540 * (i / 2), 2055, 495);

    OrvButton2 = Boton(OrvFrame1, QStringLiteral("Reestablece"));
    OrvButton8 = Boton(OrvFrame1, QStringLiteral("Exportar"));
    Command2 = Boton(OrvFrame1, QStringLiteral("Fijar"));
    Button2 = Boton(OrvFrame1, QString());
    Button2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    Button2->setIconSize(QSize(24, 24));
    Button2->setToolTip(QStringLiteral(" Cancelar "));
    ColoqueTwips(OrvButton2, 210, 7320, 1905, 645);
    ColoqueTwips(OrvButton8, 2100, 7320, 1635, 645);
    ColoqueTwips(Command2, 3720, 7320, 1365, 645);
    ColoqueTwips(Button2, 5070, 7320, 735, 645);
    Tip1 = new OrvToolTip(this);

    connect(OrvButton1, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoBilateral); });
    connect(OrvButton7, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoEscalaGrises); });
    connect(OrvButton10, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoImagen3D); });
    connect(OrvButton3, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoCaricatura); });
    connect(OrvButton4, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoDibujoLapiz); });
    connect(OrvButton9, &QPushButton::clicked, this, [this] { ApliqueEfecto(&efectos::EfectoCineNegro); });
    connect(OrvButton5, &QPushButton::clicked, this, &frmEfectoImagenOrv::AbrirRGB);
    connect(OrvButton11, &QPushButton::clicked, this, &frmEfectoImagenOrv::AbrirDithering);
    connect(OrvButton2, &QPushButton::clicked, this, &frmEfectoImagenOrv::Reestablecer);
    connect(OrvButton8, &QPushButton::clicked, this, &frmEfectoImagenOrv::Exportar);
    connect(Command2, &QPushButton::clicked, this, &frmEfectoImagenOrv::Fijar);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Load: every place holds the received picture; nothing is computed.
    InicializarToolTips();
    AsigneToolTips(this, Tip1);
    // QImage shares its pixels until a copy is written, so filling the places below duplicates no
    // pixel data.
    ImagenEfecto = imagenEfecto;
    MuestrePantalla(ImagenEfecto);
    Picture1 = ImagenEfecto;
    ImageF = ImagenEfecto;
    Picture2 = ImagenEfecto;
    DialogoAceptado = false;
    PunteroNormal();
    ColoqueMarco();
}

void frmEfectoImagenOrv::InicializarToolTips() {
    struct Ayuda {
        QPushButton* boton;
        const char* titulo;
        const char* texto;
    };
    const Ayuda ayudas[] = {
        {OrvButton1, "Bilateral Filtro", "Este efecto mejora la calidad de \nla imagen. "},
        {OrvButton7, "Escala de Grises", "Cambia la imagen en escala de grises, "},
        {OrvButton5, "Efectos RGB", "Aplica múltiples efectos RGB en la Imagen. "},
        {OrvButton3, "Cartonize", "Aplica el efecto de caricaturizado \nen la imagen. "},
        {OrvButton4, "Pencil Drawing", "Aplica el efecto de dibujo a lápiz en \nla imagen. "},
        {OrvButton9, "Film Noir", "Aplica el efecto de cine negro en \nla imagen. "},
        {OrvButton11, "Dithering", "Aplica el efecto de imagen vacilante. "},
        {OrvButton10, "Imagen en 3D", "Aplica el efecto de imagen en 3D. "},
        {OrvButton2, "Reestablece Imagen", "Reestablece la imagen original. "},
        {OrvButton8, "Exportar la Imagen", "Exportar la imagen en formato BMP o JPG. "},
        {Command2, "Fijar el Efecto", "Fija el efecto seleccionado a \nla imagen. "},
    };
    for (const Ayuda& a : ayudas) {
        AsignarEtiqueta(a.boton, QString::fromUtf8(a.titulo));
        a.boton->setToolTip(QString::fromUtf8(a.texto));
    }
}

void frmEfectoImagenOrv::MuestrePantalla(const QImage& imagen) {
    // The view holds the picture at full size and draws it fitted to its
    // area with the picture's proportions.
    Picture3->FijarImagen(imagen);
    const QSize area = areaVista_->size();
    // A null picture takes the whole area. Otherwise the size is scaled to fit: in a 200 x 150
    // area, 400 x 100 becomes 200 x 50 and sits 50 pixels down. A very long picture such as 10000
    // x 10 would come out with height 0, so each side is kept at 1 or more.
    const QSize t = imagen.isNull() ? area : imagen.size().scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    Picture3->setGeometry((area.width() - t.width()) / 2, (area.height() - t.height()) / 2, t.width(), t.height());
}

ProgresoDeEfecto::ProgresoDeEfecto(const QImage& imagen, QWidget* ventana) {
    // The product is taken in 64 bits because two int sides could overflow. 2000 x 1000 gets the
    // dialog, 1999 x 1000 does not, and a null picture counts as 0.
    if (static_cast<qint64>(imagen.width()) * imagen.height() < 2000000) return;
    espera_ = std::make_unique<ProgresoEspera>(QStringLiteral("Aplicando el efecto..."), ventana);
    filas_ = std::make_unique<efectos::AvisoPorFilas>(espera_->Aviso());
}

ProgresoDeEfecto::~ProgresoDeEfecto() {
    // Both are released here because member destruction would come after this body, and so after
    // DevuelvaMemoriaLibre. That last call runs for small pictures too.
    filas_.reset();
    espera_.reset();
    // The effect kept the room of its buffers in the heap while it ran
    // (ConserveBloquesGrandes); the result is held by the window.
    DevuelvaMemoriaLibre();
}

std::unique_ptr<ProgresoDeEfecto> ProgresoEfecto(const QImage& imagen, QWidget* ventana) {
    return std::make_unique<ProgresoDeEfecto>(imagen, ventana);
}

void frmEfectoImagenOrv::EjecuteEfecto() {
    CursorEspera espera;
    const auto progreso = ProgresoEfecto(ImageF, this);
    // Starting from ImageF keeps slider moves from piling up: brightness 10 and then 20 gives plus
    // 20, not plus 30. Picture1 is not read, so effects gathered there are absent from this
    // result.
    Picture2 = ImageF;
    const auto afilado = static_cast<std::uint8_t>(std::clamp(HScrollSH->value(), 0, 255));
    Picture2 = efectos::AjusteColores(Picture2, HScrollST->value(), HScrollBG->value(), HScrollCT->value(), afilado);
    MuestrePantalla(Picture2);
}

void frmEfectoImagenOrv::ApliqueEfecto(QImage (*efecto)(const QImage&)) {
    {
        CursorEspera espera;
        const auto progreso = ProgresoEfecto(Picture1, this);
        // The result becomes the input of the next effect, so a second button works on what the
        // first one left.
        Picture1 = efecto(Picture1);
        MuestrePantalla(Picture1);
    }
    Picture3->setFocus();
}

void frmEfectoImagenOrv::AbrirRGB() {
    {
        CursorEspera espera;
        // The list receives the window itself, so it can reach the public pictures and
        // MuestrePantalla.
        frmRGBColors lista(*this);
        EjecutarModal(lista);
    }
    Picture3->setFocus();
    PunteroNormal();
}

void frmEfectoImagenOrv::AbrirDithering() {
    {
        CursorEspera espera;
        frmDithering lista(*this);
        EjecutarModal(lista);
    }
    // Unlike AbrirRGB, this puts Picture1 on screen whatever the list showed last, so a slider
    // adjustment that was on view gives way to it.
    MuestrePantalla(Picture1);
    Picture3->setFocus();
    PunteroNormal();
}

void frmEfectoImagenOrv::Reestablecer() {
    // The sliders go first: a change runs EjecuteEfecto, which shows Picture2, and ImageF must be
    // shown last. Picture1 is reset too, or the next effect button would build on the old effects.
    for (OrvHScroll* s : {HScrollST, HScrollBG, HScrollCT, HScrollSH}) s->setValue(0);
    Picture1 = ImageF;
    MuestrePantalla(ImageF);
    Picture3->setFocus();
}

void frmEfectoImagenOrv::Exportar() {
    // What is exported is what the user sees: the latest result of either path.
    {
        CursorEspera espera;
        // Calling an empty std::function throws, hence the test before the call.
        if (Exportador())
            Exportador()(this, Picture3->Imagen());
        else
            AvisoOpcionNoDisponible(QStringLiteral("Exportar la Imagen..."), QStringLiteral("Efectos en la Imagen"));
    }
    PunteroNormal();
    Picture3->setFocus();
}

void frmEfectoImagenOrv::Fijar() {
    // Both fields are set before accept ends the modal run, because EjecuteEfectos reads them once
    // that run returns.
    ImagenEfecto = Picture3->Imagen();
    DialogoAceptado = true;
    accept();
}

void frmEfectoImagenOrv::keyPressEvent(QKeyEvent* e) {
    // Leaves DialogoAceptado false, as the cancel button does, so EjecuteEfectos does not touch
    // the caller's result.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmEfectoImagenOrv::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ColoqueMarco();
}

void frmEfectoImagenOrv::ColoqueMarco() {
    // One pixel outside the picture view's area on every side.
    const QRect r = areaVista_->geometry();
    // Both widgets are children of OrvFrame1, so no mapping is needed: 100 x 80 at (10, 20)
    // becomes 102 x 82 at (9, 19).
    Shape1->setGeometry(r.adjusted(-1, -1, 1, 1));
}

bool EjecuteEfectos(QWidget* padre, const QImage& recibida, QImage& resultado) {
    frmEfectoImagenOrv ventana(recibida, padre);
    EjecutarModal(ventana);
    if (!ventana.DialogoAceptado) return false;
    resultado = ventana.ImagenEfecto;
    return true;
}

}  // namespace orv
