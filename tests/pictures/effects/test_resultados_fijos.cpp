// Every effect, and the library operations with settings other than the
// window's, on random pictures of odd sizes: the output's fingerprint must
// stay the one recorded below.  The effects are rewritten for speed from
// time to time; this table keeps every result the same, bit for bit.
//
// The pictures come from a fixed generator of our own (no Qt painting and no
// standard distribution, whose output may change between versions): pure
// noise, and smooth fields with a little noise, where the smoothing, edge
// and screening effects have real work to do.
//
// When an entry fails, the test prints the whole line as it is now; an entry
// changes only with a deliberate change of the effect it names.
#include "SistemaHilosPrueba.h"

#include "pictures/effects/AjusteColor.h"
#include "pictures/effects/Dibujo.h"
#include "pictures/effects/Dithering.h"
#include "pictures/effects/EfectosRGB.h"
#include "pictures/effects/Pixeles.h"
#include "pictures/effects/TesalImagen.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace orv::efectos;

namespace {

std::uint64_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Noise (suave false) or smooth colour fields with noise of +-6.
QImage Aleatoria(int W, int H, std::uint64_t semilla, bool suave) {
    std::uint64_t s = semilla;
    QImage img(W, H, QImage::Format_RGB32);
    // Smooth: each channel a sum of two ramps and a bump, from the seed.
    int a[3][5];
    for (auto& c : a)
        for (int& v : c) v = static_cast<int>(SplitMix(s) % 512) - 256;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int v[3];
            for (int c = 0; c < 3; ++c) {
                if (!suave) {
                    v[c] = static_cast<int>(SplitMix(s) % 256);
                    continue;
                }
                const int fx = W > 1 ? 1000 * x / (W - 1) : 0, fy = H > 1 ? 1000 * y / (H - 1) : 0;
                const int dx = fx - 500 - a[c][3], dy = fy - 500 - a[c][4];
                int w = 128 + a[c][0] * fx / 2000 + a[c][1] * fy / 2000;
                w += (dx * dx + dy * dy < 40000 + 100 * a[c][2]) ? 60 : 0;   // a disc: sharp edges
                w += static_cast<int>(SplitMix(s) % 13) - 6;
                v[c] = w < 0 ? 0 : (w > 255 ? 255 : w);
            }
            img.setPixel(x, y, qRgb(v[0], v[1], v[2]));
        }
    return img;
}

std::uint64_t Huella(const std::uint8_t* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
std::uint64_t Huella(const QImage& img) {
    std::uint64_t h = Huella(reinterpret_cast<const std::uint8_t*>("img"), 3);
    const QImage i = img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y) h = Huella(i.constScanLine(y), 4u * static_cast<std::size_t>(i.width()), h);
    return h;
}
std::uint64_t Huella(const BufferPixeles& b) { return Huella(b.Bytes.data(), b.Bytes.size()); }

using Efecto = std::function<std::uint64_t(const QImage&)>;

// A library operation with one source and one destination, the destination
// starting as a copy of the source (as the effect procedures hand it over).
template <class Op>
Efecto Operacion(Op op) {
    return [op](const QImage& img) {
        const BufferPixeles f = DesdeImagen(img);
        BufferPixeles d = f;
        op(f, d, f.Ancho, f.Alto);
        return Huella(d);
    };
}

