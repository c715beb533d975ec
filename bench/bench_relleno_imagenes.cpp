// bench_relleno_imagenes.cpp — the copy of the catalogue's pictures into a
// project whose picture table is empty (the first visit of the fixtures
// screen, and "Imagen" on request), on a catalogue whose fixtures 1 to 20
// hold 32-megapixel pictures (6,532 x 4,900, a BMP of 96 MB each, 1.92 GB in
// all), side by side with its yardstick in the same run:
//
//  * relleno_programa: RellenarImagenesProyecto on the project's connection,
//    its progress heard after every row;
//  * insert_select_motor: the same rows copied by the engine alone through
//    its C API, as its own shell does it: the catalogue attached, the table
//    emptied and one INSERT ... SELECT in one transaction.
//
// The same pair runs again on a project whose picture table already holds
// those pictures ("Imagen" on request: the rows emptied, then copied anew
// into the pages their deletion freed): relleno_programa_sobre_fotos and
// insert_select_motor_sobre_fotos, both in CPU and wall time; the first
// must stay within 1.3 times the second in each.
//
// Each iteration starts from a fresh copy of the empty project (not timed)
// and ends once the transaction is committed.  Figures are seconds of wall
// time; the ratio of the first to the second is what counts, printed at
// the end from the medians, in wall and CPU time.  The pictures' size can
// be set with ORV_BANCO_LADO (side of a square picture in points: 5657 for
// 32 megapixels) and their count with ORV_BANCO_FOTOS where the disk cannot
// hold 4 GB; run it with TMPDIR in a folder of its own, which it empties.
#include "CopiasBanco.h"
#include "FotosGrandes.h"

#include "building/entry/ImagenesProyecto.h"
#include "platform/Entorno.h"
#include "store/BaseDatosCatalogo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

using namespace orv;

