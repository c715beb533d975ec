// LongitudTramosR.cpp — branch lengths from node coordinates.
#include "LongitudTramosR.h"

#include "DatosRamales.h"

#include "building/entry/LongitudCoordenadas.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ModeloProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {
const QColor FondoNodo(255, 244, 214);
const QColor ColorBorde(132, 163, 193);
const QString Caption = QStringLiteral("Proyecto de Miravel");
const QString Encabezado = QStringLiteral("Longitud de los Tramos...");
}  // namespace

// The dialog is built in three stages: the widgets and their layouts, the connections, then the
// loading of the grid and scroll bar. It works directly on the branch table of the screen passed
// in datos, keeping no copy of the lengths, and it starts on that table's active row. Without a
// parent widget it hangs from that same screen.
LongitudTramosR::LongitudTramosR(DatosRamales& datos, QWidget* padre)
    : PantallaModal(padre ? padre : &datos), datos_(datos) {
    setModal(true);
    setWindowTitle(QStringLiteral("Longitud de los Ramales"));
    Frame1 = new QGroupBox(QStringLiteral("Calcular la Longitud de los Ramales"), this);
    Spread1 = new Spread(Frame1);
    VScroll1 = new QScrollBar(Qt::Vertical, Frame1);
    const char* etiquetas[] = {"X ( I ):", "Y ( I ):", "Z ( I ):", "X ( J ):", "Y ( J ):", "Z ( J ):"};
    OrvDouble** cajas[] = {&Double1, &Double2, &Double3, &Double4, &Double5, &Double6};
    auto* coordenadas = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        // Coordinates are taken as typed (their decimals are the survey's);
        // the length they give is shown and set with 2 decimals.
        *cajas[i] = new OrvDouble(Frame1, -1);
        (*cajas[i])->Minimo = -9999999999.99;
        (*cajas[i])->Maximo = 9999999999.99;
        (*cajas[i])->FijarValor(0.0);
        // Each node takes a pair of columns, label and box, with one row per axis. For i = 4, "Y (
        // J ):", the row is 4 % 3 = 1, the label column (4 / 3) * 2 = 2 and the box column 3.
        coordenadas->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), Frame1), i % 3, (i / 3) * 2);
        coordenadas->addWidget(*cajas[i], i % 3, (i / 3) * 2 + 1);
    }
    Longitud = new QLabel(QStringLiteral("0"), Frame1);
    Longitud->setMinimumWidth(110);
    Longitud->setFrameShape(QFrame::Panel);
    Longitud->setFrameShadow(QFrame::Sunken);
    coordenadas->addWidget(new QLabel(QStringLiteral("L (m):"), Frame1), 3, 2);
    coordenadas->addWidget(Longitud, 3, 3);
    OrvPicture1 = new QLabel(Frame1);
    OrvPicture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(64, 64));
    LSButton8 = new QPushButton(QStringLiteral("Fijar la Longitud"), Frame1);
    AsignarEtiqueta(LSButton8, QStringLiteral("Fijar la Longitud"));
    LSButton8->setToolTip(QStringLiteral("Fijar la longitud del tramo seleccionado. "));
    OrvButton1 = new QPushButton(Frame1);
    OrvButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    AsignarEtiqueta(OrvButton1, QStringLiteral("Limpiar"));
    OrvButton1->setToolTip(QStringLiteral("Limpiar los Valores de las coordendas. "));
    LSButton6 = new QPushButton(Frame1);
    LSButton6->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    LSButton6->setToolTip(QStringLiteral(" Retorno "));
    // In a dialog Qt makes push buttons auto-default, so Enter pressed while typing a coordinate
    // would click one of them. Turning that off leaves the buttons to an explicit click or key
    // press.
    for (QPushButton* b : {LSButton8, OrvButton1, LSButton6}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }
    Tip1 = new OrvToolTip(this);

    auto* fila = new QHBoxLayout;
    fila->addWidget(Spread1, 1);
    fila->addWidget(VScroll1);
    auto* medio = new QHBoxLayout;
    medio->addLayout(coordenadas, 1);
    medio->addWidget(OrvPicture1, 0, Qt::AlignTop);
    auto* botones = new QHBoxLayout;
    botones->addWidget(LSButton8);
    botones->addWidget(OrvButton1);
    botones->addWidget(LSButton6);
    auto* marco = new QVBoxLayout(Frame1);
    marco->addLayout(fila);
    marco->addLayout(medio);
    marco->addLayout(botones);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);

    // A change in any of the six boxes recalculates the length shown, except while
    // CargandoPantalla is 1, the flag raised when the boxes are set in bulk.
    for (int i = 1; i <= 6; ++i)
        connect(Caja(i), &OrvNumeroBase::Cambio, this, [this] {
            if (CargandoPantalla != 1) CalcularLongitud();
        });
    connect(VScroll1, &QScrollBar::valueChanged, this, &LongitudTramosR::AlMoverBarra);
    connect(LSButton8, &QPushButton::clicked, this, &LongitudTramosR::FijarLongitud);
    connect(OrvButton1, &QPushButton::clicked, this, &LongitudTramosR::Limpiar);
    connect(LSButton6, &QPushButton::clicked, this, &QWidget::close);

    // Loading.
    AsigneToolTips(this, Tip1);
    CargandoPantalla = 1;
    Spread& s = *Spread1;
    // The grid has a single data row under its header: it shows one branch at a time, and the
    // scroll bar chooses which.
    s.SetMaxCols(4);
    s.SetMaxRows(1);
    s.SetRowHeadersShow(false);
    s.SetText(1, 0, QStringLiteral("Ramal"));
    s.SetText(2, 0, QStringLiteral("Nodo ( I )"));
    s.SetText(3, 0, QStringLiteral("Nodo ( J )"));
    s.SetText(4, 0, QStringLiteral("Longitud (m)"));
    s.SetColWidth(2, 10);
    s.SetColWidth(3, 10);
    s.SetColWidth(4, 12);
    // The node labels show whole, however long (up to 20 characters): their
    // columns grow to the label shown, and the grid with them.
    s.SetColWidthFitsText(2, true);
    s.SetColWidthFitsText(3, true);
    s.SetBackColor(1, Todas, 3, Todas, FondoNodo);
    s.SetHAlign(1, Todas, 3, Todas, AlinCentroH);
    ConfigureCeldaNumero(s, 4, 4, 2, AlinCentroH, AlinCentroV, true, false, false);
    // The cells are for reading only. A length reaches this grid from the branch table or through
    // FijarLongitud(), not by typing.
    s.SetLock(1, Todas, 4, Todas, true);
    for (int c = 1; c <= 3; ++c) s.SetCellBorder(c, 1, c, 1, BordeContorno, ColorBorde, BordeSolido);
    s.SetRowHeight(Todas, 20);
    s.SetRowHeight(0, 24);
    // This has to follow the two row height settings above, since it adds up the heights they
    // produce.
    s.setFixedHeight(s.RowHeightPixels(0) + s.RowHeightPixels(1) + 6);
    // At least 1 even for a project without branches: the scroll range stays valid, and std::clamp
    // below needs its upper bound not to be under its lower one.
    const int n = std::max<int>(1, Proyecto().NumeroRamales);
    VScroll1->setFixedHeight(s.height());
    // A new scroll bar stands at 0, so setRange alone would move it to 1 and signal it.
    // AlMoverBarra() would then make row 1 active in the branch table before the next line reads
    // the active row, and the user's branch would be lost. ColoquePantalla() is called once by
    // hand further down instead.
    VScroll1->blockSignals(true);
    VScroll1->setRange(1, n);
    VScroll1->setValue(std::clamp(datos_.Spread1->ActiveRow(), 1, n));
    VScroll1->blockSignals(false);
    VScroll1->setEnabled(n > 1);
    ColoquePantalla();
    CargandoPantalla = 0;
    PunteroNormal();
}

