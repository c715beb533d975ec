// Dithering.cpp — error diffusion, screens and ordered dithering.
#include "Dithering.h"

#include "Dibujo.h"
#include "platform/HilosDeTrabajo.h"

#include <array>
#include <memory>
#include <thread>

namespace orv::efectos {

void CargueNivelesTrama(Tabla<std::int32_t>& medioTono, Tabla<std::int32_t>& linea) {
    medioTono.Dimensionar(0, 9);
    const int mt[10] = {25, 50, 75, 100, 125, 150, 175, 200, 230, 0};
    for (int i = 0; i < 10; ++i) medioTono(i) = mt[i];
    linea.Dimensionar(0, 2);
    linea(0) = 60;
    linea(1) = 120;
    linea(2) = 180;
}

namespace {
// Marks the listed (i, j, k) of a pattern.
struct Marca {
    int i, j, k;
};
void Marcar(PatronCelda& p, int niveles, std::initializer_list<Marca> marcas) {
    p.Dimensionar(niveles);
    for (const Marca& m : marcas) p(m.i, m.j, m.k) = 49;
}
}  // namespace

void CarguePatronMedioTono1(PatronCelda& p) {
    Marcar(p, 9, {{0, 0, 1}, {0, 1, 5}, {0, 2, 3}, {1, 0, 6}, {1, 1, 8}, {1, 2, 4}, {2, 0, 2}, {2, 1, 7}, {2, 2, 0}});
}

void CarguePatronMedioTono2(PatronCelda& p) {
    Marcar(p, 9, {{0, 0, 8}, {0, 1, 5}, {0, 2, 4}, {1, 0, 6}, {1, 1, 3}, {1, 2, 1}, {2, 0, 4}, {2, 0, 5}, {2, 1, 2}, {2, 2, 0}});
}

void CarguePatronLinea1(PatronCelda& p) {
    Marcar(p, 3, {{0, 0, 2}, {0, 1, 1}, {0, 2, 2}, {1, 0, 2}, {1, 1, 1}, {1, 2, 2}, {2, 0, 2}, {2, 1, 1}, {2, 2, 2}});
}

void CarguePatronLinea2(PatronCelda& p) {
    Marcar(p, 9, {{0, 0, 6}, {0, 0, 7}, {0, 1, 1}, {0, 2, 3}, {1, 0, 5}, {1, 1, 0}, {1, 2, 5}, {2, 0, 3}, {2, 1, 1},
                  {2, 2, 6}, {2, 2, 7}});
}

namespace {

// Each shade (0..n-1) of each plane as the bytes of a pixel's word; with one
// plane (luminance) a shade sets all three colour bytes.
struct PalabrasTonos {
    std::uint32_t palabra[3][256] = {};
    PalabrasTonos(int N, int n, std::uint32_t claro, int oscuro) {
        int valor[3][256];
        for (int c = 0; c < 3; ++c) {
            const int a = CanalColor(static_cast<std::uint32_t>(oscuro), c), b = CanalColor(claro, c);
            for (int q = 0; q < n && q < 256; ++q) valor[c][q] = a + DivRedondeo((b - a) * q, std::max(1, n - 1));
        }
        for (int q = 0; q < n && q < 256; ++q)
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t byte = PalabraPixel(c == 0 ? Recorte(valor[c][q]) : 0, c == 1 ? Recorte(valor[c][q]) : 0,
                                                        c == 2 ? Recorte(valor[c][q]) : 0, 0);
                if (N == 3)
                    palabra[c][q] = byte;
                else
                    palabra[0][q] |= byte;
            }
    }
    // Writes one row of shades (planes b, g, r, or l alone).  The fourth
    // byte is the source row's, or 255 for a picture (opaco), whose source
    // row is then not read.
    template <bool Opaco>
    void Fila(int N, const std::uint8_t* const planos[3], int W, const std::uint8_t* o, std::uint8_t* d) const {
        const auto cuarto = [o](int x) { return Opaco ? PalabraPixel(0, 0, 0, 255) : CuartoByte(o + 4 * x); };
        if (N == 3) {
            const std::uint8_t *b = planos[0], *g = planos[1], *r = planos[2];
            for (int x = 0; x < W; ++x) EscribaPixel(d + 4 * x, palabra[0][b[x]] | palabra[1][g[x]] | palabra[2][r[x]] | cuarto(x));
        } else {
            const std::uint8_t* l = planos[0];
            for (int x = 0; x < W; ++x) EscribaPixel(d + 4 * x, palabra[0][l[x]] | cuarto(x));
        }
    }
    void Fila(bool opaco, int N, const std::uint8_t* const planos[3], int W, const std::uint8_t* o, std::uint8_t* d) const {
        if (opaco)
            Fila<true>(N, planos, W, o, d);
        else
            Fila<false>(N, planos, W, o, d);
    }
};

// Reads a source row into N planes' rows: the luminance, or blue, green and red.
void LeerFila(const std::uint8_t* o, int W, int N, std::uint8_t* const planos[3]) {
    if (N == 3) {
        std::uint8_t* __restrict b = planos[0];
        std::uint8_t* __restrict g = planos[1];
        std::uint8_t* __restrict r = planos[2];
        for (int x = 0; x < W; ++x) {
            b[x] = o[4 * x];
            g[x] = o[4 * x + 1];
            r[x] = o[4 * x + 2];
        }
    } else {
        std::uint8_t* __restrict l = planos[0];
        for (int x = 0; x < W; ++x) l[x] = static_cast<std::uint8_t>(Luma(o[4 * x], o[4 * x + 1], o[4 * x + 2]));
    }
}

// Reads channel c of a source row.
void LeerCanal(const std::uint8_t* __restrict o, int W, int c, std::uint8_t* __restrict v) {
    for (int x = 0; x < W; ++x) v[x] = o[4 * x + c];
}

// The source and output rows of an operation in the buffer layout (row 0
// the bottom one), W x H pixels, whether the output is a picture (its fourth
// byte 255) or a buffer (the source's fourth byte).
struct Lienzo {
    Filas fuente, destino;
    int W = 0, H = 0;
    bool opaco = false;
};

Lienzo DeBuffers(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto) {
    return {Filas::De(fuente), Filas::De(destino), ancho, alto, false};
}

// A weight of a kernel: the share w of the error for the pixel dx columns
// ahead (in the row's direction) and dy rows below.
struct Peso {
    int dx, dy, w;
};

// The seven kernels, fixed at compile time so that their loops unroll and
// their divisions become products.
template <int K>
constexpr auto PesosDe() {
    if constexpr (K == 2)
        return std::array<Peso, 12>{{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                                     {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}};
    else if constexpr (K == 3)
        return std::array<Peso, 7>{{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    else if constexpr (K == 4)
        return std::array<Peso, 10>{{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                                     {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}};
    else if constexpr (K == 5)
        return std::array<Peso, 12>{{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                                     {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}};
    else if constexpr (K == 6)
        return std::array<Peso, 6>{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
    else
        return std::array<Peso, 4>{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
}
template <int K>
constexpr int DivisorDe() {
    constexpr int divisores[7] = {16, 16, 42, 32, 32, 48, 8};
    return divisores[K];
}

// Diffuses a plane row after row, rows from the top: values become shades
// 0..n-1, with kernel K.  Only the error of the current row and the next two
// is kept, so the plane may be read and written one row at a time.
template <int K>
class Difusion {
    static constexpr auto Pesos = PesosDe<K>();
    static constexpr int Divisor = DivisorDe<K>();
    static constexpr bool Serpentina = K == 1;
    // A pixel's error is w - level with w in -255..510 and level in 0..255,
    // so at most 510 either way; a pixel gathers each weight of the kernel
    // at most once, so what it gathers (scaled by the divisor) fits 16 bits.
    // Three rows of 16 bits stay in the first-level cache on wide pictures.
    static constexpr int SumaPesos() {
        int s = 0;
        for (const Peso& k : Pesos) s += k.w;
        return s;
    }
    static_assert(510 * SumaPesos() <= 32767, "the gathered error must fit 16 bits");
    // The weight of the pixel dx ahead in the same row (0 when none).  The
    // row's own error goes only one or two pixels ahead, and is carried from
    // pixel to pixel rather than stored.
    static constexpr int Adelante(int dx) {
        int w = 0;
        for (const Peso& k : Pesos)
            if (k.dy == 0 && k.dx == dx) w = k.w;
        return w;
    }
    static constexpr bool SoloUnoODosAdelante() {
        for (const Peso& k : Pesos)
            if (k.dy == 0 && k.dx != 1 && k.dx != 2) return false;
        return true;
    }
    static_assert(SoloUnoODosAdelante(), "a row's own error goes one or two pixels ahead");

public:
    Difusion(int W, int n) : W_(W) {
        for (auto& e : error_) e.assign(static_cast<std::size_t>(W) + 4, 0);
        // For each w of -255..510: its shade q and its error w - level(q),
        // level(q) the value that shade q stands for.
        for (int w = -255; w <= 510; ++w) {
            const int q = std::clamp(DivRedondeo(w * (n - 1), 255), 0, n - 1);
            tono_[static_cast<std::size_t>(w + 255)] = static_cast<std::uint8_t>(q);
            resto_[static_cast<std::size_t>(w + 255)] = static_cast<std::int16_t>(w - DivRedondeo(q * 255, n - 1));
        }
    }
    // Row y (from the top) of the plane, in place.
    void Fila(std::uint8_t* fila, int y) {
        if (Serpentina && y % 2 == 1)
            Recorra<true>(fila);
        else
            Recorra<false>(fila);
        std::rotate(error_.begin(), error_.begin() + 1, error_.end());
        std::fill(error_[2].begin(), error_[2].end(), 0);
    }

private:
    // E / Divisor rounded to the nearest whole number, halves away from
    // zero, as DivRedondeo, without a branch on the sign.
    static int Redondeo(int E) {
        const int signo = E >> 31;   // -1 when E < 0, 0 otherwise
        const auto magnitud = static_cast<unsigned>((E ^ signo) - signo);
        const auto r = static_cast<int>((magnitud + Divisor / 2) / Divisor);
        return (r ^ signo) - signo;
    }

    template <bool AlReves>
    void Recorra(std::uint8_t* fila) {
        std::int16_t* e0 = error_[0].data() + 2;
        std::int16_t* const abajo[3] = {nullptr, error_[1].data() + 2, error_[2].data() + 2};
        // This row's error for the next pixel and the one after.
        int llevado1 = 0, llevado2 = 0;
        for (int t = 0; t < W_; ++t) {
            const int x = AlReves ? W_ - 1 - t : t;
            const int w = std::clamp(fila[x] + Redondeo(e0[x] + llevado1), -255, 510);
            const auto i = static_cast<std::size_t>(w + 255);
            const int e = resto_[i];
            fila[x] = tono_[i];
            llevado1 = llevado2 + e * Adelante(1);
            llevado2 = e * Adelante(2);
            // Error that falls beyond the row's ends lands in the two
            // columns kept on each side, and beyond the last row in rows
            // never read: no test needed.
            for (const Peso& k : Pesos)
                if (k.dy > 0) {
                    std::int16_t& destino = abajo[k.dy][x + (AlReves ? -k.dx : k.dx)];
                    destino = static_cast<std::int16_t>(destino + e * k.w);
                }
        }
    }

    int W_;
    // Gathered error, scaled by the divisor, for the current row and the
    // next two, with two columns to spare on each side.
    std::array<std::vector<std::int16_t>, 3> error_;
    std::array<std::uint8_t, 766> tono_{};
    std::array<std::int16_t, 766> resto_{};
};

// Calls f with the Difusion of kernel k (0..6).
template <class F>
void ConDifusion(int k, int W, int n, F&& f) {
    switch (k) {
    case 1: { Difusion<1> d(W, n); f(d); break; }
    case 2: { Difusion<2> d(W, n); f(d); break; }
    case 3: { Difusion<3> d(W, n); f(d); break; }
    case 4: { Difusion<4> d(W, n); f(d); break; }
    case 5: { Difusion<5> d(W, n); f(d); break; }
    case 6: { Difusion<6> d(W, n); f(d); break; }
    default: { Difusion<0> d(W, n); f(d); break; }
    }
}

// How many rows ahead the diffusion asks memory for the source and output.
constexpr int Adelanto = 2;

void Difundir(const Lienzo& z, double nivel, std::uint8_t kernel, std::uint8_t modo, std::uint32_t claro, int oscuro) {
    const int W = z.W, H = z.H;
    const double nv = nivel > 0 ? std::min(nivel, 6000.0) : 0.0;
    const int n = std::min(256, 2 + static_cast<int>(nv / 25));
    const int k = kernel > 6 ? 0 : kernel;
    if (modo != 5) {
        // One plane (luminance): each row goes from the source to the output
        // as it is diffused, so no picture-sized plane is kept.
        const PalabrasTonos tonos(1, n, claro, oscuro);
        std::vector<std::uint8_t> l(static_cast<std::size_t>(W));
        std::uint8_t* const filas[3] = {l.data(), nullptr, nullptr};
        ConDifusion(k, W, n, [&](auto& d) {
            for (int y = 0; y < H; ++y) {
                const int fila = H - 1 - y;
                if (fila >= Adelanto) {
                    PidaParaLeer(z.fuente(fila - Adelanto), 4u * static_cast<std::size_t>(W));
                    PidaParaEscribir(z.destino(fila - Adelanto), 4u * static_cast<std::size_t>(W));
                }
                LeerFila(z.fuente(fila), W, 1, filas);
                d.Fila(l.data(), y);
                tonos.Fila(z.opaco, 1, filas, W, z.fuente(fila), z.destino(fila));
                if ((y & 15) == 15) AviseFilas(y + 1, H);
            }
        });
        return;
    }
    // The three colour planes are independent: one thread each reads its
    // channel from the source and diffuses it into its plane of shades
    // (rows from the top); then the planes go to the output in bands.
    const std::size_t tamano = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    std::unique_ptr<std::uint8_t[]> planos[3];
    for (auto& p : planos) p.reset(new std::uint8_t[tamano]);
    const auto canal = [&](int c) {
        ConDifusion(k, W, n, [&](auto& d) {
            for (int y = 0; y < H; ++y) {
                if (H - 1 - y >= Adelanto) PidaParaLeer(z.fuente(H - 1 - y - Adelanto), 4u * static_cast<std::size_t>(W));
                std::uint8_t* v = planos[c].get() + static_cast<std::size_t>(y) * W;
                LeerCanal(z.fuente(H - 1 - y), W, c, v);
                d.Fila(v, y);
                if ((y & 15) == 15) AviseFilas(y + 1, H);   // the calling thread's channel only
            }
        });
    };
    {
        // A channel whose thread could not be started is diffused here.
        HilosDeTrabajo hilos;
        const std::size_t otros = hilos.Inicie(2, [&canal](std::size_t c) { canal(static_cast<int>(c)); });
        canal(0);
        for (std::size_t c = otros + 1; c < 3; ++c) canal(static_cast<int>(c));
        hilos.Espere();
    }
    const PalabrasTonos tonos(3, n, claro, oscuro);
    ParaleloFilas(H, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const std::size_t i0 = static_cast<std::size_t>(y) * W;
            const std::uint8_t* const filas[3] = {planos[0].get() + i0, planos[1].get() + i0, planos[2].get() + i0};
            tonos.Fila(z.opaco, 3, filas, W, z.fuente(H - 1 - y), z.destino(H - 1 - y));
        }
    });
}

}  // namespace

void DitheringP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&, int ancho,
                 int alto, double nivel, std::uint8_t kernel, std::uint8_t modo, std::uint32_t claro, int oscuro, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    Difundir(DeBuffers(fuente, destino, ancho, alto), nivel, kernel, modo, claro, oscuro);
}

namespace {

void Trama(const Lienzo& z, const Tabla<std::int32_t>& tabla, const PatronCelda& patron, double nivel,
           std::uint32_t claro, int oscuro, std::uint8_t modo) {
    const int ancho = z.W, alto = z.H;
    if (patron.Niveles < 1 || patron.Bytes.size() != static_cast<std::size_t>(9 * patron.Niveles)) return;
    const int K = std::min(patron.Niveles, tabla.Vacia() ? 0 : tabla.Alto() - tabla.Bajo() + 1);
    const long long aumento = 100 + static_cast<long long>(std::clamp(nivel, -100.0, 10000.0));
    const int N = modo == 5 ? 3 : 1;
    // The entries passed by each mean 0..255 of a cell.
    std::array<std::uint8_t, 256> pasadas{};
    for (int m = 0; m < 256; ++m) {
        const long long m2 = DivRedondeo(static_cast<long long>(m) * aumento, 100LL);
        int c = 0;
        for (int k = 0; k < K; ++k)
            if (m2 >= tabla(tabla.Bajo() + k)) ++c;
        pasadas[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(c);
    }
    // A cell's pixels are lit in the pattern's order.  celda[pl (K + 1) + c][i + 3 j]:
    // the bytes plane pl gives the pixel at column i and row j of a cell
    // that passed c entries.
    const PalabrasTonos tonos(N, 2, claro, oscuro);
    std::vector<std::array<std::uint32_t, 9>> celda(static_cast<std::size_t>(N * (K + 1)));
    for (int pl = 0; pl < N; ++pl)
        for (int c = 0; c <= K; ++c)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    bool e = false;
                    for (int k = 0; k < c; ++k) e = e || patron(i, j, k) == 49;
                    celda[static_cast<std::size_t>(pl * (K + 1) + c)][static_cast<std::size_t>(i + 3 * j)] =
                        tonos.palabra[pl][e ? 1 : 0];
                }
    // Cells are three rows high and independent of one another: each band of
    // three rows (from the top) goes from the source to the output on its
    // own, a stretch of columns at a time so that its rows stay in the
    // first-level cache.
    constexpr int Tramo = 3 * 256;
    const int bandas = (alto + 2) / 3;
    ParaleloFilas(bandas, [&](int desde, int hasta) {
        // The stretch's planes: row j of plane pl starts at plano(pl, j).
        std::vector<std::uint8_t> planos(static_cast<std::size_t>(3 * N * Tramo));
        const auto plano = [&](int pl, int j) { return planos.data() + static_cast<std::size_t>(3 * pl + j) * Tramo; };
        // The stretch's output rows, written out each in one run.
        std::vector<std::uint32_t> salida(static_cast<std::size_t>(3 * Tramo));
        for (int b = desde; b < hasta; ++b) {
            const int cy = 3 * b, h = std::min(3, alto - cy);
            for (int x0 = 0; x0 < ancho; x0 += Tramo) {
                const int w = std::min(Tramo, ancho - x0);
                for (int j = 0; j < h; ++j) {
                    std::uint8_t* const filas[3] = {plano(0, j), N == 3 ? plano(1, j) : nullptr, N == 3 ? plano(2, j) : nullptr};
                    LeerFila(z.fuente(alto - 1 - cy - j) + 4 * x0, w, N, filas);
                }
                // The same stretch two bands below is asked for now, so that
                // memory works while this band is worked out.
                for (int j = cy + 6; j < std::min(alto, cy + 9); ++j) {
                    PidaParaLeer(z.fuente(alto - 1 - j) + 4 * x0, 4u * static_cast<std::size_t>(w));
                    PidaParaEscribir(z.destino(alto - 1 - j) + 4 * x0, 4u * static_cast<std::size_t>(w));
                }
                for (int cx = 0; cx < w; cx += 3) {
                    const int cw = std::min(3, w - cx);
                    std::uint32_t palabra[9] = {};
                    for (int pl = 0; pl < N; ++pl) {
                        int suma = 0;
                        if (cw == 3 && h == 3) {
                            for (int j = 0; j < 3; ++j) {
                                const std::uint8_t* v = plano(pl, j) + cx;
                                suma += v[0] + v[1] + v[2];
                            }
                        } else {
                            for (int j = 0; j < h; ++j)
                                for (int i = 0; i < cw; ++i) suma += plano(pl, j)[cx + i];
                        }
                        const int m = DivRedondeo(suma, cw * h);
                        const auto& luz = celda[static_cast<std::size_t>(pl * (K + 1) + pasadas[static_cast<std::size_t>(m)])];
                        for (int s = 0; s < 9; ++s) palabra[s] |= luz[static_cast<std::size_t>(s)];
                    }
                    for (int j = 0; j < h; ++j)
                        for (int i = 0; i < cw; ++i)
                            salida[static_cast<std::size_t>(j * Tramo + cx + i)] = palabra[i + 3 * j];
                }
                for (int j = 0; j < h; ++j) {
                    const int fila = alto - 1 - cy - j;
                    const std::uint8_t* o = z.fuente(fila) + 4 * x0;
                    std::uint8_t* d = z.destino(fila) + 4 * x0;
                    const std::uint32_t* p = salida.data() + static_cast<std::size_t>(j) * Tramo;
                    if (z.opaco)
                        for (int x = 0; x < w; ++x) EscribaPixel(d + 4 * x, p[x] | PalabraPixel(0, 0, 0, 255));
                    else
                        for (int x = 0; x < w; ++x) EscribaPixel(d + 4 * x, p[x] | CuartoByte(o + 4 * x));
                }
            }
        }
    });
}

}  // namespace

void HTHalfToneP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&,
                  const Tabla<std::int32_t>& tabla, const PatronCelda& patron, int ancho, int alto, double nivel,
                  std::uint32_t claro, int oscuro, std::uint8_t modo, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    Trama(DeBuffers(fuente, destino, ancho, alto), tabla, patron, nivel, claro, oscuro, modo);
}

void HTLineP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles& trabajo1, BufferPixeles& trabajo2,
              const Tabla<std::int32_t>& tabla, const PatronCelda& patron, int ancho, int alto, double nivel,
              std::uint32_t claro, int oscuro, std::uint8_t modo, int reservado) {
    HTHalfToneP1(fuente, destino, trabajo1, trabajo2, tabla, patron, ancho, alto, nivel, claro, oscuro, modo, reservado);
}

std::vector<int> MatrizBayer(int lado) {
    std::vector<int> m = {0};
    for (int s = 1; s < lado; s *= 2) {
        std::vector<int> n(static_cast<std::size_t>(4 * s * s));
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const int b = 4 * m[static_cast<std::size_t>(y * s + x)];
                n[static_cast<std::size_t>(y * 2 * s + x)] = b;
                n[static_cast<std::size_t>(y * 2 * s + x + s)] = b + 2;
                n[static_cast<std::size_t>((y + s) * 2 * s + x)] = b + 3;
                n[static_cast<std::size_t>((y + s) * 2 * s + x + s)] = b + 1;
            }
        m.swap(n);
    }
    return m;
}

namespace {
// Ordered dithering prepared once, and its work on row y of the buffer layout.
struct TrabajoOrdenado {
    int lado, alto;
    bool color;
    std::vector<int> B;
    std::uint8_t escalado[256];
    std::uint8_t tono[3][2];
    TrabajoOrdenado(int lado, int alto, int nivel, std::uint32_t claro, int oscuro, std::uint8_t modo)
        : lado(lado), alto(alto), color(modo == 5), B(MatrizBayer(lado)) {
        const int nv = std::max(0, nivel);
        for (int v = 0; v < 256; ++v) escalado[v] = Recorte(DivRedondeo(v * nv, 100));
        for (int c = 0; c < 3; ++c) {
            const int a = CanalColor(static_cast<std::uint32_t>(oscuro), c), b = CanalColor(claro, c);
            for (int q = 0; q < 2; ++q) tono[c][q] = Recorte(a + DivRedondeo((b - a) * q, 1));
        }
    }
    void Fila(const std::uint8_t* o, std::uint8_t* d, int ancho, int y) const {
        const int* fila = &B[static_cast<std::size_t>(((alto - 1 - y) % lado) * lado)];   // rows from the top
        const int escala = 2 * lado * lado;
        for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
            const int umbral = (2 * fila[x % lado] + 1) * 256;
            if (color) {
                for (int c = 0; c < 3; ++c) d[c] = tono[c][escala * escalado[o[c]] >= umbral ? 1 : 0];
            } else {
                const int q = escala * escalado[Luma(o[0], o[1], o[2])] >= umbral ? 1 : 0;
                for (int c = 0; c < 3; ++c) d[c] = tono[c][q];
            }
            d[3] = o[3];
        }
    }
};

void Ordenado(int lado, const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int nivel,
              std::uint32_t claro, int oscuro, std::uint8_t modo) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const TrabajoOrdenado t(lado, alto, nivel, claro, oscuro, modo);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho, y);
    });
}
}  // namespace

