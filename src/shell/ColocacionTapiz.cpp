// ColocacionTapiz.cpp — layout of the main window and placing of the wallpaper.
#include "ColocacionTapiz.h"

#include <algorithm>
#include <cmath>

namespace orv {

// Each rectangle is relative to its container, and every size is held at zero or more, so a small
// window never gives a negative one. An inside of 12000 by 9000 gives Tab1 12000 by 8940 and
// Panel1 11880 by 8190.
DisposicionPrincipal CalculeDisposicionPrincipal(double anchoInterior, double altoInterior) {
    DisposicionPrincipal d;
    d.Tab1 = {0, 60, std::max(0.0, anchoInterior), std::max(0.0, altoInterior - 60)};
    d.Panel1 = {60, 690, std::max(0.0, d.Tab1.Ancho - 60 - 60), std::max(0.0, d.Tab1.Alto - 690 - 60)};
    d.LSLine1 = {0, 0, d.Panel1.Ancho, 0};
    return d;
}

ColocacionImagen CalculeColocacion(double PW, double PH, double W, double H, bool ajustar, bool proporcional,
                                   int alineacionVertical, int alineacionHorizontal, const RectanguloTw& actual) {
    ColocacionImagen c;
    c.Vista = {actual.Izquierda, actual.Arriba, W, H};
    if (!ajustar) {
        c.Modo = 3;
        switch (alineacionVertical) {
        case 0: c.Vista.Arriba = (PH - H) / 2; break;
        case 1: c.Vista.Arriba = 0; break;
        case 2: c.Vista.Arriba = PH - H; break;
        default: break;
        }
        switch (alineacionHorizontal) {
        case 0: c.Vista.Izquierda = 0; break;
        case 1: c.Vista.Izquierda = (PW - W) / 2; break;
        case 2: c.Vista.Izquierda = PW - W; break;
        default: break;
        }
    } else if (!proporcional) {
        c.Modo = 2;
        c.Vista = {0, 0, PW, PH};
    } else {
        c.Modo = 1;
        // This branch only reduces; a smaller picture keeps its size and is centred. The checks
        // above zero guard the divisions. A picture of 8000 by 3000 in a panel of 4000 by 3000
        // gives r = 2, so 4000 by 1500 at top 750.
        if ((H >= PH || W > PW) && PH > 0 && PW > 0) {
            const double r = std::max(H / PH, W / PW);
            c.Vista.Ancho = std::trunc(W / r);
            c.Vista.Alto = std::trunc(H / r);
        }
        c.Vista.Izquierda = (PW - c.Vista.Ancho) / 2;
        c.Vista.Arriba = (PH - c.Vista.Alto) / 2;
    }
    return c;
}

}  // namespace orv

namespace orv {
TamanoTw CalculeMuestra(double anchoArea, double altoArea, double anchoImagen, double altoImagen) {
    // Written as a negation so that NaN also takes this exit, before the divisions below.
    if (!(anchoImagen > 0) || !(altoImagen > 0)) return {anchoArea, altoArea};
    const double f = std::min(altoArea / altoImagen, anchoArea / anchoImagen);
    return {std::trunc(anchoImagen * f), std::trunc(altoImagen * f)};
}
}  // namespace orv
