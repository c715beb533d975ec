// DatosAcueductoGrids.cpp — the tramo grid (Spread1) and the node grid
// (Spread2) of the network data screen: set-up, fills from the model, cell
// edits into the model, block fills by input box, inserting and deleting a
// tramo, the tramo check and the node rebuild.
//
// Units: lengths, elevations and levels m; diameters in the unit of
// OpcionDiametroAcu; demands l/s; C dimensionless (16-bit in the model).
#include "DatosAcueducto.h"

#include "EstadoPantallasAcu.h"

#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/NumeracionNodos.h"
#include "aqueduct/RangosAcueducto.h"
#include "aqueduct/VerificacionRed.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {

namespace {

// The hexadecimal value beside each colour holds the same bytes in blue, green, red order: 255,
// 244, 214 is FF F4 D6 and reads &HD6F4FF.
const QColor ColorEtiqueta(255, 244, 214);   // &HD6F4FF
const QColor ColorConsumo(236, 241, 226);    // &HE2F1EC
const QColor ColorConexiones(233, 226, 245); // &HF5E2E9
const QColor ColorContorno(132, 163, 193);   // &HC1A384

// Headings take two rows. With `ambas` the text of `arriba` spans both and `abajo` is ignored;
// otherwise `abajo` (mostly the unit) goes on the second row.
void Cabecera(Spread& s, int col, const QString& arriba, const QString& abajo, bool ambas = false) {
    s.SetText(col, FilaEncabezado, arriba);
    if (ambas)
        s.AddCellSpan(col, FilaEncabezado, 1, 2);
    else
        s.SetText(col, FilaEncabezado + 1, abajo);
}

void Contorno(Spread& s, int col) { s.SetCellBorder(col, Todas, col, Todas, BordeContorno, ColorContorno, BordeSolido); }

// Whole column `col` becomes a number cell of the field's range rule.
void CeldaCampo(Spread& s, int col, CampoAcu campo, int alinH) {
    // Decimals and limits come from the same rule that DentroDeRango is asked about later for this
    // field, so what the cell accepts and what the edit handlers accept must stay tied to `campo`.
    // Passing another field here would let the two disagree.
    const RangoCampo& r = RangoAcu(campo);
    CeldaNumero n;
    n.decimales = r.Decimales;
    n.minimo = LimiteCelda(r.Minimo, r.Decimales);
    n.maximo = LimiteCelda(r.Maximo, r.Decimales);
    n.mostrarMiles = campo != CampoAcu::CoeficienteC;
    s.SetTypeNumber(col, Todas, col, Todas, n);
    s.SetHAlign(col, Todas, col, Todas, alinH);
    s.SetVAlign(col, Todas, col, Todas, AlinCentroV);
}

// The field of each number column of the two grids.
constexpr CampoAcu kCampoTramo[] = {CampoAcu::Longitud, CampoAcu::Diametro, CampoAcu::CoeficienteC, CampoAcu::Demanda};
// Both tables are indexed by grid column: the tramo table from column 3, this one from column 2.
// Tramo column 5 gives index 2, CoeficienteC; node column 3 gives index 1, CotaTerreno. A column
// that moves in a grid must move here too, and callers check the column before they index.
constexpr CampoAcu kCampoNodo[] = {CampoAcu::ConsumoMedio, CampoAcu::CotaTerreno, CampoAcu::CotaBombaEstanque};

// The number in a cell; an emptied cell reads as 0.
double NumeroCelda(const Spread& s, int col, int fila) {
    // A cell that cannot be read as a number, or holds an infinite or NaN value, also gives 0. A
    // caller for whom blank and 0 differ has to look at the cell's text first, as CambioCeldaNodo
    // does for the ground elevation.
    double v = 0;
    if (!s.GetFloat(col, fila, &v) || !std::isfinite(v)) return 0;
    return v;
}

}  // namespace

