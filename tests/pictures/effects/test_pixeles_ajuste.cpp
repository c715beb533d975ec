// Pixel buffers, colour adjustment and sharpening, worked by hand on tiny pictures.
#include "Fotos.h"
#include "pictures/effects/AjusteColor.h"
#include "pictures/effects/TesalImagen.h"

#include <gtest/gtest.h>

using namespace orv::efectos;
using namespace orv::pruebas;

TEST(Pixeles, BufferDeTresPorDosEsDeAbajoArribaEnAzulVerdeRojo) {
    const QImage img = Imagen(3, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}});
    const BufferPixeles b = DesdeImagen(img);
    ASSERT_EQ(b.Bytes.size(), 24u);
    // Bytes 0..3: the bottom-left pixel; bytes 12..15: the top-left pixel.
    EXPECT_EQ(b.Bytes[0], 12);
    EXPECT_EQ(b.Bytes[1], 11);
    EXPECT_EQ(b.Bytes[2], 10);
    EXPECT_EQ(b.Bytes[12], 3);
    EXPECT_EQ(b.Bytes[13], 2);
    EXPECT_EQ(b.Bytes[14], 1);
    EXPECT_EQ(b(2, 2, 1), 7);   // red of the top-right pixel
    EXPECT_EQ(AImagen(b), img);
    EXPECT_TRUE(DesdeImagen(QImage()).Vacio());
    EXPECT_TRUE(AImagen(BufferPixeles()).isNull());
}

TEST(Pixeles, UnaOperacionConMedidasQueNoSonLasDelBufferNoTocaNada) {
    const BufferPixeles f = Buffer(Uniforme(3, 2, {200, 100, 50}));
    BufferPixeles d(3, 2);
    ColorAdjustments(f, d, 4, 2, 0, 50, 0, 0, 0, GrisAjuste, 0, 0);
    ColorAdjustments(f, d, 3, 3, 0, 50, 0, 0, 0, GrisAjuste, 0, 0);
    ColorAdjustments(f, d, 0, 0, 0, 50, 0, 0, 0, GrisAjuste, 0, 0);
    SharpenFilter(f, d, 2, 2, 50, 0, 0);
    for (std::uint8_t v : d.Bytes) EXPECT_EQ(v, 0);
}

struct CasoAjuste {
    int sat, bri, con;
    RGB entrada, esperado;
};

TEST(AjusteColor, CasosCalculadosAMano) {
    const CasoAjuste casos[] = {
        {0, 10, 0, {250, 100, 0}, {255, 110, 10}},      // brightness, clamped at 255
        {0, 0, 50, {200, 100, 128}, {236, 86, 128}},    // contrast about grey 128
        {0, 0, -100, {200, 100, 0}, {128, 128, 128}},   // no contrast at all
        {-100, 0, 0, {200, 100, 50}, {124, 124, 124}},  // no saturation: the luminance 124
        {100, 0, 0, {200, 100, 50}, {255, 76, 0}},      // twice the colour about L = 124
        {100, -20, 10, {200, 100, 50}, {246, 49, 0}},   // saturation, then brightness, then contrast
        {2000, 0, 0, {130, 124, 120}, {181, 114, 69}},  // beyond 1024 counts as 1024: L 125, x 11.24
    };
    for (const CasoAjuste& c : casos) {
        const QImage r = AjusteColores(Uniforme(3, 2, c.entrada), c.sat, c.bri, c.con, 0);
        for (const RGB& p : Pixeles(r)) EXPECT_EQ(p, c.esperado) << c.sat << " " << c.bri << " " << c.con;
    }
}

TEST(AjusteColor, AfiladoCalculadoAMano) {
    // A bright dot in the top row of a grey 3 x 2 picture.
    const QImage img = Gris(3, 2, {100, 190, 100, 100, 100, 100});
    EXPECT_EQ(Grises(AjusteColores(img, 0, 0, 0, 50)), (std::vector<int>{80, 255, 80, 90, 90, 90}));
    EXPECT_EQ(Grises(AjusteColores(img, 0, 0, 0, 10)), (std::vector<int>{96, 204, 96, 98, 98, 98}));
    // An even picture has nothing to sharpen.
    EXPECT_EQ(AjusteColores(Uniforme(3, 2, {9, 99, 199}), 0, 0, 0, 100), Uniforme(3, 2, {9, 99, 199}));
}

TEST(AjusteColor, SinAjustesLaImagenVuelveIgualYElAfiladoActuaSobreElColorAjustado) {
    const QImage foto = FotoSintetica(33, 17);
    EXPECT_EQ(AjusteColores(foto, 0, 0, 0, 0), foto);
    // Sharpening receives the colour-adjusted picture: the same as two steps.
    const QImage dosPasos = AjusteColores(AjusteColores(foto, 30, -20, 15, 0), 0, 0, 0, 40);
    EXPECT_EQ(AjusteColores(foto, 30, -20, 15, 40), dosPasos);
}
