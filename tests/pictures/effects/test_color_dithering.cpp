// Pencil drawing, greyscale, the RGB effects, film noir, 3D and the
// dithering methods, worked by hand on tiny pictures.
#include "Fotos.h"
#include "pictures/effects/Dibujo.h"
#include "pictures/effects/Dithering.h"
#include "pictures/effects/EfectosRGB.h"
#include "pictures/effects/TesalImagen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orv::efectos;
using namespace orv::pruebas;

TEST(Dibujo, LapizCalculadoAMano) {
    // Even areas become white paper; a darker pixel stays a stroke:
    // its blurred negative 197 -> 255 x 30 / 58 = 132.
    EXPECT_EQ(Grises(EfectoDibujoLapiz(Gris(3, 2, {60, 30, 60, 60, 60, 60}))),
              (std::vector<int>{255, 132, 255, 255, 255, 255}));
    EXPECT_EQ(EfectoDibujoLapiz(Uniforme(3, 2, {100, 100, 100})), Uniforme(3, 2, {255, 255, 255}));
    // Paper colour and intensity.
    const BufferPixeles f = Buffer(Gris(3, 2, {60, 30, 60, 60, 60, 60}));
    BufferPixeles d = f;
    PencilPlusCALC(f, d, 3, 2, 50, 0x0000FF, 0, 0);   // red paper, half intensity: 255 - 123 / 2 = 193
    EXPECT_EQ(Pixeles(AImagen(d))[1], (RGB{193, 0, 0}));
    EXPECT_EQ(Pixeles(AImagen(d))[0], (RGB{255, 0, 0}));
}

TEST(Dibujo, GrisesCalculadosAMano) {
    const QImage img = Imagen(3, 2, {{200, 100, 50}, {10, 20, 30}, {255, 255, 255}, {0, 0, 0}, {1, 2, 3}, {90, 90, 90}});
    EXPECT_EQ(Grises(EfectoEscalaGrises(img)), (std::vector<int>{124, 18, 255, 0, 2, 90}));
    const QImage g = EfectoEscalaGrises(img);
    for (const RGB& p : Pixeles(g)) EXPECT_TRUE(p.r == p.g && p.g == p.b);
    EXPECT_EQ(EfectoEscalaGrises(g), g);   // grey of a grey picture is the same picture
    const BufferPixeles f = Buffer(img);
    BufferPixeles d = f;
    GrayscaleCAL(f, d, 3, 2, 0, 0.5, 16777215, 0, 1, 0, 0);   // mode 0: plain mean
    EXPECT_EQ(Pixeles(AImagen(d))[0], (RGB{117, 117, 117}));
    GrayscaleCAL(f, d, 3, 2, 1, 0.5, 0x0000FF, 0, 1, 0, 0);   // half a red tint
    EXPECT_EQ(Pixeles(AImagen(d))[0], (RGB{124, 62, 62}));
}

struct CasoRGB {
    int n;
    RGB entrada, esperado;
};

TEST(EfectosRGB, CasosCalculadosAMano) {
    const RGB c{200, 100, 50};   // L = 124, max 200, min 50
    const CasoRGB casos[] = {
        {1, c, {41, 124, 41}},      {4, c, {172, 22, 0}},       {8, c, {255, 52, 0}},
        {10, c, {0, 247, 16}},      {19, c, {244, 161, 91}},    {25, c, {0, 255, 232}},
        {26, c, {165, 147, 114}},   {27, c, {176, 154, 116}},   {28, c, {0, 100, 50}},
        {33, c, {200, 0, 0}},       {35, c, {100, 50, 200}},    {45, c, {50, 100, 200}},
        {49, c, {55, 155, 205}},    {50, c, {0, 100, 150}},     {51, c, {50, 150, 200}},
        {52, c, {205, 105, 55}},    {61, c, {0, 0, 0}},         {61, {250, 240, 200}, {238, 204, 68}},
        {64, c, {85, 85, 85}},      {75, c, {255, 0, 0}},       {76, c, {118, 18, 255}},
        {85, c, {155, 55, 205}},    {111, c, {72, 0, 255}},     {0, c, c},
        // Channels in their own order: the inverted, four-level and lightened
        // tone act on the luminance 124 and the colour rides on it.
        {81, c, {207, 107, 57}},    {86, c, {161, 61, 11}},     {104, c, {255, 164, 114}},
        {112, c, c},
    };
    for (const CasoRGB& k : casos) {
        const QImage r = EfectoRGB(Uniforme(3, 2, k.entrada), k.n);
        for (const RGB& p : Pixeles(r)) EXPECT_EQ(p, k.esperado) << "efecto " << k.n;
    }
}

