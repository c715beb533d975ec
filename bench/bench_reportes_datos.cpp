// bench_reportes_datos.cpp — line breaking of long texts in the report engine:
// one word of 100,000 characters without a blank laid out in a wrapping box,
// and the project data report of a building project of 32,766 branches, plain
// and with a 6,000-letter project name and comment and a 6,000-letter branch
// comment.
#include "CorridaBanco.h"
#include "platform/Entorno.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/ReportesGenerales.h"

#include "ProyectoGrande.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orv;
using namespace orv::reportes;

namespace {

constexpr int RamalesDatos = 32766;

void BM_PalabraLarga(benchmark::State& estado) {
    // The length comes from the Arg values of the registration, one run for each.
    const int largo = static_cast<int>(estado.range(0));
    QString palabra;
    palabra.reserve(largo);
    // The letters go round from a to z, so letter 26 is again an a; with no blank anywhere, the
    // engine finds no word boundary to break at.
    for (int i = 0; i < largo; ++i) palabra += QChar(u'a' + i % 26);
    // The template is written as text, with the word after the bar of its only text box, and is
    // parsed once, outside the timed loop.
    const auto p = Plantilla::LeerTexto(
        QStringLiteral("reporte\nseccion inicio\ntexto x=0 y=0 w=300 h=12 ajuste | ") + palabra + QLatin1Char('\n'),
        QStringLiteral("Palabra.rpt"), QString());
    std::size_t paginas = 0;
    for (auto _ : estado) {
        // A new report over the same parsed template each time, so that every pass lays the word
        // out afresh.
        Reporte r(p);
        paginas = r.Paginas().paginas.size();
    }
    estado.counters["paginas"] = static_cast<double>(paginas);
    estado.SetComplexityN(largo);
}
BENCHMARK(BM_PalabraLarga)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The work database of the data report, refilled from a generated project.
struct Datos {
    QTemporaryDir dir;
    QString base;
    // The project is needed only while this runs: its file is read into base, and the benchmarks
    // then open base alone. The refill therefore stays out of their times.
    explicit Datos(const banco::Archivo& proyecto) {
        base = dir.filePath(QStringLiteral("Proyecto.mdb"));
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/ProyectoReportes.orv"), base);
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        OpcionesGenerales o;
        o.tipo = 5;
        o.titulo = QStringLiteral("DATOS GENERALES DEL PROYECTO");
        LleneProyecto(base, o, proyecto.ruta, ElEntorno());
    }
};

// Capitals in a cycle without blanks: Letras(28) is A to Z followed by A and B.
QString Letras(int n) {
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i) s += QChar(u'A' + i % 26);
    return s;
}

// Common body of the two benchmarks. It times opening and layout only, with no export. The ramales
// counter is the constant, not read from datos, so a caller must have generated its project with
// RamalesDatos branches.
void DatosProyecto(benchmark::State& estado, const Datos& datos) {
    std::size_t paginas = 0;
    for (auto _ : estado) {
        try {
            auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/DatosProyecto.rpt"));
            r->UbicarTablas(datos.base);
            r->UbicarSubreportes(datos.base);
            paginas = r->Paginas().paginas.size();
        } catch (const ErrorReporte& e) {
            estado.SkipWithError(e.Mensaje().toStdString().c_str());
        }
    }
    estado.counters["ramales"] = RamalesDatos;
    estado.counters["paginas"] = static_cast<double>(paginas);
}

void BM_DatosProyecto32766(benchmark::State& estado) {
    // Static, so they are made once and before the timed loop. The project comes first because
    // Datos reads its file.
    static const banco::Archivo proyecto(RamalesDatos);
    static const Datos datos(proyecto);
    DatosProyecto(estado, datos);
}
BENCHMARK(BM_DatosProyecto32766)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DatosProyecto32766TextosLargos(benchmark::State& estado) {
    // Has statics of its own, apart from the plain benchmark's, so the long texts never reach the
    // database measured there. Branches are numbered from 1, so only the first one gets the long
    // comment.
    static const banco::Archivo proyecto(RamalesDatos, [](ModeloProyecto& m) {
        m.NombreProyecto = Letras(6000);
        m.ComentarioProyecto = Letras(6000);
        m.ComentarioRamales(1) = Letras(6000);
    });
    static const Datos datos(proyecto);
    DatosProyecto(estado, datos);
}
BENCHMARK(BM_DatosProyecto32766TextosLargos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is built, which is when Qt chooses its platform; a value already
    // present wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
