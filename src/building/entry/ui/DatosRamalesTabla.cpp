// DatosRamalesTabla.cpp — the branch table of the project data screen
// (tab 2): the grid and its fills, cell edits, the branch count, search,
// inserting and deleting branches, the node checks and the buttons that
// lead to the screens of a branch.
#include "DatosRamales.h"

#include "CotasNodos.h"
#include "VistaRamal.h"
#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "building/entry/ValidacionEntrada.h"
#include "platform/EtiquetaNodo.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/Ventanas.h"
#include "store/ModeloProyecto.h"
#include "store/RangosProyecto.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// The pink and orange backgrounds carry meaning in the table: FondoValvula marks a branch whose
// design option is the valve, FondoTanque the locked length cell of row 1.
const QColor ColorBorde(132, 163, 193);
const QColor Blanco(255, 255, 255);
const QColor FondoValvula(251, 225, 225);
const QColor FondoTanque(252, 225, 205);
const QString TextoTanque = QStringLiteral("H. Tanque");
const QString PiezasTanque = QStringLiteral("Piezas de Tanque");
const QString PiezasValvula = QStringLiteral("Piezas de Válvula");

// Reads an element, or a default value when the index is outside the array: 0 for a number, an
// empty text for a QString. The fills go through it, so an array still shorter than the branch
// count shows blank cells instead of being read past its end.
template <class T>
T En(const Arreglo<T>& a, int i) { return a.Valido(i) ? a(i) : T{}; }

}  // namespace

