// CambiarOpcionDiseno.cpp — design option of many branches at once.
#include "CambiarOpcionDiseno.h"

#include "DatosRamales.h"

#include "building/entry/EstadoEntrada.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ModeloProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {
// Lists the project's branches in a grid, one row per branch, and gives the ticked ones the design
// option chosen with the two radio buttons. Row i stands for branch i everywhere: in the model
// arrays, in this grid and in the data screen's table. The ticks exist only in the grid, as the
// text "1" in column 1; the buttons and the block selection set them and Fijar reads them. The
// constructor sets up the columns before it fills the rows. Fijar then changes the model first,
// and after that this grid, the ticks and the data screen.
const QColor FondoNodo(255, 244, 214);
const QColor FondoValvula(251, 225, 225);
const QColor FondoMarca(255, 236, 185);
const QColor Blanco(255, 255, 255);
const QColor ColorBorde(132, 163, 193);
// The fill and Fijar both take the cell texts from these two constants, so a row looks the same
// whether it was just loaded or just changed.
const QString PiezasTanque = QStringLiteral("Piezas de Tanque");
const QString PiezasValvula = QStringLiteral("Piezas de Válvula");
const QString Caption = QStringLiteral("Proyecto de Miravel");
}  // namespace

// Without a parent of its own the dialog hangs from the data screen. The pointer to that screen
// may be null, so each use of datos_ tests it first.
CambiarOpcionDiseno::CambiarOpcionDiseno(DatosRamales* datos, QWidget* padre)
    : PantallaModal(padre ? padre : datos), datos_(datos) {
    setModal(true);
    setWindowTitle(QStringLiteral("Cambiar Globalmente"));
    Frame1 = new QGroupBox(QStringLiteral("Opción de Diseño en los Ramales"), this);
    Option1 = new QRadioButton(QStringLiteral("Diseñar como Piezas de Tanque"), Frame1);
    Option2 = new QRadioButton(QStringLiteral("Diseñar como Piezas de Válvula"), Frame1);
    Option1->setChecked(true);
    Spread1 = new Spread(Frame1);
    Panel2 = new QWidget(Frame1);
    SSCommand1 = new QPushButton(Panel2);
    SSCommand2 = new QPushButton(Panel2);
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SSCommand2->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    AsignarEtiqueta(SSCommand1, QStringLiteral("Marcar Todo"));
    SSCommand1->setToolTip(QStringLiteral("Marcar todos los ramales. "));
    AsignarEtiqueta(SSCommand2, QStringLiteral("Quitar Marca"));
    SSCommand2->setToolTip(QStringLiteral("Desmarcar todos los ramales. "));
    Panel1 = new QWidget(Frame1);
    LSButton1 = new QPushButton(QStringLiteral("Fijar"), Panel1);
    LSButton2 = new QPushButton(QStringLiteral("Retorno"), Panel1);
    AsignarEtiqueta(LSButton1, QStringLiteral("Fijar la Opción de Diseño"));
    LSButton1->setToolTip(QStringLiteral("Fijar la opción de diseño seleccionada. "));
    LSButton2->setToolTip(QStringLiteral(" Retorno "));
    // In a QDialog an auto-default button is pressed by Enter. With that turned off, Enter pressed
    // in the grid cannot set off Fijar or clear the ticks.
    for (QPushButton* b : {SSCommand1, SSCommand2, LSButton1, LSButton2}) b->setAutoDefault(false);
    for (QPushButton* b : {LSButton1, LSButton2}) b->setMinimumSize(96, 30);
    Tip1 = new OrvToolTip(this);

    auto* opciones = new QHBoxLayout;
    opciones->addWidget(Option1);
    opciones->addWidget(Option2);
    auto* marcas = new QHBoxLayout(Panel2);
    marcas->setContentsMargins(0, 0, 0, 0);
    marcas->addWidget(SSCommand1);
    marcas->addWidget(SSCommand2);
    marcas->addStretch(1);
    auto* botones = new QHBoxLayout(Panel1);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->addWidget(LSButton1);
    botones->addWidget(LSButton2);
    auto* marco = new QVBoxLayout(Frame1);
    marco->addLayout(opciones);
    marco->addWidget(Spread1, 1);
    marco->addWidget(Panel2);
    marco->addWidget(Panel1, 0, Qt::AlignHCenter);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);

    connect(SSCommand1, &QPushButton::clicked, this, &CambiarOpcionDiseno::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &CambiarOpcionDiseno::QuitarMarcas);
    connect(LSButton1, &QPushButton::clicked, this, &CambiarOpcionDiseno::Fijar);
    connect(LSButton2, &QPushButton::clicked, this, &QWidget::close);
    // Only column 1 holds check boxes. The colour follows the cell's text, read back after the
    // click, and not the flag that the signal carries.
    connect(Spread1, &Spread::ButtonClicked, this, [this](int col, int fila, bool) {
        if (col != 1) return;
        const bool marcada = Spread1->GetText(1, fila) == QLatin1String("1");
        Spread1->SetBackColor(1, fila, 1, fila, marcada ? FondoMarca : Blanco);
    });
    connect(Spread1, &Spread::BlockSelected, this, &CambiarOpcionDiseno::MarcarBloque);
    // Moving to another row takes the data screen's table to the same branch. A new row of -1 is
    // left out, and so is a row beyond the end of that table, which may hold fewer rows than this
    // one.
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int fila, int, int filaNueva, bool*) {
        if (filaNueva != -1 && filaNueva != fila && datos_ && filaNueva <= datos_->Spread1->MaxRows())
            datos_->Spread1->SetActiveCell(4, filaNueva);
        Spread1->viewport()->update();
    });
    // The grid's mode and cell highlight change when it gains the focus, and the handler below
    // changes them again when it loses it. Both look at the row count, because a grid without
    // branches needs other settings.
    connect(Spread1, &Spread::GotFocus, this, [this] {
        Spread1->SetOperationMode(0);
        Spread1->SetSelectBlockOptions(4);
        Spread1->SetActiveCellHighlight(Spread1->MaxRows() > 0 ? 2 : 1);
    });
    connect(Spread1, &Spread::LostFocus, this, [this] {
        Spread1->SetOperationMode(Spread1->MaxRows() > 0 ? 3 : 1);
        Spread1->SetActiveCellHighlight(1);
    });

    // Loading.
    AsigneToolTips(this, Tip1);
    // The columns must exist before the fill, which writes up to column 4 and gives single cells a
    // colour of their own over the column settings made here.
    ConfigurarSpread();
    ColoquePantalla();
    PunteroNormal();
    // Opens on the branch in use, held within the rows there are: with 5 rows, 7 becomes 5 and 0
    // becomes 1. The inner max keeps the upper limit at 1 for an empty grid, since std::clamp
    // needs a low limit no greater than the high one; the next line then skips the move.
    const int actual = std::clamp<int>(Entrada().RamalActual, 1, std::max(1, Spread1->MaxRows()));
    if (Spread1->MaxRows() > 0) Spread1->SetActiveCell(2, actual);
    int ancho = 80;
    // The width is the row header plus the four columns and 80 pixels to spare, but at least 520.
    for (int c = 0; c <= 4; ++c) ancho += Spread1->ColWidthPixels(c);
    resize(std::max(ancho, 520), static_cast<int>(Pantalla().height() * 0.85));
}

