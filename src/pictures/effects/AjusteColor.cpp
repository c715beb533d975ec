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
    for (int e = -255; e <= 255; ++e) saturada[e + 255] = DivRedondeo(e * (100 + s), 100);
    for (int v = 0; v < 256; ++v) {
        palabra[0][v] = PalabraPixel(tabla[0][v], 0, 0, 0);
        palabra[1][v] = PalabraPixel(0, tabla[1][v], 0, 0);
        palabra[2][v] = PalabraPixel(0, 0, tabla[2][v], 0);
    }
}

namespace {
// Saturation, then the brightness and contrast tables, of a row: whole
// numbers only, eight pixels at a time where the processor allows.
ORV_TAMBIEN_AVX2 void FilaSaturada(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho,
                  const int* __restrict saturada, const std::uint32_t* __restrict t0, const std::uint32_t* __restrict t1,
                  const std::uint32_t* __restrict t2) {
    auto recorte = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        const int b = static_cast<int>(p & 0xFFu), g = static_cast<int>((p >> 8) & 0xFFu), r = static_cast<int>((p >> 16) & 0xFFu);
        const int L = (299 * r + 587 * g + 114 * b + 500) / 1000;
        EscribaPixel(d + 4 * x, (p & 0xFF000000u) | t0[recorte(L + saturada[b - L + 255])] |
                                    t1[recorte(L + saturada[g - L + 255])] | t2[recorte(L + saturada[r - L + 255])]);
    }
}
}  // namespace

namespace {
// The sharpened bytes desde..hasta-1 of a row whose left and right
// neighbours lie inside it (4 bytes on each side): columna holds the sums of
// the three rows byte by byte, correccion[e + 2040] the correction of each
// e = 9 v - m9.  The fourth bytes come out too and are put right afterwards.
ORV_TAMBIEN_AVX2 void BytesAfilados(const std::uint8_t* __restrict a1, const int* __restrict columna, std::uint8_t* __restrict d,
                   int desde, int hasta, const int* __restrict correccion) {
    for (int i = desde; i < hasta; ++i) {
        const int m9 = columna[i - 4] + columna[i] + columna[i + 4];
        const int v = a1[i];
        const int r = v + correccion[9 * v - m9 + 2040];
        d[i] = static_cast<std::uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
    }
}
}  // namespace

void TrabajoAjuste::Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const {
    if (s == 0)
        FilaPorPalabras(o, d, ancho, palabra[0], palabra[1], palabra[2]);
    else
        FilaSaturada(o, d, ancho, saturada, palabra[0], palabra[1], palabra[2]);
}

void ColorAdjustments(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int saturacion,
                      int brillo, int contraste, int, int, std::uint32_t colorPivote, int, std::uint8_t) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const TrabajoAjuste t(saturacion, brillo, contraste, colorPivote);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho);
    });
}

void Afilar(Filas fuente, Filas destino, int ancho, int alto, int cantidad, bool opaca) {
    const int a = std::min(cantidad, 100);
    const int ux = ancho - 1, uy = alto - 1;
    const std::size_t W = static_cast<std::size_t>(ancho);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        // Per column and channel, the sum of the three rows, then of three of those sums.
        std::vector<int> columna(4 * W);
        // The correction round(e a / 450) of each e = 9 v - m9 (-2040..2040).
        std::vector<int> correccion(4081);
        for (int e = -2040; e <= 2040; ++e) correccion[static_cast<std::size_t>(e + 2040)] = DivRedondeo(e * a, 450);
        for (int y = desde; y < hasta; ++y) {
            if (y + 3 < hasta) {
                PidaParaLeer(fuente(y + 3), 4 * W);
                PidaParaEscribir(destino(y + 3), 4 * W);
            }
            const std::uint8_t* a0 = fuente(Dentro(y - 1, uy));
            const std::uint8_t* a1 = fuente(y);
            const std::uint8_t* a2 = fuente(Dentro(y + 1, uy));
            for (std::size_t i = 0; i < 4 * W; ++i) columna[i] = a0[i] + a1[i] + a2[i];
            std::uint8_t* d = destino(y);
            // A pixel whose neighbours may lie outside the row (edge pixels repeat).
            auto pixel = [&](int x) {
                const int* izq = &columna[4 * static_cast<std::size_t>(Dentro(x - 1, ux))];
                const int* med = &columna[4 * static_cast<std::size_t>(x)];
                const int* der = &columna[4 * static_cast<std::size_t>(Dentro(x + 1, ux))];
                for (int k = 0; k < 3; ++k) {
                    const int m9 = izq[k] + med[k] + der[k];
                    const int v = a1[4 * x + k];
                    d[4 * x + k] = Recorte(v + correccion[static_cast<std::size_t>(9 * v - m9 + 2040)]);
                }
            };
            if (ancho > 2) {   // the inner pixels in one straight loop
                BytesAfilados(a1, columna.data(), d, 4, 4 * (ancho - 1), correccion.data());
                pixel(0);
                pixel(ancho - 1);
            } else {
                for (int x = 0; x < ancho; ++x) pixel(x);
            }
            for (int x = 0; x < ancho; ++x) d[4 * x + 3] = a1[4 * x + 3];
            if (opaca) FilaOpaca(d, ancho);
        }
    });
}

void SharpenFilter(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, std::int16_t cantidad,
                   int, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    if (cantidad < 1) {
        destino.Bytes = fuente.Bytes;
        return;
    }
    Afilar(Filas::De(fuente), Filas::De(destino), ancho, alto, cantidad, false);
}

QImage ImagenAfilada(const QImage& imagen, int cantidad) {
    ConserveBloquesGrandes();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    if (cantidad < 1) return AImagen(DesdeImagen(img));
    QImage r(img.width(), img.height(), QImage::Format_RGB32);
    if (r.isNull()) return {};
    Afilar(Filas::De(img), Filas::De(r), img.width(), img.height(), cantidad, true);
    return r;
}

}  // namespace orv::efectos
