// ColocacionTapiz.h — geometry of the main window, in twips: the tab strip
// and wallpaper panel for a window size, and the wallpaper's place and
// display mode in the panel.  Pure arithmetic; the window applies it.
#pragma once

namespace orv {

struct RectanguloTw {
    double Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
};

struct DisposicionPrincipal {
    RectanguloTw Tab1;     // in the window's client area
    RectanguloTw Panel1;   // in Tab1
    RectanguloTw LSLine1;  // in Panel1
};
// anchoInterior/altoInterior: the window's client area below its bars.
DisposicionPrincipal CalculeDisposicionPrincipal(double anchoInterior, double altoInterior);

struct ColocacionImagen {
    int Modo = 3;          // display mode of the picture view
    RectanguloTw Vista;    // place and size of the view in the panel
};
// PW, PH: the panel; W, H: the picture's natural size; actual: the view's
// present place (kept for an alignment value outside 0..2).
ColocacionImagen CalculeColocacion(double PW, double PH, double W, double H, bool ajustar, bool proporcional,
                                   int alineacionVertical, int alineacionHorizontal, const RectanguloTw& actual);

}  // namespace orv

namespace orv {
// The preview of the settings screen: the picture fitted into the area in
// its proportions (reduced or enlarged); {Int(W*f), Int(H*f)} with
// f = min(area height / H, area width / W).  An empty picture keeps the area.
struct TamanoTw {
    double Ancho = 0, Alto = 0;
};
TamanoTw CalculeMuestra(double anchoArea, double altoArea, double anchoImagen, double altoImagen);
}  // namespace orv
