// bench_bilateral.cpp — the "Billateral" button: tables, 7 x 7 bilateral
// smoothing and the contour pass.
#include "bench_efectos_comun.h"

#include "pictures/effects/TesalImagen.h"

static void BM_Bilateral(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoBilateral(foto));
}
BENCHMARK(BM_Bilateral)->Apply(TamanosFoto);

BENCHMARK_MAIN();
