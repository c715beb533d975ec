// The bilateral filter's tables and smoothing, and the cartoon chain's
// operations, worked by hand on tiny pictures.
#include "Fotos.h"
#include "pictures/effects/Bilateral.h"
#include "pictures/effects/Caricatura.h"
#include "pictures/effects/TesalImagen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace orv::efectos;
using namespace orv::pruebas;

TEST(Bilateral, DominioEspacial) {
    Tabla<double> tabla(0, 200);
    Matriz<double> kernel(-10, 10);
    CalculeDominioEspacial(tabla, kernel, 0);   // spread 0: nothing changes
    EXPECT_EQ(tabla(0), 0.0);
    EXPECT_EQ(kernel(0, 0), 0.0);
    CalculeDominioEspacial(tabla, kernel, 10);
    EXPECT_EQ(kernel(0, 0), 1.0);
    for (int i : {-10, 10})
        for (int j : {-10, 10}) EXPECT_EQ(kernel(i, j), tabla(200));
    EXPECT_DOUBLE_EQ(tabla(200), std::exp(-10.0));
    EXPECT_NEAR(kernel(1, 0), 0.9512, 5e-5);
    EXPECT_NEAR(kernel(3, 4), 0.2865, 5e-5);
    EXPECT_NEAR(kernel(-10, 10), 0.0000454, 5e-8);
}

TEST(Bilateral, DominioIntensidadPorClase) {
    Tabla<double> A;
    Matriz<double> B;
    CalculeDominioIntensidad(A, B, 0.03, 1);
    const std::pair<int, double> clase1[] = {{0, 100}, {10, 75.64}, {15, 38.97}, {20, 10.71}, {25, 1.27}, {30, 0.053}};
    for (auto [d, v] : clase1) EXPECT_NEAR(B(100, 100 + d), v, v * 5e-3 + 1e-9) << d;
    EXPECT_LT(B(0, 40), 1e-5);   // practically 0 from a difference of 40 on
    for (int a = 0; a < 256; a += 17) {
        EXPECT_EQ(B(a, a), 100.0);
        for (int b = 0; b < 256; b += 13) EXPECT_EQ(B(a, b), B(b, a));
    }
    CalculeDominioIntensidad(A, B, 0, 2);   // spread 0 works with 0.00001
    EXPECT_EQ(A(0), 1.0);
    EXPECT_LT(A(1), 1e-170);
    for (int d = 2; d < 256; ++d) EXPECT_EQ(A(d), 0.0);
    CalculeDominioIntensidad(A, B, 0.5, 3);
    EXPECT_NEAR(A(255), 1 - 1 / 1.5, 1e-12);
    CalculeDominioIntensidad(A, B, 0.1, 3);
    EXPECT_GT(A(76), 0.0);
    EXPECT_EQ(A(77), 0.0);
    CalculeDominioIntensidad(A, B, 0.1, 4);
    EXPECT_NEAR(A(80), std::cos(5 * 80 / 255.0), 1e-12);
    for (int d = 81; d < 256; ++d) EXPECT_EQ(A(d), 0.0) << d;
    CalculeDominioIntensidad(A, B, 0.03, 5);
    for (int d = 0; d < 256; ++d) EXPECT_EQ(A(d), 0.0);
    EXPECT_EQ(B(7, 7), 0.0);
}

TEST(Bilateral, SuavizadoCalculadoAMano) {
    // A slightly brighter pixel among equal ones: pulled towards them by the
    // weights exp(-(dx dx + dy dy) / 20) x 100 exp(-(d / 15.3)^3).
    BufferPixeles b = Buffer(Gris(3, 2, {100, 110, 100, 100, 100, 100}));
    ApliqueFiltroBilateral(b, 3, 2);
    EXPECT_EQ(Grises(AImagen(b)), (std::vector<int>{101, 102, 101, 101, 101, 101}));
    // A strong edge stays exactly where it is.
    const QImage borde = Gris(3, 2, {0, 0, 255, 0, 0, 255});
    EXPECT_EQ(EfectoBilateral(borde), borde);
}

TEST(Bilateral, ElContornoConGananciaCeroNoCambiaNadaYConGananciaOscurece) {
    const BufferPixeles img = Buffer(Gris(3, 2, {0, 0, 40, 0, 0, 40}));
    BufferPixeles contorno(3, 2);
    std::vector<RegistroContorno> rc;
    std::vector<RegistroBorde> rb;
    double o = 0;
    ContourImage(img, rc, rb, contorno, 0.0, 1.0, o, 2, 1);
    for (std::uint8_t v : contorno.Bytes) EXPECT_EQ(v, 0);
    // G = 160 at the middle column: d = 255 x 0.00001 x 160^2 = 65.28 -> 65.
    ContourImage(img, rc, rb, contorno, 0.00001, 1.0, o, 2, 1);
    EXPECT_EQ(contorno(0, 1, 0), 65);
    EXPECT_EQ(contorno(0, 0, 0), 0);
    BufferPixeles pintada = Buffer(Uniforme(3, 2, {200, 200, 200}));
    ContourApply(pintada, contorno, 2, 1);
    EXPECT_EQ(pintada(1, 1, 0), 149);   // 200 x 190 / 255 = 149.02
    EXPECT_EQ(pintada(1, 0, 0), 200);
}

