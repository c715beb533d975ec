// ComentarioRamal.cpp — the branch comment window.
#include "ComentarioRamal.h"

#include "InformeAnalisis.h"

#include "AnalisisRed.h"
#include "EstadoAnalisisRed.h"

#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

namespace {

// Edits the comment of one branch at a time and steps between branches. The branch being edited is
// EstadoResultados().RamalComentario, shared with the results screen, while ComentarioModificado
// says whether the box holds typing not yet saved. The scroll bar signals drive the window: a
// pending comment is saved under the old branch first, then the branch number moves and the box is
// filled again. SalvarComentario is the one way out to storage, and it copies the stored text into
// the results grid when that screen is open.
const QString TituloMiravel = QStringLiteral("Proyecto de Miravel");

// The results screen's pre-sizing grid, when it is open.
Spread* GridComentarios() {
    // Pantalla is null while no results screen is open, so a null grid is a normal answer and
    // callers test for it before using the grid.
    AnalisisRed* p = EstadoResultados().Pantalla;
    return p ? p->Spread4 : nullptr;
}

}  // namespace

ComentarioRamal::ComentarioRamal(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("ComentarioRamal"));
    setWindowTitle(QStringLiteral("Comentario del Ramal"));
    Frame1 = new QGroupBox(QStringLiteral("Comentario del Ramal"), this);
    Label1 = new QLabel(QStringLiteral("Comentario:"), Frame1);
    Text1 = new QLineEdit(Frame1);
    // Limits what the user can type to 50 characters.
    Text1->setMaxLength(50);
    SSPanel1 = new QLabel(Frame1);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel1->setAlignment(Qt::AlignCenter);
    VScroll1 = new OrvVScroll(Frame1);
    VScroll1->setMinimum(1);
    VScroll1->setPageStep(1);
    VScroll1->setTracking(false);   // dragging shows branches; the release changes
    LSButton1 = BotonConAyuda(this, QStringLiteral("Fijar"), QStringLiteral("Fijar Comentario"),
                      QStringLiteral("Fijar el comentario seleccionado."));
    LSButton2 = BotonConAyuda(this, QStringLiteral("Quitar"), QStringLiteral("Quitar Comentario"),
                      QStringLiteral("Quitar el comentario seleccionado."));
    LSButton3 = BotonConAyuda(this, QStringLiteral("Retorno"), {}, QStringLiteral("Retorno"));
    Tip1 = new OrvToolTip(this);

    ColoqueTwips(Frame1, 120, 60, 6600, 1200);
    ColoqueTwips(Label1, 120, 300, 1200, 345);
    ColoqueTwips(Text1, 120, 660, 5040, 375);
    ColoqueTwips(SSPanel1, 5280, 660, 780, 375);
    ColoqueTwips(VScroll1, 6120, 300, 360, 735);
    ColoqueTwips(LSButton1, 1080, 1380, 1455, 495);
    ColoqueTwips(LSButton2, 2640, 1380, 1455, 495);
    ColoqueTwips(LSButton3, 4200, 1380, 1455, 495);
    resize(Px(6840), Px(2040));
    setMinimumSize(size());   // the controls keep their places: nothing smaller shows them whole

    // textEdited fires for the user's typing but not for setText or clear, so filling the box from
    // the model does not mark it as modified.
    connect(Text1, &QLineEdit::textEdited, this, [this] { ComentarioModificado = 1; });
    connect(Text1, &QLineEdit::editingFinished, this, &ComentarioRamal::AlTerminarEdicion);
    connect(VScroll1, &OrvScroll::AntesDeCambiar, this, &ComentarioRamal::AntesDeCambiar);
    connect(VScroll1, &OrvScroll::Cambio, this, &ComentarioRamal::AlCambiar);
    connect(VScroll1, &QScrollBar::sliderMoved, this, &ComentarioRamal::AlArrastrar);
    connect(LSButton1, &QPushButton::clicked, this, &ComentarioRamal::Fijar);
    connect(LSButton2, &QPushButton::clicked, this, &ComentarioRamal::Quitar);
    connect(LSButton3, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    AsigneToolTips(this, Tip1);
    // With no branches the range becomes 1 to 1, and ColoquePantalla then leaves the box empty
    // because branch 1 is above NumeroRamales. The maximum goes in before the value, which Qt
    // clamps to the range.
    const int n = Proyecto().NumeroRamales;
    VScroll1->setMaximum(std::max(1, n));
    const int ramal = EstadoResultados().RamalComentario;
    VScroll1->setValue(ramal);   // a change runs AlCambiar
    // Needed even after setValue: for branch 1 the bar already stands at its minimum, so no change
    // is signalled and AlCambiar does not fill the box.
    ColoquePantalla();
    ComentarioModificado = 0;
    PunteroNormal();
}

