// bench_reportes_acueducto.cpp — the town-network reports of the largest
// network the program takes (16,385 nodes, 32,512 tramos), headless, as the
// producers run them:
//   - the all-tables results report (ResultadosTodo.rpt with its tramo and
//     node subreports): Resultados.mdb refilled from the solved network,
//     the template opened and pointed at it, laid out and written as PDF;
//   - the data report (ArchivoDatos.rpt): the saved network file copied
//     into Datos.mdb, laid out and written as PDF.
#include "CorridaBanco.h"
#include "aqueduct/ArchivoAcueducto.h"
#include "platform/Entorno.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/DatosAcueductoReporte.h"
#include "reports/productores/ResultadosAcueducto.h"

#include "RedMaxima.h"

#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

using namespace orv;
using namespace orv::reportes;

namespace {

// Linux gives ru_maxrss in KB, so 524288 becomes 512 MB. It is the peak of the whole process and
// never falls: a benchmark run second also reports what the first one reached. To compare peaks,
// run each alone with a filter.
double PicoMemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Banco {
    QTemporaryDir dir;
    ModeloAcueducto red = banco::RedMaxima();
    QString resultados, datos, archivoRed;
    Banco() {
        // User, edition and separators are fixed here, so that the reports do not depend on the
        // settings the machine would give.
        ElEntorno().UsuarioPrograma = QStringLiteral("Banco de Pruebas");
        ElEntorno().TextoEdicion = QStringLiteral("2024");
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        red.CasoDemanda = 1;
        // Copies a template into the temporary folder under a new name, makes it writable, since
        // the copy inherits the template's permissions, and returns its path. The result of the
        // copy is not looked at.
        auto copia = [this](const char* plantilla, const char* nombre) {
            const QString ruta = dir.filePath(QString::fromUtf8(nombre));
            QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(plantilla), ruta);
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
            return ruta;
        };
        resultados = copia("Resultados.orv", "Resultados.mdb");
        datos = copia("Malla.orv", "Datos.mdb");
        // The same template serves twice: as Datos.mdb, which the data report fills, and as the
        // network file that is copied into it. The path is set in red before the copy below, which
        // takes it along.
        red.Archivo.Ruta = copia("Malla.orv", "maxima.acu");
        archivoRed = red.Archivo.Ruta;
        // Saved from a copy, so whatever saving may change in the model it receives stays out of
        // red, which the results benchmark reads.
        ModeloAcueducto guardada = red;
        SalvarProyectoAcueducto(guardada);
    }
};

// Built on first use, before the timed loop of whichever benchmark runs first, so generating and
// saving the network is not measured.
Banco& ElBanco() {
    static Banco b;
    return b;
}

// Milliseconds since `desde`, added to `total`.
void Sume(double& total, std::chrono::steady_clock::time_point& desde) {
    const auto ahora = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::milli>(ahora - desde).count();
    // The mark moves on to the same instant just measured, so successive calls split the time with
    // no gap or overlap: calls at 40, 100 and 130 ms after the start add 40, 60 and 30.
    desde = ahora;
}

void BM_ResultadosTodoPdf(benchmark::State& estado) {
    Banco& b = ElBanco();
    const QString pdf = b.dir.filePath(QStringLiteral("resultados.pdf"));
    std::size_t paginas = 0;
    // Sums over all the iterations; they are divided only after the loop.
    double relleno = 0, composicion = 0, exportacion = 0;
    for (auto _ : estado) {
        try {
            auto t = std::chrono::steady_clock::now();
            LleneResultadosAcueducto(b.resultados, true, b.red, ElEntorno());
            Sume(relleno, t);
            // No Sume follows the opening and the pointing at the tables, so their time goes into
            // composicion with the layout.
            auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/ReportesACU/") + PlantillaAcueducto(1));
            r->UbicarTablas(b.resultados);
            r->UbicarSubreportes(b.resultados);
            // Asked for before Exportar, so that this layout is charged to composicion and not to
            // the PDF.
            paginas = r->Paginas().paginas.size();
            Sume(composicion, t);
            r->Exportar(SalidaPdf, pdf);
            Sume(exportacion, t);
        } catch (const ErrorReporte& e) {
            // Stages finished before the failure stay in the sums and the rest add nothing: an
            // error in Exportar leaves relleno and composicion counted.
            estado.SkipWithError(e.Mensaje().toStdString().c_str());
        }
    }
    // Where the time goes, per iteration: refill, table reading and layout, PDF.
    const double n = static_cast<double>(estado.iterations());
    // With the 3 iterations fixed below, refills of 1200, 1000 and 1100 ms give 1100.
    estado.counters["relleno_ms"] = relleno / n;
    estado.counters["composicion_ms"] = composicion / n;
    estado.counters["pdf_ms"] = exportacion / n;
    estado.counters["nodos"] = b.red.NumeroNodosAcu;
    estado.counters["tramos"] = b.red.NumeroTramos;
    estado.counters["paginas"] = static_cast<double>(paginas);
    estado.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_ResultadosTodoPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArchivoDatosPdf(benchmark::State& estado) {
    Banco& b = ElBanco();
    const QString pdf = b.dir.filePath(QStringLiteral("datos.pdf"));
    std::size_t paginas = 0;
    for (auto _ : estado) {
        try {
            // Starts from the saved file, not from the network in memory, and copies it again on
            // each pass, so the copy is part of the time measured.
            CopieDatosAcueducto(b.datos, b.archivoRed, ElEntorno().UsuarioPrograma);
            auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/ReportesACU/") + PlantillaDatosAcueducto());
            r->UbicarTablas(b.datos);
            paginas = r->Paginas().paginas.size();
            r->Exportar(SalidaPdf, pdf);
        } catch (const ErrorReporte& e) {
            estado.SkipWithError(e.Mensaje().toStdString().c_str());
        }
    }
    estado.counters["paginas"] = static_cast<double>(paginas);
    estado.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_ArchivoDatosPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No screen is built here, so the application without widgets is enough.
    QGuiApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
