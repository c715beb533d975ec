// bench_acueducto.cpp — average-demand solve of grid town networks fed by two
// tanks at opposite corners.  The tramos list the two tanks first, then the
// grid row by row, so the numbering by first appearance gives a band width
// close to the node count, as a network entered that way does.
#include "RedMaxima.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/NumeracionNodos.h"
#include "aqueduct/SistemaBanda.h"
#include "aqueduct/VerificacionRed.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <vector>

using namespace orv;

namespace {

ModeloAcueducto RedCuadricula(int filas, int columnas) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    m.OpcionDiametroAcu = 2;  // millimetres
    std::vector<std::pair<QString, QString>> tramos;
    auto nodo = [](int r, int c) { return QStringLiteral("N%1-%2").arg(r).arg(c); };
    tramos.emplace_back(QStringLiteral("Estanque Norte"), nodo(1, 1));
    tramos.emplace_back(QStringLiteral("Estanque Sur"), nodo(filas, columnas));
    for (int r = 1; r <= filas; ++r)
        for (int c = 1; c <= columnas; ++c) {
            if (c < columnas) tramos.emplace_back(nodo(r, c), nodo(r, c + 1));
            if (r < filas) tramos.emplace_back(nodo(r, c), nodo(r + 1, c));
        }
    const int nt = static_cast<int>(tramos.size());
    m.NumeroTramos = static_cast<std::int16_t>(nt);
    for (auto* a : {&m.InicioTramo, &m.FinalTramo}) a->Redimensionar(nt);
    for (auto* a : {&m.LongitudTramo, &m.DiametroTramo, &m.DemandaTramo}) a->Redimensionar(nt);
    m.CoeficienteCTramo.Redimensionar(nt);
    const double diametros[] = {150, 200, 250, 300};
    for (int t = 1; t <= nt; ++t) {
        m.InicioTramo[t] = tramos[static_cast<std::size_t>(t) - 1].first;
        m.FinalTramo[t] = tramos[static_cast<std::size_t>(t) - 1].second;
        m.LongitudTramo[t] = t <= 2 ? 50 : 80 + (t * 37) % 150;
        m.DiametroTramo[t] = t <= 2 ? 1500 : diametros[(t * 7) % 4];
        m.CoeficienteCTramo[t] = static_cast<std::int16_t>(100 + (t * 13) % 40);
    }
    ArmeNodosAcueducto(m);
    const int nn = m.NumeroNodosAcu;
    const double porNodo = 1500.0 / nn;  // 1.5 m^3/s in all, l/s per node
    for (int k = 1; k <= nn; ++k) {
        m.ConsumoMedioNodo[k] = porNodo * (0.5 + (k * 29) % 100 / 100.0);
        m.CotaTerrenoNodo[k] = 60 + 10 * std::sin(k * 0.01) + (k * 17) % 7;
    }
    m.ConsumoMedioNodo[1] = m.ConsumoMedioNodo[3] = 0;
    m.CotaBombaEstanqueNodo[1] = 140;
    m.CotaBombaEstanqueNodo[3] = 138;
    return m;
}

long PicoMemoriaKB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_CalculeMallaCuadricula(benchmark::State& st) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
    ElEntorno().DirectorioDatos = dir.path();
    ModeloAcueducto m = RedCuadricula(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
    for (auto _ : st) {
        m.ErrorCalculo = 0;
        if (!CalculeMalla(m)) {
            st.SkipWithError(m.MensajeErrorCalculo.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(m.CotaPiezometrica.Datos().data());
    }
    std::vector<int> extremos;
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        extremos.push_back(m.NumeroNodoTramo(t, 1));
        extremos.push_back(m.NumeroNodoTramo(t, 2));
    }
    MatrizPerfil perfil;
    perfil.Arme(m.NumeroNodosAcu, extremos);
    st.counters["nodos"] = m.NumeroNodosAcu;
    st.counters["tramos"] = m.NumeroTramos;
    st.counters["iteraciones"] = m.IteracionesRealizadas;
    st.counters["ancho_banda"] = m.AnchoBanda;
    st.counters["perfil_MB"] = static_cast<double>(perfil.Elementos()) * 8 / 1e6;
    st.counters["banda_MB"] = static_cast<double>(m.NumeroNodosAcu) * (m.AnchoBanda + 1) * 8 / 1e6;
    st.counters["pico_RSS_MB"] = static_cast<double>(PicoMemoriaKB()) / 1024;
    ElEntorno().DirectorioDatos.clear();
}

// The node rebuild that every label typed in the tramo grid runs
// (RecalculeNodos), on the largest network: range 0 retypes one end of a
// node met by four tramos and back (a new node split off, then joined
// again), range 1 renames the tank's only label and back.  The yardstick
// is the connection lists alone (ArmeConexionesNodos), in the same run.
void BM_RecalculeNodosTrasEtiqueta(benchmark::State& st) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
    ElEntorno().DirectorioDatos = dir.path();
    ModeloAcueducto m = banco::RedMaxima();
    const bool tanque = st.range(0) == 1;
    QString& celda = tanque ? m.InicioTramo[1] : m.FinalTramo[m.NumeroTramos / 2];
    const QString antes = celda, otra = celda + QStringLiteral("-1");
    for (auto _ : st) {
        celda = celda == antes ? otra : antes;
        benchmark::DoNotOptimize(RecalculeNodos(m).NodosDespues);
    }
    st.counters["nodos"] = m.NumeroNodosAcu;
    ElEntorno().DirectorioDatos.clear();
}

void BM_ConexionesNodosVara(benchmark::State& st) {
    ModeloAcueducto m = banco::RedMaxima();
    for (auto _ : st) {
        ArmeConexionesNodos(m);
        benchmark::DoNotOptimize(m.DescripcionNodo.Datos().data());
    }
}

}  // namespace

BENCHMARK(BM_RecalculeNodosTrasEtiqueta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConexionesNodosVara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculeMallaCuadricula)->Args({32, 32})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculeMallaCuadricula)->Args({100, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculeMallaCuadricula)->Args({127, 129})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
