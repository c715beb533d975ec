/*
 * Real SQLite files in temporary directories are opened, read, changed and closed through the
 * connection, the recordset, the prepared statement and the batch insertion. CrearBase prepares a
 * file's contents, a Conexion opens it, and the other objects work through that connection. What
 * they wrote is then read back by a second recordset or by Contar, so that a value held in memory
 * is not taken for one stored. Many tests depend on the order of their steps: the cursor, pending
 * edits and open transactions carry over from one check to the next.
 */
#include "BaseDirecta.h"
#include "platform/BaseDatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <vector>

using namespace orv;
using orv::pruebas::Contar;
using orv::pruebas::CrearBase;

namespace {

// Fixture with one small database opened before each test. The keys are stored in the order 3, 1,
// 2, so a plain table read and a read sorted by key give different rows at the same position. One
// Foto is a blob and two are Null, and the second table's name and columns need quoting or hold
// letters outside ASCII.
class BaseDatosTest : public ::testing::Test {
protected:
    // The assertions here are fatal: if the directory, the file or the connection fails,
    // googletest skips the body of the test instead of running it on a closed connection.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ruta = dir.filePath(QStringLiteral("prueba.plm"));
        ASSERT_TRUE(CrearBase(ruta,
                  "CREATE TABLE Piezas (ClavePieza INTEGER, Descripcion TEXT, Unidades REAL, Foto BLOB);"
                  "INSERT INTO Piezas VALUES (3, 'Lavamanos', 1.5, NULL);"
                  "INSERT INTO Piezas VALUES (1, 'Inodoro', 3.0, NULL);"
                  "INSERT INTO Piezas VALUES (2, 'Ducha', 2.0, x'0102');"
                  "CREATE TABLE \"OpcionDiseño\" (\"Año\" INTEGER, [Nombre Largo] TEXT);"));
        ASSERT_TRUE(c.Abrir(ruta)) << c.UltimoError().toStdString();
    }
    // The directory is declared before the connection because members are destroyed in reverse
    // order: the connection goes first, and the folder is removed after it.
    QTemporaryDir dir;
    QString ruta;
    Conexion c;
};

}  // namespace

// SQLite's ordinary way of opening creates the file it does not find, so the absence of the file
// is checked after the failed opening and again after a CREATE TABLE on the closed connection. A
// recordset that could not open reports both Eof and Bof, so a loop over it runs zero times.
TEST(Conexion, MissingFileIsNotOpenAndNotCreated) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("no-existe.plm"));
    Conexion c;
    EXPECT_FALSE(c.Abrir(ruta));
    EXPECT_FALSE(c.EstaAbierta());
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("CREATE TABLE T (x)")));
    EXPECT_FALSE(QFileInfo::exists(ruta));
    Recordset r;
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("T")));
    EXPECT_FALSE(r.EstaAbierto());
    EXPECT_TRUE(r.Eof());
    EXPECT_TRUE(r.Bof());
    EXPECT_EQ(r.RecordCount(), 0);
    EXPECT_FALSE(c.IniciarTransaccion());
    EXPECT_FALSE(c.ExisteTabla(QStringLiteral("T")));
}

TEST(Conexion, RandomBytesAreNotADatabase) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("basura.plm"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 g(42);
    QByteArray bytes(70000, '\0');
    for (auto& b : bytes) b = static_cast<char>(g() & 0xFF);
    f.write(bytes);
    f.close();
    Conexion c;
    EXPECT_FALSE(c.Abrir(ruta));
    EXPECT_FALSE(c.EstaAbierta());
    EXPECT_FALSE(c.UltimoError().isEmpty());
    // The file is read again from disk: a refused opening must leave its 70000 bytes as they were,
    // with no header or page written over them.
    QFile g2(ruta);
    ASSERT_TRUE(g2.open(QIODevice::ReadOnly));
    EXPECT_EQ(g2.readAll(), bytes);   // untouched
}

TEST(Conexion, HeaderOfADatabaseFollowedByGarbage) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("roto.plm"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes("SQLite format 3");
    // The literal has 15 characters and the constructor stops at its terminator, so the zero byte
    // is appended by hand. That completes the 16 bytes with which an SQLite 3 file begins, and the
    // engine meets the garbage after the signature instead of at it.
    bytes.append('\0');
    std::mt19937 g(7);
    for (int i = 0; i < 8192; ++i) bytes.append(static_cast<char>(g() & 0xFF));
    f.write(bytes);
    f.close();
    Conexion c;
    c.Abrir(ruta);   // may or may not open; it must not crash
    Recordset r;
    r.Abrir(c, QStringLiteral("DatosGenerales"));
    // Whichever way the opening went, reading a table must end with a closed recordset: either
    // there is no connection or the pages cannot be read.
    EXPECT_FALSE(r.EstaAbierto());
}

TEST(Conexion, DirectoryIsNotADatabase) {
    QTemporaryDir dir;
    Conexion c;
    EXPECT_FALSE(c.Abrir(dir.path()));
    // SQLite itself takes an empty name as a request for a private temporary database and would
    // succeed, so the connection has to refuse it on its own.
    EXPECT_FALSE(c.Abrir(QString()));
}

TEST(Conexion, EmptyDatabaseOpens) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("vacia.plm"));
    // Setting user_version makes the engine write the first page. The file is then a real database
    // without tables, not a file of zero bytes.
    ASSERT_TRUE(CrearBase(ruta, "PRAGMA user_version=1;"));
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    EXPECT_FALSE(c.ExisteTabla(QStringLiteral("DatosGenerales")));
    Recordset r;
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("DatosGenerales")));
    EXPECT_FALSE(r.EstaAbierto());
}

TEST(Conexion, DefensiveAndUntrustedSchema) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("t.plm"));
    ASSERT_TRUE(CrearBase(ruta, "CREATE TABLE T (x);"));
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    sqlite3* db = c.Manejador();
    int v = -1;
    // With -1 as the new value the call changes nothing and writes the current setting into v.
    // Starting v at -1 means that a call that failed to answer could not pass for 0 or 1.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &v);
    EXPECT_EQ(v, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &v);
    EXPECT_EQ(v, 0);
    // Defensive mode refuses what would corrupt the file.
    c.Ejecutar(QStringLiteral("PRAGMA writable_schema=ON"));
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("UPDATE sqlite_master SET sql='x' WHERE name='T'")));
}

