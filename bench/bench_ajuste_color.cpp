// bench_ajuste_color.cpp — the four sliders of the effects window: colour
// adjustment with sharpening recomputed from the received picture, as at
// every slider change.
#include "bench_efectos_comun.h"

#include "pictures/effects/TesalImagen.h"

static void BM_AjusteColores(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::AjusteColores(foto, 40, -20, 25, 50));
}
BENCHMARK(BM_AjusteColores)->Apply(TamanosFoto);

static void BM_SoloColor(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::AjusteColores(foto, 40, -20, 25, 0));
}
BENCHMARK(BM_SoloColor)->Apply(TamanosFoto);

static void BM_SoloAfilado(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::AjusteColores(foto, 0, 0, 0, 50));
}
BENCHMARK(BM_SoloAfilado)->Apply(TamanosFoto);

BENCHMARK_MAIN();
