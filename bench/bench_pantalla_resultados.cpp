// bench_pantalla_resultados.cpp — the analysis command on the largest
// building project the program takes (32,766 branches, thirty fixtures and
// thirty fittings on each), every measure in a fresh process: the bench
// runs itself again as a child per measure, and the child's peak comes from
// wait4's rusage.
//
//   cargador   the loader alone on the file (the yardstick)
//   comando    what the command does: the loader, the numbering check and
//              the results screen built (analysis and the four grids
//              filled) offscreen; the memory the open screen holds is the
//              resident size with the screen built less the resident size
//              with the project loaded
#include "building/analysis/Analisis.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/entry/EstadoEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/CargaProyecto.h"

#include "ProcesoNuevo.h"
#include "ProyectoGrande.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace orv;

namespace {

constexpr int kRamales = 32766;

banco::Archivo& ElProyectoLleno() { return banco::ProyectoGrandeLleno(); }

using banco::ResidenteMB;

// The child: one measure, its figures written to stdout as
// "segundos residenteCargado residenteDespues".
int Hijo(const std::string& medida, const QString& ruta) {
    ElEntorno().TextoEdicion = QStringLiteral("2024");
    ModeloProyecto& m = Proyecto();
    ResultadosAnalisis& r = Resultados();
    m.ArchivoProyecto = ruta;
    m.TituloArchivoProyecto = QStringLiteral("grande.plm");
    QElapsedTimer reloj;
    reloj.start();
    ValoresIniciales(m, r);
    if (!CargueProyecto(m)) return 2;
    const double cargado = ResidenteMB();
    if (medida == "comando") {
        r.ErrorNumeracion = 0;
        if (!VerifiqueNumeracionRamales(m, r)) return 3;
        Entrada().EdicionDesdeAnalisis = 0;
        AnalisisRed pantalla;
        if (!pantalla.AnalisisVigente()) return 4;
        const double segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
        std::printf("%.6f %.1f %.1f\n", segundos, cargado, ResidenteMB());
        std::fflush(stdout);
        std::_Exit(0);   // the measure is taken; tearing down is not part of it
    }
    const double segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
    std::printf("%.6f %.1f %.1f\n", segundos, cargado, ResidenteMB());
    std::fflush(stdout);
    std::_Exit(0);
}

const char* programa = nullptr;

struct Medida {
    double segundos = 0, antesMB = 0, despuesMB = 0, picoMB = 0;
    bool bien = false;
};

Medida EnProcesoNuevo(const char* medida) {
    Medida r;
    const std::string ruta = ElProyectoLleno().ruta.toStdString();
    std::string salida;
    rusage uso{};
    if (!banco::EjecuteHijo(programa, {programa, "--hijo", medida, ruta}, salida, uso)) return r;
    r.picoMB = static_cast<double>(uso.ru_maxrss) / 1024.0;
    r.bien = std::sscanf(salida.c_str(), "%lf %lf %lf", &r.segundos, &r.antesMB, &r.despuesMB) == 3;
    return r;
}

void Medir(benchmark::State& st, const char* medida) {
    Medida ultima;
    for (auto _ : st) {
        ultima = EnProcesoNuevo(medida);
        if (!ultima.bien) {
            st.SkipWithError("la medida no terminó bien");
            return;
        }
        st.SetIterationTime(ultima.segundos);
    }
    st.counters["pico_MB"] = ultima.picoMB;
    st.counters["cargado_MB"] = ultima.antesMB;
    st.counters["retenido_MB"] = ultima.despuesMB - ultima.antesMB;
}

void BM_CargadorSolo(benchmark::State& st) { Medir(st, "cargador"); }
BENCHMARK(BM_CargadorSolo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComandoHastaPantalla(benchmark::State& st) { Medir(st, "comando"); }
BENCHMARK(BM_ComandoHastaPantalla)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--hijo") == 0) {
        QApplication app(argc, argv);
        return Hijo(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    programa = "/proc/self/exe";
    static char ruta[4096];
    const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1);
    if (n > 0) {
        ruta[n] = '\0';
        programa = ruta;
    }
    QApplication app(argc, argv);
    ElEntorno().TextoEdicion = QStringLiteral("2024");
    ElProyectoLleno();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
