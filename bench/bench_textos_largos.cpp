// bench_textos_largos.cpp — a report whose one row holds a long text: at the
// text rule of a project's fields (32,000 characters, the longest a project
// file may carry) and at 1, 4 and 16 MB, made straight into the work
// database (no project file can carry them).
//
// Two kinds of measure, each against a yardstick of the same run: the
// text broken at its blanks (QString::split), the least any layout does
// with it.  The ratio stays the same at every length when the work grows
// with the text's length alone.
//   Disposicion/<caracteres>: the layout over the pages, in this process,
//     against Vara/<caracteres>.
//   Salida/<salida>/<caracteres>: the preview (vista) or an export (pdf,
//     html, hoja: the report's workbook, rtf), each in a fresh child, with
//     the child's own peak resident memory (pico_MB, to be under 600 MB)
//     and its seconds against a child that reads the same text from the
//     same work database and breaks it at its blanks (razon); a child that
//     takes over 240 s is stopped and said so.  The workbook refuses a text
//     of more than 32,767 characters, the most a cell holds: its label then
//     gives the reason.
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
#include "platform/BaseDatos.h"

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
    if (!orv::pruebas::CreeBase(ruta, 1)) std::abort();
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

void Vara(benchmark::State& state) {
    const QString texto = Texto(state.range(0));
    for (auto _ : state) {
        const QStringList palabras = texto.split(QLatin1Char(' '));
        benchmark::DoNotOptimize(palabras.size());
    }
}

// The peak resident memory of this process since its program started, in
// MB (what it held before, as the parent's copy, is not counted).
double PicoPropioMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// In the child: the yardstick (-1): the text read from the work database
// and broken at its blanks; the preview (0) or the export in format 1-4 of
// the report.  Writes its seconds and its peak for the parent, and the
// reason when the output was refused.
int Hijo(int formato, const QString& base, const QString& carpeta) {
    alarm(240);
    static const char* const extension[] = {"", "pdf", "html", "xlsx", "rtf"};
    QElapsedTimer reloj;
    reloj.start();
    QString rechazo;
    try {
        if (formato < 0) {
            Conexion c;
            Sentencia q;
            if (!c.Abrir(base) || !q.Preparar(c, QStringLiteral("SELECT Nombre FROM Filas")) || !q.Siguiente()) return 1;
            const QStringList palabras = q.Columna(0).toString().split(QLatin1Char(' '));
            benchmark::DoNotOptimize(palabras.size());
        } else if (formato == 0) {
            auto r = ReporteLargo(base);
            PaginasVista& vista = r->Previa();
            if (vista.Cuantas() < 1 || vista.Una(vista.Cuantas() - 1).trazos.empty()) return 1;
        } else {
            auto r = ReporteLargo(base);
            const QString archivo = QDir(carpeta).filePath(QStringLiteral("Largo.") + QLatin1String(extension[formato]));
            r->Exportar(formato, archivo);
            QFile::remove(archivo);
        }
    } catch (const ErrorReporte& e) {
        rechazo = QStringLiteral(" rechazo ") + e.Mensaje().simplified();
    }
    EscribaCifras(QString::number(static_cast<double>(reloj.nsecsElapsed()) / 1e9, 'f', 6) + QLatin1Char(' ') +
                  QString::number(PicoPropioMB(), 'f', 1) + rechazo);
    return 0;
}

// Runs a child on the work database of `caracteres`: false when it failed
// or was stopped.
bool EnHijo(int formato, qsizetype caracteres, double& segundos, double& pico, QString& rechazo) {
    const QString base = Base(caracteres);
    QTemporaryDir destino(QDir(QDir::tempPath()).filePath(QStringLiteral("textos-salida-XXXXXX")));
    std::string salida;
    rusage uso{};
    if (!EjecuteHijo(programa.c_str(), {programa, "--hijo", std::to_string(formato), base.toStdString(), destino.path().toStdString()},
                     salida, uso))
        return false;
    const QList<QByteArray> palabras = PalabrasCifras(salida);
    if (!Cifra(palabras, 0, segundos) || !Cifra(palabras, 1, pico)) return false;
    rechazo = palabras.size() > 2 ? QString::fromUtf8(palabras.mid(3).join(' ')) : QString();
    return true;
}

// The yardstick's seconds at each length, run once a run.
double VaraSegundos(qsizetype caracteres) {
    static std::map<qsizetype, double> hechas;
    if (const auto it = hechas.find(caracteres); it != hechas.end()) return it->second;
    double segundos = 0, pico = 0;
    QString rechazo;
    if (!EnHijo(-1, caracteres, segundos, pico, rechazo)) std::abort();
    return hechas[caracteres] = segundos;
}

void Salida(benchmark::State& state, int formato) {
    const qsizetype caracteres = state.range(0);
    const double vara = VaraSegundos(caracteres);
    for (auto _ : state) {
        double segundos = 0, pico = 0;
        QString rechazo;
        if (!EnHijo(formato, caracteres, segundos, pico, rechazo)) {
            state.SkipWithError("the child failed or took over 240 s");
            return;
        }
        state.counters["pico_MB"] = pico;
        state.counters["s"] = segundos;
        state.counters["vara_s"] = vara;
        state.counters["razon"] = segundos / vara;
        if (!rechazo.isEmpty()) state.SetLabel(("rechazado: " + rechazo).toStdString());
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
