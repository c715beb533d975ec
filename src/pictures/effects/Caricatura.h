// Caricatura.h — the cartoon effect: histogram equalisation, repeated
// bilateral smoothing, Sobel edges, luminance cut to a few levels and the
// edges drawn over, in that order.
#pragma once

#include "Bilateral.h"
#include "Pixeles.h"
#include "Tablas.h"

#include <cstdint>
#include <vector>

namespace orv::efectos {

// Working data of the chain, one per pixel (24 bytes): the luminance of the
// smoothed picture and its Sobel gradient.
using RegistroCaricatura = RegistroContorno;

// The fixed settings of one cartoon run.
struct ParametrosCaricatura {
    int MediaAncho = 3;            // half width of the smoothing window
    int MediaAlto = 3;             // half height of the smoothing window
    int LlenarRegistros = -1;      // true: the smoothing fills the records
    double UmbralBorde = 80.0;
    double SuavidadBorde = 40.0 / 100.0;
    int Niveles = 6;
    double MezclaNiveles = 40.0 / 100.0;
    double DispersionEspacial = 370.0;
    double DispersionRango = 300.0 / 1000.0 * 0.1;   // 0.03
    std::int16_t ClaseRango = 1;
    double FactorEcualizacion = 0.3;
};

// tabla(d) = exp(-d / s) for d = 0..1800 and kernel(i, j) = tabla(i i + j j)
// for i, j = -30..30 (a 61 x 61 window); nothing when s <= 0 or the arrays
// lack those bounds.
void zInitSpatialDomainC(Tabla<double>& tabla, Matriz<double>& kernel, double s);

// Range weights by difference of luminance in hundredths: tabla(v) for
// v = -25500..25500 is the range weight of kind k (as the bilateral filter's
// range table) at x = |v| / 25500, with spread s (0 counts as 0.00001);
// kind 4 is 0 from the first |v| where the cosine is below 0.
void zInitIntensityDomainC(Tabla<double>& tabla, double s, std::int16_t k);

// Per channel histogram equalisation softened by f: with n pixels and the
// channel's cumulative count C (Cmin the count of its darkest value),
// e(v) = round(255 (C(v) - Cmin) / (n - Cmin)) (e(v) = v when n = Cmin), and
// v' = round(v + f (e(v) - v)), clamped.  The result goes to salida and also
// replaces fuente in place (the smoothing then starts from it); the tables
// receive the blue, green and red histograms.
void DravikHistogramEQUC(BufferPixeles& fuente, BufferPixeles& salida, Tabla<std::int32_t>& h1,
                         Tabla<std::int32_t>& h2, Tabla<std::int32_t>& h3, int ultimaColumna, int ultimaFila, double f);

// Smoothing passes of the cartoon.
inline constexpr int PasadasCaricatura = 2;

// destino = fuente smoothed twice by a bilateral window of half width
// mediaAncho and half height mediaAlto (each 0..30): each pass, per channel c of channels 0..min(2,
// ultimoCanal), v' = sum w v / sum w, w = kernel(dx, dy) x rango(floor(100 Lq - 100 Lp + 0.5))
// with Lp, Lq the luminances (real) of the centre and the neighbour in the
// pass's input, pixels outside the picture left out.  The passes work in real
// numbers (trabajo1, trabajo2); the end result is rounded halves up and
// clamped.  When llenar is not 0 the records get the luminance of the result.
// The fourth byte is copied from fuente.
void DrawCartoonizerP(BufferPixeles& destino, std::vector<RegistroCaricatura>& registros,
                      std::vector<double>& trabajo1, std::vector<double>& trabajo2, const BufferPixeles& fuente,
                      const Tabla<double>& rango, const Matriz<double>& kernel, int mediaAncho, int mediaAlto, int llenar,
                      int ultimaColumna, int ultimaFila, std::int16_t ultimoCanal);

// Edges from the records' luminance: G = Sobel magnitude (edge pixels
// repeat; the records keep Gx and Gy); s = clamp((G - umbral) / (suavidad 255), 0, 1);
// the edge buffer's channels 0..2 get e = round(255 (1 - s)) (255: no edge,
// 0: full edge), its fourth byte 0.
void ContourBySobel(std::vector<RegistroCaricatura>& registros, BufferPixeles& bordes, double umbral,
                    double suavidad, int ultimaColumna, int ultimaFila, std::int16_t ultimoCanal);

// Luminance cut to n levels (n >= 2; otherwise nothing): L = luminance (real),
// q = min(n - 1, floor(L n / 256)), Lq = q 255 / (n - 1),
// L' = m L + (1 - m) Lq; each channel v' = v L' / L (v' = L' when L = 0),
// rounded halves up and clamped, so the hue stays.
void QuantizeLuminanceC(BufferPixeles& imagen, const std::vector<RegistroCaricatura>& registros, int ultimaColumna,
                        int ultimaFila, int n, double m);

// Edges drawn onto the picture: v' = v e / 255, rounded halves up.
void ContourApplyC(BufferPixeles& imagen, const BufferPixeles& bordes, int ultimaColumna, int ultimaFila);

// The whole chain on a picture; returns the cartoon (empty for an empty buffer).
BufferPixeles Caricatura(const BufferPixeles& pixelesFiltro);

}  // namespace orv::efectos
