// Dithering.cpp — error diffusion, screens and ordered dithering.
#include "Dithering.h"

#include "Dibujo.h"

#include <array>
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

// The planes of a picture, rows from the top: one (luminance) or three (blue,
// green, red).  Every value they hold (a channel, a luminance, a shade of at
// most 256) fits a byte, so a plane takes a quarter of the memory of whole numbers.
struct Planos {
    int W = 0, H = 0, N = 0;
    std::vector<std::uint8_t> v[3];
};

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
    // Writes one row of shades (planes b, g, r, or l alone) over the source row's fourth bytes.
    void Fila(int N, const std::uint8_t* const planos[3], int W, const std::uint8_t* o, std::uint8_t* d) const {
        if (N == 3) {
            const std::uint8_t *b = planos[0], *g = planos[1], *r = planos[2];
            for (int x = 0; x < W; ++x)
                EscribaPixel(d + 4 * x, palabra[0][b[x]] | palabra[1][g[x]] | palabra[2][r[x]] | CuartoByte(o + 4 * x));
        } else {
            const std::uint8_t* l = planos[0];
            for (int x = 0; x < W; ++x) EscribaPixel(d + 4 * x, palabra[0][l[x]] | CuartoByte(o + 4 * x));
        }
    }
};

// Reads row `fila` of the buffer (bottom-up layout) into N planes' rows.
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

Planos LeerPlanos(const BufferPixeles& f, bool color) {
    Planos p;
    p.W = f.Ancho;
    p.H = f.Alto;
    p.N = color ? 3 : 1;
    for (int k = 0; k < p.N; ++k) p.v[k].resize(static_cast<std::size_t>(p.W) * p.H);
    for (int y = 0; y < p.H; ++y) {
        const std::size_t i0 = static_cast<std::size_t>(y) * p.W;
        std::uint8_t* const filas[3] = {p.v[0].data() + i0, p.N == 3 ? p.v[1].data() + i0 : nullptr,
                                        p.N == 3 ? p.v[2].data() + i0 : nullptr};
        LeerFila(f.Fila(p.H - 1 - y), p.W, p.N, filas);
    }
    return p;
}

// Writes shades (0..n-1 per plane, rows from the top) to the output.
void EscribirTonos(const Planos& p, int n, std::uint32_t claro, int oscuro, const BufferPixeles& fuente,
                   BufferPixeles& destino) {
    const PalabrasTonos tonos(p.N, n, claro, oscuro);
    for (int y = 0; y < p.H; ++y) {
        const int fila = p.H - 1 - y;
        const std::size_t i0 = static_cast<std::size_t>(y) * p.W;
        const std::uint8_t* const filas[3] = {p.v[0].data() + i0, p.N == 3 ? p.v[1].data() + i0 : nullptr,
                                              p.N == 3 ? p.v[2].data() + i0 : nullptr};
        tonos.Fila(p.N, filas, p.W, fuente.Fila(fila), destino.Fila(fila));
    }
}

struct Peso {
    int dx, dy, w;
};
struct Nucleo {
    int divisor;
    std::vector<Peso> pesos;
};

