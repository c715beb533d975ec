// bench_efectos_comun.h — the photographs of the image effect benchmarks and
// the yardstick they are read against.
//
// The synthetic photograph of the effect tests at 1600 x 1200 (2 MP) and
// 4000 x 3000 (12 MP).  Every effect binary also times BM_CopiaBuffer: a
// plain copy of the same picture's pixel buffer, in the same run, so each
// effect reads as a multiple of the copy (the machine's memory speed at that
// moment) and its 12 MP time against its 2 MP time.  The CPU column is the
// time of every thread of the process: the work, whatever the machine's load.
#pragma once

#include "Fotos.h"

#include <benchmark/benchmark.h>

inline const QImage& FotoBench(int ancho) {
    static const QImage dos = orv::pruebas::FotoSintetica(1600, 1200);
    static const QImage doce = orv::pruebas::FotoSintetica(4000, 3000);
    return ancho >= 4000 ? doce : dos;
}

inline void TamanosFoto(benchmark::internal::Benchmark* b) {
    b->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(0.5);
}

// The yardstick: the picture's buffer (4 W H bytes) copied into a new buffer.
static void BM_CopiaBuffer(benchmark::State& s) {
    const orv::efectos::BufferPixeles b = orv::efectos::DesdeImagen(FotoBench(static_cast<int>(s.range(0))));
    for (auto _ : s) {
        orv::efectos::BufferPixeles copia = b;
        benchmark::DoNotOptimize(copia.Bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopiaBuffer)->Apply(TamanosFoto);
