// bench_relleno_reporte_fotos.cpp — the refill of the work database for the
// report of the fixtures on the branches with pictures ("Reporte" on the
// fixtures screen), on a project of 6 branches whose picture table holds
// 28 pictures of 24 MB (a BMP of 2,828 x 2,828 points, 670 MB in all), of
// which the branches name 6 keys, side by side with its yardstick in the
// same run:
//
//  * relleno_programa: LleneProyecto (the whole refill of the work
//    database, the pictures the report prints among it);
//  * copia_motor: the 6 printed pictures copied by the engine alone, as its
//    own shell does it: the project attached, one INSERT ... SELECT of
//    those keys in one transaction.
//
// Then the refill of a work database that holds the last report's
// pictures (the report asked for again): relleno_programa_sobre_fotos,
// beside the engine's own DELETE of those rows and INSERT ... SELECT of the
// printed pictures on a copy of the same file (borrado_y_copia_motor): the
// first within 1.3 times the second in CPU and wall time, and within 1.5
// times copia_motor plus 1 s.
//
// Each iteration starts from a fresh copy of the work database (not timed)
// and ends once its transaction is committed.  Figures are seconds of wall
// time: the first must stay within 1.5 times the second plus 1 s.  The
// ratios and the bound are printed at the end (the medians when run with
// --benchmark_repetitions).  The
// pictures' side can be set with ORV_BANCO_LADO (points: 5657 for 32
// megapixels), and ORV_BANCO_FOTOS=n keeps only the first n printed
// pictures; run it with TMPDIR in a folder of its own, which it empties.
#include "CopiasBanco.h"

#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "platform/Entorno.h"
#include "reports/productores/ReportesGenerales.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

constexpr int kFotos = 28, kRamales = 6;

QString Proyecto() { return banco::CarpetaBanco().filePath(QStringLiteral("proyecto.plm")); }
QString TrabajoVacio() { return banco::CarpetaBanco().filePath(QStringLiteral("vacio.mdb")); }
QString Trabajo() { return banco::CarpetaBanco().filePath(QStringLiteral("Proyecto.mdb")); }
QString TrabajoConFotos() { return banco::CarpetaBanco().filePath(QStringLiteral("confotos.mdb")); }

void Llene(const QString& trabajo) {
    OpcionesGenerales o;
    o.tipo = 6;
    o.imagenes = true;
    LleneProyecto(trabajo, o, Proyecto(), ElEntorno());
}

void Prepare() {
    static std::once_flag hecho;
    std::call_once(hecho, [] {
        banco::CopiePlantillaBanco("Proyecto.orv", Proyecto());
        banco::CopiePlantillaBanco("ProyectoReportes.orv", TrabajoVacio());
        const QByteArray l = qgetenv("ORV_BANCO_LADO");
        const int lado = l.isEmpty() ? 2828 : l.toInt();
        QImage base(lado, lado, QImage::Format_RGB32);
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x) base.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        Conexion c;
        if (!c.Abrir(Proyecto()) || !c.IniciarTransaccion()) std::abort();
        c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales (Proyecto, FormatoColor) VALUES ('BANCO', 1)"));
        // ORV_BANCO_FOTOS=n: only the first n printed keys hold a picture (a
        // disk that cannot hold 28 large ones).
        const int impresas = qEnvironmentVariableIsSet("ORV_BANCO_FOTOS") ? qEnvironmentVariableIntValue("ORV_BANCO_FOTOS") : 0;
        int puestas = 0;
        for (int k = 1; k <= kFotos; ++k) {
            if (impresas > 0 && (!(k == 3 || (k % 5 == 0 && k <= 25)) || ++puestas > impresas)) continue;
            base.setPixel(0, 0, qRgb(k, k, k));
            if (!c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, CodifiqueBmp(base)})) std::abort();
        }
        for (int i = 1; i <= kRamales; ++i) {
            c.Ejecutar(QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal, NPiezas, NConexiones) "
                                      "VALUES (?1, ?2, ?3, 2.5, 1, 0)"),
                       {i, QStringLiteral("N%1").arg(i), QStringLiteral("N%1").arg(i + 1)});
            // Keys 5, 10, ... 30 of 28 pictures: 5 to 25 printed, and key 3 below.
            c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (?1, ?2, 'PIEZA', 1, 1, 1)"), {i, i < kRamales ? 5 * i : 3});
        }
        if (!c.ConfirmarTransaccion()) std::abort();
        c.Cerrar();
        // The work database as the last report left it.
        banco::CopiaNueva(TrabajoVacio(), TrabajoConFotos());
        Llene(TrabajoConFotos());
    });
}

