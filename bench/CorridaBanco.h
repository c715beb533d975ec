// CorridaBanco.h — the run of a bench program's benchmarks as its command
// line asks, once its main has made what they need.
#pragma once

#include <benchmark/benchmark.h>

namespace orv::banco {

inline int CorraLosBancos(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orv::banco
