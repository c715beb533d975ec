// ListasEfectos.cpp — the RGB effect list and the dithering list.
#include "ListasEfectos.h"

#include "frmEfectoImagenOrv.h"

#include "pictures/effects/TesalImagen.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace orv {

// Shows a list of effects beside the effects window and previews the current one there. The base
// class builds the shared controls, and each derived constructor lays them out, keeps the window's
// picture in Picture2, previews entry 1 and clears `cargando_` so that row changes take effect.
// From then on a LeaveCell signal runs CambioFila, then ApliqueFila, then the derived Aplique.
// Accepting only closes the dialog, as the window already holds the result; Cancelar puts Picture2
// back first.
ListaEfectos::ListaEfectos(frmEfectoImagenOrv& ventana, const QString& titulo, const QString& marco,
                           const QString& columna, int filas)
    : PantallaModal(&ventana), efectos_(ventana) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1 = new QGroupBox(marco, this);
    Spread1 = new Spread(Frame1);
    Spread1->SetMaxCols(1);
    Spread1->SetMaxRows(filas);
    Spread1->SetText(1, 0, columna);
    Spread1->SetRowHeaderNumbers(true);
    Spread1->SetLock(1, -1, 1, -1, true);
    Spread1->SetOperationMode(2);
    Command2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    Command2->setToolTip(QStringLiteral(" Aceptar "));
    Button2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Button2->setToolTip(QStringLiteral(" Cancelar "));
    for (QPushButton* b : {Command2, Button2}) {
        b->setIconSize(QSize(28, 28));
        // Otherwise Enter could press one of these buttons while the focus is elsewhere in the
        // dialog.
        b->setAutoDefault(false);
    }
    Tip1 = new OrvToolTip(this);
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int fila, int, int filaNueva, bool*) { CambioFila(fila, filaNueva); });
    connect(Spread1, &Spread::GotFocus, this, [this] {
        Spread1->SetOperationMode(0);
        Spread1->SetSelectBlockOptions(0);
    });
    connect(Spread1, &Spread::LostFocus, this, [this] { Spread1->SetOperationMode(2); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &ListaEfectos::Cancelar);
}

void ListaEfectos::ApliqueFila(int fila) {
    // Aplique is virtual, so this may run from a derived constructor's body but not from the base
    // constructor, where the derived version is not yet reachable.
    efectos_.Picture1 = Aplique(Picture2, fila);
    efectos_.MuestrePantalla(efectos_.Picture1);
}

void ListaEfectos::CambioFila(int fila, int filaNueva) {
    // Ignores moves made during construction, moves caused by SetActiveCell below, moves within
    // the same row, and rows below 1, which hold no entry.
    if (cargando_ || moviendo_ || filaNueva == -1 || filaNueva == fila || filaNueva < 1) return;
    // SetActiveCell may raise LeaveCell again; the flag stops a nested call from applying the
    // effect twice.
    moviendo_ = true;
    Spread1->SetActiveCell(1, filaNueva);
    moviendo_ = false;
    // Paired with the nullptr call at the end, so a return added in between would skip the
    // release. The inner block ends the wait cursor and the progress object before that call.
    BloquearVentana(&efectos_);
    {
        CursorEspera espera;
        const auto progreso = ProgresoEfecto(Picture2, &efectos_);
        efectos_.Picture1 = Picture2;
        ApliqueFila(filaNueva);
    }
    BloquearVentana(nullptr);
}

void ListaEfectos::Cancelar() {
    efectos_.Picture1 = Picture2;
    efectos_.MuestrePantalla(Picture2);
    reject();
}