// Builds headings, widths, cell types, locks and colours of both grids and leaves them without
// rows; ColoquePantalla puts the data in afterwards. The fill flag stays up throughout, so that
// nothing written here is taken as an edit, and is simply lowered at the end, not restored to its
// earlier value.
void DatosAcueducto::ConfigurarSpread() {
    llenando_ = true;
    for (Spread* s : {Spread1, Spread2}) {
        s->SetReDraw(false);
        s->SetMaxRows(0);
        s->SetMaxCols(6);
        s->SetColHeaderRows(2);
        s->SetRowHeaderNumbers(true);
        s->SetText(0, FilaEncabezado, QStringLiteral("No"));
        s->AddCellSpan(0, FilaEncabezado, 1, 2);
        // Enter goes down a column of numbers; across the label pair of the
        // tramo grid once a label is typed (CambioCeldaTramo).
        s->SetEditEnterAction(2);
    }
    // Tramo grid.
    Spread& t = *Spread1;
    Cabecera(t, 1, QStringLiteral("Ramal"), QStringLiteral("( I )"));
    t.SetText(2, FilaEncabezado + 1, QStringLiteral("( J )"));
    // The spans are given as columns, then rows: here the word "Ramal" covers the two label
    // columns on one heading row, while ( I ) and ( J ) stay apart below it.
    t.AddCellSpan(1, FilaEncabezado, 2, 1);
    Cabecera(t, 3, QStringLiteral("Longitud"), QStringLiteral("m"));
    Cabecera(t, 4, QStringLiteral("Diámetro"), UnidadDiametroAcu(m_.OpcionDiametroAcu));
    Cabecera(t, 5, QStringLiteral("Hansen - William"), QStringLiteral("C"));
    Cabecera(t, 6, QStringLiteral("Consumo"), QStringLiteral("lps"));
    t.SetColWidth(0, 4.62);
    t.SetColWidth(1, 11);
    t.SetColWidth(2, 11);
    for (int c = 3; c <= 6; ++c) t.SetColWidth(c, 13);
    ColumnaEtiquetasEntera(t, 1);   // node labels show whole, however long
    ColumnaEtiquetasEntera(t, 2);
    ConfigureColumnasTexto(t, 1, Todas, AlinIzquierda);
    ConfigureColumnasTexto(t, 2, Todas, AlinIzquierda);
    // The limits of the number columns are the fields' range rule, the one
    // the block fills, the save and the load use.
    CeldaCampo(t, 3, CampoAcu::Longitud, AlinDerecha);
    CeldaCampo(t, 4, CampoAcu::Diametro, AlinCentroH);
    CeldaCampo(t, 5, CampoAcu::CoeficienteC, AlinDerecha);
    CeldaCampo(t, 6, CampoAcu::Demanda, AlinDerecha);
    // Whole numbers from 0 to 99999999, used further down for the count of connected tramos in
    // node column 5, which has no range rule among the fields.
    CeldaNumero entero;
    entero.decimales = 0;
    entero.minimo = QStringLiteral("0");
    entero.maximo = QStringLiteral("99999999");
    // Option 2 is consumption per node, so the tramo demand column is hidden. AplicarOpcionesGrids
    // repeats this when the option is applied again; both places must agree.
    t.SetColHidden(6, m_.OpcionConsumo == 2);
    t.SetBackColor(1, Todas, 2, Todas, ColorEtiqueta);
    t.SetBackColor(6, Todas, 6, Todas, ColorConsumo);
    for (int c : {1, 2, 6}) Contorno(t, c);

    // Node grid.
    Spread& n = *Spread2;
    Cabecera(n, 1, QStringLiteral("Nodo"), {}, true);
    Cabecera(n, 2, QStringLiteral("Consumo"), QStringLiteral("Medio lps"));
    Cabecera(n, 3, QStringLiteral("Cota Terreno"), QStringLiteral("m"));
    Cabecera(n, 4, QStringLiteral("Cota Tanque/"), QStringLiteral("Bomba m"));
    Cabecera(n, 5, QStringLiteral("Ramales Conectados"), {}, true);
    Cabecera(n, 6, QStringLiteral("Dirección Asumido del Flujo en los Ramales"), {}, true);
    n.SetColWidth(0, 4.62);
    n.SetColWidth(1, 10);
    for (int c = 2; c <= 4; ++c) n.SetColWidth(c, 12);
    n.SetColWidth(5, 10);
    n.SetColWidth(6, 45);
    ColumnaEtiquetasEntera(n, 1);
    ColumnaTextoEnvuelto(n, 6);   // the tramos that meet there, each read whole
    ConfigureColumnasTexto(n, 1, Todas, AlinIzquierda);
    ConfigureColumnasTexto(n, 6, Todas, AlinIzquierda);
    CeldaCampo(n, 2, CampoAcu::ConsumoMedio, AlinCentroH);
    CeldaCampo(n, 3, CampoAcu::CotaTerreno, AlinDerecha);
    CeldaCampo(n, 4, CampoAcu::CotaBombaEstanque, AlinDerecha);
    n.SetTypeNumber(5, Todas, 5, Todas, entero);
    n.SetHAlign(5, Todas, 5, Todas, AlinCentroH);
    // Columns 1, 5 and 6 show what the node rebuild works out from the tramos, so they are locked.
    // Column 2 is not locked here: its lock depends on the consumption option and is set by
    // AplicarOpcionesGrids.
    n.SetLock(1, Todas, 1, Todas, true);
    n.SetLock(5, Todas, 6, Todas, true);
    n.SetBackColor(1, Todas, 1, Todas, ColorEtiqueta);
    n.SetBackColor(5, Todas, 5, Todas, ColorConexiones);
    n.SetBackColor(6, Todas, 6, Todas, ColorEtiqueta);
    Contorno(n, 1);
    Contorno(n, 5);

    for (Spread* s : {Spread1, Spread2}) {
        // Mode 1 is also what AlPerderFoco gives to a grid without rows, the state both grids are
        // in at this point.
        s->SetOperationMode(1);
        s->SetRowHeight(Todas, 20);
        s->SetRowHeight(FilaEncabezado, 16);
        s->SetRowHeight(FilaEncabezado + 1, 16);
        s->SetReDraw(true);
    }
    llenando_ = false;
}