TEST(Conexion, UntrustedTriggerCannotCallAnUnsafeFunction) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("t.plm"));
    // The trigger names a function that does not exist yet. SQLite resolves it when the trigger is
    // used and not when it is created, so the file can be built before any connection knows the
    // function.
    ASSERT_TRUE(CrearBase(ruta,
              "CREATE TABLE T (x); CREATE TABLE Registro (y);"
              "CREATE TRIGGER tr AFTER INSERT ON T BEGIN INSERT INTO Registro VALUES (peligrosa(NEW.x)); END;"));
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    // A function registered by the program, not marked innocuous, is refused
    // inside the file's own trigger.
    static int llamadas = 0;
    // The callback is a C function pointer, so its lambda can capture nothing and the counter has
    // to be static. It is set to zero here because a static keeps its value if the test is
    // repeated in the same process.
    llamadas = 0;
    sqlite3_create_function(
        c.Manejador(), "peligrosa", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { ++llamadas; sqlite3_result_int(ctx, 1); },
        nullptr, nullptr);
    // The refusal inside the trigger brings down the INSERT that fired it, so T stays empty as
    // well as Registro, and the counter shows that the function's body was not entered.
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("INSERT INTO T VALUES (?1)"), {Valor(1)}));
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(Contar(c, QStringLiteral("T")), 0);
    EXPECT_EQ(Contar(c, QStringLiteral("Registro")), 0);
}

// A copy of rows of one table into another: the rows land in the order
// given, each row's mark reaches the column expressions, and each row is
// heard once it is in.
TEST(Conexion, CopiesRowsInTheOrderGivenHearingEachAsItLands) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("a.plm"));
    ASSERT_TRUE(CrearBase(ruta, "CREATE TABLE S (a INTEGER, b TEXT); INSERT INTO S VALUES (10, 'x'), (20, 'y'), (30, 'z');"
                    "CREATE TABLE T (a INTEGER, b TEXT);"));
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    std::vector<std::size_t> oidos;
    // Each pair is a rowid of S and its mark; in the expressions p is the source row and f the
    // entry of the list. Rows 3, 1, 3, 2 hold 30, 10, 30, 20, and b is copied where the mark is
    // true, which gives "30 z", "10 -", "30 -", "20 y". Row 3 is asked for twice with different
    // marks, so the mark belongs to the entry and not to the row.
    ASSERT_TRUE(c.CopieFilas(QStringLiteral("main.S"), {{3, true}, {1, false}, {3, false}, {2, true}},
                             QStringLiteral("T"), {QStringLiteral("a"), QStringLiteral("b")},
                             {QStringLiteral("p.a"), QStringLiteral("CASE WHEN f.marca THEN p.b END")},
                             [&](std::size_t n) { oidos.push_back(n); }))
        << c.UltimoError().toStdString();
    // The listener is told the place of the row in the copy, counted from 1, and not the source
    // rowids 3, 1, 3, 2.
    EXPECT_EQ(oidos, (std::vector<std::size_t>{1, 2, 3, 4}));
    Recordset r;
    // The rowid gives the order of insertion, and coalesce turns Null into a dash so that a value
    // left out can be seen in the joined text.
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT a, coalesce(b, '-') AS b FROM T ORDER BY rowid")));
    QStringList filas;
    for (; !r.Eof(); r.MoveNext())
        filas << r.Campo(QStringLiteral("a")).toString() + QLatin1Char(' ') + r.Campo(QStringLiteral("b")).toString();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("30 z"), QStringLiteral("10 -"), QStringLiteral("30 -"),
                                  QStringLiteral("20 y")}));
}

// However the copy ends, the connection keeps no ear on the table: after a
// statement the engine refused halfway and after a listener that threw, a
// later insert into the same table calls nothing.
TEST(Conexion, ACopyLeavesNoListenerBehindWhenItFailsOrItsListenerThrows) {
    // The two ways in which a copy can end early; lanza chooses between them and also decides
    // which definition of T is used.
    struct Caso {
        const char* nombre;
        bool lanza;   // the listener throws at the first row; else the second row breaks a constraint
    };
    for (const Caso& caso : {Caso{"refused statement", false}, Caso{"listener throws", true}}) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("a.plm"));
        ASSERT_TRUE(CrearBase(ruta, "CREATE TABLE S (a INTEGER, b TEXT); INSERT INTO S VALUES (10, 'x'), (20, 'y'), (30, 'z');"
                        "CREATE TABLE T (a INTEGER, b TEXT NOT NULL);"));
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        int llamadas = 0;
        // The second entry is unmarked, so its b becomes Null. With T's NOT NULL the first row
        // lands and is heard, and the second stops the statement.
        const auto copie = [&] {
            return c.CopieFilas(QStringLiteral("S"), {{1, true}, {2, false}, {3, true}}, QStringLiteral("T"),
                                {QStringLiteral("a"), QStringLiteral("b")},
                                {QStringLiteral("p.a"), QStringLiteral("CASE WHEN f.marca THEN p.b END")},
                                [&](std::size_t) {
                                    ++llamadas;
                                    if (caso.lanza) throw std::runtime_error("basta");
                                });
        };
        if (caso.lanza) {
            // Its rows keep a value so that nothing but the listener stops the copy.
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE T")));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE T (a INTEGER, b TEXT)")));
            EXPECT_THROW(copie(), std::runtime_error);
        } else {
            EXPECT_FALSE(copie());
            EXPECT_FALSE(c.UltimoError().isEmpty());
            // The copy is one statement, so when the second row is refused the engine also undoes
            // the first, although the listener had already heard it.
            EXPECT_EQ(Contar(c, QStringLiteral("T")), 0);
        }
        // Both cases give exactly one call: in one the second row did not land, in the other the
        // exception at the first row ended the copy.
        EXPECT_EQ(llamadas, 1);
        // The engine holds no hook any more: taking it away gives back none
        // (and takes away one left behind, which the insert below would
        // otherwise call on a copy that is over).
        EXPECT_EQ(sqlite3_update_hook(c.Manejador(), nullptr, nullptr), nullptr);
        // A real insert after the failure: the counter must stay at 1, and the connection must
        // still accept work.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO T VALUES (?1, ?2)"), {Valor(40), Valor(QStringLiteral("w"))}));
        EXPECT_EQ(llamadas, 1);
    }
}

