// bench_reportes_fotos.cpp — the report of the fixtures on the branches, with
// and without pictures, on the largest building project (32,766 branches, 5
// fixtures and 2 fittings a branch, one picture of about 9 KB per key): the
// refill of the work database and the layout of every page.  Run each measure
// in a fresh process (--benchmark_filter) to read its peak memory.
#include "CorridaBanco.h"
#include "platform/Entorno.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/ReportesGenerales.h"
#include "platform/BaseDatos.h"

#include "ProyectoGrande.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace orv;
using namespace orv::reportes;

namespace {

constexpr int RamalesMaximos = 32766;

QByteArray FotoDeClave(int clave) {
    QImage i(55, 55, QImage::Format_RGB32);   // a BMP of 9 KB
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) i.setPixel(x, y, qRgb((x * clave) & 255, y * 4, (x ^ y) & 255));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

// The largest project with a picture for every key placed.
banco::Archivo& ProyectoConFotos() {
    static banco::Archivo a = [] {
        banco::Archivo p(RamalesMaximos);
        return p;
    }();
    static const bool fotos = [] {
        Conexion c;
        if (!c.Abrir(a.ruta)) std::abort();
        for (int k = 1; k <= 5; ++k) c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, FotoDeClave(k)});
        for (int k : {5, 12}) c.Ejecutar(QStringLiteral("INSERT INTO ImgConexiones VALUES (?1, 1, ?2)"), {k, FotoDeClave(k)});
        return true;
    }();
    (void)fotos;
    return a;
}

double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// `conFotos`: the template with pictures; `proyectoSinFotos`: the same
// project with its picture tables emptied (the same pages, no picture).
void Reporte(benchmark::State& st, bool conFotos, bool proyectoSinFotos = false) {
    banco::Archivo& p = ProyectoConFotos();
    QTemporaryDir dir;
    QString proyecto = p.ruta;
    if (proyectoSinFotos) {
        proyecto = dir.filePath(QStringLiteral("sin_fotos.plm"));
        QFile::copy(p.ruta, proyecto);
        QFile::setPermissions(proyecto, QFile::ReadOwner | QFile::WriteOwner);
        Conexion c;
        if (!c.Abrir(proyecto)) std::abort();
        c.Ejecutar(QStringLiteral("DELETE FROM ImgPiezas"));
        c.Ejecutar(QStringLiteral("DELETE FROM ImgConexiones"));
    }
    const QString base = dir.filePath(QStringLiteral("Proyecto.mdb"));
    QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/ProyectoReportes.orv"), base);
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
    std::size_t paginas = 0;
    for (auto _ : st) {
        OpcionesGenerales o;
        o.tipo = 6;
        o.titulo = QStringLiteral("PIEZAS SANITARIAS EN LOS RAMALES");
        LleneProyecto(base, o, proyecto, ElEntorno());
        auto r = orv::reportes::Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") +
                                               (conFotos ? QStringLiteral("PiezasRamalesFoto.rpt") : QStringLiteral("PiezasRamales.rpt")));
        r->UbicarTablas(base);
        paginas = r->Paginas().paginas.size();
    }
    st.counters["paginas"] = static_cast<double>(paginas);
    st.counters["pico_MB"] = PicoMB();
    st.counters["trabajo_MB"] = static_cast<double>(QFileInfo(base).size()) / (1024 * 1024);
}

void BM_PiezasRamalesSinFotos(benchmark::State& st) { Reporte(st, false); }
BENCHMARK(BM_PiezasRamalesSinFotos)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_PiezasRamalesConFotos(benchmark::State& st) { Reporte(st, true); }
// The template with pictures over a project that has none.
void BM_PiezasRamalesFotoSinImagenes(benchmark::State& st) { Reporte(st, true, true); }
BENCHMARK(BM_PiezasRamalesFotoSinImagenes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PiezasRamalesConFotos)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