// Builds the widgets and layouts of the page only. It has to run before ConecteRamales and
// ConfigurarSpread, which use Spread1, Long2, the buttons and Vista through the pointers set here.
void DatosRamales::CreeRamales() {
    auto* pagina = new QWidget(this);
    Frame2 = new QGroupBox(QStringLiteral("Datos Generales de los Ramales"), pagina);
    auto* capaPagina = new QVBoxLayout(pagina);
    capaPagina->setContentsMargins(Px(60), Px(60), Px(60), Px(15));
    capaPagina->addWidget(Frame2);

    Long2 = new OrvLong(Frame2);
    Long2->Minimo = 0;
    Long2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Long2->setFixedWidth(90);
    LRamal = new QPushButton(QStringLiteral("Ramal ( 0 )"), Frame2);
    // Qt lets Enter press an auto-default button of a dialog. With that off, here and on the four
    // buttons below, Enter typed in the count field is not also taken as a click.
    LRamal->setAutoDefault(false);
    LRamal->setMinimumWidth(110);
    LSButton3 = new QPushButton(QStringLiteral("Piezas Sanitarias"), Frame2);
    LSButton4 = new QPushButton(QStringLiteral("Conexiones"), Frame2);
    LSButton6 = new QPushButton(QStringLiteral("Cotas Piso"), Frame2);
    LSButton7 = new QPushButton(QStringLiteral("Diseño"), Frame2);
    for (QPushButton* b : {LSButton3, LSButton4, LSButton6, LSButton7}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    Spread1 = new Spread(Frame2);
    // The preview floats over the screen, above the tab strip and the frame.
    DMat = new Spread(this);
    DMat->hide();
    Vista = new VistaPiezasRamal(*this);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Número de Ramales:"), Frame2));
    arriba->addWidget(Long2);
    arriba->addSpacing(12);
    arriba->addWidget(LRamal);
    arriba->addStretch(1);
    for (QPushButton* b : {LSButton3, LSButton4, LSButton6, LSButton7}) arriba->addWidget(b);
    auto* capa = new QVBoxLayout(Frame2);
    capa->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    capa->addLayout(arriba);
    auto* tablas = new QHBoxLayout;
    tablas->addWidget(Spread1, 1);
    capa->addLayout(tablas, 1);
}

// Ties the grid, the count field and the buttons to their handlers. The grid signals edits through
// Change and cursor moves through LeaveCell, whose last argument is ignored because a move is not
// held back here.
void DatosRamales::ConecteRamales() {
    connect(Spread1, &Spread::Change, this, &DatosRamales::CambioCelda);
    connect(Spread1, &Spread::LeaveCell, this,
            [this](int c, int f, int nc, int nf, bool*) { AlDejarCelda(c, f, nc, nf); });
    connect(Spread1, &Spread::DblClick, this, &DatosRamales::AlDobleClic);
    // The grid's mode follows the focus: 0 while it has it, then 3 when it has rows or 1 when it
    // is empty. This is why a handler that changes the mode can rely on setFocus to bring 0 back.
    connect(Spread1, &Spread::GotFocus, this, [this] {
        Spread1->SetOperationMode(0);
        Spread1->SetSelectBlockOptions(0);
        Spread1->SetActiveCellHighlight(Spread1->MaxRows() > 0 ? 2 : 1);
    });
    connect(Spread1, &Spread::LostFocus, this, [this] {
        Spread1->SetOperationMode(Spread1->MaxRows() > 0 ? 3 : 1);
        Spread1->SetActiveCellHighlight(1);
    });
    connect(Spread1, &Spread::RightClick, this, [this](int, int c, int f, int, int) {
        // Row 0 is the header and has no branch to act on.
        if (f < 1 || c < 0) return;
        // The clicked row becomes the active one before the menu opens, because BotonCrear and
        // BotonEliminar take their branch from ActiveRow. A click on the row header (column 0)
        // lands on column 1.
        Spread1->SetActiveCell(c < 1 ? 1 : c, f);
        QMenu menu(this);
        QAction* insertar = menu.addAction(QStringLiteral("Insertar un Ramal"));
        menu.addSeparator();
        QAction* eliminar = menu.addAction(QStringLiteral("Eliminar un Ramal"));
        // A menu closed without a choice returns null, which matches neither action, so nothing
        // happens.
        QAction* elegida = menu.exec(QCursor::pos());
        if (elegida == insertar) BotonCrear();
        else if (elegida == eliminar) BotonEliminar();
    });

    // textEdited comes from the user's typing and not from setText, so the flag means a typed
    // count is waiting to be applied.
    connect(Long2, &QLineEdit::textEdited, this, [this](const QString&) { CambioNumeroRamales = 1; });
    // Enter emits returnPressed and then editingFinished, and both apply the count. The flag
    // cleared by the first call makes the second one do nothing.
    connect(Long2, &QLineEdit::returnPressed, this, [this] {
        AplicarNumeroRamales();
        if (Proyecto().NumeroRamales > 0) Spread1->setFocus();
    });
    connect(Long2, &QLineEdit::editingFinished, this, &DatosRamales::AplicarNumeroRamales);
    connect(LRamal, &QPushButton::clicked, this, &DatosRamales::BotonBuscar);
    connect(LSButton3, &QPushButton::clicked, this, &DatosRamales::BotonPiezas);
    connect(LSButton4, &QPushButton::clicked, this, &DatosRamales::BotonConexiones);
    connect(LSButton6, &QPushButton::clicked, this, &DatosRamales::BotonCotas);
    connect(LSButton7, &QPushButton::clicked, this, &DatosRamales::BotonDiseno);
}

// Sets the cell types, limits and looks of the eight columns; the rows come later, from
// LlenarTablaInicial or ColoqueRamales. The column numbers used here are repeated in LlenarFila
// and CambioCelda and must change together with them.
void DatosRamales::ConfigurarSpread() {
    Spread& s = *Spread1;
    s.SetMaxCols(8);
    s.SetRowHeaderNumbers(true);
    // One heading and one width for each column from 0, the row header, to 8. Both arrays are
    // indexed by the loop below, so a new column needs an entry in each.
    const char* encabezados[] = {"Ramal", "Nodo ( I )", "Nodo ( J )", "Longitud Real\n(m)", "Opción Diseño",
                                 "Válvula\nReductora (m)", "Número\nde Piezas", "Número de\nConexiones", "Comentario"};
    const double anchos[] = {5.62, 10, 10, 12, 18, 13, 10, 10, 45};
    for (int c = 0; c <= 8; ++c) {
        s.SetText(c, 0, QString::fromUtf8(encabezados[c]));
        s.SetColWidth(c, anchos[c]);
    }
    CeldaTexto etiqueta;
    // The cell takes its limits from the same EtiquetaEdificio that CambioCelda validates against,
    // so typing and checking follow one rule.
    etiqueta.longitudMaxima = EtiquetaEdificio.Maximo;
    etiqueta.mayusculas = EtiquetaEdificio.Mayusculas;
    s.SetTypeEdit(1, Todas, 2, Todas, etiqueta);
    s.SetHAlign(1, Todas, 2, Todas, AlinCentroH);
    s.SetColWidthFitsText(1, true);   // node labels show whole
    s.SetColWidthFitsText(2, true);
    // The choices are separated by a tab. CambioCelda recognises the tank option by comparing the
    // cell with this same PiezasTanque text.
    s.SetTypeComboBox(4, Todas, 4, Todas, PiezasTanque + QLatin1Char('\t') + PiezasValvula);
    ConfigureBloqueRango(s, 3, 3, Todas, Todas, RangoProyecto(CampoProyecto::LongitudReal), AlinDerecha, AlinCentroV);
    ConfigureBloqueRango(s, 5, 5, Todas, Todas, RangoProyecto(CampoProyecto::ValvulaR), AlinDerecha, AlinCentroV);
    CeldaNumero entero;
    entero.decimales = 0;
    entero.minimo = QStringLiteral("0");
    entero.maximo = QStringLiteral("32767");
    s.SetTypeNumber(6, Todas, 7, Todas, entero);
    s.SetHAlign(6, Todas, 7, Todas, AlinCentroH);
    // The two counts are shown from the model and cannot be typed: CambioCelda has no case for
    // columns 6 and 7, and a double click there opens the screen that changes them.
    s.SetLock(6, Todas, 7, Todas, true);
    s.SetBackColor(6, Todas, 7, Todas, QColor(236, 236, 236));
    CeldaTexto comentario;
    comentario.longitudMaxima = 50;
    s.SetTypeEdit(8, Todas, 8, Todas, comentario);
    s.SetVAlign(1, Todas, 8, Todas, AlinCentroV);
    s.SetColsFrozen(2);
    s.SetCellBorder(2, Todas, 2, Todas, BordeDerecho, ColorBorde, BordeSolido);
    s.SetCellBorder(4, Todas, 4, Todas, BordeContorno, ColorBorde, BordeSolido);
    s.SetRowHeight(Todas, 20);
    s.SetRowHeight(0, 24);
    s.SetEditEnterAction(2);

    // The preview grid of the active branch.
    Vista->Configurar();
}

// Switches the length cell of the first branch, and no other, between the fixed tank text and an
// editable number. The stored LongitudReal(1) is not touched. Does nothing on an empty table,
// which has no row 1.
void DatosRamales::ConfigureCeldaTanque(bool tanque) {
    Spread& s = *Spread1;
    if (s.MaxRows() < 1) return;
    if (tanque) {
        // The cell is made a text cell first, since column 3 is otherwise numeric and could not
        // hold the tank text.
        ConfigureColumnasTexto(s, 3, 1, AlinCentroH);
        s.SetLock(3, 1, 3, 1, true);
        s.SetBackColor(3, 1, 3, 1, FondoTanque);
        s.SetText(3, 1, TextoTanque);
    } else {
        // Back to an editable length cell when the tank option was dropped.
        ConfigureBloqueNumero(s, 3, 3, 1, 1, 2, AlinDerecha, AlinCentroV, true, false, false);
        s.SetLock(3, 1, 3, 1, false);
        s.SetBackColor(3, 1, 3, 1, Blanco);
    }
}

// Copies branch i from the model to row i. A valve value, a piece count or a connection count of 0
// is left blank, while a length of 0 is shown as 0. The colours of column 4 are left to the
// caller, because the two fills mark valve branches differently.
void DatosRamales::LlenarFila(int i) {
    const ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    s.SetText(1, i, En(m.NodoI, i).trimmed());
    s.SetText(2, i, En(m.NodoJ, i).trimmed());
    if (i == 1 && m.OpcionPresionInicial == 2) {
        ConfigureCeldaTanque(true);
    } else {
        // Row 1 may still be locked with the tank text from an earlier fill, so it is made numeric
        // again before its length is written.
        if (i == 1) ConfigureCeldaTanque(false);
        s.SetFloat(3, i, En(m.LongitudReal, i));
    }
    // Every option other than 0 is shown as the valve; CambioCelda stores only 0 or 1.
    s.SetText(4, i, En(m.OpcionDiseno, i) != 0 ? PiezasValvula : PiezasTanque);
    const double valvula = En(m.ValvulaR, i);
    if (valvula > 0) s.SetFloat(5, i, valvula);
    else s.SetText(5, i, QString());
    const int piezas = En(m.NPiezas, i), conexiones = En(m.NConexiones, i);
    if (piezas >= 1) s.SetInteger(6, i, piezas);
    else s.SetText(6, i, QString());
    if (conexiones >= 1) s.SetInteger(7, i, conexiones);
    else s.SetText(7, i, QString());
    s.SetText(8, i, En(m.ComentarioRamales, i));
}

// First fill of the table, which also sets the colours and borders of whole columns.
// ColoqueRamales fills the rows again later without repeating those.
void DatosRamales::LlenarTablaInicial() {
    const ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    // Drawing is held until the end so that the rows are not painted one by one; every path must
    // reach the SetReDraw(true) below.
    s.SetReDraw(false);
    s.SetMaxRows(m.NumeroRamales);
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        LlenarFila(i);
        // The load marks flush-valve branches by red text.
        s.SetForeColor(4, i, 4, i, En(m.OpcionDiseno, i) != 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        s.SetBackColor(4, i, 4, i, Blanco);
    }
    s.SetBackColor(1, Todas, 2, Todas, QColor(255, 244, 214));
    s.SetBackColor(6, Todas, 6, Todas, QColor(236, 241, 226));
    s.SetBackColor(7, Todas, 7, Todas, QColor(233, 226, 245));
    for (int c : {1, 2, 6, 7}) s.SetCellBorder(c, Todas, c, Todas, BordeContorno, ColorBorde, BordeSolido);
    if (m.NumeroRamales >= 1 && m.OpcionPresionInicial == 2) ConfigureCeldaTanque(true);
    s.SetReDraw(true);
}

// Fills the table again after the number or order of branches changed. The model must already be
// resized, as row i simply shows branch i. Unlike the first fill, valve branches get black text on
// a pink cell.
void DatosRamales::ColoqueRamales() {
    const ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    s.SetReDraw(false);
    s.SetMaxRows(m.NumeroRamales);
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        LlenarFila(i);
        s.SetForeColor(4, i, 4, i, QColor(0, 0, 0));
        s.SetBackColor(4, i, 4, i, En(m.OpcionDiseno, i) != 0 ? FondoValvula : Blanco);
    }
    s.SetReDraw(true);
}