// Puts the whole model on the screen. It also writes to the model: an option or coefficient that
// is still 0 gets its default, without raising DatosAcueductoModificados, so opening a network
// does not by itself count as an edit.
void DatosAcueducto::ColoquePantalla() {
    llenando_ = true;
    Text1->setText(m_.ProyectoAcueducto);
    Text2->setText(m_.CalculistaAcueducto);
    Text3->setText(m_.ClienteAcueducto);
    Text4->setText(m_.ComentarioAcueducto);
    // An invalid date shows as today's; the model's date is left as it was.
    Date1->setDate(m_.FechaAcueducto.isValid() ? m_.FechaAcueducto : QDate::currentDate());

    // The default is stored and not merely shown, because AplicarOpcionesGrids and the edit
    // handlers read the option from the model and not from the radio buttons.
    if (m_.OpcionConsumo == 0) m_.OpcionConsumo = 1;
    (m_.OpcionConsumo == 2 ? Option2 : Option1)->setChecked(true);
    if (m_.OpcionDiametroAcu == 0) m_.OpcionDiametroAcu = 1;
    (m_.OpcionDiametroAcu == 3 ? Option5 : m_.OpcionDiametroAcu == 2 ? Option4 : Option3)->setChecked(true);
    // Has to follow the two option defaults above, since it reads both from the model for the
    // lock, the hidden column and the unit.
    AplicarOpcionesGrids();
    if (m_.CoeficienteCAcu == 0) m_.CoeficienteCAcu = 100;
    Long1->FijarValor(m_.CoeficienteCAcu);
    if (m_.CasoPorcentaje == 0) m_.CasoPorcentaje = 1;
    (m_.CasoPorcentaje == 2 ? Option7 : Option6)->setChecked(true);
    // The percentage is open to typing except in case 2, where no equivalent length is taken; its
    // stored value is still shown.
    Double1->setEnabled(m_.CasoPorcentaje != 2);
    Double1->FijarValor(m_.DeltaPorcentaje);
    Double2->FijarValor(m_.FactorQMax);
    Double3->FijarValor(m_.FactorIncendio);
    Double4->FijarValor(m_.LitrosIncendio);

    AjusteTramos(m_);
    const int nt = std::max<int>(m_.NumeroTramos, 0);
    Long2->FijarValor(nt);
    Spread1->SetReDraw(false);
    // Going through 0 rows drops the rows of whatever was shown before, so that nothing of a
    // longer or different network survives in the grid.
    Spread1->SetMaxRows(0);
    Spread1->SetMaxRows(nt);
    for (int i = 1; i <= nt; ++i) LleneFilaTramo(i);
    Spread1->SetReDraw(true);
    llenando_ = false;
    // The node grid comes last because its contents are derived from the tramos. LleneNodos raises
    // the fill flag for itself, so lowering it just before is harmless to that fill.
    RecalculeNodos();
}

void DatosAcueducto::AplicarOpcionesGrids() {
    // Consumption per node: the node column opens and the tramo column hides.
    Spread2->SetLock(2, Todas, 2, Todas, m_.OpcionConsumo != 2);
    // The tramo demand column and the node consumption column are never open together: option 2
    // opens the node's and hides this one, any other value does the reverse.
    Spread1->SetColHidden(6, m_.OpcionConsumo == 2);
    Spread1->SetText(4, FilaEncabezado + 1, UnidadDiametroAcu(m_.OpcionDiametroAcu));
}

// Copies one tramo from the model to its row; grid rows and model arrays both count from 1. It
// does not touch the fill flag, so the caller must raise it first, or CambioCeldaTramo would take
// these writes for typing.
void DatosAcueducto::LleneFilaTramo(int i) {
    Spread& s = *Spread1;
    s.SetText(1, i, m_.InicioTramo[i]);
    s.SetText(2, i, m_.FinalTramo[i]);
    s.SetFloat(3, i, m_.LongitudTramo[i]);
    s.SetFloat(4, i, m_.DiametroTramo[i]);
    s.SetInteger(5, i, m_.CoeficienteCTramo[i]);
    s.SetFloat(6, i, m_.DemandaTramo[i]);
}

// Applies the count standing in Long2 to the model, then refills the tramo grid and rebuilds the
// nodes. Tramos are passed the general coefficient as their C. Block fills also come through here
// to redraw their result, so the call is more than a repaint: it applies the count and raises the
// modified flag.
void DatosAcueducto::ColoqueDatosRamales() {
    CambieNumeroTramos(m_, Long2->Valor(), m_.CoeficienteCAcu);
    const int nt = std::max<int>(m_.NumeroTramos, 0);
    llenando_ = true;
    // Shows the count the model ended up with, in case it is not the one typed.
    Long2->FijarValor(nt);
    Spread1->SetReDraw(false);
    Spread1->SetMaxRows(0);
    Spread1->SetMaxRows(nt);
    for (int i = 1; i <= nt; ++i) LleneFilaTramo(i);
    Spread1->SetReDraw(true);
    llenando_ = false;
    RecalculeNodos();
    m_.DatosAcueductoModificados = true;
}