// No slot of this screen runs while the base destructor takes its controls down.

void CambiarOpcionDiseno::ConfigurarSpread() {
    Spread& s = *Spread1;
    s.SetMaxCols(4);
    s.SetRowHeaderNumbers(true);
    s.SetText(0, 0, QStringLiteral("Ramal"));
    s.SetText(2, 0, QStringLiteral("Nodo ( I )"));
    s.SetText(3, 0, QStringLiteral("Nodo ( J )"));
    s.SetText(4, 0, QStringLiteral("Opción de Diseño"));
    s.SetColWidth(0, 6);   // room for the whole "Ramal" heading
    s.SetColWidth(1, 6);
    s.SetColWidth(2, 9);
    s.SetColWidth(3, 9);
    s.SetColWidth(4, 17);
    s.SetColWidthFitsText(2, true);   // node labels show whole
    s.SetColWidthFitsText(3, true);
    s.SetTypeCheckBox(1, Todas, 1, Todas);
    // With columns 2 to 4 locked, the tick is the only thing the user can change in the grid; the
    // option text changes only through Fijar.
    s.SetLock(2, Todas, 4, Todas, true);
    s.SetHAlign(2, Todas, 4, Todas, AlinCentroH);
    s.SetVAlign(1, Todas, 4, Todas, AlinCentroV);
    s.SetBackColor(2, Todas, 3, Todas, FondoNodo);
    for (int c = 1; c <= 4; ++c) s.SetCellBorder(c, Todas, c, Todas, BordeContorno, ColorBorde, BordeSolido);
    s.SetRowHeight(Todas, 20);
    s.SetRowHeight(0, 24);
    s.SetOperationMode(3);
    s.SetActiveCellHighlight(1);
}

// Fills the grid from the model and leaves column 1 alone, so it neither sets nor clears ticks.
// Drawing is held back until all the rows are in.
void CambiarOpcionDiseno::ColoquePantalla() {
    const ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    s.SetReDraw(false);
    s.SetMaxRows(std::max<int>(0, m.NumeroRamales));
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        // The label arrays may be shorter than the number of branches. An index outside them gives
        // an empty cell instead of a read past the end.
        s.SetText(2, i, m.NodoI.Valido(i) ? m.NodoI(i).trimmed() : QString());
        s.SetText(3, i, m.NodoJ.Valido(i) ? m.NodoJ(i).trimmed() : QString());
        // Any value other than 0 counts as valve fixtures. A branch with no entry in the array
        // shows as tank, the same as a stored 0.
        const bool valvula = m.OpcionDiseno.Valido(i) && m.OpcionDiseno(i) != 0;
        s.SetText(4, i, valvula ? PiezasValvula : PiezasTanque);
        s.SetBackColor(4, i, 4, i, valvula ? FondoValvula : Blanco);
    }
    s.SetReDraw(true);
}