OrvDouble* LongitudTramosR::Caja(int i) const {
    OrvDouble* const cajas[] = {Double1, Double2, Double3, Double4, Double5, Double6};
    return cajas[i - 1];
}

// The scroll bar value is the branch number. The branch table is moved to that row, keeping its
// active column, and its columns 1, 2 and 3 are copied one place to the right, because the first
// column here holds the branch number.
void LongitudTramosR::ColoquePantalla() {
    const int r = VScroll1->value();
    Spread& t = *datos_.Spread1;
    t.SetActiveCell(t.ActiveCol() >= 1 ? t.ActiveCol() : 1, r);
    Spread1->SetInteger(1, 1, r);
    Spread1->SetText(2, 1, t.GetText(1, r));
    Spread1->SetText(3, 1, t.GetText(2, r));
    double v = 0.0;
    if (LeerNumero(t.GetText(3, r), v)) Spread1->SetFloat(4, 1, v);
    else Spread1->SetText(4, 1, QString());   // "H. Tanque": no length to show
    // The grid never narrower than its columns: the window widens instead.
    AnchoMinimoControl(Spread1, Spread1->ContentSize().width());
}

// Column 3, the length, is made active before the refresh, and ColoquePantalla() then keeps that
// column. The table behind thus follows the bar row by row.
void LongitudTramosR::AlMoverBarra(int r) {
    Spread& t = *datos_.Spread1;
    t.SetOperationMode(3);
    t.SetActiveCell(3, r);
    ColoquePantalla();
}