// Follows one cursor through its states on the stored order 3, 1, 2. Positions count from 1 and
// are 0 past the end, while field indexes count from 0. The checks share the cursor, so moving one
// of them changes what the later ones see.
TEST_F(BaseDatosTest, SnapshotOfATable) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    EXPECT_TRUE(r.EstaAbierto());
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_FALSE(r.Eof());
    EXPECT_FALSE(r.Bof());
    EXPECT_EQ(r.AbsolutePosition(), 1);
    EXPECT_EQ(r.Campos(), (QStringList{"ClavePieza", "Descripcion", "Unidades", "Foto"}));
    // Field names are found whatever their case.
    EXPECT_EQ(r.Campo(QStringLiteral("clavepieza")).toInt(), 3);
    EXPECT_EQ(r.Campo(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("Lavamanos"));
    EXPECT_TRUE(EsNulo(r.Campo(QStringLiteral("Foto"))));
    // An unknown field reads as Null, just as a stored Null does, so a caller that must tell them
    // apart has to ask TieneCampo.
    EXPECT_TRUE(EsNulo(r.Campo(QStringLiteral("NoExiste"))));
    EXPECT_TRUE(r.TieneCampo(QStringLiteral("unidades")));
    EXPECT_FALSE(r.TieneCampo(QStringLiteral("NoExiste")));
    // The value keeps the type the engine stored: 64-bit integer for INTEGER and double for REAL,
    // without passing through text.
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.Campo(QStringLiteral("Unidades")).typeId(), QMetaType::Double);
    r.MoveNext();
    r.MoveNext();
    EXPECT_EQ(r.Campo(QStringLiteral("Foto")).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(r.AbsolutePosition(), 3);
    r.MoveNext();
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(r.AbsolutePosition(), 0);
    EXPECT_TRUE(EsNulo(r.Campo(QStringLiteral("ClavePieza"))));
    r.MoveNext();   // stays on EOF
    EXPECT_TRUE(r.Eof());
    // Going back from past the end lands on the last row, position 3. Going back from the first
    // row sets Bof without setting Eof, and the next MoveNext returns to position 1.
    r.MovePrevious();
    EXPECT_EQ(r.AbsolutePosition(), 3);
    r.MoveFirst();
    r.MovePrevious();
    EXPECT_TRUE(r.Bof());
    EXPECT_FALSE(r.Eof());
    r.MoveNext();
    EXPECT_EQ(r.AbsolutePosition(), 1);
    r.MoveLast();
    // The last row is the last one stored, key 2, and not the highest key; position 2 is key 1 for
    // the same reason.
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 2);
    r.SetAbsolutePosition(2);
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 1);
    r.SetAbsolutePosition(9);   // out of range: stays
    EXPECT_EQ(r.AbsolutePosition(), 2);
    EXPECT_EQ(r.IndiceCampo(QStringLiteral("descripcion")), 1);
    EXPECT_EQ(r.Campo(1).toString(), QStringLiteral("Inodoro"));
    EXPECT_TRUE(EsNulo(r.Campo(9)));
    r.Cerrar();
    EXPECT_FALSE(r.EstaAbierto());
}

// A field left in the file (large pictures): the snapshot knows only
// whether it is Null; every read, an edit, an addition, a reader kept past
// moves, deletions and the connection's end give what the file holds.
TEST_F(BaseDatosTest, DeferredFieldIsReadFromTheFileWhenAskedFor) {
    // The two sources give the rows in different orders, sorted by key and as stored, so the row
    // with the picture is recognised by its key and not by its position. The deferred field is
    // asked for as "foto" and the table calls it "Foto".
    for (const QString& fuente : {QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza"), QStringLiteral("Piezas")}) {
        SCOPED_TRACE(fuente.toStdString());
        Recordset r;
        ASSERT_TRUE(r.Abrir(c, fuente, {QStringLiteral("foto")})) << r.UltimoError().toStdString();
        ASSERT_EQ(r.RecordCount(), 3);
        ASSERT_EQ(r.Campos(), QStringList({"ClavePieza", "Descripcion", "Unidades", "Foto"}));
        const int foto = r.IndiceCampo(QStringLiteral("Foto"));
        int conFoto = 0;
        for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
            const bool tiene = r.Campo(QStringLiteral("ClavePieza")).toInt() == 2;
            // CampoNulo answers for the deferred field without its contents, and must agree with
            // what a full read of the field returns.
            EXPECT_EQ(r.CampoNulo(foto), !tiene);
            EXPECT_EQ(EsNulo(r.Campo(foto)), !tiene);
            if (tiene) {
                ++conFoto;
                EXPECT_EQ(r.Campo(QStringLiteral("Foto")).toByteArray(), QByteArray("\x01\x02", 2));
            }
        }
        EXPECT_EQ(conFoto, 1);
    }
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza"), {QStringLiteral("Foto")}));
    const int foto = r.IndiceCampo(QStringLiteral("Foto"));
    auto lector = r.LectorCampo(2, foto);   // Ducha
    // An edit of another field keeps the picture; one of the picture writes it.
    r.SetAbsolutePosition(2);
    // While this edit is pending, the picture is read from the row under edit, which has no new
    // value for it. It must come from the file and not appear as Null, before Update and after it.
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("Descripcion"), QStringLiteral("Ducha 2")));
    EXPECT_EQ(r.Campo(foto).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_FALSE(r.CampoNulo(foto));
    ASSERT_TRUE(r.Update());
    EXPECT_EQ(r.Campo(foto).toByteArray(), QByteArray("\x01\x02", 2));
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("Foto"), QByteArray("abc")));
    ASSERT_TRUE(r.Update());
    EXPECT_EQ(r.Campo(foto).toByteArray(), QByteArray("abc"));
    // The reader was made before the picture changed and returns the new bytes, so it reads when
    // called and holds no copy from its creation.
    EXPECT_EQ(lector().toByteArray(), QByteArray("abc"));
    r.AddNew();
    r.AsignarCampo(QStringLiteral("ClavePieza"), 9);
    r.AsignarCampo(QStringLiteral("Foto"), QByteArray("nueva"));
    ASSERT_TRUE(r.Update());
    EXPECT_EQ(r.Campo(foto).toByteArray(), QByteArray("nueva"));
    // The reader stays sound: the row moved, then deleted, then the end.
    r.SetAbsolutePosition(1);
    // Deleting key 1 moves Ducha from position 2 to position 1. The reader still returns its
    // picture, so it follows the row and not the position; once that row is deleted too, it
    // returns Null.
    ASSERT_TRUE(r.Delete());
    EXPECT_EQ(lector().toByteArray(), QByteArray("abc"));
    r.SetAbsolutePosition(1);   // Ducha is now first
    ASSERT_TRUE(r.Delete());
    EXPECT_TRUE(EsNulo(lector()));
    // The last row is now the added one, key 9, whose picture is not Null. The Null read below
    // therefore comes from the closed connection and not from an empty field.
    auto otro = r.LectorCampo(r.RecordCount(), foto);
    r.Cerrar();
    c.Cerrar();
    EXPECT_TRUE(EsNulo(otro()));
}

