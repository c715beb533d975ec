// bench_arranque.cpp — start-up of the main window to its first shown frame: on
// a fresh data folder (every folder, template and work database made) and on an
// existing one (only the work databases reset).
#include "CorridaBanco.h"
#include "shell/MenuPrincipal.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

orv::ParametrosArranque Parametros(const QString& base) {
    orv::ParametrosArranque p;
    p.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    p.CarpetaBase = base;
    p.CarpetaDocumentos = base;
    p.Localidad = QLocale::c();
    return p;
}

void Arranque(const orv::ParametrosArranque& p) {
    orv::MenuPrincipal m(p);
    m.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(m.isVisible());
}

void BM_ArranqueCarpetaNueva(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const auto p = Parametros(dir.path());
        state.ResumeTiming();
        Arranque(p);
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArranqueCarpetaNueva)->Unit(benchmark::kMillisecond);

void BM_ArranqueCarpetaExistente(benchmark::State& state) {
    QTemporaryDir dir;
    const auto p = Parametros(dir.path());
    Arranque(p);   // the folder exists from here on
    for (auto _ : state) Arranque(p);
}
BENCHMARK(BM_ArranqueCarpetaExistente)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orv::Guion().Estricto = true;
    orv::Guion().InterceptarEscritorio = true;
    return orv::banco::CorraLosBancos(argc, argv);
}
