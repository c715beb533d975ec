// Caricatura.cpp — the cartoon chain.
#include "Caricatura.h"

#include <cmath>
#include <functional>
#include <mutex>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace orv::efectos {

void zInitSpatialDomainC(Tabla<double>& tabla, Matriz<double>& kernel, double s) {
    if (!(s > 0)) return;
    if (tabla.Bajo() > 0 || tabla.Alto() < 1800 || kernel.Bajo() > -30 || kernel.Alto() < 30) return;
    for (int d = 0; d <= 1800; ++d) tabla(d) = std::exp(-static_cast<double>(d) / s);
    for (int i = -30; i <= 30; ++i)
        for (int j = -30; j <= 30; ++j) kernel(i, j) = tabla(i * i + j * j);
}

void zInitIntensityDomainC(Tabla<double>& tabla, double s, std::int16_t k) {
    if (tabla.Bajo() > -25500 || tabla.Alto() < 25500) tabla.Dimensionar(-25500, 25500);
    const double t = SpreadRango(s, k);
    bool cortado = false;
    for (int v = 0; v <= 25500; ++v) {
        double w = 0;
        if (!cortado && k >= 0 && k <= 4) {
            w = PesoRango(v / 25500.0, t, k);
            if (k == 4 && w < 0) {
                cortado = true;
                w = 0;
            }
        }
        tabla(v) = w;
        tabla(-v) = w;
    }
}

namespace {

// The equalisation's value map of each colour channel, from the channels'
// histograms (which go into the three tables).
struct MapaEcualizacion {
    std::uint8_t mapa[3][256];
};

MapaEcualizacion CalculeEcualizacion(const BufferPixeles& fuente, Tabla<std::int32_t>& h1, Tabla<std::int32_t>& h2,
                                     Tabla<std::int32_t>& h3, double f) {
    const int W = fuente.Ancho, H = fuente.Alto;
    // Counts per band, added up at the end: whole numbers, the same in any order.
    std::int64_t cuenta[3][256] = {};
    std::mutex suma;
    ParaleloFilas(H, [&](int desde, int hasta) {
        std::int64_t propia[3][256] = {};
        for (int y = desde; y < hasta; ++y) {
            const std::uint8_t* p = fuente.Fila(y);
            for (int x = 0; x < W; ++x, p += 4) {
                ++propia[0][p[0]];
                ++propia[1][p[1]];
                ++propia[2][p[2]];
            }
        }
        const std::lock_guard<std::mutex> cerrojo(suma);
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 256; ++v) cuenta[k][v] += propia[k][v];
    });
    Tabla<std::int32_t>* tablas[3] = {&h1, &h2, &h3};
    const long long n = static_cast<long long>(W) * H;
    MapaEcualizacion m;
    for (int k = 0; k < 3; ++k) {
        Tabla<std::int32_t>& h = *tablas[k];
        h.Dimensionar(0, 255);
        long long acumulado = 0, minimo = -1;
        for (int v = 0; v < 256; ++v) {
            h(v) = static_cast<std::int32_t>(cuenta[k][v]);
            acumulado += h(v);
            if (minimo < 0 && h(v) > 0) minimo = h(v);
            const double e = n > minimo ? std::floor(255.0 * (acumulado - minimo) / (n - minimo) + 0.5) : v;
            m.mapa[k][v] = RecorteReal(v + f * (e - v));
        }
    }
    return m;
}

// Luminance in hundredths of a pixel of the smoothing, from its three values.
inline double LuzCentesimas(double b, double g, double r) { return 100.0 * ((299.0 * r + 587.0 * g + 114.0 * b) / 1000.0); }

// The settings of the cartoon's smoothing, shared by its rows.
struct Suavizado {
    int W = 0, H = 0, rx = 0, ry = 0, canales = 3;
    int anchoVentana = 1;
    std::vector<double> espacial;   // espacial[(dy + ry) * anchoVentana + dx + rx]
    const double* pesoRango = nullptr;   // the range table, index 0 the difference 0
    bool ancha = false;

    Suavizado(int ancho, int alto, const Tabla<double>& rango, const Matriz<double>& kernel, int mediaAncho,
              int mediaAlto, int ultimoCanal)
        : W(ancho), H(alto) {
        const int limite = std::min(30, std::min(-kernel.Bajo(), kernel.Alto()));
        rx = std::clamp(mediaAncho, 0, limite);
        ry = std::clamp(mediaAlto, 0, limite);
        canales = std::clamp<int>(ultimoCanal, 0, 2) + 1;
        anchoVentana = 2 * rx + 1;
        espacial.resize(static_cast<std::size_t>(anchoVentana * (2 * ry + 1)));
        for (int dy = -ry; dy <= ry; ++dy)
            for (int dx = -rx; dx <= rx; ++dx)
                espacial[static_cast<std::size_t>((dy + ry) * anchoVentana + dx + rx)] = kernel(dx, dy);
        pesoRango = &rango(0);
        ancha = InstruccionesAnchas() && canales == 3 && W >= anchoVentana + 4;
    }