// Refreshes just the piece counts, leaving the other cells and the cursor alone. A count of 0
// blanks the cell, as in LlenarFila.
void DatosRamales::ColoqueNPiezas() {
    const ModeloProyecto& m = Proyecto();
    for (int i = 1; i <= Spread1->MaxRows(); ++i) {
        const int n = En(m.NPiezas, i);
        if (n >= 1) Spread1->SetInteger(6, i, n);
        else Spread1->SetText(6, i, QString());
    }
}

void DatosRamales::ColoqueNConexiones() {
    const ModeloProyecto& m = Proyecto();
    for (int i = 1; i <= Spread1->MaxRows(); ++i) {
        const int n = En(m.NConexiones, i);
        if (n >= 1) Spread1->SetInteger(7, i, n);
        else Spread1->SetText(7, i, QString());
    }
}

// The qualified name reaches the free function; unqualified, the call would find this method,
// which takes no argument, and would not compile.
void DatosRamales::RedimensioneVariables() { ::orv::RedimensioneVariables(Proyecto()); }

// Takes an edited cell to the model. The grid has already accepted the text, so a value that
// cannot be kept is put right in the cell as well. An edit that is kept marks the project as
// modified; a refused node label returns before that.
void DatosRamales::CambioCelda(int c, int r) {
    ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    // The header row and rows past the branch count have no element in the arrays indexed below.
    if (r < 1 || r > m.NumeroRamales) return;
    // The arrays can be shorter than the branch count, so they are brought to size before the
    // cases below write to them by index.
    if (!m.NodoI.Valido(r) || !m.ComentarioRamales.Valido(r)) RedimensioneVariables();
    switch (c) {
    case 1:
    case 2: {
        // A label the network cannot keep is refused where it is typed or
        // pasted: the cell shows the branch's label again.
        Arreglo<QString>& nodo = c == 1 ? m.NodoI : m.NodoJ;
        const QString t = EtiquetaTecleada(s.GetText(c, r), EtiquetaEdificio);
        if (!EtiquetaValida(t, EtiquetaEdificio)) {
            s.SetText(c, r, nodo(r).trimmed());
            MsgBox().Mensaje = MensajeEtiquetaNoValida(EtiquetaEdificio, c == 1, r);
            MostrarMensaje(MsgBox().Mensaje, TituloEtiquetaNoValida(), TituloProyectoMiravel, 0, 0, 2);
            return;
        }
        nodo(r) = t;
        break;
    }
    case 3: {
        double v = 0.0;
        // An emptied length cell stores 0 and shows it.
        if (!s.GetFloat(3, r, &v)) {
            v = 0.0;
            s.SetFloat(3, r, 0.0);
        }
        m.LongitudReal(r) = v;
        break;
    }
    case 4: {
        // Any text other than the tank choice counts as the valve, so the combo text and this
        // constant have to stay identical.
        const bool tanque = s.GetText(4, r).trimmed() == PiezasTanque;
        m.OpcionDiseno(r) = tanque ? 0 : 1;
        // Same look as ColoqueRamales gives; the black text also removes the red that the first
        // fill put on a valve branch.
        s.SetBackColor(4, r, 4, r, tanque ? Blanco : FondoValvula);
        s.SetForeColor(4, r, 4, r, QColor(0, 0, 0));
        break;
    }
    case 5: {
        double v = 0.0;
        // An emptied cell, or one without a number, stores 0, and a stored 0 is shown blank.
        // Typing 0 therefore ends as an empty cell, the same as LlenarFila would show it.
        if (s.GetText(5, r).trimmed().isEmpty() || !s.GetFloat(5, r, &v)) v = 0.0;
        m.ValvulaR(r) = v;
        if (v == 0.0) s.SetText(5, r, QString());
        break;
    }
    case 8:
        m.ComentarioRamales(r) = s.GetText(8, r).trimmed();
        break;
    default:
        break;
    }
    AvanceTrasCambio(s, c, r);
    m.ProyectoModificado = true;
}