// A source that is not the table's plain fields reads the field as usual.
TEST_F(BaseDatosTest, DeferredFieldOfAComputedSourceIsRead) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT ClavePieza, Foto, Unidades * 2 AS Doble FROM Piezas WHERE ClavePieza = 2"),
                        {QStringLiteral("Foto")}));
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.Campo(QStringLiteral("Foto")).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(r.Campo(QStringLiteral("Doble")).toDouble(), 4.0);
}

// An empty result differs from a failed opening only in EstaAbierto: both have zero rows, Eof and
// Bof. Moving in any direction must leave it there without inventing a row.
TEST_F(BaseDatosTest, QueryWithNoRowsIsOpenAndEmpty) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT * FROM Piezas WHERE ClavePieza > 100")));
    EXPECT_TRUE(r.EstaAbierto());
    EXPECT_EQ(r.RecordCount(), 0);
    EXPECT_TRUE(r.Eof());
    EXPECT_TRUE(r.Bof());
    EXPECT_EQ(r.AbsolutePosition(), 0);
    r.MoveNext();
    r.MovePrevious();
    r.MoveLast();
    EXPECT_TRUE(r.Eof());
}

TEST_F(BaseDatosTest, MissingTableIsNotOpen) {
    Recordset r;
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("NoExiste")));
    EXPECT_FALSE(r.EstaAbierto());
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("SELECT * FROM NoExiste")));
    EXPECT_FALSE(r.EstaAbierto());
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("x"), 1));
    // AddNew on a closed recordset gives no sign of failure here; the Update that follows reports
    // it.
    r.AddNew();
    EXPECT_FALSE(r.Update());
}

TEST_F(BaseDatosTest, ARecordsetSourceMustNotWrite) {
    Recordset r;
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("DELETE FROM Piezas")));
    // This text begins with a SELECT, so looking at the first word would not be enough to refuse
    // it. The count of 3 shows that neither DELETE ran.
    EXPECT_FALSE(r.Abrir(c, QStringLiteral("SELECT 1; DELETE FROM Piezas")));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 3);
}

TEST_F(BaseDatosTest, OrderedQueryAndWrites) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza")));
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 1);
    r.MoveNext();
    // The second row by key is key 2, but in the table it is stored third and the second is key 1.
    // Writing by position would change the wrong row. The new text can be read through the same
    // recordset before Update stores it.
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("descripcion"), QStringLiteral("Ducha nueva")));
    EXPECT_EQ(r.Campo(QStringLiteral("Descripcion")).toString(), QStringLiteral("Ducha nueva"));
    ASSERT_TRUE(r.Update()) << r.UltimoError().toStdString();
    // The row written is the one read, whatever the order.
    Recordset v;
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT Descripcion FROM Piezas WHERE ClavePieza=2")));
    EXPECT_EQ(v.Campo(QStringLiteral("Descripcion")).toString(), QStringLiteral("Ducha nueva"));
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT Descripcion FROM Piezas WHERE ClavePieza=3")));
    EXPECT_EQ(v.Campo(QStringLiteral("Descripcion")).toString(), QStringLiteral("Lavamanos"));

    // AddNew, Null, blob
    r.AddNew();
    // A new row starts with its fields at Null; the fields assigned below are filled one by one
    // and reach the file with Update.
    EXPECT_TRUE(EsNulo(r.Campo(QStringLiteral("ClavePieza"))));
    r.AsignarCampo(QStringLiteral("ClavePieza"), 9);
    r.AsignarCampo(QStringLiteral("Descripcion"), Valor());
    // The length is given because the bytes contain a zero, at which a constructor without it
    // would stop. The blob must come back with its four bytes.
    r.AsignarCampo(QStringLiteral("Foto"), QByteArray("BM\0\1", 4));
    ASSERT_TRUE(r.Update()) << r.UltimoError().toStdString();
    // The stored row joins the end of the snapshot and becomes the current one, so the count and
    // the position are both 4 without a new query.
    EXPECT_EQ(r.RecordCount(), 4);
    EXPECT_EQ(r.AbsolutePosition(), 4);
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 9);
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT * FROM Piezas WHERE ClavePieza=9")));
    EXPECT_EQ(v.RecordCount(), 1);
    EXPECT_TRUE(EsNulo(v.Campo(QStringLiteral("Descripcion"))));
    EXPECT_EQ(v.Campo(QStringLiteral("Foto")).toByteArray(), QByteArray("BM\0\1", 4));

    // Delete keeps the position until the next move, like the desktop engine
    r.MoveFirst();                    // key 1
    ASSERT_TRUE(r.Delete());
    // The count drops at once from 4 to 3, but Eof is still false: the cursor stands on the
    // deleted place until it moves.
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_FALSE(r.Eof());
    r.MoveNext();                     // key 2 (the next row)
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 2);
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas WHERE ClavePieza=1")), 0);
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 3);
}

TEST_F(BaseDatosTest, DeleteAllInALoop) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    // The loop relies on Delete leaving the cursor where it was. MoveNext then goes to the row
    // that followed the deleted one, so the three passes skip none.
    while (!r.Eof()) {
        ASSERT_TRUE(r.Delete());
        r.MoveNext();
    }
    EXPECT_EQ(r.RecordCount(), 0);
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 0);
}

TEST_F(BaseDatosTest, MoveStoresPendingEdit) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    // Assigning opens an edit on the first row, key 3, without any call to begin it. MoveNext
    // stores it before moving, and the second recordset finds 7.25 in the file.
    r.AsignarCampo(QStringLiteral("Unidades"), 7.25);
    r.MoveNext();
    Recordset v;
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT Unidades FROM Piezas WHERE ClavePieza=3")));
    EXPECT_DOUBLE_EQ(v.Campo(QStringLiteral("Unidades")).toDouble(), 7.25);
    // CancelUpdate forgets
    r.AsignarCampo(QStringLiteral("Unidades"), 99.0);
    // The current row is now key 1, whose stored value is 3.0. After cancelling, the field shows
    // that value again and the next MoveNext has nothing to store.
    r.CancelUpdate();
    EXPECT_DOUBLE_EQ(r.Campo(QStringLiteral("Unidades")).toDouble(), 3.0);
    r.MoveNext();
    // Requery runs the recordset's own last source again; the Abrir that follows replaces that
    // source on the same object.
    ASSERT_TRUE(v.Requery());
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT Unidades FROM Piezas WHERE ClavePieza=1")));
    EXPECT_DOUBLE_EQ(v.Campo(QStringLiteral("Unidades")).toDouble(), 3.0);
}

