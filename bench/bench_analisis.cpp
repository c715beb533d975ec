// bench_analisis.cpp — the building calculation chain on large generated trees:
// a riser feeding a binary tree of branches listed depth first (the usual entry
// order), each with fixtures and fittings.  Measures the calculation without
// the project file; the ratio between the two sizes shows that it grows
// linearly.
#include "building/analysis/Analisis.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace orv;

namespace {

void Genere(ModeloProyecto& m, int profundidad) {
    const int N = (1 << (profundidad + 2)) - 2;
    m = ModeloProyecto{};
    m.NumeroRamales = static_cast<std::int16_t>(N);
    RedimensioneVariables(m);   // branch, line and elevation arrays, NumeroNodos
    m.NodoI.Redimensionar(N + 1);
    m.NodoJ.Redimensionar(N + 1);
    m.AlturaNodo.Redimensionar(N + 1);
    int i = 0;
    std::function<void(const QString&, int)> rama = [&](const QString& desde, int nivel) {
        if (nivel > profundidad) return;
        for (int hijo = 0; hijo < 2; ++hijo) {
            ++i;
            const QString hasta = QStringLiteral("N%1").arg(i);
            m.NodoI(i) = desde;
            m.NodoJ(i) = hasta;
            m.LongitudReal(i) = 2.0 + (i % 7);
            m.OpcionDiseno(i) = static_cast<std::uint8_t>(i % 5 == 0);
            m.ValvulaR(i) = i % 97 == 0 ? 2.0 : 0.0;
            m.AlturaNodo(i + 1) = (nivel % 4) * 3.0;
            m.NPiezas(i) = 2;
            m.ClavePieza(1, i) = 1; m.CantidadPieza(1, i) = 1; m.UnidadesGastoPieza(1, i) = 3.0;
            m.ClavePieza(2, i) = 4; m.CantidadPieza(2, i) = 2; m.UnidadesGastoPieza(2, i) = 1.0;
            m.NConexiones(i) = 2;
            m.ClaveConexion(1, i) = 5; m.CantidadConexion(1, i) = 2;
            m.ClaveConexion(2, i) = 12; m.CantidadConexion(2, i) = 1; m.LongitudEquivalente(2, i) = 0.5;
            rama(hasta, nivel + 1);
        }
    };
    rama(QStringLiteral("N0"), 0);
}

void BM_CadenaAnalisis(benchmark::State& estado) {
    ModeloProyecto m;
    Genere(m, static_cast<int>(estado.range(0)));
    ResultadosAnalisis r;
    for (auto _ : estado) {
        estado.PauseTiming();
        for (int i = 1; i <= m.NumeroRamales; ++i) m.Predimensionado(i).clear();   // no stored labels
        estado.ResumeTiming();
        const EstadoAnalisis e = EjecuteAnalisisSinArchivo(m, r);
        if (!e.Correcto) estado.SkipWithError(e.Mensaje.Texto.toStdString().c_str());
        benchmark::DoNotOptimize(r.PresionNodo(1));
    }
    estado.counters["ramales"] = m.NumeroRamales;
}

// One stage at a time on the 32,766-branch tree, after a full run.
void BM_Etapa(benchmark::State& estado) {
    ModeloProyecto m;
    Genere(m, 13);
    ResultadosAnalisis r;
    EjecuteAnalisisSinArchivo(m, r);
    for (auto _ : estado) {
        switch (estado.range(0)) {
        case 1: VerifiqueNumeracionRamales(m, r); break;
        case 2: CalculeGastosProbables(m, r); break;
        case 3: CalculePredimensionado(m, r); break;
        case 4: {
            Arreglo<QString> etiquetas(m.NumeroRamales);
            Arreglo<std::uint8_t> escribir;
            AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
            break;
        }
        case 5: CalculeLongitudesEquivalentesSinArchivo(m, r); break;
        case 6: CalculePerdidasPresiones(m, r); break;
        case 7: CalculeValvulasNodoCritico(m, r); break;
        }
        benchmark::DoNotOptimize(r.PresionNodo(1));
    }
}

}  // namespace

BENCHMARK(BM_Etapa)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// Depth 10: 4,094 branches; depth 13: 32,766 branches.
BENCHMARK(BM_CadenaAnalisis)->Arg(10)->Arg(13)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