std::vector<std::pair<std::string, Efecto>> Efectos() {
    std::vector<std::pair<std::string, Efecto>> v;
    auto qi = [](std::function<QImage(const QImage&)> f) -> Efecto { return [f](const QImage& i) { return Huella(f(i)); }; };
    const int ajustes[][4] = {{40, -30, 25, 60}, {0, 0, 0, 1}, {-100, 255, -100, 0}, {1024, 0, 100, 100},
                              {0, -255, 0, 0},   {-37, 12, 0, 0}, {0, 0, 63, 0},     {250, -7, -41, 17}};
    for (const auto& a : ajustes)
        v.push_back({"ajuste " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " +
                         std::to_string(a[3]),
                     qi([a](const QImage& i) { return AjusteColores(i, a[0], a[1], a[2], static_cast<std::uint8_t>(a[3])); })});
    v.push_back({"bilateral", qi(EfectoBilateral)});
    v.push_back({"caricatura", qi(EfectoCaricatura)});
    v.push_back({"lapiz", qi(EfectoDibujoLapiz)});
    v.push_back({"grises", qi(EfectoEscalaGrises)});
    v.push_back({"cine negro", qi(EfectoCineNegro)});
    v.push_back({"3D", qi(EfectoImagen3D)});
    for (int n = 1; n <= NumeroEfectosRGB; ++n)
        v.push_back({"rgb " + std::to_string(n), qi([n](const QImage& i) { return EfectoRGB(i, n); })});
    for (int m = 1; m <= 13; ++m)
        for (int c : {0, 1})
            v.push_back({"dithering " + std::to_string(m) + "/" + std::to_string(c), qi([m, c](const QImage& i) {
                             return EfectoDithering(i, m, static_cast<std::uint8_t>(c), NivelDitheringDe(m));
                         })});
    // The operations with other settings than the window's.
    v.push_back({"op pivote", Operacion([](auto& f, auto& d, int W, int H) {
                     ColorAdjustments(f, d, W, H, 0, 20, 45, 0, 0, 0x204060, 0, 0);
                 })});
    v.push_back({"op pivote saturado", Operacion([](auto& f, auto& d, int W, int H) {
                     ColorAdjustments(f, d, W, H, -60, -20, -45, 0, 0, 0xF0A010, 0, 0);
                 })});
    v.push_back({"op afilado 100", Operacion([](auto& f, auto& d, int W, int H) { SharpenFilter(f, d, W, H, 100, 0, 0); })});
    v.push_back({"op afilado 300", Operacion([](auto& f, auto& d, int W, int H) { SharpenFilter(f, d, W, H, 300, 0, 0); })});
    v.push_back({"op grises modo 0", Operacion([](auto& f, auto& d, int W, int H) {
                     GrayscaleCAL(f, d, W, H, 0, 0.7, 0x3366CC, 0, 1, 0, 0);
                 })});
    v.push_back({"op lapiz", Operacion([](auto& f, auto& d, int W, int H) { PencilPlusCALC(f, d, W, H, 37, 0x80C0FF, 0, 0); })});
    v.push_back({"op cine negro", Operacion([](auto& f, auto& d, int W, int H) {
                     FilmNoirCALC(f, d, W, H, 0xC0E0FF, -30, 80, 100, 70, 0, 0, 1, 1, 1, 0);
                 })});
    v.push_back({"op 3D", [](const QImage& img) {
                     const BufferPixeles f = DesdeImagen(img);
                     BufferPixeles d = f, a = f;
                     ModernArtSculture(f, d, a, f.Ancho, f.Alto, 100, 1, 0, 0);
                     std::uint64_t h = Huella(d);
                     ModernArtSculture(f, d, a, f.Ancho, f.Alto, 37, -1, 0, 0);
                     return Huella(a.Bytes.data(), a.Bytes.size(), Huella(d.Bytes.data(), d.Bytes.size(), h));
                 }});
    for (int n : {8, 26, 61, 90})
        v.push_back({"op rgb " + std::to_string(n), Operacion([n](auto& f, auto& d, int W, int H) {
                         RGBEffectsCALC(f, d, W, H, n, 0, 1, 0, 1, 0, 0);
                         BufferPixeles e = f;
                         RGBEffectsCALC(f, e, W, H, n, 255, 0, 1, 0, 0, 0);
                         for (std::size_t i = 0; i < d.Bytes.size(); ++i) d.Bytes[i] ^= e.Bytes[i];
                     })});
    v.push_back({"op bayer", Operacion([](auto& f, auto& d, int W, int H) {
                     BufferPixeles t1, t2;
                     OrderedPC1(f, d, t1, t2, W, H, 50, 0xFFC080, 0x102030, 0, 0);
                     BufferPixeles e(W, H);
                     OrderedPC2(f, e, t1, t2, W, H, 300, 0xFFFFFF, 0, 5, 0);
                     for (std::size_t i = 0; i < d.Bytes.size(); ++i) d.Bytes[i] ^= e.Bytes[i];
                 })});
    return v;
}

