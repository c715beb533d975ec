// Bilateral.cpp — weight tables, bilateral smoothing and the contour pass.
#include "Bilateral.h"

#include <bit>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace orv::efectos {

// Smooths a picture while keeping its edges and can then darken its contours.
// EjecuteFiltroBilateral sets the order: the two Calcule functions tabulate weights by distance
// and by difference of value, BetterImage averages with their product into a separate buffer, and
// ContourImage and ContourApply measure and darken the edges of that smoothed result. The tables
// must be filled before BetterImage runs, since it only reads them. Where the processor allows,
// the inner pixels of a row go four at a time and the rest through a plain loop that gives the
// same bits.
void CalculeDominioEspacial(Tabla<double>& tabla, Matriz<double>& kernel, std::int16_t s) {
    // A zero spread would divide by zero below; the tables are then left as they came.
    if (s == 0) return;
    if (tabla.Bajo() > 0 || tabla.Alto() < 200 || kernel.Bajo() > -10 || kernel.Alto() < 10) return;
    const auto dos = static_cast<std::int16_t>(2 * s);
    // The index is a squared distance, at most 10 * 10 + 10 * 10 = 200 in the kernel's corner,
    // hence the table's length. With s = 10 the divisor is 20: a direct neighbour weighs
    // exp(-1/20), about 0.951, and a corner exp(-10), about 0.000045.
    for (int d = 0; d <= 200; ++d) tabla(d) = std::exp(-static_cast<double>(d) / dos);
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j) kernel(i, j) = tabla(i * i + j * j);
}

// Gives the divisor t that PesoRango expects for the same k, so the two must change together; s =
// 0 is replaced because PesoRango divides by t. Kind 0 becomes exp(-x * x / (2 * s * s)), kind 3 a
// ramp that reaches 0 at 3 * s, and kind 4 cos(x / (2 * s)), as atan(1) is pi / 4.
double SpreadRango(double s, int k) {
    if (s == 0) s = 0.00001;
    switch (k) {
    case 0: return 2 * s * s;
    case 1: return 2 * s;
    case 2: return s;
    case 3: return 3 * s;
    case 4: return 2 * std::atan(1.0) * s;
    default: return s;
    }
}

double PesoRango(double x, double t, int k) {
    switch (k) {
    case 0: return std::exp(-x * x / t);
    case 1: return std::exp(-(std::pow(x, 3) / std::pow(t, 3)));
    case 2: return std::exp(-x / t);
    case 3: return std::max(0.0, 1 - x / t);
    case 4: return std::cos(std::atan(1.0) * x / t);
    default: return 0;
    }
}

void CalculeDominioIntensidad(Tabla<double>& A, Matriz<double>& B, double s, std::uint8_t k) {
    const double t = SpreadRango(s, k);
    A.Dimensionar(0, 255);
    // A kind above 4 leaves A at 0, so BetterImage finds no weight and keeps the centre values.
    if (k <= 4) {
        for (int d = 0; d <= 255; ++d) {
            const double v = PesoRango(d / 255.0, t, k);
            // Past x = pi * s the cosine turns negative, and further on it rises above 0 again,
            // which would give weight to very different values. With s = 0.1 the loop stops at d =
            // 81; without the break, entries from 241 on would count again.
            if (k == 4 && v < 0) break;   // this entry and every later one stay 0
            A(d) = v;
        }
    }
    B.Dimensionar(0, 255);
    // The factor 100 enters both the sum and the total weight in BetterImage and cancels in the
    // division.
    for (int a = 0; a <= 255; ++a)
        for (int b = 0; b <= 255; ++b) B(a, b) = 100 * A(std::abs(a - b));
}

