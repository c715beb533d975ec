// Helpers of the store tests: project files built from the template's SQL
// text, and direct reads of a file that bypass the code under test.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <sqlite3.h>

namespace orv::pruebas {

inline QByteArray LeerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline QByteArray Huella(const QString& ruta) {
    return QCryptographicHash::hash(LeerArchivo(ruta), QCryptographicHash::Sha256);
}

// Runs SQL text on a file through the engine directly (creating the file).
inline void Ejecutar(const QString& ruta, const QByteArray& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    const std::string motivo = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << motivo << "\n" << sql.constData();
}

// An empty project file made from resources/proyecto/esquema.sql, the text
// the program's template is generated from.
inline void CrearProyectoVacio(const QString& ruta) {
    const QByteArray esquema = LeerArchivo(QStringLiteral(ORV_SOURCE_DIR "/resources/proyecto/esquema.sql"));
    ASSERT_FALSE(esquema.isEmpty());
    Ejecutar(ruta, "BEGIN;\n" + esquema + "\nCOMMIT;");
}

// Rows of a query as text lines ("a|b|c", Null as "<null>"), read directly.
inline QStringList Filas(const QString& ruta, const char* sql) {
    QStringList r;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<no se abre>")};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        r << QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return r;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList c;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_NULL) c << QStringLiteral("<null>");
            else c << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        }
        r << c.join(QLatin1Char('|'));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return r;
}

}  // namespace orv::pruebas