// The opposite way of LleneFilaTramo: reads the rows back into the model. A cell that breaks its
// rule is skipped and the model keeps its earlier value there. Neither the node rebuild nor the
// modified flag is done here; that is left to the caller.
void DatosAcueducto::ActualizeTramos() {
    // Only rows present on both sides are read: with 12 tramos in the model and 10 rows in the
    // grid, tramos 11 and 12 stay untouched.
    const int nt = std::min<int>(std::max<int>(m_.NumeroTramos, 0), Spread1->MaxRows());
    AjusteTramos(m_);
    for (int i = 1; i <= nt; ++i) {
        // A label the network cannot keep never reaches the model either.
        for (auto [col, destino] : {std::pair{1, &m_.InicioTramo[i]}, std::pair{2, &m_.FinalTramo[i]}})
            if (const QString t = EtiquetaTecleada(Spread1->GetText(col, i), EtiquetaAcueducto); EtiquetaValida(t)) *destino = t;
        // A value outside its field's rule never reaches the model (the edit refused it).
        auto tome = [&](int col, double& destino) {
            const double v = NumeroCelda(*Spread1, col, i);
            if (DentroDeRango(kCampoTramo[col - 3], v)) destino = v;
        };
        tome(3, m_.LongitudTramo[i]);
        tome(4, m_.DiametroTramo[i]);
        // C goes through its own conversion because the model keeps it in 16 bits, not as a double
        // like the other three columns.
        std::int16_t c = 0;
        if (CoeficienteDesdeNumero(NumeroCelda(*Spread1, 5, i), c)) m_.CoeficienteCTramo[i] = c;
        tome(6, m_.DemandaTramo[i]);
    }
}

// Takes one typed tramo cell into the model. The order matters: range and label are checked while
// the model still holds the old row, then the value is stored, then the node totals are checked
// with it in place, and only an accepted edit rebuilds the nodes, marks the network modified and
// moves the cursor on.
void DatosAcueducto::CambioCeldaTramo(int col, int fila) {
    // Leaves out the program's own fills, heading rows and rows beyond the model's tramos, whose
    // index would fall outside the arrays.
    if (llenando_ || fila < 1 || fila > m_.NumeroTramos) return;
    AjusteTramos(m_);
    if (col >= 3 && col <= 6 && RechaceFueraDeRango(Spread1, col, fila, kCampoTramo[col - 3])) return;
    if ((col == 1 || col == 2) && RechaceEtiqueta(col, fila)) return;
    // What the edit replaces, should the node totals refuse it.
    const QString inicio = m_.InicioTramo[fila], fin = m_.FinalTramo[fila];
    const double demanda = m_.DemandaTramo[fila];
    switch (col) {
        case 1: m_.InicioTramo[fila] = EtiquetaTecleada(Spread1->GetText(1, fila), EtiquetaAcueducto); break;
        case 2: m_.FinalTramo[fila] = EtiquetaTecleada(Spread1->GetText(2, fila), EtiquetaAcueducto); break;
        case 3: m_.LongitudTramo[fila] = NumeroCelda(*Spread1, 3, fila); break;
        case 4: m_.DiametroTramo[fila] = NumeroCelda(*Spread1, 4, fila); break;
        case 5: CoeficienteDesdeNumero(NumeroCelda(*Spread1, 5, fila), m_.CoeficienteCTramo[fila]); break;
        case 6: m_.DemandaTramo[fila] = NumeroCelda(*Spread1, 6, fila); break;
        default: return;
    }
    // A demand (or a label that joins a tramo to another node) that would
    // carry a node's total past its rule is refused here, where it is
    // typed, and not later in the node's locked cell.
    if (col == 1 || col == 2 || col == 6) {
        // The check reads the model, so the new value has to be there already; a refusal therefore
        // puts back label I, label J and demand together, whichever of them was typed. Giving
        // `fila` twice limits the check to this tramo, where a block fill gives its first and
        // last.
        if (const QString motivo = ConsumoNodoFueraDeRango(m_, fila, fila); !motivo.isEmpty()) {
            m_.InicioTramo[fila] = inicio;
            m_.FinalTramo[fila] = fin;
            m_.DemandaTramo[fila] = demanda;
            llenando_ = true;
            LleneFilaTramo(fila);
            llenando_ = false;
            AvisoError(motivo, QStringLiteral("Valor fuera de Rango..."));
            return;
        }
    }
    RecalculeNodos();
    Modificado();
    AvanceTrasCambio(*Spread1, col, fila);
}

