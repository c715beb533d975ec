// bench_compactacion_computos.cpp — compaction (check, copy, verify, rename)
// and material take-off of a building project of 32,766 branches with 10
// fixture lines and 10 fitting lines per branch (327,660 of each).
#include "CorridaBanco.h"
#include "building/analysis/ComputosMateriales.h"
#include "building/analysis/ui/Computos.h"
#include "platform/grid/Spread.h"
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

using namespace orv;

namespace {

// The project written straight through the engine; `borrar` deletes every
// other fitting line afterwards, leaving free pages for the compaction.
QString CrearProyecto(const QTemporaryDir& dir, bool borrar) {
    // The path is fixed within the directory, so each caller needs its own directory: a second
    // call on the same one replaces the first project.
    const QString ruta = dir.filePath(QStringLiteral("grande.plm"));
    QFile::remove(ruta);
    QFile f(QStringLiteral(ORV_SOURCE_DIR "/resources/proyecto/esquema.sql"));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    // Schema and rows go in as one transaction, which spares SQLite a commit to disk for every
    // statement.
    QByteArray sql = "BEGIN;" + f.readAll();
    // Integer division makes the branches a binary tree: branch 1 joins N1 to N2, branch 2 joins
    // N2 to N3 and branch 3 joins N2 to N4. The later inserts cross these rows with k(j), j from 1
    // to 10, which gives the ten lines per branch.
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<32766) "
           "INSERT INTO DatosRamales SELECT i, 'N'||(i/2+1), 'N'||(i+1), 2.5, i%2, 0, 'ramal '||i, "
           "CASE i%14 WHEN 0 THEN '1/2' WHEN 1 THEN '3/4' WHEN 2 THEN '1' WHEN 3 THEN '1 1/4' WHEN 4 THEN '1 1/2' "
           "WHEN 5 THEN '2' WHEN 6 THEN '2 1/2' WHEN 7 THEN '3' WHEN 8 THEN '4' WHEN 9 THEN '5' WHEN 10 THEN '6' "
           "WHEN 11 THEN '8' WHEN 12 THEN '10' ELSE '12' END, "
           "CASE WHEN i%3=0 THEN 'REDUCCIÓN DE  1\"  a  3/4\"' ELSE NULL END, 10, 10 FROM n;"
           "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j+1 FROM k WHERE j<10) "
           "INSERT INTO DatosPiezas SELECT Numero, (Numero+j)%25, 'PIEZA '||((Numero+j)%40), 1.5, 1+j%3, j "
           "FROM DatosRamales, k;"
           "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j+1 FROM k WHERE j<10) "
           "INSERT INTO DatosConexiones SELECT Numero, 1+(Numero+j)%16, 'CONEXION '||((Numero+j)%16), 0.6, 1, j%2, j "
           "FROM DatosRamales, k;";
    // Positions 2, 4, 6, 8 and 10 go, so 163,830 of the 327,660 fitting lines remain.
    if (borrar) sql += "DELETE FROM DatosConexiones WHERE Posicion%2=0;";
    sql += "COMMIT;";
    sqlite3* db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    char* e = nullptr;
    // Execution stops at the first failing statement; aborting keeps a half-built project from
    // being measured.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &e) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", e);
        std::abort();
    }
    sqlite3_close(db);
    return ruta;
}

void BM_CompactarProyecto(benchmark::State& state) {
    QTemporaryDir dir;
    // Built once before the loop, so its cost stays out of the timing and the three iterations
    // work on the same file.
    const QString ruta = CrearProyecto(dir, true);
    EstadoBasesDatos estado;
    for (auto _ : state) {
        const ResultadoCompactacion r = RepareYCompacte(estado, ruta);
        if (!r.Correcto) state.SkipWithError(r.Descripcion.toUtf8().constData());
    }
    state.counters["ramales"] = 32766;
}
BENCHMARK(BM_CompactarProyecto)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputosSinPantalla(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ruta = CrearProyecto(dir, false);
    // Declared after `dir`, so it is destroyed before the directory is removed.
    Conexion base;
    base.Abrir(ruta);
    for (auto _ : state) benchmark::DoNotOptimize(CalculeComputos(base));
}
BENCHMARK(BM_ComputosSinPantalla)->Unit(benchmark::kMillisecond)->Iterations(3);

// The take-off screen opening: the four queries and the four grids filled.
void BM_PantallaComputos(benchmark::State& state) {
    QTemporaryDir dir;
    ModeloProyecto& m = Proyecto();
    // The path has to be set first, because AbrirBaseProyecto receives nothing but the model.
    m.Archivo.Ruta = CrearProyecto(dir, false);
    AbrirBaseProyecto(m);
    int filas = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so both count in the time. It takes no arguments
        // and is never shown; the row counts are read straight after construction.
        Computos c;
        filas = c.Spread1->MaxRows() + c.Spread2->MaxRows() + c.Spread3->MaxRows() + c.Spread4->MaxRows();
    }
    state.counters["filas"] = filas;
    // The model outlives this function, so its database is closed here, before `dir` deletes the
    // file under it.
    m.Archivo.Base().Cerrar();
}
BENCHMARK(BM_PantallaComputos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this must come first; it replaces
    // a value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
