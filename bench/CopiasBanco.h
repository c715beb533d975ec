// CopiasBanco.h — what the benches of a copy into a database file share: a
// folder of the run, the program's templates copied there writable, a
// fresh copy of the file copied into for each iteration, the engine's own
// copy (another file attached, one script) as the yardstick, and the run
// of the benchmarks with the environment's folders in the run's folder.
#pragma once

#include "CorridaBanco.h"
#include "platform/Entorno.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

namespace orv::banco {

// The folder of the run, gone with it.
inline QTemporaryDir& CarpetaBanco() {
    static QTemporaryDir d;
    return d;
}

// The program's template Imagen/<plantilla> copied to `ruta`, writable.
inline void CopiePlantillaBanco(const char* plantilla, const QString& ruta) {
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QLatin1String(plantilla), ruta)) std::abort();
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
}

// `ruta` made afresh as a writable copy of `vacio`, the last one and its
// journal gone (its size and the page cache are not what is measured).
inline void CopiaNueva(const QString& vacio, const QString& ruta) {
    QFile::remove(ruta);
    QFile::remove(ruta + QStringLiteral("-journal"));
    if (!QFile::copy(vacio, ruta)) std::abort();
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
}

// The engine's own copy, as its shell does it, once an iteration:
// `destino` made afresh from `vacio` and opened through the C API (not
// timed), then `otra` attached by the statement `adjunte` (its path bound
// as ?1) and the script `guion` run, all timed.
inline void CopiasDelMotor(benchmark::State& state, const QString& vacio, const QString& destino, const QString& otra,
                           const char* adjunte, const char* guion) {
    for (auto _ : state) {
        state.PauseTiming();
        CopiaNueva(vacio, destino);
        sqlite3* db = nullptr;
        if (sqlite3_open(destino.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
        state.ResumeTiming();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, adjunte, -1, &st, nullptr);
        const QByteArray ruta = otra.toUtf8();
        sqlite3_bind_text(st, 1, ruta.constData(), static_cast<int>(ruta.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_finalize(st);
        if (sqlite3_exec(db, guion, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
    }
}

// The benchmarks run with the environment's data and temporary folders in
// the run's folder (the application made by the caller).
inline int CorraBancos(int argc, char** argv) {
    ElEntorno().DirectorioDatos = CarpetaBanco().path();
    ElEntorno().DirectorioTemporales = CarpetaBanco().path();
    return CorraLosBancos(argc, argv);
}

}  // namespace orv::banco