    // A row of the smoothing's work: the planes of channels 0, 1, 2 and of
    // the luminance in hundredths, W values each.
    std::size_t Fila() const { return 4 * static_cast<std::size_t>(W); }

    // One pass on row y: filas[i] is the work row y0 + i (y0 = max(0, y - ry)),
    // through max(H - 1, y + ry); salida gets the row's three channels and
    // its luminance.
    void Pasada(const double* const* filas, int y, double* salida) const;
    void Pixeles(const double* const* filas, int y, double* salida, int desde, int hasta) const;
    int PixelesAnchos(const double* const* filas, int y, double* salida) const;
};

void Suavizado::Pasada(const double* const* filas, int y, double* salida) const {
    int hecho = 0;
    if (ancha) {
        hecho = PixelesAnchos(filas, y, salida);
        Pixeles(filas, y, salida, 0, rx);
    }
    Pixeles(filas, y, salida, hecho, W);
    double* luz = salida + 3 * static_cast<std::size_t>(W);
    for (int x = 0; x < W; ++x) luz[x] = LuzCentesimas(salida[x], salida[W + x], salida[2 * W + x]);
}

void Suavizado::Pixeles(const double* const* filas, int y, double* salida, int desde, int hasta) const {
    const int y0 = std::max(0, y - ry), y1 = std::min(H - 1, y + ry);
    const double* centro = filas[y - y0];
    const std::size_t w = static_cast<std::size_t>(W);
    for (int x = desde; x < hasta; ++x) {
        const int x0 = std::max(0, x - rx), x1 = std::min(W - 1, x + rx);
        // The index of a difference d is floor(d + 0.5), rounded halves up;
        // shifted by 25500 so the truncation works on a positive number.
        const double base = 25500.5 - centro[3 * w + x];
        double suma[3] = {}, pesos = 0;
        for (int yy = y0; yy <= y1; ++yy) {
            const double* e = espacial.data() + (yy - y + ry) * anchoVentana + rx;   // e[dx], dx = -rx..rx
            const double* f = filas[yy - y0];
            for (int xx = x0; xx <= x1; ++xx) {
                const int indice = static_cast<int>(f[3 * w + xx] + base) - 25500;
                const double p = e[xx - x] * pesoRango[indice];
                pesos += p;
                for (int k = 0; k < canales; ++k) suma[k] += p * f[k * w + xx];
            }
        }
        for (int k = 0; k < 3; ++k) salida[k * w + x] = (k < canales && pesos > 0) ? suma[k] / pesos : centro[k * w + x];
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Pixels rx.. of the row whose window lies inside the row, four at a time:
// lane by lane the same sums in the same order as Pixeles.  Returns the
// first pixel not done.
__attribute__((target("avx2"))) int Suavizado::PixelesAnchos(const double* const* filas, int y, double* salida) const {
    const int y0 = std::max(0, y - ry), y1 = std::min(H - 1, y + ry);
    const double* centro = filas[y - y0];
    const std::size_t w = static_cast<std::size_t>(W);
    const __m256d cero = _mm256_setzero_pd(), todos = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d medio = _mm256_set1_pd(25500.5);
    const __m128i desplazamiento = _mm_set1_epi32(25500);
    int x = rx;
    for (; x + 4 + rx <= W; x += 4) {
        const __m256d base = _mm256_sub_pd(medio, _mm256_loadu_pd(centro + 3 * w + x));
        __m256d s0 = cero, s1 = cero, s2 = cero, pesos = cero;
        for (int yy = y0; yy <= y1; ++yy) {
            const double* e = espacial.data() + (yy - y + ry) * anchoVentana;
            const double* f = filas[yy - y0] + (x - rx);
            for (int j = 0; j < anchoVentana; ++j, ++f) {
                const __m128i indice =
                    _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_loadu_pd(f + 3 * w), base)), desplazamiento);
                const __m256d p = _mm256_mul_pd(_mm256_set1_pd(e[j]), _mm256_mask_i32gather_pd(cero, pesoRango, indice, todos, 8));
                pesos = _mm256_add_pd(pesos, p);
                s0 = _mm256_add_pd(s0, _mm256_mul_pd(p, _mm256_loadu_pd(f)));
                s1 = _mm256_add_pd(s1, _mm256_mul_pd(p, _mm256_loadu_pd(f + w)));
                s2 = _mm256_add_pd(s2, _mm256_mul_pd(p, _mm256_loadu_pd(f + 2 * w)));
            }
        }
        // Where every weight is 0 the value stays (the quotient is not used).
        const __m256d hay = _mm256_cmp_pd(pesos, cero, _CMP_GT_OQ);
        _mm256_storeu_pd(salida + x, _mm256_blendv_pd(_mm256_loadu_pd(centro + x), _mm256_div_pd(s0, pesos), hay));
        _mm256_storeu_pd(salida + w + x, _mm256_blendv_pd(_mm256_loadu_pd(centro + w + x), _mm256_div_pd(s1, pesos), hay));
        _mm256_storeu_pd(salida + 2 * w + x,
                         _mm256_blendv_pd(_mm256_loadu_pd(centro + 2 * w + x), _mm256_div_pd(s2, pesos), hay));
    }
    return x;
}
#else
int Suavizado::PixelesAnchos(const double* const*, int, double*) const { return 0; }
#endif

