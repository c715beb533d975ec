// Zoom, fit, selection box and area copy of the picture viewer.
#include "pictures/VisorImagen.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(VisorZoom, HeldButtonsStepAndStopExactlyAtTheLimits) {
    struct Caso { SentidoZoom sentido; int pasosAntesDelLimite; double limite; };
    for (const Caso& c : {Caso{SentidoZoom::Aumenta, 50, 2.0}, Caso{SentidoZoom::Disminuye, 45, 0.1}}) {
        PasoZoom z = PulsarZoom(1.0, c.sentido);
        ASSERT_TRUE(z.Repetir);
        int pasos = 1;
        while (z.Repetir && pasos < 200) {
            const double antes = z.Factor;
            z = TicZoom(z.Factor, c.sentido);
            if (z.Repetir) ++pasos;
            else EXPECT_TRUE(antes > 2.0 || antes < 0.1) << antes;
        }
        // The step that passes the limit is shown, the next tick sets it.
        EXPECT_EQ(pasos, c.pasosAntesDelLimite);
        EXPECT_EQ(z.Factor, c.limite);
    }
    // A press at a limit keeps it and does not start the repeat.
    EXPECT_EQ(PulsarZoom(2.0, SentidoZoom::Aumenta).Factor, 2.0);
    EXPECT_FALSE(PulsarZoom(2.0, SentidoZoom::Aumenta).Repetir);
    EXPECT_EQ(PulsarZoom(0.1, SentidoZoom::Disminuye).Factor, 0.1);
    EXPECT_FALSE(PulsarZoom(0.1, SentidoZoom::Disminuye).Repetir);
    EXPECT_EQ(PulsarZoom(1.7, SentidoZoom::Ninguno).Factor, 1.0);
}

TEST(VisorAjuste, FitsByTheRatioAndNeverEnlarges) {
    struct Caso { QSize foto, fondo, esperado; };
    for (const Caso& c : {
             Caso{{400, 300}, {800, 600}, {400, 300}},     // fits: natural size
             Caso{{1600, 400}, {800, 600}, {800, 200}},    // landscape: width first
             Caso{{1600, 1200}, {800, 500}, {667, 500}},   // then the height limits
             Caso{{1000, 1000}, {800, 600}, {600, 600}},   // square: height first
             Caso{{300, 1200}, {100, 600}, {100, 400}},    // portrait limited by width
         }) {
        EXPECT_EQ(TamanoAjustado(c.foto, c.fondo), c.esperado) << c.foto.width() << "x" << c.foto.height();
    }
    EXPECT_EQ(RangoDesplazamiento(900, 800), 50);
    EXPECT_EQ(RangoDesplazamiento(805, 800), 2);   // 2.5 goes to the even neighbour
    EXPECT_EQ(RangoDesplazamiento(700, 800), 0);
}

TEST(VisorSeleccion, BandGivesTheBoxOfItsMode) {
    struct Caso { double xi, yi, xf, yf; bool copia, fijo; QRect esperada; };
    for (const Caso& c : {
             Caso{10, 10, 110, 50, true, false, {10, 10, 100, 75}},
             Caso{10, 10, 50, 70, true, false, {10, 10, 80, 60}},
             Caso{0, 0, 60, 60, true, false, {0, 0, 80, 60}},
             Caso{110, 50, 10, 10, true, false, {10, 10, 100, 75}},   // dragged backwards
             Caso{10, 10, 110, 50, false, false, {10, 10, 100, 40}},  // delete mode: exact
             Caso{10, 10, 16, 16, false, false, {10, 10, 6, 6}},
             Caso{30, 40, 200, 60, true, true, {30, 40, 147, 117}},   // fixed size
             Caso{10, 10, 15, 50, true, false, {}},                   // 5 wide: none
             Caso{10, 10, 50, 15, false, false, {}},
             Caso{10, 10, 10, 10, true, false, {}},                   // a click: none
         }) {
        EXPECT_EQ(CajaDesdeBanda(c.xi, c.yi, c.xf, c.yf, c.copia, c.fijo), c.esperada)
            << c.xi << "," << c.yi << " -> " << c.xf << "," << c.yf;
    }
}

TEST(VisorSeleccion, MovingKeepsTheBoxOnThePictureAndHandlesKeepTwoPixels) {
    const QSize imagen(400, 300);
    EXPECT_EQ(MoverCaja({300, 100, 80, 60}, 50, 0, imagen), QRect(320, 100, 80, 60));
    EXPECT_EQ(MoverCaja({10, 10, 80, 60}, -50, -50, imagen), QRect(0, 0, 80, 60));
    EXPECT_EQ(MoverCaja({10, 10, 500, 60}, 5, 0, imagen), QRect(0, 10, 500, 60));    // wider: Left 0
    EXPECT_EQ(MoverCaja({10, 10, 80, 400}, 0, 5, imagen), QRect(10, -100, 80, 400)); // taller: bottom on edge

    EXPECT_EQ(ArrastrarEsquina({50, 50, 21, 30}, 0, 20, 0), QRect(50, 50, 2, 30));
    EXPECT_EQ(ArrastrarEsquina({50, 50, 40, 30}, 0, 10, 5), QRect(60, 55, 30, 25));
    EXPECT_EQ(ArrastrarEsquina({50, 50, 40, 30}, 2, -50, 7), QRect(50, 50, 2, 37));
    EXPECT_EQ(ArrastrarEsquina({50, 50, 40, 30}, 1, 8, 40), QRect(50, 50, 48, 2));
    EXPECT_EQ(ArrastrarEsquina({50, 50, 40, 30}, 1, 8, -40), QRect(50, 10, 48, 70));
    EXPECT_EQ(CajaAlSoltarEsquina({5, 5, 120, 33}, true), QRect(5, 5, 120, 90));
    EXPECT_EQ(CajaAlSoltarEsquina({5, 5, 120, 33}, false), QRect(5, 5, 120, 33));
}

