// LlenadoGrids.h — hands the layouts and the fills of the results tables
// (building/analysis/tablas) to the grid widget.  A fill replaces the grid's
// rows entirely: values, single-cell colours, joined cells and lines of an
// earlier fill never stay behind.
#pragma once

#include "building/analysis/tablas/DefinicionGrids.h"
#include "building/analysis/tablas/TablaResultados.h"
#include "platform/Progreso.h"

namespace orv {
class Spread;
}

namespace orv::analisis {

// Header rows, joins, widths, cell types, locks, column colours, frozen
// columns, borders and row heights of one grid.
void ConfigureGrid(Spread& grid, const DefinicionGrid& definicion);

// The grid's rows become exactly those of the table, which is used up: a
// column the grid can take as it stands goes over whole (its slots and
// texts move, nothing is copied), any other cell by cell.  `aviso` hears
// the cells as they are set (cell of cells, a column at a time).
void LleneGrid(Spread& grid, TablaResultados&& tabla, const AvisoProgreso& aviso = {});

}  // namespace orv::analisis
