// bench_efectos_comun.h — the photographs of the image effect benchmarks:
// the synthetic photograph of the effect tests at 1600 x 1200 and 640 x 480.
#pragma once

#include "Fotos.h"

#include <benchmark/benchmark.h>

inline const QImage& FotoBench(int ancho) {
    static const QImage grande = orv::efectos::prueba::FotoSintetica(1600, 1200);
    static const QImage chica = orv::efectos::prueba::FotoSintetica(640, 480);
    return ancho >= 1600 ? grande : chica;
}

inline void TamanosFoto(benchmark::internal::Benchmark* b) {
    b->Arg(1600)->Arg(640)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}
