// bench_efectos_rgb.cpp — each of the 111 RGB effects, film noir and 3D.
// Arguments: picture width, then the effect number.
#include "bench_efectos_comun.h"

#include "pictures/effects/TesalImagen.h"

static void BM_EfectoRGB(benchmark::State& s) {
    // The picture is a static built on the first request, before the timed loop starts.
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    const int n = static_cast<int>(s.range(1));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoRGB(foto, n));
}
// Both ends of the range are included: 2 widths by 111 effects make 222 runs, about 67 s of
// measuring at 0.3 s each.
BENCHMARK(BM_EfectoRGB)
    ->ArgsProduct({{1600, 4000}, benchmark::CreateDenseRange(1, 111, 1)})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(0.3);

static void BM_CineNegro(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoCineNegro(foto));
}
// Takes the same widths and minimum time as BM_CopiaBuffer, so the two compare directly.
BENCHMARK(BM_CineNegro)->Apply(TamanosFoto);

static void BM_Imagen3D(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoImagen3D(foto));
}
BENCHMARK(BM_Imagen3D)->Apply(TamanosFoto);

BENCHMARK_MAIN();
