// CineNegro3D.cpp — film noir and the 3D relief.
#include "Dibujo.h"
#include "EfectosRGB.h"

#include <cmath>

namespace orv::efectos {

namespace {
// A fixed grain value for a pixel (column x, row y from the top): 0..50,
// standing for -25..25.
inline int IndiceGrano(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 51u);
}

// The row's pixels once the vignette's factors are known: whole numbers and
// one product a pixel, eight pixels at a time where the processor allows.
ORV_TAMBIEN_AVX2
void FilaCineNegro(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho, int arriba,
                   const int* __restrict L2, const int* __restrict grano, const double* __restrict factor,
                   const std::uint32_t* __restrict tono) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        const int L = static_cast<int>((299 * ((p >> 16) & 0xFFu) + 587 * ((p >> 8) & 0xFFu) + 114 * (p & 0xFFu) + 500) / 1000);
        const int L3 = Recorte(L2[L] + grano[IndiceGrano(x, arriba)]);
        // The factor is finite (0..1), so rounding first and clamping the
        // whole number gives what RecorteReal gives, in a loop the compiler
        // can run several pixels at a time.
        const int L4 = Recorte(static_cast<int>(L3 * factor[x] + 0.5));
        EscribaPixel(d + 4 * x, tono[L4] | (p & 0xFF000000u));
    }
}
}  // namespace

TrabajoCineNegro::TrabajoCineNegro(int ancho, int alto, std::uint32_t tinte, int contraste, int vineta, int grano,
                                   int brillo)
    : alto(alto), v(std::clamp(vineta, 0, 100) / 100.0), gr(std::clamp(grano, 0, 100)), cx((ancho - 1) / 2.0),
      cy((alto - 1) / 2.0) {
    const int c = std::clamp(contraste, -100, 100);
    esquina2 = cx * cx + cy * cy;
    for (int k = 0; k < 3; ++k) tinteC[k] = CanalColor(tinte, k);
    // Contrast and brightness act on the luminance alone: L2 by L.
    for (int L = 0; L < 256; ++L) {
        const int L1 = Recorte(128 + DivRedondeo((L - 128) * (100 + c), 100));
        L2[L] = Recorte(L1 + (brillo - 50));
    }
    // The tint of each final grey.
    for (int L4 = 0; L4 < 256; ++L4)
        for (int k = 0; k < 3; ++k) tono[k][L4] = static_cast<std::uint8_t>(DivRedondeo(L4 * tinteC[k], 255));
    for (int L = 0; L < 256; ++L) L2Entero[L] = L2[L];
    for (int L4 = 0; L4 < 256; ++L4) palabraTono[L4] = PalabraPixel(tono[0][L4], tono[1][L4], tono[2][L4], 0);
    for (int h = -25; h <= 25; ++h) granoPorValor[h + 25] = DivRedondeo(gr * h, 100);
    // The squared distance along x of every column, as the vignette takes it.
    dx2.resize(static_cast<std::size_t>(std::max(ancho, 0)));
    for (int x = 0; x < ancho; ++x) {
        const double dx = x - cx;
        dx2[static_cast<std::size_t>(x)] = dx * dx;
    }
}

void TrabajoCineNegro::Fila(const std::uint8_t* o, std::uint8_t* d, int ancho, int y) const {
    const int arriba = alto - 1 - y;   // row counted from the top
    const double dy = arriba - cy;
    const double dy2 = dy * dy;
    // The vignette's factor of each pixel of the row, in a loop of its own
    // that the compiler runs several pixels at a time.
    thread_local std::vector<double> factor;
    factor.resize(static_cast<std::size_t>(ancho));
    // The corner's distance is the largest, so r2 stays within 0..1.
    if (esquina2 > 0) {
        for (int x = 0; x < ancho; ++x) {
            const double r2 = (dx2[static_cast<std::size_t>(x)] + dy2) / esquina2;
            factor[static_cast<std::size_t>(x)] = 1.0 - v * r2;
        }
    } else {
        for (int x = 0; x < ancho; ++x) factor[static_cast<std::size_t>(x)] = 1.0 - v * 0.0;
    }
    FilaCineNegro(o, d, ancho, arriba, L2Entero, granoPorValor, factor.data(), palabraTono);
}

void FilmNoirCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, std::uint32_t tinte,
                  int contraste, int vineta, int grano, int brillo, int, std::uint8_t, std::uint8_t, std::uint8_t,
                  std::uint8_t, std::uint8_t) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const TrabajoCineNegro t(ancho, alto, tinte, contraste, vineta, grano, brillo);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho, y);
    });
}

namespace {

// The luminance (rounded) of each pixel of a row.
ORV_TAMBIEN_AVX2 void LuzFila(const std::uint8_t* __restrict o, int* __restrict luz, int ancho) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        luz[x] = static_cast<int>((299 * ((p >> 16) & 0xFFu) + 587 * ((p >> 8) & 0xFFu) + 114 * (p & 0xFFu) + 500) / 1000);
    }
}

// Each byte of a row mixed with its pixel's relief: round((relieve p + v (100 - p)) / 100),
// the relief given per byte; the fourth bytes come out too and are put right afterwards.
ORV_TAMBIEN_AVX2 void BytesRelieve(const std::uint8_t* __restrict o, const int* __restrict relieve,
                                   std::uint8_t* __restrict d, int n, int p) {
    for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>((relieve[i] * p + o[i] * (100 - p) + 50) / 100);
}

// The relief from fuente into destino (and its grey into auxiliar, when given).
void Relieve(Filas fuente, Filas destino, const Filas* auxiliar, int ancho, int alto, int profundidad, int direccion,
             bool opaca) {
    const int p = std::clamp(profundidad, 0, 100);
    // Upper left in a bottom-up buffer: one column left, one row up (y + 1).
    const int dx = direccion < 0 ? -1 : 1, dy = direccion < 0 ? 1 : -1;
    ParaleloFilas(alto, [&](int desde, int hasta) {
        std::vector<int> luz(static_cast<std::size_t>(ancho)), luzVecina(static_cast<std::size_t>(ancho));
        std::vector<int> relievePorByte(4 * static_cast<std::size_t>(ancho));
        for (int y = desde; y < hasta; ++y) {
            const std::uint8_t* vecina = fuente(Dentro(y + dy, alto - 1));
            const std::uint8_t* o = fuente(y);
            std::uint8_t* d = destino(y);
            LuzFila(o, luz.data(), ancho);
            LuzFila(vecina, luzVecina.data(), ancho);
            std::uint8_t* a = auxiliar ? (*auxiliar)(y) : nullptr;
            for (int x = 0; x < ancho; ++x) {
                const int e = luz[static_cast<std::size_t>(x)] - luzVecina[static_cast<std::size_t>(Dentro(x + dx, ancho - 1))];
                const int relieve = Recorte(128 + 2 * e);
                for (int k = 0; k < 4; ++k) relievePorByte[4 * static_cast<std::size_t>(x) + k] = relieve;
                if (a) {
                    a[4 * x] = a[4 * x + 1] = a[4 * x + 2] = static_cast<std::uint8_t>(relieve);
                    a[4 * x + 3] = o[4 * x + 3];
                }
            }
            BytesRelieve(o, relievePorByte.data(), d, 4 * ancho, p);
            if (opaca)
                FilaOpaca(d, ancho);
            else
                for (int x = 0; x < ancho; ++x) d[4 * x + 3] = o[4 * x + 3];
        }
    });
}
}  // namespace

void ModernArtSculture(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& auxiliar, int ancho,
                       int alto, int profundidad, int direccion, std::uint8_t, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino, &auxiliar})) return;
    const Filas aux = Filas::De(auxiliar);
    Relieve(Filas::De(fuente), Filas::De(destino), &aux, ancho, alto, profundidad, direccion, false);
}

QImage ImagenRelieve(const QImage& imagen, int profundidad, int direccion) {
    ConserveBloquesGrandes();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    QImage r(img.width(), img.height(), QImage::Format_RGB32);
    if (r.isNull()) return {};
    Relieve(Filas::De(img), Filas::De(r), nullptr, img.width(), img.height(), profundidad, direccion, true);
    return r;
}

}  // namespace orv::efectos