void BM_RellenoPrograma(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        banco::CopiaNueva(TrabajoVacio(), Trabajo());
        state.ResumeTiming();
        OpcionesGenerales o;
        o.tipo = 6;
        o.imagenes = true;
        LleneProyecto(Trabajo(), o, Proyecto(), ElEntorno());
    }
    state.counters["trabajo_MB"] = static_cast<double>(QFileInfo(Trabajo()).size()) / (1024 * 1024);
}

void BM_RellenoSobreFotos(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        banco::CopiaNueva(TrabajoConFotos(), Trabajo());
        state.ResumeTiming();
        Llene(Trabajo());
    }
}

void BM_BorradoYCopiaMotor(benchmark::State& state) {
    Prepare();
    banco::CopiasDelMotor(state, TrabajoConFotos(), Trabajo(), Proyecto(), "ATTACH DATABASE ?1 AS p",
                          "BEGIN IMMEDIATE; DELETE FROM FotosPiezasRamales; "
                          "INSERT INTO FotosPiezasRamales (Clave, Foto) SELECT Clave, Foto FROM p.ImgPiezas "
                          "WHERE Clave IN (SELECT Clave FROM p.DatosPiezas) ORDER BY rowid; COMMIT;");
}

void BM_CopiaMotor(benchmark::State& state) {
    Prepare();
    banco::CopiasDelMotor(state, TrabajoVacio(), Trabajo(), Proyecto(), "ATTACH DATABASE ?1 AS p",
                          "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS FotosPiezasRamales (Clave INTEGER, Foto BLOB); "
                          "INSERT INTO FotosPiezasRamales (Clave, Foto) SELECT Clave, Foto FROM p.ImgPiezas "
                          "WHERE Clave IN (SELECT Clave FROM p.DatosPiezas) ORDER BY rowid; COMMIT;");
    state.counters["trabajo_MB"] = static_cast<double>(QFileInfo(Trabajo()).size()) / (1024 * 1024);
}

BENCHMARK(BM_CopiaMotor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RellenoPrograma)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BorradoYCopiaMotor)->Name("borrado_y_copia_motor")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RellenoSobreFotos)->Name("relleno_programa_sobre_fotos")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// The console's table, then each fill over its yardstick in wall and CPU
// time (the medians when run with repetitions), and each fill against its
// bound: 1.5 times copia_motor plus 1 s.
class Razones : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& corridas) override {
        for (const Run& r : corridas) {
            const bool mediana = r.aggregate_name == "median";
            if (mediana || (r.aggregate_name.empty() && !medianas_.count(r.run_name.function_name)))
                tiempos_[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (mediana) medianas_[r.run_name.function_name] = true;
        }
        ConsoleReporter::ReportRuns(corridas);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto copia = tiempos_.find("BM_CopiaMotor");
        for (const auto& [programa, motor] :
             {std::pair<std::string, std::string>{"BM_RellenoPrograma", "BM_CopiaMotor"},
              {"relleno_programa_sobre_fotos", "borrado_y_copia_motor"}}) {
            const auto p = tiempos_.find(programa), m = tiempos_.find(motor);
            if (p == tiempos_.end() || m == tiempos_.end() || m->second.first <= 0 || m->second.second <= 0) continue;
            // Figures with a point whatever the locale.
            auto cifra = [](double x) { return QString::number(x, 'f', 2).toStdString(); };
            std::printf("%s / %s: %sx wall, %sx CPU\n", programa.c_str(), motor.c_str(),
                        cifra(p->second.first / m->second.first).c_str(), cifra(p->second.second / m->second.second).c_str());
            if (copia != tiempos_.end())
                std::printf("%s: %s s, limite %s s (1.5 x BM_CopiaMotor + 1 s)\n", programa.c_str(),
                            cifra(p->second.first).c_str(), cifra(1.5 * copia->second.first + 1.0).c_str());
        }
    }

private:
    std::map<std::string, std::pair<double, double>> tiempos_;
    std::map<std::string, bool> medianas_;
};

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    QGuiApplication app(argc, argv);
    ElEntorno().DirectorioDatos = banco::CarpetaBanco().path();
    ElEntorno().DirectorioTemporales = banco::CarpetaBanco().path();
    benchmark::Initialize(&argc, argv);
    Razones razones;
    benchmark::RunSpecifiedBenchmarks(&razones);
    benchmark::Shutdown();
    return 0;
}