void DatosRamales::EscribaLRamal(int fila) {
    LRamal->setText(QStringLiteral("Ramal ( ") + QString::number(fila) + QStringLiteral(" )"));
}

// Acts only when the cursor reaches another row. A move along the same row changes nothing here,
// and -1 or 0 as the new row names no branch.
void DatosRamales::AlDejarCelda(int, int fila, int, int filaNueva) {
    if (filaNueva == -1 || filaNueva == fila || filaNueva < 1) return;
    EscribaLRamal(filaNueva);
    if (Check5->isChecked()) Vista->Refresque(filaNueva);   // the preview follows the row
}

// Opens the pieces or connections screen from its count cell. The cell is made active first
// because both buttons read the branch from ActiveRow.
void DatosRamales::AlDobleClic(int c, int f) {
    if (f < 1) return;
    if (c >= 1) Spread1->SetActiveCell(c, f);   // the branch double-clicked is the one opened
    if (c == 6) BotonPiezas();
    else if (c == 7) BotonConexiones();
}

// Applies the count typed in Long2: it is read and checked, confirmed if data would be lost, and
// only then written to the model. Each way out before that puts the stored count back in the
// field.
void DatosRamales::AplicarNumeroRamales() {
    if (CambioNumeroRamales != 1) return;
    // Cleared before any message is shown: the message box takes the focus from the field, which
    // emits editingFinished again, and that second call must return at once.
    CambioNumeroRamales = 0;
    ModeloProyecto& m = Proyecto();
    // The node count N + 1 must fit in 16 bits: a larger count is refused,
    // never wrapped.
    const EnteroLeido n = LeerEnteroAcotado(Long2->text(), 0, MaximoRamales, QStringLiteral("El Número de Ramales"));
    if (!n.valido) {
        Long2->FijarValor(m.NumeroRamales);
        // A number outside the limits gets the text for a refused count; something that is not a
        // number gets the reader's own message.
        const QString texto = n.numero ? *RechazoNumeroRamales(n.valor) : n.mensaje;
        MostrarMensaje(texto, TituloNumeroRamales, TituloProyectoMiravel, 0, 0, 2);
        return;
    }
    // A lower count drops the last branches with all they hold: a slip of
    // the keyboard must not lose them unasked.
    if (n.valor < m.NumeroRamales) {
        // Going from 10 branches to 7 asks only when conDatos is above 0; if the dropped branches
        // hold nothing, the count is lowered without a question. Any answer but 1 puts 10 back in
        // the field.
        if (const int conDatos = RamalesConDatosDesde(m, static_cast<int>(n.valor)); conDatos > 0) {
            MsgBox().Mensaje = MensajeReducirRamales(m.NumeroRamales, static_cast<int>(n.valor), conDatos);
            MsgBox().RespuestaMensaje =
                MostrarMensaje(MsgBox().Mensaje, TituloEliminarRamales, TituloProyectoMiravel, 1, 0, 2);
            if (MsgBox().RespuestaMensaje != 1) {
                Long2->FijarValor(m.NumeroRamales);
                return;
            }
        }
    }
    // The counts are set first, then the arrays are resized and only then is the table filled, so
    // that the rows read arrays of the new size. Ten branches give 11 nodes.
    m.NumeroRamales = static_cast<std::int16_t>(n.valor);
    m.NumeroNodos = static_cast<std::int16_t>(m.NumeroRamales + 1);
    RedimensioneVariables();
    ColoqueRamales();
    m.ProyectoModificado = true;
    RamalActivoMostrado();
}

