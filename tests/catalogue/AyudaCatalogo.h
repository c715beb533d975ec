// AyudaCatalogo.h — support of the catalogue tests: a data folder of its own
// with a catalogue file copied from the program's template and opened in a
// database state of the test's own, direct reads and writes of the file that
// bypass the code under test, and small pictures.
#pragma once

#include "catalogue/Catalogo.h"
#include "platform/Entorno.h"
#include "store/BaseDatosCatalogo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sqlite3.h>

namespace orv::pruebas {

inline QByteArray BytesBmp(const QColor& color, int ancho = 8, int alto = 6) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

inline QByteArray BytesJpeg(const QColor& color) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return bytes;
}

class CatalogoPrueba : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("BDatos"));
        QDir(dir_.path()).mkpath(QStringLiteral("Temporales"));
        QDir(dir_.path()).mkpath(QStringLiteral("Fotos"));
        ruta = QDir(dir_.path()).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        Entorno& e = ElEntorno();
        e.DirectorioDatos = dir_.path();
        e.DirectorioTemporales = QDir(dir_.path()).filePath(QStringLiteral("Temporales"));
        e.SeparadorDecimal = QLatin1Char('.');
        e.SeparadorMiles = QLatin1Char(',');
        Catalogo() = EstadoCatalogo{};
        ASSERT_EQ(Filas(QStringLiteral("SELECT count(*), max(ClavePieza) FROM Piezas")),
                  QStringList{QStringLiteral("%1|%1").arg(PiezasPlantilla)});
    }
    void TearDown() override { Cierre(); }

    // The fixtures of the template as shipped: 1 to 21 fixed, then entry 22
    // of its own; an entry a test adds takes key 23 (the key proposed for a
    // new entry) and the places after it.
    static constexpr int PiezasPlantilla = 22;

    void Abra() {
        AbrirBaseCatalogo(bases, ruta);
        AbrirTablaPiezas(bases);
        AbrirTablaConexiones(bases);
    }
    void Cierre() {
        bases.TablaPiezas.Cerrar();
        bases.TablaConexiones.Cerrar();
        bases.BaseCatalogo.Cerrar();
    }
    QString Datos() const { return dir_.path(); }

    // ---- the file, read and written directly ----
    void Sql(const QString& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
        // The screen's picture reader may be reading on its thread: the
        // write waits for it as another program's would.
        sqlite3_busy_timeout(db, 10000);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        const std::string motivo = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << motivo;
    }
    void InserteFoto(const char* tabla, int clave, const QString& nombre, const QByteArray& foto) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
        // The screen's picture reader may be reading on its thread: the
        // write waits for it as another program's would.
        sqlite3_busy_timeout(db, 10000);
        const QByteArray sql = QByteArray("INSERT INTO ") + tabla +
                               (QByteArray(tabla) == "Piezas" ? " VALUES (?1, ?2, 1, 1, 2, 2, 1, ?3)"
                                                              : " VALUES (?1, ?2, 1.5, 0, 1, ?3)");
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), SQLITE_OK);
        sqlite3_bind_int(s, 1, clave);
        const QByteArray n = nombre.toUtf8();
        sqlite3_bind_text(s, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        if (foto.isNull())
            sqlite3_bind_null(s, 3);
        else
            sqlite3_bind_blob(s, 3, foto.constData(), foto.size(), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_DONE);
    }
    // Rows as "a|b|c" (Null as "<null>", blobs as "<blob n>").
    QStringList Filas(const QString& sql) const {
        QStringList r;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return {QStringLiteral("<no se abre>")};
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            r << QStringLiteral("<error>");
        } else {
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList c;
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    switch (sqlite3_column_type(s, i)) {
                    case SQLITE_NULL: c << QStringLiteral("<null>"); break;
                    case SQLITE_BLOB: c << QStringLiteral("<blob %1>").arg(sqlite3_column_bytes(s, i)); break;
                    default: c << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
                    }
                }
                r << c.join(QLatin1Char('|'));
            }
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return r;
    }
    QByteArray Blob(const QString& sql) const {
        QByteArray r;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_BLOB)
                r = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return r;
    }
    // Every write of the table fails from now on, as a full disk would.
    void FalleEscrituras(const char* tabla) const {
        for (const char* q : {"INSERT", "UPDATE", "DELETE"})
            Sql(QStringLiteral("CREATE TRIGGER falla_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                    .arg(QString::fromLatin1(tabla), QString::fromLatin1(q)));
    }

    EstadoBasesDatos bases;
    QString ruta;

private:
    QTemporaryDir dir_;
};

}  // namespace orv::pruebas
