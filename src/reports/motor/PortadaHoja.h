// PortadaHoja.h — a cover page on a grid of the sheet's own: a column
// edge wherever the page has a frame's side, a band's side, a rule's end
// or a text's box side, a row edge wherever it has their tops and bottoms,
// so that the sheet draws the frames as the borders of blocks of cells,
// the band as their fill, the rule as their border and each text in the
// cells of its box, where the page draws them.
#pragma once

#include "ExportacionFlujo.h"

#include <optional>
#include <vector>

namespace orv::reportes::flujo {

// The sides of a page's frame (a box drawn around several texts, a cover's)
// a cell of the sheet lies on, as its borders there: the frame is drawn
// round the block of cells it covers.
struct LadosMarco {
    Caja::Regla izquierda, derecha, arriba, abajo;
    bool Alguno() const { return izquierda.con || derecha.con || arriba.con || abajo.con; }
};

struct PortadaHoja {
    std::vector<double> xs, ys;   // the grid's edges, points on the page, ascending
    // A text in the cells of its box: its row, its first and last column.
    struct Texto {
        const Trazo* t = nullptr;
        int fila = 0, desde = 0, hasta = 0;
    };
    std::vector<Texto> textos;
    // A frame's block of cells, and a rule along the top of a run of a
    // row's cells.
    struct Bloque {
        int fila0 = 0, fila1 = 0, desde = 0, hasta = 0;   // inclusive
        Caja::Regla linea;
    };
    std::vector<Bloque> marcos, reglas;
    int Filas() const { return static_cast<int>(ys.size()) - 1; }
    int Columnas() const { return static_cast<int>(xs.size()) - 1; }
};

// The grid of page `pg` (all its texts, the program's line at its foot
// too) from the page's margin `margen` on, when the page is a cover the
// grid can draw as the page does: a frame round its texts, no header,
// footer or picture, each text's box the height of one row of the grid,
// no field cut to its box (a cell would cut it too, with no mark).
// Nothing otherwise.
std::optional<PortadaHoja> PortadaEnRejilla(const Pagina& pg, double margen);

// The height of row `fila` of the grid, points.  An office program shows
// each row a whole number of pixels tall (three quarters of a point): each
// row's edge at the pixel nearest to the page's, so that the rows'
// roundings never add up down the page.
double AltoEnRejilla(const PortadaHoja& g, int fila);

// The cells of row `fila` of the grid of the cover `pg`, left to right, a
// run of columns each: a text in the cells of its box, with the fill the
// page has under it; an empty cell that shows a fill of the page (the
// band's), a frame's side or the rule along its top.  Each with the sides
// of the frames it lies on (a frame inside a frame has columns and rows of
// its own between the two, so each side is drawn).
struct CeldaPortada {
    const Trazo* t = nullptr;   // none: an empty cell
    int desde = 0, hasta = 0;
    Caja caja;
    LadosMarco lados;
};
std::vector<CeldaPortada> CeldasDeFila(const PortadaHoja& g, const Pagina& pg, int fila);

}  // namespace orv::reportes::flujo
