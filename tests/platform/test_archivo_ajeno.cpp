// Database files that someone else made: views and triggers under the
// program's names, a query that never ends, and the engine's failures told
// in Spanish.
#include "BaseDirecta.h"
#include "platform/BaseDatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

using namespace orv;
using orv::pruebas::Contar;
using orv::pruebas::CrearBase;

TEST(ArchivoAjeno, ViewsAndTriggersUnderTheProgramsNamesAreFound) {
    QTemporaryDir dir;
    struct Caso {
        const char* sql;
        bool propias;        // only real tables under the names asked for
        const char* palabra; // in the reason
    } casos[] = {
        {"CREATE TABLE Ramales (a); CREATE TABLE Otra (b);", true, ""},
        {"CREATE TABLE Base (a); CREATE VIEW Ramales AS SELECT a FROM Base;", false, "vista"},
        {"CREATE TABLE Ramales (a); CREATE TABLE Log (x);"
         "CREATE TRIGGER t AFTER INSERT ON ramales BEGIN INSERT INTO Log VALUES (1); END;",
         false, "disparador"},
        // Names the program never reads stay allowed.
        {"CREATE TABLE Ramales (a); CREATE TABLE Log (x); CREATE VIEW Extra AS SELECT 1;"
         "CREATE TRIGGER t AFTER INSERT ON Log BEGIN SELECT 1; END;",
         true, ""},
    };
    int k = 0;
    for (const Caso& caso : casos) {
        const QString ruta = dir.filePath(QStringLiteral("a%1.plm").arg(++k));
        ASSERT_TRUE(CrearBase(ruta, caso.sql));
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        QString motivo;
        EXPECT_EQ(c.SoloTablasPropias({QStringLiteral("Ramales")}, &motivo), caso.propias) << caso.sql;
        EXPECT_TRUE(motivo.contains(QLatin1String(caso.palabra))) << motivo.toStdString();
    }
    // With no list every name of the file counts.
    Conexion c;
    ASSERT_TRUE(c.Abrir(dir.filePath(QStringLiteral("a4.plm"))));
    EXPECT_FALSE(c.SoloTablasPropias({}));
}

TEST(ArchivoAjeno, EndlessQueryIsInterruptedWithASpanishReason) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("sin-fin.plm"));
    ASSERT_TRUE(CrearBase(ruta,
              "CREATE VIEW Ramales AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
              "SELECT count(*) AS n FROM r;"));
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    c.LimitarPasos(2'000'000);   // a small budget keeps the test short
    Recordset r;
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("Ramales")));
    EXPECT_TRUE(r.UltimoError().contains(QStringLiteral("demasiado trabajo"))) << r.UltimoError().toStdString();
    Sentencia q;
    ASSERT_TRUE(q.Preparar(c, QStringLiteral("SELECT * FROM Ramales")));
    EXPECT_FALSE(q.Siguiente());
    EXPECT_TRUE(q.UltimoError().contains(QStringLiteral("demasiado trabajo")));
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("CREATE TABLE t AS SELECT * FROM Ramales")));
    EXPECT_TRUE(c.UltimoError().contains(QStringLiteral("demasiado trabajo")));
    // The budget is per statement: ordinary work goes on afterwards.
    EXPECT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE t (a)")));
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO t VALUES (?1)"), {i}));
    EXPECT_EQ(Contar(c, QStringLiteral("t")), 200);
}

TEST(ArchivoAjeno, CommonFailuresGiveASpanishReasonAndTheEnginesTextInSpanish) {
    QTemporaryDir dir;
    // Not a database.
    const QString texto = dir.filePath(QStringLiteral("texto.plm"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Conexion c;
    EXPECT_FALSE(c.Abrir(texto));
    EXPECT_TRUE(c.UltimoError().startsWith(QStringLiteral("El archivo no es una base de datos."))) << c.UltimoError().toStdString();
    EXPECT_EQ(c.UltimoError(), QStringLiteral("El archivo no es una base de datos."));

    // Read-only file.
    const QString ruta = dir.filePath(QStringLiteral("solo.plm"));
    ASSERT_TRUE(CrearBase(ruta, "CREATE TABLE t (a);"));
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    Conexion l;
    ASSERT_TRUE(l.Abrir(ruta));
    if (!l.Ejecutar(QStringLiteral("INSERT INTO t VALUES (1)"))) {   // root writes anyway
        EXPECT_TRUE(l.UltimoError().startsWith(QStringLiteral("El archivo es de solo lectura")))
            << l.UltimoError().toStdString();
        EXPECT_TRUE(l.UltimoError().contains(QStringLiteral("\nDetalle: el archivo, su carpeta o el disco no permiten escribir")));
        EXPECT_FALSE(l.UltimoError().contains(QStringLiteral("readonly")));
    }

    // The table of reasons.
    const std::pair<int, const char*> motivos[] = {
        {SQLITE_FULL, "El disco está lleno."},
        {SQLITE_BUSY, "El archivo está bloqueado por otro programa."},
        {SQLITE_LOCKED, "El archivo está bloqueado por otro programa."},
        {SQLITE_CORRUPT, "El archivo está dañado."},
        {SQLITE_IOERR_WRITE, "Error de lectura o escritura en el disco."},
        {SQLITE_READONLY_DBMOVED, "El archivo fue movido o eliminado desde que se abrió."},
    };
    // A text of the engine that is not known is not shown: the reason and
    // what the code itself adds are.
    for (const auto& [codigo, motivo] : motivos) {
        const QString m = MotivoBaseDatos(codigo, QStringLiteral("some English text"));
        EXPECT_EQ(m.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(motivo));
        EXPECT_FALSE(m.contains(QStringLiteral("English"))) << m.toStdString();
    }
}
