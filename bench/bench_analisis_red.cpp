// bench_analisis_red.cpp — opening the building results screen on a generated
// project of 5,000 branches with 5 fixtures and 2 fittings each: the project
// file loaded, the whole calculation chain (with its writes into the file) and
// the four grids filled.  Also the same without the screen (chain and tables
// only).
#include "CorridaBanco.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/tablas/ComandosAnalisis.h"

#include "platform/grid/Spread.h"
#include "store/ArchivoProyecto.h"

#include "ProyectoGrande.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace orv;

namespace {

using banco::Cargue;

void BM_AbrirAnalisisRed(benchmark::State& estado) {
    for (auto _ : estado) {
        Cargue();
        AnalisisRed pantalla;
        if (!pantalla.AnalisisVigente()) estado.SkipWithError("el análisis no se completó");
        benchmark::DoNotOptimize(pantalla.Spread1->MaxRows());
    }
    estado.counters["ramales"] = Proyecto().NumeroRamales;
}
BENCHMARK(BM_AbrirAnalisisRed)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TablasSinPantalla(benchmark::State& estado) {
    Cargue();
    analisis::PantallaAnalisis p;
    for (auto _ : estado) {
        const EstadoAnalisis e = analisis::AnaliceProyecto(Proyecto(), Resultados(), p);
        if (!e) estado.SkipWithError(e.Mensaje.Texto.toStdString().c_str());
        benchmark::DoNotOptimize(p.unidades.tabla.Filas());
    }
}
BENCHMARK(BM_TablasSinPantalla)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same chain and tables heard by a progress callback, as the screen's
// dialog hears them: its cost beside the silent run, how many reports come
// and the longest time between two of them (what the dialog waits at most
// to repaint).
void BM_TablasConAviso(benchmark::State& estado) {
    Cargue();
    analisis::PantallaAnalisis p;
    qint64 avisos = 0;
    qint64 saltoMaximo = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        qint64 ultimo = 0;
        avisos = 0;
        const EstadoAnalisis e = analisis::AnaliceProyecto(Proyecto(), Resultados(), p, [&](qint64, qint64) {
            const qint64 ahora = reloj.nsecsElapsed();
            saltoMaximo = std::max(saltoMaximo, ahora - ultimo);
            ultimo = ahora;
            ++avisos;
        });
        if (!e) estado.SkipWithError(e.Mensaje.Texto.toStdString().c_str());
        benchmark::DoNotOptimize(p.unidades.tabla.Filas());
    }
    estado.counters["avisos"] = static_cast<double>(avisos);
    estado.counters["salto_maximo_ms"] = static_cast<double>(saltoMaximo) / 1e6;
}
BENCHMARK(BM_TablasConAviso)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
