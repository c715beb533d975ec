// CeldasSpread.cpp — the cell helpers of the screens' grid set-up.
#include "CeldasSpread.h"

#include "Spread.h"

#include <QFontMetricsF>

#include <cmath>

namespace orv {

namespace {

// Corners go column first, then row. The limits come as Latin-1 text and are stored as strings in
// the cell type, so no number is parsed here. Type and both alignments must be given the same four
// coordinates.
void Numero(Spread& s, int c1, int f1, int c2, int f2, int decimales, int alinH, int alinV,
            bool mostrarMiles, const char* minimo, const char* maximo, bool negativoRojo) {
    CeldaNumero n;
    n.decimales = decimales;
    n.minimo = QString::fromLatin1(minimo);
    n.maximo = QString::fromLatin1(maximo);
    n.mostrarMiles = mostrarMiles;
    n.negativoRojo = negativoRojo;
    s.SetTypeNumber(c1, f1, c2, f2, n);
    s.SetHAlign(c1, f1, c2, f2, alinH);   // unknown codes are ignored there
    s.SetVAlign(c1, f1, c2, f2, alinV);
}

void Texto(Spread& s, int c1, int f1, int c2, int f2, int alinH, int alinV) {
    CeldaTexto t;
    t.longitudMaxima = LongitudMaximaTexto;
    s.SetTypeEdit(c1, f1, c2, f2, t);
    s.SetHAlign(c1, f1, c2, f2, alinH);
    s.SetVAlign(c1, f1, c2, f2, alinV);
}

}  // namespace

// Todas as first and last row makes the setting one for whole columns. `negativos` picks only the
// lower limit; the upper one is the same either way.
void ConfigureCeldaNumero(Spread& s, int colInicial, int colFinal, int decimales, int alinH, int alinV,
                          bool mostrarMiles, bool negativos, bool negativoRojo) {
    Numero(s, colInicial, Todas, colFinal, Todas, decimales, alinH, alinV, mostrarMiles,
           negativos ? kMinimoNegativo : kMinimoPositivo, kMaximoNumero, negativoRojo);
}

// Here both columns come before both rows, while Numero takes column and row by turns. All are
// ints, so a swapped pair would still compile.
void ConfigureBloqueNumero(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal,
                           int decimales, int alinH, int alinV, bool mostrarMiles, bool negativos,
                           bool negativoRojo) {
    Numero(s, colInicial, filaInicial, colFinal, filaFinal, decimales, alinH, alinV, mostrarMiles,
           negativos ? kMinimoNegativo : kMinimoPositivo, kMaximoNumero, negativoRojo);
}

// Both limits are made with the field's own number of decimals, the same number the cells get.
// `negativoRojo` keeps the default of CeldaNumero.
void ConfigureBloqueRango(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal,
                          const RangoCampo& rango, int alinH, int alinV) {
    CeldaNumero n;
    n.decimales = rango.Decimales;
    n.minimo = LimiteCelda(rango.Minimo, rango.Decimales);
    n.maximo = LimiteCelda(rango.Maximo, rango.Decimales);
    n.mostrarMiles = true;
    s.SetTypeNumber(colInicial, filaInicial, colFinal, filaFinal, n);
    s.SetHAlign(colInicial, filaInicial, colFinal, filaFinal, alinH);
    s.SetVAlign(colInicial, filaInicial, colFinal, filaFinal, alinV);
}

void ConfigureCeldaNumeroPositivo(Spread& s, int colInicial, int colFinal, int decimales, uint8_t alinH,
                                  uint8_t alinV) {
    Numero(s, colInicial, Todas, colFinal, Todas, decimales, alinH, alinV, true, kMinimoPositivo,
           kMaximoPositivo, false);
}

// One column and one row serve as both corners, so a plain row number sets a single cell.
void ConfigureColumnasTexto(Spread& s, int col, int fila, int alinH) {
    Texto(s, col, fila, col, fila, alinH, AlinCentroV);
}

void ConfigureBloqueTexto(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal, int alinH,
                          int alinV) {
    Texto(s, colInicial, filaInicial, colFinal, filaFinal, alinH, alinV);
}

// A change at (1, 5) goes to (2, 5), and one at (2, 5) to (1, 6). Other columns set the Enter
// action again, since a change in the pair leaves it at 0.
void AvanceTrasCambio(Spread& s, int col, int fila) {
    if (col != 1 && col != 2) {
        s.SetEditEnterAction(2);
        return;
    }
    // The label pair is typed across: the move is made here, so Enter itself
    // moves no further.
    s.SetEditEnterAction(0);
    // With 10 rows, a change at (2, 10) moves nowhere, as row 11 would be past the last.
    if (col == 1)
        s.SetActiveCell(2, fila);
    else if (fila + 1 <= s.MaxRows())
        s.SetActiveCell(1, fila + 1);
}

// Rounded up so that a fraction is not cut off: an advance of 338.4 gives 339.
int AnchoEtiquetaEntera(const QFont& fuente) {
    return static_cast<int>(std::ceil(QFontMetricsF(fuente).horizontalAdvance(QString(30, QLatin1Char('W')))));
}

// The width is measured once, from the font row 1 has at the time of the call, plus 8: a measure
// of 339 gives 347.
void ColumnaEtiquetasEntera(Spread& s, int col) {
    s.SetColWidthFitsText(col, true);
    s.SetColWrapsText(col, AnchoEtiquetaEntera(s.CellFont(col, 1)) + 8);
}

void ColumnaTextoEnvuelto(Spread& s, int col) { s.SetColWrapsText(col, 1); }

}  // namespace orv
