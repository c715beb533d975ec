// LongitudTramosAcu.cpp — tramo length from node coordinates.
#include "LongitudTramosAcu.h"

#include "DatosAcueducto.h"
#include "EstadoPantallasAcu.h"

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/RangosAcueducto.h"
#include "platform/RoundOrv.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

// Measures a tramo as the straight distance between two typed points and stores it in the network
// being edited. The dialog works on the data screen it was given: the scroll bar picks a row
// there, ColoquePantalla copies that row into the small grid, and each change in a coordinate box
// recalculates the length shown. Fixing the length rounds it, checks its range, asks, writes it
// through the data screen and then moves the end point to the start boxes. Typed coordinates do
// not depend on the row shown, so they survive a move to another tramo.
double LongitudEntrePuntos(double xi, double yi, double zi, double xj, double yj, double zj) {
    const double dx = xj - xi, dy = yj - yi, dz = zj - zi;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Keeps a reference to the data screen, also its parent, and reads or writes its grid on every
// later move or fix, so that screen must outlive the dialog.
LongitudTramosAcu::LongitudTramosAcu(DatosAcueducto& datos) : PantallaModal(&datos), datos_(datos) {
    setObjectName(QStringLiteral("LongitudTramosAcu"));
    setWindowTitle(QStringLiteral("Longitud de los Ramales"));
    auto* capa = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Calcular la Longitud de los Ramales"), this);
    auto* g = new QGridLayout(Frame1);
    Spread1 = new Spread(Frame1);
    Spread1->setObjectName(QStringLiteral("Spread1"));
    VScroll1 = new OrvVScroll(Frame1);
    auto caja = [this](const char* etiqueta, int fila, int columna, OrvDouble*& d) {
        auto* l = new QLabel(QString::fromUtf8(etiqueta), Frame1);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Surveyed coordinates carry their own decimals (millimetres and
        // below): the boxes take them as typed; the length keeps 2.
        d = new OrvDouble(Frame1, -1);
        d->Minimo = -9999999999.99;
        d->Maximo = 9999999999.99;
        d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        static_cast<QGridLayout*>(Frame1->layout())->addWidget(l, fila, columna);
        static_cast<QGridLayout*>(Frame1->layout())->addWidget(d, fila, columna + 1);
    };
    g->addWidget(Spread1, 0, 0, 1, 4);
    g->addWidget(VScroll1, 0, 4, 1, 1);
    caja("X ( I ):", 1, 0, Double1);
    caja("Y ( I ):", 2, 0, Double2);
    caja("Z ( I ):", 3, 0, Double3);
    caja("X ( J ):", 1, 2, Double4);
    caja("Y ( J ):", 2, 2, Double5);
    caja("Z ( J ):", 3, 2, Double6);
    g->addWidget(new QLabel(QStringLiteral("L (m):"), Frame1), 4, 2, Qt::AlignRight);
    Longitud = new QLabel(QStringLiteral("0"), Frame1);
    Longitud->setObjectName(QStringLiteral("Longitud"));
    Longitud->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Longitud->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(Longitud, 4, 3);
    capa->addWidget(Frame1);
    LSButton8 = BotonConAyuda(this, QStringLiteral("Fijar la Longitud"), QStringLiteral("Fijar la Longitud"),
                              QStringLiteral("Fijar la longitud del tramo seleccionado. "));
    OrvButton1 = BotonConAyuda(this, QStringLiteral("Limpiar"), QStringLiteral("Limpiar"),
                               QStringLiteral("Limpiar los Valores de las coordendas. "));
    LSButton6 = BotonConAyuda(this, QStringLiteral("Retorno"), {}, QStringLiteral(" Retorno "));
    capa->addLayout(BotonesCentrados({LSButton8, OrvButton1, LSButton6}));
    Tip1 = new OrvToolTip(this);

    // Load.
    AsigneToolTips(this, Tip1);
    CargandoCoordenadas = 1;
    Spread& s = *Spread1;
    s.SetReDraw(false);
    s.SetMaxCols(4);
    s.SetMaxRows(1);
    s.SetColHeaderRows(1);
    s.SetRowHeadersShow(false);
    s.SetText(1, FilaEncabezado, QStringLiteral("Ramal"));
    s.SetText(2, FilaEncabezado, QStringLiteral("Nodo ( I )"));
    s.SetText(3, FilaEncabezado, QStringLiteral("Nodo ( J )"));
    s.SetText(4, FilaEncabezado, QStringLiteral("Longitud (m)"));
    for (int c = 1; c <= 4; ++c) s.SetColWidth(c, c == 1 ? 8 : 13);
    // The node labels show whole, however long: their columns grow to the
    // label shown, as far as the town grids' label columns do, and a longer
    // label goes on in more lines of a taller row.
    ColumnaEtiquetasEntera(s, 2);
    ColumnaEtiquetasEntera(s, 3);
    ConfigureCeldaNumero(s, 4, 4, 2, AlinDerecha, AlinCentroV, true, false, false);
    s.SetCellBorder(1, 1, 3, 1, BordeIzquierdo | BordeDerecho | BordeSuperior | BordeInferior, QColor(132, 163, 193),
                    BordeSolido);
    s.SetLock(1, Todas, 4, Todas, true);
    s.SetOperationMode(1);
    s.SetReDraw(true);
    // At least 1 even for a network without tramos, because std::clamp below needs an upper bound
    // not under its lower one. With 0 or 1 tramos the bar stays at 1 and is disabled.
    const int nt = std::max<int>(datos_.Modelo().NumeroTramos, 1);
    VScroll1->setMinimum(1);
    VScroll1->setMaximum(nt);
    VScroll1->setValue(std::clamp(datos_.Spread1->ActiveRow(), 1, nt));
    VScroll1->setEnabled(datos_.Modelo().NumeroTramos >= 2);
    ColoquePantalla();
    CargandoCoordenadas = 0;

    // Connected only after the bar and the grid are filled, so that setting the initial value
    // above does not run MoverTramo and alter the data screen's mode and active cell. The value
    // sent by a box is ignored, since the length needs all six.
    for (OrvDouble* d : {Double1, Double2, Double3, Double4, Double5, Double6})
        connect(d, &OrvDouble::Cambio, this, [this](double) { CalcularLongitud(); });
    connect(VScroll1, &OrvScroll::Cambio, this, &LongitudTramosAcu::MoverTramo);
    connect(LSButton8, &QPushButton::clicked, this, &LongitudTramosAcu::FijarLongitud);
    connect(OrvButton1, &QPushButton::clicked, this, &LongitudTramosAcu::Limpiar);
    connect(LSButton6, &QPushButton::clicked, this, &QDialog::accept);
    resize(Px(7200), sizeHint().height());
    PunteroNormal();
}

// Shows the row the scroll bar stands on. The data screen's columns 1, 2 and 3 (both node labels
// and the length) land one column to the right here, as column 1 holds the tramo number.
void LongitudTramosAcu::ColoquePantalla() {
    const int n = VScroll1->value();
    Spread1->SetInteger(1, 1, n);
    Spread1->SetText(2, 1, datos_.Spread1->GetText(1, n));
    Spread1->SetText(3, 1, datos_.Spread1->GetText(2, n));
    double l = 0;
    // A cell that yields no number is shown as 0.
    if (!datos_.Spread1->GetFloat(3, n, &l)) l = 0;
    Spread1->SetFloat(4, 1, l);
    // The grid never smaller than its row and columns: the window grows
    // instead.
    Spread1->AjusteAltosFilas();
    // Measured after the texts are in and the row heights adjusted, since a long label can make
    // the row taller. The scroll bar takes the same height.
    const int alto = Spread1->ContentSize().height() + 2;
    Spread1->setFixedHeight(alto);
    VScroll1->setFixedHeight(alto);
    AnchoMinimoControl(Spread1, Spread1->ContentSize().width());
}

double LongitudTramosAcu::LongitudActual() const {
    return LongitudEntrePuntos(Double1->Valor(), Double2->Valor(), Double3->Valor(), Double4->Valor(),
                               Double5->Valor(), Double6->Valor());
}

void LongitudTramosAcu::CalcularLongitud() {
    // While the flag is up the boxes are being changed as a group, and a length from half-changed
    // points must not be shown.
    if (CargandoCoordenadas != 0) return;
    Longitud->setText(OrvNumeroBase::Formatear(LongitudActual(), 2, true));
}

// Makes row n active in the data screen and scrolls it into view, then refreshes the dialog.
// ColoquePantalla takes its row from the scroll bar, not from n, so the two must agree, as they do
// when the bar's signal calls this.
void LongitudTramosAcu::MoverTramo(int n) {
    datos_.Spread1->SetOperationMode(2);
    datos_.Spread1->SetActiveCell(3, n);
    datos_.Spread1->ShowCell(3, n);
    ColoquePantalla();
}

void LongitudTramosAcu::FijarLongitud() {
    // The length as the dialog shows it (2 decimals) is the one the tramo takes.
    const double L = RoundOrv(LongitudActual(), 2);
    // A length the network cannot keep (its file would refuse it) is
    // refused here: the tramo keeps its length and the boxes their values.
    if (!DentroDeRango(CampoAcu::Longitud, L)) {
        MsgBox().Mensaje = MensajeFueraDeRango(CampoAcu::Longitud, L);
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Longitud de los Tramos..."), TituloMensajesMiravel, 0, 0, 2);
        return;
    }
    MsgBox().Mensaje = QStringLiteral("Longitud = ") + OrvNumeroBase::Formatear(L, 2, true) + QStringLiteral(" m.\n") +
                       QStringLiteral("Fijar la Longitud del Tramo Seleccionado?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Longitud de los Tramos..."), TituloMensajesMiravel, 1, 1, 1);
    if (MsgBox().RespuestaMensaje != 1) return;
    const int n = VScroll1->value();
    Spread1->SetFloat(4, 1, L);
    // Into the grid, the model and the modified flag at once: saving and
    // solving read the model.
    if (!datos_.FijeLongitudTramo(n, L)) return;
    // The end point must be copied before its boxes are zeroed below. After measuring (1, 2, 2) to
    // (4, 6, 2), which gives 5, the start is (4, 6, 2) and the end (0, 0, 0). The tramo shown does
    // not advance; the user moves the bar.
    Double1->FijarValor(Double4->Valor());
    Double2->FijarValor(Double5->Valor());
    Double3->FijarValor(Double6->Valor());
    Double4->FijarValor(0);
    Double5->FijarValor(0);
    Double6->FijarValor(0);
    CalcularLongitud();
}

// Clears only the typed coordinates and the length label, after a confirmation; the length already
// stored in the tramo is untouched.
void LongitudTramosAcu::Limpiar() {
    MsgBox().Mensaje = QStringLiteral("¡Limpiar los Valores de las Coordenadas!");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Coordenadas de los Nodos..."), TituloMensajesMiravel, 1, 0, 1);
    if (MsgBox().RespuestaMensaje != 1) return;
    // Holds back CalcularLongitud while the six boxes go to 0 one after another; the label is then
    // set directly.
    CargandoCoordenadas = 1;
    for (OrvDouble* d : {Double1, Double2, Double3, Double4, Double5, Double6}) d->FijarValor(0);
    CargandoCoordenadas = 0;
    Longitud->setText(QStringLiteral("0"));
    Double1->setFocus();
}

void LongitudTramosAcu::keyPressEvent(QKeyEvent* e) {
    // Escape closes with the accepted result, like the Retorno button, where QDialog would reject.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    // Swallowed because QDialog would press its default button on Enter, and Enter typed in a
    // coordinate box could then start an action.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

}  // namespace orv