TEST_F(BaseDatosTest, AssigningOnEofOrUnknownColumnFails) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("NoExiste"), 1));
    // Past the last row there is no row to edit, so a field that does exist is refused too.
    r.MoveLast();
    r.MoveNext();
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("ClavePieza"), 1));
}

// Whether a field can be written is decided field by field when the rows come from one table: the
// computed Doble is refused while ClavePieza beside it is accepted and stored. Sources whose rows
// do not stand for one stored row refuse even their plain columns.
TEST_F(BaseDatosTest, ComputedAndJoinedSourcesAreReadOnly) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT ClavePieza, Unidades*2 AS Doble FROM Piezas ORDER BY 1")));
    // The first row by key is key 1 with 3.0 units, so the doubled column gives 6.0.
    EXPECT_DOUBLE_EQ(r.Campo(QStringLiteral("Doble")).toDouble(), 6.0);
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("Doble"), 1));
    EXPECT_TRUE(r.AsignarCampo(QStringLiteral("ClavePieza"), 11));
    EXPECT_TRUE(r.Update());
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT count(*) AS n FROM Piezas")));
    EXPECT_EQ(r.Campo(QStringLiteral("n")).toInt(), 3);
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("n"), 1));
    // The table joined with itself gives 3 x 3 = 9 rows, in which each stored row appears three
    // times.
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT a.ClavePieza FROM Piezas a, Piezas b")));
    EXPECT_EQ(r.RecordCount(), 9);
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("ClavePieza"), 1));
    // With DISTINCT one row of the result can stand for several rows of the table, so there is no
    // single one to write to.
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT DISTINCT Unidades FROM Piezas")));
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("Unidades"), 1));
}

TEST_F(BaseDatosTest, QuotedIdentifiers) {
    Recordset r;
    // The bracketed name has to reach the table although it holds a letter outside ASCII. The
    // later steps write a column with a space in its name and a text with a double quote, which
    // must be kept as data and not close an identifier.
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("[OpcionDiseño]")));
    r.AddNew();
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("año"), 2024));
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("Nombre Largo"), QStringLiteral("x\"y")));
    ASSERT_TRUE(r.Update()) << r.UltimoError().toStdString();
    Recordset v;
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT * FROM \"OpcionDiseño\" WHERE \"Año\"=2024")));
    EXPECT_EQ(v.Campo(QStringLiteral("Nombre Largo")).toString(), QStringLiteral("x\"y"));
}

TEST_F(BaseDatosTest, ValuesAreBound) {
    // Spliced into the SQL, this text would close the literal and drop the table. Bound as a value
    // it is stored as it stands, and reading it back gives the same characters.
    const QString malicioso = QStringLiteral("x'); DROP TABLE Piezas; --");
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas (ClavePieza, Descripcion) VALUES (?1, ?2)"),
                           {Valor(20), Valor(malicioso)}));
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT Descripcion FROM Piezas WHERE ClavePieza=20")));
    EXPECT_EQ(r.Campo(QStringLiteral("Descripcion")).toString(), malicioso);
    EXPECT_TRUE(c.ExisteTabla(QStringLiteral("piezas")));
    // Too many values, two statements: refused
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("DELETE FROM Piezas WHERE ClavePieza=?1"), {Valor(1), Valor(2)}));
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("DELETE FROM Piezas WHERE ClavePieza=?1; DROP TABLE Piezas"), {Valor(1)}));
    EXPECT_TRUE(c.ExisteTabla(QStringLiteral("Piezas")));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 4);
}

TEST_F(BaseDatosTest, ATextRunsOneStatementOnly) {
    // A text for Ejecutar and whether it may run. Semicolons, spaces and comments after the
    // statement are allowed; anything else after it makes the whole text refused, including an
    // unfinished word and a text in the older dialect.
    struct Caso {
        const char* sql;
        bool corre;
    };
    const Caso casos[] = {
        {"DELETE FROM Piezas WHERE ClavePieza=1; DROP TABLE Piezas", false},
        {"DELETE * FROM Piezas WHERE ClavePieza=1; DELETE FROM Piezas", false},
        {"DELETE FROM Piezas WHERE ClavePieza=1; x", false},
        {"DELETE FROM Piezas WHERE ClavePieza=1;", true},
        {"DELETE FROM Piezas WHERE ClavePieza=1 ; ;  -- fin\n", true},
        {"/* nota */ DELETE FROM Piezas WHERE ClavePieza=1", true},
    };
    for (const Caso& caso : casos) {
        // The table is filled again before each case, through the file and not through c, with
        // keys 1 and 2. One row left means that the DELETE ran, and two that even the first
        // statement of the text was held back.
        ASSERT_TRUE(CrearBase(ruta, "DELETE FROM Piezas; INSERT INTO Piezas (ClavePieza) VALUES (1), (2);"));
        EXPECT_EQ(c.Ejecutar(QString::fromUtf8(caso.sql)), caso.corre) << caso.sql;
        ASSERT_TRUE(c.ExisteTabla(QStringLiteral("Piezas"))) << caso.sql;
        EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), caso.corre ? 1 : 2) << caso.sql;   // nothing ran when refused
    }
    // a trigger is one statement, whatever its body holds
    EXPECT_TRUE(c.Ejecutar(QStringLiteral(
        "CREATE TRIGGER T1 AFTER DELETE ON Piezas BEGIN SELECT 1; SELECT 2; END")));
}

TEST_F(BaseDatosTest, OlderDialectDeleteAll) {
    // SQLite's own grammar has no asterisk in DELETE, so success means that the text was
    // translated first. The second form adds lower case, repeated spaces and a bracketed name, and
    // succeeds on a table that is already empty.
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE * FROM Piezas")));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 0);
    EXPECT_TRUE(c.Ejecutar(QStringLiteral("delete  *  from  [OpcionDiseño]")));
}

