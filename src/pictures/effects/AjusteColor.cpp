// AjusteColor.cpp — saturation, brightness, contrast and sharpening.
#include "AjusteColor.h"

#include <array>

namespace orv::efectos {

TrabajoAjuste::TrabajoAjuste(int saturacion, int brillo, int contraste, std::uint32_t colorPivote)
    : s(std::clamp(saturacion, -100, 1024)) {
    const int b = std::clamp(brillo, -255, 255);
    const int c = std::clamp(contraste, -100, 100);
    // Brightness and contrast act on one channel value at a time: one table per channel.
    // The pivot is stored &H00BBGGRR; the buffer's channels are blue, green, red.
    const int pivote[3] = {static_cast<int>((colorPivote >> 16) & 0xFF), static_cast<int>((colorPivote >> 8) & 0xFF),
                           static_cast<int>(colorPivote & 0xFF)};
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v) {
            const int v2 = Recorte(v + b);
            tabla[k][v] = Recorte(pivote[k] + DivRedondeo((v2 - pivote[k]) * (100 + c), 100));
        }
}

void TrabajoAjuste::Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const {
    if (s == 0) {
        for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
            d[0] = tabla[0][o[0]];
            d[1] = tabla[1][o[1]];
            d[2] = tabla[2][o[2]];
            d[3] = o[3];
        }
        return;
    }
    for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
        const int L = Luma(o[0], o[1], o[2]);
        for (int k = 0; k < 3; ++k) d[k] = tabla[k][Recorte(L + DivRedondeo((o[k] - L) * (100 + s), 100))];
        d[3] = o[3];
    }
}

void ColorAdjustments(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int saturacion,
                      int brillo, int contraste, int, int, std::uint32_t colorPivote, int, std::uint8_t) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const TrabajoAjuste t(saturacion, brillo, contraste, colorPivote);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho);
    });
}

void SharpenFilter(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, std::int16_t cantidad,
                   int, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    if (cantidad < 1) {
        destino.Bytes = fuente.Bytes;
        return;
    }
    const int a = std::min<int>(cantidad, 100);
    const int ux = ancho - 1, uy = alto - 1;
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const std::uint8_t* filas[3] = {fuente.Fila(Dentro(y - 1, uy)), fuente.Fila(y), fuente.Fila(Dentro(y + 1, uy))};
            std::uint8_t* d = destino.Fila(y);
            for (int x = 0; x < ancho; ++x) {
                const int cx[3] = {4 * Dentro(x - 1, ux), 4 * x, 4 * Dentro(x + 1, ux)};
                for (int k = 0; k < 3; ++k) {
                    int m9 = 0;
                    for (const std::uint8_t* f : filas) m9 += f[cx[0] + k] + f[cx[1] + k] + f[cx[2] + k];
                    const int v = filas[1][cx[1] + k];
                    d[4 * x + k] = Recorte(v + DivRedondeo((9 * v - m9) * a, 450));
                }
                d[4 * x + 3] = filas[1][cx[1] + 3];
            }
        }
    });
}

}  // namespace orv::efectos
