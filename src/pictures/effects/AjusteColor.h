// AjusteColor.h — colour adjustment (saturation, brightness, contrast) and
// sharpening of a pixel buffer: the arithmetic behind the four sliders of
// the image effects window.
#pragma once

#include "Pixeles.h"

#include <cstdint>

namespace orv::efectos {

// The grey handed as the pivot of the contrast: red, green and blue 128.
inline constexpr std::uint32_t GrisAjuste = 8421504;   // &H808080

// destino = fuente with the three signed amounts applied, per pixel and
// channel (blue, green, red; the fourth byte is copied):
//   1. saturation s (-100..1024, clamped): L = luminance (299 R + 587 G + 114 B) / 1000
//      rounded; v1 = L + (v - L) (100 + s) / 100, rounded halves away from zero,
//      clamped to 0..255 (s = -100 gives grey, s = 100 doubles the colour).
//   2. brightness b (-255..255, clamped): v2 = v1 + b, clamped.
//   3. contrast c (-100..100, clamped) about the pivot p, the channel of
//      colorPivote (&H00BBGGRR): v3 = p + (v2 - p) (100 + c) / 100, rounded
//      halves away from zero, clamped (c = -100 gives p, c = 100 doubles the spread).
// Zero amounts leave a channel exactly as it was.  The three reserved
// arguments are accepted and ignored.
void ColorAdjustments(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int saturacion,
                      int brillo, int contraste, int reservado1, int reservado2, std::uint32_t colorPivote,
                      int reservado3, std::uint8_t reservado4);

// One ColorAdjustments call prepared once (its tables), and its work on one
// row of pixels.
struct TrabajoAjuste {
    TrabajoAjuste(int saturacion, int brillo, int contraste, std::uint32_t colorPivote);
    void Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const;
    int s = 0;
    std::uint8_t tabla[3][256] = {};
    std::uint32_t palabra[3][256] = {};   // tabla[k][v] at channel k's place in a pixel word
    int saturada[511] = {};               // round(e (100 + s) / 100) for e = v - L = -255..255
};

// destino = fuente sharpened by an unsharp mask on a 3 x 3 box:
//   m9 = sum of the 3 x 3 neighbourhood (edge pixels repeat outside the picture),
//   v' = v + (9 v - m9) a / 450, rounded halves away from zero, clamped to 0..255,
// that is v plus a / 50 times its distance from the local mean; a is the
// amount 1..100 (clamped), so 100 doubles the detail.  An amount below 1
// copies the source.  The fourth byte is copied.
void SharpenFilter(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, std::int16_t cantidad,
                   int reservado1, int reservado2);

// SharpenFilter straight from a picture to a new opaque picture.
QImage ImagenAfilada(const QImage& imagen, int cantidad);

}  // namespace orv::efectos