// Exchanges data with the search dialog through the shared DialogosComunes: NumeroRamalBuscado
// carries the current row in and the wanted one out, and BusquedaAceptada tells whether the search
// was accepted.
void DatosRamales::BotonBuscar() {
    Spread& s = *Spread1;
    if (s.MaxRows() < 1) return;
    EstadoDialogos& e = DialogosComunes();
    e.NumeroRamalBuscado = static_cast<std::int16_t>(s.ActiveRow());
    MostrarBuscarPartida(this);
    if (e.BusquedaAceptada) {
        // Reset at once, so that a later search closed without accepting does not find the old
        // answer.
        e.BusquedaAceptada = false;
        int n = e.NumeroRamalBuscado;
        if (n != s.ActiveRow()) {
            // A number outside the table goes to the nearest row: with 10 rows, 25 selects row 10
            // and 0 selects row 1.
            n = qBound(1, n, s.MaxRows());
            s.SetActiveCell(s.ActiveCol() < 1 ? 1 : s.ActiveCol(), n);
            EscribaLRamal(n);
            e.NumeroRamalBuscado = 0;
        }
    }
    s.setFocus();
}

// Leaves its answer in ErrorNodos and the cursor on the cell found. The caller clears the flag
// after reading it, as RamalesConNodos does.
void DatosRamales::VerificaNodos() {
    ErrorNodos = 0;
    if (const auto celda = BuscarNodoSinNombre(Proyecto())) {
        ErrorNodos = 1;
        Spread1->SetActiveCell(celda->columna, celda->fila);
    }
}

