// VisorImagen.h — the arithmetic of the picture viewer "Registro Fotográfico"
// and of its area selection, kept apart from the window so it is tested
// headless:
//   * zoom steps of 0.02 between 0.1 and 2.0 and their auto-repeat;
//   * the fitted size of a picture in the viewport (never enlarged);
//   * the selection box from a rubber band (4:3 in copy mode, 147 x 117 when
//     the copy size is fixed, exact in delete mode), moved inside the picture
//     and resized by its corner handles (never narrower than 2 pixels);
//   * the displayed pixels of any rectangle of the picture at a zoom (the
//     nearest picture pixel when enlarged, the average of the pixels covered
//     when reduced, so a zoomed-out picture is drawn smooth), and the copy of
//     the selected area, last row and column included.
// Sizes and positions are pixels of the displayed picture.  Whole pixels are
// taken to the nearest integer, a half going to the even neighbour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace orv {

// Nearest whole pixel, a half to the even neighbour.
int PixelEntero(double valor);

// ---- zoom ----------------------------------------------------------------
constexpr double kPasoZoom = 0.02;
constexpr double kZoomMinimo = 0.1;
constexpr double kZoomMaximo = 2.0;

enum class SentidoZoom { Ninguno = 0, Aumenta = 1, Disminuye = 2 };

struct PasoZoom {
    double Factor;     // the new factor
    bool Repetir;      // the auto-repeat stays (or goes) on
};

// A press on a zoom button: one step from `factor`, clamped at the limits
// (reaching a limit turns the repeat off).
PasoZoom PulsarZoom(double factor, SentidoZoom sentido);
// One tick of the auto-repeat: the limits are tested before the step, so the
// tick after a step that passed a limit sets the limit exactly and stops.
PasoZoom TicZoom(double factor, SentidoZoom sentido);

// The displayed size of a picture of `foto` pixels at `factor`.
QSize TamanoZoom(QSize foto, double factor);
// Fit mode: the displayed size of `foto` in a viewport of `fondo` pixels.
// A picture that fits is shown at its natural size, never enlarged.
QSize TamanoAjustado(QSize foto, QSize fondo);

// Half range of a scroll bar: (displayed - viewport) / 2 to a whole pixel.
int RangoDesplazamiento(int mostrado, int fondo);

// ---- selection box -------------------------------------------------------
constexpr int kAnchoFijo = 147;   // "Fijar el Tamaño Mínimo de la Copia"
constexpr int kAltoFijo = 117;
constexpr int kBandaMinima = 5;   // a band must exceed this in both directions
constexpr int kLadoMinimo = 2;    // a handle drag never makes a side shorter

// The box a rubber band from (xi, yi) to (xf, yf) gives.  Copy mode keeps the
// 4:3 shape growing from the top-left corner, or 147 x 117 with `tamanoFijo`;
// delete mode takes the band as it is.  No box (an empty rect) when the band
// is 5 pixels or less in either direction.
QRect CajaDesdeBanda(double xi, double yi, double xf, double yf, bool modoCopia, bool tamanoFijo);

// The box moved by (dx, dy) and kept on a picture of `imagen` pixels: right
// and left edges first, then top and bottom (a box wider than the picture
// ends at Left 0; one taller ends with its bottom on the picture's bottom).
QRect MoverCaja(QRect caja, int dx, int dy, QSize imagen);

// Corner handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
// The box after dragging corner `esquina` by (dx, dy); a side that would
// become shorter than 2 pixels becomes 2 with its opposite edge kept.
QRect ArrastrarEsquina(QRect caja, int esquina, int dx, int dy);
// On releasing a handle in copy mode the box takes its 4:3 height again.
QRect CajaAlSoltarEsquina(QRect caja, bool modoCopia);

// ---- displayed pixels and the copy ----------------------------------------
// The pixels of rectangle `zona` of the picture `foto` displayed at
// `mostrado` size, as the viewer draws them: along an axis where the picture
// is enlarged (or at its size), displayed pixel d shows picture pixel
// floor((d + 0.5) * picture / displayed); along an axis where it is reduced,
// it shows the rounded average of picture pixels floor(d * picture /
// displayed) up to, not including, floor((d + 1) * picture / displayed).
// Pixels of `zona` outside the displayed picture take `fondo`.
QImage PixelesMostrados(const QImage& foto, QSize mostrado, QRect zona, QColor fondo);

// The copy "Capturar Área" hands to the capture dialog: exactly the box's
// Width x Height displayed pixels, its last row and column included.
QImage CopiarArea(const QImage& foto, QSize mostrado, QRect caja, QColor fondo);

// The box tinted with the overlay colour: each channel becomes
// (100 * colour + 155 * pixel) / 255.
void TenirCaja(QImage& caja, QColor color);

// Overlay colours by choice (0 red, 1 yellow, 2 green).
QColor ColorSuperpuesto(int colorSeleccion);
QColor ColorModoEliminar(int colorSeleccion);
QColor ColorOpcionElegida(int colorSeleccion);

}  // namespace orv
