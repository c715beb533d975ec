// bench_arranque.cpp — start-up of the main window to its first shown frame: on
// a fresh data folder (every folder, template and work database made) and on an
// existing one (only the work databases reset); and the whole start of a
// process to the program's first frame on an existing data folder beside a
// process that shows a bare Qt window, taken in turn in the same run.
#include "CorridaBanco.h"
#include "ProcesoNuevo.h"
#include "RazonBanco.h"
#include "shell/ArranquePrograma.h"
#include "shell/MenuPrincipal.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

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

// A process started to its first frame: the program, started as its main
// starts it, to its main window on an existing data folder, against a bare
// Qt window (a menu and a status line, no more), each a fresh process of
// this bench (its output thrown away), in turn, nine rounds.
void BM_ArranqueFrenteAVentanaSola(benchmark::State& state) {
    QTemporaryDir dir;
    Arranque(Parametros(dir.path()));   // the folder exists from here on
    const QString yo = QCoreApplication::applicationFilePath();
    for (auto _ : state)
        orv::banco::Alterne(
            state, 9, "ventana", [&] { return orv::banco::TomePrograma(yo, {QStringLiteral("--hijo"), QStringLiteral("ventana")}); },
            "arranque",
            [&] { return orv::banco::TomePrograma(yo, {QStringLiteral("--hijo"), QStringLiteral("arranque"), dir.path()}); });
}
BENCHMARK(BM_ArranqueFrenteAVentanaSola)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void Estricto() {
    orv::Guion().Estricto = true;
    orv::Guion().InterceptarEscritorio = true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's child starts as the program does around its application
    // object (its threads, its menu bar, Qt's texts in Spanish); the bare
    // window's, as any Qt program.
    const bool comoPrograma = argc == 4 && std::strcmp(argv[1], "--hijo") == 0 && std::strcmp(argv[2], "arranque") == 0;
    if (comoPrograma && orv::PrepareProceso() != 0) orv::banco::TermineHijo(3);
    QApplication app(argc, argv);
    if (comoPrograma && !orv::PrepareAplicacion()) orv::banco::TermineHijo(3);
    Estricto();
    // A child shows its window, lets it paint once and ends there.
    if (argc >= 3 && std::strcmp(argv[1], "--hijo") == 0) {
        if (std::strcmp(argv[2], "ventana") == 0) {
            // A window with words on it, as any program shows: the fonts
            // are loaded as the program's are.
            QMainWindow w;
            w.menuBar()->addMenu(QStringLiteral("Archivo"))->addAction(QStringLiteral("Salir"));
            w.statusBar()->showMessage(QStringLiteral("Listo"));
            w.resize(800, 600);
            w.show();
            QCoreApplication::processEvents();
            orv::banco::TermineHijo(w.isVisible() ? 0 : 1);
        }
        if (std::strcmp(argv[2], "arranque") == 0 && argc == 4) {
            orv::MenuPrincipal m(Parametros(QString::fromLocal8Bit(argv[3])));
            m.show();
            QCoreApplication::processEvents();
            orv::banco::TermineHijo(m.isVisible() ? 0 : 1);
        }
        orv::banco::TermineHijo(2);
    }
    return orv::banco::CorraLosBancos(argc, argv);
}