// The number comes from the scroll bar but the text comes from RamalComentario, so callers that
// move to another branch set RamalComentario first. A branch outside 1 to NumeroRamales, or
// without a valid entry in ComentarioRamales, shows an empty box.
void ComentarioRamal::ColoquePantalla() {
    SSPanel1->setText(QString::number(VScroll1->value()));
    const ModeloProyecto& m = Proyecto();
    const int ramal = EstadoResultados().RamalComentario;
    Text1->setText(ramal >= 1 && ramal <= m.NumeroRamales && m.ComentarioRamales.Valido(ramal)
                       ? m.ComentarioRamales(ramal)
                       : QString());
}

void ComentarioRamal::SalvarComentario() {
    const int ramal = EstadoResultados().RamalComentario;
    ModeloProyecto& m = Proyecto();
    const EstadoAnalisis e = analisis::GuardeComentario(m, ramal, Text1->text());
    // A failure is told once (an offer of another name the user turned
    // down has told it already).
    if (!InformeAnalisis(e)) return;
    // The grid row is the branch number, so branch 7 goes to column 9 of row 7. The text is taken
    // from the model, not the box, so the grid shows what was stored.
    Spread* grid = GridComentarios();
    if (grid && ramal >= 1 && ramal <= grid->MaxRows() && m.ComentarioRamales.Valido(ramal))
        grid->SetText(9, ramal, m.ComentarioRamales(ramal));
}

void ComentarioRamal::AlTerminarEdicion() {
    if (ComentarioModificado != 1) return;
    SalvarComentario();
    ComentarioModificado = 0;
}

// Runs while RamalComentario still holds the branch being left, so the typed text is saved under
// its own number. The change is never cancelled here.
void ComentarioRamal::AntesDeCambiar(int, bool&) { GuardePendiente(); }

void ComentarioRamal::GuardePendiente() {
    if (ComentarioModificado != 1) return;
    const ModeloProyecto& m = Proyecto();
    const int ramal = EstadoResultados().RamalComentario;
    const QString guardado = m.ComentarioRamales.Valido(ramal) ? m.ComentarioRamales(ramal) : QString();
    // Outer spaces and letter case do not count in this test: " codo " against a stored "Codo"
    // makes no write. The flag is cleared below in either case, so the next branch starts with
    // nothing pending.
    if (Text1->text().trimmed().compare(guardado, Qt::CaseInsensitive) != 0) SalvarComentario();
    ComentarioModificado = 0;
}

// RamalComentario is updated before ColoquePantalla, which reads the comment through it. The
// active cell of the results grid follows, so both windows stand on the same branch.
void ComentarioRamal::AlCambiar(int valor) {
    EstadoResultados().RamalComentario = static_cast<std::int16_t>(valor);
    ColoquePantalla();
    if (Spread* grid = GridComentarios(); grid && valor >= 1 && valor <= grid->MaxRows())
        grid->SetActiveCell(9, valor);
    ComentarioModificado = 0;
}

// With tracking off the bar's value changes on release, so this follows the thumb meanwhile.
// Dragging from 3 to 5 with typed text saves it under 3, then loads the comment of 5; the release
// finds the flag at 0 and saves nothing more.
void ComentarioRamal::AlArrastrar(int valor) {
    // The thumb leaves the branch being edited: its typed comment is kept
    // before the box shows another branch.
    if (valor != EstadoResultados().RamalComentario) GuardePendiente();
    EstadoResultados().RamalComentario = static_cast<std::int16_t>(valor);
    ColoquePantalla();
}

void ComentarioRamal::Fijar() {
    MsgBox().Mensaje = QStringLiteral("¿Fijar el Comentario Seleccionado del Ramal?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Fijar Comentario al Ramal..."), TituloMiravel, 1, 1, 1);
    // Any reply other than 1 leaves model, file and grid as they were, with the typed text still
    // in the box.
    if (MsgBox().RespuestaMensaje == 1) SalvarComentario();
    Text1->setFocus();
}

void ComentarioRamal::Quitar() {
    MsgBox().Mensaje = QStringLiteral("¿Quitar el Comentario Seleccionado del Ramal?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Quitar Comentario del Ramal..."), TituloMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje == 1) {
        Text1->clear();
        // clear() does not emit textEdited, so the flag is set by hand. If the save fails, the
        // empty text still counts as pending.
        ComentarioModificado = 1;
        SalvarComentario();
    }
    Text1->setFocus();
}

void ComentarioRamal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}


}  // namespace orv
