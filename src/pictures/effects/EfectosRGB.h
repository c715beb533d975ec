// EfectosRGB.h — the 111 colour effects of the RGB effect list, the film
// noir picture and the 3D relief.
#pragma once

#include "Pixeles.h"

#include <cstdint>
#include <vector>

namespace orv::efectos {

inline constexpr int NumeroEfectosRGB = 111;

// One colour (red, green, blue) through effect n, 1..111, with the cut level
// u (the effects that cut at a level: "Total Eclipse").  Outside 1..111 the
// colour is returned as it is.  The definitions are listed in EfectosRGB.cpp.
struct ColorRGB {
    int R = 0, G = 0, B = 0;
};
ColorRGB EfectoRGBColor(int n, ColorRGB c, int u);

// destino = fuente with colour effect n applied to every pixel.  u is the
// cut level (0..255, clamped); the three flags say whether blue, green and
// red take the effect's value (1) or keep the source value (0).  The fourth
// byte is copied; an n outside 1..111 copies the picture.
void RGBEffectsCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int n, int u,
                    std::uint8_t azul, std::uint8_t verde, std::uint8_t rojo, int reservado1, int reservado2);

// The same as RGBEffectsCALC with every flag set, straight from a picture to
// a new picture (no buffers in between): what the RGB effect list applies.
QImage ImagenRGB(const QImage& imagen, int n, int u);

// Film noir: grey, harder, darker towards the corners, with a fine grain.
//   L = luminance (rounded);
//   L1 = 128 + (L - 128) (100 + contraste) / 100, rounded, clamped;
//   L2 = L1 + (brillo - 50), clamped (50 is neutral);
//   L3 = L2 + round(grano h / 100), h in -25..25 a fixed hash of the pixel's
//        column and its row counted from the top, clamped;
//   L4 = round(L3 (1 - vineta / 100 r^2)), r = distance from the centre over
//        the distance of a corner (0..1), clamped;
//   each channel c: v = round(L4 tinte_c / 255), tinte = &H00BBGGRR.
// The trailing flags are accepted and ignored; the fourth byte is copied.
void FilmNoirCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, std::uint32_t tinte,
                  int contraste, int vineta, int grano, int brillo, int reservado, std::uint8_t b1, std::uint8_t b2,
                  std::uint8_t b3, std::uint8_t b4, std::uint8_t b5);

// One FilmNoirCALC call prepared once (tables of the luminance steps and the
// tint, the columns' distances), and its work on row y of the buffer layout.
struct TrabajoCineNegro {
    TrabajoCineNegro(int ancho, int alto, std::uint32_t tinte, int contraste, int vineta, int grano, int brillo);
    void Fila(const std::uint8_t* o, std::uint8_t* d, int ancho, int y) const;
    int alto = 0;
    double v = 0;
    int gr = 0;
    double cx = 0, cy = 0, esquina2 = 0;
    int tinteC[3] = {};
    std::uint8_t L2[256] = {};
    int L2Entero[256] = {};                // L2 as whole numbers, for the row loop
    std::uint8_t tono[3][256] = {};
    std::uint32_t palabraTono[256] = {};   // the three tinted values of L4 as a pixel word
    int granoPorValor[51] = {};            // round(grano h / 100) for h = -25..25
    std::vector<double> dx2;
};

// 3D relief: with L the luminance (rounded) and the light from the upper
// left (direccion < 0) or the lower right (otherwise),
//   e = L(x, y) - L(neighbour towards the light), neighbours outside the
//       picture repeat the edge;
//   relief = 128 + 2 e, clamped;
//   each channel: v = round((relief p + v (100 - p)) / 100), p the depth 0..100
//   (clamped), so p = 100 gives a grey sculpture and p = 80 keeps a trace of colour.
// `auxiliar` receives the grey relief; the fourth byte is copied.
void ModernArtSculture(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& auxiliar, int ancho,
                       int alto, int profundidad, int direccion, std::uint8_t reservado1, int reservado2);

// ModernArtSculture straight from a picture to a new opaque picture (the
// auxiliary grey relief is not kept).
QImage ImagenRelieve(const QImage& imagen, int profundidad, int direccion);

}  // namespace orv::efectos