TEST(EfectosRGB, LosCanalesSinBanderaConservanSuValor) {
    const BufferPixeles f = Buffer(Uniforme(3, 2, {200, 100, 50}));
    BufferPixeles d = f;
    RGBEffectsCALC(f, d, 3, 2, 49, 180, 1, 0, 0, 0, 0);   // only blue inverted
    EXPECT_EQ(Pixeles(AImagen(d))[0], (RGB{200, 100, 205}));
}

TEST(EfectosRGB, CadaEfectoCambiaLaFotoYDaCentoOnceNombres) {
    ASSERT_EQ(NombresEfectosRGB().size(), 111);
    EXPECT_EQ(NombresEfectosRGB()[0], "Dark Green");
    EXPECT_EQ(NombresEfectosRGB()[84], "Tesal Effect (11)");
    EXPECT_EQ(NombresEfectosRGB()[83], "Tesal Effect (9)");
    EXPECT_EQ(NombresEfectosRGB()[110], "Tesal Effect (37)");
    const QImage foto = FotoSintetica(40, 30);
    for (int n = 1; n <= 111; ++n) EXPECT_NE(EfectoRGB(foto, n), foto) << n;
}

TEST(EfectosRGB, LosCientoOnceEfectosSonDistintos) {
    // Only the swaps whose two names state the same exchange of channels give the same picture.
    const std::set<std::pair<int, int>> mismoCambio = {{34, 47}, {36, 46}, {38, 45}};
    const QImage foto = Ruido(37, 23, 5);
    std::vector<QImage> r(NumeroEfectosRGB + 1);
    for (int n = 1; n <= NumeroEfectosRGB; ++n) r[static_cast<std::size_t>(n)] = EfectoRGB(foto, n);
    for (int a = 1; a <= NumeroEfectosRGB; ++a)
        for (int b = a + 1; b <= NumeroEfectosRGB; ++b)
            EXPECT_EQ(r[static_cast<std::size_t>(a)] == r[static_cast<std::size_t>(b)], mismoCambio.count({a, b}) == 1)
                << NombresEfectosRGB()[a - 1].toStdString() << " (" << a << ") y " << NombresEfectosRGB()[b - 1].toStdString()
                << " (" << b << ")";
}

