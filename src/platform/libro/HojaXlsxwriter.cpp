// HojaXlsxwriter.cpp — libxlsxwriter 1.1.4 as the program's workbooks rely
// on it (see the header).
#include "HojaXlsxwriter.h"

#include "platform/ArchivosTemporales.h"
#include "TextoEnCelda.h"

#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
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

bool TrabajoCortado(lxw_workbook* libro) {
    if (!libro) return false;
    bool cortado = false;
    lxw_worksheet* hoja = nullptr;
    LXW_FOREACH_WORKSHEET(hoja, libro) {
        if (!hoja->optimize || !hoja->file) continue;
        if (std::fflush(hoja->file) != 0 || std::ferror(hoja->file)) cortado = true;
    }
    return cortado;
}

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

bool& FilasDeLaLibreria() {
    static bool forzada = false;
    return forzada;
}

bool FilasDirectas::TextoLlano(QStringView texto, std::string& utf8) {
    const QByteArray enUtf8 = texto.toUtf8();
    utf8.assign(enUtf8.constData(), static_cast<std::size_t>(enUtf8.size()));
    // The library refuses texts longer than a cell holds: a text of no
    // more bytes than that many characters is never one.
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(libro::MaximoCaracteresCelda)) return false;
    // (A blank at either end takes the "preserve" mark, as the library
    // gives it: Texto.)
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: each at least a blank, none of the escaped.
    const __m128i blanco = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i imprimible = _mm_cmpeq_epi8(_mm_max_epu8(v, blanco), v);
        const __m128i escapada =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))));
        if (_mm_movemask_epi8(_mm_andnot_si128(escapada, imprimible)) != 0xFFFF) return false;
    }
