// The database helpers: opening, finding a record, compacting, pictures and
// the fixed connections.
#include "AyudaPruebas.h"
#include "ImagenesPrueba.h"

#include "store/BaseDatosCatalogo.h"
#include "store/GeneralADO.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orv;
using orv::pruebas::Filas;

namespace {

// Checks the catalogue database helpers against real SQLite files in a temporary folder that each
// test gets for itself. SetUp writes Piezas with keys 4, 1, 2, 3, 2 in that order, then opens the
// file in e.BaseCatalogo. The positions and counts the tests expect follow from those rows. Tests
// open recordsets through e, act on them, and often read the file back by its path with Filas or
// Huella, so a result is judged by what reached the disk and not just by the object in memory. The
// members are destroyed in reverse order, so e goes before the folder is removed.
class GeneralADOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ruta = dir.filePath(QStringLiteral("catalogo.mdb"));
        // The keys are out of order and 2 appears twice, so a test can tell stored order from
        // sorted order and the first match from the second. Piece 3 has a Null Codigo and an
        // apostrophe in its name for the criterion tests. Changing a row shifts positions expected
        // further down.
        orv::pruebas::Ejecutar(ruta,
                         "CREATE TABLE Piezas (ClavePieza INTEGER, Nombre TEXT, Codigo TEXT, Fecha TEXT, "
                         "ExisteFoto INTEGER, Foto BLOB);"
                         "INSERT INTO Piezas VALUES (4, 'Inodoro', '7', '05/03/2024', 0, NULL);"
                         "INSERT INTO Piezas VALUES (1, 'Lavamanos', '8', NULL, 0, NULL);"
                         "INSERT INTO Piezas VALUES (2, 'Ducha', '9', NULL, 0, NULL);"
                         "INSERT INTO Piezas VALUES (3, 'O''Brien', NULL, NULL, 0, NULL);"
                         "INSERT INTO Piezas VALUES (2, 'Ducha doble', '10', NULL, 0, NULL);"
                         "CREATE TABLE Conexiones (ClaveConexion INTEGER, Nombre TEXT, ExisteFoto INTEGER, Foto BLOB);"
                         "INSERT INTO Conexiones VALUES (2, 'Tee', 0, NULL);"
                         "INSERT INTO Conexiones VALUES (1, 'Codo', 0, NULL);");
        AbrirBase(e.BaseCatalogo, ruta);
        ASSERT_TRUE(e.BaseCatalogo.EstaAbierta());
    }
    QTemporaryDir dir;
    QString ruta;
    EstadoBasesDatos e;
};

}  // namespace

// The same Conexion and Recordset variables are reused throughout: a failed open must leave the
// variable closed, not still holding what it had before.
TEST_F(GeneralADOTest, OpenReplacesWhatTheVariableHeld) {
    Conexion c;
    AbrirBase(c, ruta);
    EXPECT_TRUE(c.EstaAbierta());
    AbrirBase(c, dir.filePath(QStringLiteral("no-existe.mdb")));
    EXPECT_FALSE(c.EstaAbierta());
    // SQLite creates a missing file by default when it opens one, so this checks that a failed
    // open leaves no empty database behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no-existe.mdb"))));
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));
    EXPECT_TRUE(t.EstaAbierto());
    EXPECT_EQ(t.AbsolutePosition(), 1);
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("NoExiste"));
    EXPECT_FALSE(t.EstaAbierto());
    // The source may be a SELECT as well as a table name. A query without rows still gives an open
    // recordset, unlike the unknown table above, which leaves it closed.
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("SELECT * FROM Piezas WHERE ClavePieza=99"));
    EXPECT_TRUE(t.EstaAbierto());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    AbrirTabla(c, t, QStringLiteral("Piezas"));   // connection not open
    EXPECT_FALSE(t.EstaAbierto());
}

