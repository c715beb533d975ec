// Dithering.h — error diffusion by seven kernels, halftone and line screens
// on 3 x 3 cells, and ordered dithering with the 4 x 4 and 8 x 8 Bayer
// matrices, with the tables and cell patterns they use.
//
// Common to every method: the picture is read from its top row down (the
// buffer's last row first).  Colour mode 5 treats blue, green and red as
// three separate planes; any other mode works on the luminance
// (299 R + 587 G + 114 B) / 1000 rounded and writes grey.  A plane value
// that ends at shade q of n shades (0..n-1) becomes, per channel c,
// oscuro_c + round((claro_c - oscuro_c) q / (n - 1)), with the light colour
// `claro` and the dark colour `oscuro` stored &H00BBGGRR (white and black as
// called).  The fourth byte is copied from the source.  The two work buffers
// are accepted and left as they are.
#pragma once

#include "Pixeles.h"
#include "Tablas.h"

#include <cstdint>
#include <vector>

namespace orv::efectos {

// A 3 x 3 cell pattern P(i, j, k): i the column and j the row (from the top)
// of a cell of the block, k the level.  Byte i + 3 j + 9 k; 48 ("0") or 49 ("1").
struct PatronCelda {
    int Niveles = 0;
    std::vector<std::uint8_t> Bytes;
    void Dimensionar(int niveles) {
        Niveles = niveles;
        Bytes.assign(static_cast<std::size_t>(9 * niveles), 48);
    }
    std::uint8_t& operator()(int i, int j, int k) { return Bytes[static_cast<std::size_t>(i + 3 * j + 9 * k)]; }
    std::uint8_t operator()(int i, int j, int k) const { return Bytes[static_cast<std::size_t>(i + 3 * j + 9 * k)]; }
};

// Halftone table 0..9: 25, 50, 75, 100, 125, 150, 175, 200, 230, 0; line table 0..2: 60, 120, 180.
void CargueNivelesTrama(Tabla<std::int32_t>& medioTono, Tabla<std::int32_t>& linea);
void CarguePatronMedioTono1(PatronCelda& p);
void CarguePatronMedioTono2(PatronCelda& p);
void CarguePatronLinea1(PatronCelda& p);
void CarguePatronLinea2(PatronCelda& p);

// Error diffusion.  The level sets the shades of a plane, n = 2 + floor(level / 25)
// (14 gives 2, 70 gives 4, 75 gives 5).  Each pixel takes w = v + round(E / D),
// E the weighted error gathered from pixels already done and D the kernel's
// divisor; its shade q = round(w (n - 1) / 255) clamped to 0..n-1; its error
// w - round(q 255 / (n - 1)) is spread to the pixels not yet done with the
// kernel's weights (columns outside the picture lose their share):
//   0 Floyd-Steinberg, every row left to right  (7 | 3 5 1) / 16
//   1 Floyd-Steinberg, serpentine (odd rows from the top run right to left)
//   2 Stucki   (8 4 | 2 4 8 4 2 | 1 2 4 2 1) / 42
//   3 Burkes   (8 4 | 2 4 8 4 2) / 32
//   4 Sierra   (5 3 | 2 4 5 4 2 | 2 3 2) / 32
//   5 Jarvis, Judice and Ninke  (7 5 | 3 5 7 5 3 | 1 3 5 3 1) / 48
//   6 Atkinson (1 1 | 1 1 1 | 1) / 8, three quarters of the error spread
// A kernel number above 6 counts as 0.
void DitheringP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1,
                 BufferPixeles& trabajo2, int ancho, int alto, double nivel, std::uint8_t kernel, std::uint8_t modo,
                 std::uint32_t claro, int oscuro, int reservado);

// Screening on 3 x 3 cells laid from the top-left corner (cells at the right
// and lower edges may be cut).  Per cell and plane: m = mean of the cell's
// pixels, rounded; m' = round(m (100 + level) / 100); c = number of the first
// K table entries t with m' >= t, K the pattern's levels; a pixel at column
// i and row j of its cell is light when P(i, j, k) = 49 for some k < c, dark
// otherwise (n = 2 shades).  HTLineP1 is the same screening: its table and
// pattern of three levels make the lines.
void HTHalfToneP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1,
                  BufferPixeles& trabajo2, const Tabla<std::int32_t>& tabla, const PatronCelda& patron, int ancho,
                  int alto, double nivel, std::uint32_t claro, int oscuro, std::uint8_t modo, int reservado);
void HTLineP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1, BufferPixeles& trabajo2,
              const Tabla<std::int32_t>& tabla, const PatronCelda& patron, int ancho, int alto, double nivel,
              std::uint32_t claro, int oscuro, std::uint8_t modo, int reservado);

// Ordered dithering with the Bayer matrix B of side s (4 or 8, values 0..s s - 1,
// indexed by column and row from the top, each modulo s): v' = round(v level / 100)
// clamped; the pixel is light when 2 s s v' >= (2 B + 1) 256, dark otherwise.
void OrderedPC1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1, BufferPixeles& trabajo2,
                int ancho, int alto, std::int16_t nivel, std::uint32_t claro, int oscuro, std::uint8_t modo,
                int reservado);
void OrderedPC2(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1, BufferPixeles& trabajo2,
                int ancho, int alto, std::int16_t nivel, std::uint32_t claro, int oscuro, std::uint8_t modo,
                int reservado);

// Methods 12 and 13 (lado 4 and 8) with white and black, straight from a
// picture to a new picture; color not 0 gives mode 5.
QImage ImagenOrdenada(const QImage& imagen, int lado, std::int16_t nivel, std::uint8_t color);

// The Bayer matrix of side 4 or 8 (row-major, rows from the top).
std::vector<int> MatrizBayer(int lado);

// The whole method 1..13 on a buffer: tables, pattern, operation.  colour
// flag not 0 gives mode 5.  Returns the output (an empty buffer stays empty;
// a method outside 1..13 gives the zeroed output).
BufferPixeles Dithering(const BufferPixeles& entrada, int metodo, std::uint8_t color, std::int16_t nivel);
// The same from a picture straight to a new opaque picture (what AImagen
// gives of that output, without the buffers); a null picture gives a null one.
QImage ImagenDithering(const QImage& imagen, int metodo, std::uint8_t color, std::int16_t nivel);

}  // namespace orv::efectos
