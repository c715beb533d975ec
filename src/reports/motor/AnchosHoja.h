// AnchosHoja.h — the widths of the report sheet's columns, found from what
// its texts and pictures ask of them, and the pages its print is laid on.
#pragma once

#include "MedidaLibro.h"

#include "platform/libro/ImpresionLibro.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orv::reportes::hoja {

// What a text or a picture of a row asks of the sheet's columns and of its
// row: of the columns, found on the walk that measures the rows and settled
// once every row is known (AnchosDeHoja); of its row, as the row is
// written.  Widths in pixels (1/96 inch) as MedidaLibro measures a text at
// its size, LetraMedida, without the cell's margins; a picture's as drawn.
struct Pedido {
    std::uint32_t fila = 0;
    int desde = 0, hasta = 0;   // the columns it takes
    bool texto = false;
    bool negrita = false;
    bool numero = false;        // a number field, shown on one line
    float letra = 0;            // the size the page sets the text at
    float ancho = 0;            // of its widest line (of a word's ask, of its widest word)
    float palabra = 0;          // a picture's width
    float alto = 0;             // a picture's height, points
    int lineas = 1;             // of its own
    QString partible;           // a text that may wrap, kept to count its lines
};

// The size a text is set at for a print at `escala`: the page's, or
// larger where the scale would make it smaller than LetraImpresa; rounded
// up to a half point, as the workbook's formats take it.
inline double LetraPuesta(const Pedido& p, double escala) {
    return std::ceil(std::max<double>(p.letra, LetraImpresa / escala) * 2.0) / 2.0;
}

// The width of the text's widest word (its parts between blanks and line
// breaks, a label whole however many hyphens it has), pixels at
// LetraMedida without the cell's margins.
double PalabraMasAncha(MedidaLibro& medida, QStringView texto, bool negrita);

// The columns' widths and the print's pages.
struct AnchosHoja {
    std::vector<double> anchos;   // characters
    double escala = 1.0;          // the print's scale the texts are set for
    // Pages across (when `saltos.saltos` is not empty): the print's scale
    // and the columns each page after the first starts at; otherwise the
    // sheet prints one page wide.
    libro::SaltosDeAncho saltos;
};

// From the columns' widths on the page (`base`, pixels) and the rows'
// asks: each column widened to what a cell ending in it asks at the size
// its texts are set at.  Should the sheet then be wider than the printed
// page (`util` points wide), its print is scaled down to one page wide:
// every text smaller than LetraImpresa there is set larger, as much as the
// scale takes away, and the widths found again, until the scale stays.
// Where it does not stay above EscalaMenor (the words of its texts, whole
// at the size they are set at, together wider than a page), the sheet is
// printed over more pages across at that scale (libro::SaltosEntreColumnas),
// each page starting where it can at a column before which every ask over
// merged cells that the break would cross still fits: those cells end at
// the break, their text on the page it starts on.  Where a page has no
// such column, it breaks before the column that does not fit all the same,
// and the last column each crossed cell keeps is widened to what the cell
// asks: a number or a word is never narrower on paper than it shows.
AnchosHoja AnchosDeHoja(const std::vector<double>& base, const std::vector<Pedido>& pedidos, double util);

// The width of the columns an ask takes, pixels, the sheet's widths
// `anchos` being in characters.
double PixelesDe(const std::vector<double>& anchos, const Pedido& p);

// The room, pixels at LetraMedida with MedidaLibro's margins, that the
// columns of `p` (`anchos`, characters) give its text set at `letra`: the
// width its lines are counted in (MedidaLibro::Lineas, Renglones), for its
// row's height and for its split over rows alike.
double AnchoParaLineas(const Pedido& p, const std::vector<double>& anchos, double letra, MedidaLibro& medida);

// What a cell is set at: its text's size (0: the workbook's) and wrap, and
// the height it asks of its row, points.
struct Asiento {
    bool ajuste = false;
    double letra = 0;
    double alto = 0;
};

// A text's size and whether it wraps, and the height its cell asks of its
// row (a picture's too), once the widths (`anchos`, characters) and the
// print's scale are known: found as each row is written.
Asiento AsientoDe(const Pedido& p, const std::vector<double>& anchos, double escala, MedidaLibro& medida);

// The smallest scale a sheet is printed one page wide at: its texts set at
// most twice their page's size.
inline constexpr double EscalaMenor = 0.5;

}  // namespace orv::reportes::hoja
