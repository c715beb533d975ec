// ComposicionReparto.h — a band taller than the body of a page, placed
// piece by piece over as many pages as it needs.
#pragma once

#include "Documento.h"

#include <functional>
#include <vector>

namespace orv::reportes::medida {

// The body being filled: where the next band goes (`y`, moved as the band is
// placed) down to its bottom (`limite`), the page being filled, the rows
// placed from y0 to y1 on it, and a new page (with the table's header
// repeated when a table is running), which moves `y` to its body's top.
struct CuerpoEnCurso {
    double& y;
    const double& limite;
    std::function<Pagina&()> actual;
    std::function<void(double y0, double y1)> marque;
    std::function<void()> otraPagina;
};

// Places a band of height `alto` whose strokes are laid out from 0 (the
// band's top).  Each page takes the band down to the bottom of the body: a
// wrapped text the lines that fit, boxes and rules the part above; the next
// page goes on from the first line or item that did not fit, everything
// keeping its place in the band.  `fresca`: the band starts at the top of a
// page's body, so that what is taller than a whole page is cut there.
void RepartaBanda(std::vector<Trazo> trazos, double alto, bool fresca, const CuerpoEnCurso& c);

}  // namespace orv::reportes::medida
