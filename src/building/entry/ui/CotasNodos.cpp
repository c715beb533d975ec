// CotasNodos.cpp — the node floor elevations dialog.
#include "CotasNodos.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/TextosEntrada.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ModeloProyecto.h"
#include "store/RangosProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {
// Edits node floor elevations in a grid where row i is node i, and copies them to the model only
// when the user confirms. Until then the edits live in the grid, and CotasModificadas tells
// whether there are any; ProyectoModificado is a separate flag, raised when the model itself
// changes. Fijar saves, clears the first flag and closes. The other ways out reach closeEvent,
// which asks through PreguntaSalvar. With the tank option, row 1 holds a text instead of a number,
// so the cursor, the fill and the copy all pass over it.
const QColor FondoNodo(255, 244, 214);
const QColor ColorBorde(132, 163, 193);
const QString PromptCota = QStringLiteral("Entre la Cota de Piso de los Nodos Seleccionados:    ") +
                           QStringLiteral("\n\n\n\n\n(Cota con 2 Decimales)");
}  // namespace

CotasNodos::CotasNodos(QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    setWindowTitle(QStringLiteral("Cotas de los Nodos"));
    Frame1 = new QGroupBox(QStringLiteral("Cotas de Piso de los Nodos"), this);
    Spread1 = new Spread(Frame1);
    Panel1 = new QWidget(Frame1);
    LSButton8 = new QPushButton(QStringLiteral("Fijar"), Panel1);
    LSButton6 = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    for (QPushButton* b : {LSButton8, LSButton6}) {
        b->setAutoDefault(false);
        b->setMinimumSize(96, 30);
    }
    AsignarEtiqueta(LSButton8, QStringLiteral("Cotas de Piso"));
    LSButton8->setToolTip(QStringLiteral("Fijar las cotas de piso de los nodos. "));
    LSButton6->setToolTip(QStringLiteral(" Cancelar "));
    Tip1 = new OrvToolTip(this);

    auto* botones = new QHBoxLayout(Panel1);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->addWidget(LSButton8);
    botones->addWidget(LSButton6);
    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(Spread1, 1);
    marco->addWidget(Panel1, 0, Qt::AlignHCenter);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);

    // The order matters: closing runs closeEvent, which would ask about saving if the flag were
    // still raised.
    connect(LSButton8, &QPushButton::clicked, this, [this] {
        SalvarCotas();
        CotasModificadas = false;
        close();
    });
    connect(LSButton6, &QPushButton::clicked, this, &QWidget::close);
    connect(Spread1, &Spread::Change, this, [this](int, int) { CotasModificadas = true; });
    connect(Spread1, &Spread::BlockSelected, this, &CotasNodos::LlenarBloque);
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int fila, int, int filaNueva, bool* cancelar) {
        // The tank node takes no elevation: the cursor goes back to row 2.
        if (filaNueva != -1 && filaNueva != fila && Tanque() && filaNueva == 1 && Spread1->MaxRows() >= 2) {
            if (cancelar) *cancelar = true;
            // The move is queued so that it runs once the grid has finished handling the cell
            // change that is being cancelled here, and not in the middle of it.
            QMetaObject::invokeMethod(this, [this] { Spread1->SetActiveCell(2, 2); }, Qt::QueuedConnection);
        }
        Spread1->viewport()->update();
    });
    // Mode and highlight depend on whether the grid has the focus and whether it has rows; the
    // handler below sets them for the grid without focus.
    connect(Spread1, &Spread::GotFocus, this, [this] {
        Spread1->SetOperationMode(0);
        Spread1->SetSelectBlockOptions(4);
        Spread1->SetActiveCellHighlight(Spread1->MaxRows() > 0 ? 2 : 1);
    });
    connect(Spread1, &Spread::LostFocus, this, [this] {
        Spread1->SetOperationMode(Spread1->MaxRows() > 0 ? 2 : 1);
        Spread1->SetActiveCellHighlight(1);
    });

    // Loading.
    AsigneToolTips(this, Tip1);
    ConfigurarSpread();
    ColoquePantalla();
    // Starts on the first row that takes an elevation: row 2 with a tank, otherwise row 1.
    Spread1->SetActiveCell(2, Tanque() && Spread1->MaxRows() >= 2 ? 2 : 1);
    PunteroNormal();
    // Cleared after the loading steps, so that nothing they did to the grid counts as an edit by
    // the user.
    CotasModificadas = false;
    const int ancho = Spread1->ColWidthPixels(0) + Spread1->ColWidthPixels(1) + Spread1->ColWidthPixels(2) + 80;
    resize(qMax(ancho, Panel1->sizeHint().width() + 60), static_cast<int>(Pantalla().height() * 0.85));
}

