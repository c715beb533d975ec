// bench_copia_archivo.cpp — Save As of a 60 MB project over an existing one:
// the whole copy through a temporary file flushed to disk and renamed over the
// target.
#include "platform/ArchivosTemporales.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_CopiaEnteraSobreArchivoExistente(benchmark::State& estado) {
    QTemporaryDir dir;
    const QString fuente = dir.filePath(QStringLiteral("grande.plm"));
    const QString destino = dir.filePath(QStringLiteral("pequeno.plm"));
    {
        QFile f(fuente);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        QByteArray bloque(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < bloque.size(); ++i) bloque[i] = static_cast<char>(i * 7919 % 251);
        for (int m = 0; m < 60; ++m) f.write(bloque);
        QFile g(destino);
        if (!g.open(QIODevice::WriteOnly)) std::abort();
        g.write(QByteArray(212 * 1024, 'x'));
    }
    for (auto _ : estado) {
        if (!orv::CopieArchivoEntero(fuente, destino)) estado.SkipWithError("copy failed");
    }
    estado.SetBytesProcessed(estado.iterations() * 60LL * (1 << 20));
}
BENCHMARK(BM_CopiaEnteraSobreArchivoExistente)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