// Rows of a picture's smoothing made one after another from a band's first
// row on, each kept only while later rows need it: ring buffers of the
// input rows and of the first pass's rows, each as tall as one window plus one.
class CadenaSuavizado {
public:
    // cargar(y, fila) writes the input row y (channels as read, luminance in
    // hundredths) into fila.
    using Cargar = std::function<void(int y, double* fila)>;
    CadenaSuavizado(const Suavizado& s, Cargar cargar, int primera)
        : s_(s), cargar_(std::move(cargar)), alto_(2 * s.ry + 2),
          entrada_(static_cast<std::size_t>(alto_) * s.Fila()), primera_(static_cast<std::size_t>(alto_) * s.Fila()) {
        sigEntrada_ = std::max(0, primera - 2 * s.ry);
        sigPrimera_ = std::max(0, primera - s.ry);
    }
    // The second pass on row q (rows asked in increasing order, one by one);
    // primera, when given, receives the first pass of each row made.
    void Segunda(int q, double* salida, const std::function<void(int, const double*)>& primera = {}) {
        const int hasta = std::min(s_.H - 1, q + s_.ry);
        while (sigPrimera_ <= hasta) {
            const int r = sigPrimera_++;
            const int entradaHasta = std::min(s_.H - 1, r + s_.ry);
            while (sigEntrada_ <= entradaHasta) {
                const int i = sigEntrada_++;
                cargar_(i, Fila(entrada_, i));
            }
            double* destino = Fila(primera_, r);
            s_.Pasada(Ventana(entrada_, r).data(), r, destino);
            if (primera) primera(r, destino);
        }
        s_.Pasada(Ventana(primera_, q).data(), q, salida);
    }

private:
    double* Fila(std::vector<double>& anillo, int y) { return anillo.data() + static_cast<std::size_t>(y % alto_) * s_.Fila(); }
    std::vector<const double*> Ventana(std::vector<double>& anillo, int y) {
        std::vector<const double*> v;
        for (int yy = std::max(0, y - s_.ry); yy <= std::min(s_.H - 1, y + s_.ry); ++yy) v.push_back(Fila(anillo, yy));
        return v;
    }
    const Suavizado& s_;
    Cargar cargar_;
    int alto_;
    std::vector<double> entrada_, primera_;
    int sigEntrada_ = 0, sigPrimera_ = 0;
};

// Row y of a picture as the smoothing's input: its three values as they are
// (or through the equalisation's map) and the luminance in hundredths.
void CargueFila(const BufferPixeles& b, const MapaEcualizacion* m, int y, double* fila) {
    const int W = b.Ancho;
    const std::uint8_t* p = b.Fila(y);
    for (int x = 0; x < W; ++x, p += 4)
        for (int k = 0; k < 3; ++k) fila[static_cast<std::size_t>(k) * W + x] = m ? m->mapa[k][p[k]] : p[k];
    for (int x = 0; x < W; ++x)
        fila[3 * static_cast<std::size_t>(W) + x] = LuzCentesimas(fila[x], fila[W + x], fila[2 * static_cast<std::size_t>(W) + x]);
}

// The edge value of a Sobel gradient: 255 no edge .. 0 full edge.
inline std::uint8_t ValorBorde(double gx, double gy, double umbral, double escala) {
    const double s = std::clamp((std::sqrt(gx * gx + gy * gy) - umbral) / escala, 0.0, 1.0);
    return RecorteReal(255.0 * (1.0 - s));
}
inline double EscalaBorde(double suavidad) { return suavidad > 0 ? suavidad * 255.0 : 1e-9; }

