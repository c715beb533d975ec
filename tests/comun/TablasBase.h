// A database file read back whole, table by table and row by row (every
// value by its storage class and bytes, a real by its bits), and two such
// readings compared: how a test proves that a file holds what was written,
// whatever the engine's own header bytes say.
#pragma once

#include "ImpresionQt.h"
#include "NumerosExactos.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::pruebas {

// Every value of a row: its storage class and its bytes (a real by its bits).
using Fila = std::vector<std::pair<int, QByteArray>>;
// Every table's rows by its name, and its columns' names in their order
// (for saying where two readings differ).
struct Tablas : std::map<QString, std::vector<Fila>> {
    std::map<QString, QStringList> Columnas;
};

// Every table of the database file `ruta` and its rows in the order they
// are stored.
inline Tablas LeaTablas(const QString& ruta) {
    Tablas t;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << ruta.toStdString();
        return t;
    }
    QStringList nombres;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                           &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    for (const QString& nombre : nombres) {
        auto& filas = t[nombre];
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = ("SELECT * FROM \"" + nombre + "\" ORDER BY rowid").toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            continue;
        }
        QStringList& columnas = t.Columnas[nombre];
        for (int k = 0; k < sqlite3_column_count(s); ++k) columnas << QString::fromUtf8(sqlite3_column_name(s, k));
        while (sqlite3_step(s) == SQLITE_ROW) {
            Fila f;
            for (int k = 0; k < sqlite3_column_count(s); ++k) {
                const int tipo = sqlite3_column_type(s, k);
                QByteArray b;
                if (tipo == SQLITE_INTEGER) {
                    b = QByteArray::number(static_cast<qlonglong>(sqlite3_column_int64(s, k)));
                } else if (tipo == SQLITE_FLOAT) {
                    const double d = sqlite3_column_double(s, k);
                    b.resize(sizeof d);
                    std::memcpy(b.data(), &d, sizeof d);
                } else if (tipo != SQLITE_NULL) {
                    const void* p = sqlite3_column_blob(s, k);
                    b = QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, k));
                }
                f.emplace_back(tipo, b);
            }
            filas.push_back(std::move(f));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return t;
}

// A value as a failing check prints it: an integer by its digits, a real
// by the shortest text that reads back as the same bits, a text quoted, a
// blob by its size.
inline std::string TextoValor(const std::pair<int, QByteArray>& v) {
    switch (v.first) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return "integer " + v.second.toStdString();
    case SQLITE_FLOAT: {
        double d = 0;
        if (v.second.size() != sizeof d) return "real of " + std::to_string(v.second.size()) + " bytes";
        std::memcpy(&d, v.second.constData(), sizeof d);
        return "real " + TextoExacto(d);
    }
    case SQLITE_TEXT: return "text " + ::testing::PrintToString(QString::fromUtf8(v.second));
    default: return "blob of " + std::to_string(v.second.size()) + " bytes";
    }
}

// Where row `r` (from 0) of table `tabla` differs: the first field that
// differs, by its name, with both values; empty when the rows are the same.
inline std::string DiferenciaFila(const Tablas& esperado, const QString& tabla, std::size_t r, const Fila& escrita,
                                  const Fila& esperada) {
    if (escrita == esperada) return {};
    std::string que = "row " + std::to_string(r + 1);
    if (escrita.size() != esperada.size())
        return que + ": " + std::to_string(escrita.size()) + " fields written, " + std::to_string(esperada.size()) +
               " expected";
    for (std::size_t k = 0; k < esperada.size(); ++k) {
        if (escrita[k] == esperada[k]) continue;
        const auto c = esperado.Columnas.find(tabla);
        const bool nombrada = c != esperado.Columnas.end() && k < static_cast<std::size_t>(c->second.size());
        que += ", field " +
               (nombrada ? "\"" + c->second[static_cast<qsizetype>(k)].toStdString() + "\"" : std::to_string(k + 1)) +
               ": written " + TextoValor(escrita[k]) + ", expected " + TextoValor(esperada[k]);
        if (escrita[k].first == esperada[k].first && escrita[k].first == SQLITE_BLOB)
            que += "; " + PrimeraDiferencia(escrita[k].second, esperada[k].second);
        return que;
    }
    return que;
}

inline void CompareTablas(const Tablas& escrito, const Tablas& esperado) {
    QStringList a, b;
    for (const auto& [n, f] : escrito) a << n;
    for (const auto& [n, f] : esperado) b << n;
    EXPECT_EQ(a, b);
    for (const auto& [nombre, filas] : esperado) {
        SCOPED_TRACE(nombre.toStdString());
        const auto it = escrito.find(nombre);
        if (it == escrito.end()) continue;
        ASSERT_EQ(it->second.size(), filas.size());
        for (std::size_t r = 0; r < filas.size(); ++r) {
            const std::string diferencia = DiferenciaFila(esperado, nombre, r, it->second[r], filas[r]);
            EXPECT_TRUE(diferencia.empty()) << diferencia;
        }
    }
}

}  // namespace orv::pruebas
