// bench_pantallas_acu.cpp — the town-network screens on the largest network the
// file takes: a grid of 128 x 128 nodes fed by one tank (16,385 nodes, 32,512
// tramos).
//   - opening the data screen (grids set up and filled, node list rebuilt);
//   - opening the results screen: the average case solved and both grids filled,
//     and the two fills alone;
//   - "Corregir": every tramo reversed in the file, then the tramo and node
//     grids filled again (the solve after it is the one measured above).
#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/NumeracionNodos.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace orv;

namespace {

// Times the opening, filling, solving and reversing of one large network held in the program's
// global aqueduct model. The network is built once, on the first call of Red(), and saved to a
// temporary file; the benchmarks then share that model, so what one changes the next one sees.
// They are registered with the reversal last, since it rewrites the network the others measure.
// The screens are real widgets, so main creates the QApplication before any benchmark runs.
constexpr int Lado = 128;

struct Entorno {
    QTemporaryDir dir;
    QString archivo;
    Entorno() {
        QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
        ElEntorno().DirectorioDatos = dir.path();
        Guion().Estricto = true;
        ModeloAcueducto& m = ElAcueducto();
        m = ModeloAcueducto{};
        m.OpcionConsumo = 2;
        m.OpcionDiametroAcu = 2;
        auto nodo = [](int r, int c) { return QStringLiteral("N%1-%2").arg(r).arg(c); };
        std::vector<std::pair<QString, QString>> tramos;
        tramos.emplace_back(QStringLiteral("ESTANQUE"), nodo(1, 1));
        for (int r = 1; r <= Lado; ++r)
            for (int c = 1; c <= Lado; ++c) {
                if (c < Lado) tramos.emplace_back(nodo(r, c), nodo(r, c + 1));
                if (r < Lado) tramos.emplace_back(nodo(r, c), nodo(r + 1, c));
            }
        // The two directions give 2 x 128 x 127 = 32,512 tramos and the tank's makes 32,513. The
        // one dropped is N128-127 to N128-128, the last added; N128-128 stays joined through
        // N127-128, so no node is lost.
        tramos.pop_back();   // 32,512 tramos in all
        const int nt = static_cast<int>(tramos.size());
        // The count must fit 16 bits: 32,512 is under 32,767, but a side of 129 would already give
        // 33,024.
        m.NumeroTramos = static_cast<std::int16_t>(nt);
        AjusteTramos(m);
        const double diametros[] = {150, 200, 250, 300};
        for (int t = 1; t <= nt; ++t) {
            m.InicioTramo[t] = tramos[static_cast<std::size_t>(t) - 1].first;
            m.FinalTramo[t] = tramos[static_cast<std::size_t>(t) - 1].second;
            // Repeatable variety without random numbers: tramo 2 gets length 80 + 74 = 154,
            // diameter 250 (14 % 4 = 2) and coefficient 126. Tramo 1, the tank's outlet, is set
            // apart as short and wide.
            m.LongitudTramo[t] = t == 1 ? 50 : 80 + (t * 37) % 150;
            m.DiametroTramo[t] = t == 1 ? 1500 : diametros[(t * 7) % 4];
            m.CoeficienteCTramo[t] = static_cast<std::int16_t>(100 + (t * 13) % 40);
        }
        // Needs the end names filled in above, and must come before the loop below, which runs to
        // the node count.
        ArmeNodosAcueducto(m);
        for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
            // The remainder is taken before the division, so consumption runs from 0.05 to 0.149:
            // node 2 gets 0.05 + 58 / 1000 = 0.108. Node 1 is treated as the tank and draws
            // nothing.
            m.ConsumoMedioNodo[k] = k == 1 ? 0 : 0.05 + (k * 29) % 100 / 1000.0;
            m.CotaTerrenoNodo[k] = 60 + 10 * std::sin(k * 0.01) + (k * 17) % 7;
        }
        m.CotaBombaEstanqueNodo[1] = 140;
        archivo = dir.filePath(QStringLiteral("grande.acu"));
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), archivo);
        // QFile::copy carries the permissions over, so a read-only template would give a copy that
        // the save below could not write.
        QFile(archivo).setPermissions(QFile(archivo).permissions() | QFileDevice::WriteOwner);
        m.Archivo.Ruta = archivo;
        m.Archivo.Titulo = QStringLiteral("grande.acu");
        SalvarProyectoAcueducto(m);
    }
};

Entorno& Red() {
    static Entorno e;
    return e;
}

void BM_AbrirDatosAcueducto(benchmark::State& st) {
    Red();
    for (auto _ : st) {
        // Built inside the loop, so its destruction is timed as well.
        DatosAcueducto d;
        benchmark::DoNotOptimize(d.Spread2->MaxRows());
        st.counters["tramos"] = d.Spread1->MaxRows();
        st.counters["nodos"] = d.Spread2->MaxRows();
    }
}

void BM_AbrirAnalisisACU(benchmark::State& st) {
    Red();
    for (auto _ : st) {
        AnalisisACU a;
        if (ElAcueducto().ErrorCalculo != 0) {
            st.SkipWithError(ElAcueducto().MensajeErrorCalculo.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(a.Spread2->MaxRows());
        st.counters["iteraciones"] = ElAcueducto().IteracionesRealizadas;
    }
}

// The solve alone, for comparison with the screen's opening.
void BM_CalculeMalla(benchmark::State& st) {
    Red();
    ModeloAcueducto& m = ElAcueducto();
    m.CasoDemanda = 1;
    for (auto _ : st) {
        // Cleared before each solve so that an error left by an earlier one does not carry over.
        m.ErrorCalculo = 0;
        benchmark::DoNotOptimize(CalculeMalla(m));
    }
}

void BM_RellenarResultados(benchmark::State& st) {
    Red();
    AnalisisACU a;
    for (auto _ : st) a.ColoquePantalla();
}

void BM_InvertirYRellenar(benchmark::State& st) {
    Red();
    AnalisisACU a;
    ModeloAcueducto& m = ElAcueducto();
    // Subtracting 1 makes even a still tramo strictly negative: 0 becomes -1, and 3 or -3 becomes
    // -4.
    for (int t = 1; t <= m.NumeroTramos; ++t) m.CaudalTramo[t] = -std::fabs(m.CaudalTramo[t]) - 1;
    for (auto _ : st) {
        const ResultadoInversion r = InviertaTramosNegativos(m);
        if (!r.Correcto) {
            st.SkipWithError(r.Mensaje.toStdString().c_str());
            break;
        }
        a.ColoquePantalla();
        st.counters["invertidos"] = r.Invertidos;
    }
}

}  // namespace

BENCHMARK(BM_AbrirDatosAcueducto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbrirAnalisisACU)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculeMalla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RellenarResultados)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InvertirYRellenar)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The temporary folder goes when the static in Red() is destroyed, after main returns; the
    // global path is emptied first.
    ElEntorno().DirectorioDatos.clear();
    return 0;
}
