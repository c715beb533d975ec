// bench_reportes_exportes.cpp — the report of the fixtures on the branches
// exported to every format, with and without pictures, through the user's path:
// the refill of the work database, the layout and the export to a file.  Two
// projects: 5,000 branches with 3 fixtures each (15,000 rows, 8 keys) and the
// largest (32,766 branches with 30 fixtures each, 20 keys), a 1024 x 768
// photograph stored for every key.
//
// Each measure runs in a fresh process to read its peak memory:
//   bench_reportes_exportes --benchmark_filter='^BM_Prepare'       (once: makes the projects)
//   bench_reportes_exportes --benchmark_filter='^BM_Exporte/grande/rtf/fotos/'
// ORV_BANCO_COPIA=<file> keeps a copy of the exported file (and a page's
// pictures) to look at.
// The projects are kept in the temporary folder ("orv_banco_exportes"), so
// that making them does not count in the peak of the export.
#include "CorridaBanco.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/ReportesGenerales.h"

#include "FotosBanco.h"
#include "ProyectoGrande.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace orv;
using namespace orv::reportes;

namespace {

QString Carpeta() { return QDir(QDir::tempPath()).filePath(QStringLiteral("orv_banco_exportes")); }

struct ProyectoBanco {
    const char* nombre;
    int ramales;
    int piezas;   // a branch
    int claves;
};
constexpr ProyectoBanco Proyectos[] = {{"5000", 5000, 3, 8}, {"grande", 32766, 30, 20}};

QString RutaProyecto(const ProyectoBanco& p, bool conImagenes = true) {
    return QDir(Carpeta()).filePath(QString::fromLatin1(p.nombre) + (conImagenes ? QStringLiteral(".plm") : QStringLiteral("_sin_imagenes.plm")));
}

void Prepare(const ProyectoBanco& p) {
    const QString ruta = RutaProyecto(p);
    if (QFileInfo::exists(ruta) && QFileInfo::exists(RutaProyecto(p, false))) return;
    QDir().mkpath(Carpeta());
    const int piezas = p.piezas, claves = p.claves;
    banco::Archivo a(p.ramales, [piezas, claves](ModeloProyecto& m) {
        for (int i = 1; i <= m.NumeroRamales; ++i) {
            m.NPiezas(i) = static_cast<std::int16_t>(piezas);
            for (int k = 1; k <= piezas; ++k) {
                const int clave = 1 + (i + k) % claves;
                m.ClavePieza(k, i) = static_cast<std::int16_t>(clave);
                m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(clave);
                m.CantidadPieza(k, i) = 1;
                m.UnidadesGastoPieza(k, i) = 0.5 * clave;
            }
        }
    });
    {
        Conexion c;
        if (!c.Abrir(a.ruta)) std::abort();
        for (int k = 1; k <= p.claves; ++k) c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, banco::Foto(k)});
    }
    // The same project without its pictures: the template with pictures
    // lays out the same pages, with no picture on them.
    const QString sinImagenes = RutaProyecto(p, false);
    QFile::remove(sinImagenes);
    QFile::copy(a.ruta, sinImagenes);
    {
        Conexion c;
        if (!c.Abrir(sinImagenes)) std::abort();
        c.Ejecutar(QStringLiteral("DELETE FROM ImgPiezas"));
    }
    QFile::copy(a.ruta, ruta + QStringLiteral(".parcial"));
    QFile::remove(ruta);
    QFile::rename(ruta + QStringLiteral(".parcial"), ruta);
}

void BM_Prepare(benchmark::State& st) {
    for (auto _ : st)
        for (const ProyectoBanco& p : Proyectos) Prepare(p);
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kSecond)->Iterations(1);

double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The report: without pictures (the user's other choice), with pictures,
// and the template with pictures over the project without them (the same
// pages, no picture on them).
enum class Variante { SinFotos, Fotos, FotosSinImagenes };

// The user's path: "Piezas Sanitarias" > "Reporte" > "Exportar".
void Exporte(benchmark::State& st, const ProyectoBanco& p, int formato, Variante variante) {
    const bool conFotos = variante != Variante::SinFotos;
    Prepare(p);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Proyecto.mdb"));
    const QString archivo = dir.filePath(QStringLiteral("reporte.") + ExtensionFormato(formato));
    double exportar = 0;
    qint64 avisos = 0;
    for (auto _ : st) {
        QFile::remove(base);
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/ProyectoReportes.orv"), base);
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        OpcionesGenerales o;
        o.tipo = 6;
        o.titulo = QStringLiteral("PIEZAS SANITARIAS EN LOS RAMALES");
        LleneProyecto(base, o, RutaProyecto(p, variante != Variante::FotosSinImagenes), ElEntorno());
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/") +
                                (conFotos ? QStringLiteral("PiezasRamalesFoto.rpt") : QStringLiteral("PiezasRamales.rpt")));
        r->UbicarTablas(base);
        QElapsedTimer reloj;
        reloj.start();
        try {
            // As the command does: the report laid out as it is written.
            r->Exportar(formato, archivo, [&avisos](qint64, qint64) { ++avisos; });
        } catch (const ErrorReporte& e) {
            st.SkipWithError(e.Mensaje().toStdString().c_str());
        }
        exportar = static_cast<double>(reloj.elapsed()) / 1000.0;
        // A copy to look at, when asked for (a page with its pictures' folder).
        if (qEnvironmentVariableIsSet("ORV_BANCO_COPIA")) {
            const QString copia = qEnvironmentVariable("ORV_BANCO_COPIA");
            QFile::copy(archivo, copia);
            const QFileInfo origen(archivo);
            for (const QFileInfo& carpeta : origen.dir().entryInfoList({origen.fileName() + QStringLiteral("_imagenes_*")}, QDir::Dirs)) {
                const QDir destino(QFileInfo(copia).dir().filePath(QFileInfo(copia).fileName() + carpeta.fileName().mid(origen.fileName().size())));
                QDir().mkpath(destino.path());
                for (const QFileInfo& f : QDir(carpeta.filePath()).entryInfoList(QDir::Files)) QFile::copy(f.filePath(), destino.filePath(f.fileName()));
            }
        }
    }
    st.counters["exportar_s"] = exportar;
    st.counters["avisos"] = static_cast<double>(avisos);
    st.counters["pico_MB"] = PicoMB();
    st.counters["archivo_MB"] = static_cast<double>(QFileInfo(archivo).size()) / (1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::pair<const char*, int> formatos[] = {{"pdf", SalidaPdf}, {"html", SalidaHtml}, {"rtf", SalidaRtf}, {"hoja", SalidaHoja}};
    for (const ProyectoBanco& p : Proyectos)
        for (const auto& [nombre, formato] : formatos)
            for (const auto& [variante, sufijo] : {std::pair{Variante::SinFotos, "/sin_fotos"}, std::pair{Variante::Fotos, "/fotos"},
                                                    std::pair{Variante::FotosSinImagenes, "/fotos_sin_imagenes"}}) {
                const std::string n = std::string("BM_Exporte/") + p.nombre + '/' + nombre + sufijo;
                benchmark::RegisterBenchmark(n.c_str(), [&p, formato = formato, variante = variante](benchmark::State& st) {
                    Exporte(st, p, formato, variante);
                })
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
    return orv::banco::CorraLosBancos(argc, argv);
}
