// VisorImagen.cpp — zoom, fit, selection box and area copy of the picture
// viewer (see VisorImagen.h).
#include "pictures/VisorImagen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

// Works out the picture viewer's sizes, positions and pixels from its arguments alone, with no
// state kept between calls. The zoom functions give the next factor, the size functions turn a
// factor or a viewport into a displayed size, and the box functions work in pixels of that
// displayed size. PixelesMostrados then maps displayed pixels back to picture pixels, and
// CopiarArea uses it for the selected box. Fractions in the size and box arithmetic are rounded by
// PixelEntero, which gives 0 for a non-finite value and clamps to 1e9 either way so the cast to
// int cannot overflow.
int PixelEntero(double valor) {
    if (!std::isfinite(valor)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(valor, -1e9, 1e9)));
}

// ---- zoom ----------------------------------------------------------------

PasoZoom PulsarZoom(double factor, SentidoZoom sentido) {
    if (sentido == SentidoZoom::Aumenta) {
        factor += kPasoZoom;
        // The limit is tested after the step: 1.99 becomes 2.01, so the result is 2.0 with the
        // repeat off.
        if (factor > kZoomMaximo) return {kZoomMaximo, false};
        return {factor, true};
    }
    if (sentido == SentidoZoom::Disminuye) {
        factor -= kPasoZoom;
        if (factor < kZoomMinimo) return {kZoomMinimo, false};
        return {factor, true};
    }
    // Ninguno sets the factor back to natural size, unlike in TicZoom, where it leaves the factor
    // alone.
    return {1.0, false};   // reset
}

PasoZoom TicZoom(double factor, SentidoZoom sentido) {
    // Testing the incoming factor lets a result pass a limit by up to one step: 1.99 gives 2.01
    // with the repeat on, and the next tick gives 2.0 with it off.
    if (factor > kZoomMaximo) return {kZoomMaximo, false};
    if (factor < kZoomMinimo) return {kZoomMinimo, false};
    if (sentido == SentidoZoom::Aumenta) return {factor + kPasoZoom, true};
    if (sentido == SentidoZoom::Disminuye) return {factor - kPasoZoom, true};
    return {factor, false};
}

QSize TamanoZoom(QSize foto, double factor) {
    // A side never falls to 0: 4 pixels at 0.1 give 0.4, which rounds to 0 and is raised to 1.
    return {std::max(1, PixelEntero(foto.width() * factor)), std::max(1, PixelEntero(foto.height() * factor))};
}

QSize TamanoAjustado(QSize foto, QSize fondo) {
    // Also keeps a zero height out of the division below.
    if (foto.isEmpty()) return {1, 1};
    if (fondo.width() > foto.width() && fondo.height() > foto.height()) return foto;
    const double r = static_cast<double>(foto.width()) / foto.height();
    double ancho, alto;
    if (r > 1) {
        ancho = fondo.width();
        alto = ancho / r;
        // Width is tried first for a wide picture and gives way if the height overflows: 1600 x
        // 1200 in 800 x 500 gives 800 x 600, then 667 x 500.
        if (alto > fondo.height()) { alto = fondo.height(); ancho = alto * r; }
    } else {
        alto = fondo.height();
        ancho = alto * r;
        if (ancho > fondo.width()) { ancho = fondo.width(); alto = ancho / r; }
    }
    return {std::max(1, PixelEntero(ancho)), std::max(1, PixelEntero(alto))};
}

int RangoDesplazamiento(int mostrado, int fondo) {
    // An excess of 3 pixels gives 1.5, rounded to 2; an excess of 1 gives 0.5, rounded to 0, so
    // there is no range.
    return mostrado > fondo ? PixelEntero((mostrado - fondo) / 2.0) : 0;
}

// ---- selection box -------------------------------------------------------