TEST_F(BaseDatosTest, OlderDialectInsertFromFile) {
    // The apostrophe in the file name has to be doubled inside the SQL literal and turned back
    // into one before the file is looked for.
    const QString otra = dir.filePath(QStringLiteral("O'Brien datos.mdb"));
    // The other file has its columns in another order and one that the target lacks. Copying by
    // position would put Foto into ClavePieza, and a plain SELECT * would give the same number of
    // columns without any error.
    ASSERT_TRUE(CrearBase(otra,
              "CREATE TABLE Piezas (Foto BLOB, ClavePieza INTEGER, Descripcion TEXT, Extra TEXT);"
              "INSERT INTO Piezas VALUES (NULL, 50, 'A', 'z'); INSERT INTO Piezas VALUES (NULL, 51, 'B', 'z');"));
    QString escapado = otra;
    escapado.replace(QLatin1String("'"), QLatin1String("''"));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE * FROM Piezas")));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + escapado +
                           QStringLiteral("'")))
        << c.UltimoError().toStdString();
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza")));
    ASSERT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 50);   // matched by name
    EXPECT_EQ(r.Campo(QStringLiteral("Descripcion")).toString(), QStringLiteral("A"));
    // Detached afterwards: the file can be attached again, and nothing is left attached
    Recordset bases;
    // The engine lists here the databases joined to this connection; one row means just the main
    // one.
    ASSERT_TRUE(bases.Abrir(c, QStringLiteral("SELECT name FROM pragma_database_list")));
    EXPECT_EQ(bases.RecordCount(), 1);
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + escapado + "'"));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 4);

    // Inside a transaction, twice from the same file, then rolled back
    ASSERT_TRUE(c.IniciarTransaccion());
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE * FROM Piezas")));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + escapado + "'"));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + escapado + "'"));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 4);
    c.DeshacerTransaccion();
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 4);
    // Checked once the transaction is over, so that a file still joined because of it would be
    // counted here.
    ASSERT_TRUE(bases.Requery());
    EXPECT_EQ(bases.RecordCount(), 1);

    // A missing file is refused and not created
    const QString falta = dir.filePath(QStringLiteral("falta.mdb"));
    // Attaching a file that does not exist would make SQLite create it, so its existence has to be
    // checked before.
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + falta + "'"));
    EXPECT_FALSE(QFileInfo::exists(falta));
    // A file that is not a database
    const QString basura = dir.filePath(QStringLiteral("basura.mdb"));
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas SELECT * FROM Piezas IN '") + basura + "'"));
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 4);
    ASSERT_TRUE(bases.Requery());
    EXPECT_EQ(bases.RecordCount(), 1);
}

TEST_F(BaseDatosTest, TransactionsCommitRollbackAndNest) {
    ASSERT_TRUE(c.IniciarTransaccion());
    EXPECT_TRUE(c.EnTransaccion());
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Piezas WHERE ClavePieza=1")));
    // A second start inside an open transaction makes an inner level. Undoing it brings key 2 back
    // and keeps the outer deletion of key 1, so two rows remain and the transaction is still open.
    ASSERT_TRUE(c.IniciarTransaccion());
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Piezas WHERE ClavePieza=2")));
    c.DeshacerTransaccion();   // inner only
    EXPECT_TRUE(c.EnTransaccion());
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 2);
    ASSERT_TRUE(c.ConfirmarTransaccion());
    EXPECT_FALSE(c.EnTransaccion());
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 2);
    // With no transaction open there is nothing to confirm, and the call says so by returning
    // false.
    EXPECT_FALSE(c.ConfirmarTransaccion());

    // A recordset's writes inside a transaction, rolled back
    ASSERT_TRUE(c.IniciarTransaccion());
    // The recordset writes through the same connection, so its additions belong to the
    // transaction: 2 + 1000 = 1002 rows while it is open, and 2 again after undoing.
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    for (int i = 0; i < 1000; ++i) {
        r.AddNew();
        r.AsignarCampo(QStringLiteral("ClavePieza"), 100 + i);
        ASSERT_TRUE(r.Update());
    }
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 1002);
    c.DeshacerTransaccion();
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 2);
}

// The snapshot holds its own rows, so it can still be read and edited in memory when its
// connection is gone. Update, Delete and Requery need the file and must fail without touching a
// connection that no longer exists.
TEST_F(BaseDatosTest, RecordsetOutlivesItsConnection) {
    Recordset r;
    {
        Conexion otra;
        ASSERT_TRUE(otra.Abrir(ruta));
        ASSERT_TRUE(r.Abrir(otra, QStringLiteral("Piezas")));
    }
    EXPECT_TRUE(r.EstaAbierto());
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_TRUE(r.AsignarCampo(QStringLiteral("ClavePieza"), 5));
    EXPECT_FALSE(r.Update());
    // Drops the pending edit, so the Delete below is tried on its own and not with a change still
    // waiting.
    r.CancelUpdate();
    EXPECT_FALSE(r.Delete());
    EXPECT_FALSE(r.Requery());
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 3);
}

TEST_F(BaseDatosTest, ReopenCloseAndMove) {
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Piezas")));
    c.Cerrar();
    EXPECT_FALSE(c.EstaAbierta());
    EXPECT_FALSE(r.Delete());
    // Moving a connection that is already closed must give another closed one, which can then be
    // opened as usual.
    Conexion m(std::move(c));
    EXPECT_FALSE(m.EstaAbierta());
    ASSERT_TRUE(m.Abrir(ruta));
    Conexion n;
    // The open handle passes to n and m is left closed, so it has one owner and is not closed
    // twice.
    n = std::move(m);
    EXPECT_TRUE(n.EstaAbierta());
    EXPECT_FALSE(m.EstaAbierta());
    ASSERT_TRUE(r.Abrir(n, QStringLiteral("Piezas")));
    // The rows and the link to the connection pass to s, which can still delete and query again,
    // while r is left closed.
    Recordset s(std::move(r));
    EXPECT_EQ(s.RecordCount(), 3);
    EXPECT_FALSE(r.EstaAbierto());
    ASSERT_TRUE(s.Delete());
    ASSERT_TRUE(s.Requery());
    EXPECT_EQ(s.RecordCount(), 2);
}

TEST_F(BaseDatosTest, ViewsAreReadable) {
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE VIEW V AS SELECT ClavePieza FROM Piezas")));
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("V")));
    EXPECT_EQ(r.RecordCount(), 3);
    // A row of a view has no stored row of its own to write to, so it is refused although the view
    // shows a plain column.
    EXPECT_FALSE(r.AsignarCampo(QStringLiteral("ClavePieza"), 1));
}

