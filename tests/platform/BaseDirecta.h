// BaseDirecta.h — database files made through the engine directly, and
// rows counted through the program's own connection, for the tests of the
// database layer.
#pragma once

#include "platform/BaseDatos.h"

#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orv::pruebas {

// Creates a database file with the given SQL, through the engine directly;
// false, with the engine's reason told, when it could not (the caller
// stops: ASSERT_TRUE(CrearBase(...))).
[[nodiscard]] inline bool CrearBase(const QString& ruta, const char* sql) {
    sqlite3* db = nullptr;
    const int abierta = sqlite3_open(ruta.toUtf8().constData(), &db);
    char* err = nullptr;
    const int rc = abierta == SQLITE_OK ? sqlite3_exec(db, sql, nullptr, nullptr, &err) : abierta;
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    sqlite3_close(db);   // also the handle of a file that did not open
    return rc == SQLITE_OK;
}

// The rows of `tabla`; -1 when they cannot be counted.
inline qlonglong Contar(Conexion& c, const QString& tabla) {
    Recordset r;
    if (!r.Abrir(c, QStringLiteral("SELECT count(*) AS n FROM ") + tabla)) return -1;
    return r.Campo(QStringLiteral("n")).toLongLong();
}

}  // namespace orv::pruebas
