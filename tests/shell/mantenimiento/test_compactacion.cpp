// Repair and compaction of project, catalogue and town-network files: the
// compacted file keeps every row of every table, a failure at any step leaves
// the original byte for byte, and the temporary folder keeps what the
// program did not create.
#include "shell/mantenimiento/CompactacionArchivos.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Runs RepareYCompacte over copies of real templates and compares each file before and after.
// Where the file must stay untouched the tests compare Huella, a hash of its bytes; where it is
// rewritten they compare Volcado, its schema and rows as text, since the bytes then differ. The
// fixture supplies padded files through Preparado and gathers the notices sent through AvisoError.
// The hook AntesDeVerificarCopia is shared by the whole process, so it is cleared around each
// test. A last test, without the fixture, covers the register of temporary files.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    // A file that cannot be opened gives an empty result, which differs from the 32-byte hash of
    // an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void Ejecutar(const QString& ruta, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message stays null on success, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Every row of every table, read straight through the engine, as text.
QStringList Volcado(const QString& ruta) {
    QStringList v;
    sqlite3* db = nullptr;
    // A failed open gives an empty list, and two empty lists compare equal, so a caller has to
    // check that the first dump has content.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return v;
    QStringList tablas;
    sqlite3_stmt* s = nullptr;
    // The root page is left out on purpose of the comparison: compaction may move a table to
    // another page without changing its data.
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY name", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        v << QStringLiteral("esquema ") + nombre + QLatin1Char(' ') +
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        // The engine's own tables count with their schema line but not with their rows.
        if (!nombre.startsWith(QLatin1String("sqlite_"))) tablas << nombre;
    }
    sqlite3_finalize(s);
    for (const QString& t : tablas) {
        // The order by rowid makes two dumps comparable line by line. The quotes let a table name
        // hold spaces or be a keyword.
        const QByteArray q = "SELECT * FROM \"" + t.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, q.constData(), -1, &s, nullptr) != SQLITE_OK) continue;   // indexes
        while (sqlite3_step(s) == SQLITE_ROW) {
            QString fila = t;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const void* b = sqlite3_column_blob(s, c);
                const int n = sqlite3_column_bytes(s, c);
                // Each value is written as its type code and its bytes in hexadecimal, so a zero
                // byte or a '|' inside a text cannot blur the columns. In a UTF-8 database the row
                // 'ñandú' of PruebaX becomes "PruebaX|3:c3b1616e64c3ba", where 3 is the engine's
                // code for text.
                fila += QLatin1Char('|') + QString::number(sqlite3_column_type(s, c)) + QLatin1Char(':') +
                        QString::fromLatin1(QByteArray(static_cast<const char*>(b), n).toHex());
            }
            v << fila;
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return v;
}

// Overwrites the b-tree header of a table's root page: the file still
// opens, the engine's integrity check finds the damage.
void Dane(const QString& ruta, const char* tabla) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    const QByteArray q = QByteArray("SELECT rootpage FROM sqlite_master WHERE name='") + tabla + "'";
    sqlite3_prepare_v2(db, q.constData(), -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const qint64 raiz = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
    sqlite3_step(s);
    const qint64 pagina = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    // The connection is closed before the file is written behind the engine's back, so no lock or
    // cached page of it is in play.
    sqlite3_close(db);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1: root page 5 with pages of 4096 bytes starts at byte 16384. Page 1
    // holds the file header and the schema table, so a user table's root is a later page and the
    // file still opens.
    f.seek((raiz - 1) * pagina);
    // A b-tree page header takes 8 bytes on a leaf and 12 on an interior page; twelve bytes cover
    // both.
    f.write(QByteArray(12, '\x5a'));
}

// Googletest makes a new fixture object for each test, so folder, state and list of notices start
// fresh; only the verification hook outlives it.
class Compactacion : public ::testing::Test {
protected:
    void SetUp() override {
        AntesDeVerificarCopia() = nullptr;
        avisos_.clear();
        // The lambda holds this fixture's address; it is stored in estado_, a member of the same
        // object, so it does not outlive the list it fills.
        estado_.AvisoError = [this](const QString& t) { avisos_ << t; };
    }
    void TearDown() override { AntesDeVerificarCopia() = nullptr; }

