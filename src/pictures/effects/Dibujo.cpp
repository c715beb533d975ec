// Dibujo.cpp — pencil drawing and greyscale.
#include "Dibujo.h"

namespace orv::efectos {

void PencilPlusCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int intensidad,
                    std::uint32_t papel, std::uint8_t, std::uint8_t) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    constexpr int R = 4;
    const int i = std::clamp(intensidad, 0, 100);
    const std::size_t N = static_cast<std::size_t>(ancho) * alto;
    std::vector<int> gris(N), horizontal(N);
    for (std::size_t p = 0; p < N; ++p) gris[p] = Luma(fuente.Bytes[4 * p], fuente.Bytes[4 * p + 1], fuente.Bytes[4 * p + 2]);
    // Box sums of the negative, first along the rows, then along the columns.
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const int* g = &gris[static_cast<std::size_t>(y) * ancho];
            for (int x = 0; x < ancho; ++x) {
                int s = 0;
                for (int dx = -R; dx <= R; ++dx) s += 255 - g[Dentro(x + dx, ancho - 1)];
                horizontal[static_cast<std::size_t>(y) * ancho + x] = s;
            }
        }
    });
    int papelC[3];
    for (int c = 0; c < 3; ++c) papelC[c] = CanalColor(papel, c);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y)
            for (int x = 0; x < ancho; ++x) {
                int s = 0;
                for (int dy = -R; dy <= R; ++dy) s += horizontal[static_cast<std::size_t>(Dentro(y + dy, alto - 1)) * ancho + x];
                const std::size_t p = static_cast<std::size_t>(y) * ancho + x;
                const int b = DivRedondeo(s, (2 * R + 1) * (2 * R + 1));
                const int t = b >= 255 ? 255 : std::min(255, DivRedondeo(255 * gris[p], 255 - b));
                const int t2 = 255 - DivRedondeo((255 - t) * i, 100);
                for (int c = 0; c < 3; ++c) destino.Bytes[4 * p + c] = static_cast<std::uint8_t>(DivRedondeo(t2 * papelC[c], 255));
                destino.Bytes[4 * p + 3] = fuente.Bytes[4 * p + 3];
            }
    });
}

TrabajoGris::TrabajoGris(int modo, double m, std::uint32_t tinte) : mediaSimple(modo == 0) {
    const double mm = std::clamp(m, 0.0, 1.0);
    double factor[3];
    for (int c = 0; c < 3; ++c) factor[c] = (1 - mm) + mm * CanalColor(tinte, c) / 255.0;
    // One value per grey level and channel.
    for (int c = 0; c < 3; ++c)
        for (int L = 0; L < 256; ++L) tabla[c][L] = RecorteReal(L * factor[c]);
}

void TrabajoGris::Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const {
    for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
        const int L = mediaSimple ? DivRedondeo(o[0] + o[1] + o[2], 3) : Luma(o[0], o[1], o[2]);
        d[0] = tabla[0][L];
        d[1] = tabla[1][L];
        d[2] = tabla[2][L];
        d[3] = o[3];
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