QImage ImagenOrdenada(const QImage& imagen, int lado, std::int16_t nivel, std::uint8_t color) {
    if (imagen.isNull() || imagen.height() < 1) return {};
    const TrabajoOrdenado t(lado, imagen.height(), nivel, 16777215, 0, color != 0 ? 5 : 0);
    return ImagenPorFilas(imagen, [&t](const std::uint8_t* o, std::uint8_t* d, int ancho, int y) { t.Fila(o, d, ancho, y); });
}

void OrderedPC1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&, int ancho,
                int alto, std::int16_t nivel, std::uint32_t claro, int oscuro, std::uint8_t modo, int) {
    Ordenado(4, fuente, destino, ancho, alto, nivel, claro, oscuro, modo);
}

void OrderedPC2(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&, int ancho,
                int alto, std::int16_t nivel, std::uint32_t claro, int oscuro, std::uint8_t modo, int) {
    Ordenado(8, fuente, destino, ancho, alto, nivel, claro, oscuro, modo);
}

namespace {
// Methods 1 to 11 with white and black: tables, pattern, operation.
void DifusionOTrama(const Lienzo& z, int metodo, std::uint8_t modo, std::int16_t nivel) {
    Tabla<std::int32_t> medioTono, linea;
    CargueNivelesTrama(medioTono, linea);
    const std::uint32_t blanco = 16777215;
    PatronCelda patron;
    switch (metodo) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        Difundir(z, static_cast<double>(nivel), static_cast<std::uint8_t>(metodo - 1), modo, blanco, 0);
        break;
    case 8:
        CarguePatronMedioTono1(patron);
        Trama(z, medioTono, patron, nivel, blanco, 0, modo);
        break;
    case 9:
        CarguePatronMedioTono2(patron);
        Trama(z, medioTono, patron, nivel, blanco, 0, modo);
        break;
    case 10:
        CarguePatronLinea1(patron);
        Trama(z, linea, patron, nivel, blanco, 0, modo);
        break;
    case 11:
        CarguePatronLinea2(patron);
        Trama(z, medioTono, patron, nivel, blanco, 0, modo);
        break;
    default: break;
    }
}
}  // namespace