QRect CajaDesdeBanda(double xi, double yi, double xf, double yf, bool modoCopia, bool tamanoFijo) {
    // The raw distances are compared before rounding, so 5.0 is refused and 5.1 passes.
    if (std::abs(xf - xi) <= kBandaMinima || std::abs(yf - yi) <= kBandaMinima) return {};
    const int x1 = PixelEntero(xi), x2 = PixelEntero(xf), y1 = PixelEntero(yi), y2 = PixelEntero(yf);
    const int izq = std::min(x1, x2), top = std::min(y1, y2);
    int der = std::max(x1, x2), fondo = std::max(y1, y2);
    if (modoCopia) {
        const int w = der - izq, h = fondo - top;
        // The longer side decides the shape: a 200 x 100 band becomes 200 x 150, and a 100 x 120
        // band becomes 160 x 120. With w > h the height can also shrink, as 120 x 100 becomes 120
        // x 90.
        if (w > h) fondo = PixelEntero(w / 1.33333333 + top);
        else der = PixelEntero(h * 1.33333333 + izq);
        // The fixed size replaces the 4:3 result but keeps the band's top-left corner; delete mode
        // ignores the flag.
        if (tamanoFijo) return {izq, top, kAnchoFijo, kAltoFijo};
    }
    return {izq, top, der - izq, fondo - top};
}

QRect MoverCaja(QRect caja, int dx, int dy, QSize imagen) {
    int x = caja.x() + dx, y = caja.y() + dy;
    if (x + caja.width() >= imagen.width()) x = imagen.width() - caja.width();
    if (x <= 0) x = 0;
    if (y <= 0) y = 0;
    // The bottom test comes last here, while on the x axis the left test does. A box 120 tall on a
    // picture 100 tall therefore ends at y = -20.
    if (y + caja.height() >= imagen.height()) y = imagen.height() - caja.height();
    return {x, y, caja.width(), caja.height()};
}

QRect ArrastrarEsquina(QRect caja, int esquina, int dx, int dy) {
    int izq = caja.x(), top = caja.y(), w = caja.width(), h = caja.height();
    if (esquina == 0 || esquina == 3) {   // left side
        // The edge and the width change by opposite amounts so the right edge stays put: x 10,
        // width 50 and dx 5 give x 15, width 45.
        if (w - dx >= kLadoMinimo) { izq += dx; w -= dx; } else w = kLadoMinimo;
    } else {                              // right side
        w = std::max(kLadoMinimo, w + dx);
    }
    if (esquina == 0 || esquina == 1) {   // top side
        if (h - dy >= kLadoMinimo) { top += dy; h -= dy; } else h = kLadoMinimo;
    } else {                              // bottom side
        h = std::max(kLadoMinimo, h + dy);
    }
    return {izq, top, w, h};
}

QRect CajaAlSoltarEsquina(QRect caja, bool modoCopia) {
    if (!modoCopia) return caja;
    // The width is kept and the height follows from it: 200 gives 150.
    return {caja.x(), caja.y(), caja.width(), std::max(kLadoMinimo, PixelEntero(caja.width() / 1.3333333333333))};
}

// ---- displayed pixels and the copy ----------------------------------------

namespace {

// The picture pixels [Desde, Hasta) that displayed pixel d shows along one
// axis of n picture pixels displayed as m.  Enlarged (or at its size): the
// one nearest pixel, floor((d + 0.5) * n / m).  Reduced: every pixel the
// displayed one covers, so that the drawing is their average.
struct Tramo {
    int Desde;
    int Hasta;
};
Tramo TramoMostrado(int d, int n, int m) {
    if (m >= n) {
        // With 100 picture pixels shown as 200, d = 3 gives 3.5 * 100 / 200 = 1.75, so pixel 1.
        // The cap at n - 1 keeps the index inside the picture.
        const int p = std::min(n - 1, static_cast<int>((d + 0.5) * n / m));
        return {p, p + 1};
    }
    // Widened to 64 bits because d * n can exceed an int. With n = 10 and m = 4 the spans are 0-2,
    // 2-5, 5-7 and 7-10, end excluded: each starts where the last ended, so no pixel is skipped or
    // counted twice.
    const auto desde = static_cast<int>(static_cast<qint64>(d) * n / m);
    const auto hasta = static_cast<int>(static_cast<qint64>(d + 1) * n / m);
    return {desde, std::max(desde + 1, hasta)};
}

}  // namespace

