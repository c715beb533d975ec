// EfectosRGB.cpp — the 111 colour effects.
//
// Notation: r, g, b the source channels 0..255; L = (299 r + 587 g + 114 b) / 1000
// rounded; I(v) = 255 - v; M = max(r, g, b), m = min(r, g, b).  Divisions of
// whole numbers are exact-truncating unless "rounded" (halves away from
// zero); every result is clamped to 0..255.  A gradient map G[stops] gives,
// for L, the colour linearly interpolated between the stops (position:
// colour), each channel rounded.
//
//   1 Dark Green      (L/3, L, L/3)          2 Dark Blue   (L/3, L/3, L)      3 Dark Red (L, L/3, L/3)
//   4 Lava            G[0:(0,0,0) 96:(128,0,0) 176:(255,64,0) 255:(255,220,64)]
//   5 Flame           G[0:(0,0,0) 85:(200,0,0) 170:(255,160,0) 255:(255,255,200)]
//   6 Atmosphere      G[0:(0,0,48) 128:(64,128,224) 255:(230,245,255)]
//   7 Alien           (g/2, r + g/2, 3b/2)
//   8 Neon            v' = L + 3 (v - L)                    (colours three times as strong)
//   9 Radiactive      (L/2, 3L/2, L/4)
//  10 Thermograph     G[0:(0,0,128) 64:(0,128,255) 128:(0,255,0) 192:(255,255,0) 255:(255,0,0)]
//  11 Steel           G[0:(20,25,35) 255:(210,220,235)]
//  12 Nocturne        G[0:(0,0,0) 128:(20,30,90) 255:(150,140,230)]
//  13 Metalic         t = 2L mod 256, s = 2 min(t, 255 - t): (s, s, s + 20)
//  14 Freeze          G[0:(0,20,60) 128:(100,170,230) 255:(240,250,255)]
//  15..17 Shadow Red, Green, Blue: that channel v + I(L)/2, the others kept
//  18 Aqua            (r/3, (g + b)/2, b + 60)
//  19 Dream           v' = 255 - I(v) I(v) / 255            (soft glow)
//  20..22 Dream-Blue, Dream-Yellow, Dream-Red: Dream, then +48 on blue; red and green; red
//  23 Synthesize      v' = (v / 64) 85                       (four levels a channel)
//  24 Ocean           G[0:(0,10,40) 128:(0,110,150) 255:(170,240,250)]
//  25 Rainbow         hue from L: p = 6L, s = p / 256, f = p mod 256; s 0 (255,f,0),
//                     1 (255-f,255,0), 2 (0,255,f), 3 (0,255-f,255), 4 (f,0,255), 5 (255,0,255-f)
//  26 Sepia           ((393r+769g+189b)/1000, (349r+686g+168b)/1000, (272r+534g+131b)/1000), rounded
//  27 Sepia Antique   (7 Sepia + 3 (200,170,120)) / 10, rounded
//  28..30 No Red, No Green, No Blue: that channel 0
//  31..33 Only Blue, Only Green, Only Red: the other two channels 0
//  34 Swap RGB (G, R, B)  (g, r, b)   35 (G, B, R) (g, b, r)   36 (R, B, G) (r, b, g)
//  37 Swap RGB (B, R, G)  (b, r, g)   38 (B, G, R) (b, g, r)
//  39..41 Inverse Blue, Green, Red: that channel I(v)
//  42 Inverse Blue-Red, 43 Inverse Red-Green, 44 Inverse Blue-Green: those two channels I(v)
//  45 Swap Blue and Red (b, g, r)   46 Swap Blue and Green (r, b, g)   47 Swap Red and Green (g, r, b)
//  48 Afrika          G[0:(20,5,0) 128:(170,90,30) 255:(255,210,120)]
//  49 Invert RGB      I(v)
//  50 Invert CYMK     v' = M - v                             (cyan, magenta, yellow inverted, black kept)
//  51 Invert HUE      v' = M + m - v                         (hue turned half round)
//  52 Compound Invert v' = 255 - M - m + v                   (lightness inverted, hue kept)
//  53 Aquarel         w = (v + L)/2, v' = 255 - 3 I(w) / 4   (pale washed colours)
//  54 Charcoal        k = L L / 255: (k, k, k)
//  55 Dark Moon       k = L L / 255: (120k/255, 140k/255, 200k/255)
//  56 High Flame      G[0:(40,0,0) 100:(255,60,0) 200:(255,220,0) 255:(255,255,255)]
//  57 Liquid          t = 2v mod 512, v' = t < 256 ? t : 511 - t
//  58 Dark Neon       v' = 3 (v - L) + L/4
//  59 Purple Rain     G[0:(20,0,40) 128:(120,40,160) 255:(230,180,255)]
//  60 Spooky          k = I(L): (k/2, k, 2k/3)
//  61 Total Eclipse   L < u: black; otherwise v' = (v - u) 255 / (255 - u), u the cut level
//  62 Unreal          v' = 2 min(v, I(v))
//  63 Yellow          (r + 40, g + 40, b/2)
//  64 Solid Greys     q = (L 4 / 256) 85: (q, q, q)
//  65..67 Red, Green, Blue X-Ray: k = I(L); that channel k, the others k/3
//  68..70 Night Red, Green, Blue: k = 2L; that channel k, the others L/8
//  71 Night Brown     k = 2L: (k, 2k/3, k/3)
//  72..74 Deep Green, Blue, Red: that channel kept, the others divided by 3
//  75 Carnival        v' = v >= 128 ? 255 : 0                 (eight bright colours)
//  76..111 Tesal Effect (k), k the number in the name (1..9, 11..37): the
//     channels reordered by P[k mod 6], then the tone curve T[k / 6]:
//       P: 0 (r,g,b), 1 (g,b,r), 2 (b,r,g), 3 (r,b,g), 4 (b,g,r), 5 (g,r,b)
//       T: 0 colours twice as strong, v' = L' + 2 (v - L') with L' the
//          luminance after reordering; 1 I(v); 2 four levels (v/64) 85;
//          3 solarised, v >= 128 ? I(v) : v; 4 darkened v v / 255;
//          5 lightened 255 - I(v) I(v) / 255; 6 contrast doubled 128 + 2 (v - 128)
//     except with the channels in their own order (k 6, 12, 30), where curves
//     1, 2 and 5 would repeat effects 49, 23 and 19: there v' = T(L) + (v - L).
#include "EfectosRGB.h"