struct Caso {
    const char* efecto;
    int ancho, alto;
    bool suave;
    std::uint64_t huella;
};

// Recorded from the effects as they are meant to stay.
const Caso Casos[] = {
#include "huellas_efectos.inc"
};

}  // namespace

TEST(ResultadosFijos, CadaEfectoDaLaMismaImagenQueSiempre) {
    const auto efectos = Efectos();
    std::map<std::string, const Efecto*> porNombre;
    for (const auto& [nombre, e] : efectos) porNombre[nombre] = &e;
    // Every effect has its entries, and every entry names an effect.
    std::map<std::string, int> cuenta;
    for (const Caso& c : Casos) ++cuenta[c.efecto];
    for (const auto& [nombre, e] : efectos) EXPECT_GT(cuenta[nombre], 0) << "sin huella: " << nombre;
    std::map<std::tuple<int, int, bool, std::uint64_t>, QImage> fotos;
    for (const Caso& c : Casos) {
        auto it = porNombre.find(c.efecto);
        ASSERT_NE(it, porNombre.end()) << c.efecto;
        const std::uint64_t semilla = static_cast<std::uint64_t>(c.ancho) * 7919u + static_cast<std::uint64_t>(c.alto);
        QImage& foto = fotos[{c.ancho, c.alto, c.suave, semilla}];
        if (foto.isNull()) foto = Aleatoria(c.ancho, c.alto, semilla, c.suave);
        const std::uint64_t h = (*it->second)(foto);
        char linea[160];
        std::snprintf(linea, sizeof linea, "{\"%s\", %d, %d, %s, 0x%016" PRIx64 "ull},", c.efecto, c.ancho, c.alto,
                      c.suave ? "true" : "false", h);
        EXPECT_EQ(h, c.huella) << linea;
    }
}

// Pictures large enough for many bands and long rows, where the effects that
// look at neighbours run their fast inner loops over whole runs of pixels:
// the same fingerprints with every core, with one, with the plain loops,
// and with the threads the system gives when it gives fewer than asked
// for: the workers of the bands only the first (the three channels of the
// colour dithering then all on the calling thread), or none of them (a
// channel's thread then the only one to be had).
TEST(ResultadosFijos, FotosGrandesDanLaMismaImagenPorCualquierCamino) {
    const auto efectos = Efectos();
    std::map<std::string, const Efecto*> porNombre;
    for (const auto& [nombre, e] : efectos) porNombre[nombre] = &e;
    const Caso grandes[] = {
#include "huellas_grandes.inc"
    };
    orv::pruebas::SistemaHilosPrueba sistema(-1);
    for (int camino = 0; camino < 5; ++camino) {
        FijarHilos(camino == 1 ? 1 : 0);
        PermitirInstruccionesAnchas(camino != 2);
        if (camino >= 3) {
            DetengaObreros();
            sistema.Quedan(camino == 3 ? 1 : 0);
            ParaleloFilas(1000, [](int, int) {});   // the workers started as far as they can be
            sistema.Quedan(camino == 3 ? 0 : 1);
        }
        for (const Caso& c : grandes) {
            auto it = porNombre.find(c.efecto);
            ASSERT_NE(it, porNombre.end()) << c.efecto;
            const QImage foto = Aleatoria(c.ancho, c.alto, static_cast<std::uint64_t>(c.ancho) * 31u + c.alto, c.suave);
            const std::uint64_t h = (*it->second)(foto);
            char linea[160];
            std::snprintf(linea, sizeof linea, "{\"%s\", %d, %d, %s, 0x%016" PRIx64 "ull},", c.efecto, c.ancho, c.alto,
                          c.suave ? "true" : "false", h);
            EXPECT_EQ(h, c.huella) << "camino " << camino << ": " << linea;
        }
    }
    sistema.Quedan(-1);
    DetengaObreros();
    FijarHilos(0);
    PermitirInstruccionesAnchas(true);
}