// The copy holds the box's last row and column: a picture whose last column
// and last row are marked gives them back in the copy of the whole picture.
TEST(VisorCopia, TheCopyIncludesItsLastRowAndColumn) {
    QImage foto(8, 6, QImage::Format_RGB32);
    foto.fill(Qt::white);
    for (int y = 0; y < 6; ++y) foto.setPixel(7, y, qRgb(255, 0, 0));
    for (int x = 0; x < 8; ++x) foto.setPixel(x, 5, qRgb(0, 0, 255));
    foto.setPixel(0, 0, qRgb(0, 255, 0));

    const QImage copia = CopiarArea(foto, foto.size(), QRect(0, 0, 8, 6), Qt::gray);
    ASSERT_EQ(copia.size(), QSize(8, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(copia.pixel(x, y), foto.pixel(x, y)) << x << "," << y;

    // At zoom 2.0 a box of the lower-right 4 x 4 displayed pixels is the
    // lower-right 2 x 2 picture pixels, each doubled.
    const QImage doble = CopiarArea(foto, QSize(16, 12), QRect(12, 8, 4, 4), Qt::gray);
    ASSERT_EQ(doble.size(), QSize(4, 4));
    EXPECT_EQ(doble.pixel(3, 3), foto.pixel(7, 5));
    EXPECT_EQ(doble.pixel(3, 0), foto.pixel(7, 4));
    EXPECT_EQ(doble.pixel(0, 3), foto.pixel(6, 5));
    EXPECT_EQ(doble.pixel(0, 0), foto.pixel(6, 4));

    // A box past the picture's edge is filled with the background there.
    const QImage fuera = CopiarArea(foto, foto.size(), QRect(6, 4, 4, 4), QColor(1, 2, 3));
    EXPECT_EQ(fuera.pixel(1, 1), foto.pixel(7, 5));
    EXPECT_EQ(fuera.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(fuera.pixel(1, 2), qRgb(1, 2, 3));
}

// Zoomed out, each displayed pixel is the rounded average of the picture
// pixels it covers: a one-pixel checkerboard at half size is even grey, not
// one of its two colours.
TEST(VisorCopia, ZoomedOutPixelsAreTheAverageOfWhatTheyCover) {
    QImage damero(20, 14, QImage::Format_RGB32);
    for (int y = 0; y < damero.height(); ++y)
        for (int x = 0; x < damero.width(); ++x) damero.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage mitad = PixelesMostrados(damero, QSize(10, 7), QRect(0, 0, 10, 7), Qt::red);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(mitad.pixel(x, y), qRgb(128, 128, 128)) << x << "," << y;

    // Three pixels in one: (10 + 40 + 71) / 3 to the nearest; a part of the
    // displayed picture averages the same pixels as the whole.
    QImage fila(6, 1, QImage::Format_RGB32);
    const int valores[6] = {10, 40, 71, 200, 200, 201};
    for (int x = 0; x < 6; ++x) fila.setPixel(x, 0, qRgb(valores[x], 255 - valores[x], 3));
    const QImage dos = PixelesMostrados(fila, QSize(2, 1), QRect(0, 0, 2, 1), Qt::red);
    EXPECT_EQ(dos.pixel(0, 0), qRgb(40, 215, 3));
    EXPECT_EQ(dos.pixel(1, 0), qRgb(200, 55, 3));
    EXPECT_EQ(PixelesMostrados(fila, QSize(2, 1), QRect(1, 0, 1, 1), Qt::red).pixel(0, 0), dos.pixel(1, 0));
    // Reduced along one axis only: averaged along it, nearest along the other.
    const QImage alta = PixelesMostrados(fila, QSize(3, 2), QRect(0, 0, 3, 2), Qt::red);
    EXPECT_EQ(alta.pixel(0, 0), qRgb(25, 230, 3));
    EXPECT_EQ(alta.pixel(2, 1), qRgb(201, 55, 3));
}

TEST(VisorCopia, TintBlendsOneHundredParts) {
    QImage caja(2, 1, QImage::Format_RGB32);
    caja.setPixel(0, 0, qRgb(0, 0, 0));
    caja.setPixel(1, 0, qRgb(255, 255, 255));
    TenirCaja(caja, ColorSuperpuesto(0));
    EXPECT_EQ(caja.pixel(0, 0), qRgb(100, 0, 0));
    EXPECT_EQ(caja.pixel(1, 0), qRgb(255, 155, 155));
}