    // A copy of a template of the program folder, with many rows added and
    // most of them deleted again, so there is free space to give back.
    QString Preparado(const QString& plantilla, const QString& nombre, const char* tabla) {
        const QString ruta = dir_.filePath(nombre);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, ruta));
        // The copy keeps the template's permissions, and the SQL below needs to write to it.
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        const QByteArray t = tabla;
        // The 4000 rows of 400 characters take about 1.6 MB, and deleting all but Ids 1 to 40
        // leaves most of those pages free inside the file. The second table gets the name "Prueba"
        // plus the given one, such as PruebaX, and holds a text outside ASCII to show that
        // encoding survives.
        const QByteArray sql = "CREATE TABLE Relleno(Id INTEGER PRIMARY KEY, Texto TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) "
                               "INSERT INTO Relleno(Texto) SELECT printf('%.400c', 'x') FROM n;"
                               "DELETE FROM Relleno WHERE Id > 40;"
                               "CREATE TABLE Prueba" + t + "(Texto TEXT); INSERT INTO Prueba" + t + " VALUES ('ñandú');";
        Ejecutar(ruta, sql.constData());
        return ruta;
    }

    // Declared first and therefore destroyed last, after estado_ and whatever it holds open in the
    // folder.
    QTemporaryDir dir_;
    EstadoBasesDatos estado_;
    QStringList avisos_;
};

TEST_F(Compactacion, EveryKindOfFileGetsSmallerKeepsEveryRowAndStaysOpenable) {
    struct Caso {
        const char* plantilla;
        const char* nombre;
        const char* tabla;
    };
    // One file of each kind, told apart by extension: project, catalogue and town network.
    const Caso casos[] = {
        {"Vivienda con Tanque Hidroneumatico.orv", "Vivienda.plm", "DatosRamales"},
        {"BDPiezasConexiones.orv", "BD_Piezas_Conexiones.mdb", "Piezas"},
        {"Maturin.orv", "Maturin.acu", "Tramos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = Preparado(QString::fromUtf8(c.plantilla), QString::fromUtf8(c.nombre), c.tabla);
        const QStringList antes = Volcado(ruta);
        // The 40 filler rows, the row of the second table and the schema lines always exceed 40,
        // so a dump that failed to open stops the test here.
        ASSERT_GT(antes.size(), 40);
        const qint64 tamano = QFileInfo(ruta).size();

        const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
        ASSERT_TRUE(r.Correcto) << r.Descripcion.toStdString();
        EXPECT_LT(QFileInfo(ruta).size(), tamano);
        EXPECT_EQ(Volcado(ruta), antes);
        Conexion con;
        EXPECT_TRUE(con.Abrir(ruta));
        bool sano = false;
        EXPECT_EQ(VerifiqueIntegridad(ruta, &sano), QStringLiteral("ok"));
        EXPECT_TRUE(sano);
    }
    // Nothing is left beside the files.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    // Success goes through the result alone; the notice is for failures.
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST_F(Compactacion, FailuresLeaveTheOriginalByteForByteAndSaySo) {
    // A damaged file: the engine's own complaint, no row dropped.
    {
        const QString ruta = Preparado(QStringLiteral("Proyecto.orv"), QStringLiteral("Dañado.plm"), "X");
        Dane(ruta, "PruebaX");
        // The hash is taken after the damage, since the damaged bytes are what must survive.
        const QByteArray huella = Huella(ruta);
        const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
        EXPECT_FALSE(r.Correcto);
        // The reason comes back in Descripcion and no notice was given, so telling the user is
        // left to the caller.
        EXPECT_FALSE(r.Reportado);
        EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("dañado")) ||
                    r.Descripcion.contains(QStringLiteral("no se puede abrir")))
            << r.Descripcion.toStdString();
        EXPECT_EQ(Huella(ruta), huella);
    }
    // A file another program is writing: refused, nothing touched.
    {
        const QString ruta = Preparado(QStringLiteral("Malla.orv"), QStringLiteral("Abierto.acu"), "X");
        // On Unix, closing a descriptor of a file drops the process's POSIX locks on it, the kind
        // the engine uses. Hashing the file while the second connection is open would release its
        // lock, so the hash is taken before it opens and after it closes.
        const QByteArray huella = Huella(ruta);
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &otro), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once. The one small insert stays in memory until
        // a commit, so after the rollback the file has its old bytes.
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE; INSERT INTO PruebaX VALUES ('a')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("en uso"))) << r.Descripcion.toStdString();
        EXPECT_EQ(Huella(ruta), huella);
    }
    // The copy comes out short (a full disk): the check finds it, the copy
    // goes and the original stays.
    {
        const QString ruta = Preparado(QStringLiteral("Proyecto.orv"), QStringLiteral("Lleno.plm"), "X");
        const QByteArray huella = Huella(ruta);
        // The hook receives the path of the finished copy just before the check; cutting it to
        // 4096 bytes plays the part of the full disk.
        AntesDeVerificarCopia() = [](const QString& copia) { QFile::resize(copia, 4096); };
        const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
        // Cleared at once, or the copies of the blocks below would be cut too.
        AntesDeVerificarCopia() = nullptr;
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("no pasó la verificación"))) << r.Descripcion.toStdString();
        EXPECT_EQ(Huella(ruta), huella);
    }
    // A file in write-ahead-log mode: its log would not follow a rename.
    {
        const QString ruta = Preparado(QStringLiteral("Proyecto.orv"), QStringLiteral("Wal.plm"), "X");
        // The mode is stored in the file and lasts after the connection closes. Closing the last
        // connection also removes the log, so the folder list at the end shows Wal.plm alone.
        Ejecutar(ruta, "PRAGMA journal_mode=WAL;");
        const QByteArray huella = Huella(ruta);
        const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
        EXPECT_FALSE(r.Correcto);
        EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("WAL"))) << r.Descripcion.toStdString();
        EXPECT_EQ(Huella(ruta), huella);
    }
    // Not a database at all.
    {
        const QString ruta = dir_.filePath(QStringLiteral("Texto.plm"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'a'));
        // Closing writes out what QFile still buffers; a hash taken earlier could miss bytes.
        f.close();
        const QByteArray huella = Huella(ruta);
        EXPECT_FALSE(RepareYCompacte(estado_, ruta).Correcto);
        EXPECT_EQ(Huella(ruta), huella);
    }
    // Only the originals are left: every copy was removed.
    QStringList quedan = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    // Sorted by character code, so the comparison does not depend on the locale.
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{"Abierto.acu", "Dañado.plm", "Lleno.plm", "Texto.plm", "Wal.plm"}));
}

