// bench_dithering.cpp — each of the 13 dithering methods, in colour and in
// grey.  Arguments: picture width, method, colour flag.
#include "bench_efectos_comun.h"

#include "pictures/effects/TesalImagen.h"

static void BM_Dithering(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    const int m = static_cast<int>(s.range(1));
    const auto color = static_cast<std::uint8_t>(s.range(2));
    for (auto _ : s)
        benchmark::DoNotOptimize(orv::efectos::EfectoDithering(foto, m, color, orv::efectos::NivelDitheringDe(m)));
}
BENCHMARK(BM_Dithering)
    ->ArgsProduct({{1600, 4000}, benchmark::CreateDenseRange(1, 13, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(0.3);

BENCHMARK_MAIN();