double LongitudTramosR::LongitudDeLasCajas() const {
    std::array<double, 6> xyz{};
    for (int i = 1; i <= 6; ++i) xyz[static_cast<std::size_t>(i - 1)] = Caja(i)->Valor();
    return LongitudDesdeCoordenadas(xyz);
}

void LongitudTramosR::CalcularLongitud() {
    Longitud->setText(FormatearPatron(LongitudDeLasCajas(), QStringLiteral("#,##0.00")));
}

void LongitudTramosR::FijarLongitud() {
    // The length as the dialog shows it is the one the branch takes.
    const double L = RoundOrv(LongitudDeLasCajas(), 2);
    const int r = VScroll1->value();
    Spread& t = *datos_.Spread1;
    if (r == 1 && Proyecto().OpcionPresionInicial == 2) {
        // The first branch of an elevated-tank project holds the tank height.
        MsgBox().Mensaje = QStringLiteral("El Ramal 1 Parte del Tanque Elevado: su Altura se Fija en los Datos del Proyecto...");
        MostrarMensaje(MsgBox().Mensaje, Encabezado, Caption, 0, 0, 2);
        return;
    }
    // The length column's own limit: a length it cannot hold is never set.
    const double maximo = LeerLimite(t.TypeNumber(3, r).maximo, LeerLimite(QLatin1String(kMaximoNumero), 0));
    // The finite test is needed apart from the limit: a comparison with NaN is false, so L >
    // maximo alone would let it through.
    if (!std::isfinite(L) || L > maximo) {
        MsgBox().Mensaje = QStringLiteral("La Longitud del Tramo (") + FormatearPatron(L, QStringLiteral("#,##0.00")) +
                           QStringLiteral(" m) pasa del Máximo de ") + FormatearPatron(maximo, QStringLiteral("#,##0.00")) +
                           QStringLiteral(" m.") + QLatin1Char('\n') + QStringLiteral("Revise las Coordenadas de los Nodos...");
        MostrarMensaje(MsgBox().Mensaje, Encabezado, Caption, 0, 0, 2);
        return;
    }
    MsgBox().Mensaje = QStringLiteral("Longitud = ") + FormatearPatron(L, QStringLiteral("#,##0.00")) +
                       QStringLiteral(" m.") + QLatin1Char('\n') +
                       QStringLiteral("¿Fijar la Longitud del Tramo Seleccionado?");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, Encabezado, Caption, 1, 1, 1);
    if (MsgBox().RespuestaMensaje != 1) return;
    Spread1->SetFloat(4, 1, L);
    // The cell is written before Change is emitted, because the table's handler stores what the
    // cell shows at that moment.
    t.SetFloat(3, r, L);
    emit t.Change(3, r);   // the table stores what its cell shows, as after typing
    // The end point becomes the next start point; the label then shows the
    // distance from it to (0, 0, 0).
    for (int i = 1; i <= 3; ++i) Caja(i)->FijarValor(Caja(i + 3)->Valor());
    // Only after the copy above: clearing these boxes first would lose the end point that becomes
    // the next start.
    for (int i = 4; i <= 6; ++i) Caja(i)->FijarValor(0.0);
    CalcularLongitud();
    Proyecto().ProyectoModificado = true;
}

// Clears the boxes and the label after a confirmation; lengths already set on branches are not
// touched. The flag keeps the six changes from recalculating one by one, and the label is then put
// back to the plain "0" it had when the dialog opened.
void LongitudTramosR::Limpiar() {
    MsgBox().Mensaje = QStringLiteral("¡Limpiar los Valores de las Coordenadas!");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Coordenadas de los Nodos..."),
                                               Caption, 1, 0, 2);
    if (MsgBox().RespuestaMensaje != 1) return;
    CargandoPantalla = 1;
    for (int i = 1; i <= 6; ++i) Caja(i)->FijarValor(0.0);
    CargandoPantalla = 0;
    Longitud->setText(QStringLiteral("0"));
    Double1->setFocus();
}

// Escape goes through close(), the same way out as the return button, instead of the reject() that
// QDialog would call.
void LongitudTramosR::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orv