TEST_F(Compactacion, AReadOnlyFolderLeavesTheFileAndReportsThroughTheNotice) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const QString ruta = Preparado(QStringLiteral("Proyecto.orv"), QStringLiteral("Solo.plm"), "X");
    const QByteArray huella = Huella(ruta);
    // Without write permission on the folder no new file can be created in it, though the project
    // itself can still be read.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
    // Given back before the checks; without it the temporary folder could not be emptied at the
    // end.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(r.Correcto);
    // Here the failure has already gone out through AvisoError, exactly once, and the result says
    // so; a caller that shows it again would tell the user twice.
    EXPECT_TRUE(r.Reportado);
    EXPECT_EQ(avisos_.size(), 1);
    EXPECT_EQ(Huella(ruta), huella);
}

TEST_F(Compactacion, AnEmptyFileIsNoDatabaseAndStaysAsItIs) {
    const QString ruta = dir_.filePath(QStringLiteral("Vacío.plm"));
    {
        // Opening for writing creates the file, and leaving the block closes it with no bytes.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ResultadoCompactacion r = RepareYCompacte(estado_, ruta);
    EXPECT_FALSE(r.Correcto);
    EXPECT_FALSE(r.Reportado);
    // The engine itself takes a file of zero bytes for a new, empty database, so this code cannot
    // come from merely opening it.
    EXPECT_EQ(r.Numero, SQLITE_NOTADB);
    EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("no es una base de datos"))) << r.Descripcion.toStdString();
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vacío.plm"});
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST(TemporalesPrograma, OnlyTheFilesTheProgramCreatedGo) {
    QTemporaryDir dir;
    const QString ajeno = dir.filePath(QStringLiteral("del_usuario.txt"));
    const QString propio = dir.filePath(QStringLiteral("Imagen.bmp"));
    for (const QString& r : {ajeno, propio}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ArchivosTemporalesPrograma t;
    t.Registre(propio);
    // Registering a path does not require the file to exist. Of the two registered, one is there
    // to delete, so Vacie returns 1, and the register ends up empty all the same.
    t.Registre(dir.filePath(QStringLiteral("ya_no_existe.dat")));
    EXPECT_EQ(t.Vacie(), 1);
    EXPECT_FALSE(QFileInfo::exists(propio));
    EXPECT_TRUE(QFileInfo::exists(ajeno));
    EXPECT_TRUE(t.Creados().isEmpty());
}

}  // namespace
