// bench_spread.cpp — the grid with a million rows of fifteen number columns:
// filling it as the screens do (redraw frozen, one SetFloat per cell),
// reading it back as text, and scrolling through it with a real paint of
// each page.  Peak memory is reported as the process's VmHWM.
//
// BM_AnchosSegunTextoContraMedidaSimple: the four grids of a results screen,
// their two label columns as wide as their 32,767 node labels, laid out
// when their redraw is let go, against the yardstick of measuring those
// labels one by one with one QFontMetricsF; alternated rounds, medians,
// wall and processor time, the load beside them.
#include "CorridaBanco.h"
#include "RazonBanco.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace orv;

namespace {

constexpr int kFilas = 1'000'000;
constexpr int kCols = 15;

double PicoMemoriaMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

std::unique_ptr<Spread> GridNumerico() {
    auto s = std::make_unique<Spread>();
    s->SetMaxCols(kCols);
    s->SetMaxRows(kFilas);
    ConfigureCeldaNumero(*s, 1, kCols, 2, AlinDerecha, AlinCentroV, true, true, false);
    return s;
}

void Llenar(Spread& s) {
    s.SetReDraw(false);
    for (int f = 1; f <= kFilas; ++f)
        for (int c = 1; c <= kCols; ++c) s.SetFloat(c, f, f * 0.25 + c);
    s.SetReDraw(true);
}

void BM_LlenarMillonPor15(benchmark::State& st) {
    for (auto _ : st) {
        auto s = GridNumerico();
        Llenar(*s);
        benchmark::DoNotOptimize(s->GetText(kCols, kFilas));
        st.PauseTiming();
        s.reset();
        st.ResumeTiming();
    }
    st.counters["celdas"] = static_cast<double>(kFilas) * kCols;
    st.counters["pico_MB"] = PicoMemoriaMb();
}
BENCHMARK(BM_LlenarMillonPor15)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeerColumnaComoTexto(benchmark::State& st) {
    auto s = GridNumerico();
    Llenar(*s);
    for (auto _ : st) {
        qsizetype total = 0;
        for (int f = 1; f <= kFilas; ++f) total += s->GetText(7, f).size();
        benchmark::DoNotOptimize(total);
    }
    st.counters["filas"] = kFilas;
}
BENCHMARK(BM_LeerColumnaComoTexto)->Unit(benchmark::kMillisecond)->Iterations(2);

// Pages through the whole grid, painting each page (as dragging the bar does).
void BM_DesplazarPorElMillon(benchmark::State& st) {
    auto s = GridNumerico();
    Llenar(*s);
    s->SetColsFrozen(2);
    s->resize(1200, 700);
    s->show();
    QApplication::processEvents();
    const int paginas = 2000;
    QScrollBar* barra = s->verticalScrollBar();
    for (auto _ : st) {
        for (int i = 0; i < paginas; ++i) {
            barra->setValue(static_cast<int>(static_cast<long long>(barra->maximum()) * i / (paginas - 1)));
            s->viewport()->repaint();
        }
        barra->setValue(0);
    }
    st.counters["paginas"] = paginas;
    st.counters["ms_por_pagina"] =
        benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["pico_MB"] = PicoMemoriaMb();
}
BENCHMARK(BM_DesplazarPorElMillon)->Unit(benchmark::kMillisecond)->Iterations(1);


// The node labels of the largest project, each string shared by the grids
// that show it, as the results screen's tables take them from the project.
std::vector<QString> EtiquetasNodos() {
    constexpr int kNodos = 32767;
    std::vector<QString> r;
    r.reserve(kNodos);
    for (int i = 0; i < kNodos; ++i) r.push_back(QStringLiteral("N%1").arg(i));
    return r;
}

// Control back in an event loop: what a step of work kept for itself goes.
void VuelvaAlBucle() {
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, &QEventLoop::quit);
    bucle.exec();
}

void BM_AnchosSegunTextoContraMedidaSimple(benchmark::State& st) {
    const std::vector<QString> etiquetas = EtiquetasNodos();
    const int n = static_cast<int>(etiquetas.size());
    std::array<std::unique_ptr<Spread>, 4> grids;
    for (auto& g : grids) {
        g = std::make_unique<Spread>();
        g->SetMaxCols(3);
        g->SetColWidthFitsText(1, true);
        g->SetColWidthFitsText(2, true);
    }
    const auto llene = [&] {
        for (auto& g : grids) {
            g->SetReDraw(false);
            g->SetMaxRows(0);
            g->SetMaxRows(n - 1);
            for (int f = 1; f < n; ++f) {
                g->SetText(1, f, etiquetas[static_cast<std::size_t>(f - 1)]);
                g->SetText(2, f, etiquetas[static_cast<std::size_t>(f)]);
            }
        }
    };
    int anchos = 0;
    const auto medida = [&] {
        llene();
        return banco::TomeAqui([&] {
            for (auto& g : grids) g->SetReDraw(true);
            anchos = grids[3]->ColWidthPixels(1) + grids[3]->ColWidthPixels(2);
            return anchos > 0;
        });
    };
    const auto ancla = [&] {
        return banco::TomeAqui([&] {
            const QFontMetricsF fm(grids[0]->font());
            qreal mayor = 0;
            for (const QString& e : etiquetas) mayor = std::max(mayor, fm.horizontalAdvance(e));
            benchmark::DoNotOptimize(mayor);
            return mayor > 0;
        });
    };
    for (auto _ : st) {
        if (!banco::Alterne(st, 9, "una_fuente", [&] { VuelvaAlBucle(); return ancla(); }, "grids",
                            [&] { VuelvaAlBucle(); return medida(); }))
            return;
    }
    st.counters["anchos_px"] = anchos;
}
BENCHMARK(BM_AnchosSegunTextoContraMedidaSimple)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