// The added keys run from 1000 to 3099, so position p holds key 999 + p until something is
// deleted. That relation lets the test tell which row is at each position, also where the snapshot
// passes from one block to the next.
TEST_F(BaseDatosTest, LargeSnapshotAcrossBlocks) {
    ASSERT_TRUE(c.IniciarTransaccion());
    for (int i = 0; i < 2100; ++i)
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas (ClavePieza, Descripcion) VALUES (?1, ?2)"),
                               {Valor(1000 + i), Valor(QStringLiteral("P%1").arg(i))}));
    ASSERT_TRUE(c.ConfirmarTransaccion());
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT * FROM Piezas WHERE ClavePieza >= 1000 ORDER BY ClavePieza")));
    ASSERT_EQ(r.RecordCount(), 2100);
    for (int p : {1, 16, 17, 18, 1040, 1041, 2100}) {
        r.SetAbsolutePosition(p);
        EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 999 + p) << p;
    }
    // delete rows on both sides of block boundaries; later rows move up
    r.SetAbsolutePosition(16);
    // Position 16 held key 1015. After the deletion the later rows move up, so MoveNext stays at
    // position 16 and finds key 1016.
    ASSERT_TRUE(r.Delete());
    r.MoveNext();
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 1016);
    EXPECT_EQ(r.AbsolutePosition(), 16);
    // One row is gone before this place, so position 1040 holds 999 + 1040 + 1 = 2040. After its
    // deletion 2098 rows remain.
    r.SetAbsolutePosition(1040);
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 2040);
    ASSERT_TRUE(r.Delete());
    r.MoveLast();
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 3099);
    EXPECT_EQ(r.RecordCount(), 2098);
    // and the rows written are the right ones
    r.SetAbsolutePosition(2000);
    // Two rows are gone before position 2000, so the key here is 3001. It is read from the
    // snapshot and compared with the row that the file shows as changed.
    const int clave = r.Campo(QStringLiteral("ClavePieza")).toInt();
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("Descripcion"), QStringLiteral("cambiada")));
    ASSERT_TRUE(r.Update());
    Recordset v;
    ASSERT_TRUE(v.Abrir(c, QStringLiteral("SELECT ClavePieza FROM Piezas WHERE Descripcion='cambiada'")));
    ASSERT_EQ(v.RecordCount(), 1);
    EXPECT_EQ(v.Campo(QStringLiteral("ClavePieza")).toInt(), clave);
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas WHERE ClavePieza >= 1000")), 2098);
    // delete everything, then add again
    ASSERT_TRUE(c.IniciarTransaccion());
    r.MoveFirst();
    while (!r.Eof()) {
        ASSERT_TRUE(r.Delete());
        r.MoveNext();
    }
    ASSERT_TRUE(c.ConfirmarTransaccion());
    EXPECT_EQ(r.RecordCount(), 0);
    // The emptied snapshot has to grow again from nothing. Twenty rows go past the boundary
    // between positions 16 and 17, and position 18 must hold 5000 + 17.
    for (int i = 0; i < 20; ++i) {
        r.AddNew();
        r.AsignarCampo(QStringLiteral("ClavePieza"), 5000 + i);
        ASSERT_TRUE(r.Update());
    }
    EXPECT_EQ(r.RecordCount(), 20);
    r.SetAbsolutePosition(18);
    EXPECT_EQ(r.Campo(QStringLiteral("ClavePieza")).toInt(), 5017);
}

TEST_F(BaseDatosTest, PreparedStatements) {
    Sentencia s;
    EXPECT_FALSE(s.EstaPreparada());
    EXPECT_FALSE(s.Ejecutar());
    ASSERT_TRUE(s.Preparar(c, QStringLiteral("INSERT INTO Piezas (ClavePieza, Descripcion, Unidades, Foto) "
                                              "VALUES (?1, ?2, ?3, ?4)")));
    ASSERT_TRUE(c.IniciarTransaccion());
    // Parameters count from 1, while the columns read further down count from 0. Each pass binds
    // the four again and runs the same statement; even rows get a two-byte blob that begins with a
    // zero, and odd ones Null.
    for (int i = 0; i < 100; ++i) {
        s.EnlazarEntero(1, 100 + i);
        s.EnlazarTexto(2, QStringLiteral("Ñ%1").arg(i));
        s.EnlazarReal(3, i * 0.5);
        if (i % 2) s.EnlazarNulo(4);
        else s.Enlazar(4, QByteArray("\0\1", 2));
        ASSERT_TRUE(s.Ejecutar()) << s.UltimoError().toStdString();
    }
    ASSERT_TRUE(c.ConfirmarTransaccion());
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas")), 103);
    // every row kept its own text, though the bound bytes were replaced each time
    EXPECT_EQ(Contar(c, QStringLiteral("(SELECT DISTINCT Descripcion FROM Piezas WHERE ClavePieza >= 100)")), 100);
    // Rebuilds the text from the key: key 198 must hold "Ñ98". This catches texts that are all
    // different but sit in the wrong rows.
    EXPECT_EQ(Contar(c, QStringLiteral("Piezas WHERE Descripcion = 'Ñ' || (ClavePieza - 100)")), 100);

    Sentencia q;
    ASSERT_TRUE(q.Preparar(c, QStringLiteral("SELECT ClavePieza, Descripcion, Unidades, Foto FROM Piezas "
                                              "WHERE ClavePieza >= ?1 ORDER BY ClavePieza")));
    EXPECT_EQ(q.Columnas(), 4);
    EXPECT_EQ(q.NombreColumna(1), QStringLiteral("Descripcion"));
    EXPECT_EQ(q.IndiceColumna(QStringLiteral("unidades")), 2);
    EXPECT_EQ(q.IndiceColumna(QStringLiteral("x")), -1);
    // Leaves two rows, 198 and 199. The first comes from i = 98, so its real is 49.0 and it has a
    // blob; the second is odd and has Null.
    q.EnlazarEntero(1, 198);
    ASSERT_TRUE(q.Siguiente());
    EXPECT_EQ(q.Columna(0).toInt(), 198);
    EXPECT_TRUE(q.EsTexto(1));
    EXPECT_FALSE(q.EsTexto(0));
    EXPECT_EQ(QString::fromUtf8(q.Utf8(1)), QStringLiteral("Ñ98"));
    EXPECT_EQ(q.Columna(1).toString(), QStringLiteral("Ñ98"));
    EXPECT_DOUBLE_EQ(q.Columna(2).toDouble(), 49.0);
    EXPECT_EQ(q.Columna(3).toByteArray(), QByteArray("\0\1", 2));
    EXPECT_TRUE(EsNulo(q.Columna(9)));
    ASSERT_TRUE(q.Siguiente());
    EXPECT_TRUE(q.EsNula(3));
    // False means both the end of the rows and a failure; an empty UltimoError is what tells the
    // end.
    EXPECT_FALSE(q.Siguiente());
    EXPECT_TRUE(q.UltimoError().isEmpty());
    EXPECT_TRUE(EsNulo(q.Columna(0)));   // no current row
    // ready to run again, with the same value bound
    ASSERT_TRUE(q.Siguiente());
    EXPECT_EQ(q.Columna(0).toInt(), 198);
    // The statement stands on a row, and SQLite refuses to bind a value to a statement that is
    // under way. It has to be reset before the new value is given.
    q.Reiniciar();
    q.EnlazarEntero(1, 199);
    ASSERT_TRUE(q.Siguiente());
    EXPECT_EQ(q.Columna(0).toInt(), 199);

    // errors
    Sentencia e;
    EXPECT_FALSE(e.Preparar(c, QStringLiteral("SELECT * FROM NoExiste")));
    EXPECT_FALSE(e.UltimoError().isEmpty());
    EXPECT_FALSE(e.Preparar(c, QStringLiteral("DELETE FROM Piezas; DROP TABLE Piezas")));
    EXPECT_TRUE(c.ExisteTabla(QStringLiteral("Piezas")));
    ASSERT_TRUE(e.Preparar(c, QStringLiteral("INSERT INTO Piezas (ClavePieza) VALUES (?1)")));
    // Closed on purpose while e and q are still prepared, so both must notice that their
    // connection has gone.
    c.Cerrar();
    e.EnlazarEntero(1, 1);
    EXPECT_FALSE(e.Ejecutar());   // the connection is closed: fails, no crash
    EXPECT_FALSE(q.Siguiente());
    Conexion cerrada;
    EXPECT_FALSE(e.Preparar(cerrada, QStringLiteral("SELECT 1")));
    // The failed preparation does not leave the earlier INSERT in place, so a caller cannot run
    // the old text by mistake.
    EXPECT_FALSE(e.EstaPreparada());
}

