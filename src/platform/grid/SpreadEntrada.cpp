// SpreadEntrada.cpp — what the user does to the grid: mouse, keyboard,
// focus, and the in-place editor of text, number and drop-down cells, with
// the events raised in the grid's order (see Spread.h).
#include "Spread.h"

#include "FormatoNumero.h"
#include "platform/ui/OrvNumero.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orv {

// Letters and digits go back unchanged because Qt gives them the same codes as Windows does;
// function keys are counted on from 112, so F5 gives 112 + 4 = 116. The callers raise no KeyDown
// for a key that yields 0.
int CodigoTeclaWindows(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;          // 65..90
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;          // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// One bit a modifier, added together: Shift with Ctrl gives 1 + 2 = 3.
int Spread::Mayusculas(Qt::KeyboardModifiers m) const {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

static int BotonVb(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}
// Unlike BotonVb, which names the one button an event is about, this reports every button held:
// left and right together give 3.
static int BotonesVb(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// --- editing ----------------------------------------------------------------------------

bool Spread::Editable(int col, int fila) const {
    // Any operation mode but 0 makes the whole grid read-only for the user. The bounds come first,
    // so that lock and type are looked up for data cells only, never for headers.
    if (modo_ != 0 || col < 1 || fila < 1 || col > MaxCols() || fila > MaxRows()) return false;
    if (Lock(col, fila)) return false;
    return CellType(col, fila) != TipoCelda::Imagen;
}

// Nothing is stored here. The result carries either a value (Valido, Valor) or the message to show
// (Mensaje), and ConfirmarEdicion acts on it.
NumeroTecleado Spread::ValidarNumero(const QString& texto, const CeldaNumero& n) const {
    // The rule of every number box: the cell takes the typed value, or
    // refuses it; it never drops a sign, a point or a digit.
    return RevisarNumeroTecleado(texto, LeerLimite(n.minimo, -9999999999.99), LeerLimite(n.maximo, 9999999999.99),
                                 n.decimales, modelo_->SeparadorDecimal(), modelo_->SeparadorMiles());
}

// ConfirmarEdicion uses the same validation, but there a blank text clears the cell before this
// rule is reached.
NumeroTecleado Spread::RevisarTecleo(int col, int fila, const QString& texto) const {
    return ValidarNumero(texto, TypeNumber(col, fila));
}

// Null means that the edit starts from what the cell holds, as opposed to a first character typed
// over it.
void Spread::StartEdit() { AbrirEditor(nullptr); }

// Opens the one editor on the active cell, or returns quietly when it can't, so callers that go on
// to use editor_ must check it. A given textoInicial replaces the cell's text, or picks an item in
// a list.
void Spread::AbrirEditor(const QString* textoInicial) {
    if (editor_ || !Editable(activaCol_, activaFila_)) return;
    const int c = activaCol_, f = activaFila_;
    const Formato& fm = modelo_->Fuente(c, f, AtrTipo);
    if (fm.tipo == TipoCelda::Casilla || fm.tipo == TipoCelda::Imagen) return;
    // Scrolling has to come before the geometry below: CellRect is empty while the cell is out of
    // view.
    ShowCell(c, f);
    QWidget* ed = nullptr;
    if (fm.tipo == TipoCelda::Lista) {
        auto* combo = new QComboBox(viewport());
        combo->addItems(fm.lista);
        const QString actual = GetText(c, f);
        int i = combo->findText(actual);
        // The typed character selects the first item that starts with it, whatever its case: among
        // Norte, Sur and Sureste, "s" picks Sur. With no match the cell's own item stays selected.
        if (textoInicial && !textoInicial->isEmpty()) {
            for (int k = 0; k < fm.lista.size(); ++k)
                if (fm.lista[k].startsWith(*textoInicial, Qt::CaseInsensitive)) { i = k; break; }
        }
        combo->setCurrentIndex(i);
        // The cell's text is kept, not the item just picked by typing, so that confirming that
        // item counts as a change.
        textoAlAbrir_ = actual;
        // A choice from the open list ends the edit at once.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this](int) {
            // Queued because the combo is still inside its own signal and confirming closes it. If
            // the edit has ended by the time the call runs, ConfirmarEdicion finds no editor and
            // returns.
            if (!cerrandoEditor_) QMetaObject::invokeMethod(this, [this] { ConfirmarEdicion(); }, Qt::QueuedConnection);
        });
        ed = combo;
    } else {
        auto* linea = new QLineEdit(viewport());
        linea->setFrame(false);
        QString texto;
        if (fm.tipo == TipoCelda::Numero) {
            double v = 0;
            // A number is edited from its stored value, not from the text the cell displays; a
            // cell without a number falls back to its text.
            texto = modelo_->Numero(c, f, &v) ? TextoEdicionNumero(v, fm.numero.decimales, modelo_->SeparadorDecimal())
                                             : GetText(c, f);
            // This must be exactly the string put in the box, since ConfirmarEdicion compares the
            // two to tell whether anything was typed.
            textoAlAbrir_ = texto;
            linea->setAlignment(fm.numero.decimales >= 0 ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            linea->setMaxLength(fm.texto.longitudMaxima);
            texto = GetText(c, f);
            textoAlAbrir_ = texto;
            if (fm.texto.mayusculas) {
                // textEdited fires for the user's typing only, so the setText inside does not call
                // this again. setText also sends the cursor to the end, hence the position saved
                // and restored for typing in mid-text.
                connect(linea, &QLineEdit::textEdited, linea, [linea](const QString& t) {
                    const int pos = linea->cursorPosition();
                    linea->setText(t.toUpper());
                    linea->setCursorPosition(pos);
                });
            }
        }
        if (textoInicial) {
            QString t = *textoInicial;
            // The upper-casing connected above does not run for setText, so the first character is
            // converted here.
            if (fm.tipo == TipoCelda::Texto && fm.texto.mayusculas) t = t.toUpper();
            linea->setText(t);
        } else {
            linea->setText(texto);
            // With everything selected, the first key typed replaces the old content, while an
            // arrow key keeps it.
            linea->selectAll();
        }
        ed = linea;
    }
    ed->setFont(CellFont(c, f));
    // From here on the editor's keys pass through eventFilter before the editor sees them.
    ed->installEventFilter(this);
    ed->setGeometry(CellRect(c, f).adjusted(1, 1, -1, -1));
    // The editor and its cell are recorded before show and setFocus, because the focus change can
    // already call back into code that reads them. The edit is later written to edCol_ and
    // edFila_, not to whichever cell is active by then.
    editor_ = ed;
    edCol_ = c;
    edFila_ = f;
    ed->show();
    ed->setFocus(Qt::OtherFocusReason);
    emit EditMode(c, f, 1, false);
}

// Setting the active cell to where it already is ends the edit without moving the cursor.
void Spread::TermineEdicion() {
    if (IsEditing()) SetActiveCell(ActiveCol(), ActiveRow());
}

bool TermineEdiciones(QWidget* ventana) {
    if (!ventana) return true;
    // The window's focus child, whether or not the window is active now.
    auto* caja = dynamic_cast<OrvNumeroBase*>(ventana->window()->focusWidget());
    // The focus widget is that of the whole top-level window, so a box outside `ventana` is left
    // alone. The box goes first: when it refuses, no grid has ended its edit yet.
    if (caja && ventana->isAncestorOf(caja) && !caja->Confirmar()) return false;
    // TermineEdicion returns nothing, so the number box alone decides the result.
    for (Spread* s : ventana->findChildren<Spread*>()) s->TermineEdicion();
    return true;
}

// Closes the editor without writing anything or raising EditMode; ConfirmarEdicion and
// CancelarEdicion do that around it.
void Spread::CerrarEditor() {
    if (!editor_) return;
    cerrandoEditor_ = true;
    QWidget* ed = editor_;
    // Cleared before hiding, so that focus changes set off below find no edit in progress and
    // cannot confirm it a second time.
    editor_ = nullptr;
    // Read before hide, which takes the focus away. The grid claims the focus only if the editor
    // had it, and so does not steal it from a widget the user has gone to.
    const bool teniaFoco = ed->hasFocus();
    ed->removeEventFilter(this);
    ed->hide();
    if (teniaFoco) setFocus(Qt::OtherFocusReason);
    // Deletion waits for the event loop because this often runs inside the editor's own key event.
    ed->deleteLater();
    cerrandoEditor_ = false;
    viewport()->update();
}

// The cell keeps what it held and no Change is raised. Calling it with no edit open does nothing,
// which MoverActiva relies on after a refusal has already closed the editor.
void Spread::CancelarEdicion() {
    if (!editor_) return;
    const int c = edCol_, f = edFila_;
    CerrarEditor();
    emit EditMode(c, f, 0, false);
}

// Writes the edit to the cell, closes the editor, then raises EditMode and, if the shown text
// differs, Change. `aceptada` turns false only for a refused number; having no edit to confirm
// counts as accepted.
void Spread::ConfirmarEdicion(bool* aceptada) {
    if (aceptada) *aceptada = true;
    if (!editor_ || cerrandoEditor_) return;
    const int c = edCol_, f = edFila_;
    const Formato& fm = modelo_->Fuente(c, f, AtrTipo);
    QString nuevo;
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) nuevo = combo->currentText();
    else if (auto* linea = qobject_cast<QLineEdit*>(editor_.data())) nuevo = linea->text();
    // Untouched text is neither validated nor written, so a stored number is not replaced by a
    // re-reading of its own edit text.
    if (nuevo == textoAlAbrir_) {
        CerrarEditor();
        emit EditMode(c, f, 0, false);
        return;
    }
    const QString antes = GetText(c, f);
    if (fm.tipo == TipoCelda::Numero) {
        // Emptying the box, or leaving only blanks, clears a number cell instead of being refused.
        if (nuevo.trimmed().isEmpty()) {
            modelo_->Vaciar(c, f);
        } else if (const NumeroTecleado n = ValidarNumero(nuevo, fm.numero); n.Valido) {
            modelo_->PonerNumero(c, f, n.Valor);
        } else {
            // Not a value of the cell: refused with the message, the cell
            // keeps what it held.  The editor closes first, so that the
            // message's window finds no edit to end.
            if (aceptada) *aceptada = false;
            CancelarEdicion();
            AvisarNumeroRechazado(n.Mensaje);
            return;
        }
    } else {
        // This branch takes every type but number, so a list choice is also cut to the maximum
        // length.
        QString t = nuevo.left(fm.texto.longitudMaxima);
        if (fm.tipo == TipoCelda::Texto && fm.texto.mayusculas) t = t.toUpper();
        modelo_->PonerTexto(c, f, t);
        TextoCambiado(c);
    }
    // Compared by what the cell shows: a different way of typing what it already displays raises
    // no Change.
    const bool cambio = GetText(c, f) != antes;
    // Closed before the signals, so that their handlers find the new value in place and no edit
    // open, and may start another.
    CerrarEditor();
    emit EditMode(c, f, 0, cambio);
    if (cambio) emit Change(c, f);
}

// Only "1" counts as checked, so an empty cell becomes "1" at its first toggle. ButtonClicked
// carries the new state and comes before Change. Callers test Editable first.
void Spread::AlternarCasilla(int col, int fila) {
    const bool marcada = GetText(col, fila) == QLatin1String("1");
    modelo_->PonerTexto(col, fila, marcada ? QStringLiteral("0") : QStringLiteral("1"));
    viewport()->update();
    emit ButtonClicked(col, fila, !marcada);
    emit Change(col, fila);
}

// --- moving the active cell ---------------------------------------------------------------

bool Spread::MoverActiva(int col, int fila, bool porUsuario) {
    // False means the move was refused. True does not promise that the cursor is on the requested
    // cell, since a LeaveCell handler may have put it elsewhere; callers that care compare
    // activaCol_ and activaFila_ afterwards.
    if (col < 1 || col > MaxCols() || fila < 1 || fila > MaxRows()) return false;
    // The pending edit ends first, so Change comes before LeaveCell and the handler of LeaveCell
    // reads the value just typed.
    if (editor_) {
        bool ok = true;
        ConfirmarEdicion(&ok);
        if (!ok) {
            if (porUsuario) return false;   // the user must mend or cancel the entry
            CancelarEdicion();
        }
    }
    // Staying on the same cell raises no LeaveCell but still scrolls it into view.
    if (col == activaCol_ && fila == activaFila_) {
        ShowCell(col, fila);
        return true;
    }
    // A counter rather than the coordinates, so that a handler's move is noticed even if it ends
    // on the starting cell.
    const unsigned antes = movimientos_;
    bool cancelar = false;
    emit LeaveCell(activaCol_, activaFila_, col, fila, &cancelar);
    if (movimientos_ != antes) return true;   // the handler placed the cell itself
    // Only the user's moves can be cancelled; a move made by the program goes ahead.
    if (cancelar && porUsuario) return false;
    if (col > MaxCols() || fila > MaxRows()) return false;   // the handler shrank the grid
    activaCol_ = col;
    activaFila_ = fila;
    ++movimientos_;
    ShowCell(col, fila);
    viewport()->update();
    return true;
}

void Spread::MoverPorTecla(int dc, int df) {
    int c = activaCol_, f = activaFila_;
    // Leaving a joined cell rightwards or downwards starts from its far edge: with columns 2 to 4
    // joined, Right computes 2 + 3 - 1 = 4, then steps to 5.
    if (const Union* u = modelo_->UnionEn(c, f)) {
        if (dc > 0) c = u->col + u->nCols - 1;
        if (df > 0) f = u->fila + u->nFilas - 1;
    }
    c += dc;
    f += df;
    while (c >= 1 && c <= MaxCols() && ColHidden(c)) c += dc > 0 ? 1 : -1;
    // The inner max keeps the bounds in order when the grid has no columns, as clamp requires;
    // MoverActiva then refuses the move.
    c = std::clamp(c, 1, std::max(1, MaxCols()));
    // Page moves come through here too: from row 95 of 100, a page of 20 gives 115 and stops at
    // 100.
    f = std::clamp(f, 1, std::max(1, MaxRows()));
    // Landing anywhere inside a joined block puts the cursor on its first cell, the one that
    // stands for the block.
    if (const Union* u = modelo_->UnionEn(c, f)) { c = u->col; f = u->fila; }
    MoverActiva(c, f, true);
}

void Spread::AplicarEnter() {
    switch (accionEnter_) {
    case 1: MoverPorTecla(0, -1); break;
    case 2: MoverPorTecla(0, 1); break;
    case 3: MoverPorTecla(-1, 0); break;
    case 4: MoverPorTecla(1, 0); break;
    case 5:
        // Reading order: in a grid of 5 columns and 3 rows, (5,1) goes on to (1,2), and (5,3)
        // stays where it is.
        if (activaCol_ < MaxCols()) MoverPorTecla(1, 0);
        else if (activaFila_ < MaxRows()) MoverActiva(1, activaFila_ + 1, true);
        break;
    default: break;
    }
}

// --- keyboard -------------------------------------------------------------------------------

bool Spread::eventFilter(QObject* o, QEvent* e) {
    if (o != editor_ || e->type() != QEvent::KeyPress) return QAbstractScrollArea::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool esLista = qobject_cast<QComboBox*>(editor_.data()) != nullptr;
    int codigo = CodigoTeclaWindows(k->key());
    // The handler gets the code by pointer and swallows the key by setting it to 0. Any other new
    // value has no effect, as the switch below reads the key itself.
    if (codigo) {
        emit KeyDown(&codigo, Mayusculas(k->modifiers()));
        if (codigo == 0) return true;
    }
    if (!editor_) return true;   // the handler ended the edit
    // Confirming raises signals whose handlers may move the active cell. The count shows it, and
    // the key's own move is then skipped so that the cursor does not go one cell too far.
    const unsigned antes = movimientos_;
    bool ok = true;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ConfirmarEdicion(&ok);
        if (ok && movimientos_ == antes) AplicarEnter();
        return true;
    case Qt::Key_Escape:
        CancelarEdicion();
        return true;
    case Qt::Key_Tab:
        ConfirmarEdicion(&ok);
        if (ok && movimientos_ == antes) MoverPorTecla(1, 0);
        return true;
    case Qt::Key_Backtab:
        ConfirmarEdicion(&ok);
        if (ok && movimientos_ == antes) MoverPorTecla(-1, 0);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (esLista) return false;   // the list moves through its items
        // No confirm is needed here, because MoverActiva ends the edit and keeps the cursor in
        // place if the number is refused.
        MoverPorTecla(0, k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        // Other keys go on to the editor, so Left, Right, Home and End work within its text.
        return false;
    }
}

// Handles keys while the grid itself has the focus; during an edit they go through eventFilter.
// KeyDown can swallow a key here in the same way.
void Spread::keyPressEvent(QKeyEvent* e) {
    int codigo = CodigoTeclaWindows(e->key());
    if (codigo) {
        emit KeyDown(&codigo, Mayusculas(e->modifiers()));
        if (codigo == 0) return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int c = activaCol_, f = activaFila_;
    switch (e->key()) {
    case Qt::Key_Left: MoverPorTecla(-1, 0); return;
    case Qt::Key_Right: MoverPorTecla(1, 0); return;
    case Qt::Key_Up: MoverPorTecla(0, -1); return;
    case Qt::Key_Down:
        if ((e->modifiers() & Qt::AltModifier) && CellType(c, f) == TipoCelda::Lista) {
            AbrirEditor(nullptr);
            // AbrirEditor may have declined, for example on a locked cell; the cast then gives
            // null and no list drops down.
            if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) combo->showPopup();
            return;
        }
        MoverPorTecla(0, 1);
        return;
    case Qt::Key_Tab: MoverPorTecla(1, 0); return;
    case Qt::Key_Backtab: MoverPorTecla(-1, 0); return;
    case Qt::Key_Home: MoverActiva(1, ctrl ? 1 : f, true); return;
    case Qt::Key_End: MoverActiva(std::max(1, MaxCols()), ctrl ? std::max(1, MaxRows()) : f, true); return;
    // At least one row, so that the key still moves when the bar's page step is 0.
    case Qt::Key_PageUp: MoverPorTecla(0, -std::max(1, verticalScrollBar()->pageStep())); return;
    case Qt::Key_PageDown: MoverPorTecla(0, std::max(1, verticalScrollBar()->pageStep())); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: AplicarEnter(); return;
    case Qt::Key_F2: AbrirEditor(nullptr); return;
    case Qt::Key_F4:
        if (CellType(c, f) == TipoCelda::Lista) {
            AbrirEditor(nullptr);
            if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) combo->showPopup();
        }
        return;
    case Qt::Key_Space:
        // On a cell that is not a checkbox, the space falls through and starts an edit as a typed
        // character.
        if (Editable(c, f) && CellType(c, f) == TipoCelda::Casilla) { AlternarCasilla(c, f); return; }
        break;
    case Qt::Key_Delete:
        // Acts on the active cell only, not on the selection. An empty cell raises no Change.
        if (Editable(c, f) && CellType(c, f) != TipoCelda::Casilla && !modelo_->Vacia(c, f)) {
            modelo_->Vaciar(c, f);
            viewport()->update();
            emit Change(c, f);
        }
        return;
    case Qt::Key_Escape:
        e->ignore();   // the window closes on Escape
        return;
    default: break;
    }
    const QString t = e->text();
    // Control characters and Ctrl combinations open no editor; they end in ignore() below, which
    // lets the parent widgets handle them.
    if (!t.isEmpty() && t.at(0).isPrint() && !ctrl && Editable(c, f)) {
        const TipoCelda tipo = CellType(c, f);
        if (tipo == TipoCelda::Texto || tipo == TipoCelda::Numero || tipo == TipoCelda::Lista) {
            AbrirEditor(&t);
            return;
        }
    }
    e->ignore();
}

