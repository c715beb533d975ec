// The reasons of failures are told in Spanish: the database engine's real
// failures (a file another program holds locked, a read-only disk, a full
// disk, a missing table, a repeated key, a file that is no database...),
// every result code the engine has, every system error and Qt's file
// errors.  None of them lets the engine's, the system's or Qt's English
// text through.
#include "ProcesoHijo.h"
#include "../store/AyudaPruebas.h"

#include "platform/BaseDatos.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <locale.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

// The message of a statement that fails on the file, or of the opening.
QString FalloDe(const QString& ruta, const QString& sql) {
    Conexion c;
    if (!c.Abrir(ruta)) return c.UltimoError();
    if (c.Ejecutar(sql)) return QStringLiteral("(sin fallo)");
    return c.UltimoError();
}

// Where the failure is met: in this process (a file another program holds
// locked is held by a second connection of this one), or in a child process
// on a full disk or a read-only disk.
enum class Condicion { Ninguna, Bloqueado, DiscoLleno, CarpetaSoloLectura };

struct CasoMotor {
    const char* nombre;
    Condicion condicion;
    const char* sql;       // empty: the opening alone
    const char* motivo;    // the message starts with it
    const char* detalle;   // its detail line holds it
    const char* ingles;    // the engine's own text, never shown
};

}  // namespace

TEST(MotivosBaseDatos, RealFailuresOfTheEngineAreToldInSpanish) {
    const CasoMotor casos[] = {
        {"locked by another program", Condicion::Bloqueado, "", "El archivo está bloqueado por otro programa.",
         "otro programa lo tiene abierto para escribir en él", "database is locked"},
        {"missing table", Condicion::Ninguna, "SELECT * FROM Ausente", "Error en la base de datos.",
         "no existe la tabla Ausente", "no such table"},
        {"missing field", Condicion::Ninguna, "INSERT INTO t (b) VALUES (1)", "Error en la base de datos.",
         "la tabla t no tiene el campo b", "has no column"},
        {"repeated key", Condicion::Ninguna, "INSERT INTO t (a) VALUES (1)", "Un dato no cumple una regla del archivo.",
         "el valor de t.a está repetido", "UNIQUE constraint failed"},
        {"statement written wrong", Condicion::Ninguna, "SELEC a FROM t", "Error en la base de datos.",
         "la sentencia está mal escrita cerca de «SELEC»", "syntax error"},
        {"read-only disk", Condicion::CarpetaSoloLectura, "INSERT INTO t (a) VALUES (2)",
         "El archivo es de solo lectura: no se puede escribir en él.", "el archivo, su carpeta o el disco no permiten escribir",
         "attempt to write a readonly database"},
        {"full disk", Condicion::DiscoLleno, "INSERT INTO t (a) VALUES (zeroblob(200000))",
         "Error de lectura o escritura en el disco.", "falló una escritura en el disco: el archivo excede el tamaño permitido",
         "disk I/O error"},
    };
    for (const CasoMotor& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("obra.plm"));
        orv::pruebas::Ejecutar(ruta, "CREATE TABLE t (a UNIQUE); INSERT INTO t VALUES (1);");
        const QString sql = QString::fromUtf8(caso.sql);
        const auto provoque = [&ruta, &sql] { return FalloDe(ruta, sql.isEmpty() ? QStringLiteral("SELECT 1") : sql); };
        std::optional<QString> mensaje;
        switch (caso.condicion) {
        case Condicion::Ninguna: mensaje = provoque(); break;
        case Condicion::Bloqueado: {
            sqlite3* otro = nullptr;
            ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &otro), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (5);", nullptr, nullptr, nullptr), SQLITE_OK);
            mensaje = provoque();
            sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(otro);
            break;
        }
        case Condicion::DiscoLleno: mensaje = ConDiscoLleno(64 * 1024, provoque); break;
        case Condicion::CarpetaSoloLectura: mensaje = ConCarpetaSoloLectura(dir.path(), provoque); break;
        }
        if (!mensaje) {
            std::printf("(%s: not run, the system gives no mount namespace for a read-only folder)\n", caso.nombre);
            continue;
        }
        EXPECT_TRUE(mensaje->startsWith(QString::fromUtf8(caso.motivo))) << mensaje->toStdString();
        EXPECT_TRUE(mensaje->contains(QStringLiteral("\nDetalle: ") + QString::fromUtf8(caso.detalle)))
            << mensaje->toStdString();
        EXPECT_FALSE(mensaje->contains(QString::fromUtf8(caso.ingles), Qt::CaseInsensitive)) << mensaje->toStdString();
    }
}