QImage PixelesMostrados(const QImage& foto, QSize mostrado, QRect zona, QColor fondo) {
    QImage salida(zona.size().expandedTo({1, 1}), QImage::Format_RGB32);
    // Filled before the early returns, so a null picture or a `zona` wholly outside still gives a
    // plain image of `fondo`.
    salida.fill(fondo);
    if (foto.isNull() || mostrado.isEmpty()) return salida;
    const QImage fuente = foto.format() == QImage::Format_RGB32 ? foto : foto.convertToFormat(QImage::Format_RGB32);
    // Only the part of the picture under `zona` is scaled.
    const QRect visible = zona.intersected(QRect(QPoint(0, 0), mostrado));
    if (visible.isEmpty()) return salida;
    // Column spans are the same for every row, so they are worked out once.
    std::vector<Tramo> columnas(static_cast<size_t>(visible.width()));
    for (int i = 0; i < visible.width(); ++i)
        columnas[static_cast<size_t>(i)] = TramoMostrado(visible.x() + i, fuente.width(), mostrado.width());
    // Where the picture starts inside the output: a `zona` at x = -10 gives 10, leaving ten
    // columns of `fondo` on the left.
    const int x0 = visible.x() - zona.x();
    std::vector<int> rojo(columnas.size()), verde(columnas.size()), azul(columnas.size());
    for (int j = 0; j < visible.height(); ++j) {
        const Tramo filas = TramoMostrado(visible.y() + j, fuente.height(), mostrado.height());
        auto* destino = reinterpret_cast<QRgb*>(salida.scanLine(visible.y() - zona.y() + j)) + x0;
        if (filas.Hasta - filas.Desde == 1 && mostrado.width() >= fuente.width()) {
            // Enlarged along both axes: one picture pixel each.
            const auto* origen = reinterpret_cast<const QRgb*>(fuente.constScanLine(filas.Desde));
            for (size_t i = 0; i < columnas.size(); ++i) destino[i] = origen[columnas[i].Desde];
            continue;
        }
        // The sums are shared by all rows and must start from zero for each one.
        std::fill(rojo.begin(), rojo.end(), 0);
        std::fill(verde.begin(), verde.end(), 0);
        std::fill(azul.begin(), azul.end(), 0);
        for (int y = filas.Desde; y < filas.Hasta; ++y) {
            const auto* origen = reinterpret_cast<const QRgb*>(fuente.constScanLine(y));
            for (size_t i = 0; i < columnas.size(); ++i)
                for (int x = columnas[i].Desde; x < columnas[i].Hasta; ++x) {
                    rojo[i] += qRed(origen[x]);
                    verde[i] += qGreen(origen[x]);
                    azul[i] += qBlue(origen[x]);
                }
        }
        for (size_t i = 0; i < columnas.size(); ++i) {
            const int n = (filas.Hasta - filas.Desde) * (columnas[i].Hasta - columnas[i].Desde);
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2.
            destino[i] = qRgb((rojo[i] + n / 2) / n, (verde[i] + n / 2) / n, (azul[i] + n / 2) / n);
        }
    }
    return salida;
}

QImage CopiarArea(const QImage& foto, QSize mostrado, QRect caja, QColor fondo) {
    // Returns a null image here, because PixelesMostrados would turn an empty box into at least
    // one pixel.
    if (caja.isEmpty()) return {};
    return PixelesMostrados(foto, mostrado, caja, fondo);
}

void TenirCaja(QImage& caja, QColor color) {
    if (caja.format() != QImage::Format_RGB32) caja = caja.convertToFormat(QImage::Format_RGB32);
    const int r = 100 * color.red(), g = 100 * color.green(), b = 100 * color.blue();
    for (int y = 0; y < caja.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(caja.scanLine(y));
        for (int x = 0; x < caja.width(); ++x) {
            const QRgb px = fila[x];
            // The weights 100 and 155 add up to 255, so the result stays within 0 to 255: white
            // under pure red becomes 255, 155, 155.
            fila[x] = qRgb((r + 155 * qRed(px)) / 255, (g + 155 * qGreen(px)) / 255, (b + 155 * qBlue(px)) / 255);
        }
    }
}

QColor ColorSuperpuesto(int c) {
    // Any choice other than 1 or 2 falls to red; the two functions below choose in the same way.
    return c == 1 ? QColor(255, 255, 0) : c == 2 ? QColor(0, 255, 0) : QColor(255, 0, 0);
}
QColor ColorModoEliminar(int c) {
    return c == 1 ? QColor(255, 219, 117) : c == 2 ? QColor(154, 191, 180) : QColor(240, 158, 159);
}
QColor ColorOpcionElegida(int c) {
    return c == 1 ? QColor(255, 236, 185) : c == 2 ? QColor(184, 209, 204) : QColor(250, 211, 211);
}

}  // namespace orv