#endif
    for (; i < n; ++i) {
        const unsigned char c = p[i];
        if (c == '&' || c == '<' || c == '>' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

#if LXW_VERSION_ID == 114
bool FilasDirectas::Posible(const lxw_worksheet* hoja) {
    return hoja && Conocida() && !FilasDeLaLibreria() && hoja->optimize && hoja->optimize_row && hoja->file &&
           !hoja->default_row_zeroed && hoja->default_row_height > 0;
}

namespace {

// A number as the library prints it ("%.16G").
std::size_t Cifras(double valor, char (&cifras)[40]) {
    const auto r = std::to_chars(cifras, cifras + sizeof cifras, valor, std::chars_format::general, 16);
    for (char* p = cifras; p < r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return static_cast<std::size_t>(r.ptr - cifras);
}

}  // namespace

FilasDirectas::FilasDirectas(lxw_worksheet* hoja) : hoja_(hoja) {}

// The rows as libxlsxwriter 1.1.4 writes a row of a sheet written row by
// row (lxw_worksheet_write_single_row): "<row r=\"N\">", with a height
// when the row's is not the library's default of 15 points, each cell in
// column order, "</row>"; a cell "<c r=\"B12\" s=\"5\">" with its style's
// number left out when it is 0, a number as "%.16G" prints it, a text inline.
// The row's height is the one the library gives the next row it writes:
// the last height set on a row (it keeps that a height was set, and puts
// back 15 points after each row), else the sheet's default.

void FilasDirectas::Empiece(lxw_row_t fila, double propio) {
    // The library's own row, when it still holds one, goes first.
    if (hoja_->optimize_row->row_changed || hoja_->optimize_row->data_changed) lxw_worksheet_write_single_row(hoja_);
    const lxw_row* siguiente = hoja_->optimize_row;
    const double alto = propio > 0 ? propio : siguiente->height_changed ? siguiente->height : hoja_->default_row_height;
    if (propio > 0) {
        // The sheet's extent, as setting a row's height widens it: to the
        // row, at the first column written so far (the first column when none).
        const lxw_col_t columna = hoja_->dim_colmin != LXW_COL_MAX ? hoja_->dim_colmin : 0;
        if (fila < hoja_->dim_rowmin) hoja_->dim_rowmin = fila;
        if (fila > hoja_->dim_rowmax) hoja_->dim_rowmax = fila;
        if (columna < hoja_->dim_colmin) hoja_->dim_colmin = columna;
        if (columna > hoja_->dim_colmax) hoja_->dim_colmax = columna;
        // And as the library leaves its next row after one of a height set
        // on it: keeping that a height was set, at 15 points.
        hoja_->optimize_row->height_changed = LXW_TRUE;
        hoja_->optimize_row->height = LXW_DEF_ROW_HEIGHT;
    }
    if (alto != altoFila_ || cierreFila_.empty()) {
        altoFila_ = alto;
        cierreFila_.clear();
        if (alto != LXW_DEF_ROW_HEIGHT) {
            char cifras[40];
            cierreFila_ = "\" ht=\"";
            cierreFila_.append(cifras, Cifras(alto, cifras));
            cierreFila_ += "\" customHeight=\"1";
        }
        cierreFila_ += "\">";
    }
    fila_ = fila;
    celdas_ = false;
    const auto r = std::to_chars(numeroFila_, numeroFila_ + sizeof numeroFila_, static_cast<std::uint64_t>(fila) + 1);
    largoFila_ = static_cast<std::size_t>(r.ptr - numeroFila_);
    linea_.clear();
    linea_ += "<row r=\"";
    linea_.append(numeroFila_, largoFila_);
    linea_ += cierreFila_;
}

void FilasDirectas::Celda(lxw_col_t columna, lxw_format* formato) {
    celdas_ = true;
    // The sheet's extent, as each write of the library widens it.
    if (fila_ < hoja_->dim_rowmin) hoja_->dim_rowmin = fila_;
    if (fila_ > hoja_->dim_rowmax) hoja_->dim_rowmax = fila_;
    if (columna < hoja_->dim_colmin) hoja_->dim_colmin = columna;
    if (columna > hoja_->dim_colmax) hoja_->dim_colmax = columna;
    char letras[4];
    int n = 0;
    for (std::uint32_t c = static_cast<std::uint32_t>(columna) + 1; c > 0; c = (c - 1) / 26)
        letras[n++] = static_cast<char>('A' + (c - 1) % 26);
    linea_ += "<c r=\"";
    while (n > 0) linea_ += letras[--n];
    linea_.append(numeroFila_, largoFila_);
    linea_ += '"';
    // The style's number, given in the order the library asks for it.
    const std::int32_t estilo = formato ? lxw_format_get_xf_index(formato) : 0;
    if (estilo != 0) {
        char cifras[12];
        const auto r = std::to_chars(cifras, cifras + sizeof cifras, estilo);
        linea_ += " s=\"";
        linea_.append(cifras, static_cast<std::size_t>(r.ptr - cifras));
        linea_ += '"';
    }
}

void FilasDirectas::Numero(lxw_col_t columna, double valor, lxw_format* formato) {
    Celda(columna, formato);
    char cifras[40];
    linea_ += "><v>";
    linea_.append(cifras, Cifras(valor, cifras));
    linea_ += "</v></c>";
}

void FilasDirectas::Texto(lxw_col_t columna, std::string_view utf8, lxw_format* formato) {
    Celda(columna, formato);
    // A text with a blank at either end keeps it ("preserve"), as the
    // library marks it (a text here has no other character C's isspace takes).
    linea_ += utf8.front() == ' ' || utf8.back() == ' ' ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                          : " t=\"inlineStr\"><is><t>";
    linea_ += utf8;
    linea_ += "</t></is></c>";
}

void FilasDirectas::Blanco(lxw_col_t columna, lxw_format* formato) {
    Celda(columna, formato);
    linea_ += "/>";
}

lxw_error FilasDirectas::Termine() {
    if (!celdas_) return LXW_NO_ERROR;
    linea_ += "</row>";
    // A write that falls short is found when the workbook is read back, as
    // for the library's own rows.
    std::fwrite(linea_.data(), 1, linea_.size(), hoja_->file);
    return LXW_NO_ERROR;
}
#else
bool FilasDirectas::Posible(const lxw_worksheet*) { return false; }
FilasDirectas::FilasDirectas(lxw_worksheet* hoja) : hoja_(hoja) {}
void FilasDirectas::Empiece(lxw_row_t, double) {}
void FilasDirectas::Celda(lxw_col_t, lxw_format*) {}
void FilasDirectas::Numero(lxw_col_t, double, lxw_format*) {}
void FilasDirectas::Texto(lxw_col_t, std::string_view, lxw_format*) {}
void FilasDirectas::Blanco(lxw_col_t, lxw_format*) {}
lxw_error FilasDirectas::Termine() { return LXW_ERROR_PARAMETER_VALIDATION; }
#endif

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
