// test_memoria_efectos.cpp — a sitting of effects in the effects window
// holds no more than the pictures the window shows: after each effect
// clicked on a large picture, the resident memory of the process stands
// within one picture (the result the window now holds) and a few megabytes
// of where it stood with the window open.  The effect's buffers, taken from
// the heap while it runs, are handed back when it ends.  A program of its
// own (each test runs in a fresh process), so that no other test's heap is
// in the figures.
#include "PruebasUi.h"

#include "pictures/efectos_ui/frmEfectoImagenOrv.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "MemoriaResidente.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orv;

using orv::pruebas::Residente;

namespace {

constexpr qint64 Mega = 1024 * 1024;

// A picture with something in every pixel, so that each effect works on it.
QImage Foto(int ancho, int alto) {
    QImage i(ancho, alto, QImage::Format_RGB32);
    if (i.isNull()) return i;
    for (int y = 0; y < alto; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(i.scanLine(y));
        for (int x = 0; x < ancho; ++x) fila[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
    }
    return i;
}

}  // namespace

TEST(MemoriaEfectos, CadaEfectoDevuelveAlTerminarLoQueSusBuffersTomaron) {
    // 7.5 megapixels: each of an effect's buffers takes 30 MB of the heap.
    constexpr int ancho = 3000, alto = 2500;
    const qint64 imagen = 4LL * ancho * alto;
    frmEfectoImagenOrv ventana(Foto(ancho, alto));
    ASSERT_FALSE(ventana.ImageF.isNull());
    ventana.show();
    QApplication::processEvents();
    const qint64 antes = Residente();
    ASSERT_GT(antes, 0);
    struct Efecto {
        QPushButton* boton;
        const char* nombre;
    };
    // "3D" works through three buffers, "Caricatura" through two, "Lápiz"
    // from picture to picture; each twice, on what the one before left.
    const Efecto efectos[] = {{ventana.OrvButton10, "3D"}, {ventana.OrvButton3, "Caricatura"},
                              {ventana.OrvButton4, "Lapiz"}, {ventana.OrvButton10, "3D"},
                              {ventana.OrvButton3, "Caricatura"}};
    qint64 mayor = 0;
    for (const Efecto& e : efectos) {
        const qint64 previa = ventana.Picture1.cacheKey();
        QTest::mouseClick(e.boton, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(ventana.Picture1.cacheKey(), previa) << e.nombre << ": the effect gave no new picture";
        const qint64 despues = Residente();
        ASSERT_GT(despues, 0);
        const qint64 ahora = despues - antes;
        mayor = std::max(mayor, ahora);
        // The window holds the received picture (counted in `antes`) and
        // one result; a few megabytes for the worker threads and the
        // progress dialog.
        EXPECT_LT(ahora, imagen + 16 * Mega)
            << e.nombre << ": " << ahora / Mega << " MB held after the effect, the result being " << imagen / Mega << " MB";
    }
    // The effects did take room while they ran.
    EXPECT_GT(mayor, imagen / 2);
}
