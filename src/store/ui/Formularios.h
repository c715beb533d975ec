// Formularios.h — helpers every screen uses when it loads: its styled
// tool-tips (AsigneToolTips), its size and place on the display
// (ColoquePantallaFormulario), and the widening of a grid column so the
// visible columns fill the grid (AjusteColumnaSpread).
#pragma once

#include <QString>

#include <cstdint>

class QTableView;
class QWidget;

namespace orv {

class OrvToolTip;

// Tool-tip settings of the configuration (read at start-up, replaced by
// the settings screen).  Colours are stored values &H00BBGGRR.
struct General2017 {
    std::uint8_t TamanoLetraAyuda = 0;      // 0..4: 10..14 point
    std::uint32_t ColorFondoAyuda = 0;      // 0 stands for &HEAFFFF
    std::uint32_t ColorLetraAyuda = 0;
    bool AyudaCentrada = false;
    bool AyudaTradicional = false;
};
General2017& AjustesAyuda();

inline constexpr std::uint32_t ColorFondoAyudaCorregido = 0xEAFFFF;

// Applies the settings to the tip control and registers every control of
// the screen that has a tool-tip text: title = its tag trimmed (none when
// blank or when the tag begins with "Tab0"), text = its tool-tip text; the
// control's own tool-tip is cleared so only the styled tip shows.  Corrects
// TamanoLetraAyuda (outside 0..4 -> 0) and ColorFondoAyuda (0 -> &HEAFFFF).
void AsigneToolTips(QWidget* pantalla, OrvToolTip* tip);

// Normal state; height then width as fractions of the display (each only
// when its flag is set); centred; maximised; then the given state
// (0 normal, 1 minimised, 2 maximised).  The normal geometry stays the
// centred rectangle.
void ColoquePantallaFormulario(QWidget* pantalla, int estado, double fraccionAncho, double fraccionAlto,
                               bool fijarAlto, bool fijarAncho);

// Widens `columna` by the room the grid has to the right of its visible
// columns (row headers included when shown), less 3.35 column units for
// the scroll bar and borders.  A grid narrower than its columns is left
// as it is.  Column units are average character widths of the grid's font.
void AjusteColumnaSpread(QTableView* grid, int columna);
// The arithmetic of it, in pixels: the new width of the column.
int AnchoColumnaAjustada(int anchoGrid, int sumaColumnas, int anchoColumna, double pixelesPorUnidad);

}  // namespace orv