#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace orv::efectos {

namespace {

struct Parada {
    int p, r, g, b;
};

int Interpola(int a, int b, int num, int den) { return a + DivRedondeo((b - a) * num, den); }

[[gnu::always_inline]] inline ColorRGB Mapa(int L, std::initializer_list<Parada> paradas) {
    const Parada* anterior = paradas.begin();
    for (const Parada& s : paradas) {
        if (L <= s.p) {
            if (&s == anterior || s.p == anterior->p) return {s.r, s.g, s.b};
            const int num = L - anterior->p, den = s.p - anterior->p;
            return {Interpola(anterior->r, s.r, num, den), Interpola(anterior->g, s.g, num, den),
                    Interpola(anterior->b, s.b, num, den)};
        }
        anterior = &s;
    }
    return {anterior->r, anterior->g, anterior->b};
}

int Inv(int v) { return 255 - v; }
int Sueno(int v) { return 255 - Inv(v) * Inv(v) / 255; }
int Rec(int v) { return Recorte(v); }

[[gnu::always_inline]] inline ColorRGB Tesal(int k, ColorRGB c) {
    int r = c.R, g = c.G, b = c.B;
    switch (k % 6) {
    case 1: r = c.G, g = c.B, b = c.R; break;
    case 2: r = c.B, g = c.R, b = c.G; break;
    case 3: r = c.R, g = c.B, b = c.G; break;
    case 4: r = c.B, g = c.G, b = c.R; break;
    case 5: r = c.G, g = c.R, b = c.B; break;
    default: break;
    }
    auto curva = [&](int v, int L) {
        switch (k / 6) {
        case 0: return L + 2 * (v - L);
        case 1: return Inv(v);
        case 2: return (v / 64) * 85;
        case 3: return v >= 128 ? Inv(v) : v;
        case 4: return v * v / 255;
        case 5: return 255 - Inv(v) * Inv(v) / 255;
        default: return 128 + 2 * (v - 128);
        }
    };
    const int L = Luma(b, g, r);
    // In their own order, curves 1, 2 and 5 on each channel would repeat
    // "Invert RGB", "Synthesize" and "Dream": they act on the luminance and
    // the colour differences ride on the result.
    if (k % 6 == 0 && (k / 6 == 1 || k / 6 == 2 || k / 6 == 5)) {
        const int Lc = curva(L, L);
        return {Lc + (r - L), Lc + (g - L), Lc + (b - L)};
    }
    return {curva(r, L), curva(g, L), curva(b, L)};
}

}  // namespace