// No slot of this screen runs while the base destructor takes its controls down.

bool CotasNodos::Tanque() const { return Proyecto().OpcionPresionInicial == 2; }

void CotasNodos::ConfigurarSpread() {
    Spread& s = *Spread1;
    s.SetMaxCols(2);
    s.SetRowHeaderNumbers(true);
    s.SetText(1, 0, QStringLiteral("Nodo"));
    s.SetText(2, 0, QStringLiteral("Cotas de\nPiso (m)"));
    s.SetColWidth(1, 12);
    s.SetColWidth(2, 12);
    s.SetColWidthFitsText(1, true);   // node labels show whole
    // The elevation column takes its limits from the project's range for CotaPiso. LlenarBloque
    // has its answer checked by this same column, so typed and filled values obey one rule.
    ConfigureBloqueRango(s, 2, 2, Todas, Todas, RangoProyecto(CampoProyecto::CotaPiso), AlinCentroH, AlinCentroV);
    s.SetLock(1, Todas, 1, Todas, true);
    s.SetHAlign(1, Todas, 1, Todas, AlinCentroH);
    s.SetVAlign(1, Todas, 1, Todas, AlinCentroV);
    s.SetBackColor(1, Todas, 1, Todas, FondoNodo);
    s.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorBorde, BordeSolido);
    s.SetRowHeight(Todas, 20);
    s.SetRowHeight(0, 24);
    s.SetEditEnterAction(2);
}

void CotasNodos::ColoquePantalla() {
    ModeloProyecto& m = Proyecto();
    // The node list is rebuilt before its count and names are read, so the rows follow the
    // branches now in memory.
    ConstruirNodos(m);
    Spread& s = *Spread1;
    s.SetReDraw(false);
    s.SetMaxRows(m.NumeroNodos);
    for (int i = 1; i <= m.NumeroNodos; ++i) {
        s.SetText(1, i, m.NombreNodo(i));
        if (i == 1 && Tanque()) {
            // Overrides the numeric column set up before, for this one cell. It must run after
            // ConfigurarSpread, whose settings cover the whole column.
            ConfigureColumnasTexto(s, 2, 1, AlinCentroH);
            s.SetLock(2, 1, 2, 1, true);
            s.SetBackColor(2, 1, 2, 1, FondoNodo);
            s.SetText(2, 1, QStringLiteral("H. Tanque"));
        } else {
            // A node that the array does not reach yet shows 0.
            s.SetFloat(2, i, m.CotaPiso.Valido(i) ? m.CotaPiso(i) : 0.0);
        }
    }
    s.SetReDraw(true);
}