// Takes one typed node cell into the model. Unlike a tramo edit it does not rebuild the nodes,
// since connections depend on the tramos alone. The locked columns 1, 5 and 6 end in the default
// branch and do not mark the network modified.
void DatosAcueducto::CambioCeldaNodo(int col, int fila) {
    if (llenando_ || fila < 1 || fila > m_.NumeroNodosAcu) return;
    if (col >= 2 && col <= 4 && RechaceFueraDeRango(Spread2, col, fila, kCampoNodo[col - 2])) return;
    switch (col) {
        case 2: m_.ConsumoMedioNodo[fila] = NumeroCelda(*Spread2, 2, fila); break;
        case 3:
            // An emptied cell leaves the elevation not given, as a new node has it.
            if (Spread2->GetText(3, fila).trimmed().isEmpty()) VacieCotaTerreno(m_, fila);
            else FijeCotaTerreno(m_, fila, NumeroCelda(*Spread2, 3, fila));
            break;
        case 4: {
            double v = 0;
            const QString texto = Spread2->GetText(4, fila).trimmed();
            if (!texto.isEmpty()) v = NumeroCelda(*Spread2, 4, fila);
            m_.CotaBombaEstanqueNodo[fila] = v;
            // A level of 0 stands for none given: typing 0 stores 0 and leaves the cell blank,
            // just as LleneFilaNodo shows it on the next fill. The flag keeps this clearing from
            // coming back as another edit.
            if (v == 0) {
                llenando_ = true;
                Spread2->SetText(4, fila, QString());
                llenando_ = false;
            }
            break;
        }
        default: return;
    }
    Modificado();
}

void DatosAcueducto::AvisoFueraDeRango(CampoAcu campo, double v) {
    const bool c = campo == CampoAcu::CoeficienteC;
    AvisoError(MensajeFueraDeRango(campo, v),
               c ? QStringLiteral("Coeficiente de Hazen-Williams...") : QStringLiteral("Valor fuera de Rango..."));
}

bool DatosAcueducto::RechaceFueraDeRango(Spread* grid, int col, int fila, CampoAcu campo) {
    // A value outside the field's rule (an emptied C cell reads as 0) is
    // refused with its message; the row shows the model's values again.
    const double v = NumeroCelda(*grid, col, fila);
    if (DentroDeRango(campo, v)) return false;
    // The model has not been written yet, so refilling the row from it brings back the value
    // before the edit. This is done before the message opens, and the caller must stop when the
    // result is true.
    llenando_ = true;
    if (grid == Spread1) LleneFilaTramo(fila);
    else LleneFilaNodo(fila);
    llenando_ = false;
    AvisoFueraDeRango(campo, v);
    return true;
}

// Must run before the typed label is stored, because the refill takes the old label from the
// model. `col == 1` tells the message which end of the tramo is meant.
bool DatosAcueducto::RechaceEtiqueta(int col, int fila) {
    if (EtiquetaValida(Spread1->GetText(col, fila).trimmed())) return false;
    llenando_ = true;
    LleneFilaTramo(fila);
    llenando_ = false;
    AvisoError(MensajeEtiquetaNoValida(EtiquetaAcueducto, col == 1, fila), TituloEtiquetaNoValida());
    return true;
}

bool DatosAcueducto::FijeLongitudTramo(int tramo, double longitud) {
    // The tramo has to exist both in the model and as a grid row, since both are written below.
    if (tramo < 1 || tramo > m_.NumeroTramos || tramo > Spread1->MaxRows()) return false;
    if (!DentroDeRango(CampoAcu::Longitud, longitud)) return false;
    llenando_ = true;
    // Written under the fill flag, so that the cell is not handled as typing: no node rebuild and
    // no cursor move. The model and the modified flag are therefore set by hand afterwards.
    Spread1->SetFloat(3, tramo, longitud);
    llenando_ = false;
    AjusteTramos(m_);
    m_.LongitudTramo[tramo] = longitud;
    m_.DatosAcueductoModificados = true;
    return true;
}

// ---- block fills ----