namespace {

// The definitions, inlined into loops specialised on n (the switch folds away).
[[gnu::always_inline]] inline ColorRGB ColorDe(int n, ColorRGB c, int u) {
    const int r = c.R, g = c.G, b = c.B;
    const int L = Luma(b, g, r);
    const int M = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b));
    ColorRGB o = c;
    switch (n) {
    case 1: o = {L / 3, L, L / 3}; break;
    case 2: o = {L / 3, L / 3, L}; break;
    case 3: o = {L, L / 3, L / 3}; break;
    case 4: o = Mapa(L, {{0, 0, 0, 0}, {96, 128, 0, 0}, {176, 255, 64, 0}, {255, 255, 220, 64}}); break;
    case 5: o = Mapa(L, {{0, 0, 0, 0}, {85, 200, 0, 0}, {170, 255, 160, 0}, {255, 255, 255, 200}}); break;
    case 6: o = Mapa(L, {{0, 0, 0, 48}, {128, 64, 128, 224}, {255, 230, 245, 255}}); break;
    case 7: o = {g / 2, r + g / 2, 3 * b / 2}; break;
    case 8: o = {L + 3 * (r - L), L + 3 * (g - L), L + 3 * (b - L)}; break;
    case 9: o = {L / 2, 3 * L / 2, L / 4}; break;
    case 10: o = Mapa(L, {{0, 0, 0, 128}, {64, 0, 128, 255}, {128, 0, 255, 0}, {192, 255, 255, 0}, {255, 255, 0, 0}}); break;
    case 11: o = Mapa(L, {{0, 20, 25, 35}, {255, 210, 220, 235}}); break;
    case 12: o = Mapa(L, {{0, 0, 0, 0}, {128, 20, 30, 90}, {255, 150, 140, 230}}); break;
    case 13: {
        const int t = (2 * L) % 256, s = 2 * std::min(t, 255 - t);
        o = {s, s, s + 20};
        break;
    }
    case 14: o = Mapa(L, {{0, 0, 20, 60}, {128, 100, 170, 230}, {255, 240, 250, 255}}); break;
    case 15: o = {r + Inv(L) / 2, g, b}; break;
    case 16: o = {r, g + Inv(L) / 2, b}; break;
    case 17: o = {r, g, b + Inv(L) / 2}; break;
    case 18: o = {r / 3, (g + b) / 2, b + 60}; break;
    case 19: o = {Sueno(r), Sueno(g), Sueno(b)}; break;
    case 20: o = {Sueno(r), Sueno(g), Sueno(b) + 48}; break;
    case 21: o = {Sueno(r) + 48, Sueno(g) + 48, Sueno(b)}; break;
    case 22: o = {Sueno(r) + 48, Sueno(g), Sueno(b)}; break;
    case 23: o = {(r / 64) * 85, (g / 64) * 85, (b / 64) * 85}; break;
    case 24: o = Mapa(L, {{0, 0, 10, 40}, {128, 0, 110, 150}, {255, 170, 240, 250}}); break;
    case 25: {
        const int p = 6 * L, s = p / 256, f = p % 256;
        switch (s) {
        case 0: o = {255, f, 0}; break;
        case 1: o = {255 - f, 255, 0}; break;
        case 2: o = {0, 255, f}; break;
        case 3: o = {0, 255 - f, 255}; break;
        case 4: o = {f, 0, 255}; break;
        default: o = {255, 0, 255 - f}; break;
        }
        break;
    }
    case 26:
    case 27: {
        o = {DivRedondeo(393 * r + 769 * g + 189 * b, 1000), DivRedondeo(349 * r + 686 * g + 168 * b, 1000),
             DivRedondeo(272 * r + 534 * g + 131 * b, 1000)};
        if (n == 27) {
            o = {Rec(o.R), Rec(o.G), Rec(o.B)};
            o = {DivRedondeo(7 * o.R + 3 * 200, 10), DivRedondeo(7 * o.G + 3 * 170, 10), DivRedondeo(7 * o.B + 3 * 120, 10)};
        }
        break;
    }
    case 28: o = {0, g, b}; break;
    case 29: o = {r, 0, b}; break;
    case 30: o = {r, g, 0}; break;
    case 31: o = {0, 0, b}; break;
    case 32: o = {0, g, 0}; break;
    case 33: o = {r, 0, 0}; break;
    case 34: o = {g, r, b}; break;
    case 35: o = {g, b, r}; break;
    case 36: o = {r, b, g}; break;
    case 37: o = {b, r, g}; break;
    case 38: o = {b, g, r}; break;
    case 39: o = {r, g, Inv(b)}; break;
    case 40: o = {r, Inv(g), b}; break;
    case 41: o = {Inv(r), g, b}; break;
    case 42: o = {Inv(r), g, Inv(b)}; break;
    case 43: o = {Inv(r), Inv(g), b}; break;
    case 44: o = {r, Inv(g), Inv(b)}; break;
    case 45: o = {b, g, r}; break;
    case 46: o = {r, b, g}; break;
    case 47: o = {g, r, b}; break;
    case 48: o = Mapa(L, {{0, 20, 5, 0}, {128, 170, 90, 30}, {255, 255, 210, 120}}); break;
    case 49: o = {Inv(r), Inv(g), Inv(b)}; break;
    case 50: o = {M - r, M - g, M - b}; break;
    case 51: o = {M + m - r, M + m - g, M + m - b}; break;
    case 52: o = {255 - M - m + r, 255 - M - m + g, 255 - M - m + b}; break;
    case 53: {
        auto a = [&](int v) { return 255 - 3 * Inv((v + L) / 2) / 4; };
        o = {a(r), a(g), a(b)};
        break;
    }
    case 54: {
        const int k = L * L / 255;
        o = {k, k, k};
        break;
    }
    case 55: {
        const int k = L * L / 255;
        o = {120 * k / 255, 140 * k / 255, 200 * k / 255};
        break;
    }
    case 56: o = Mapa(L, {{0, 40, 0, 0}, {100, 255, 60, 0}, {200, 255, 220, 0}, {255, 255, 255, 255}}); break;
    case 57: {
        auto q = [](int v) {
            const int t = (2 * v) % 512;
            return t < 256 ? t : 511 - t;
        };
        o = {q(r), q(g), q(b)};
        break;
    }
    case 58: o = {3 * (r - L) + L / 4, 3 * (g - L) + L / 4, 3 * (b - L) + L / 4}; break;
    case 59: o = Mapa(L, {{0, 20, 0, 40}, {128, 120, 40, 160}, {255, 230, 180, 255}}); break;
    case 60: {
        const int k = Inv(L);
        o = {k / 2, k, 2 * k / 3};
        break;
    }
    case 61: {
        const int uu = std::clamp(u, 0, 254);
        if (L < uu)
            o = {0, 0, 0};
        else {
            auto e = [&](int v) { return v < uu ? 0 : (v - uu) * 255 / (255 - uu); };
            o = {e(r), e(g), e(b)};
        }
        break;
    }
    case 62: o = {2 * std::min(r, Inv(r)), 2 * std::min(g, Inv(g)), 2 * std::min(b, Inv(b))}; break;
    case 63: o = {r + 40, g + 40, b / 2}; break;
    case 64: {
        const int q = (L * 4 / 256) * 85;
        o = {q, q, q};
        break;
    }
    case 65: o = {Inv(L), Inv(L) / 3, Inv(L) / 3}; break;
    case 66: o = {Inv(L) / 3, Inv(L), Inv(L) / 3}; break;
    case 67: o = {Inv(L) / 3, Inv(L) / 3, Inv(L)}; break;
    case 68: o = {2 * L, L / 8, L / 8}; break;
    case 69: o = {L / 8, 2 * L, L / 8}; break;
    case 70: o = {L / 8, L / 8, 2 * L}; break;
    case 71: o = {2 * L, 2 * Rec(2 * L) / 3, Rec(2 * L) / 3}; break;
    case 72: o = {r / 3, g, b / 3}; break;
    case 73: o = {r / 3, g / 3, b}; break;
    case 74: o = {r, g / 3, b / 3}; break;
    case 75: o = {r >= 128 ? 255 : 0, g >= 128 ? 255 : 0, b >= 128 ? 255 : 0}; break;
    default:
        if (n >= 76 && n <= 111) o = Tesal(n <= 84 ? n - 75 : n - 74, c);
        break;
    }
    return {Rec(o.R), Rec(o.G), Rec(o.B)};
}

