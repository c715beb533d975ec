// bench_visor_imagen.cpp — picture viewer on a 12-megapixel picture: one zoom
// step with the redraw of the viewport, and one mouse move of a selection-box
// drag with the redraw of the area it left and the box itself.
#include "CorridaBanco.h"
#include "pictures/ui/frmVisualizarImagen.h"

#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

QImage Foto12MP() {
    QImage img(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) fila[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return img;
}

const QImage& Foto() {
    static const QImage foto = Foto12MP();
    return foto;
}

void BM_PasoZoom(benchmark::State& state) {
    frmVisualizarImagen v(Foto());
    v.resize(1600, 1000);
    v.show();
    v.PulsarZoom(static_cast<int>(state.range(0)) == 0 ? 0 : 2);   // start at 1.0 or below
    QImage lienzo(v.PicFondo->size(), QImage::Format_RGB32);
    int sentido = 1;
    for (auto _ : state) {
        v.PulsarZoom(sentido);
        v.SoltarZoom();
        v.PicFondo->render(&lienzo);   // the viewport redrawn
        if (v.FactorZoom >= 1.9) sentido = 2;
        if (v.FactorZoom <= 0.2) sentido = 1;
    }
    // The viewport must show the picture, not only its silver background.
    if (lienzo.pixel(lienzo.width() / 2, lienzo.height() / 2) == qRgb(192, 192, 192))
        state.SkipWithError("the picture was not drawn");
}
BENCHMARK(BM_PasoZoom)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ArrastreCaja(benchmark::State& state) {
    frmVisualizarImagen v(Foto());
    v.resize(1600, 1000);
    v.show();
    const int ancho = static_cast<int>(state.range(0));
    v.Caja = QRect(100, 100, ancho, ancho * 3 / 4);
    v.DrawRegionRectangle(true);
    v.CajaPulsar({10, 10});
    int paso = 7;
    for (auto _ : state) {
        const QRect antes = v.Caja;
        v.CajaMover({10 + paso, 10 + paso / 2});
        if (v.Caja.right() > 3000 || v.Caja.left() < 50) paso = -paso;
        // What the move repaints: the picture where the box was and the box.
        benchmark::DoNotOptimize(v.PicMain->grab(antes.united(v.Caja)));
    }
}
BENCHMARK(BM_ArrastreCaja)->Arg(147)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
