// BaseDirecta.h — database files made through the engine directly, and
// rows counted through the program's own connection, for the tests of the
// database layer.
#pragma once

#include "platform/BaseDatos.h"

#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orv::pruebas {

// Creates a database file with the given SQL, through the engine directly.
inline void CrearBase(const QString& ruta, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// The rows of `tabla`; -1 when they cannot be counted.
inline qlonglong Contar(Conexion& c, const QString& tabla) {
    Recordset r;
    if (!r.Abrir(c, QStringLiteral("SELECT count(*) AS n FROM ") + tabla)) return -1;
    return r.Campo(QStringLiteral("n")).toLongLong();
}

}  // namespace orv::pruebas