namespace {

// True when rango(a, b) is rango(0, |a - b|) for every a and b, bit for bit:
// the weight then depends on the difference of the two values only.
bool RangoPorDiferencia(const Matriz<double>& rango) {
    // Comparing bits tells 0.0 from -0.0 and matches identical NaNs. The wide loop reads row 0
    // alone, so one differing entry is enough to rule it out.
    for (int a = 0; a <= 255; ++a)
        for (int b = 0; b <= 255; ++b)
            if (std::bit_cast<std::uint64_t>(rango(a, b)) != std::bit_cast<std::uint64_t>(rango(0, std::abs(a - b))))
                return false;
    return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Pixels xa..xb-1 of one row whose whole window lies inside the row span
// (xa >= rx, xb + rx <= W), four at a time: lane by lane the same sums in
// the same order as the plain loop, so the same bits.  filas[i] is the row
// of window row i0 + i, nFilas rows; returns the first pixel not done.
__attribute__((target("avx2"))) int FilaBilateralAnchaAVX2(const std::uint8_t* const* filas, int nFilas, int i0,
                                                           const std::uint8_t* centro, std::uint8_t* d, int xa, int xb,
                                                           int rx, const double* espacial, const double* r) {
    const int anchoVentana = 2 * rx + 1;
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m256d cero = _mm256_setzero_pd(), todos = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int x = xa;
    // The window's last load reaches pixel x + rx + 3, which stays inside the row because xb + rx
    // <= W. With W = 100 and rx = 5, x goes from 5 to 89 in steps of 4 and 93 is returned, leaving
    // 93 to 99 to the caller.
    for (; x + 4 <= xb; x += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centro + 4 * x));
        const __m128i c0 = _mm_and_si128(c, byte), c1 = _mm_and_si128(_mm_srli_epi32(c, 8), byte),
                      c2 = _mm_and_si128(_mm_srli_epi32(c, 16), byte);
        __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, p0 = s0, p1 = s0, p2 = s0;
        for (int i = 0; i < nFilas; ++i) {
            const std::uint8_t* f = filas[i] + 4 * (x - rx);
            const double* e = espacial + (i0 + i) * anchoVentana;
            for (int j = 0; j < anchoVentana; ++j, f += 4) {
                const __m256d ej = _mm256_set1_pd(e[j]);
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
                const __m128i v0 = _mm_and_si128(v, byte), v1 = _mm_and_si128(_mm_srli_epi32(v, 8), byte),
                              v2 = _mm_and_si128(_mm_srli_epi32(v, 16), byte);
                // Row 0 of the range table is read at |centre - neighbour|, separately for each
                // channel. The scale 8 is the size of a double, and the full mask loads all four
                // lanes.
                const __m256d w0 = _mm256_mul_pd(ej, _mm256_mask_i32gather_pd(cero, r, _mm_abs_epi32(_mm_sub_epi32(c0, v0)), todos, 8));
                const __m256d w1 = _mm256_mul_pd(ej, _mm256_mask_i32gather_pd(cero, r, _mm_abs_epi32(_mm_sub_epi32(c1, v1)), todos, 8));
                const __m256d w2 = _mm256_mul_pd(ej, _mm256_mask_i32gather_pd(cero, r, _mm_abs_epi32(_mm_sub_epi32(c2, v2)), todos, 8));
                // Product and sum are rounded separately, as in the plain loop; a fused
                // multiply-add would round once and could change the last bits.
                s0 = _mm256_add_pd(s0, _mm256_mul_pd(w0, _mm256_cvtepi32_pd(v0)));
                p0 = _mm256_add_pd(p0, w0);
                s1 = _mm256_add_pd(s1, _mm256_mul_pd(w1, _mm256_cvtepi32_pd(v1)));
                p1 = _mm256_add_pd(p1, w1);
                s2 = _mm256_add_pd(s2, _mm256_mul_pd(w2, _mm256_cvtepi32_pd(v2)));
                p2 = _mm256_add_pd(p2, w2);
            }
        }
        alignas(32) double suma[3][4], peso[3][4];
        _mm256_store_pd(suma[0], s0);
        _mm256_store_pd(suma[1], s1);
        _mm256_store_pd(suma[2], s2);
        _mm256_store_pd(peso[0], p0);
        _mm256_store_pd(peso[1], p1);
        _mm256_store_pd(peso[2], p2);
        for (int l = 0; l < 4; ++l) {
            const std::uint8_t* cl = centro + 4 * (x + l);
            std::uint8_t* dl = d + 4 * (x + l);
            // A lane without weight keeps its centre value instead of dividing by zero.
            for (int k = 0; k < 3; ++k) dl[k] = peso[k][l] > 0 ? RecorteReal(suma[k][l] / peso[k][l]) : cl[k];
            dl[3] = cl[3];
        }
    }
    return x;
}
#endif

}  // namespace