// ---- fast paths, each giving exactly the definitions above ----

// Where each result channel depends on one value only (a channel of the
// source or the luminance L), the effect is one table of 256 values per
// result channel, read off grey colours: for (v, v, v) every channel and L are v.
enum Clave : std::int8_t { ClaveAzul = 0, ClaveVerde = 1, ClaveRojo = 2, ClaveLuz = 3, SinTabla = -1 };
struct Claves {
    Clave R = SinTabla, G = SinTabla, B = SinTabla;
};

Claves ClavesDe(int n) {
    const Claves luz{ClaveLuz, ClaveLuz, ClaveLuz}, propio{ClaveRojo, ClaveVerde, ClaveAzul};
    switch (n) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 12: case 13: case 14:
    case 24: case 25: case 48: case 54: case 55: case 56: case 59: case 60: case 64: case 65: case 66: case 67:
    case 68: case 69: case 70: case 71:
        return luz;
    case 19: case 20: case 21: case 22: case 23: case 28: case 29: case 30: case 31: case 32: case 33: case 39:
    case 40: case 41: case 42: case 43: case 44: case 49: case 57: case 62: case 63: case 72: case 73: case 74:
    case 75:
        return propio;
    case 34: case 47: return {ClaveVerde, ClaveRojo, ClaveAzul};
    case 35: return {ClaveVerde, ClaveAzul, ClaveRojo};
    case 36: case 46: return {ClaveRojo, ClaveAzul, ClaveVerde};
    case 37: return {ClaveAzul, ClaveRojo, ClaveVerde};
    case 38: case 45: return {ClaveAzul, ClaveVerde, ClaveRojo};
    default: break;
    }
    if (n < 76 || n > 111) return {};
    const int k = n <= 84 ? n - 75 : n - 74;
    const int curva = k / 6;
    if (curva == 0) return {};   // works on the reordered luminance
    if (k % 6 == 0 && (curva == 1 || curva == 2 || curva == 5)) return {};
    switch (k % 6) {   // result channel <- source channel, as Tesal() reorders
    case 1: return {ClaveVerde, ClaveAzul, ClaveRojo};
    case 2: return {ClaveAzul, ClaveRojo, ClaveVerde};
    case 3: return {ClaveRojo, ClaveAzul, ClaveVerde};
    case 4: return {ClaveAzul, ClaveVerde, ClaveRojo};
    case 5: return {ClaveVerde, ClaveRojo, ClaveAzul};
    default: return propio;
    }
}