// --- mouse ------------------------------------------------------------------------------------

bool Spread::viewportEvent(QEvent* e) {
    // The viewport's own mouse handling is the scroll area's; keep it.
    return QAbstractScrollArea::viewportEvent(e);
}

void Spread::mousePressEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    emit MouseDown(BotonVb(e->button()), Mayusculas(e->modifiers()), ATwipsX(pos.x()), ATwipsY(pos.y()));
    int c = 0, f = 0;
    if (!CellAt(pos.toPoint(), &c, &f)) return;
    // Both header rows have numbers below 1 and are reported to handlers as row 0.
    const int filaEvento = f < 1 ? 0 : f;
    // A right press neither moves the active cell nor ends an edit.
    if (e->button() == Qt::RightButton) {
        emit RightClick(1, c, filaEvento, static_cast<int>(ATwipsX(pos.x())), static_cast<int>(ATwipsY(pos.y())));
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (f < 1) {   // a column header
        // The cursor does not move on a header press, so the edit has to be ended explicitly.
        if (editor_) ConfirmarEdicion();
        if ((opcionesBloque_ & 1) && c >= 1) {
            const Union* u = modelo_->UnionEn(c, f);
            // A header joined over several columns selects them all: at column 3 with two joined,
            // columns 3 to 4.
            SetSelection(c, Todas, u ? u->col + u->nCols - 1 : c, Todas);
            anclaCol_ = c;
            seleccionColumnas_ = true;
            arrastrando_ = true;
        }
        emit Click(c, 0);
        return;
    }
    if (c == 0) {
        // A row's number makes that row current, as a click on one of its
        // cells does; the column stays the one the cursor was in.
        int col = activaCol_;
        // If the cursor's column is hidden or out of range, the first visible column is used
        // instead.
        if (col < 1 || col > MaxCols() || ColHidden(col)) {
            col = 1;
            while (col < MaxCols() && ColHidden(col)) ++col;
        }
        if (!MoverActiva(col, f, true)) return;
        ClearSelection();
        emit Click(0, f);
        return;
    }
    // When the move is refused, by a rejected number or a cancelled LeaveCell, MouseDown has been
    // raised but Click is not.
    if (!MoverActiva(c, f, true)) return;
    // A LeaveCell handler may have sent the cursor elsewhere; in that case no drag is started from
    // this cell.
    if (activaCol_ == c && activaFila_ == f) {
        ClearSelection();
        if (opcionesBloque_ & 4) {
            anclaCol_ = c;
            anclaFila_ = f;
            seleccionColumnas_ = false;
            arrastrando_ = true;
        }
    }
    emit Click(c, f);
    // Tested again because the Click handler may have moved the cursor or locked the cell.
    if (activaCol_ != c || activaFila_ != f || !Editable(c, f)) return;
    const TipoCelda tipo = CellType(c, f);
    if (tipo == TipoCelda::Casilla) {
        AlternarCasilla(c, f);
    } else if (tipo == TipoCelda::Lista && pos.x() >= CellRect(c, f).right() - 16) {
        // Only the strip at the cell's right edge drops the list: with the edge at x = 199, from x
        // = 183 on. A press elsewhere just selects the cell.
        AbrirEditor(nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) combo->showPopup();
    }
}