TEST(Caricatura, TablasDelSuavizado) {
    Tabla<double> espacial(0, 1800);
    Matriz<double> kernel(-30, 30);
    zInitSpatialDomainC(espacial, kernel, 370.0);
    EXPECT_EQ(kernel(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(kernel(30, -30), std::exp(-1800 / 370.0));
    EXPECT_DOUBLE_EQ(kernel(3, 3), std::exp(-18 / 370.0));
    Tabla<double> rango(-25500, 25500);
    zInitIntensityDomainC(rango, 0.03, 1);
    EXPECT_EQ(rango(0), 1.0);
    EXPECT_NEAR(rango(1000), 0.7564, 1e-4);   // a difference of 10 grey levels
    EXPECT_EQ(rango(-1000), rango(1000));
    EXPECT_LT(rango(25500), 1e-300);
}

TEST(Caricatura, EcualizacionCalculadaAMano) {
    // Per channel: 0, 0, 100, 100, 200, 255 -> e = 0, 128, 191, 255, softened by 0.3.
    BufferPixeles f = Buffer(Gris(3, 2, {0, 0, 100, 100, 200, 255}));
    BufferPixeles salida(3, 2);
    Tabla<std::int32_t> h1, h2, h3;
    DravikHistogramEQUC(f, salida, h1, h2, h3, 2, 1, 0.3);
    EXPECT_EQ(Grises(AImagen(salida)), (std::vector<int>{0, 0, 108, 108, 197, 255}));
    EXPECT_EQ(f.Bytes, salida.Bytes);   // the source is rewritten too
    EXPECT_EQ(h2(0), 2);
    EXPECT_EQ(h2(100), 2);
    EXPECT_EQ(h3(255), 1);
}

TEST(Caricatura, NivelesDeLuminanciaCalculadosAMano) {
    BufferPixeles img = Buffer(Imagen(3, 2, {{100, 100, 100}, {0, 0, 0}, {255, 255, 255},
                                             {200, 100, 50}, {100, 100, 100}, {0, 0, 0}}));
    QuantizeLuminanceC(img, {}, 2, 1, 6, 0.4);
    // L 100 -> level 102, 0.4 x 100 + 0.6 x 102 = 101.2; (200, 100, 50): L 124.2 -> 110.88.
    EXPECT_EQ(Pixeles(AImagen(img)),
              (std::vector<RGB>{{101, 101, 101}, {0, 0, 0}, {255, 255, 255}, {179, 89, 45}, {101, 101, 101}, {0, 0, 0}}));
}

TEST(Caricatura, BordesDeSobelCalculadosAMano) {
    // Luminance 0, 0, 40 in both rows: G = 160 at the two right columns,
    // s = (160 - 80) / 102, e = 255 (1 - s) = 55.
    std::vector<RegistroCaricatura> r(6);
    for (int y = 0; y < 2; ++y) r[static_cast<std::size_t>(y) * 3 + 2].Luminancia = 40;
    BufferPixeles bordes(3, 2);
    ContourBySobel(r, bordes, 80.0, 0.4, 2, 1, 3);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(bordes(0, 0, y), 255);
        EXPECT_EQ(bordes(1, 1, y), 55);
        EXPECT_EQ(bordes(2, 2, y), 55);
        EXPECT_EQ(bordes(3, 2, y), 0);
    }
    EXPECT_EQ(r[1].Gx, 160.0);
    BufferPixeles img = Buffer(Uniforme(3, 2, {200, 200, 200}));
    ContourApplyC(img, bordes, 2, 1);
    EXPECT_EQ(Grises(AImagen(img)), (std::vector<int>{200, 43, 43, 200, 43, 43}));
}

TEST(Caricatura, CadenaCompletaEnCasosSimples) {
    // An even grey: equalisation and smoothing keep it, no edges, 100 -> 101.
    EXPECT_EQ(EfectoCaricatura(Uniforme(3, 2, {100, 100, 100})), Uniforme(3, 2, {101, 101, 101}));
    // The smoothing never blends across a strong edge.
    BufferPixeles f = Buffer(Gris(3, 2, {0, 0, 255, 0, 0, 255}));
    BufferPixeles d(3, 2);
    std::vector<RegistroCaricatura> r;
    std::vector<double> t1, t2;
    Tabla<double> espacial(0, 1800), rango(-25500, 25500);
    Matriz<double> kernel(-30, 30);
    zInitSpatialDomainC(espacial, kernel, 370.0);
    zInitIntensityDomainC(rango, 0.03, 1);
    DrawCartoonizerP(d, r, t1, t2, f, rango, kernel, 3, 3, -1, 2, 1, 3);
    EXPECT_EQ(d.Bytes.size(), f.Bytes.size());
    for (std::size_t i = 0; i < d.Bytes.size(); i += 4) EXPECT_EQ(d.Bytes[i], f.Bytes[i]);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2].Luminancia, 255.0);
    // On a photograph it changes the picture, and a second run works on the first cartoon.
    const QImage foto = FotoSintetica(64, 48);
    const QImage c = EfectoCaricatura(foto);
    EXPECT_NE(c, foto);
    EXPECT_NE(EfectoCaricatura(c), c);
}
