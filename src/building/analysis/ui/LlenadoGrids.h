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

// The grid's rows become exactly those of the table; `aviso` hears the
// rows as they are set (row of rows).
void LleneGrid(Spread& grid, const TablaResultados& tabla, const AvisoProgreso& aviso = {});

}  // namespace orv::analisis