void Spread::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    emit MouseMove(BotonesVb(e->buttons()), Mayusculas(e->modifiers()), ATwipsX(pos.x()), ATwipsY(pos.y()));
    if (!arrastrando_ || !(e->buttons() & Qt::LeftButton)) return;
    int c = 0, f = 0;
    if (!CellAt(pos.toPoint(), &c, &f) || c < 1) return;
    // A drag begun on a column header keeps selecting whole columns, even when the mouse passes
    // over data rows.
    if (seleccionColumnas_) {
        SetSelection(anclaCol_, Todas, c, Todas);
    } else if (f >= 1) {
        // Over a joined cell the selection reaches to the block's far corner, so the block is not
        // cut.
        const Union* u = modelo_->UnionEn(c, f);
        SetSelection(anclaCol_, anclaFila_, u ? u->col + u->nCols - 1 : c, u ? u->fila + u->nFilas - 1 : f);
    }
}

void Spread::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    // The drag is ended before any signal goes out, so that a handler which moves the mouse focus
    // elsewhere leaves no drag running.
    const bool fueArrastre = arrastrando_;
    arrastrando_ = false;
    if (fueArrastre && haySeleccion_) {
        // A press that never left its cell is no block and its selection is dropped; a selection
        // made by column header counts even for one column. BlockSelected comes before MouseUp.
        const bool variasCeldas = seleccionColumnas_ || selC1_ != selC2_ || selF1_ != selF2_;
        if (variasCeldas) emit BlockSelected(selC1_, selF1_, selC2_, selF2_);
        else ClearSelection();
    }
    emit MouseUp(BotonVb(e->button()), Mayusculas(e->modifiers()), ATwipsX(pos.x()), ATwipsY(pos.y()));
}