void BetterImage(const BufferPixeles& fuente, BufferPixeles& destino, const Matriz<double>& rango,
                 const Matriz<double>& kernel, int ajusteA, std::int16_t ajusteB, int ultimaColumna, int ultimaFila,
                 int) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &destino})) return;
    if (rango.Bajo() > 0 || rango.Alto() < 255 || kernel.Vacia()) return;
    // Negative radii become 0 and large ones stop at 10 or at the kernel's reach, so the window
    // has at most 21 rows, the size of filas below.
    const int rx = std::clamp(ajusteA, 0, std::min(10, std::min(-kernel.Bajo(), kernel.Alto())));
    const int ry = std::clamp<int>(ajusteB, 0, std::min(10, std::min(-kernel.Bajo(), kernel.Alto())));
    // The window's spatial weights, row by row: espacial[(dy + ry) * ancho + dx + rx].
    const int anchoVentana = 2 * rx + 1;
    std::vector<double> espacial(static_cast<std::size_t>(anchoVentana * (2 * ry + 1)));
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) espacial[static_cast<std::size_t>((dy + ry) * anchoVentana + dx + rx)] = kernel(dx, dy);
    // Wide loops for the pixels whose window lies inside their row, when the
    // range weight depends on the difference only (as the filter's own table).
    const bool ancha = InstruccionesAnchas() && W > 2 * rx + 4 && RangoPorDiferencia(rango);
    // The plain loop for pixels x0..x1-1 of row y.
    auto pixeles = [&](int y, int desde, int hasta) {
        // At the borders the window is cut, not filled with repeated pixels: with rx = 5, column 0
        // averages columns 0 to 5. Dividing by the weights actually added keeps such pixels from
        // darkening.
        const int y0 = std::max(0, y - ry), y1 = std::min(ultimaFila, y + ry);
        std::uint8_t* d = destino.Fila(y);
        for (int x = desde; x < hasta; ++x) {
            const int x0 = std::max(0, x - rx), x1 = std::min(ultimaColumna, x + rx);
            const std::uint8_t* c = fuente.Fila(y) + 4 * x;
            for (int k = 0; k < 3; ++k) {
                const int vc = c[k];
                const double* pesoRango = &rango(vc, 0);   // the row of the centre's value
                double suma = 0, pesos = 0;
                for (int yy = y0; yy <= y1; ++yy) {
                    const std::uint8_t* f = fuente.Fila(yy) + k;
                    const double* e = espacial.data() + (yy - y + ry) * anchoVentana + rx;   // e[dx], dx = -rx..rx
                    for (int xx = x0; xx <= x1; ++xx) {
                        const int v = f[4 * xx];
                        const double w = e[xx - x] * pesoRango[v];
                        suma += w * v;
                        pesos += w;
                    }
                }
                d[4 * x + k] = pesos > 0 ? RecorteReal(suma / pesos) : static_cast<std::uint8_t>(vc);
            }
            d[4 * x + 3] = c[3];
        }
    };
    // Rows can run in parallel because each one writes its own row of destino and only reads
    // fuente. The two must be different buffers, or neighbours would be read already smoothed.
    ParaleloFilas(H, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
#if defined(__x86_64__) && defined(__GNUC__)
            if (ancha) {
                const int y0 = std::max(0, y - ry), y1 = std::min(ultimaFila, y + ry);
                const std::uint8_t* filas[21];
                for (int yy = y0; yy <= y1; ++yy) filas[yy - y0] = fuente.Fila(yy);
                // The third argument skips the weight rows that fall above the picture: at y = 0
                // with ry = 5 it is 5, and 6 rows are passed. The plain loop then does the first
                // rx pixels and those from hecho on.
                const int hecho = FilaBilateralAnchaAVX2(filas, y1 - y0 + 1, y0 - y + ry, fuente.Fila(y), destino.Fila(y),
                                                         rx, W - rx, rx, espacial.data(), &rango(0, 0));
                pixeles(y, 0, rx);
                pixeles(y, hecho, W);
                continue;
            }
#endif
            pixeles(y, 0, W);
        }
    });
}

namespace {
// Luminance and Sobel gradient of every pixel into the records.
void Gradientes(const BufferPixeles& imagen, std::vector<RegistroContorno>& r) {
    const int W = imagen.Ancho, H = imagen.Alto;
    r.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), RegistroContorno{});
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x)
            r[static_cast<std::size_t>(y) * W + x].Luminancia = LumaReal(imagen(0, x, y), imagen(1, x, y), imagen(2, x, y));
        if ((y & 15) == 15) AviseFilas(y + 1, H);
    }
    // The gradient needs the luminance of neighbouring pixels, so it starts after the loop above
    // has filled the whole picture.
    GradienteSobel(r, W, H, [](int, int, RegistroContorno&) {});
}
}  // namespace