void DatosAcueducto::BloqueSeleccionado(Spread* grid, int c1, int f1, int c2, int f2) {
    struct Relleno { const char* pregunta; const char* titulo; };
    // Asks for one value and writes it to the selected rows of a single column, the one where the
    // selection starts; `c2` is not used, so a block over columns 4 to 6 of the tramo grid fills
    // only the diameters.
    const bool tramos = grid == Spread1;
    Relleno r{nullptr, nullptr};
    if (tramos) {
        if (c1 == 4) r = {"Entre el Nuevo Diámetro:", "Diametro de los Tramos"};
        else if (c1 == 5) r = {"Entre el Coeficiente C:", "Coeficiente de Hazen-Williams"};
        else if (c1 == 6) r = {"Entre el Consumo Medio de los Tramos:", "Consumo Medio de los Tramos"};
    } else {
        // Node consumption can be filled only when it is entered per node, matching the lock on
        // that column. Columns without a question, such as labels, lengths and tank or pump
        // levels, leave `r` empty.
        if (c1 == 2 && m_.OpcionConsumo == 2) r = {"Entre el Cosumo Medio (lps):", "Consumo Medio de los Nodos"};
        else if (c1 == 3) r = {"Entre la Cota del Nodo (m):", "Cota de los Nodos"};
    }
    auto fin = [grid] { grid->ClearSelection(); };
    if (!r.pregunta) {
        if (tramos) RecalculeNodos();
        fin();
        return;
    }
    const auto respuesta = PedirTexto(this, QString::fromUtf8(r.titulo),
                                      QStringLiteral("\n\n\n\n\n") + QString::fromUtf8(r.pregunta));
    const QString texto = respuesta ? respuesta->trimmed() : QString();
    // Cancelling and accepting an empty text end alike: the selection is cleared and nothing is
    // written.
    if (texto.isEmpty()) {
        fin();
        return;
    }
    double v = 0;
    if (!OrvNumeroBase::Interpretar(texto, v)) {
        // A text that reads as two numbers says so, with both readings.
        QString ambiguo;
        double x = 0;
        LeerNumeroTecleado(texto, x, &ambiguo);
        MsgBox().Mensaje = ambiguo.isEmpty() ? QStringLiteral("¡Debe Entrar un Número!") : ambiguo;
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error en el Número..."), TituloMensajesMiravel, 0, 0, 2);
        fin();
        return;
    }
    const int filas = grid->MaxRows();
    // A first row below 1 means the whole column. Otherwise the rows are put in ascending order,
    // so a selection dragged from 7 up to 3 gives 3 to 7; with first row 4 and last row 0 the fill
    // runs from 4 to the end of the grid.
    const int desde = f1 < 1 ? 1 : std::min(f1, f2 < 1 ? f1 : f2);
    const int hasta = f1 < 1 || f2 < 1 ? filas : std::max(f1, f2);
    // 0 fills nothing.  Any other value is taken as a cell of the column
    // takes it when typed, or refused with that cell's message (its range,
    // its decimals): a fill never rounds one number into another.
    if (v != 0) {
        // The first row to be filled stands for all of them, as cell types are set by whole
        // column. The value the cell would take replaces the one read before, and `escribir` is
        // worked out from it afterwards.
        const NumeroTecleado n = grid->RevisarTecleo(c1, std::max(1, desde), texto);
        if (!n.Valido) {
            AvisarNumeroRechazado(n.Mensaje);
            fin();
            return;
        }
        v = n.Valor;
    }
    bool escribir = v != 0;
    std::int16_t c = 0;
    const double valor = v;
    if (tramos) {
        // A value outside the column's rule is refused with its message:
        // nothing is written, the previous values stay.
        if (escribir && !DentroDeRango(kCampoTramo[c1 - 3], valor)) {
            AvisoFueraDeRango(kCampoTramo[c1 - 3], v);
            fin();
            return;
        }
        if (c1 == 5 && escribir) CoeficienteDesdeNumero(v, c);
        if (escribir) {
            AjusteTramos(m_);
            // The grid's range is cut to the model's tramos before any array is indexed.
            const int primera = std::max(1, desde), ultima = std::min<int>(hasta, m_.NumeroTramos);
            // A copy of all the demands, taken before the loop: the node totals can only be
            // checked once the new values are in the model, and a refusal then puts every one
            // back.
            const Arreglo<double> demandas = m_.DemandaTramo;
            for (int i = primera; i <= ultima; ++i) {
                if (c1 == 4) m_.DiametroTramo[i] = valor;
                else if (c1 == 5) m_.CoeficienteCTramo[i] = c;
                else m_.DemandaTramo[i] = valor;
            }
            // A demand that would carry a node's total past its rule is
            // refused as a whole: the tramos keep their demands.
            if (c1 == 6) {
                if (const QString motivo = ConsumoNodoFueraDeRango(m_, primera, ultima); !motivo.isEmpty()) {
                    m_.DemandaTramo = demandas;
                    AvisoError(motivo, QStringLiteral("Valor fuera de Rango..."));
                    fin();
                    return;
                }
            }
            // The loop above wrote only to the model; this refills the rows from it, and rebuilds
            // the nodes.
            ColoqueDatosRamales();
        }
        m_.DatosAcueductoModificados = true;
        RecalculeNodos();
    } else {
        if (valor != 0 && !DentroDeRango(kCampoNodo[c1 - 2], valor)) {
            AvisoFueraDeRango(kCampoNodo[c1 - 2], v);
            fin();
            return;
        }
        if (valor != 0) {
            // Here the cells are written one by one beside the model, under the fill flag, so that
            // CambioCeldaNodo does not run for each. No rebuild is needed, as the tramos have not
            // changed.
            llenando_ = true;
            grid->SetReDraw(false);
            for (int k = std::max(1, desde); k <= std::min<int>(hasta, m_.NumeroNodosAcu); ++k) {
                if (c1 == 2) m_.ConsumoMedioNodo[k] = valor;
                else FijeCotaTerreno(m_, k, valor);
                grid->SetFloat(c1, k, valor);
            }
            grid->SetReDraw(true);
            llenando_ = false;
            m_.DatosAcueductoModificados = true;
        }
    }
    fin();
}

// ---- insert and delete ----