// Positions count from 1. The search tries the current record and those after it first, and turns
// backward only when that part holds no match.
TEST_F(GeneralADOTest, FindForwardThenBackward) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));   // keys 4, 1, 2, 3, 2
    // at the current record
    t.SetAbsolutePosition(3);
    // Position 3 already holds key 2, so the search includes the current record. Had it begun at
    // the next one, it would have stopped at 5.
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=2")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(e.RegistroEncontrado, 1);
    EXPECT_EQ(t.AbsolutePosition(), 3);
    // forward from the current record
    t.SetAbsolutePosition(4);
    // Position 4 holds key 3, so the forward pass reaches the second key 2 at 5 before the one at
    // 3 is considered, although 3 is just as near.
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=2")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 5);
    EXPECT_EQ(t.Campo(QStringLiteral("Nombre")).toString(), QStringLiteral("Ducha doble"));
    // the only match lies before the current record: found backward
    t.SetAbsolutePosition(5);
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=4")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 1);
    // backward finds the last match before the current record
    t.SetAbsolutePosition(4);
    // Cleared first, because the earlier finds left it at 1 and the check below would otherwise
    // pass without this call setting it.
    e.RegistroEncontrado = 0;
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=1")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(e.RegistroEncontrado, 1);
    EXPECT_EQ(t.AbsolutePosition(), 2);
    // from EOF and from BOF
    t.MoveLast();
    t.MoveNext();
    ASSERT_TRUE(t.Eof());
    // Nothing lies ahead of EOF, so the backward pass runs from the end and meets the key 2 at
    // position 5 first.
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=2")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 5);
    t.MoveFirst();
    t.MovePrevious();
    ASSERT_TRUE(t.Bof());
    // From BOF the whole recordset lies ahead, so the forward pass stops at the first key 2,
    // position 3.
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=2")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 3);
    // no match
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=77")), ResultadoBusqueda::NoEncontrado);
    EXPECT_EQ(e.RegistroEncontrado, 0);
    // A failed find does not go back to where it began: it started at position 3 and ends at BOF.
    // Callers must check the result before they read fields.
    EXPECT_TRUE(t.Bof());
}

TEST_F(GeneralADOTest, FindRightAfterADeleteStartsFromTheNextRecord) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));   // keys 4, 1, 2, 3, 2
    t.SetAbsolutePosition(4);
    ASSERT_TRUE(t.Delete());                                    // 4, 1, 2, [3], 2
    // With key 3 gone, the old fifth record becomes the fourth. The search starts there and finds
    // Ducha doble at 4; a backward search would have given Ducha at 3.
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=2")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 4);
    EXPECT_EQ(t.Campo(QStringLiteral("Nombre")).toString(), QStringLiteral("Ducha doble"));
    // the last record deleted: only the backward search is left
    ASSERT_TRUE(t.Delete());                                    // 4, 1, 2, [2]
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=4")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(t.AbsolutePosition(), 1);
}

TEST_F(GeneralADOTest, CriterionForms) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));
    // Each criterion is searched from the first record, so the answer is the position of the first
    // match. Positions start at 1, which leaves 0 free to mean no match. A refused criterion is
    // reported as a failure here, so it can't pass for a plain no match.
    auto busca = [&](const char* criterio) {
        t.MoveFirst();
        QString error;
        const ResultadoBusqueda r = BuscarRegistro(e, t, QString::fromUtf8(criterio), &error);
        EXPECT_NE(r, ResultadoBusqueda::CriterioInvalido) << criterio << " " << error.toStdString();
        return r == ResultadoBusqueda::Encontrado ? t.AbsolutePosition() : 0;
    };
    EXPECT_EQ(busca(" ClavePieza = 3 "), 4);
    EXPECT_EQ(busca("[ClavePieza]=3"), 4);
    // Field names ignore case, and the value is compared as a number: 3.0 equals the stored 3. The
    // next line shows that a quoted number also matches a numeric field.
    EXPECT_EQ(busca("clavepieza=3.0"), 4);
    EXPECT_EQ(busca("ClavePieza='3'"), 4);
    EXPECT_EQ(busca("Nombre='ducha'"), 3);               // without regard to case
    // A doubled quote inside the quoted value stands for one apostrophe, so this matches O'Brien
    // at position 4.
    EXPECT_EQ(busca("Nombre='O''Brien'"), 4);
    EXPECT_EQ(busca("Nombre=\"Inodoro\""), 1);
    // Inside quotes the semicolon and what follows are plain text to compare with, so the answer
    // is no match rather than an error. The row count at the end confirms that Piezas is still
    // whole.
    EXPECT_EQ(busca("Nombre='Ducha; DROP TABLE Piezas'"), 0);
    EXPECT_EQ(busca("Codigo=9"), 3);                     // a number against a text field
    // Equality with Null finds the record whose Codigo is Null, whereas in SQL a comparison with =
    // NULL is never true.
    EXPECT_EQ(busca("Codigo=Null"), 4);
    // The stored text is 05/03/2024, so a match without the leading zeros shows that dates are
    // compared and not characters. The next line reads as 3 May and finds nothing.
    EXPECT_EQ(busca("Fecha=#5/3/2024#"), 1);             // day first
    EXPECT_EQ(busca("Fecha=#03/05/2024#"), 0);
    EXPECT_EQ(busca("Nombre='Inodoro'"), 1);
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM Piezas"), QStringList{"5"});
}

