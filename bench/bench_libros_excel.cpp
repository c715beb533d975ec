// The two results workbooks at their largest: the building workbook of the
// generated 5,000-branch project with every sheet and the index (from the
// tables and from the results screen's grids), and the town-network
// workbook of the largest network the program takes (16,385 nodes, 32,512
// tramos: a 128 x 128 grid less one link, fed by a tank).  Each iteration
// builds the workbook and saves it.  "rss_mb" is the process's peak
// resident memory; run one benchmark per process to read it for that case.
#include "building/analysis/ui/AnalisisRed.h"
#include "platform/Entorno.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "reports/spreadsheet/ui/ExportarExcel.h"

#include "ProyectoGrande.h"
#include "RedMaxima.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

using namespace orv;

namespace {

double PicoMemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Entorno() {
    ElEntorno().UsuarioPrograma = QStringLiteral("Banco de Pruebas");
    Excel() = EstadoExcel{};
    Excel().FechaExcel = QStringLiteral("14/12/2026");
    Excel().ImprimirFechaExcel = 1;
}

// The generated project loaded and analysed into the workbook's data;
// false (the bench skipped) when the analysis did not complete.
bool DatosDelProyecto(benchmark::State& st, DatosLibroEdificacion& d) {
    Entorno();
    banco::Cargue();
    if (DatosDeProyecto(Proyecto(), Resultados(), d)) return true;
    st.SkipWithError("el análisis no se completó");
    return false;
}

void BM_LibroEdificacion(benchmark::State& st) {
    DatosLibroEdificacion d;
    if (!DatosDelProyecto(st, d)) return;
    QTemporaryDir dir;
    for (auto _ : st) {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["ramales"] = d.NumeroRamales;
    st.counters["filas"] = d.UnidadesGasto.Filas() + d.LongitudesEquivalentes.Filas() + 2.0 * d.NumeroRamales;
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacion)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with someone hearing the progress, as the results screen's panel
// does: the rows of every sheet as it is built and saved, and the packing of
// the file on a thread of its own.  "avisos" counts the reports heard.
void BM_LibroEdificacionConAvance(benchmark::State& st) {
    DatosLibroEdificacion d;
    if (!DatosDelProyecto(st, d)) return;
    QTemporaryDir dir;
    qint64 avisos = 0;
    const AvisoProgreso aviso = [&avisos](qint64, qint64) { ++avisos; };
    for (auto _ : st) {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d, {}, aviso);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx")), aviso).Correcto)
            st.SkipWithError("no se guardó");
    }
    st.counters["avisos"] = static_cast<double>(avisos) / static_cast<double>(st.iterations());
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacionConAvance)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the screen's button does after the dialogs: its grids read, the
// workbook built and saved.
void BM_LibroEdificacionDesdePantalla(benchmark::State& st) {
    Entorno();
    banco::Cargue();
    AnalisisRed p;
    QTemporaryDir dir;
    for (auto _ : st) {
        const DatosLibroEdificacion d = DatosDeGridsEdificacion(Proyecto(), Resultados(), *p.Spread4, *p.Spread1,
                                                                *p.Spread2, *p.Spread3, p.FilasPiezasRamal,
                                                                p.FilasConexionesRamal);
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacionDesdePantalla)->Unit(benchmark::kMillisecond)->Iterations(3);

using banco::RedMaxima;

void BM_LibroAcueductoMaximo(benchmark::State& st) {
    Entorno();
    const ModeloAcueducto m = RedMaxima();
    QTemporaryDir dir;
    for (auto _ : st) {
        const DatosLibroAcueducto d = DatosDeModeloAcueducto(m);
        excel::LibroExcel libro;
        ArmeLibroAcueducto(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("red.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["nodos"] = m.NumeroNodosAcu;
    st.counters["tramos"] = m.NumeroTramos;
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroAcueductoMaximo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