// Effect N over a row, flags all set.
// Whole pixels read and written as words, so that the compiler can run the
// effects that only compute several pixels at a time.  Whole numbers only:
// the copy built for the 256-bit instructions gives the same bytes.
template <int N>
[[gnu::always_inline]] inline void CuerpoFilaRGB(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho, int u) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        const ColorRGB e = ColorDe(N, {static_cast<int>((p >> 16) & 0xFFu), static_cast<int>((p >> 8) & 0xFFu), static_cast<int>(p & 0xFFu)}, u);
        EscribaPixel(d + 4 * x, static_cast<std::uint32_t>(e.B) | static_cast<std::uint32_t>(e.G) << 8 |
                                    static_cast<std::uint32_t>(e.R) << 16 | (p & 0xFF000000u));
    }
}
template <int N>
void FilaRGB(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho, int u) {
    CuerpoFilaRGB<N>(o, d, ancho, u);
}
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
template <int N>
__attribute__((target("avx2"))) void FilaRGBAncha(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho, int u) {
    CuerpoFilaRGB<N>(o, d, ancho, u);
}
#define ORV_FILA_ANCHA FilaRGBAncha
#else
#define ORV_FILA_ANCHA FilaRGB
#endif

using FuncionFila = void (*)(const std::uint8_t*, std::uint8_t*, int, int);
template <std::size_t... I>
constexpr std::array<FuncionFila, sizeof...(I)> TablaFilas(std::index_sequence<I...>) {
    return {&FilaRGB<static_cast<int>(I) + 1>...};
}
template <std::size_t... I>
constexpr std::array<FuncionFila, sizeof...(I)> TablaFilasAnchas(std::index_sequence<I...>) {
    return {&ORV_FILA_ANCHA<static_cast<int>(I) + 1>...};
}
#undef ORV_FILA_ANCHA
constexpr std::array<FuncionFila, NumeroEfectosRGB> FilasRGB = TablaFilas(std::make_index_sequence<NumeroEfectosRGB>{});
constexpr std::array<FuncionFila, NumeroEfectosRGB> FilasRGBAnchas = TablaFilasAnchas(std::make_index_sequence<NumeroEfectosRGB>{});

