// Dibujo.cpp — pencil drawing and greyscale.
#include "Dibujo.h"

namespace orv::efectos {

void Lapiz(Filas fuente, Filas destino, int ancho, int alto, int intensidad, std::uint32_t papel, bool opaca) {
    constexpr int R = 4;
    const int i = std::clamp(intensidad, 0, 100);
    const std::size_t W = static_cast<std::size_t>(ancho);
    std::vector<std::uint8_t> gris(W * static_cast<std::size_t>(alto));
    std::vector<int> horizontal(gris.size());
    // Grey, then the box sums of its negative along each row, by a running
    // total: the window's sum changes by the value that enters and the one
    // that leaves (edge pixels repeat).
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            std::uint8_t* g = &gris[static_cast<std::size_t>(y) * W];
            const std::uint8_t* o = fuente(y);
            for (int x = 0; x < ancho; ++x) g[x] = static_cast<std::uint8_t>(Luma(o[4 * x], o[4 * x + 1], o[4 * x + 2]));
            int* h = &horizontal[static_cast<std::size_t>(y) * W];
            int s = 0;
            for (int dx = -R; dx <= R; ++dx) s += 255 - g[Dentro(dx, ancho - 1)];
            h[0] = s;
            for (int x = 1; x < ancho; ++x) {
                s += (255 - g[std::min(x + R, ancho - 1)]) - (255 - g[std::max(x - 1 - R, 0)]);
                h[x] = s;
            }
        }
    });
    int papelC[3];
    for (int c = 0; c < 3; ++c) papelC[c] = CanalColor(papel, c);
    // The tone of each final value t2, per channel.
    std::uint8_t tono[3][256];
    for (int t2 = 0; t2 < 256; ++t2)
        for (int c = 0; c < 3; ++c) tono[c][t2] = static_cast<std::uint8_t>(DivRedondeo(t2 * papelC[c], 255));
    // Along the columns, a running total per column over each band of rows.
    ParaleloFilas(alto, [&](int desde, int hasta) {
        std::vector<int> suma(W, 0);
        for (int dy = -R; dy <= R; ++dy) {
            const int* h = &horizontal[static_cast<std::size_t>(Dentro(desde + dy, alto - 1)) * W];
            for (std::size_t x = 0; x < W; ++x) suma[x] += h[x];
        }
        for (int y = desde; y < hasta; ++y) {
            if (y > desde) {
                const int* entra = &horizontal[static_cast<std::size_t>(std::min(y + R, alto - 1)) * W];
                const int* sale = &horizontal[static_cast<std::size_t>(std::max(y - 1 - R, 0)) * W];
                for (std::size_t x = 0; x < W; ++x) suma[x] += entra[x] - sale[x];
            }
            const std::uint8_t* g = &gris[static_cast<std::size_t>(y) * W];
            const std::uint8_t* o = fuente(y);
            std::uint8_t* d = destino(y);
            for (int x = 0; x < ancho; ++x) {
                const int b = DivRedondeo(suma[static_cast<std::size_t>(x)], (2 * R + 1) * (2 * R + 1));
                const int t = b >= 255 ? 255 : std::min(255, DivRedondeo(255 * g[x], 255 - b));
                const int t2 = 255 - DivRedondeo((255 - t) * i, 100);
                d[4 * x] = tono[0][t2];
                d[4 * x + 1] = tono[1][t2];
                d[4 * x + 2] = tono[2][t2];
                d[4 * x + 3] = o[4 * x + 3];
            }
            if (opaca) FilaOpaca(d, ancho);
        }
    });
}

void PencilPlusCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int intensidad,
                    std::uint32_t papel, std::uint8_t, std::uint8_t) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    Lapiz(Filas::De(fuente), Filas::De(destino), ancho, alto, intensidad, papel, false);
}

QImage ImagenLapiz(const QImage& imagen, int intensidad, std::uint32_t papel) {
    ConserveMemoriaLiberada();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    QImage r(img.width(), img.height(), QImage::Format_RGB32);
    if (r.isNull()) return {};
    Lapiz(Filas::De(img), Filas::De(r), img.width(), img.height(), intensidad, papel, true);
    return r;
}

TrabajoGris::TrabajoGris(int modo, double m, std::uint32_t tinte) : mediaSimple(modo == 0) {
    const double mm = std::clamp(m, 0.0, 1.0);
    double factor[3];
    for (int c = 0; c < 3; ++c) factor[c] = (1 - mm) + mm * CanalColor(tinte, c) / 255.0;
    // One value per grey level and channel.
    for (int c = 0; c < 3; ++c)
        for (int L = 0; L < 256; ++L) tabla[c][L] = RecorteReal(L * factor[c]);
    for (int L = 0; L < 256; ++L) palabra[L] = PalabraPixel(tabla[0][L], tabla[1][L], tabla[2][L], 0);
}

void TrabajoGris::Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const {
    for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
        const int L = mediaSimple ? DivRedondeo(o[0] + o[1] + o[2], 3) : Luma(o[0], o[1], o[2]);
        EscribaPixel(d, palabra[L] | CuartoByte(o));
    }
}

void GrayscaleCAL(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int modo, double m,
                  std::uint32_t tinte, std::uint8_t, std::uint8_t, std::uint8_t, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const TrabajoGris t(modo, m, tinte);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho);
    });
}

}  // namespace orv::efectos
