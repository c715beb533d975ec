// bench_proyecto.cpp — load and save of a building project of 32,766 branches,
// each with five fixture lines and five fitting lines (163,830 of each, 32,767
// nodes); and the open of the largest project the program takes (32,766
// branches, thirty fixtures and thirty fittings each) beside the sqlite3
// shell reading the same rows, taken in turn in the same run.
#include "ProyectoGrande.h"
#include "RazonBanco.h"

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace orv;

namespace {

constexpr int kRamales = 32766;
constexpr int kLineas = 5;

QString CrearArchivo(const QTemporaryDir& dir) {
    const QString ruta = dir.filePath(QStringLiteral("grande.plm"));
    QFile f(QStringLiteral(ORV_SOURCE_DIR "/resources/proyecto/esquema.sql"));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray sql = "BEGIN;" + f.readAll() + "COMMIT;";
    sqlite3* db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
    return ruta;
}

void Llenar(ModeloProyecto& m) {
    m.NombreProyecto = QStringLiteral("Edificio grande");
    m.NumeroRamales = kRamales;
    RedimensioneVariables(m);
    for (int i = 1; i <= kRamales; ++i) {
        m.NodoI[i] = i == 1 ? QStringLiteral("N1") : QStringLiteral("N%1").arg(i / 2 + 1);
        m.NodoJ[i] = QStringLiteral("N%1").arg(i + 1);
        m.LongitudReal[i] = 2.5;
        m.Predimensionado[i] = QStringLiteral("1");
        m.NPiezas[i] = kLineas;
        m.NConexiones[i] = kLineas;
        for (int k = 1; k <= kLineas; ++k) {
            m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
            m.NombrePieza(k, i) = QStringLiteral("Lavamanos");
            m.UnidadesGastoPieza(k, i) = 1.5;
            m.CantidadPieza(k, i) = 2;
            m.ClaveConexion(k, i) = static_cast<std::int16_t>(k);
            m.NombreConexion(k, i) = QStringLiteral("Codo 90");
            m.LongitudEquivalente(k, i) = 0.6;
            m.CantidadConexion(k, i) = 1;
            m.OpcionAutomatico(k, i) = k % 2 == 0;
        }
    }
    for (int k = 1; k <= kRamales + 1; ++k) m.CotaPiso[k] = 0.1 * (k % 100);
}

void BM_SalvarProyecto(benchmark::State& state) {
    QTemporaryDir dir;
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    m->Archivo.Ruta = CrearArchivo(dir);
    Llenar(*m);
    for (auto _ : state) {
        QString error;
        if (!SalvarProyecto(*m, &error)) state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["ramales"] = kRamales;
}
BENCHMARK(BM_SalvarProyecto)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeerProyecto(benchmark::State& state) {
    QTemporaryDir dir;
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    ValoresIniciales(*m, r);
    m->Archivo.Ruta = CrearArchivo(dir);
    Llenar(*m);
    QString error;
    if (!SalvarProyecto(*m, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    auto c = std::make_unique<ModeloProyecto>();
    for (auto _ : state) {
        // The reset of the previous load (freeing a large model) is not timed.
        state.PauseTiming();
        ValoresIniciales(*c, r);
        state.ResumeTiming();
        c->Archivo.Ruta = m->Archivo.Ruta;
        AbrirBaseProyecto(*c);
        LeerProyecto(*c);
        if (c->NumeroRamales != kRamales || c->NPiezas[kRamales] != kLineas ||
            c->NombreConexion(kLineas, kRamales) != QStringLiteral("Codo 90"))
            state.SkipWithError("the project did not load whole");
    }
    state.counters["ramales"] = kRamales;
}
BENCHMARK(BM_LeerProyecto)->Unit(benchmark::kMillisecond)->Iterations(3);

// The open of the largest project (reset, open, whole load) against the
// sqlite3 shell reading every row of its five tables, its output thrown
// away.  "ordenes_motor": the sorts the engine ran for the open's
// statements (each a temporary B-tree, on temporary files when large).
void BM_AbrirProyectoMaximoFrenteAlShell(benchmark::State& st) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        st.SkipWithError("no sqlite3 shell");
        return;
    }
    const QString ruta = banco::ProyectoGrandeLleno().ruta;
    const QStringList lectura = {ruta, QStringLiteral("SELECT * FROM DatosGenerales; SELECT * FROM DatosRamales; "
                                                      "SELECT * FROM DatosNodos; SELECT * FROM DatosPiezas; "
                                                      "SELECT * FROM DatosConexiones;")};
    auto m = std::make_unique<ModeloProyecto>();
    ResultadosAnalisis r;
    long long ordenes = 0;
    for (auto _ : st) {
        banco::Alterne(
            st, 5, "shell", [&] { return banco::TomePrograma(shell, lectura); }, "abrir",
            [&] {
                ValoresIniciales(*m, r);   // freeing the last load is not timed
                m->Archivo.Ruta = ruta;
                return banco::TomeAqui([&] {
                    AbrirBaseProyecto(*m);
                    sqlite3_trace_v2(
                        m->Archivo.Base().Manejador(), SQLITE_TRACE_PROFILE,
                        [](unsigned, void* cuenta, void* p, void*) {
                            *static_cast<long long*>(cuenta) +=
                                sqlite3_stmt_status(static_cast<sqlite3_stmt*>(p), SQLITE_STMTSTATUS_SORT, 0);
                            return 0;
                        },
                        &ordenes);
                    return LeerProyecto(*m) && m->NumeroRamales == 32766 &&
                           m->NPiezas[32766] == MaximoLineasRamal;
                });
            });
    }
    st.counters["ordenes_motor"] = static_cast<double>(ordenes);
}
BENCHMARK(BM_AbrirProyectoMaximoFrenteAlShell)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