TEST_F(GeneralADOTest, MalformedCriterionOrUnknownColumnIsAnError) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));
    t.SetAbsolutePosition(2);
    // The list covers missing parts, operators other than a single =, unbalanced quotes, unknown
    // columns, text after a complete value, a day that does not exist (31 February) and a
    // hexadecimal number. Each must be refused as a whole: ClavePieza=2 OR 1=1 must not be cut
    // down to its valid beginning.
    for (const char* malo : {"", "ClavePieza", "=2", "ClavePieza=", "ClavePieza=abc", "ClavePieza>2",
                             "ClavePieza==2", "Nombre='x", "Nombre='a'b'", "NoExiste=1", "Clave Pieza=1",
                             "ClavePieza=2; DROP TABLE Piezas", "ClavePieza=2 OR 1=1", "Fecha=#31/02/2024#",
                             "ClavePieza=0x10"}) {
        // Set to 1 on each pass, so the 0 checked below must come from the refused call.
        e.RegistroEncontrado = 1;
        QString error;
        EXPECT_EQ(BuscarRegistro(e, t, QString::fromUtf8(malo), &error), ResultadoBusqueda::CriterioInvalido)
            << malo;
        EXPECT_FALSE(error.isEmpty()) << malo;
        EXPECT_EQ(e.RegistroEncontrado, 0) << malo;
        // A refused criterion leaves the recordset where it was, unlike a valid one without a
        // match, which moves it to BOF.
        EXPECT_EQ(t.AbsolutePosition(), 2) << malo;
    }
    EXPECT_EQ(Filas(ruta, "SELECT count(*) FROM Piezas"), QStringList{"5"});
    Recordset cerrado;
    // A closed recordset gives the same result as a bad criterion, even when the criterion is well
    // formed. The error argument is optional and is left out here.
    EXPECT_EQ(BuscarRegistro(e, cerrado, QStringLiteral("ClavePieza=1")), ResultadoBusqueda::CriterioInvalido);
}

TEST_F(GeneralADOTest, FindOnAnEmptyRecordset) {
    Recordset t;
    // WHERE 0 is false for each row, so the recordset is open but empty.
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("SELECT * FROM Piezas WHERE 0"));
    EXPECT_EQ(BuscarRegistro(e, t, QStringLiteral("ClavePieza=1")), ResultadoBusqueda::NoEncontrado);
    EXPECT_EQ(e.RegistroEncontrado, 0);
    EXPECT_TRUE(t.Eof());
}

TEST_F(GeneralADOTest, TheGlobalStateRecordsTheLastFind) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Piezas"));
    // This overload takes no state and records its result in the one returned by BasesDatos(),
    // even though t was opened through e. The second find must turn the 1 into 0.
    EXPECT_EQ(BuscarRegistro(t, QStringLiteral("ClavePieza=3")), ResultadoBusqueda::Encontrado);
    EXPECT_EQ(BasesDatos().RegistroEncontrado, 1);
    EXPECT_EQ(BuscarRegistro(t, QStringLiteral("ClavePieza=30")), ResultadoBusqueda::NoEncontrado);
    EXPECT_EQ(BasesDatos().RegistroEncontrado, 0);
}