void DatosAcueducto::Insertar() {
    // With no tramos there is no row to insert before, so the focus goes to the count, where the
    // first ones are created.
    if (m_.NumeroTramos == 0) {
        Long2->setFocus();
        return;
    }
    if (m_.NumeroTramos >= MaximoTramosAcu) {
        // No question that could not be carried out: the network is full.
        AvisoError(QStringLiteral("La Red tiene %1 Ramales, el Máximo que Admite...\nNo se Puede Insertar otro Ramal.")
                       .arg(OrvNumeroBase::Formatear(MaximoTramosAcu, 0)),
                   QStringLiteral("Insertar Ramal en la Red..."));
        Spread1->setFocus();
        return;
    }
    Spread1->SetOperationMode(2);
    // The upper limit is at least 1 because std::clamp needs its lower limit not to exceed the
    // upper one, even with an empty grid. An active row of 0 becomes 1.
    std::int32_t fila = std::clamp(Spread1->ActiveRow(), 1, std::max(1, Spread1->MaxRows()));
    MsgBox().Mensaje = QStringLiteral("Insertar un Nuevo Ramal en la Posición: ( %1 )").arg(fila);
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Insertar Ramal en la Red..."), TituloMensajesMiravel, 1, 1, 1);
    if (MsgBox().RespuestaMensaje == 1) InsertarTramo(fila);
    Spread1->SetOperationMode(0);
    Spread1->setFocus();
}

// The model inserts first, and if it refuses, the grid is left alone. `posicion` goes to the model
// by name and is then used for the grid row, so both work on the same place.
void DatosAcueducto::InsertarTramo(std::int32_t& posicion) {
    if (!InserteTramo(m_, posicion, m_.CoeficienteCAcu)) return;
    const int nt = m_.NumeroTramos;
    llenando_ = true;
    Long2->FijarValor(nt);
    Spread1->SetReDraw(false);
    // The grid grows before the row is inserted, so that the last tramo has somewhere to move:
    // with 5 tramos and position 3 the count becomes 6, a row opens at 3 and is filled from the
    // model.
    Spread1->SetMaxRows(nt);
    Spread1->InsertRows(posicion, 1);
    LleneFilaTramo(posicion);
    Spread1->SetReDraw(true);
    llenando_ = false;
    RecalculeNodos();
    Spread1->SetActiveCell(1, posicion);
    m_.DatosAcueductoModificados = true;
}

void DatosAcueducto::Eliminar() {
    if (m_.NumeroTramos == 0) {
        Long2->setFocus();
        return;
    }
    Spread1->SetOperationMode(0);
    const int fila = std::clamp(Spread1->ActiveRow(), 1, std::max(1, Spread1->MaxRows()));
    MsgBox().Mensaje = QStringLiteral("El Ramal ( %1 ) Sera Eliminado...\nEsta Ustad Seguro de Eliminar el Ramal?").arg(fila);
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Eliminar el Ramal..."), TituloMensajesMiravel, 1, 0, 2);
    // The model is asked to delete only after the user accepts, and the grid follows only if the
    // model did delete; otherwise rows and tramos would no longer match.
    if (MsgBox().RespuestaMensaje == 1 && EliminarTramo(m_, fila)) {
        llenando_ = true;
        Spread1->SetReDraw(false);
        // The chosen row goes before the count shrinks. The other way round, the shorter count
        // would cut off the last tramo's row instead.
        Spread1->DeleteRows(fila, 1);
        Spread1->SetMaxRows(m_.NumeroTramos);
        Spread1->SetReDraw(true);
        Long2->FijarValor(m_.NumeroTramos);
        llenando_ = false;
        RecalculeNodos();
        m_.DatosAcueductoModificados = true;
    }
    Spread1->setFocus();
    PunteroNormal();
}

void DatosAcueducto::MenuTramos(int col, int fila) {
    if (fila < 1 || col < 0 || fila > Spread1->MaxRows()) return;
    // Insertar and Eliminar work on the active row, so the row under the pointer is made active
    // first. A click on the row number, column 0, goes to column 1. Closing the menu without a
    // choice runs neither.
    Spread1->SetActiveCell(std::max(1, col), fila);
    QMenu menu(this);
    QAction* insertar = menu.addAction(QStringLiteral("Insertar un Ramal"));
    menu.addSeparator();
    QAction* eliminar = menu.addAction(QStringLiteral("Eliminar un Ramal"));
    QAction* elegida = menu.exec(QCursor::pos());
    if (elegida == insertar) Insertar();
    else if (elegida == eliminar) Eliminar();
}

// ---- focus ----

void DatosAcueducto::AlGanarFoco(Spread* grid) {
    grid->SetOperationMode(0);
    grid->SetSelectBlockOptions(5);   // whole columns and blocks, not whole rows
}

// A grid with rows goes to mode 2 when it loses the focus, an empty one back to the mode of its
// set-up; AlGanarFoco returns either to mode 0.
void DatosAcueducto::AlPerderFoco(Spread* grid) { grid->SetOperationMode(grid->MaxRows() > 0 ? 2 : 1); }

// ---- check and node rebuild ----

