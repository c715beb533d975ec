// AnalisisACUGrids.cpp — the two grids of the network results screen.
//
// Tramo grid (Spread1), one row per tramo: labels I and J; real and
// calculation length (m); diameter (unit of OpcionDiametroAcu); C; flow
// (l/s, empty when it rounds to 0.000); velocity (m/s); head loss (m); loss
// per 1000 m of calculation length (m).  Node grid (Spread2), one row per
// node: label; ground elevation (m); demand of the case and net inflow
// (l/s); piezometric level (m, empty when exactly 0); pressure head = level
// - ground (m), with the lowest and the highest pressure marked; tramos at
// the node and their list.  Both are filled in bulk with redraw frozen.
#include "AnalisisACU.h"

#include "aqueduct/EdicionAcueducto.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Ventanas.h"

#include <QStyle>

#include <algorithm>

namespace orv {

namespace {

const QColor ColorEtiqueta(255, 244, 214);
const QColor ColorConexiones(233, 226, 245);
const QColor ColorContorno(132, 163, 193);
const QColor ColorCongelada(158, 182, 206);
const QColor ColorMinima(228, 235, 214);
const QColor ColorMaxima(250, 216, 216);

void Cabecera(Spread& s, int col, const QString& arriba, const QString& abajo) {
    s.SetText(col, FilaEncabezado, arriba);
    s.SetText(col, FilaEncabezado + 1, abajo);
}

// Every column in view beside long labels: the grids never narrower than
// their columns (and the rows' scroll bar) while the screen has room, so
// the window widens instead of hiding columns behind a sideways bar.
void AnchoSinColumnasOcultas(QWidget& ventana, Spread& visible, Spread& otra) {
    int pide = 0;
    for (Spread* s : {&visible, &otra}) {
        const int barra = std::max(16, s->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, s));
        pide = std::max(pide, s->ContentSize().width() + barra + 4);
    }
    // What lies beside the grid in the window: its margins and frame.
    const int alrededor = ventana.isVisible() ? std::max(0, ventana.frameGeometry().width() - visible.width()) : 64;
    const int ancho = std::min(pide, Pantalla().width() - alrededor);
    visible.setMinimumWidth(ancho);
    otra.setMinimumWidth(ancho);
}

}  // namespace

void AnalisisACU::ConfigurarSpread() {
    // Tramo grid.
    Spread& t = *Spread1;
    t.SetReDraw(false);
    t.SetMaxRows(0);
    t.SetMaxCols(10);
    t.SetColHeaderRows(2);
    t.SetRowHeaderNumbers(true);
    t.SetText(0, FilaEncabezado, QStringLiteral("No"));
    t.AddCellSpan(0, FilaEncabezado, 1, 2);
    Cabecera(t, 1, QStringLiteral("Ramal"), QStringLiteral("( I )"));
    t.SetText(2, FilaEncabezado + 1, QStringLiteral("( J )"));
    t.AddCellSpan(1, FilaEncabezado, 2, 1);
    Cabecera(t, 3, QStringLiteral("Longitud"), QStringLiteral("Real m"));
    Cabecera(t, 4, QStringLiteral("Longitud"), QStringLiteral("Cálculo m"));
    Cabecera(t, 5, QStringLiteral("Diámetro"), UnidadDiametroAcu(m_.OpcionDiametroAcu));
    Cabecera(t, 6, QStringLiteral("Hansen-W"), QStringLiteral("C"));
    Cabecera(t, 7, QStringLiteral("Caudal "), QStringLiteral("lps"));
    Cabecera(t, 8, QStringLiteral("Velocidad"), QStringLiteral("m/s"));
    Cabecera(t, 9, QStringLiteral("Pérdidas"), QStringLiteral("m"));
    Cabecera(t, 10, QStringLiteral("HF / 1000"), QStringLiteral("m"));
    t.SetColWidth(1, 10);
    t.SetColWidth(2, 10);
    for (int c = 3; c <= 10; ++c) t.SetColWidth(c, 12);
    ColumnaEtiquetasEntera(t, 1);   // node labels show whole, however long
    ColumnaEtiquetasEntera(t, 2);
    ConfigureColumnasTexto(t, 1, Todas, AlinIzquierda);
    ConfigureColumnasTexto(t, 2, Todas, AlinIzquierda);
    ConfigureCeldaNumero(t, 3, 4, 2, AlinDerecha, AlinCentroV, true, false, false);
    ConfigureCeldaNumero(t, 5, 5, 3, AlinCentroH, AlinCentroV, true, false, false);
    CeldaNumero entero;
    entero.decimales = 0;
    entero.minimo = QStringLiteral("0");
    entero.maximo = QStringLiteral("99999999");
    t.SetTypeNumber(6, Todas, 6, Todas, entero);
    t.SetHAlign(6, Todas, 6, Todas, AlinCentroH);
    ConfigureCeldaNumero(t, 7, 7, 3, AlinDerecha, AlinCentroV, true, true, true);
    ConfigureCeldaNumero(t, 8, 8, 2, AlinDerecha, AlinCentroV, true, true, true);
    ConfigureCeldaNumero(t, 9, 10, 3, AlinDerecha, AlinCentroV, true, true, true);
    t.SetColsFrozen(2);
    t.SetBackColor(1, Todas, 2, Todas, ColorEtiqueta);
    t.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorContorno, BordeSolido);
    t.SetCellBorder(2, Todas, 2, Todas, BordeContorno, ColorContorno, BordeSolido);
    t.SetCellBorder(2, Todas, 2, Todas, BordeDerecho, ColorCongelada, BordeSolido);
    t.SetLock(1, Todas, 10, Todas, true);

    // Node grid: one header row of two-line texts.
    Spread& n = *Spread2;
    n.SetReDraw(false);
    n.SetMaxRows(0);
    n.SetMaxCols(8);
    n.SetColHeaderRows(1);
    n.SetRowHeaderNumbers(true);
    const char* cabeceras[] = {"No", "Nodo", "Cota del\nTerreno m", "Demanda\nReal m", "Demanda de\nCálculo m",
                               "Cota\nPiezométrica m", "Presión en\nel Nodo m", "Ramales Conectados", "Descripción"};
    for (int c = 0; c <= 8; ++c) n.SetText(c, FilaEncabezado, QString::fromUtf8(cabeceras[c]));
    n.SetColWidth(1, 10);
    for (int c = 2; c <= 6; ++c) n.SetColWidth(c, 13);
    n.SetColWidth(7, 10);
    n.SetColWidth(8, 47);
    ColumnaEtiquetasEntera(n, 1);
    ColumnaTextoEnvuelto(n, 8);   // the tramos that meet there, each read whole
    ConfigureColumnasTexto(n, 1, Todas, AlinIzquierda);
    ConfigureColumnasTexto(n, 8, Todas, AlinIzquierda);
    ConfigureCeldaNumero(n, 2, 2, 2, AlinDerecha, AlinCentroV, true, false, false);
    ConfigureCeldaNumero(n, 3, 4, 3, AlinDerecha, AlinCentroV, true, false, false);
    ConfigureCeldaNumero(n, 5, 6, 2, AlinDerecha, AlinCentroV, true, true, false);
    n.SetTypeNumber(7, Todas, 7, Todas, entero);
    n.SetHAlign(7, Todas, 7, Todas, AlinCentroH);
    n.SetColsFrozen(1);
    n.SetBackColor(1, Todas, 1, Todas, ColorEtiqueta);
    n.SetBackColor(7, Todas, 7, Todas, ColorConexiones);
    n.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorContorno, BordeSolido);
    n.SetCellBorder(7, Todas, 7, Todas, BordeContorno, ColorContorno, BordeSolido);
    n.SetCellBorder(1, Todas, 1, Todas, BordeDerecho, ColorCongelada, BordeSolido);
    n.SetLock(1, Todas, 8, Todas, true);
    n.SetOperationMode(1);

    for (Spread* s : {Spread1, Spread2}) s->SetRowHeight(Todas, 20);
    t.SetRowHeight(FilaEncabezado, 16);
    t.SetRowHeight(FilaEncabezado + 1, 16);
    n.SetRowHeight(FilaEncabezado, 32);
    t.SetReDraw(true);
    n.SetReDraw(true);
}

