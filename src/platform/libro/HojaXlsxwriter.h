// HojaXlsxwriter.h — what the program's workbooks take from the inside of
// libxlsxwriter, in one place.
//
// Written against libxlsxwriter 1.1.4 (LXW_VERSION "1.1.4", LXW_VERSION_ID
// 114).  The results workbooks merge ranges over several rows of sheets
// written row by row: the library's own merge call would write blank cells
// down the range, so on that version the range is recorded in the sheet's
// list as the call records it, and nothing else.  The report's sheet is written row by row (the library's
// constant-memory form), and the library forgets each row once it is
// written: it would place every picture as if the rows above it all had the
// default height.  So the program writes the sheet's drawing itself, from
// its own placements and the real height of every row, in place of the one
// the library wrote for the pictures it was handed, once each.  That takes
// what this file knows of that version: the name of the drawing's part, the
// names of the drawing's relations to its pictures, and the arithmetic by
// which the library places a picture over the cells (so that the program
// places each one where the library itself would, on a sheet it knew whole).
//
// On any other version, as built or as loaded, DibujoPropio() is false: the
// writer keeps the sheet whole in memory and hands every placement to the
// library, which places each picture by the rows it knows (slower, and
// right by the library's own rules); and a range is merged through the
// library's call, given no text and no format (so that it writes no cell),
// before the rows of the range are written.
//
// The results workbooks' plain rows are written here too, as that version
// writes a row of a sheet written row by row (FilasDirectas): on any other
// version every row goes through the library's cell calls.
#pragma once

