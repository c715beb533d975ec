// Dibujo.h — the pencil drawing and the greyscale picture.
#pragma once

#include "Pixeles.h"

#include <cstdint>

namespace orv::efectos {

// Pencil drawing (a colour dodge of the grey picture over its blurred negative):
//   g = luminance (rounded), n = 255 - g;
//   b = mean of n over the 9 x 9 square around the pixel (edge pixels
//       repeat), rounded: sum / 81;
//   t = 255 when b = 255, otherwise min(255, round(255 g / (255 - b)));
//   t' = 255 - round((255 - t) i / 100), i the intensity 0..100 (clamped);
//   each channel c: v = round(t' papel_c / 255), papel = &H00BBGGRR (white
//   paper gives grey strokes).  The fourth byte is copied.
void PencilPlusCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int intensidad,
                    std::uint32_t papel, std::uint8_t reservado1, std::uint8_t reservado2);

// PencilPlusCALC straight from a picture to a new opaque picture.
QImage ImagenLapiz(const QImage& imagen, int intensidad, std::uint32_t papel);

// Greyscale: L = (299 R + 587 G + 114 B) / 1000 rounded for mode 1 (any mode
// but 0), (R + G + B) / 3 rounded for mode 0; each channel c then
// v = round(L ((1 - m) + m tinte_c / 255)), m the tint share 0..1 (clamped),
// tinte = &H00BBGGRR, so a white tint keeps pure grey.  The fourth byte is copied.
void GrayscaleCAL(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int modo, double m,
                  std::uint32_t tinte, std::uint8_t reservado1, std::uint8_t reservado2, std::uint8_t reservado3,
                  int reservado4);

// One greyscale call prepared once: its table of values per grey level, and
// the work on one row of pixels (GrayscaleCAL runs it on every row).
struct TrabajoGris {
    TrabajoGris(int modo, double m, std::uint32_t tinte);
    void Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const;
    bool mediaSimple = false;
    std::uint8_t tabla[3][256] = {};
    std::uint32_t palabra[256] = {};   // the three values of grey L as one pixel word (fourth byte 0)
};

// The channel c (0 blue, 1 green, 2 red) of a colour stored &H00BBGGRR.
inline int CanalColor(std::uint32_t color, int c) {
    return static_cast<int>((color >> (c == 0 ? 16 : (c == 1 ? 8 : 0))) & 0xFF);
}

}  // namespace orv::efectos
