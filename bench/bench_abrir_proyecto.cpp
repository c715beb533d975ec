// bench_abrir_proyecto.cpp — opening the largest building project the
// program takes (32,766 branches, five fixtures and two fittings each; and
// the same branches full, thirty fixtures and thirty fittings each): the
// loader alone (the yardstick) against the program's whole open path, the
// loader followed by the project data screen filled and shown offscreen.
#include "CorridaBanco.h"
#include "store/ResultadosAnalisis.h"

#include "ProyectoGrande.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "store/ui/CargaProyecto.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

constexpr int kRamales = 32766;

banco::Archivo& ElProyecto() {
    static banco::Archivo a(kRamales);
    return a;
}

banco::Archivo& ElProyectoLleno() { return banco::ProyectoGrandeLleno(); }

bool lleno = false;

void Prepare(ModeloProyecto& m) {
    m.Archivo.Ruta = lleno ? ElProyectoLleno().ruta : ElProyecto().ruta;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    ValoresIniciales(m, Resultados());
}

// The loader: the file read into the model.
void BM_CargadorSolo(benchmark::State& st) {
    ModeloProyecto& m = Proyecto();
    for (auto _ : st) {
        Prepare(m);
        if (!CargueProyecto(m)) st.SkipWithError("no se cargó el proyecto");
        benchmark::DoNotOptimize(m.NumeroRamales);
    }
    st.counters["ramales"] = m.NumeroRamales;
}
BENCHMARK(BM_CargadorSolo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's open path: the loader, then the data screen built, filled
// and painted.
void BM_AbrirProyectoEnPrograma(benchmark::State& st) {
    ModeloProyecto& m = Proyecto();
    for (auto _ : st) {
        Prepare(m);
        if (!CargueProyecto(m)) st.SkipWithError("no se cargó el proyecto");
        Entrada().EdicionDesdeAnalisis = 0;
        DatosRamales d;
        d.show();
        QApplication::processEvents();
        d.MostrarTab2();
        QApplication::processEvents();
        d.repaint();
        benchmark::DoNotOptimize(d.Spread1->MaxRows());
        st.PauseTiming();
        m.ProyectoModificado = false;
        d.close();
        st.ResumeTiming();
    }
    st.counters["ramales"] = m.NumeroRamales;
}
BENCHMARK(BM_AbrirProyectoEnPrograma)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same two, on the project whose every branch is full.
void BM_CargadorSoloLleno(benchmark::State& st) {
    lleno = true;
    BM_CargadorSolo(st);
    lleno = false;
}
BENCHMARK(BM_CargadorSoloLleno)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AbrirProyectoLlenoEnPrograma(benchmark::State& st) {
    lleno = true;
    BM_AbrirProyectoEnPrograma(st);
    lleno = false;
}
BENCHMARK(BM_AbrirProyectoLlenoEnPrograma)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ElEntorno().TextoEdicion = QStringLiteral("2024");
    ElProyecto();
    return orv::banco::CorraLosBancos(argc, argv);
}
