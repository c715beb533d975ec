// VisorImagen.cpp — zoom, fit, selection box and area copy of the picture
// viewer (see VisorImagen.h).
#include "pictures/VisorImagen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

int PixelEntero(double valor) {
    if (!std::isfinite(valor)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(valor, -1e9, 1e9)));
}

// ---- zoom ----------------------------------------------------------------

PasoZoom PulsarZoom(double factor, SentidoZoom sentido) {
    if (sentido == SentidoZoom::Aumenta) {
        factor += kPasoZoom;
        if (factor > kZoomMaximo) return {kZoomMaximo, false};
        return {factor, true};
    }
    if (sentido == SentidoZoom::Disminuye) {
        factor -= kPasoZoom;
        if (factor < kZoomMinimo) return {kZoomMinimo, false};
        return {factor, true};
    }
    return {1.0, false};   // reset
}

PasoZoom TicZoom(double factor, SentidoZoom sentido) {
    if (factor > kZoomMaximo) return {kZoomMaximo, false};
    if (factor < kZoomMinimo) return {kZoomMinimo, false};
    if (sentido == SentidoZoom::Aumenta) return {factor + kPasoZoom, true};
    if (sentido == SentidoZoom::Disminuye) return {factor - kPasoZoom, true};
    return {factor, false};
}

QSize TamanoZoom(QSize foto, double factor) {
    return {std::max(1, PixelEntero(foto.width() * factor)), std::max(1, PixelEntero(foto.height() * factor))};
}

QSize TamanoAjustado(QSize foto, QSize fondo) {
    if (foto.isEmpty()) return {1, 1};
    if (fondo.width() > foto.width() && fondo.height() > foto.height()) return foto;
    const double r = static_cast<double>(foto.width()) / foto.height();
    double ancho, alto;
    if (r > 1) {
        ancho = fondo.width();
        alto = ancho / r;
        if (alto > fondo.height()) { alto = fondo.height(); ancho = alto * r; }
    } else {
        alto = fondo.height();
        ancho = alto * r;
        if (ancho > fondo.width()) { ancho = fondo.width(); alto = ancho / r; }
    }
    return {std::max(1, PixelEntero(ancho)), std::max(1, PixelEntero(alto))};
}

int RangoDesplazamiento(int mostrado, int fondo) {
    return mostrado > fondo ? PixelEntero((mostrado - fondo) / 2.0) : 0;
}

// ---- selection box -------------------------------------------------------

QRect CajaDesdeBanda(double xi, double yi, double xf, double yf, bool modoCopia, bool tamanoFijo) {
    if (std::abs(xf - xi) <= kBandaMinima || std::abs(yf - yi) <= kBandaMinima) return {};
    const int x1 = PixelEntero(xi), x2 = PixelEntero(xf), y1 = PixelEntero(yi), y2 = PixelEntero(yf);
    const int izq = std::min(x1, x2), top = std::min(y1, y2);
    int der = std::max(x1, x2), fondo = std::max(y1, y2);
    if (modoCopia) {
        const int w = der - izq, h = fondo - top;
        if (w > h) fondo = PixelEntero(w / 1.33333333 + top);
        else der = PixelEntero(h * 1.33333333 + izq);
        if (tamanoFijo) return {izq, top, kAnchoFijo, kAltoFijo};
    }
    return {izq, top, der - izq, fondo - top};
}

QRect MoverCaja(QRect caja, int dx, int dy, QSize imagen) {
    int x = caja.x() + dx, y = caja.y() + dy;
    if (x + caja.width() >= imagen.width()) x = imagen.width() - caja.width();
    if (x <= 0) x = 0;
    if (y <= 0) y = 0;
    if (y + caja.height() >= imagen.height()) y = imagen.height() - caja.height();
    return {x, y, caja.width(), caja.height()};
}

QRect ArrastrarEsquina(QRect caja, int esquina, int dx, int dy) {
    int izq = caja.x(), top = caja.y(), w = caja.width(), h = caja.height();
    if (esquina == 0 || esquina == 3) {   // left side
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
    return {caja.x(), caja.y(), caja.width(), std::max(kLadoMinimo, PixelEntero(caja.width() / 1.3333333333333))};
}

// ---- displayed pixels and the copy ----------------------------------------

QImage PixelesMostrados(const QImage& foto, QSize mostrado, QRect zona, QColor fondo) {
    QImage salida(zona.size().expandedTo({1, 1}), QImage::Format_RGB32);
    salida.fill(fondo);
    if (foto.isNull() || mostrado.isEmpty()) return salida;
    const QImage fuente = foto.format() == QImage::Format_RGB32 ? foto : foto.convertToFormat(QImage::Format_RGB32);
    // Only the part of the picture under `zona` is scaled, nearest pixel:
    // displayed pixel d shows picture pixel floor((d + 0.5) * picture / displayed).
    const QRect visible = zona.intersected(QRect(QPoint(0, 0), mostrado));
    if (visible.isEmpty()) return salida;
    const double sx = static_cast<double>(fuente.width()) / mostrado.width();
    const double sy = static_cast<double>(fuente.height()) / mostrado.height();
    std::vector<int> columna(static_cast<size_t>(visible.width()));
    for (int i = 0; i < visible.width(); ++i)
        columna[static_cast<size_t>(i)] =
            std::min(fuente.width() - 1, static_cast<int>((visible.x() + i + 0.5) * sx));
    const int x0 = visible.x() - zona.x();
    for (int j = 0; j < visible.height(); ++j) {
        const int yf = std::min(fuente.height() - 1, static_cast<int>((visible.y() + j + 0.5) * sy));
        const auto* origen = reinterpret_cast<const QRgb*>(fuente.constScanLine(yf));
        auto* destino = reinterpret_cast<QRgb*>(salida.scanLine(visible.y() - zona.y() + j)) + x0;
        for (int i = 0; i < visible.width(); ++i) destino[i] = origen[columna[static_cast<size_t>(i)]];
    }
    return salida;
}

QImage CopiarArea(const QImage& foto, QSize mostrado, QRect caja, QColor fondo) {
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
            fila[x] = qRgb((r + 155 * qRed(px)) / 255, (g + 155 * qGreen(px)) / 255, (b + 155 * qBlue(px)) / 255);
        }
    }
}

QColor ColorSuperpuesto(int c) {
    return c == 1 ? QColor(255, 255, 0) : c == 2 ? QColor(0, 255, 0) : QColor(255, 0, 0);
}
QColor ColorModoEliminar(int c) {
    return c == 1 ? QColor(255, 219, 117) : c == 2 ? QColor(154, 191, 180) : QColor(240, 158, 159);
}
QColor ColorOpcionElegida(int c) {
    return c == 1 ? QColor(255, 236, 185) : c == 2 ? QColor(184, 209, 204) : QColor(250, 211, 211);
}

}  // namespace orv
