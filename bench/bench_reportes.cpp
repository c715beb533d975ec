// bench_reportes.cpp — the building results reports of a generated project of
// 5,000 branches (5 fixtures and 2 fittings each), read from the results
// screen's grids: the all-tables report refilled, laid out and written as PDF;
// and the preview's first page (template opened, laid out, first page painted).
#include "CorridaBanco.h"
#include "building/analysis/ui/AnalisisRed.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvNumero.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Pintura.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"
#include "store/ArchivoProyecto.h"

#include "ProyectoGrande.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace orv;
using namespace orv::reportes;

namespace {

using banco::Cargue;
using banco::Ramales;

// The screen open on the project, and a work database of its own.
struct Banco {
    // Declared before pantalla, so it is destroyed after it; its folder, with the work database
    // and the PDFs, goes last.
    QTemporaryDir dir;
    QString base;
    std::unique_ptr<AnalisisRed> pantalla;
    // Its grid readers hold bare pointers into pantalla, so it is usable only while pantalla
    // lives.
    FuenteResultados fuente;
    Banco() {
        base = dir.filePath(QStringLiteral("Trabajo.mdb"));
        // QFile::copy carries over the template's permissions, so the copy is made writable before
        // the refills write to it.
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base);
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        // The project is loaded first because the screen built next is the one whose grids the
        // report reads.
        Cargue();
        pantalla = std::make_unique<AnalisisRed>();
        // Wraps a grid as two closures, one for its row count and one for a cell's text. Nothing
        // is read here: each call asks the live grid, so the refill sees what the screen holds at
        // that moment.
        auto rejilla = [](const Spread* s) {
            return RejillaTexto{[s] { return s->MaxRows(); }, [s](int c, int f) { return s->GetText(c, f); }};
        };
        AnalisisRed& p = *pantalla;
        // Unlike the grids, the text of Double1 is taken once, here; a later change of that field
        // would not reach the report.
        fuente = {rejilla(p.Spread1), rejilla(p.Spread2), rejilla(p.Spread3), rejilla(p.Spread4), p.Double1->text()};
    }
};

// Built on the first call and shared by the five benchmarks. Each calls it before its timed loop,
// so loading the project and filling the screen are not measured; the first call must come after
// main has made the QApplication.
Banco& ElBanco() {
    static Banco b;
    return b;
}

void BM_TodasLasTablasPdf(benchmark::State& estado) {
    Banco& b = ElBanco();
    const QString pdf = b.dir.filePath(QStringLiteral("todas.pdf"));
    std::size_t paginas = 0;
    for (auto _ : estado) {
        try {
            LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
            auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
            r->UbicarTablas(b.base);
            r->UbicarSubreportes(b.base);
            // The pages are asked for before the export, which also gives the count for the
            // counter.
            paginas = r->Paginas().paginas.size();
            r->Exportar(SalidaPdf, pdf);
        } catch (const ErrorReporte& e) {
            // A failed report marks the benchmark with its message instead of ending the program;
            // paginas keeps the count of the last layout that succeeded, or 0.
            estado.SkipWithError(e.Mensaje().toStdString().c_str());
        }
    }
    estado.counters["ramales"] = Proyecto().NumeroRamales;
    estado.counters["filas"] = b.fuente.unidades.filas() + b.fuente.longitudes.filas() + b.fuente.presiones.filas();
    estado.counters["paginas"] = static_cast<double>(paginas);
}
BENCHMARK(BM_TodasLasTablasPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrimeraPaginaVistaPrevia(benchmark::State& estado) {
    Banco& b = ElBanco();
    // Refilled once outside the loop, so the time covers only opening, layout and painting.
    LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
    for (auto _ : estado) {
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
        r->UbicarTablas(b.base);
        r->UbicarSubreportes(b.base);
        const QImage img = ImagenPagina(r->Paginas().paginas.at(0), 96);
        // Keeps the painted page in use, so that the compiler cannot drop the work that made it.
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PrimeraPaginaVistaPrevia)->Unit(benchmark::kMillisecond)->Iterations(3);

// The three stages of the all-tables report, apart.
void BM_Relleno(benchmark::State& estado) {
    Banco& b = ElBanco();
    // Each pass writes over the same database, so from the second on it starts from a file already
    // filled.
    for (auto _ : estado) LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
}
BENCHMARK(BM_Relleno)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Composicion(benchmark::State& estado) {
    Banco& b = ElBanco();
    LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
    for (auto _ : estado) {
        // A new report for each pass, so that no pass can reuse pages laid out by an earlier one.
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
        r->UbicarTablas(b.base);
        r->UbicarSubreportes(b.base);
        benchmark::DoNotOptimize(r->Paginas().paginas.size());
    }
}
BENCHMARK(BM_Composicion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EscrituraPdf(benchmark::State& estado) {
    Banco& b = ElBanco();
    LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
    r->UbicarTablas(b.base);
    r->UbicarSubreportes(b.base);
    // The result is dropped: the call is here to have the layout done before the clock starts,
    // leaving the loop with the writing of the file.
    r->Paginas();
    for (auto _ : estado) r->Exportar(SalidaPdf, b.dir.filePath(QStringLiteral("solo.pdf")));
}
BENCHMARK(BM_EscrituraPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin when built. Without a
    // display the run goes offscreen; a platform already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
