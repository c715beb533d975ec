// bench_caricatura.cpp — the cartoon, pencil and greyscale buttons.
#include "bench_efectos_comun.h"

#include "pictures/effects/TesalImagen.h"

static void BM_Caricatura(benchmark::State& s) {
    // The picture is obtained before the timed loop, so the measurement covers the effect alone.
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoCaricatura(foto));
}
BENCHMARK(BM_Caricatura)->Apply(TamanosFoto);

static void BM_DibujoLapiz(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    // The drawing is otherwise unused; DoNotOptimize keeps the compiler from discarding it.
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoDibujoLapiz(foto));
}
BENCHMARK(BM_DibujoLapiz)->Apply(TamanosFoto);

static void BM_EscalaGrises(benchmark::State& s) {
    const QImage& foto = FotoBench(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(orv::efectos::EfectoEscalaGrises(foto));
}
// TamanosFoto sets the arguments this benchmark runs with; the function reads the first through
// range(0).
BENCHMARK(BM_EscalaGrises)->Apply(TamanosFoto);

BENCHMARK_MAIN();