#include <xlsxwriter.h>

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::hojaxlsx {

// The version of libxlsxwriter this file was written against.
inline constexpr int VersionConocida = 114;

// Whether the library, as built (LXW_VERSION_ID) and as loaded
// (lxw_version_id()), is the version above, and no test asked to take it
// for another.
bool Conocida();
// Test seam: true takes the library for another version.
bool& ComoOtraVersion();

// Whether a working file of rows of `libro` (a sheet written row by row)
// lost a write: the temporary folder was full, or a file size limit was
// reached.  Its buffered bytes are written out first.  Asked just before
// the workbook closes: a sheet then found wrong was cut by the disk, not
// written wrong.
bool TrabajoCortado(lxw_workbook* libro);

// Whether the program writes the drawing: the library is the known one,
// and no test asked for the library's own placement.
bool DibujoPropio();
// Test seam: true hands every placement to the library.
bool& ColocacionDeLaLibreria();

// A new workbook to be written to `ruta` (row by row when
// `memoriaConstante`), the library's own working files in the account's
// private working folder under the temporary folder the user set (see
// CarpetaTrabajoPrivada), never anywhere else.  Null when that folder
// cannot be made (`sinCarpeta` then says so, and nothing was made
// anywhere: TextoSinCarpetaTrabajo() names the folder) or the library
// could not start the workbook.  Every workbook of the program starts here.
lxw_workbook* LibroNuevo(const QByteArray& ruta, bool memoriaConstante, bool* sinCarpeta = nullptr);

// Merges the cells from (fila1, col1) to (fila2, col2) of `hoja`, writing
// none of them (their writer gives each its value and format).  On a sheet
// written row by row, called before the range's first row is written.
lxw_error UnaCeldas(lxw_worksheet* hoja, lxw_row_t fila1, lxw_col_t col1, lxw_row_t fila2, lxw_col_t col2);

// The plain rows of a sheet written row by row, written here straight into
// the library's working file of the sheet, byte for byte as the library
// itself writes such a row (its cells' references, styles, numbers with
// sixteen significant digits, inline texts), without the library's
// per-cell allocation, its ordered list and its formatted printing.  A row
// is plain when it has no height of its own, no link, and only texts with
// nothing to escape (TextoLlano); any other row is left to the library.
// So is the last row a sheet is given: the library keeps that one until
// the workbook closes, and only then numbers the styles it brings (a style
// takes its number from the library when a cell of it is first written).
// On another version of the library (or when a test asks for the library's
// rows) Posible() is false and every row is the library's.
class FilasDirectas {
public:
    // Whether the rows of `hoja` may be written here: the known version,
    // a sheet written row by row whose unused rows are not hidden.
    static bool Posible(const lxw_worksheet* hoja);
    // `texto` in UTF-8 into `utf8` (as QString::toUtf8 gives it: a
    // surrogate without its pair as '?'), and whether it is written as it
    // stands: no character the library escapes (&, <, >, control
    // characters), and not longer than the library takes.
    static bool TextoLlano(QStringView texto, std::string& utf8);

    explicit FilasDirectas(lxw_worksheet* hoja);
    // Row `fila` (from 0) begins; the row the library still holds is
    // written first.  Rows come in order, each after the library's.  A
    // row of its own height `alto` (points; 0: the one the library would
    // give it) takes it as the library writes a height set on a row.
    void Empiece(lxw_row_t fila, double alto = 0);
    void Numero(lxw_col_t columna, double valor, lxw_format* formato);
    void Texto(lxw_col_t columna, std::string_view utf8, lxw_format* formato);
    void Blanco(lxw_col_t columna, lxw_format* formato);
    // The row written into the sheet's working file (nothing when it got
    // no cell).
    lxw_error Termine();

private:
    void Celda(lxw_col_t columna, lxw_format* formato);
    lxw_worksheet* hoja_;
    lxw_row_t fila_ = 0;
    bool celdas_ = false;
    std::string linea_;
    std::string cierreFila_;   // of a row's start tag, after its number
    double altoFila_ = 0;      // the height cierreFila_ gives
    char numeroFila_[12] = {};
    std::size_t largoFila_ = 0;
};

// Test seam: true leaves every row to the library.
bool& FilasDeLaLibreria();

// The drawing part of the workbook's only sheet.
const std::string& ParteDibujo();
// The relation of that drawing to the n-th picture (from 1) handed to the
// library: it numbers the pictures in the order it is handed them, one
// number for each distinct content (the MD5 sum of the file's bytes).
QByteArray RelacionImagen(std::uint32_t n);

// Pixels, as the library counts them: a column `ancho` characters wide (its
// default column when `ancho` is negative), a row `alto` points high, and a
// picture `pixeles` wide at `escala`, by the resolution its PNG file
// states (`puntosPorMetro`).
std::uint32_t PixelesColumna(double ancho);
std::uint32_t PixelesFila(double alto);
double PixelesImagen(int pixeles, double escala, int puntosPorMetro);

// Where a picture lies over the cells, in EMU (9,525 a pixel): the cell of
// its top-left corner and of its bottom-right one, with the distances into
// them, its distance from the sheet's top-left corner and its size.
struct Ancla {
    std::uint32_t columnaDesde = 0, filaDesde = 0, columnaHasta = 0, filaHasta = 0;
    std::uint64_t dentroColumnaDesde = 0, dentroFilaDesde = 0, dentroColumnaHasta = 0, dentroFilaHasta = 0;
    std::uint64_t x = 0, y = 0;
    std::uint64_t ancho = 0, alto = 0;
};

// A picture `ancho` x `alto` pixels placed `dx`, `dy` pixels into the cell
// (columna, fila), which starts `xAntes`, `yAntes` pixels from the sheet's
// top-left corner, over columns and rows of the sizes the functions give.
Ancla Coloque(std::uint32_t columna, std::uint32_t fila, std::uint64_t xAntes, std::uint64_t yAntes, int dx, int dy,
              double ancho, double alto, const std::function<std::uint32_t(std::uint32_t)>& pixelesColumna,
              const std::function<std::uint32_t(std::uint32_t)>& pixelesFila);

}  // namespace orv::hojaxlsx

namespace orv::reportes {
namespace hojaxlsx = orv::hojaxlsx;
}