void DatosAcueducto::VerifiqueRamales(bool nombrarCotasVacias) {
    // The `orv::` is needed: without it the name would find this method instead of the free
    // function that checks the model.
    ResultadoVerificacion r = orv::VerifiqueRamales(m_);
    // Replaces the whole notice with the one about levels below the ground, so that blank
    // elevations are not listed to a user who is just on the way to fill them in.
    if (!nombrarCotasVacias) r.Aviso = AvisoNivelesBajoTerreno(m_);
    if (r.Beep) QApplication::beep();
    if (!r.Mensaje.isEmpty()) {
        MsgBox().Mensaje = r.Mensaje;
        MostrarMensaje(MsgBox().Mensaje, r.Encabezado, r.Titulo, 0, 0, 2);
    }
    if (r.ErrorRamales == 1) {
        if (r.Fila >= 1 && r.Fila <= Spread1->MaxRows()) {
            Spread1->SetActiveCell(r.Columna, r.Fila);
            Spread1->ShowCell(r.Columna, r.Fila);
        }
        // Set on a fault but never cleared here: a caller that reads it to decide whether to go on
        // must put it to 0 before the call.
        ErrorRamales = 1;
        return;
    }
    // A notice, not a fault: the check passes and the caller goes on.
    if (!r.Aviso.isEmpty()) {
        MsgBox().Mensaje = r.Aviso;
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Verificando la Red..."), TituloMensajesMiravel, 0, 0, 2);
    }
}

void DatosAcueducto::RecalculeNodos() {
    // Rebuilds the nodes in the model from the tramos and then shows them. Every change to tramo
    // labels, demands or count has to end here, or the node grid would show the former network. It
    // does not raise the modified flag; the edits that call it do.
    const ResultadoNodos r = orv::RecalculeNodos(m_);
    if (!r.Error.isEmpty()) {
        MsgBox().Mensaje = r.Error;
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Verificando la Red..."), TituloMensajesMiravel, 0, 0, 2);
    }
    // Runs even after an error, so the grid shows whatever nodes the model now holds, and before
    // the notice, so the user reads it with the new nodes in view.
    LleneNodos();
    Spread1->AjusteAltosFilas();   // the tramos' labels may have changed
    // Data that a label change dropped, or a node that it left without
    // data, are told where the change is typed.
    if (!r.Aviso.isEmpty()) {
        MsgBox().Mensaje = r.Aviso;
        MostrarMensaje(MsgBox().Mensaje, EncabezadoDatosNodos, TituloMensajesZuruvodera, 0, 0, 2);
    }
}

void DatosAcueducto::AjusteColumnaNodos() {
    Spread& s = *Spread2;
    int otras = 0;
    // Adds columns 0 to 5, the row numbers included; the strict comparison leaves out column 6,
    // the one being sized.
    for (int c = 0; c < s.MaxCols(); ++c)
        if (!s.ColHidden(c)) otras += s.ColWidthPixels(c);
    const double avance = std::max(1.0, QFontMetricsF(s.font()).horizontalAdvance(QLatin1Char('0')));
    // Widths are counted in characters the size of a "0", hence the division, with at least 1
    // pixel to avoid dividing by zero. With 900 pixels of view, 500 taken and 7 per digit, (900 -
    // 500 - 8) / 7 gives 56. With 700 it gives 27, and the minimum of 45 applies.
    const double ancho = (s.viewport()->width() - otras - 6 - 2) / avance;
    s.SetColWidth(6, std::max(45.0, std::floor(ancho)));
    // Column 6 wraps its text, so a new width changes how many lines each row needs.
    s.AjusteAltosFilas();
}

void DatosAcueducto::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    AjusteColumnaNodos();
}

void DatosAcueducto::LleneNodos() {
    const int nn = std::max<int>(m_.NumeroNodosAcu, 0);
    // The earlier value is restored instead of lowering the flag, so a fill already under way in a
    // caller stays protected after this one ends.
    const bool antes = llenando_;
    llenando_ = true;
    Spread& s = *Spread2;
    s.SetReDraw(false);
    s.SetMaxRows(0);
    s.SetMaxRows(nn);
    for (int k = 1; k <= nn; ++k) LleneFilaNodo(k);
    s.AjusteAltosFilas();
    s.SetReDraw(true);
    llenando_ = antes;
}

void DatosAcueducto::LleneFilaNodo(int k) {
    Spread& s = *Spread2;
    s.SetText(1, k, m_.NombreNodoAcu[k]);
    s.SetFloat(2, k, m_.ConsumoMedioNodo[k]);
    // An elevation not given shows as blank, which keeps it apart from a real elevation of 0 m.
    if (CotaTerrenoVacia(m_, k))
        s.SetText(3, k, QString());
    else
        s.SetFloat(3, k, m_.CotaTerrenoNodo[k]);
    // Only levels above 0 are shown; 0 means that the node has none.
    if (m_.CotaBombaEstanqueNodo[k] > 0)
        s.SetFloat(4, k, m_.CotaBombaEstanqueNodo[k]);
    else
        s.SetText(4, k, QString());
    // The count and the description are checked for a valid index first, as these arrays may not
    // reach node k; the row then shows 0 and an empty text.
    s.SetInteger(5, k, m_.NumeroConexionesNodo.Valido(k) ? m_.NumeroConexionesNodo[k] : 0);
    s.SetText(6, k, m_.DescripcionNodo.Valido(k) ? m_.DescripcionNodo[k] : QString());
}

}  // namespace orv
