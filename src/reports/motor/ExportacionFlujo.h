// ExportacionFlujo.h — a laid-out page as rows and cells, shared by the
// writers of the flow formats (HTML, RTF and the spreadsheet).
#pragma once

#include "Documento.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <vector>

namespace orv::reportes::flujo {

struct FilaTexto {
    double y = 0;
    std::vector<const Trazo*> celdas;   // texts and pictures, by x
};

bool EsImagen(const Trazo& t);

// A filled or boxed rectangle with some area: a band under titles, the
// fill of a marked cell, a legend's swatch.
bool EsCaja(const Trazo& t);

bool EnZona(const Trazo& t, bool conEncabezado, bool conPie);

// A box with no text on it (its own cell in the flow formats): a swatch.
bool CajaSola(const Pagina& pg, const Trazo& caja);

// How far under the top of a picture or a box the texts of its row may
// start (points): a cell's box is drawn from the top of its row, its text a
// little lower.
inline constexpr double ArribaDeLaFila = 4.0;

// The texts of a page grouped in rows by their top edge, top to bottom; a
// picture (and, with `conCajas`, a box with no text on it) joins the row of
// texts it stands in, of its own part of the page (header, body, footer):
// the row that starts just under its top, or else the last row that starts
// above it.
std::vector<FilaTexto> Filas(const Pagina& pg, bool conEncabezado, bool conPie, bool conCajas = false);

// The runs of rows of one part of the page (its header, its body, its
// footer), rows [desde, hasta): each is laid out on a grid of its own, so
// that the edges of the header's texts never split the body's columns.
struct Tramo {
    std::size_t desde = 0, hasta = 0;
};
std::vector<Tramo> Tramos(const std::vector<FilaTexto>& filas);
std::vector<FilaTexto> FilasDe(const std::vector<FilaTexto>& filas, const Tramo& tramo);

// The height of row i as on the page, in points: to the top of the next
// row; the last one down to the bottom of its tallest cell.
double AltoFila(const std::vector<FilaTexto>& filas, std::size_t i);
// The height of a row's own cells: from its top to the bottom of its
// tallest cell.
double AltoPropio(const FilaTexto& fila);

// Where a row is taller than its own cells by more than this (points: the
// room before the footer, between two parts of the page), that room is not
// the row's: the flow formats give it a row of its own, so that the cells,
// their borders and the rule under them end where the page ends them.
inline constexpr double HuecoBajoCelda = 3.0;

// The fill and the box a cell of the flow formats shows: of the boxes
// drawn under the point, the fill of the last one; a box around the cell
// itself (as wide as the cell) gives its border; the cell's own fill and
// border come on top.
struct Caja {
    bool conFondo = false;
    QRgb fondo = qRgb(255, 255, 255);
    bool conBorde = false;
    QRgb borde = qRgb(0, 0, 0);
    // A rule the page draws along the cell's top or bottom edge (a row's
    // rule, the rule that closes a table or a block), as its border there.
    struct Regla {
        bool con = false;
        QRgb color = qRgb(0, 0, 0);
        float grosor = 0.5f;   // points
    };
    Regla arriba, abajo;
};

// The horizontal lines of a page as rules of its rows: a line under a row
// of texts (down to the next row of its part of the page) is that row's
// bottom rule; a line above the first row of its part, or at the very top
// of a row, is its top rule.  Each with where it runs across the page.
// The rules that stand on their own (ReglasSueltas) are no row's where the
// writer draws them itself (`sueltasAparte`); a writer that cannot keeps
// them as the rules of their rows.
struct ReglaFila {
    double desde = 0, hasta = 0;   // points
    Caja::Regla regla;
    double y = 0;                  // where it runs down the page, points
};
struct ReglasFila {
    std::vector<ReglaFila> arriba, abajo;
};
std::vector<ReglasFila> Reglas(const Pagina& pg, const std::vector<FilaTexto>& filas, bool sueltasAparte = true);

// The rules of `reglas` that run along a cell from x0 to x1 (points) become
// its borders.
void PongaReglas(Caja& caja, const ReglasFila& reglas, double x0, double x1);

// The frames of a page: boxes drawn with a border and no fill around
// several of its texts (a cover's frame), which no cell can draw; the flow
// formats draw them over the page where the page has them.
std::vector<const Trazo*> Marcos(const Pagina& pg);

// The bands of a page: boxes filled and not bordered behind texts that
// leave a side of the box free (the band behind a cover's titles), which
// the rows' cells can draw only in pieces, one per row, and not beside
// the texts where no cell reaches; a writer that can draws each as one
// block where the page has it.
std::vector<const Trazo*> Bandas(const Pagina& pg);

// The rules of a page that stand on their own inside one of its frames (the
// short rule between a cover's texts): horizontal lines neither of whose
// ends lies at the edge of a text of their part of the page, so that no
// cell's border can draw them; the flow formats draw each where the page
// has it, and no row takes it for its rule (Reglas).
std::vector<const Trazo*> ReglasSueltas(const Pagina& pg);

// The boxes of a page, in the order they are drawn; without `aparte`
// (boxes a writer draws on its own, such as Bandas).
std::vector<const Trazo*> Cajas(const Pagina& pg, const std::vector<const Trazo*>& aparte = {});

Caja CajaEn(const std::vector<const Trazo*>& cajas, QPointF punto, const Trazo* celda);

// The size a picture is drawn at, in points: fitted in its box keeping its
// proportions.
QSizeF TamanoImagen(const Trazo& t);

// A picture as the bytes of a PNG file at 96 dots per inch.
QByteArray Png(const QImage& imagen);

long long Clave(double x);

// The column of a cell among the left edges of the page's texts: a text
// has its own edge; a picture takes the column it lies in.
int ColumnaDe(const std::vector<long long>& cols, const Trazo& t);

// The left edges of the texts of some rows, in order; with `conImagenes`,
// of the pictures too (each picture then has a column of its own, and is
// never taken for a cell overlapping the text before it).
std::vector<long long> Columnas(const std::vector<std::vector<FilaTexto>>& paginas, bool conImagenes = false);

QString Escape(const QString& s);

const char* Alinea(Alineacion a);

QString Css(QRgb c);

QString EstiloCaja(const Caja& c);

// A page's rows as cells of a grid whose columns start at the left edges
// of its texts, pictures and boxes.  A cell takes the columns that start
// inside it, up to the next cell of its row; a cell taller than its row
// (a heading over two rows of headings, a picture beside several rows of
// text) also takes the rows that start inside it, as long as they leave
// its columns free.
struct CeldaFlujo {
    const Trazo* t = nullptr;
    int desde = 0, hasta = 0;   // columns
    int filas = 1;
};

struct TablaFlujo {
    std::vector<long long> columnas;            // left edges (Clave)
    std::vector<double> anchos;                 // of the columns, points
    std::vector<std::vector<CeldaFlujo>> filas;
    std::vector<double> centros;                // the middle of each row, points
    std::vector<ReglasFila> reglas;             // of each row (when laid out with the page's lines)
};

TablaFlujo TablaDe(const std::vector<FilaTexto>& filas);
// The same, each row with the rules the page draws along it.
TablaFlujo TablaDe(const Pagina& pg, const std::vector<FilaTexto>& filas);

// The room of a page from y0 down to y1 (points) across a part whose middle
// is x, in pieces where the fill the page draws there changes (a band that
// starts or ends inside the room, as a title's band above and below its
// text): each piece's height and its fill, with no border.  The flow
// formats give each piece a row of its own, so that the fill starts and
// ends where the page's does.
struct PiezaHueco {
    double alto = 0;   // points
    Caja fondo;
};
std::vector<PiezaHueco> FondosDelHueco(const std::vector<const Trazo*>& cajas, double x, double y0, double y1);

// The room (points) a right-aligned or centred text of `c` leaves in its
// cell beside its own box, where the columns the cell spans reach past the
// box (a value whose box ends where no column starts would otherwise stand
// at the far edge of the next column): the flow formats indent it by as
// much, so that it stands where the page has it.  Zero where the cell is
// the box, and for a left-aligned text.
struct Sangrias {
    double izquierda = 0, derecha = 0;
};
Sangrias SangriasDeCaja(const TablaFlujo& tabla, const CeldaFlujo& c);

// How far (points) the box of the text of `c` stands inside the columns the
// cell spans, on each side, whatever its alignment; zero where the cell is
// the box.
Sangrias DistanciasDeCaja(const TablaFlujo& tabla, const CeldaFlujo& c);

// Whether a cell of row i or of a row above goes on into the row after i.
bool Continua(const TablaFlujo& tabla, std::size_t i);

// The room under the cells of row `i` of a part's table `tabla` (row `fi`
// of the page's rows `todas`), as tall as `alto` points on the page, that
// the flow formats give a row of its own (HuecoBajoCelda); 0 where the
// row keeps it (a cell goes on into the next row).
double HuecoBajoFila(const std::vector<FilaTexto>& todas, std::size_t fi, const TablaFlujo& tabla, std::size_t i, double alto);

// What a row of the grid holds, left to right: its cells, the columns still
// taken by a cell of a row above (`Sigue`, as wide as that cell), and runs
// of empty columns, each run under one fill.
struct PiezaFila {
    enum class Clase { Celda, Sigue, Vacia };
    Clase clase = Clase::Vacia;
    const CeldaFlujo* celda = nullptr;   // Celda and Sigue
    int desde = 0, hasta = 0;
    Caja caja;
};

class RecorridoFilas {
public:
    // The cells take their fills from the page's boxes but `aparte`.
    RecorridoFilas(const Pagina& pg, const TablaFlujo& tabla, const std::vector<const Trazo*>& aparte = {})
        : tabla_(tabla), cajas_(Cajas(pg, aparte)), ocupada_(tabla.columnas.size()) {}

    std::vector<PiezaFila> Fila(std::size_t i);

    // The left and right edges of a column, in points.
    double Izquierda(int c) const { return static_cast<double>(tabla_.columnas[static_cast<std::size_t>(c)]) / 2.0; }
    double Derecha(int c) const {
        return static_cast<double>(tabla_.columnas[static_cast<std::size_t>(c)]) / 2.0 + tabla_.anchos[static_cast<std::size_t>(c)];
    }

private:
    struct Ocupante {
        std::size_t hasta = 0;   // the first row it leaves free
        PiezaFila pieza;
    };
    const TablaFlujo& tabla_;
    std::vector<const Trazo*> cajas_;
    std::vector<Ocupante> ocupada_;
};

}  // namespace orv::reportes::flujo