BufferPixeles Dithering(const BufferPixeles& entrada, int metodo, std::uint8_t color, std::int16_t nivel) {
    if (entrada.Vacio()) return {};
    const int W = entrada.Ancho, H = entrada.Alto;
    BufferPixeles salida(W, H);
    const std::uint8_t modo = color != 0 ? 5 : 0;
    if (metodo == 12 || metodo == 13)
        Ordenado(metodo == 12 ? 4 : 8, entrada, salida, W, H, nivel, 16777215, 0, modo);
    else
        DifusionOTrama(DeBuffers(entrada, salida, W, H), metodo, modo, nivel);
    return salida;
}

QImage ImagenDithering(const QImage& imagen, int metodo, std::uint8_t color, std::int16_t nivel) {
    if (metodo == 12 || metodo == 13) return ImagenOrdenada(imagen, metodo == 12 ? 4 : 8, nivel, color);
    ConserveBloquesGrandes();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    QImage r(img.width(), img.height(), QImage::Format_RGB32);
    if (r.isNull()) return {};
    // A method outside 1..13 leaves the output black, as the buffer's zeros.
    if (metodo < 1 || metodo > 11) r.fill(0xFF000000u);
    DifusionOTrama({Filas::De(img), Filas::De(r), img.width(), img.height(), true}, metodo, color != 0 ? 5 : 0, nivel);
    return r;
}

}  // namespace orv::efectos