// A pixel's three values with its luminance cut to n levels, mixed by m.
inline void CuantiquePixel(std::uint8_t* p, int n, double m) {
    const double L = LumaReal(p[0], p[1], p[2]);
    const int q = std::min(n - 1, static_cast<int>(std::floor(L * n / 256.0)));
    const double Lq = q * 255.0 / (n - 1);
    const double L2 = m * L + (1 - m) * Lq;
    for (int k = 0; k < 3; ++k) p[k] = L > 0 ? RecorteReal(p[k] * L2 / L) : RecorteReal(L2);
}

}  // namespace

void DravikHistogramEQUC(BufferPixeles& fuente, BufferPixeles& salida, Tabla<std::int32_t>& h1,
                         Tabla<std::int32_t>& h2, Tabla<std::int32_t>& h3, int ultimaColumna, int ultimaFila,
                         double f) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &salida})) return;
    const MapaEcualizacion m = CalculeEcualizacion(fuente, h1, h2, h3, f);
    for (std::size_t i = 0; i < fuente.Bytes.size(); i += 4) {
        for (int k = 0; k < 3; ++k) salida.Bytes[i + k] = m.mapa[k][fuente.Bytes[i + k]];
        salida.Bytes[i + 3] = fuente.Bytes[i + 3];
    }
    fuente.Bytes = salida.Bytes;
}

void DrawCartoonizerP(BufferPixeles& destino, std::vector<RegistroCaricatura>& registros,
                      std::vector<double>& trabajo1, std::vector<double>& trabajo2, const BufferPixeles& fuente,
                      const Tabla<double>& rango, const Matriz<double>& kernel, int mediaAncho, int mediaAlto, int llenar,
                      int ultimaColumna, int ultimaFila, std::int16_t ultimoCanal) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &destino})) return;
    if (rango.Bajo() > -25500 || rango.Alto() < 25500 || kernel.Vacia()) return;
    const Suavizado s(W, H, rango, kernel, mediaAncho, mediaAlto, ultimoCanal);
    const std::size_t N = static_cast<std::size_t>(W) * H;
    // The work arrays as the passes leave them: the second pass in trabajo1,
    // the first in trabajo2, four values a pixel (the fourth as read).
    trabajo1.assign(4 * N, 0.0);
    trabajo2.assign(4 * N, 0.0);
    if (llenar != 0) registros.assign(N, RegistroCaricatura{});
    auto guarde = [&](std::vector<double>& t, int y, const double* fila) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            for (int k = 0; k < 3; ++k) t[4 * i + k] = fila[static_cast<std::size_t>(k) * W + x];
            t[4 * i + 3] = fuente.Bytes[4 * i + 3];
        }
    };
    ParaleloFilas(H, [&](int desde, int hasta) {
        CadenaSuavizado cadena(s, [&](int y, double* fila) { CargueFila(fuente, nullptr, y, fila); }, desde);
        std::vector<double> fila(s.Fila());
        auto primera = [&](int r, const double* f) {
            if (r >= desde && r < hasta) guarde(trabajo2, r, f);
        };
        for (int y = desde; y < hasta; ++y) {
            cadena.Segunda(y, fila.data(), primera);
            guarde(trabajo1, y, fila.data());
            std::uint8_t* d = destino.Fila(y);
            const std::uint8_t* o = fuente.Fila(y);
            for (int x = 0; x < W; ++x) {
                for (int k = 0; k < 3; ++k) d[4 * x + k] = RecorteReal(fila[static_cast<std::size_t>(k) * W + x]);
                d[4 * x + 3] = o[4 * x + 3];
                if (llenar != 0)
                    registros[static_cast<std::size_t>(y) * W + x].Luminancia = LumaReal(d[4 * x], d[4 * x + 1], d[4 * x + 2]);
            }
        }
    });
}

void ContourBySobel(std::vector<RegistroCaricatura>& registros, BufferPixeles& bordes, double umbral, double suavidad,
                    int ultimaColumna, int ultimaFila, std::int16_t) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&bordes})) return;
    if (registros.size() != static_cast<std::size_t>(W) * H) return;
    const double escala = EscalaBorde(suavidad);
    GradienteSobel(registros, W, H, [&](int x, int y, const RegistroCaricatura& p) {
        const std::uint8_t e = ValorBorde(p.Gx, p.Gy, umbral, escala);
        bordes(0, x, y) = bordes(1, x, y) = bordes(2, x, y) = e;
        bordes(3, x, y) = 0;
    });
}

