// HojaXlsxwriter.cpp — libxlsxwriter 1.1.4 as the program's workbooks rely
// on it (see the header).
#include "HojaXlsxwriter.h"

#include "platform/ArchivosTemporales.h"

#include <cstdlib>

namespace orv::hojaxlsx {

lxw_workbook* LibroNuevo(const QByteArray& ruta, bool memoriaConstante, bool* sinCarpeta) {
    // The library takes a null folder for the system's shared one: a
    // folder that cannot be made stops the workbook here.
    const char* carpeta = CarpetaTrabajoNativa();
    if (sinCarpeta) *sinCarpeta = carpeta == nullptr;
    if (!carpeta) return nullptr;
    lxw_workbook_options opciones{};
    opciones.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    opciones.tmpdir = const_cast<char*>(carpeta);
    return workbook_new_opt(ruta.constData(), &opciones);
}

namespace {

constexpr std::uint64_t EmuPixel = 9525;
// The library's default column (8.43 characters).
constexpr std::uint32_t PixelesColumnaDefecto = 64;

}  // namespace

bool& ComoOtraVersion() {
    static bool otra = false;
    return otra;
}

bool Conocida() { return LXW_VERSION_ID == VersionConocida && lxw_version_id() == VersionConocida && !ComoOtraVersion(); }

bool& ColocacionDeLaLibreria() {
    static bool forzada = false;
    return forzada;
}

bool DibujoPropio() { return Conocida() && !ColocacionDeLaLibreria(); }

lxw_error UnaCeldas(lxw_worksheet* hoja, lxw_row_t fila1, lxw_col_t col1, lxw_row_t fila2, lxw_col_t col2) {
    if (!Conocida()) return worksheet_merge_range(hoja, fila1, col1, fila2, col2, "", nullptr);
#if LXW_VERSION_ID == 114
    // The record the library's merge call makes, without its cells.
    auto* m = static_cast<lxw_merged_range*>(std::calloc(1, sizeof(lxw_merged_range)));
    if (!m) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    m->first_row = fila1;
    m->last_row = fila2;
    m->first_col = col1;
    m->last_col = col2;
    STAILQ_INSERT_TAIL(hoja->merged_ranges, m, list_pointers);
    ++hoja->merged_range_count;
    return LXW_NO_ERROR;
#else
    return worksheet_merge_range(hoja, fila1, col1, fila2, col2, "", nullptr);
#endif
}

const std::string& ParteDibujo() {
    static const std::string parte = "xl/drawings/drawing1.xml";
    return parte;
}

QByteArray RelacionImagen(std::uint32_t n) { return "rId" + QByteArray::number(n); }

std::uint32_t PixelesColumna(double ancho) {
    if (ancho < 0) return PixelesColumnaDefecto;
    if (ancho == 0) return 0;
    // Seven pixels a character and five of margin, as the library counts
    // them (a column under one character wide is all margin).
    if (ancho < 1.0) return static_cast<std::uint32_t>(ancho * 12.0 + 0.5);
    return static_cast<std::uint32_t>(ancho * 7.0 + 0.5) + 5;
}

std::uint32_t PixelesFila(double alto) { return static_cast<std::uint32_t>(4.0 / 3.0 * alto); }

double PixelesImagen(int pixeles, double escala, int puntosPorMetro) {
    double r = static_cast<double>(pixeles) * escala;
    // The library sizes a picture at 96 dots per inch by the resolution
    // its file states (dots a metre, taken as 0.0254 of them an inch).
    if (puntosPorMetro > 0) r *= 96.0 / (static_cast<double>(puntosPorMetro) * 0.0254);
    return r;
}

Ancla Coloque(std::uint32_t columna, std::uint32_t fila, std::uint64_t xAntes, std::uint64_t yAntes, int dx, int dy,
              double ancho, double alto, const std::function<std::uint32_t(std::uint32_t)>& pixelesColumna,
              const std::function<std::uint32_t(std::uint32_t)>& pixelesFila) {
    Ancla a;
    a.x = (xAntes + static_cast<std::uint64_t>(dx)) * EmuPixel;
    a.y = (yAntes + static_cast<std::uint64_t>(dy)) * EmuPixel;
    // A distance into the cell beyond it starts the picture in a later one.
    std::uint32_t x1 = static_cast<std::uint32_t>(dx), y1 = static_cast<std::uint32_t>(dy);
    while (pixelesColumna(columna) > 0 && x1 >= pixelesColumna(columna)) x1 -= pixelesColumna(columna++);
    while (pixelesFila(fila) > 0 && y1 >= pixelesFila(fila)) y1 -= pixelesFila(fila++);
    // The far corner: the cells the picture's size reaches across.
    double w = ancho, h = alto;
    if (pixelesColumna(columna) > 0) w += x1;
    if (pixelesFila(fila) > 0) h += y1;
    std::uint32_t columnaHasta = columna, filaHasta = fila;
    while (columnaHasta < LXW_COL_MAX && w >= pixelesColumna(columnaHasta)) w -= pixelesColumna(columnaHasta++);
    while (filaHasta < LXW_ROW_MAX && h >= pixelesFila(filaHasta)) h -= pixelesFila(filaHasta++);
    a.columnaDesde = columna;
    a.filaDesde = fila;
    a.columnaHasta = columnaHasta;
    a.filaHasta = filaHasta;
    a.dentroColumnaDesde = x1 * EmuPixel;
    a.dentroFilaDesde = y1 * EmuPixel;
    // The far distances and the size rounded to the nearest EMU.
    w *= static_cast<double>(EmuPixel);
    h *= static_cast<double>(EmuPixel);
    a.dentroColumnaHasta = static_cast<std::uint64_t>(w + 0.5);
    a.dentroFilaHasta = static_cast<std::uint64_t>(h + 0.5);
    a.ancho = static_cast<std::uint64_t>(0.5 + ancho * static_cast<double>(EmuPixel));
    a.alto = static_cast<std::uint64_t>(0.5 + alto * static_cast<double>(EmuPixel));
    return a;
}

}  // namespace orv::hojaxlsx