// Qt delivers this event in place of the second press, so MouseDown is raised here as well. Click
// is not raised again, and a checkbox does not toggle a second time.
void Spread::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    emit MouseDown(BotonVb(e->button()), Mayusculas(e->modifiers()), ATwipsX(pos.x()), ATwipsY(pos.y()));
    int c = 0, f = 0;
    if (!CellAt(pos.toPoint(), &c, &f)) return;
    if (e->button() == Qt::RightButton) {
        emit RightClick(2, c, f < 1 ? 0 : f, static_cast<int>(ATwipsX(pos.x())), static_cast<int>(ATwipsY(pos.y())));
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    emit DblClick(c, f < 1 ? 0 : f);
    // Opens only if the cursor is on this cell and the DblClick handler has not started an edit
    // itself.
    if (f >= 1 && c >= 1 && c == activaCol_ && f == activaFila_ && !editor_) {
        const TipoCelda tipo = CellType(c, f);
        if (tipo == TipoCelda::Texto || tipo == TipoCelda::Numero) AbrirEditor(nullptr);
        else if (tipo == TipoCelda::Lista) {
            AbrirEditor(nullptr);
            if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) combo->showPopup();
        }
    }
}

void Spread::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 for one notch of an ordinary wheel. One notch up moves -3 steps; smaller
    // deltas divide to 0 and are left to the scroll area.
    const int pasos = e->angleDelta().y() / 120;
    if (pasos == 0) { QAbstractScrollArea::wheelEvent(e); return; }
    DesliceFilas(-3 * pasos);
    e->accept();
}

// --- focus ------------------------------------------------------------------------------------

void Spread::FocoCambiado(QWidget* antes, QWidget* ahora) {
    // The editor's pop-up list is a window of its own, but still ours.
    auto mio = [this](QWidget* w) {
        for (; w; w = w->parentWidget())
            if (w == this) return true;
        return false;
    };
    // Focus passing between the grid and its own editor is inside on both sides, so it raises
    // neither GotFocus nor LostFocus.
    const bool estaba = mio(antes), esta = mio(ahora);
    if (!estaba && esta && !tieneFoco_) {
        tieneFoco_ = true;
        viewport()->update();
        emit GotFocus();
    } else if (estaba && !esta && tieneFoco_) {
        // Leaving the grid confirms the edit, so its Change comes before LostFocus. A refused
        // number is dropped, and the cell keeps its former value.
        if (editor_ && !cerrandoEditor_) {
            bool ok = true;
            ConfirmarEdicion(&ok);
            if (!ok) CancelarEdicion();
        }
        tieneFoco_ = false;
        viewport()->update();
        emit LostFocus();
    }
}

}  // namespace orv