// Writes the same "1" that a ticked check box holds, which is the text Fijar looks for.
void CambiarOpcionDiseno::SSCommand1_Click() {
    for (int i = 1; i <= Spread1->MaxRows(); ++i) Spread1->SetText(1, i, QStringLiteral("1"));
    Spread1->setFocus();
}

void CambiarOpcionDiseno::QuitarMarcas() {
    for (int i = 1; i <= Spread1->MaxRows(); ++i) Spread1->SetText(1, i, QStringLiteral("0"));
    Spread1->setFocus();
}

// A block dragged inside one of the columns 2 to 4 ticks its rows; a block over several columns,
// or in column 1, ticks none. The rows may come in either order and are cut to the grid: 7 to 3
// ticks 3 to 7, and with 5 rows it ticks 3 to 5. Rows already ticked stay ticked.
void CambiarOpcionDiseno::MarcarBloque(int c1, int r1, int c2, int r2) {
    if (c1 == c2 && c1 >= 2 && c1 <= 4) {
        const int desde = std::max(1, std::min(r1, r2));
        const int hasta = std::min(Spread1->MaxRows(), std::max(r1, r2));
        for (int i = desde; i <= hasta; ++i) Spread1->SetText(1, i, QStringLiteral("1"));
    }
    Spread1->ClearSelection();
    Spread1->setFocus();
}

// Counts the ticks, asks for confirmation, and only then touches the model. The two early returns
// leave the model and the ticks as they were, so the user can correct the selection and try again.
void CambiarOpcionDiseno::Fijar() {
    ModeloProyecto& m = Proyecto();
    int marcados = 0;
    for (int i = 1; i <= Spread1->MaxRows(); ++i)
        if (Spread1->GetText(1, i) == QLatin1String("1")) ++marcados;
    if (marcados == 0) {
        MsgBox().Mensaje = QStringLiteral("No ha Seleccionado Ramales...");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Opción de Diseño..."), Caption, 0, 0, 2);
        Spread1->setFocus();
        return;
    }
    // Read once, so that the question and the loop below speak of the same option.
    const bool tanque = Option1->isChecked();
    MsgBox().Mensaje = (tanque ? QStringLiteral("¿Fijar la Opción de Piezas de Tanque")
                               : QStringLiteral("¿Fijar la Opción de Piezas de Válvula")) +
                       QLatin1Char('\n') + QStringLiteral("a los ") + QString::number(marcados) +
                       QStringLiteral(" Ramales seleccionados?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Opcion de Diseño en Ramales..."), Caption, 1, 1, 1);
    // Only the answer 1 goes on; every other answer counts as a refusal.
    if (MsgBox().RespuestaMensaje != 1) {
        Spread1->setFocus();
        return;
    }
    // The loop writes by branch number, so the array must reach the last branch first. With 3
    // entries and 5 branches, setting branch 5 would otherwise fall outside it.
    if (m.OpcionDiseno.Ultimo() < m.NumeroRamales) m.OpcionDiseno.RedimensionarPreservando(m.NumeroRamales);
    Spread1->SetReDraw(false);
    for (int i = 1; i <= m.NumeroRamales && i <= Spread1->MaxRows(); ++i) {
        if (Spread1->GetText(1, i) != QLatin1String("1")) continue;
        // Stored as 0 for tank and 1 for valve, which ColoquePantalla reads back as zero or not
        // zero. The cell is rewritten at once, so no reload of this grid is needed.
        m.OpcionDiseno(i) = tanque ? 0 : 1;
        Spread1->SetText(4, i, tanque ? PiezasTanque : PiezasValvula);
        Spread1->SetBackColor(4, i, 4, i, tanque ? Blanco : FondoValvula);
    }
    Spread1->SetReDraw(true);
    // The ticks go only after the loop has read them. The data screen's table is then filled again
    // from the model, which by now holds the new options.
    QuitarMarcas();
    if (datos_) datos_->ColoqueRamales();
    PunteroNormal();
    // Raised even if the ticked branches already had the chosen option, as the loop does not
    // compare. The data screen tests this flag when it closes and asks whether to save.
    m.ProyectoModificado = true;
    Spread1->setFocus();
}

// Escape leaves by close(), like the Retorno button. There is nothing to ask on the way out,
// because Fijar has already put its changes in the model.
void CambiarOpcionDiseno::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orv