// Checks the numbering of the nodes and leaves the answer in ErrorNumeracion, which
// BotonCompatibilidad reads and clears. The cursor goes to the failing cell once the message is
// closed.
void DatosRamales::NumeracionNodos() {
    ErrorNumeracion = 0;
    const auto falla = VerificarNumeracionNodos(Proyecto());
    if (!falla) return;
    // Any wait cursor is taken off before the message, which needs an answer from the user.
    PunteroNormal();
    MsgBox().Mensaje = falla->mensaje;
    MostrarMensaje(MsgBox().Mensaje, TituloNumeracion, TituloProyectoMiravel, 0, 0, 2);
    ErrorNumeracion = 1;
    Spread1->SetActiveCell(falla->celda.columna, falla->celda.fila);
}

// The branch buttons need branches and every label filled; on a blank label
// the check has already said so and the table keeps the focus.
bool DatosRamales::RamalesConNodos() {
    if (Proyecto().NumeroRamales <= 0) return false;
    VerificaNodos();
    if (ErrorNodos == 1) {
        ErrorNodos = 0;
        Spread1->setFocus();
        return false;
    }
    return true;
}

// Blank labels are looked for first, so the numbering check runs only on filled ones. The message
// of success appears only when both checks pass.
void DatosRamales::BotonCompatibilidad() {
    if (!RamalesConNodos()) return;
    NumeracionNodos();
    if (ErrorNumeracion == 1) {
        ErrorNumeracion = 0;
        return;
    }
    MostrarMensaje(MensajeNumeracionCorrecta, TituloNumeracion, TituloProyectoMiravel, 0, 0, 0);
    Spread1->setFocus();
}