void ListaEfectos::keyPressEvent(QKeyEvent* e) {
    // Escape keeps the current entry, as the accept button does.
    if (e->key() == Qt::Key_Escape) {
        // Handled before QDialog sees the key, because its own handling of Escape rejects the
        // dialog.
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ListaEfectos::Coloque(int alto) {
    const QRect p = Pantalla();
    const QRect e = efectos_.frameGeometry();
    // Centres the list vertically on the screen: a height of 850 on a screen of 1000 leaves 75
    // above it.
    move(e.left() + e.width() - Px(1000), p.top() + (p.height() - alto) / 2);
}

// ---- frmRGBColors ----

frmRGBColors::frmRGBColors(frmEfectoImagenOrv& ventana)
    : ListaEfectos(ventana, QStringLiteral("Colores RGB"), QStringLiteral("Colores RBG"), QStringLiteral("Efectos RGB"),
                   111) {
    setObjectName(QStringLiteral("frmRGBColors"));
    Panel1 = new QFrame(Frame1);
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The buttons move into the panel, so their positions below count from its corner and they
    // follow it when resizeEvent moves it.
    Command2->setParent(Panel1);
    Button2->setParent(Panel1);
    resize(Px(3600), Px(6570));
    // The smallest window resizeEvent lays out whole, in twips: the frame's
    // width, and its height for a few rows of the list above the panel.
    setMinimumSize(Px(210 + 3165 + 210), Px(30 + (480 + 600 + 15 + 915 + 15) + 240));
    ColoqueTwips(Frame1, 210, 30, 3165, 6315);
    ColoqueTwips(Spread1, 240, 480, 2670, 4755);
    ColoqueTwips(Panel1, 780, 5310, 1545, 915);
    ColoqueTwips(Command2, 30, 150, 735, 645);
    ColoqueTwips(Button2, 780, 150, 735, 645);
    Spread1->SetColWidth(1, 17);

    AsigneToolTips(this, Tip1);
    // Holds resizeEvent back until the controls are in place and the final height is set.
    CargandoPantalla = 1;
    ReadRGBEffects();
    // Must come before the first effect overwrites Picture1, or cancelling would restore an
    // altered picture.
    Picture2 = efectos_.Picture1;
    {
        const auto progreso = ProgresoEfecto(Picture2, &efectos_);
        efectos_.Picture1 = efectos::EfectoRGB(efectos_.Picture1, 1);
    }
    efectos_.MuestrePantalla(efectos_.Picture1);
    // `cargando_` is still true, so this move does not apply entry 1 a second time.
    Spread1->SetActiveCell(1, 1);
    const int alto = static_cast<int>(0.85 * Pantalla().height());
    resize(width(), alto);
    Coloque(alto);
    PunteroNormal();
    CargandoPantalla = 0;
    cargando_ = false;
    // Resizes during construction were ignored, so the layout is done once here; the null event
    // skips the QDialog handler.
    resizeEvent(nullptr);
}

void frmRGBColors::ReadRGBEffects() {
    const QStringList& nombres = efectos::NombresEfectosRGB();
    Spread1->SetMaxRows(static_cast<int>(nombres.size()));
    // Rows count from 1 and names from 0; row 0 holds the column title.
    for (int n = 1; n <= nombres.size(); ++n) Spread1->SetText(1, n, nombres[n - 1]);
}

QImage frmRGBColors::Aplique(const QImage& copia, int fila) { return efectos::EfectoRGB(copia, fila); }

void frmRGBColors::resizeEvent(QResizeEvent* e) {
    if (e) QDialog::resizeEvent(e);
    if (CargandoPantalla == 1) return;
    // Twips: the grid fills the frame down to 15 above the panel, which sits 15 above the frame's lower edge.
    const double alturaMarco = Tw(height()) - 30 - 210 - 30;
    ColoqueTwips(Frame1, 210, 30, 3165, alturaMarco);
    // At the minimum window height of 2295 twips the frame is 2025 high, the panel starts at 1095
    // and the grid gets 600.
    const double arribaPanel = alturaMarco - 915 - 15;
    ColoqueTwips(Panel1, 780, arribaPanel, 1545, 915);
    ColoqueTwips(Spread1, 240, 480, 2670, arribaPanel - 480 - 15);
}

// ---- frmDithering ----

frmDithering::frmDithering(frmEfectoImagenOrv& ventana)
    : ListaEfectos(ventana, QStringLiteral("Efecto en Imagen"), QStringLiteral("Efecto Dithering"),
                   QStringLiteral("Dithering"), 13) {
    setObjectName(QStringLiteral("frmDithering"));
    Check1 = new QCheckBox(QStringLiteral("Imagen a Color"), Frame1);
    // Set before ApliqueFila(1), because Aplique reads this box for the first preview.
    Check1->setChecked(true);
    // 600 twips wider than the list was first drawn, so the longest method
    // name shows whole beside the row numbers.
    setFixedSize(Px(3870), Px(7695));
    ColoqueTwips(Frame1, 210, 30, 3435, 7425);
    ColoqueTwips(Spread1, 270, 540, 2910, 5280);
    Spread1->SetColWidth(1, 19);
    ColoqueTwips(Check1, 270, 5970, 2295, 405);
    Command2->setParent(Frame1);
    Button2->setParent(Frame1);
    ColoqueTwips(Command2, 990, 6510, 735, 645);
    ColoqueTwips(Button2, 1740, 6510, 735, 645);

    AsigneToolTips(this, Tip1);
    // Kept before ApliqueFila(1) replaces Picture1, and needed by it as the source picture.
    Picture2 = efectos_.Picture1;
    FillSpread();
    NivelDithering = 14;
    ApliqueFila(1);
    Spread1->SetActiveCell(1, 1);
    Coloque(height());
    PunteroNormal();
    cargando_ = false;

    // Repeats the steps of CambioFila for the current row, since CambioFila does nothing when the
    // row stays the same.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        BloquearVentana(&efectos_);
        {
            CursorEspera espera;
            const auto progreso = ProgresoEfecto(Picture2, &efectos_);
            efectos_.Picture1 = Picture2;
            ApliqueFila(Spread1->ActiveRow());
        }
        BloquearVentana(nullptr);
    });
}

void frmDithering::FillSpread() {
    const QStringList& nombres = efectos::NombresDithering();
    // The row count is not set here, so it stays at the 13 passed to the base constructor.
    for (int n = 1; n <= nombres.size(); ++n) Spread1->SetText(1, n, nombres[n - 1]);
}

QImage frmDithering::Aplique(const QImage& copia, int fila) {
    // The level depends on the row, so it is looked up again for each entry before the effect uses
    // it.
    NivelDithering = efectos::NivelDitheringDe(fila);
    return efectos::EfectoDithering(copia, fila, Check1->isChecked() ? 1 : 0, NivelDithering);
}


}  // namespace orv
