// Bilateral.h — the bilateral smoothing of a picture (colours smoothed,
// edges kept) and the contour pass that follows it.
//
// The weights are computed once per run into tables: a spatial kernel of a
// 21 x 21 window and a 256 x 256 range matrix indexed by two intensities.
// The filter itself only looks the weights up.
#pragma once

#include "Pixeles.h"
#include "Tablas.h"

#include <cstdint>
#include <vector>

namespace orv::efectos {

// Working data of the contour pass, one per pixel.
struct RegistroContorno {      // 24 bytes
    double Luminancia = 0;
    double Gx = 0;
    double Gy = 0;
};
struct RegistroBorde {         // 56 bytes
    double Magnitud = 0;
    double Contorno = 0;
    double Reservado[5] = {};
};

// The fixed settings of one bilateral run.
struct ParametrosBilateral {
    int AjusteA = 3;                 // half width of the window, columns
    std::int16_t AjusteB = 3;        // half height of the window, rows
    double DispersionRango = 300.0 / 1000.0 * 0.1;   // 0.03
    std::int16_t ClaseRango = 1;
    double GananciaContorno = 0;     // x 0.00004 is the contour gain
    double DesplazamientoContorno = 0;
};

// Spatial weights: when s is not 0, tabla(d) = exp(-d / (2 s)) for d = 0..200
// (2 s computed as a whole number) and kernel(i, j) = tabla(i i + j j) for
// i, j = -10..10.  With s = 0 both stay as they are.  The caller dimensions
// tabla as 0..200 and kernel as (-10..10, -10..10).
void CalculeDominioEspacial(Tabla<double>& tabla, Matriz<double>& kernel, std::int16_t s);

// Range weights: A(d) for d = 0..255 with x = d / 255 and t from s by kind k
// (s = 0 counts as 0.00001): k 0: t = 2 s s, A = exp(-x x / t); k 1: t = 2 s,
// A = exp(-(x^3 / t^3)); k 2: t = s, A = exp(-x / t); k 3: t = 3 s,
// A = max(0, 1 - x / t); k 4: t = s pi / 2, A = cos(pi/4 x / t) up to the first
// d where it is below 0, then 0; any other k: A all 0.
// B(a, b) = 100 A(|a - b|).  Both are dimensioned here.
void CalculeDominioIntensidad(Tabla<double>& A, Matriz<double>& B, double s, std::uint8_t k);

// The weight of a range table for the scaled difference x (0..1) and the
// working spread t, kind k (shared with the cartoon's range table; kind 4
// is cut by the caller at the first negative value).
double PesoRango(double x, double t, int k);
double SpreadRango(double s, int k);

// destino = fuente smoothed, per channel (blue, green, red):
//   v' = sum w v / sum w over the window of half size ajusteA x ajusteB
//   (each clamped to 0..10) around the pixel, pixels outside the picture
//   left out, w = kernel(dx, dy) x rango(v_centre, v_neighbour);
// rounded halves up, clamped to 0..255; where every weight is 0 the pixel
// keeps its value.  The fourth byte is copied.  ultimaColumna and ultimaFila
// are W - 1 and H - 1 of both buffers.
void BetterImage(const BufferPixeles& fuente, BufferPixeles& destino, const Matriz<double>& rango,
                 const Matriz<double>& kernel, int ajusteA, std::int16_t ajusteB, int ultimaColumna,
                 int ultimaFila, int reservado);

// Sobel gradient of the records' luminance (W x H records row by row; edge
// pixels repeat) into their Gx and Gy; alPixel(x, y, registro) runs on each
// pixel once its gradient is in.  Rows run in bands, in parallel.
template <class AlPixel>
void GradienteSobel(std::vector<RegistroContorno>& r, int W, int H, AlPixel alPixel) {
    ParaleloFilas(H, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const int ya = Dentro(y - 1, H - 1), yb = Dentro(y + 1, H - 1);
            for (int x = 0; x < W; ++x) {
                const int xa = Dentro(x - 1, W - 1), xb = Dentro(x + 1, W - 1);
                auto L = [&](int xx, int yy) { return r[static_cast<std::size_t>(yy) * W + xx].Luminancia; };
                RegistroContorno& p = r[static_cast<std::size_t>(y) * W + x];
                p.Gx = (L(xb, ya) + 2 * L(xb, y) + L(xb, yb)) - (L(xa, ya) + 2 * L(xa, y) + L(xa, yb));
                p.Gy = (L(xa, yb) + 2 * L(x, yb) + L(xb, yb)) - (L(xa, ya) + 2 * L(x, ya) + L(xb, ya));
                alPixel(x, y, p);
            }
        }
    });
}

// Contour strength of each pixel from the Sobel gradient G of the picture's
// luminance (edge pixels repeat): d = 255 (g G G f + o), rounded and clamped
// to 0..255, written to channels 0..2 of `contorno` (fourth byte 0), with
// g = ganancia, f = factor, o = desplazamiento.  The records keep the
// luminance and gradient of every pixel.  With g = 0 and o = 0 every d is 0
// and the records are left as they are.
void ContourImage(const BufferPixeles& imagen, std::vector<RegistroContorno>& datosContorno,
                  std::vector<RegistroBorde>& datosBordes, BufferPixeles& contorno, double ganancia, double factor,
                  double& desplazamiento, int ultimaColumna, int ultimaFila);

// Darkens the picture by its contours: v' = v (255 - d) / 255, rounded.
void ContourApply(BufferPixeles& imagen, const BufferPixeles& contorno, int ultimaColumna, int ultimaFila);

// The whole filter: tables, smoothing, contour pass; destino gets the result.
void EjecuteFiltroBilateral(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto);
// buffer replaced by its filtered version.
void ApliqueFiltroBilateral(BufferPixeles& buffer, int ancho, int alto);

}  // namespace orv::efectos