// Every result code the engine has, primary and extended, with the engine's
// own text for it: a Spanish reason first, and never that text.
TEST(MotivosBaseDatos, NoResultCodeLetsTheEnginesEnglishThrough) {
    std::vector<int> codigos;
    for (int primario = 1; primario <= 28; ++primario) {
        codigos.push_back(primario);
        for (int n = 1; n < 64; ++n) {
            const int extendido = primario | (n << 8);
            // Extended codes the engine knows have a text of their own or
            // their primary's; the rest are not codes at all.
            if (std::strcmp(sqlite3_errstr(extendido), "unknown error") != 0) codigos.push_back(extendido);
        }
    }
    for (const int codigo : codigos) {
        SCOPED_TRACE(codigo);
        const QString ingles = QString::fromUtf8(sqlite3_errstr(codigo));
        const QString m = MotivoBaseDatos(codigo, ingles);
        EXPECT_EQ(m.section(QLatin1Char('\n'), 0, 0), MotivoCodigoBaseDatos(codigo));
        EXPECT_FALSE(m.contains(ingles, Qt::CaseInsensitive)) << m.toStdString();
        if (m.contains(QLatin1Char('\n'))) {
            EXPECT_TRUE(m.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Detalle: ")));
        }
    }
    // The named codes of the table of reasons.
    const std::pair<int, const char*> motivos[] = {
        {SQLITE_BUSY_TIMEOUT, "El archivo está bloqueado por otro programa.\nDetalle: se agotó la espera del bloqueo"},
        {SQLITE_READONLY_DBMOVED, "El archivo fue movido o eliminado desde que se abrió."},
        {SQLITE_CONSTRAINT_NOTNULL, "Un dato no cumple una regla del archivo.\nDetalle: un campo obligatorio quedó vacío"},
        {SQLITE_NOTADB, "El archivo no es una base de datos."},
        {SQLITE_FULL, "El disco está lleno."},
        {SQLITE_CORRUPT_INDEX, "El archivo está dañado.\nDetalle: un índice del archivo está dañado"},
    };
    for (const auto& [codigo, texto] : motivos)
        EXPECT_EQ(MotivoBaseDatos(codigo, QString::fromUtf8(sqlite3_errstr(codigo))), QString::fromUtf8(texto));
    // The system's error met on the disk follows what the engine says.
    EXPECT_EQ(MotivoBaseDatos(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"), ENOENT),
              QStringLiteral("No se puede abrir el archivo.\nDetalle: el archivo o su carpeta no existe"));
    EXPECT_EQ(MotivoBaseDatos(SQLITE_IOERR_FSYNC, QStringLiteral("disk I/O error"), EIO),
              QStringLiteral("Error de lectura o escritura en el disco.\n"
                             "Detalle: no se pudo asegurar en el disco lo escrito: error de lectura o escritura en el disco"));
}

TEST(MotivosSistema, EverySystemErrorHasASpanishReason) {
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    for (int e = 1; e < 134; ++e) {
        SCOPED_TRACE(e);
        const QString ingles = QString::fromUtf8(::strerror_l(e, c));
        const QString motivo = TextoErrorSistema(e);
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_NE(motivo.compare(ingles, Qt::CaseInsensitive), 0) << motivo.toStdString();
        // Qt words the same errors its own way.
        EXPECT_NE(motivo.compare(qt_error_string(e), Qt::CaseInsensitive), 0) << motivo.toStdString();
    }
    ::freelocale(c);
    EXPECT_EQ(TextoErrorSistema(ELOOP), QStringLiteral("los enlaces simbólicos de la ruta forman un ciclo"));
    EXPECT_EQ(TextoErrorSistema(EROFS), QStringLiteral("el disco es de solo lectura"));
}

// Qt's file errors are told by the system's error Qt met.
TEST(MotivosSistema, QtFileErrorsAreToldInSpanish) {
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("no existe/x.txt")));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(TextoErrorArchivo(f), QStringLiteral("el archivo o su carpeta no existe"));
    }
    {
        QFile f(dir.path());
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(TextoErrorArchivo(f), QStringLiteral("la ruta es una carpeta, no un archivo"));
    }
    const QString ruta = dir.filePath(QStringLiteral("grande.dat"));
    const std::optional<QString> lleno = ConDiscoLleno(1000, [&ruta] {
        // Written straight through: the write that meets the limit fails
        // with the system's error (a buffered file tells Qt's flush no more
        // than that it failed).
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return QStringLiteral("(no se abrió)");
        qint64 n = 0;
        for (int i = 0; i < 10 && (n = f.write(QByteArray(800, 'x'))) > 0; ++i) {}
        if (n > 0) return QStringLiteral("(se escribió)");
        return TextoErrorArchivo(f);
    });
    ASSERT_TRUE(lleno.has_value());
    EXPECT_EQ(*lleno, QStringLiteral("el archivo excede el tamaño permitido"));
    const std::optional<QString> soloLectura = ConCarpetaSoloLectura(dir.path(), [&ruta] {
        QFile f(ruta + QStringLiteral(".nuevo"));
        if (f.open(QIODevice::WriteOnly)) return QStringLiteral("(se abrió)");
        return TextoErrorArchivo(f);
    });
    if (!soloLectura) GTEST_SKIP() << "the system gives no mount namespace for a read-only folder";
    EXPECT_EQ(*soloLectura, QStringLiteral("el disco es de solo lectura"));
}