TEST(CineNegro, CalculadoAMano) {
    // No grain, no vignette: L 124 -> 128 + (124 - 128) 1.5 = 122, grey.
    const BufferPixeles f = Buffer(Uniforme(3, 2, {200, 100, 50}));
    BufferPixeles d = f;
    FilmNoirCALC(f, d, 3, 2, 16777215, 50, 0, 0, 50, 0, 0, 1, 1, 1, 0);
    for (const RGB& p : Pixeles(AImagen(d))) EXPECT_EQ(p, (RGB{122, 122, 122}));
    // Vignette 50: the corners (r = 1) get half, the middle of a long side 0.9.
    FilmNoirCALC(f, d, 3, 2, 16777215, 50, 50, 0, 50, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(Grises(AImagen(d)), (std::vector<int>{61, 110, 61, 61, 110, 61}));
    // The real settings: grey, and a second press hardens the first one.
    const QImage foto = FotoSintetica(40, 30);
    const QImage una = EfectoCineNegro(foto);
    for (const RGB& p : Pixeles(una)) EXPECT_TRUE(p.r == p.g && p.g == p.b);
    EXPECT_NE(EfectoCineNegro(una), una);
    EXPECT_EQ(EfectoCineNegro(foto), una);
}

TEST(Imagen3D, CalculadoAMano) {
    // Light from the upper left: e = L - L(upper-left neighbour), relief 128 + 2 e.
    const QImage img = Gris(3, 2, {100, 200, 100, 100, 100, 100});
    const BufferPixeles f = Buffer(img);
    BufferPixeles d = f, a = f;
    ModernArtSculture(f, d, a, 3, 2, 100, -1, 0, 0);
    EXPECT_EQ(Grises(AImagen(d)), (std::vector<int>{128, 255, 0, 128, 128, 0}));
    EXPECT_EQ(Grises(AImagen(a)), (std::vector<int>{128, 255, 0, 128, 128, 0}));
    // Depth 80 keeps a fifth of the picture.
    EXPECT_EQ(Grises(EfectoImagen3D(img)), (std::vector<int>{122, 244, 20, 122, 122, 20}));
}

TEST(Dithering, TablasYPatrones) {
    Tabla<std::int32_t> mt, li;
    CargueNivelesTrama(mt, li);
    EXPECT_EQ(mt.Datos(), (std::vector<std::int32_t>{25, 50, 75, 100, 125, 150, 175, 200, 230, 0}));
    EXPECT_EQ(li.Datos(), (std::vector<std::int32_t>{60, 120, 180}));
    PatronCelda p;
    CarguePatronMedioTono1(p);
    ASSERT_EQ(p.Bytes.size(), 81u);
    EXPECT_EQ(p.Bytes[2 + 3 * 2 + 9 * 0], 49);   // cell (2, 2) at level 0
    EXPECT_EQ(p.Bytes[1 + 3 * 1 + 9 * 8], 49);   // cell (1, 1) at level 8
    int marcados = 0;
    for (std::uint8_t b : p.Bytes) marcados += b == 49;
    EXPECT_EQ(marcados, 9);
    CarguePatronMedioTono2(p);
    EXPECT_EQ(p(2, 0, 4), 49);
    EXPECT_EQ(p(2, 0, 5), 49);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(p(i, j, 7), 48);
    CarguePatronLinea1(p);
    ASSERT_EQ(p.Bytes.size(), 27u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p(i, 1, 1), 49);
        EXPECT_EQ(p(i, 0, 2), 49);
        EXPECT_EQ(p(i, 1, 0), 48);
    }
    CarguePatronLinea2(p);
    EXPECT_EQ(p(1, 1, 0), 49);
    for (int k : {2, 4, 8})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(p(i, j, k), 48);
    EXPECT_EQ(MatrizBayer(4), (std::vector<int>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
    std::vector<int> b8 = MatrizBayer(8);
    std::sort(b8.begin(), b8.end());
    for (int i = 0; i < 64; ++i) EXPECT_EQ(b8[static_cast<std::size_t>(i)], i);
}

struct CasoDithering {
    int metodo;
    int color;
    QImage entrada;
    std::vector<int> esperado;
};

TEST(Dithering, MetodosCalculadosAMano) {
    const QImage cien = Uniforme(3, 2, {100, 100, 100});
    const CasoDithering casos[] = {
        {1, 0, cien, {0, 255, 0, 0, 255, 0}},                          // Floyd-Steinberg, 2 shades
        {7, 0, cien, {0, 0, 0, 0, 255, 255}},                          // Atkinson, 2 shades
        {3, 0, Uniforme(1, 1, {100, 100, 100}), {85}},                 // Stucki: 4 shades, 100 -> 85
        {8, 0, Uniforme(3, 3, {100, 100, 100}), {255, 0, 255, 0, 0, 0, 255, 0, 255}},   // 115: four levels lit
        {10, 0, Uniforme(3, 3, {120, 120, 120}), {0, 0, 0, 255, 255, 255, 0, 0, 0}},    // the middle line
        {12, 0, Uniforme(4, 4, {100, 100, 100}),                        // 110: Bayer values 0..6 light
         {255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0, 0, 0, 0, 255}},
    };
    for (const CasoDithering& c : casos) {
        const QImage r = EfectoDithering(c.entrada, c.metodo, static_cast<std::uint8_t>(c.color), NivelDitheringDe(c.metodo));
        EXPECT_EQ(Grises(r), c.esperado) << "metodo " << c.metodo;
    }
}

TEST(Dithering, ModoColorTrabajaPorCanalYGrisPorLuminancia) {
    const QImage rojo = Uniforme(1, 1, {255, 0, 0});
    EXPECT_EQ(Pixeles(EfectoDithering(rojo, 1, 1, 14))[0], (RGB{255, 0, 0}));
    EXPECT_EQ(Pixeles(EfectoDithering(rojo, 1, 0, 14))[0], (RGB{0, 0, 0}));   // L 76: black
    EXPECT_EQ(Pixeles(EfectoDithering(rojo, 1, 7, 14))[0], (RGB{255, 0, 0})); // any flag but 0 is colour
    ASSERT_EQ(NombresDithering().size(), 13);
    EXPECT_EQ(NombresDithering()[0], "Floyd-SteinbergA");
    EXPECT_EQ(NombresDithering()[12], "Ordered (Bayer 8x8)");
    const std::int16_t niveles[] = {14, 12, 70, 50, 75, 75, 8, 15, 15, 15, 18, 110, 110};
    for (int m = 1; m <= 13; ++m) EXPECT_EQ(NivelDitheringDe(m), niveles[m - 1]);
    // Every method gives only the shades it may: two for all but Stucki to Jarvis.
    const QImage foto = FotoSintetica(40, 30);
    for (int m = 1; m <= 13; ++m) {
        std::set<int> tonos;
        for (int v : Grises(EfectoDithering(foto, m, 0, NivelDitheringDe(m)))) tonos.insert(v);
        const std::size_t maximo = m >= 3 && m <= 6 ? (m <= 4 ? 4u : 5u) : 2u;
        EXPECT_LE(tonos.size(), maximo) << m;
        EXPECT_GE(tonos.size(), 2u) << m;
    }
}
