// The building results reports of a generated project of 5,000 branches
// (5 fixtures and 2 fittings each), read from the results screen's grids:
// the all-tables report refilled, laid out and written as PDF; and the
// preview's first page (template opened, laid out, first page painted).
#include "building/analysis/ui/AnalisisRed.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvNumero.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Pintura.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"
#include "store/ArchivoProyecto.h"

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

constexpr int Ramales = 5000;

// A riser feeding floors: every branch has up to three children, listed
// depth first, so tees leave end nodes of earlier branches.
void Genere(ModeloProyecto& m) {
    const int n = Ramales;
    m.NumeroRamales = n;
    RedimensioneVariables(m);
    m.NombreNodo.Redimensionar(n + 1);
    m.AlturaNodo.Redimensionar(n + 1);
    int i = 0;
    std::function<void(const QString&, int)> rama = [&](const QString& desde, int nivel) {
        for (int hijo = 0; hijo < 3 && i < n; ++hijo) {
            ++i;
            const QString hasta = QStringLiteral("N%1").arg(i);
            m.NodoI(i) = desde;
            m.NodoJ(i) = hasta;
            m.LongitudReal(i) = 2.0 + (i % 7);
            m.OpcionDiseno(i) = static_cast<std::uint8_t>(i % 5 == 0);
            m.ValvulaR(i) = i % 97 == 0 ? 2.0 : 0.0;
            m.CotaPiso(i + 1) = (nivel % 4) * 3.0;
            m.NPiezas(i) = 5;
            for (int k = 1; k <= 5; ++k) {
                m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
                m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(k);
                m.CantidadPieza(k, i) = 1;
                m.UnidadesGastoPieza(k, i) = 0.5 * k;
            }
            m.NConexiones(i) = 2;
            m.ClaveConexion(1, i) = 5;
            m.NombreConexion(1, i) = QStringLiteral("CODO 90");
            m.CantidadConexion(1, i) = 2;
            m.ClaveConexion(2, i) = 12;
            m.NombreConexion(2, i) = QStringLiteral("VÁLVULA");
            m.CantidadConexion(2, i) = 1;
            m.LongitudEquivalente(2, i) = 0.5;
            if (nivel < 9) rama(hasta, nivel + 1);
        }
    };
    rama(QStringLiteral("N0"), 0);
    m.NombreNodo(1) = m.NodoI(1);
    for (int k = 1; k <= n; ++k) m.NombreNodo(k + 1) = m.NodoJ(k);
}

struct Archivo {
    QTemporaryDir dir;
    QString ruta;
    Archivo() {
        ruta = dir.filePath(QStringLiteral("grande.plm"));
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        ModeloProyecto m;
        Genere(m);
        m.ArchivoProyecto = ruta;
        SalvarProyecto(m);
    }
};

Archivo& ProyectoGrande() {
    static Archivo a;
    return a;
}

void Cargue() {
    ModeloProyecto& m = Proyecto();
    m.ArchivoProyecto = ProyectoGrande().ruta;
    m.TituloArchivoProyecto = QStringLiteral("grande.plm");
    ValoresIniciales(m, Resultados());
    AbrirBaseProyecto(m);
    LeerProyecto(m);
}

// The screen open on the project, and a work database of its own.
struct Banco {
    QTemporaryDir dir;
    QString base;
    std::unique_ptr<AnalisisRed> pantalla;
    FuenteResultados fuente;
    Banco() {
        base = dir.filePath(QStringLiteral("Trabajo.mdb"));
        QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base);
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        Cargue();
        pantalla = std::make_unique<AnalisisRed>();
        auto rejilla = [](const Spread* s) {
            return RejillaTexto{[s] { return s->MaxRows(); }, [s](int c, int f) { return s->GetText(c, f); }};
        };
        AnalisisRed& p = *pantalla;
        fuente = {rejilla(p.Spread1), rejilla(p.Spread2), rejilla(p.Spread3), rejilla(p.Spread4), p.Double1->text()};
    }
};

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
            paginas = r->Paginas().paginas.size();
            r->Exportar(SalidaPdf, pdf);
        } catch (const ErrorReporte& e) {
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
    LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
    for (auto _ : estado) {
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Resultado.rpt"));
        r->UbicarTablas(b.base);
        r->UbicarSubreportes(b.base);
        const QImage img = ImagenPagina(r->Paginas().paginas.at(0), 96);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PrimeraPaginaVistaPrevia)->Unit(benchmark::kMillisecond)->Iterations(3);

// The three stages of the all-tables report, apart.
void BM_Relleno(benchmark::State& estado) {
    Banco& b = ElBanco();
    for (auto _ : estado) LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
}
BENCHMARK(BM_Relleno)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Composicion(benchmark::State& estado) {
    Banco& b = ElBanco();
    LleneTrabajoResultados(b.base, OpcionesResultados{}, b.fuente, Proyecto(), Resultados(), ElEntorno());
    for (auto _ : estado) {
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
    r->Paginas();
    for (auto _ : estado) r->Exportar(SalidaPdf, b.dir.filePath(QStringLiteral("solo.pdf")));
}
BENCHMARK(BM_EscrituraPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