TEST_F(GeneralADOTest, CatalogueRecordsetsAreOrdered) {
    AbrirTablaPiezas(e);
    ASSERT_TRUE(e.TablaPiezas.EstaAbierto());
    EXPECT_EQ(e.TablaPiezas.AbsolutePosition(), 1);
    // The first row stored has key 4, so getting 1 here, and 4 after MoveLast, shows that the
    // order comes from the query and not from the file.
    EXPECT_EQ(e.TablaPiezas.Campo(QStringLiteral("ClavePieza")).toInt(), 1);
    e.TablaPiezas.MoveLast();
    EXPECT_EQ(e.TablaPiezas.Campo(QStringLiteral("ClavePieza")).toInt(), 4);
    AbrirTablaConexiones(e);
    ASSERT_TRUE(e.TablaConexiones.EstaAbierto());
    // Tee was inserted before Codo, so stored order would have given Tee.
    EXPECT_EQ(e.TablaConexiones.Campo(QStringLiteral("Nombre")).toString(), QStringLiteral("Codo"));
    // the ordered recordsets still write to their rows
    e.TablaConexiones.MoveLast();
    ASSERT_TRUE(e.TablaConexiones.AsignarCampo(QStringLiteral("Nombre"), QStringLiteral("Tee 90")));
    ASSERT_TRUE(e.TablaConexiones.Update());
    EXPECT_EQ(Filas(ruta, "SELECT Nombre FROM Conexiones WHERE ClaveConexion=2"), QStringList{"Tee 90"});

    EstadoBasesDatos otro;
    AbrirBaseCatalogo(otro, dir.filePath(QStringLiteral("falta.mdb")));
    EXPECT_FALSE(otro.BaseCatalogo.EstaAbierta());
    // Opening the table on a closed catalogue must simply leave the recordset closed, so callers
    // can check once after both steps.
    AbrirTablaPiezas(otro);
    EXPECT_FALSE(otro.TablaPiezas.EstaAbierto());
}

TEST_F(GeneralADOTest, WorkDatabases) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Trabajo")));
    orv::pruebas::Ejecutar(dir.filePath(QStringLiteral("Trabajo/Trabajo.mdb")), "CREATE TABLE T (x);");
    orv::pruebas::Ejecutar(dir.filePath(QStringLiteral("Trabajo/Proyecto.mdb")), "CREATE TABLE P (x);");
    // The caller passes the base folder; the helpers add Trabajo/Trabajo.mdb or
    // Trabajo/Proyecto.mdb themselves.
    AbrirBaseTrabajo(e, dir.path());
    EXPECT_TRUE(e.BaseTrabajo.EstaAbierta());
    EXPECT_EQ(QFileInfo(e.BaseTrabajo.Ruta()).fileName(), QStringLiteral("Trabajo.mdb"));
    EXPECT_TRUE(e.BaseTrabajo.ExisteTabla(QStringLiteral("T")));
    AbrirBaseProyectoTrabajo(e, dir.path());
    EXPECT_TRUE(e.BaseProyectoTrabajo.EstaAbierta());
    EXPECT_TRUE(e.BaseProyectoTrabajo.ExisteTabla(QStringLiteral("P")));
    // This folder does not exist. The work database opened above must not stay open in the
    // variable when the new path fails.
    AbrirBaseTrabajo(e, dir.filePath(QStringLiteral("otra")));
    EXPECT_FALSE(e.BaseTrabajo.EstaAbierta());
}

