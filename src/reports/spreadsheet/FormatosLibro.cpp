// FormatosLibro.cpp — the workbook's colours (the spreadsheet's palette
// with the program's own entries) and each cell style written as a
// libxlsxwriter format.
#include "LibroExcel.h"

#include <xlsxwriter.h>

#include <cstdint>
#include <vector>

namespace orv::excel {

// ---- palette ------------------------------------------------------------------------------------

namespace {

// The spreadsheet's standard 56-colour palette (0xRRGGBB), entry 1 first.
constexpr std::uint32_t PaletaEstandar[57] = {
    0x000000,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

}  // namespace

const std::vector<EntradaPaleta>& PaletaPrograma() {
    // The list is built on the first call and the same object is returned afterwards, so the
    // reference stays valid for the rest of the run.
    static const std::vector<EntradaPaleta> p = {
        {11, 11966328}, {12, 7098935},  {41, 12578559}, {42, 14085092}, {43, 13750778}, {44, 16049130},
        {45, 13751998}, {46, 12507132}, {47, 16046542}, {48, 14735852}, {49, 12643812}, {50, 13690590},
        {51, 14145531}, {52, 15716829}, {53, 13883586}, {54, 13164029}, {55, 15914696},
    };
    return p;
}

// The program's own entries are searched first and so replace the standard colour of the same
// index; an index found in neither place gives black.
std::uint32_t ColorPaleta(int indice) {
    for (const EntradaPaleta& e : PaletaPrograma())
        if (e.indice == indice) {
            const std::uint32_t v = static_cast<std::uint32_t>(e.valor);
            // The entries keep red in the lowest byte and blue in the highest, the reverse of the
            // 0xRRGGBB the library takes. For index 11, 11966328 splits into r = 120, g = 151, b =
            // 182 and comes back as 0x7897B6.
            const std::uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
            return (r << 16) | (g << 8) | b;
        }
    // The standard table has a filler at position 0 so that the index can be used unshifted; the
    // bounds keep the read inside its 57 elements.
    if (indice >= 1 && indice <= 56) return PaletaEstandar[indice];
    return 0x000000;
}

// ---- formats ------------------------------------------------------------------------------------

lxw_format* AgregueFormato(lxw_workbook* wb, const Estilo& e, const QString& patron) {
    // The format belongs to the workbook, which frees it on closing, so the caller must not. Each
    // call adds another one, even for an equal style.
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, e.tamano);
    if (e.negrita) format_set_bold(f);
    if (e.subrayado) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (e.colorLetra != ColorAutomatico) format_set_font_color(f, ColorPaleta(e.colorLetra));
    if (e.relleno != ColorAutomatico) {
        // With a solid pattern the background colour is the one that fills the cell.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, ColorPaleta(e.relleno));
    }
    switch (e.alinH) {
    case AlineacionH::Izquierda: format_set_align(f, LXW_ALIGN_LEFT); break;
    case AlineacionH::Centro: format_set_align(f, LXW_ALIGN_CENTER); break;
    case AlineacionH::Derecha: format_set_align(f, LXW_ALIGN_RIGHT); break;
    // Any other alignment stays unset, which leaves the spreadsheet's general rule: text to the
    // left, numbers to the right.
    default: break;
    }
    // The library keeps vertical and horizontal alignment apart, so this call does not undo the
    // one above.
    if (e.alinV == AlineacionV::Centro) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (e.alinV == AlineacionV::Arriba) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (e.ajustar) format_set_text_wrap(f);
    // Cells are locked by default, so only the unlocked ones need a call; the lock takes effect
    // once the sheet is protected.
    if (!e.bloqueada) format_set_unlocked(f);
    if (e.bordes & BordeIzquierdo) format_set_left(f, LXW_BORDER_THIN);
    if (e.bordes & BordeArriba) format_set_top(f, LXW_BORDER_THIN);
    if (e.bordes & BordeAbajo) format_set_bottom(f, LXW_BORDER_THIN);
    if (e.bordes & BordeDerecho) format_set_right(f, LXW_BORDER_THIN);
    // Format 0 ignores `patron` and stays General. The library copies the string, so the temporary
    // may die here.
    if (e.formato != 0) format_set_num_format(f, patron.toStdString().c_str());
    return f;
}

}  // namespace orv::excel