void DatosRamales::BotonEliminar() {
    if (Proyecto().NumeroRamales <= 0) return;
    Spread1->SetOperationMode(3);
    // A local copy is needed because EliminarRamal takes its row by reference.
    int fila = Spread1->ActiveRow();
    EliminarRamal(fila);
    Spread1->SetOperationMode(0);
    Spread1->setFocus();
}

void DatosRamales::EliminarRamal(int& fila) {
    ModeloProyecto& m = Proyecto();
    const int k = fila;
    if (k < 1 || k > m.NumeroRamales) return;
    if (!Spread1->GetText(1, k).trimmed().isEmpty()) {
        MsgBox().Mensaje = MensajeEliminarRamal(m, k);
        MsgBox().RespuestaMensaje =
            MostrarMensaje(MsgBox().Mensaje, TituloEliminarRamales, TituloProyectoMiravel, 1, 0, 2);
        if (MsgBox().RespuestaMensaje != 1) {
            Spread1->setFocus();
            return;
        }
    }
    // When the model refuses the deletion, the field, the table and the modified flag stay as they
    // were.
    if (!EliminarRamalModelo(m, k)) return;
    // The model has changed the count itself, so the field is brought in line before the table is
    // filled again.
    Long2->FijarValor(m.NumeroRamales);
    ColoqueRamales();
    RamalActivoMostrado();
    m.ProyectoModificado = true;
}

void DatosRamales::RamalActivoMostrado() {
    // The grid's rows changed under the cursor: the button and the preview
    // name the branch the cursor is on now, never one that is gone.
    const int n = Proyecto().NumeroRamales;
    // If the last of 10 branches was deleted with the cursor on it, row 10 becomes 9. An empty
    // project gives 0 without calling qBound, whose lower limit must not exceed the upper one.
    const int fila = n > 0 ? qBound(1, Spread1->ActiveRow(), n) : 0;
    EscribaLRamal(fila);
    if (fila > 0 && Check5->isChecked()) Vista->Refresque(fila);
}