TEST_F(GeneralADOTest, CompactIntoANewFile) {
    // Writes 2000 rows of 300 random bytes, about 600,000 bytes, and deletes them. SQLite normally
    // keeps the freed pages in the file, which gives the compaction something to drop and makes
    // the size check below meaningful.
    orv::pruebas::Ejecutar(ruta, "CREATE TABLE Grande (x); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c "
                           "WHERE i < 2000) INSERT INTO Grande SELECT randomblob(300) FROM c; DELETE FROM Grande;");
    const QByteArray antes = orv::pruebas::Huella(ruta);
    const QString destino = dir.filePath(QStringLiteral("compacto.mdb"));
    QStringList avisos;
    // The lambda holds avisos by reference, and avisos is local to the test while e belongs to the
    // fixture, so the notifier must not be called once the test body has ended.
    e.AvisoError = [&avisos](const QString& t) { avisos << t; };
    ASSERT_TRUE(CompactarBase(e, ruta, destino));
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);   // source as it was
    EXPECT_LT(QFileInfo(destino).size(), QFileInfo(ruta).size());
    // Compares whole rows in the order they are read, so a lost, changed or reordered row would
    // show.
    EXPECT_EQ(Filas(destino, "SELECT * FROM Piezas"), Filas(ruta, "SELECT * FROM Piezas"));
    EXPECT_EQ(Filas(destino, "SELECT count(*) FROM Conexiones"), QStringList{"2"});
    // no temporary file left behind
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("compactando")).size(), 0);
}

// Each failure must return false, add exactly one message and leave no destination behind. The
// expected size of avisos therefore grows by one per case, and a new case has to go in step with
// it.
TEST_F(GeneralADOTest, CompactionFailuresAreReportedAndLeaveNothing) {
    QStringList avisos;
    e.AvisoError = [&avisos](const QString& t) { avisos << t; };
    const QByteArray antes = orv::pruebas::Huella(ruta);

    // the destination exists
    const QString existe = dir.filePath(QStringLiteral("existe.mdb"));
    orv::pruebas::Ejecutar(existe, "CREATE TABLE Z (z);");
    const QByteArray huellaExiste = orv::pruebas::Huella(existe);
    EXPECT_FALSE(CompactarBase(e, ruta, existe));
    // ASSERT and not EXPECT, because last() below needs a list that is not empty.
    ASSERT_EQ(avisos.size(), 1);
    // The Spanish reason alone: no engine code before or after it.
    EXPECT_TRUE(avisos.last().startsWith(QStringLiteral("El archivo de destino ya existe"))) << avisos.last().toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d|\\d$")).match(avisos.last()).hasMatch()) << avisos.last().toStdString();
    EXPECT_EQ(orv::pruebas::Huella(existe), huellaExiste);

    // the source is missing, or is no database
    const QString destino = dir.filePath(QStringLiteral("destino.mdb"));
    EXPECT_FALSE(CompactarBase(e, dir.filePath(QStringLiteral("falta.mdb")), destino));
    EXPECT_EQ(avisos.size(), 2);
    const QString basura = dir.filePath(QStringLiteral("basura.mdb"));
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of the same letter: the file exists and has a plausible size, but lacks the
    // SQLite header, so it fails for another reason than the missing file.
    f.write(QByteArray(8192, 'z'));
    f.close();
    EXPECT_FALSE(CompactarBase(e, basura, destino));
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos.last(), QStringLiteral("El archivo no es una base de datos."));
    EXPECT_FALSE(QFileInfo::exists(destino));

    // the source is held by another connection that is writing
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &otro), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading the file, and the pending
    // INSERT keeps it in use while the compaction is tried.
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE; INSERT INTO Piezas VALUES (9,'x','x',NULL,0,NULL);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(CompactarBase(e, ruta, destino));
    ASSERT_EQ(avisos.size(), 4);
    EXPECT_TRUE(avisos.last().startsWith(QStringLiteral("El archivo está bloqueado por otro programa.")))
        << avisos.last().toStdString();   // busy
    // The rollback drops the row with key 9. Without it the source could not match the fingerprint
    // taken at the start.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_EQ(orv::pruebas::Huella(ruta), antes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("compactando")).size(), 0);

    // without a notifier the failure still returns false
    EstadoBasesDatos sinAviso;
    // Uses the existing destination again, as that failure needs no further setup. AvisoError was
    // never set in this state, so the helper must do without it.
    EXPECT_FALSE(CompactarBase(sinAviso, ruta, existe));
}