Nucleo NucleoDe(int k) {
    switch (k) {
    case 2: return {42, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                         {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}};
    case 3: return {32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    case 4: return {32, {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                         {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}};
    case 5: return {48, {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                         {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}};
    case 6: return {8, {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
    default: return {16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    }
}

// Diffuses a plane row after row, rows from the top: values become shades
// 0..n-1.  The divisor is fixed at compile time so that its divisions become
// products; the gathered error stays far within a whole number (at most 510
// times the divisor).  Only the error of the current row and the next two is
// kept, so the plane itself may be read and written one row at a time.
template <int Divisor>
class Difusion {
public:
    Difusion(int W, int n, const Nucleo& nk, bool serpentina) : W_(W), n_(n), nk_(nk), serpentina_(serpentina) {
        for (auto& e : error_) e.assign(static_cast<std::size_t>(W) + 4, 0);
        // The value that shade q stands for.
        for (int q = 0; q < n && q < 256; ++q) nivel_[static_cast<std::size_t>(q)] = DivRedondeo(q * 255, n - 1);
    }
    // Row y (from the top) of the plane, in place.
    void Fila(std::uint8_t* fila, int y) {
        const bool alReves = serpentina_ && (y % 2 == 1);
        const int n = n_;
        for (int t = 0; t < W_; ++t) {
            const int x = alReves ? W_ - 1 - t : t;
            std::uint8_t& p = fila[x];
            const int w = std::clamp(p + DivRedondeo(error_[0][static_cast<std::size_t>(x) + 2], Divisor), -255, 510);
            const int q = std::clamp(DivRedondeo(w * (n - 1), 255), 0, n - 1);
            const int e = w - nivel_[static_cast<std::size_t>(q)];
            p = static_cast<std::uint8_t>(q);
            // Error that falls beyond the row's ends lands in the two
            // columns kept on each side, and beyond the last row in rows
            // never read: no test needed.
            for (const Peso& k : nk_.pesos) {
                const int xx = x + (alReves ? -k.dx : k.dx);
                error_[static_cast<std::size_t>(k.dy)][static_cast<std::size_t>(xx + 2)] += e * k.w;
            }
        }
        std::rotate(error_.begin(), error_.begin() + 1, error_.end());
        std::fill(error_[2].begin(), error_[2].end(), 0);
    }

private:
    int W_, n_;
    const Nucleo& nk_;
    bool serpentina_;
    // Gathered error, scaled by the divisor, for the current row and the next two.
    std::array<std::vector<int>, 3> error_;
    std::array<int, 256> nivel_{};
};

// Calls f with a Difusion whose divisor is the kernel's.
template <class F>
void ConDifusion(int W, int n, const Nucleo& nk, bool serpentina, F&& f) {
    switch (nk.divisor) {
    case 8: { Difusion<8> d(W, n, nk, serpentina); f(d); break; }
    case 32: { Difusion<32> d(W, n, nk, serpentina); f(d); break; }
    case 42: { Difusion<42> d(W, n, nk, serpentina); f(d); break; }
    case 48: { Difusion<48> d(W, n, nk, serpentina); f(d); break; }
    default: { Difusion<16> d(W, n, nk, serpentina); f(d); break; }
    }
}

void DifundirPlano(std::vector<std::uint8_t>& v, int W, int H, int n, const Nucleo& nk, bool serpentina) {
    ConDifusion(W, n, nk, serpentina, [&](auto& d) {
        for (int y = 0; y < H; ++y) d.Fila(v.data() + static_cast<std::size_t>(y) * W, y);
    });
}

}  // namespace

void DitheringP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&, int ancho,
                 int alto, double nivel, std::uint8_t kernel, std::uint8_t modo, std::uint32_t claro, int oscuro, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const double nv = nivel > 0 ? std::min(nivel, 6000.0) : 0.0;
    const int n = std::min(256, 2 + static_cast<int>(nv / 25));
    const int k = kernel > 6 ? 0 : kernel;
    const Nucleo nk = NucleoDe(k);
    if (modo != 5) {
        // One plane (luminance): each row goes from the source to the output
        // as it is diffused, so no picture-sized plane is kept.
        const PalabrasTonos tonos(1, n, claro, oscuro);
        std::vector<std::uint8_t> l(static_cast<std::size_t>(ancho));
        std::uint8_t* const filas[3] = {l.data(), nullptr, nullptr};
        ConDifusion(ancho, n, nk, k == 1, [&](auto& d) {
            for (int y = 0; y < alto; ++y) {
                const int fila = alto - 1 - y;
                LeerFila(fuente.Fila(fila), ancho, 1, filas);
                d.Fila(l.data(), y);
                tonos.Fila(1, filas, ancho, fuente.Fila(fila), destino.Fila(fila));
            }
        });
        return;
    }
    Planos p = LeerPlanos(fuente, true);
    // The three colour planes are independent: one thread each.
    std::vector<std::thread> hilos;
    for (int c = 1; c < p.N; ++c)
        hilos.emplace_back([&, c] { DifundirPlano(p.v[c], ancho, alto, n, nk, k == 1); });
    DifundirPlano(p.v[0], ancho, alto, n, nk, k == 1);
    for (std::thread& h : hilos) h.join();
    EscribirTonos(p, n, claro, oscuro, fuente, destino);
}

void HTHalfToneP1(const BufferPixeles& fuente, BufferPixeles& destino, BufferPixeles&, BufferPixeles&,
                  const Tabla<std::int32_t>& tabla, const PatronCelda& patron, int ancho, int alto, double nivel,
                  std::uint32_t claro, int oscuro, std::uint8_t modo, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    if (patron.Niveles < 1 || patron.Bytes.size() != static_cast<std::size_t>(9 * patron.Niveles)) return;
    const int K = std::min(patron.Niveles, tabla.Vacia() ? 0 : tabla.Alto() - tabla.Bajo() + 1);
    const long long aumento = 100 + static_cast<long long>(std::clamp(nivel, -100.0, 10000.0));
    const int N = modo == 5 ? 3 : 1;
    // A cell's pixels are lit in the pattern's order: encendida[c][i + 3 j] for c entries passed.
    std::vector<std::array<bool, 9>> encendida(static_cast<std::size_t>(K) + 1);
    for (int c = 0; c <= K; ++c)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                bool e = false;
                for (int k = 0; k < c; ++k) e = e || patron(i, j, k) == 49;
                encendida[static_cast<std::size_t>(c)][static_cast<std::size_t>(i + 3 * j)] = e;
            }
    const PalabrasTonos tonos(N, 2, claro, oscuro);
    // Cells are three rows high and independent of one another: each band of
    // three rows (from the top) goes from the source to the output on its own.
    const int bandas = (alto + 2) / 3;
    ParaleloFilas(bandas, [&](int desde, int hasta) {
        // The band's planes: banda[pl][j] is row j of plane pl.
        std::vector<std::uint8_t> banda(static_cast<std::size_t>(3 * N) * ancho);
        auto filaBanda = [&](int pl, int j) { return banda.data() + static_cast<std::size_t>(3 * pl + j) * ancho; };
        for (int b = desde; b < hasta; ++b) {
            const int cy = 3 * b, y1 = std::min(alto, cy + 3);
            for (int y = cy; y < y1; ++y) {
                std::uint8_t* const filas[3] = {filaBanda(0, y - cy), N == 3 ? filaBanda(1, y - cy) : nullptr,
                                                N == 3 ? filaBanda(2, y - cy) : nullptr};
                LeerFila(fuente.Fila(alto - 1 - y), ancho, N, filas);
            }
            for (int pl = 0; pl < N; ++pl)
                for (int cx = 0; cx < ancho; cx += 3) {
                    const int x1 = std::min(ancho, cx + 3);
                    int suma = 0;
                    for (int y = cy; y < y1; ++y)
                        for (int x = cx; x < x1; ++x) suma += filaBanda(pl, y - cy)[x];
                    const int m = DivRedondeo(suma, (x1 - cx) * (y1 - cy));
                    const long long m2 = DivRedondeo(static_cast<long long>(m) * aumento, 100LL);
                    int c = 0;
                    for (int k = 0; k < K; ++k)
                        if (m2 >= tabla(tabla.Bajo() + k)) ++c;
                    for (int y = cy; y < y1; ++y)
                        for (int x = cx; x < x1; ++x)
                            filaBanda(pl, y - cy)[x] =
                                encendida[static_cast<std::size_t>(c)][static_cast<std::size_t>((x - cx) + 3 * (y - cy))] ? 1 : 0;
                }
            for (int y = cy; y < y1; ++y) {
                const std::uint8_t* const filas[3] = {filaBanda(0, y - cy), N == 3 ? filaBanda(1, y - cy) : nullptr,
                                                      N == 3 ? filaBanda(2, y - cy) : nullptr};
                const int fila = alto - 1 - y;
                tonos.Fila(N, filas, ancho, fuente.Fila(fila), destino.Fila(fila));
            }
        }
    });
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

BufferPixeles Dithering(const BufferPixeles& entrada, int metodo, std::uint8_t color, std::int16_t nivel) {
    if (entrada.Vacio()) return {};
    const int W = entrada.Ancho, H = entrada.Alto;
    const BufferPixeles& fuente = entrada;
    BufferPixeles salida(W, H);
    // The operations here keep their working data themselves: the two work
    // buffers are handed over empty.
    BufferPixeles trabajo1, trabajo2;
    const std::uint8_t modo = color != 0 ? 5 : 0;
    Tabla<std::int32_t> medioTono, linea;
    CargueNivelesTrama(medioTono, linea);
    const std::uint32_t blanco = 16777215;
    PatronCelda patron;
    switch (metodo) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        DitheringP1(fuente, salida, trabajo1, trabajo2, W, H, static_cast<double>(nivel),
                    static_cast<std::uint8_t>(metodo - 1), modo, blanco, 0, 0);
        break;
    case 8:
        CarguePatronMedioTono1(patron);
        HTHalfToneP1(fuente, salida, trabajo1, trabajo2, medioTono, patron, W, H, nivel, blanco, 0, modo, 0);
        break;
    case 9:
        CarguePatronMedioTono2(patron);
        HTHalfToneP1(fuente, salida, trabajo1, trabajo2, medioTono, patron, W, H, nivel, blanco, 0, modo, 0);
        break;
    case 10:
        CarguePatronLinea1(patron);
        HTLineP1(fuente, salida, trabajo1, trabajo2, linea, patron, W, H, nivel, blanco, 0, modo, 0);
        break;
    case 11:
        CarguePatronLinea2(patron);
        HTHalfToneP1(fuente, salida, trabajo1, trabajo2, medioTono, patron, W, H, nivel, blanco, 0, modo, 0);
        break;
    case 12: OrderedPC1(fuente, salida, trabajo1, trabajo2, W, H, nivel, blanco, 0, modo, 0); break;
    case 13: OrderedPC2(fuente, salida, trabajo1, trabajo2, W, H, nivel, blanco, 0, modo, 0); break;
    default: break;
    }
    return salida;
}

}  // namespace orv::efectos