void DatosRamales::BotonCrear() {
    ModeloProyecto& m = Proyecto();
    // Inserting needs an existing row to refer to; the first branches come from the count field.
    if (m.NumeroRamales <= 0) return;
    Spread1->SetOperationMode(3);
    int fila = Spread1->ActiveRow();
    MsgBox().Mensaje = MensajeInsertarRamal(fila);
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, TituloInsertarRamales, TituloProyectoMiravel, 1, 1, 1);
    if (MsgBox().RespuestaMensaje == 1) InsertarRamal(fila);
    Spread1->SetOperationMode(0);
    Spread1->setFocus();
}

void DatosRamales::InsertarRamal(int& fila) {
    ModeloProyecto& m = Proyecto();
    // The limit is checked before the model is touched. The refusal text is asked for the count
    // that the insertion would have reached.
    if (m.NumeroRamales >= MaximoRamales) {
        MostrarMensaje(*RechazoNumeroRamales(m.NumeroRamales + 1), TituloInsertarRamales, TituloProyectoMiravel,
                       0, 0, 2);
        return;
    }
    if (!InsertarRamalModelo(m, fila)) return;
    Long2->FijarValor(m.NumeroRamales);
    ColoqueRamales();
    RamalActivoMostrado();
    m.ProyectoModificado = true;
}

void DatosRamales::ColoquePiezasTemp(int ramal) { Vista->Llenar(ramal); }

// ---- buttons that lead to the screens of a branch ----

void DatosRamales::BotonPiezas() {
    if (!RamalesConNodos()) return;
    {
        // The inner block ends the wait cursor before the focus goes back to the table.
        CursorEspera espera;
        // Set before the screen opens: PantallaEntradasRamal reads RamalActual while loading to
        // choose the branch it shows first.
        Entrada().RamalActual = static_cast<std::int16_t>(Spread1->ActiveRow());
        // The screen is reached through a registered function; when none is set, the step is
        // skipped.
        if (auto& piezas = PantallasDeRamales().Piezas) piezas(*this);
        // The whole column is refreshed, not just the active row, because that screen has its own
        // list of branches and can edit several.
        ColoqueNPiezas();
    }
    Spread1->setFocus();
    PunteroNormal();
}

void DatosRamales::BotonConexiones() {
    if (!RamalesConNodos()) return;
    {
        CursorEspera espera;
        // Same order as in BotonPiezas: the branch number first, then the screen, then the
        // connection counts of all rows.
        Entrada().RamalActual = static_cast<std::int16_t>(Spread1->ActiveRow());
        if (auto& conexiones = PantallasDeRamales().Conexiones) conexiones(*this);
        ColoqueNConexiones();
    }
    Spread1->setFocus();
    PunteroNormal();
}

void DatosRamales::BotonCotas() {
    if (!RamalesConNodos()) return;
    {
        CursorEspera espera;
        // The dialog lives on the stack, so it is destroyed with the block, before the table takes
        // the focus again.
        CotasNodos cotas(this);
        EjecutarModal(cotas);
    }
    Spread1->setFocus();
    PunteroNormal();
}

void DatosRamales::BotonDiseno() {
    // Branches are required but not filled labels, unlike the pieces, connections and elevations
    // buttons.
    if (Proyecto().NumeroRamales <= 0) return;
    {
        CursorEspera espera;
        // The mode is not set back here; the setFocus below does it through the GotFocus handler.
        Spread1->SetOperationMode(3);
        Entrada().RamalActual = static_cast<std::int16_t>(Spread1->ActiveRow());
        if (auto& diseno = PantallasDeRamales().Diseno) diseno(*this);
    }
    Spread1->setFocus();
    PunteroNormal();
}

void DatosRamales::BotonLongitudes() {
    // No branch number is passed on, as RamalActual is left unchanged; it is enough that the
    // project has a branch.
    if (Proyecto().NumeroRamales <= 0) return;
    {
        CursorEspera espera;
        if (auto& longitudes = PantallasDeRamales().Longitudes) longitudes(*this);
    }
    PunteroNormal();
    Spread1->SetOperationMode(0);
    Spread1->setFocus();
}

}  // namespace orv