// Batches of rows: counts on both sides of a batch's size, every value in its
// row and the rows in the order given; a miscount and a refused row fail.
TEST_F(BaseDatosTest, InsertsInBatches) {
    // The size is taken from the class, so the counts below keep falling on both sides of the
    // boundary if it changes.
    constexpr int B = InsercionLotes::kFilasPorLote;
    for (const int filas : {0, 1, B - 1, B, B + 1, 2 * B + 37}) {
        SCOPED_TRACE(filas);
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM \"OpcionDiseño\"")));
        InsercionLotes ins;
        // The number of rows is announced before the first one, and Terminar checks it. Zero is
        // allowed: nothing is added and Terminar still succeeds.
        ASSERT_TRUE(ins.Preparar(c, QStringLiteral("OpcionDiseño"),
                                 {QStringLiteral("Año"), QStringLiteral("Nombre Largo")}, filas))
            << ins.UltimoError().toStdString();
        for (int i = 1; i <= filas; ++i) {
            // Fila begins a row, and then one value is given for each column in the order named to
            // Preparar. The last rows may still be waiting for a full batch, and Terminar sends
            // them.
            ASSERT_TRUE(ins.Fila()) << ins.UltimoError().toStdString();
            ins.Entero(i);
            // Row 77 is divisible by both 7 and 11 and must be Null, because this test comes
            // first; the check below uses the same order. Null and empty text have to stay
            // different in the file.
            if (i % 7 == 0) ins.Nulo();
            else if (i % 11 == 0) ins.Texto(QString());   // empty text, not Null, after longer ones
            else ins.Texto(QStringLiteral("Ñandú %1").arg(i));
        }
        ASSERT_TRUE(ins.Terminar()) << ins.UltimoError().toStdString();
        Recordset r;
        ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT rowid AS n, \"Año\" AS a, [Nombre Largo] AS t "
                                              "FROM \"OpcionDiseño\" ORDER BY rowid")));
        ASSERT_EQ(r.RecordCount(), filas);
        for (int i = 1; i <= filas; ++i, r.MoveNext()) {
            ASSERT_EQ(r.Campo(QStringLiteral("a")).toInt(), i);
            if (i % 7 == 0) ASSERT_TRUE(EsNulo(r.Campo(QStringLiteral("t"))));
            else if (i % 11 == 0) ASSERT_TRUE(!EsNulo(r.Campo(QStringLiteral("t"))) && r.Campo(QStringLiteral("t")).toString().isEmpty());
            else ASSERT_EQ(r.Campo(QStringLiteral("t")).toString(), QStringLiteral("Ñandú %1").arg(i));
        }
    }

    // More rows than announced, fewer, and an unknown column.
    InsercionLotes ins;
    ASSERT_TRUE(ins.Preparar(c, QStringLiteral("Piezas"), {QStringLiteral("ClavePieza")}, 1));
    ASSERT_TRUE(ins.Fila());
    ins.Entero(50);
    // One row was announced, so the second is refused, and the refusal stays: Terminar fails too.
    EXPECT_FALSE(ins.Fila());
    EXPECT_FALSE(ins.Terminar());
    // The same object is prepared again after its failure. B + 2 rows are announced and B + 1
    // given, so the missing row is found when the last batch closes.
    ASSERT_TRUE(ins.Preparar(c, QStringLiteral("Piezas"), {QStringLiteral("ClavePieza")}, B + 2));
    for (int i = 0; i < B + 1; ++i) {
        ASSERT_TRUE(ins.Fila());
        ins.Entero(60);
    }
    EXPECT_FALSE(ins.Terminar());
    EXPECT_FALSE(ins.UltimoError().isEmpty());
    EXPECT_FALSE(ins.Preparar(c, QStringLiteral("Piezas"), {QStringLiteral("NoExiste")}, B));

    // A row the table refuses fails the batch, with the engine's reason.
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Positivos (v INTEGER CHECK (v > 0))")));
    ASSERT_TRUE(ins.Preparar(c, QStringLiteral("Positivos"), {QStringLiteral("v")}, 3));
    // The CHECK refuses -1, the second of the three. The valid 1 before it was in the same batch
    // and is undone with it, so the table ends empty.
    for (const int v : {1, -1, 2}) {
        ASSERT_TRUE(ins.Fila());
        ins.Entero(v);
    }
    EXPECT_FALSE(ins.Terminar());
    EXPECT_FALSE(ins.UltimoError().isEmpty());
    EXPECT_EQ(Contar(c, QStringLiteral("Positivos")), 0);
}
