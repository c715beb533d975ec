// bench_imagenes.cpp — a 12-megapixel JPEG (4000 x 3000) through the capture:
// the file checked and decoded, then fitted to the capture's preview.
#include "CorridaBanco.h"
#include "pictures/LecturaImagen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

// The member order matters: ruta's initialiser calls dir, so dir must be declared first. The
// folder and its JPEG go when the object is destroyed.
struct Archivo {
    QTemporaryDir dir;
    QString ruta = dir.filePath("foto12mp.jpg");
    Archivo() {
        QImage img(4000, 3000, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(img.rect(), g);
        // The last ellipse, i = 199, starts at (3781, 2786), so its right edge is clipped at 4000.
        for (int i = 0; i < 200; ++i) p.drawEllipse(i * 19, i * 14, 300, 200);
        p.end();
        img.save(ruta, "JPG", 90);
    }
};
Archivo& ElArchivo() {
    // Built on the first call, which the bench makes before its loop, so drawing and encoding stay
    // untimed.
    static Archivo a;
    return a;
}

void BM_CargarYAjustarJpeg12MP(benchmark::State& st) {
    const QString ruta = ElArchivo().ruta;
    const QSize preview(159, 129);   // the capture's preview, in pixels at 96 dpi
    for (auto _ : st) {
        QString error;
        const QImage img = LeaImagenArchivo(ruta, &error);
        // Width is the limit: 129 high would need 172 across, over 159, so the result is 159 x
        // 119.
        const QImage ajustada = img.scaled(preview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(ajustada.width());
    }
}
BENCHMARK(BM_CargarYAjustarJpeg12MP)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
