// bench_entradas_ramal.cpp — the fixtures screen of a branch on a project of
// 32,766 branches, each with five fixtures and two fittings, whose picture
// tables hold the catalogue's pictures: opening the screen (branch list of
// 32,766 rows, pictures read once), and stepping to the next branch 1,000 times
// (each step refills the entries grid from the model with its pictures; no file
// access).  Also the same steps with the project data screen as opener, its
// "Gráficos" preview following every step.
#include "CorridaBanco.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "store/ArchivoProyecto.h"
#include "store/BaseDatosCatalogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace orv;

namespace {

constexpr int Ramales = 32766;
constexpr int Pasos = 1000;

QTemporaryDir& Carpeta() {
    static QTemporaryDir d;
    return d;
}

void Prepare() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    QTemporaryDir& d = Carpeta();
    Entorno& e = ElEntorno();
    e.DirectorioDatos = d.path();
    e.DirectorioTemporales = d.path();
    e.TextoEdicion = QStringLiteral("2024");
    const QString catalogo = d.filePath(QStringLiteral("catalogo.mdb"));
    const QString proyecto = d.filePath(QStringLiteral("grande.plm"));
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), catalogo) ||
        !QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), proyecto))
        std::abort();
    for (const QString& f : {catalogo, proyecto}) QFile(f).setPermissions(QFile(f).permissions() | QFileDevice::WriteOwner);
    AbrirBaseCatalogo(catalogo);
    AbrirTablaPiezas();
    ModeloProyecto& m = Proyecto();
    ValoresIniciales();
    m.Archivo.Ruta = proyecto;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    AbrirBaseProyecto(m);
    m.NumeroRamales = Ramales;
    RedimensioneVariables(m);
    for (int i = 1; i <= Ramales; ++i) {
        m.NodoI(i) = QStringLiteral("N%1").arg(i / 2 + 1);
        m.NodoJ(i) = QStringLiteral("N%1").arg(i + 1);
        m.NPiezas(i) = 5;
        for (int k = 1; k <= 5; ++k) {
            m.ClavePieza(k, i) = static_cast<std::int16_t>((i + k) % 21 + 1);
            m.NombrePieza(k, i) = QStringLiteral("PIEZA %1").arg(k);
            m.UnidadesGastoPieza(k, i) = 0.5 * k;
            m.CantidadPieza(k, i) = 1;
        }
        m.NConexiones(i) = 2;
        m.ClaveConexion(1, i) = 5;
        m.NombreConexion(1, i) = QStringLiteral("CODO 90");
        m.CantidadConexion(1, i) = 2;
        m.ClaveConexion(2, i) = 12;
        m.NombreConexion(2, i) = QStringLiteral("VÁLVULA");
        m.CantidadConexion(2, i) = 1;
        m.LongitudEquivalente(2, i) = 0.5;
    }
}

void BM_AbrirPiezasRamales(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        Entrada().RamalActual = Ramales / 2;
        PiezasRamales p(nullptr);
        benchmark::DoNotOptimize(p.Spread2->MaxRows());
    }
}
BENCHMARK(BM_AbrirPiezasRamales)->Unit(benchmark::kMillisecond)->Iterations(5);

// One iteration: 1,000 steps to the next branch, from where the last one
// stopped (back to branch 1 near the end).
void RecorraRamales(benchmark::State& state, PiezasRamales& p) {
    int desde = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (desde + Pasos > Ramales) desde = 1;
        p.Spread2->SetActiveCell(3, desde);
        state.ResumeTiming();
        for (int k = 0; k < Pasos; ++k) p.PasoRamal(true);
        desde += Pasos;
    }
    // Time per step: the iteration time divided by 1,000 (ms per iteration = us per step).
    state.counters["pasos"] = Pasos;
}

void BM_PasosSiguienteRamal(benchmark::State& state) {
    Prepare();
    Entrada().RamalActual = 1;
    PiezasRamales p(nullptr);
    p.show();
    RecorraRamales(state, p);
}
BENCHMARK(BM_PasosSiguienteRamal)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PasosConVistaDeDatos(benchmark::State& state) {
    Prepare();
    DatosRamales d;
    d.show();
    d.MostrarTab2();
    d.Check5->setChecked(true);
    Entrada().RamalActual = 1;
    PiezasRamales p(&d, &d);
    p.show();
    RecorraRamales(state, p);
    p.close();
    d.Check5->setChecked(false);
    Proyecto().ProyectoModificado = false;
}
BENCHMARK(BM_PasosConVistaDeDatos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
