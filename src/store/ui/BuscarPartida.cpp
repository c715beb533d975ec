// BuscarPartida.cpp — the branch search dialog.
#include "BuscarPartida.h"

#include "platform/Formatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {
// Asks for a branch number in a modal window and hands it back through the shared state of
// DialogosComunes(). The constructor loads NumeroRamalBuscado into the number box and lowers
// BusquedaAceptada; Aceptar stores the number and raises the flag once the text reads as a number
// from 0 to 32767. Cancelling goes straight to QDialog::reject, which leaves the stored number as
// it was, so the flag is what tells the opener whether there is an answer.
const QString TituloBuscar = QStringLiteral("Buscar un Ramal");
const QString TituloProyectoMiravel = QStringLiteral("Proyecto de Miravel");
}

BuscarPartida::BuscarPartida(QWidget* padre) : PantallaModal(padre) {
    setWindowTitle(TituloBuscar);
    setModal(true);

    Frame1 = new QGroupBox(TituloBuscar, this);
    Image1 = new QLabel(Frame1);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Ramal Número:"), Frame1);
    Long1 = new OrvLong(Frame1);
    Long1->Minimo = 0;
    Long1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Long1->setMinimumWidth(90);
    Label1->setBuddy(Long1);

    Command2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    Command2->setToolTip(QStringLiteral(" Aceptar "));
    Command1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Command1->setToolTip(QStringLiteral(" Cancelar "));
    for (QPushButton* b : {Command2, Command1}) {
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(64, 36);
        // With auto-default on, a button that gets the focus would take over as the default;
        // switched off, Enter in the number box stays with Command2.
        b->setAutoDefault(false);
    }
    Command2->setDefault(true);
    Tip1 = new OrvToolTip(this);

    auto* fila = new QHBoxLayout(Frame1);
    fila->addWidget(Image1);
    fila->addSpacing(8);
    fila->addWidget(Label1);
    fila->addWidget(Long1, 1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addLayout(BotonesCentrados({Command2, Command1}));

    connect(Command2, &QPushButton::clicked, this, &BuscarPartida::Aceptar);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the number box reaches Aceptar as the dialog's default button.

    // Opening.
    AsigneToolTips(this, Tip1);
    EstadoDialogos& e = DialogosComunes();
    // The box's own value, so that leaving the box (a click on Aceptar)
    // shows and gives back this number, not the box's initial 0.
    Long1->FijarValor(e.NumeroRamalBuscado);
    Long1->setText(QString::number(e.NumeroRamalBuscado));   // plain, as the caller wrote it
    e.BusquedaAceptada = false;
    PunteroNormal();
    Long1->selectAll();
    Long1->setFocus();
}

void BuscarPartida::Aceptar() {
    // The number must fit the 16-bit branch number: refused, never wrapped.
    const EnteroLeido n = LeerEnteroAcotado(Long1->text(), 0, 32767, QStringLiteral("El Número del Ramal"));
    if (!n.valido) {
        MostrarMensaje(n.mensaje, QStringLiteral("Buscar un Ramal..."), TituloProyectoMiravel, 0, 0, 2);
        // The window stays open with the refused text selected, so the next digits typed replace
        // it.
        Long1->selectAll();
        Long1->setFocus();
        return;
    }
    EstadoDialogos& e = DialogosComunes();
    // The narrowing loses nothing: n.valor was held to 0..32767, the non-negative half of
    // std::int16_t.
    e.NumeroRamalBuscado = static_cast<std::int16_t>(n.valor);
    accept();
    e.BusquedaAceptada = true;
}

void MostrarBuscarPartida(QWidget* padre) {
    // Lowered before the window is built, so an acceptance left over from an earlier search cannot
    // be read as the answer to this one.
    DialogosComunes().BusquedaAceptada = false;
    BuscarPartida b(padre);
    EjecutarModal(b);
}

}  // namespace orv
