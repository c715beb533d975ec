// CeldasSpread.h — the five cell helpers the screens use to lay out their
// grids, so that every table shows numbers and texts alike: number cells
// with fixed limits and the locale's separators, text cells of up to 32000
// characters.  Ranges count columns and rows from 1; a row of -1 means every
// row.  An alignment code other than 0, 1 or 2 leaves that alignment as it
// was.
#pragma once

#include <cstdint>

#include "platform/RangoCampo.h"

class QFont;

namespace orv {

class Spread;

// Limits of the number cells, as texts in the program's own form.
inline constexpr const char* kMaximoNumero = "9999999999.99";
inline constexpr const char* kMaximoPositivo = "99999999.99";
inline constexpr const char* kMinimoNegativo = "-9999999999.99";
inline constexpr const char* kMinimoPositivo = "0.00";

// Whole columns first..last become number cells.  `mostrarMiles` shows the
// thousands separator; `negativos` lowers the minimum to "-9999999999.99";
// `negativoRojo` draws negative values in red.
void ConfigureCeldaNumero(Spread& s, int colInicial, int colFinal, int decimales, int alinH, int alinV,
                          bool mostrarMiles, bool negativos, bool negativoRojo);

// The same for the block of cells.
void ConfigureBloqueNumero(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal,
                           int decimales, int alinH, int alinV, bool mostrarMiles, bool negativos,
                           bool negativoRojo);

// The block becomes number cells of a field's range rule: its limits and
// decimals, thousands shown.
void ConfigureBloqueRango(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal,
                          const RangoCampo& rango, int alinH, int alinV);

// Whole columns of positive numbers, "0.00" to "99999999.99", thousands shown.
void ConfigureCeldaNumeroPositivo(Spread& s, int colInicial, int colFinal, int decimales, uint8_t alinH,
                                  uint8_t alinV);

// The cell (col, fila), or the whole column when fila is -1, becomes a text
// cell of 32000 characters, vertically centred.
void ConfigureColumnasTexto(Spread& s, int col, int fila, int alinH);

// The block becomes text cells of 32000 characters.
void ConfigureBloqueTexto(Spread& s, int colInicial, int colFinal, int filaInicial, int filaFinal, int alinH,
                          int alinV);

// A column of node labels, or of texts made of them, that shows each one
// whole however long the network lets it be: it grows with its texts up to
// the width of 30 of the widest letter, and past that its texts wrap onto
// lines (the rows grow with Spread::AjusteAltosFilas).
void ColumnaEtiquetasEntera(Spread& s, int col);
// The width, in pixels of `fuente`, past which such a label wraps.
int AnchoEtiquetaEntera(const QFont& fuente);
// A column of long texts (lists of labels) that keeps its width and wraps
// its texts onto lines within it.
void ColumnaTextoEnvuelto(Spread& s, int col);

// Where Enter takes the user after a change to cell (col, fila) of a data
// grid whose columns 1 and 2 hold a row's pair of node labels: from the start
// label to the end label, from the end label to the next row's start label
// (the last row stays); in every other column down the column.  A grid's
// change handler calls it with the cell the user just changed; a grid with
// no editable label columns keeps Enter action 2 (down) instead.
void AvanceTrasCambio(Spread& s, int col, int fila);

}  // namespace orv