namespace {

QString Catalogo() { return banco::CarpetaBanco().filePath(QStringLiteral("catalogo.mdb")); }
QString ProyectoVacio() { return banco::CarpetaBanco().filePath(QStringLiteral("vacio.plm")); }
QString ProyectoPrueba() { return banco::CarpetaBanco().filePath(QStringLiteral("proyecto.plm")); }
QString ProyectoConFotos() { return banco::CarpetaBanco().filePath(QStringLiteral("confotos.plm")); }

void Prepare() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    banco::CopiePlantillaBanco("BDPiezasConexiones.orv", Catalogo());
    banco::CopiePlantillaBanco("Proyecto.orv", ProyectoVacio());
    const char* sql = "UPDATE Piezas SET ExisteFoto = 1, Foto = ?1 WHERE ClavePieza = ?2";
    const QByteArray lado = qgetenv("ORV_BANCO_LADO");
    if (lado.isEmpty()) {
        banco::EscribaFotosGrandes(Catalogo(), sql, [](sqlite3_stmt* st, int k, const QByteArray& bmp) {
            sqlite3_bind_blob64(st, 1, bmp.constData(), static_cast<sqlite3_uint64>(bmp.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, k + 1);
        });
    } else {
        const int n = lado.toInt();
        QImage base(n, n, QImage::Format_RGB32);
        base.fill(Qt::darkCyan);
        sqlite3* db = nullptr;
        sqlite3_open(Catalogo().toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const int fotos = qEnvironmentVariableIsSet("ORV_BANCO_FOTOS") ? qEnvironmentVariableIntValue("ORV_BANCO_FOTOS")
                                                                      : banco::kFotosGrandes;
        for (int k = 0; k < fotos; ++k) {
            base.setPixel(0, 0, qRgb(k, k, k));
            const QByteArray bmp = CodifiqueBmp(base);
            sqlite3_bind_blob64(st, 1, bmp.constData(), static_cast<sqlite3_uint64>(bmp.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, k + 1);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    AbrirBaseCatalogo(Catalogo());
    if (!BasesDatos().BaseCatalogo.EstaAbierta()) std::abort();
    // The project that already holds the pictures, as a first copy left it.
    banco::CopiaNueva(ProyectoVacio(), ProyectoConFotos());
    Conexion c;
    if (!c.Abrir(ProyectoConFotos()) ||
        RellenarImagenesProyecto(c, BasesDatos(), ClaseEntrada::Piezas, nullptr) != ResultadoRelleno::Rellenada)
        std::abort();
}

void Programa(benchmark::State& state, const QString& desde) {
    Prepare();
    qint64 avisos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banco::CopiaNueva(desde, ProyectoPrueba());
        Conexion c;
        if (!c.Abrir(ProyectoPrueba())) std::abort();
        state.ResumeTiming();
        QString error;
        if (RellenarImagenesProyecto(c, BasesDatos(), ClaseEntrada::Piezas, &error,
                                     [&](qint64, qint64) { ++avisos; }) != ResultadoRelleno::Rellenada) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
    state.counters["avisos"] = static_cast<double>(avisos) / std::max<benchmark::IterationCount>(1, state.iterations());
}

void BM_RellenoPrograma(benchmark::State& state) { Programa(state, ProyectoVacio()); }
void BM_RellenoSobreFotos(benchmark::State& state) { Programa(state, ProyectoConFotos()); }

void BM_InsertSelectMotor(benchmark::State& state) {
    Prepare();
    banco::CopiasDelMotor(state, ProyectoVacio(), ProyectoPrueba(), Catalogo(), "ATTACH DATABASE ?1 AS c",
                          "BEGIN IMMEDIATE; DELETE FROM ImgPiezas; INSERT INTO ImgPiezas (Clave, ExisteFoto, Foto) "
                          "SELECT ClavePieza, ExisteFoto, Foto FROM c.Piezas ORDER BY ClavePieza; COMMIT;");
}

void BM_MotorSobreFotos(benchmark::State& state) {
    Prepare();
    banco::CopiasDelMotor(state, ProyectoConFotos(), ProyectoPrueba(), Catalogo(), "ATTACH DATABASE ?1 AS c",
                          "BEGIN IMMEDIATE; DELETE FROM ImgPiezas; INSERT INTO ImgPiezas (Clave, ExisteFoto, Foto) "
                          "SELECT ClavePieza, ExisteFoto, Foto FROM c.Piezas ORDER BY ClavePieza; COMMIT;");
}

}  // namespace

// Three runs of each, the yardstick first (--benchmark_enable_random_interleaving
// alternates them).
BENCHMARK(BM_InsertSelectMotor)->Name("insert_select_motor")->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_RellenoPrograma)->Name("relleno_programa")->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_MotorSobreFotos)->Name("insert_select_motor_sobre_fotos")->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_RellenoSobreFotos)->Name("relleno_programa_sobre_fotos")->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();

namespace {

// The console's table, then the program's medians over the engine's, in
// wall and CPU time.
class Razones : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& corridas) override {
        for (const Run& r : corridas)
            if (r.aggregate_name == "median")
                medianas_[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(corridas);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [programa, motor] : {std::pair<std::string, std::string>{"relleno_programa", "insert_select_motor"},
                                              {"relleno_programa_sobre_fotos", "insert_select_motor_sobre_fotos"}}) {
            const auto p = medianas_.find(programa), m = medianas_.find(motor);
            if (p == medianas_.end() || m == medianas_.end() || m->second.first <= 0 || m->second.second <= 0) continue;
            // Figures with a point whatever the locale.
            auto cifra = [](double x) { return QString::number(x, 'f', 2).toStdString(); };
            std::printf("%s / %s: %sx wall, %sx CPU (medianas)\n", programa.c_str(), motor.c_str(),
                        cifra(p->second.first / m->second.first).c_str(), cifra(p->second.second / m->second.second).c_str());
        }
    }

private:
    std::map<std::string, std::pair<double, double>> medianas_;
};

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    QCoreApplication app(argc, argv);
    ElEntorno().DirectorioDatos = banco::CarpetaBanco().path();
    ElEntorno().DirectorioTemporales = banco::CarpetaBanco().path();
    benchmark::Initialize(&argc, argv);
    Razones razones;
    benchmark::RunSpecifiedBenchmarks(&razones);
    benchmark::Shutdown();
    return 0;
}