void QuantizeLuminanceC(BufferPixeles& imagen, const std::vector<RegistroCaricatura>&, int ultimaColumna,
                        int ultimaFila, int n, double m) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen}) || n < 2) return;
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4) CuantiquePixel(&imagen.Bytes[i], n, m);
}

void ContourApplyC(BufferPixeles& imagen, const BufferPixeles& bordes, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &bordes})) return;
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            imagen.Bytes[i + k] = static_cast<std::uint8_t>(DivRedondeo(imagen.Bytes[i + k] * bordes.Bytes[i + k], 255));
}

BufferPixeles Caricatura(const BufferPixeles& entrada) {
    if (entrada.Vacio()) return {};
    const ParametrosCaricatura p;
    const int W = entrada.Ancho, H = entrada.Alto;
    const std::int16_t ultimoCanal = 3;
    Tabla<std::int32_t> h1, h2, h3;
    Tabla<double> espacial(0, 1800);
    Matriz<double> kernel(-30, 30);
    zInitSpatialDomainC(espacial, kernel, p.DispersionEspacial);
    Tabla<double> rango(-25500, 25500);
    zInitIntensityDomainC(rango, p.DispersionRango, p.ClaseRango);
    // The chain of DravikHistogramEQUC, DrawCartoonizerP, ContourBySobel,
    // QuantizeLuminanceC and ContourApplyC run row by row in bands: the
    // equalised picture is read through its map, and only the rows that the
    // next step still needs are kept.
    const MapaEcualizacion mapa = CalculeEcualizacion(entrada, h1, h2, h3, p.FactorEcualizacion);
    const Suavizado s(W, H, rango, kernel, p.MediaAncho, p.MediaAlto, ultimoCanal);
    const double escala = EscalaBorde(p.SuavidadBorde);
    BufferPixeles caricatura(W, H);
    ParaleloFilas(H, [&](int desde, int hasta) {
        CadenaSuavizado cadena(s, [&](int y, double* fila) { CargueFila(entrada, &mapa, y, fila); }, std::max(0, desde - 1));
        // The smoothed rows as bytes, with their luminance, for the edges: a ring of four.
        std::vector<double> fila(s.Fila());
        std::vector<std::uint8_t> bytes(4 * 4 * static_cast<std::size_t>(W));
        std::vector<double> luz(4 * static_cast<std::size_t>(W));
        int siguiente = std::max(0, desde - 1);
        auto Bytes = [&](int y) { return bytes.data() + static_cast<std::size_t>(y % 4) * 4 * W; };
        auto Luz = [&](int y) { return luz.data() + static_cast<std::size_t>(y % 4) * W; };
        for (int y = desde; y < hasta; ++y) {
            for (; siguiente <= std::min(H - 1, y + 1); ++siguiente) {
                cadena.Segunda(siguiente, fila.data());
                std::uint8_t* b = Bytes(siguiente);
                double* l = Luz(siguiente);
                for (int x = 0; x < W; ++x) {
                    for (int k = 0; k < 3; ++k) b[4 * x + k] = RecorteReal(fila[static_cast<std::size_t>(k) * W + x]);
                    l[x] = LumaReal(b[4 * x], b[4 * x + 1], b[4 * x + 2]);
                }
            }
            const double* La = Luz(Dentro(y - 1, H - 1));
            const double* L = Luz(y);
            const double* Lb = Luz(Dentro(y + 1, H - 1));
            const std::uint8_t* b = Bytes(y);
            const std::uint8_t* o = entrada.Fila(y);
            std::uint8_t* d = caricatura.Fila(y);
            for (int x = 0; x < W; ++x) {
                const int xa = Dentro(x - 1, W - 1), xb = Dentro(x + 1, W - 1);
                const double gx = (La[xb] + 2 * L[xb] + Lb[xb]) - (La[xa] + 2 * L[xa] + Lb[xa]);
                const double gy = (Lb[xa] + 2 * Lb[x] + Lb[xb]) - (La[xa] + 2 * La[x] + La[xb]);
                const std::uint8_t e = ValorBorde(gx, gy, p.UmbralBorde, escala);
                std::uint8_t px[3] = {b[4 * x], b[4 * x + 1], b[4 * x + 2]};
                CuantiquePixel(px, p.Niveles, p.MezclaNiveles);
                for (int k = 0; k < 3; ++k) d[4 * x + k] = static_cast<std::uint8_t>(DivRedondeo(px[k] * e, 255));
                d[4 * x + 3] = o[4 * x + 3];
            }
        }
    });
    return caricatura;
}

}  // namespace orv::efectos
