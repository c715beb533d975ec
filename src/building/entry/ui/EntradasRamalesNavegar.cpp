// EntradasRamalesNavegar.cpp — row order and branch navigation: the row
// moves, the branch list and its typed entry counts, the step buttons with
// their auto-repeat, the branch search and the print button.  A change of
// branch keeps the project data screen in step (its branch grid row, its
// branch button and, while "Gráficos" is ticked, its preview).
#include "EntradasRamales.h"

#include "DatosRamales.h"
#include "VistaRamal.h"
#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/ValidacionEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Ventanas.h"
#include "store/ModeloProyecto.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/MsgBox.h"
#include "store/ui/ReporteGeneral.h"

#include <QCheckBox>
#include <QPushButton>

#include <cmath>

namespace orv {

void PantallaEntradasRamal::MoverFilas(int tipo) {
    ConfirmeEdicion();
    Spread& s = *Spread1;
    s.SetOperationMode(0);
    const int r = s.ActiveRow(), c = std::max(1, s.ActiveCol()), n = s.MaxRows();
    bool movida = false;
    s.SetReDraw(false);
    if (n >= 1 && r >= 1 && r <= n) {
        switch (tipo) {
        case 1:   // to the first position
            if (r > 1) {
                s.SetMaxRows(n + 1);
                s.InsertRows(1, 1);
                s.MoveRowRange(r + 1, r + 1, 1);
                s.DeleteRows(r + 1, 1);
                s.SetMaxRows(n);
                s.SetActiveCell(c, 1);
                movida = true;
            }
            break;
        case 2:   // up
            if (r > 1) {
                s.SwapRowRange(r, r, r - 1);
                s.SetActiveCell(c, r - 1);
                movida = true;
            }
            break;
        case 3:   // down
            if (r < n) {
                s.SwapRowRange(r, r, r + 1);
                s.SetActiveCell(c, r + 1);
                movida = true;
            }
            break;
        case 4:   // to the last position
            if (r < n) {
                s.SetMaxRows(n + 1);
                s.MoveRowRange(r, r, n + 1);
                s.DeleteRows(r, 1);
                s.SetMaxRows(n);
                s.SetActiveCell(c, n);
                movida = true;
            }
            break;
        default: break;
        }
    }
    s.SetReDraw(true);
    if (movida) {
        SalvarRamal();
        Proyecto().ProyectoModificado = true;
    }
    s.setFocus();
}

void PantallaEntradasRamal::LleneRamales() {
    const ModeloProyecto& m = Proyecto();
    Spread& r = *Spread2;
    const int n = std::max<int>(0, m.NumeroRamales);
    r.SetReDraw(false);
    r.SetMaxRows(n);
    for (int i = 1; i <= n; ++i) {
        r.SetText(1, i, m.NodoI.Valido(i) ? m.NodoI(i) : QString());
        r.SetText(2, i, m.NodoJ.Valido(i) ? m.NodoJ(i) : QString());
        const int k = NumeroEntradas(m, t_.Clase, i);
        if (k > 0) r.SetInteger(3, i, k);
        else r.SetText(3, i, QString());
    }
    r.SetReDraw(true);
    AjusteAnchoLista();
}

void PantallaEntradasRamal::CambioCuenta(int col, int fila) {
    Spread& r = *Spread2;
    if (col != 3 || fila < 1 || fila > r.MaxRows()) return;
    double x = 0;
    int v = 0;
    if (!r.GetText(3, fila).trimmed().isEmpty() && r.GetFloat(3, fila, &x) && std::isfinite(x))
        v = static_cast<int>(std::clamp(std::round(x), 0.0, 1.0e6));
    // The count is held to the positions the model keeps per branch: no
    // entry is accepted beyond them, and none is dropped without a word.
    if (v > MaximoEntradasTecleadas) {
        v = MaximoEntradasTecleadas;
        r.SetInteger(3, fila, v);
        Aviso(QStringLiteral("Un Ramal Admite a lo Sumo ") + QString::number(MaximoEntradasTecleadas) +
                  (t_.Clase == ClaseEntrada::Piezas ? QStringLiteral(" Piezas Sanitarias...")
                                                    : QStringLiteral(" Conexiones...")),
              TituloValorFueraRango);
    }
    // The row typed is the branch shown: the grid follows the count.
    if (fila == RamalMostrado()) {
        const int antes = Spread1->MaxRows();
        Spread1->SetMaxRows(v);
        for (int k = antes + 1; k <= v; ++k) VacieFila(k);
    }
    if (v == 0) r.SetText(3, fila, QString());
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
}

void PantallaEntradasRamal::CambioRamal(int fila, int filaNueva) {
    if (filaNueva == -1 || filaNueva == fila || filaNueva < 1 || filaNueva > Spread2->MaxRows()) return;
    // What was being typed belongs to the branch being left.
    if (Spread1->IsEditing()) Spread1->SetActiveCell(Spread1->ActiveCol(), Spread1->ActiveRow());
    if (SalvarPendiente == 1) {
        SalvarRamal();
        Proyecto().ProyectoModificado = true;
    }
    const int b = filaNueva;
    if (DatosRamales* d = datos_.data()) {
        d->Spread1->SetActiveCell(1, b);
        d->LRamal->setText(QStringLiteral("Ramal ") + QString::number(b));
        if (d->Check5->isChecked() && d->Vista) d->Vista->Refresque(b);
    }
    Entrada().RamalActual = static_cast<std::int16_t>(b);
    LSButton8->setText(QStringLiteral("Ramal ") + QString::number(b));
    ColoquePantalla(b);
    Spread1->SetActiveCell(1, 1);
}

void PantallaEntradasRamal::IrARamal(int ramal) {
    Spread2->SetActiveCell(3, ramal);   // its leave-cell event shows the branch
}

void PantallaEntradasRamal::PasoRamal(bool siguiente) {
    ConfirmeEdicion();
    const int a = Spread2->ActiveRow();
    if (siguiente && a < Proyecto().NumeroRamales && a < Spread2->MaxRows()) IrARamal(a + 1);
    else if (!siguiente && a >= 2) IrARamal(a - 1);
}

void PantallaEntradasRamal::BuscarRamal() {
    ConfirmeEdicion();
    EstadoDialogos& e = DialogosComunes();
    (t_.Clase == ClaseEntrada::Piezas ? Spread2 : Spread1)->SetOperationMode(0);
    e.NumeroRamalBuscado = static_cast<std::int16_t>(Spread2->ActiveRow());
    e.BusquedaAceptada = false;
    MostrarBuscarPartida(this);
    if (e.BusquedaAceptada) {
        e.BusquedaAceptada = false;
        if (e.NumeroRamalBuscado == Spread2->ActiveRow()) {
            Spread2->setFocus();
            return;
        }
        const int n = std::clamp(static_cast<int>(e.NumeroRamalBuscado), 1, std::max(1, Spread2->MaxRows()));
        if (Spread2->MaxRows() >= 1) {
            IrARamal(n);
            if (RamalMostrado() != n) ColoquePantalla(RamalMostrado());
        }
        e.NumeroRamalBuscado = 0;
    }
    if (Spread1->MaxRows() >= 1) Spread1->SetActiveCell(1, 1);
    Spread1->setFocus();
}

void PantallaEntradasRamal::Imprimir() {
    ConfirmeEdicion();
    // The report prints the project as last saved.
    if (auto& imprimir = AbridorImpreGeneral())
        imprimir(this, t_.Clase == ClaseEntrada::Piezas ? 6 : 7);
    else
        AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloProyectoMiravel);
    PunteroNormal();
}

}  // namespace orv
