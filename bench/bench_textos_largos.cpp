// bench_textos_largos.cpp — a report whose one row holds a long text: at the
// text rule of a project's fields (32,000 characters, the longest a project
// file may carry) and at 1, 4 and 16 MB, made straight into the work
// database (no project file can carry them).
//
// Two kinds of measure, each against the yardstick of the same run: the
// text broken at its blanks (QString::split), the least any layout does
// with it.  The ratio stays the same at every length when the work grows
// with the text's length alone.
//   Disposicion/<caracteres>: the layout over the pages, in this process.
//   Salida/<salida>/<caracteres>: the preview (vista) or an export (pdf,
//     html, hoja: the report's workbook, rtf), each in a fresh child with
//     the child's peak resident memory (pico_MB, to be under 600 MB) and
//     its time against the yardstick (razon); a child that takes over 240 s
//     is stopped and said so.  The workbook refuses a text of more than
//     32,767 characters ("un texto es más largo de lo que admite el
//     libro"): that run says so.
// The work databases live in a folder /tmp/textos-XXXXXX (0700), removed at
// the end of the run.
#include "ProcesoNuevo.h"
#include "reports/BasePrueba.h"

#include "platform/LargoTexto.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/PaginasVista.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace orv;
using namespace orv::reportes;
using namespace orv::banco;

namespace {

const char* const Plantilla_ =
    "reporte titulo=Largo\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=540 h=14 | {DatosGenerales.Proyecto}\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "tabla Filas orden=Numero\n"
    "detalle alto=12\n"
    "texto x=0 w=60 h=12 | {Numero}\n"
    "texto x=60 w=420 h=12 ajuste | {Nombre}\n"
    "fin\n";

constexpr qsizetype kMB = qsizetype{1} << 20;

QString Texto(qsizetype caracteres) {
    QString s;
    s.reserve(caracteres + 16);
    for (int i = 0; s.size() < caracteres; ++i) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        for (int k = 0; k < 1 + (i * 5) % 11; ++k) s += QChar(u'a' + (i + k) % 26);
    }
    s.truncate(caracteres);
    return s;
}

std::string programa;

QTemporaryDir& Carpeta() {
    static QTemporaryDir d(QDir(QDir::tempPath()).filePath(QStringLiteral("textos-XXXXXX")));
    return d;
}

// The work database of a text of `caracteres` characters in row 1.
QString Base(qsizetype caracteres) {
    if (!Carpeta().isValid()) std::abort();
    const QString ruta = Carpeta().filePath(QStringLiteral("Largo%1.mdb").arg(caracteres));
    if (QFile::exists(ruta)) return ruta;
    if (!prueba::CreeBase(ruta, 1)) std::abort();
    Conexion c;
    if (!c.Abrir(ruta) || !c.Ejecutar(QStringLiteral("UPDATE Filas SET Nombre = ?1"), {Texto(caracteres)})) std::abort();
    return ruta;
}

std::unique_ptr<Reporte> ReporteLargo(const QString& base) {
    auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(Plantilla_), QStringLiteral("Largo.rpt"), QString()));
    r->UbicarTablas(base);
    return r;
}

void Disposicion(benchmark::State& state) {
    const QString base = Base(state.range(0));
    std::size_t paginas = 0;
    for (auto _ : state) {
        auto r = ReporteLargo(base);
        paginas = r->Paginas().paginas.size();
        benchmark::DoNotOptimize(paginas);
    }
    state.counters["paginas"] = static_cast<double>(paginas);
}

// The yardstick's seconds at each length, timed once a run.
double VaraSegundos(qsizetype caracteres) {
    static std::map<qsizetype, double> hechas;
    if (const auto it = hechas.find(caracteres); it != hechas.end()) return it->second;
    const QString texto = Texto(caracteres);
    double mejor = 1e300;
    for (int vez = 0; vez < 3; ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        const QStringList palabras = texto.split(QLatin1Char(' '));
        benchmark::DoNotOptimize(palabras.size());
        mejor = std::min(mejor, static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    }
    return hechas[caracteres] = mejor;
}

void Vara(benchmark::State& state) {
    const QString texto = Texto(state.range(0));
    for (auto _ : state) {
        const QStringList palabras = texto.split(QLatin1Char(' '));
        benchmark::DoNotOptimize(palabras.size());
    }
}

// In the child: the preview (0) or the export in format 1-4 of the report,
// its seconds written for the parent.
int Hijo(int formato, const QString& base, const QString& carpeta) {
    alarm(240);
    static const char* const extension[] = {"", "pdf", "html", "xlsx", "rtf"};
    QElapsedTimer reloj;
    reloj.start();
    try {
        auto r = ReporteLargo(base);
        if (formato == 0) {
            PaginasVista& vista = r->Previa();
            if (vista.Cuantas() < 1 || vista.Una(vista.Cuantas() - 1).trazos.empty()) return 1;
        } else {
            const QString archivo = QDir(carpeta).filePath(QStringLiteral("Largo.") + QLatin1String(extension[formato]));
            r->Exportar(formato, archivo);
            QFile::remove(archivo);
        }
    } catch (const ErrorReporte& e) {
        EscribaCifras(QStringLiteral("rechazo ") + e.Mensaje().simplified());
        return 0;
    }
    EscribaCifras(QString::number(static_cast<double>(reloj.nsecsElapsed()) / 1e9, 'f', 6));
    return 0;
}

void Salida(benchmark::State& state, int formato) {
    const qsizetype caracteres = state.range(0);
    const QString base = Base(caracteres);
    const double vara = VaraSegundos(caracteres);
    for (auto _ : state) {
        std::string salida;
        rusage uso{};
        QTemporaryDir destino(QDir(QDir::tempPath()).filePath(QStringLiteral("textos-salida-XXXXXX")));
        const bool bien = EjecuteHijo(programa.c_str(),
                                      {programa, "--hijo", std::to_string(formato), base.toStdString(), destino.path().toStdString()},
                                      salida, uso);
        state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
        if (!bien) {
            state.SkipWithError("the child failed or took over 240 s");
            return;
        }
        const QList<QByteArray> palabras = PalabrasCifras(salida);
        double segundos = 0;
        if (!Cifra(palabras, 0, segundos)) {
            state.SkipWithError(salida.c_str());
            return;
        }
        state.counters["s"] = segundos;
        state.counters["vara_s"] = vara;
        state.counters["razon"] = segundos / vara;
        state.counters["s_por_MB"] = segundos / (static_cast<double>(caracteres) / static_cast<double>(kMB));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--hijo") == 0)
        TermineHijo(Hijo(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])));
    programa = QCoreApplication::applicationFilePath().toStdString();
    const qsizetype largos[] = {MaximoTextoCampo, kMB, 4 * kMB, 16 * kMB};
    for (const qsizetype n : largos) benchmark::RegisterBenchmark("Vara", Vara)->Arg(n)->Unit(benchmark::kMillisecond);
    for (const qsizetype n : largos)
        benchmark::RegisterBenchmark("Disposicion", Disposicion)->Arg(n)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, int> salidas[] = {{"vista", 0}, {"pdf", SalidaPdf}, {"html", SalidaHtml}, {"hoja", SalidaHoja}, {"rtf", SalidaRtf}};
    for (const auto& [nombre, formato] : salidas)
        for (const qsizetype n : largos)
            benchmark::RegisterBenchmark((std::string("Salida/") + nombre).c_str(),
                                         [formato = formato](benchmark::State& s) { Salida(s, formato); })
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