// The work of RGBEffectsCALC on one row: prepared once per call.
struct TrabajoRGB {
    int n = 0, u = 0;
    bool azul = true, verde = true, rojo = true;
    bool porTabla = false, conLuz = false, soloLuz = false;
    std::array<std::array<std::uint32_t, 256>, 4> palabras{};

    TrabajoRGB(int efecto, int corte, bool b, bool g, bool r) : n(efecto), u(corte), azul(b), verde(g), rojo(r) {
        const Claves c = ClavesDe(n);
        porTabla = c.R != SinTabla && c.G != SinTabla && c.B != SinTabla;
        if (!porTabla) return;
        const Clave claves[3] = {c.B, c.G, c.R};
        const bool bandera[3] = {azul, verde, rojo};
        int clave[3];
        for (int k = 0; k < 3; ++k) {
            // A channel without its flag keeps the source value.
            clave[k] = bandera[k] ? claves[k] : k;
            conLuz = conLuz || clave[k] == ClaveLuz;
        }
        soloLuz = clave[0] == ClaveLuz && clave[1] == ClaveLuz && clave[2] == ClaveLuz;
        for (int v = 0; v < 256; ++v) {
            const ColorRGB e = ColorDe(n, {v, v, v}, u);
            const int resultado[3] = {azul ? e.B : v, verde ? e.G : v, rojo ? e.R : v};
            for (int k = 0; k < 3; ++k)
                palabras[static_cast<std::size_t>(clave[k])][static_cast<std::size_t>(v)] |=
                    static_cast<std::uint32_t>(static_cast<std::uint8_t>(resultado[k])) << (8 * k);
        }
    }

    void Fila(const std::uint8_t* o, std::uint8_t* d, int ancho) const {
        if (porTabla) {
            const std::uint32_t* t[4] = {palabras[0].data(), palabras[1].data(), palabras[2].data(), palabras[3].data()};
            if (soloLuz)
                FilaPorLuz(o, d, ancho, t[3]);
            else if (conLuz)
                FilaPorPalabrasYLuz(o, d, ancho, t[0], t[1], t[2], t[3]);
            else
                FilaPorPalabras(o, d, ancho, t[0], t[1], t[2]);
        } else if (azul && verde && rojo) {
            (InstruccionesAnchas() ? FilasRGBAnchas : FilasRGB)[static_cast<std::size_t>(n - 1)](o, d, ancho, u);
        } else {
            for (int x = 0; x < ancho; ++x, o += 4, d += 4) {
                const ColorRGB e = ColorDe(n, {o[2], o[1], o[0]}, u);
                d[0] = azul ? static_cast<std::uint8_t>(e.B) : o[0];
                d[1] = verde ? static_cast<std::uint8_t>(e.G) : o[1];
                d[2] = rojo ? static_cast<std::uint8_t>(e.R) : o[2];
                d[3] = o[3];
            }
        }
    }
};

}  // namespace

ColorRGB EfectoRGBColor(int n, ColorRGB c, int u) { return ColorDe(n, c, u); }

QImage ImagenRGB(const QImage& imagen, int n, int u) {
    if (n < 1 || n > NumeroEfectosRGB) return ImagenPorFilas(imagen, [](const std::uint8_t* o, std::uint8_t* d, int ancho, int) {
        std::memcpy(d, o, 4u * static_cast<std::size_t>(ancho));
    });
    const TrabajoRGB t(n, std::clamp(u, 0, 255), true, true, true);
    return ImagenPorFilas(imagen, [&t](const std::uint8_t* o, std::uint8_t* d, int ancho, int) { t.Fila(o, d, ancho); });
}

void RGBEffectsCALC(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto, int n, int u,
                    std::uint8_t azul, std::uint8_t verde, std::uint8_t rojo, int, int) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    if (n < 1 || n > NumeroEfectosRGB) {
        destino.Bytes = fuente.Bytes;
        return;
    }
    const TrabajoRGB t(n, std::clamp(u, 0, 255), azul != 0, verde != 0, rojo != 0);
    ParaleloFilas(alto, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) t.Fila(fuente.Fila(y), destino.Fila(y), ancho);
    });
}

}  // namespace orv::efectos