void ContourImage(const BufferPixeles& imagen, std::vector<RegistroContorno>& datosContorno,
                  std::vector<RegistroBorde>& datosBordes, BufferPixeles& contorno, double ganancia, double factor,
                  double& desplazamiento, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &contorno})) return;
    if (ganancia == 0 && desplazamiento == 0) {   // every d is 0: nothing to measure
        std::fill(contorno.Bytes.begin(), contorno.Bytes.end(), 0);
        return;
    }
    Gradientes(imagen, datosContorno);
    datosBordes.assign(datosContorno.size(), RegistroBorde{});
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            const double g2 = datosContorno[i].Gx * datosContorno[i].Gx + datosContorno[i].Gy * datosContorno[i].Gy;
            datosBordes[i].Magnitud = std::sqrt(g2);
            // The strength grows with the squared gradient, not with Magnitud. With ganancia
            // 0.00004, factor 1 and no offset, a gradient of 100 gives g2 = 10000 and 255 * 0.4 =
            // 102.
            const std::uint8_t d = RecorteReal(255 * (ganancia * g2 * factor + desplazamiento));
            datosBordes[i].Contorno = d;
            contorno(0, x, y) = contorno(1, x, y) = contorno(2, x, y) = d;
            contorno(3, x, y) = 0;
        }
        if ((y & 15) == 15) AviseFilas(y + 1, H);
    }
}

void ContourApply(BufferPixeles& imagen, const BufferPixeles& contorno, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &contorno})) return;
    // Each colour channel is scaled by what the contour leaves: 200 under a strength of 102
    // becomes 200 * 153 / 255 = 120, and a strength of 0 changes nothing. The fourth byte is
    // skipped.
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            imagen.Bytes[i + k] = static_cast<std::uint8_t>(DivRedondeo(imagen.Bytes[i + k] * (255 - contorno.Bytes[i + k]), 255));
}

void EjecuteFiltroBilateral(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const ParametrosBilateral p;
    Tabla<double> distancias(0, 200);
    Matriz<double> kernel(-10, 10);
    const int ultimaColumna = ancho - 1, ultimaFila = alto - 1;
    // The smoothing writes here, and destino is replaced only at the end, so fuente stays whole
    // while its neighbourhoods are read.
    BufferPixeles filtrado(ancho, alto);
    const BufferPixeles& pixelesFiltro = fuente;
    CalculeDominioEspacial(distancias, kernel, 10);
    Tabla<double> rangoA;
    Matriz<double> rangoB;
    CalculeDominioIntensidad(rangoA, rangoB, p.DispersionRango, static_cast<std::uint8_t>(p.ClaseRango));
    BetterImage(pixelesFiltro, filtrado, rangoB, kernel, p.AjusteA, p.AjusteB, ultimaColumna, ultimaFila, 0);
    const double ganancia = p.GananciaContorno * 0.00004;
    double desplazamiento = p.DesplazamientoContorno;
    // With no gain and no offset every contour strength is 0 and darkening
    // by 0 keeps each value: the pass would give the smoothed picture back.
    if (ganancia != 0 || desplazamiento != 0) {
        BufferPixeles contorno(ancho, alto);
        // Working data of the contour pass, sized by the pass when it needs them.
        std::vector<RegistroContorno> datosContorno;
        std::vector<RegistroBorde> datosBordes;
        // Edges are measured on the smoothed picture, so detail already evened out adds less
        // contour. The factor shares the scale with the offset: an offset of 0.2 gives 0.2 + 0.8 *
        // ganancia * g2, which still reaches 1 when ganancia * g2 is 1.
        ContourImage(filtrado, datosContorno, datosBordes, contorno, ganancia, 1.0 - p.DesplazamientoContorno,
                     desplazamiento, ultimaColumna, ultimaFila);
        ContourApply(filtrado, contorno, ultimaColumna, ultimaFila);
    }
    destino = std::move(filtrado);
}

void ApliqueFiltroBilateral(BufferPixeles& buffer, int ancho, int alto) {
    // A buffer that does not match the given size is left unchanged.
    if (!buffer.Forma(ancho, alto)) return;
    BufferPixeles trabajo(ancho, alto);
    EjecuteFiltroBilateral(buffer, trabajo, ancho, alto);
    buffer = std::move(trabajo);
}

}  // namespace orv::efectos