TEST_F(GeneralADOTest, PicturesRoundTrip) {
    QImage imagen(17, 9, QImage::Format_RGB32);
    // Each channel varies with the position and stays below 256 (at most 240, 224 and 128), so
    // swapped channels, flipped rows or shifted pixels would make the images differ.
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) imagen.setPixel(x, y, qRgb(x * 15, y * 28, (x * y) % 256));
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("SELECT * FROM Conexiones ORDER BY ClaveConexion"));
    t.AddNew();
    t.AsignarCampo(QStringLiteral("ClaveConexion"), 7);
    // SalvarFoto only assigns the field of the record being added; the row is written by Update
    // further down. That is why the bytes can be examined in between.
    ASSERT_TRUE(SalvarFoto(t, imagen));
    const QByteArray bytes = t.Campo(QStringLiteral("Foto")).toByteArray();
    EXPECT_TRUE(bytes.startsWith("BM"));   // the whole bytes of a BMP file
    ASSERT_TRUE(t.Update());

    Recordset v;
    // A second recordset, opened after Update, reads the picture from the table and not from the
    // values pending in t.
    AbrirTabla(e.BaseCatalogo, v, QStringLiteral("Conexiones"));
    ASSERT_EQ(BuscarRegistro(e, v, QStringLiteral("ClaveConexion=7")), ResultadoBusqueda::Encontrado);
    const QImage leida = LeerFoto(v);
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.size(), imagen.size());
    // QImage equality also takes the format into account, and the decoder may choose another one,
    // so the image is converted before comparing.
    EXPECT_EQ(leida.convertToFormat(QImage::Format_RGB32), imagen);

    // an image with transparency keeps its colours
    QImage alfa(5, 5, QImage::Format_ARGB32);
    alfa.fill(qRgba(10, 200, 30, 255));
    ASSERT_TRUE(v.AsignarCampo(QStringLiteral("Nombre"), QStringLiteral("con alfa")));
    ASSERT_TRUE(SalvarFoto(v, alfa));
    ASSERT_TRUE(v.Update());
    // The mask drops the top byte, alpha, so only the colour 10, 200, 30 is compared.
    EXPECT_EQ(LeerFoto(v).pixel(2, 2) & 0xFFFFFF, alfa.pixel(2, 2) & 0xFFFFFF);
}