void AnalisisACU::ColoquePantalla() {
    const int nt = std::max<int>(m_.NumeroTramos, 0);
    Spread& t = *Spread1;
    const bool r1 = t.ReDraw();
    t.SetReDraw(false);
    t.SetMaxRows(0);
    t.SetMaxRows(nt);
    for (int i = 1; i <= nt; ++i) {
        t.SetText(1, i, m_.InicioTramo[i]);
        t.SetText(2, i, m_.FinalTramo[i]);
        t.SetFloat(3, i, m_.LongitudTramo[i]);
        t.SetFloat(4, i, m_.LongitudCalculo[i]);
        t.SetFloat(5, i, m_.DiametroTramo[i]);
        t.SetInteger(6, i, m_.CoeficienteCTramo[i]);
        if (!CaudalEnBlanco(m_.CaudalTramo[i])) t.SetFloat(7, i, m_.CaudalTramo[i]);
        t.SetFloat(8, i, m_.VelocidadTramo[i]);
        t.SetFloat(9, i, m_.PerdidaTramo[i]);
        t.SetFloat(10, i, PerdidaPorMil(m_, i));
    }
    t.AjusteAltosFilas();
    t.SetReDraw(r1);

    const int nn = std::max<int>(m_.NumeroNodosAcu, 0);
    Spread& n = *Spread2;
    const bool r2 = n.ReDraw();
    n.SetReDraw(false);
    n.SetMaxRows(0);   // the marks of the previous calculation go with the rows
    n.SetMaxRows(nn);
    for (int i = 1; i <= nn; ++i) {
        n.SetText(1, i, m_.NombreNodoAcu[i]);
        n.SetFloat(2, i, m_.CotaTerrenoNodo[i]);
        n.SetFloat(3, i, m_.DemandaNodo[i] * 1000);
        n.SetFloat(4, i, m_.CaudalNodo[i]);
        if (m_.CotaPiezometrica[i] != 0) n.SetFloat(5, i, m_.CotaPiezometrica[i]);
        n.SetFloat(6, i, m_.CotaPiezometrica[i] - m_.CotaTerrenoNodo[i]);
        n.SetInteger(7, i, m_.NumeroConexionesNodo.Valido(i) ? m_.NumeroConexionesNodo[i] : 0);
        n.SetText(8, i, m_.DescripcionNodo.Valido(i) ? m_.DescripcionNodo[i] : QString());
    }
    // The minimum first, then the maximum: a node that is both shows the maximum.
    const int minima = m_.NodoPresionMinima, maxima = m_.NodoPresionMaxima;
    if (minima >= 1 && minima <= nn) {
        n.SetBackColor(6, minima, 6, minima, ColorMinima);
        n.SetCellBorder(6, minima, 6, minima, BordeContorno, ColorContorno, BordeSolido);
    }
    if (maxima >= 1 && maxima <= nn) {
        n.SetBackColor(6, maxima, 6, maxima, ColorMaxima);
        n.SetCellBorder(6, maxima, 6, maxima, BordeContorno, ColorContorno, BordeSolido);
    }
    n.AjusteAltosFilas();
    n.SetReDraw(r2);
    AnchoSinColumnasOcultas(*this, t, n);
}

}  // namespace orv
