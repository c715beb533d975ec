// bench_pantalla_resultados.cpp — the analysis command on the largest
// building project the program takes (32,766 branches, thirty fixtures and
// thirty fittings on each), every measure in a fresh process: the bench
// runs itself again as a child per measure, and the child's peak comes from
// wait4's rusage.
//
//   cargador   the loader alone on the file (the yardstick)
//   comando    what the user waits for: the main window open on the
//              project, its toolbar's analysis tool run through the
//              command table (the loader, the numbering check, the results
//              screen built: analysis and the four grids filled) until the
//              results screen is shown and painted, offscreen; the memory
//              the open screen holds is the resident size then less the
//              resident size before the click
//
// BM_ComandoContraCargador alternates the two, eight rounds each, and gives
// their medians and the ratio, wall and processor time, beside the load
// and the page faults of each (target: the command within 1.4x the loader).
#include "CorridaBanco.h"
#include "building/analysis/Analisis.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/entry/EstadoEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "shell/MenuPrincipal.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/CargaProyecto.h"

#include "MenuBanco.h"
#include "ProcesoNuevo.h"
#include "ProyectoGrande.h"
#include "RazonBanco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace orv;

namespace {

constexpr int kRamales = 32766;

banco::Archivo& ElProyectoLleno() { return banco::ProyectoGrandeLleno(); }

using banco::ResidenteMB;

// The processor time this process has used so far, in seconds (what a
// measure costs whatever else the machine runs).
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The child: one measure, its figures written to stdout as
// "segundos residenteCargado residenteDespues segundosCpu".
// The analysis tool clicked on the main window, as the user does: the
// command table runs the registered command, which loads the project and
// shows the results screen modally; the measure ends when that screen is
// showing and painted.
int HijoComando(const QString& ruta) {
    RegistreComandoResultadosAnalisis();
    banco::MenuBanco principal;
    MenuPrincipal& menu = *principal.menu;
    // The project chosen with Open: the command reads it from its file.
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = ruta;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    const double antes = ResidenteMB();
    QElapsedTimer reloj;
    double cpu = 0;
    Guion().AlMostrar([&](QWidget* w) {
        auto* pantalla = qobject_cast<AnalisisRed*>(w);
        if (!pantalla || !pantalla->AnalisisVigente()) banco::TermineHijo(4);
        pantalla->repaint();   // the results painted
        const double segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
        banco::EscribaCifras(
            QString::asprintf("%.6f %.1f %.1f %.6f\n", segundos, antes, ResidenteMB(), SegundosCpu() - cpu));
        banco::TermineHijo(0);   // the measure is taken; tearing down is not part of it
    });
    cpu = SegundosCpu();
    reloj.start();
    menu.ToolClick(QStringLiteral("ID_M2_AnalisisRed"));
    return 5;   // the results screen never showed
}

int Hijo(const std::string& medida, const QString& ruta) {
    if (medida == "comando") return HijoComando(ruta);
    ElEntorno().TextoEdicion = QStringLiteral("2024");
    ModeloProyecto& m = Proyecto();
    ResultadosAnalisis& r = Resultados();
    m.Archivo.Ruta = ruta;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    QElapsedTimer reloj;
    const double cpu = SegundosCpu();
    reloj.start();
    ValoresIniciales(m, r);
    if (!CargueProyecto(m)) return 2;
    const double cargado = ResidenteMB();
    const double segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
    banco::EscribaCifras(
        QString::asprintf("%.6f %.1f %.1f %.6f\n", segundos, cargado, ResidenteMB(), SegundosCpu() - cpu));
    banco::TermineHijo(0);
}

const char* programa = nullptr;

struct Medida {
    double segundos = 0, antesMB = 0, despuesMB = 0, picoMB = 0, cpu = 0;
    double fallos = 0;   // the child's page faults: work whatever the load
    bool bien = false;
};

Medida EnProcesoNuevo(const char* medida) {
    Medida r;
    const std::string ruta = ElProyectoLleno().ruta.toStdString();
    std::string salida;
    rusage uso{};
    if (!banco::EjecuteHijo(programa, {programa, "--hijo", medida, ruta}, salida, uso)) return r;
    r.picoMB = static_cast<double>(uso.ru_maxrss) / 1024.0;
    r.fallos = static_cast<double>(uso.ru_minflt + uso.ru_majflt);
    // The child's figures, read as it wrote them (a point for decimals).
    const QList<QByteArray> cifras = banco::PalabrasCifras(salida);
    double* destino[] = {&r.segundos, &r.antesMB, &r.despuesMB, &r.cpu};
    r.bien = cifras.size() == 4;
    for (int i = 0; r.bien && i < 4; ++i) r.bien = banco::Cifra(cifras, i, *destino[i]);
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

// The loader and the command alternated, eight rounds: their medians, the
// ratio (target 1.4), wall and processor time, the command's peak
// resident size and the page faults of each.
void BM_ComandoContraCargador(benchmark::State& st) {
    constexpr int kRondas = 8;
    for (auto _ : st) {
        double pico = 0;
        std::vector<double> fallosCargador, fallosComando;
        const auto toma = [&](const char* medida) {
            const Medida r = EnProcesoNuevo(medida);
            const bool comando = std::strcmp(medida, "comando") == 0;
            if (comando) pico = std::max(pico, r.picoMB);
            (comando ? fallosComando : fallosCargador).push_back(r.fallos);
            return banco::Toma{r.segundos, r.cpu, r.bien};
        };
        if (!banco::Alterne(st, kRondas, "cargador", [&] { return toma("cargador"); }, "comando",
                            [&] { return toma("comando"); }))
            return;
        st.counters["pico_comando_MB"] = pico;
        // Page faults of each process, the whole run (the program's start
        // included): a count the machine's load does not move.
        st.counters["cargador_fallos"] = banco::Mediana(fallosCargador);
        st.counters["comando_fallos"] = banco::Mediana(fallosComando);
    }
}
BENCHMARK(BM_ComandoContraCargador)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is set: under an X display
    // (QT_QPA_PLATFORM=xcb) the children map, paint and wait for the window
    // manager as the program does.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
    return orv::banco::CorraLosBancos(argc, argv);
}