// Copies the grid to the model and raises the project flag only if some value really differs, so
// pressing Fijar without changes does not by itself lead to a save question later.
void CotasNodos::SalvarCotas() {
    ModeloProyecto& m = Proyecto();
    const int filas = Spread1->MaxRows();
    // Makes room for every row first, since the loop both reads and writes the entry of each node.
    if (m.CotaPiso.Ultimo() < filas) m.CotaPiso.RedimensionarPreservando(filas);
    bool cambio = false;
    for (int i = 1; i <= filas; ++i) {
        if (i == 1 && Tanque()) continue;   // the tank node keeps its entry
        double v = 0.0;
        if (!Spread1->GetFloat(2, i, &v)) v = 0.0;   // an emptied cell stores 0
        // The comparison uses the rounded value: 12.346 is stored as 12.35, and a second save
        // finds no difference. A model value of 3.456 does differ from 3.46, so it is replaced and
        // counts as a change.
        v = RoundOrv(v, 2);                           // what the cell shows
        if (m.CotaPiso(i) != v) {
            m.CotaPiso(i) = v;
            cambio = true;
        }
    }
    // The elevations now differ from the file: the data screen must ask
    // before closing without saving them.
    if (cambio) m.ProyectoModificado = true;
}

// Acts only on a block that lies wholly in column 2. It keeps asking until the answer is accepted,
// or until the user cancels or leaves it blank.
void CotasNodos::LlenarBloque(int c1, int r1, int c2, int r2) {
    if (c1 == 2 && c2 == 2) {
        if (r1 > r2) std::swap(r1, r2);
        for (;;) {
            const auto respuesta =
                PedirTexto(this, QStringLiteral("Cota de Piso de losa Nodos"), PromptCota, QStringLiteral("0"));
            if (!respuesta || respuesta->trimmed().isEmpty()) break;
            // Finds the first row that can take a number. With a tank, rows 1 to 4 become 2 to 4,
            // while a block of row 1 alone starts at 2, past its end, and the next line leaves
            // without filling.
            const int primera = qMax(1, r1) == 1 && Tanque() ? 2 : qMax(1, r1);
            if (primera > qMin(r2, Spread1->MaxRows())) break;
            // The answer is taken as a typed elevation cell takes it, or
            // refused with that cell's message (range, decimals, ambiguity).
            const NumeroTecleado n = Spread1->RevisarTecleo(2, primera, respuesta->trimmed());
            if (!n.Valido) {
                MsgBox().Mensaje = n.NoEsNumero ? QStringLiteral("Debe entrar un Número...") : n.Mensaje;
                MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error en Cotas de Piso..."),
                               TituloProyectoMiravel, 0, 0, 2);
                // Goes back to the question with nothing written, so a refused answer never leaves
                // a block half filled.
                continue;
            }
            for (int r = primera; r <= qMin(r2, Spread1->MaxRows()); ++r) {
                if (r == 1 && Tanque()) continue;
                Spread1->SetFloat(2, r, n.Valor);
            }
            CotasModificadas = true;
            break;
        }
    }
    Spread1->ClearSelection();
    Spread1->setFocus();
}

// Returns whether the dialog may close. The edit in progress is finished before the flag is
// tested, because that edit may be the only change there is.
bool CotasNodos::PreguntaSalvar() {
    // Nothing typed is lost: what is being typed reaches the elevations first.
    if (!TermineEdiciones(this)) return false;
    if (!CotasModificadas) return true;
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MensajeSalvarCotas, TituloSalvarCotas, TituloProyectoMiravel, 2, 2, 2);
    // Answer 2 keeps the dialog open and 1 copies the grid to the model. Any other answer closes
    // and drops the grid's edits, leaving the model as it was.
    switch (MsgBox().RespuestaMensaje) {
    case 2:
        Spread1->setFocus();
        return false;
    case 1:
        SalvarCotas();
        return true;
    default:
        return true;
    }
}

// Every close that is allowed ends with the result Accepted, even after the edits were dropped, so
// the caller cannot learn from it whether elevations were saved.
void CotasNodos::closeEvent(QCloseEvent* e) {
    if (!PreguntaSalvar()) {
        e->ignore();
        return;
    }
    CotasModificadas = false;
    e->accept();
    QDialog::done(QDialog::Accepted);
}

// QDialog calls reject() on Escape and would hide the dialog without a close event. Going through
// close() brings that path to the save question too. There is no loop, because closeEvent ends
// with done() and not with reject().
void CotasNodos::reject() { close(); }

}  // namespace orv
