// Dibujo.cpp — pencil drawing and greyscale.
#include "Dibujo.h"

namespace orv::efectos {

namespace {
// min(255, round(255 g / (255 - b))) for b = 0..254 and g = 0..255, at
// [b * 256 + g]: the pencil's dodge of a grey g by a blurred negative b.
// The same for every call: made once.
const std::uint8_t* TablaSobreexposicion() {
    static const std::vector<std::uint8_t> tabla = [] {
        std::vector<std::uint8_t> t(255 * 256);
        for (int b = 0; b < 255; ++b)
            for (int g = 0; g < 256; ++g) t[static_cast<std::size_t>(b * 256 + g)] = static_cast<std::uint8_t>(std::min(255, DivRedondeo(255 * g, 255 - b)));
        return t;
    }();
    return tabla.data();
}
}  // namespace

void Lapiz(Filas fuente, Filas destino, int ancho, int alto, int intensidad, std::uint32_t papel, bool opaca) {
    constexpr int R = 4;
    constexpr int Ventana = (2 * R + 1) * (2 * R + 1);
    const int i = std::clamp(intensidad, 0, 100);
    const std::size_t W = static_cast<std::size_t>(ancho);
    int papelC[3];
    for (int c = 0; c < 3; ++c) papelC[c] = CanalColor(papel, c);
    // The pixel of each dodged value t: t2 = 255 - round((255 - t) i / 100),
    // each channel round(t2 paper / 255), as one word (fourth byte 0).
    std::uint32_t pixel[256];
    for (int t = 0; t < 256; ++t) {
        const int t2 = 255 - DivRedondeo((255 - t) * i, 100);
        std::uint8_t tono[3];
        for (int c = 0; c < 3; ++c) tono[c] = static_cast<std::uint8_t>(DivRedondeo(t2 * papelC[c], 255));
        pixel[t] = PalabraPixel(tono[0], tono[1], tono[2], 0);
    }
    const std::uint8_t* sobreexposicion = TablaSobreexposicion();
    // Each band of rows keeps the grey and the row box sums of the rows its
    // window still covers (a ring of 2 R + 2 rows) and a running total per
    // column: the window's sum changes by the row that enters and the one
    // that leaves (edge pixels and rows repeat).
    ParaleloFilas(alto, [&](int desde, int hasta) {
        constexpr int N = 2 * R + 2;
        std::vector<std::uint8_t> anilloGris(N * W);
        std::vector<int> anilloHorizontal(N * W);
        auto Gris = [&](int y) { return &anilloGris[static_cast<std::size_t>(y % N) * W]; };
        auto Horizontal = [&](int y) { return &anilloHorizontal[static_cast<std::size_t>(y % N) * W]; };
        int siguiente = std::max(0, desde - R);   // the next row to make
        auto Haga = [&](int hastaFila) {
            for (; siguiente <= hastaFila; ++siguiente) {
                std::uint8_t* g = Gris(siguiente);
                const std::uint8_t* o = fuente(siguiente);
                for (int x = 0; x < ancho; ++x) g[x] = static_cast<std::uint8_t>(Luma(o[4 * x], o[4 * x + 1], o[4 * x + 2]));
                int* h = Horizontal(siguiente);
                int s = 0;
                for (int dx = -R; dx <= R; ++dx) s += 255 - g[Dentro(dx, ancho - 1)];
                h[0] = s;
                for (int x = 1; x < ancho; ++x) {
                    s += (255 - g[std::min(x + R, ancho - 1)]) - (255 - g[std::max(x - 1 - R, 0)]);
                    h[x] = s;
                }
            }
        };
        std::vector<int> suma(W, 0);
        Haga(std::min(alto - 1, desde + R));
        for (int dy = -R; dy <= R; ++dy) {
            const int* h = Horizontal(Dentro(desde + dy, alto - 1));
            for (std::size_t x = 0; x < W; ++x) suma[x] += h[x];
        }
        for (int y = desde; y < hasta; ++y) {
            if (y > desde) {
                Haga(std::min(y + R, alto - 1));
                const int* entra = Horizontal(std::min(y + R, alto - 1));
                const int* sale = Horizontal(std::max(y - 1 - R, 0));
                for (std::size_t x = 0; x < W; ++x) suma[x] += entra[x] - sale[x];
            }
            const std::uint8_t* g = Gris(y);
            const std::uint8_t* o = fuente(y);
            std::uint8_t* d = destino(y);
            for (int x = 0; x < ancho; ++x) {
                // The box mean of the negative (the sums are never negative).
                const int b = (suma[static_cast<std::size_t>(x)] + Ventana / 2) / Ventana;
                const int t = b >= 255 ? 255 : sobreexposicion[b * 256 + g[x]];
                EscribaPixel(d + 4 * x, pixel[t] | CuartoByte(o + 4 * x));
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
    ConserveBloquesGrandes();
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
    if (!mediaSimple) {
        FilaPorLuz(o, d, ancho, palabra);
        return;
    }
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