TEST_F(GeneralADOTest, NullOrCorruptPicturesGiveANullImage) {
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Conexiones"));
    EXPECT_TRUE(LeerFoto(t).isNull());   // Foto Null
    // Three kinds of unusable value: ten bytes that begin with BM (42 4D) but are too short for a
    // BMP header, an empty blob, and text, which SQLite stores as text even in a BLOB column.
    orv::pruebas::Ejecutar(ruta, "INSERT INTO Conexiones VALUES (8, 'corrupta', 1, x'424D0011223344556677');"
                           "INSERT INTO Conexiones VALUES (9, 'vacia', 1, x'');"
                           "INSERT INTO Conexiones VALUES (10, 'texto', 1, 'BM no es');");
    // The rows were added by path and not through t, so t has to run its query again before it can
    // find them.
    t.Requery();
    for (int clave : {8, 9, 10}) {
        ASSERT_EQ(BuscarRegistro(e, t, QStringLiteral("ClaveConexion=%1").arg(clave)), ResultadoBusqueda::Encontrado);
        EXPECT_TRUE(LeerFoto(t).isNull()) << clave;
    }
    t.MoveLast();
    t.MoveNext();
    EXPECT_TRUE(LeerFoto(t).isNull());   // no current record
    Recordset cerrado;
    EXPECT_TRUE(LeerFoto(cerrado).isNull());

    // a null image is not saved, and Foto keeps its value
    t.MoveFirst();
    const Valor antes = t.Campo(QStringLiteral("Foto"));
    EXPECT_FALSE(SalvarFoto(t, QImage()));
    EXPECT_EQ(t.Campo(QStringLiteral("Foto")), antes);
    Recordset sinFoto;
    AbrirTabla(e.BaseCatalogo, sinFoto, QStringLiteral("SELECT ClaveConexion FROM Conexiones"));
    QImage imagen(2, 2, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    // The image is valid here; saving fails because the query does not include the Foto column.
    EXPECT_FALSE(SalvarFoto(sinFoto, imagen));
}

// A stored BMP cut short, or whose pixel data are said to start past its
// end, and a JPEG the decoder reports corrupt are damaged: a null image,
// never a black or partly grey picture.  A sound JPEG still reads.
TEST_F(GeneralADOTest, DamagedStoredPicturesGiveANullImage) {
    const QByteArray bmp = pruebas::Bytes(pruebas::Degradado(40, 20), "BMP");
    const QByteArray jpg = pruebas::Bytes(pruebas::Degradado(200, 100), "JPG");
    QByteArray desplazada = bmp;
    // A BMP keeps the offset of its pixel data in four little-endian bytes at position 10. Here it
    // is set to ten past the file size. Calling data() detaches the copy, so bmp itself stays
    // intact for the other case.
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 10), desplazada.data() + 10);
    const struct {
        const char* nombre;
        QByteArray bytes;
        QSize tamano;   // empty: refused
    } casos[] = {
        {"bmp cortada", bmp.left(bmp.size() - 600), QSize()},
        {"bmp desplazada", desplazada, QSize()},
        {"jpg corrupta", jpg.left(jpg.size() / 2) + QByteArray("\xFF\xD9", 2), QSize()},
        {"jpg sana", jpg, QSize(200, 100)},
    };
    Recordset t;
    AbrirTabla(e.BaseCatalogo, t, QStringLiteral("Conexiones"));
    int clave = 20;
    for (const auto& c : casos) {
        // The bytes go straight into Foto, since SalvarFoto takes an image and could not store a
        // damaged one. Keys run from 21 to 24, clear of the fixture's 1 and 2.
        t.AddNew();
        t.AsignarCampo(QStringLiteral("ClaveConexion"), ++clave);
        ASSERT_TRUE(t.AsignarCampo(QStringLiteral("Foto"), c.bytes)) << c.nombre;
        ASSERT_TRUE(t.Update()) << c.nombre;
        ASSERT_EQ(BuscarRegistro(e, t, QStringLiteral("ClaveConexion=%1").arg(clave)), ResultadoBusqueda::Encontrado);
        const QImage leida = LeerFoto(t);
        // A default QSize counts as empty, so the damaged cases expect a null image and only the
        // sound JPEG expects a size.
        EXPECT_EQ(leida.isNull(), c.tamano.isEmpty()) << c.nombre;
        if (!leida.isNull()) {
            EXPECT_EQ(leida.size(), c.tamano) << c.nombre;
        }
    }
}

TEST_F(GeneralADOTest, CatalogueAndWorkDatabasesWithViewsOrTriggersAreLeftClosed) {
    EstadoBasesDatos otro;
    // Opens the file first without a trigger, so that the refusal below can only come from the
    // trigger or the table added with it.
    AbrirBaseCatalogo(otro, ruta);
    EXPECT_TRUE(otro.BaseCatalogo.EstaAbierta());
    otro.BaseCatalogo.Cerrar();
    // Both connections are closed before the schema is changed through the path.
    e.BaseCatalogo.Cerrar();
    // An ordinary update of a piece would fire this trigger and empty Conexiones, a side effect
    // that the code doing the update would not see.
    orv::pruebas::Ejecutar(ruta, "CREATE TABLE Log (x); CREATE TRIGGER t AFTER UPDATE ON Piezas "
                           "BEGIN DELETE FROM Conexiones; END;");
    AbrirBaseCatalogo(otro, ruta);
    EXPECT_FALSE(otro.BaseCatalogo.EstaAbierta());

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Trabajo")));
    orv::pruebas::Ejecutar(dir.filePath(QStringLiteral("Trabajo/Trabajo.mdb")),
                     "CREATE TABLE T (x); CREATE VIEW V AS SELECT * FROM T;");
    orv::pruebas::Ejecutar(dir.filePath(QStringLiteral("Trabajo/Proyecto.mdb")), "CREATE TABLE P (x);");
    AbrirBaseTrabajo(otro, dir.path());
    EXPECT_FALSE(otro.BaseTrabajo.EstaAbierta());
    AbrirBaseProyectoTrabajo(otro, dir.path());
    // The project database in the same folder has no view and still opens, so each file is judged
    // by its own contents.
    EXPECT_TRUE(otro.BaseProyectoTrabajo.EstaAbierta());
}
