// bench_textos_largos.cpp — a report whose one row holds a text of 1, 4 and
// 16 MB laid out over its pages, against the yardstick of the same run: the
// text broken at its blanks (QString::split), the least any layout does
// with it.  The ratio stays the same at every length when the layout's
// work grows with the text's length alone.
#include "reports/BasePrueba.h"

#include "reports/motor/Composicion.h"
#include "reports/motor/Reporte.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace orv::reportes;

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

QString Texto(qsizetype bytes) {
    QString s;
    s.reserve(bytes + 16);
    for (int i = 0; s.size() < bytes; ++i) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        for (int k = 0; k < 1 + (i * 5) % 11; ++k) s += QChar(u'a' + (i + k) % 26);
    }
    s.truncate(bytes);
    return s;
}

QTemporaryDir& Carpeta() {
    static QTemporaryDir d;
    return d;
}

// The work database of a text of `mb` MB in row 1.
QString Base(int mb) {
    const QString ruta = Carpeta().filePath(QStringLiteral("Largo%1.mdb").arg(mb));
    if (QFile::exists(ruta)) return ruta;
    if (!prueba::CreeBase(ruta, 1)) std::abort();
    orv::Conexion c;
    if (!c.Abrir(ruta) || !c.Ejecutar(QStringLiteral("UPDATE Filas SET Nombre = ?1"), {Texto(qsizetype{mb} << 20)})) std::abort();
    return ruta;
}

void Disposicion(benchmark::State& state) {
    const QString base = Base(static_cast<int>(state.range(0)));
    std::size_t paginas = 0;
    for (auto _ : state) {
        Reporte r(Plantilla::LeerTexto(QString::fromUtf8(Plantilla_), QStringLiteral("Largo.rpt"), QString()));
        r.UbicarTablas(base);
        paginas = r.Paginas().paginas.size();
        benchmark::DoNotOptimize(paginas);
    }
    state.counters["paginas"] = static_cast<double>(paginas);
}

void Vara(benchmark::State& state) {
    const QString texto = Texto(qsizetype{state.range(0)} << 20);
    for (auto _ : state) {
        const QStringList palabras = texto.split(QLatin1Char(' '));
        benchmark::DoNotOptimize(palabras.size());
    }
}

}  // namespace

BENCHMARK(Vara)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(Disposicion)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
