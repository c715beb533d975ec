// The held file rebuilt from the template when it no longer reads as its
// kind: every table it still yields is carried under the template's own
// names, whatever characters those names hold.
#include "AyudaPruebas.h"

#include "store/ArchivoAbierto.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// `retenido` made the current file of `archivo`, held, then written as
// `destino` with no model over it (what could not be carried in `aviso`).
void EscribaRetenido(ArchivoAbierto& archivo, const QString& retenido, const QString& destino,
                     const ClaseArchivo& clase, const QString& plantilla, QString& aviso) {
    archivo.HagaActual(retenido);
    ASSERT_TRUE(archivo.Base().EstaAbierta());
    QString error;
    const auto nada = [](Conexion&, QString&) { return true; };
    ASSERT_TRUE(archivo.EscribaComo(destino, clase, plantilla, nada, &error, &aviso)) << error.toStdString();
}

// A table and a column whose names hold a double quote, and a column the
// template spells otherwise than the held file does.
TEST(ArchivoAbiertoRehecho, NamesWithQuotesAndOtherSpellingsAreCarriedAsTheyAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString retenido = dir.filePath(QStringLiteral("retenido.db"));
    const QString plantilla = dir.filePath(QStringLiteral("plantilla.db"));
    const QString destino = dir.filePath(QStringLiteral("nuevo.db"));
    pruebas::Ejecutar(retenido,
                      "CREATE TABLE T (a INTEGER, \"x\"\"y\" TEXT, \"Área\" TEXT);"
                      "INSERT INTO T VALUES (1, 'uno', 'norte'), (2, 'dos', 'sur');"
                      "CREATE TABLE \"Q\"\"1\" (v TEXT);"
                      "INSERT INTO \"Q\"\"1\" VALUES ('q');"
                      "CREATE TABLE \"b\"\")\" (w TEXT);"
                      "INSERT INTO \"b\"\")\" VALUES ('b');");
    pruebas::Ejecutar(plantilla,
                      "CREATE TABLE T (A INTEGER, \"x\"\"y\" TEXT, \"área\" TEXT, extra TEXT DEFAULT 'e');"
                      "CREATE TABLE \"Q\"\"1\" (V TEXT);"
                      "CREATE TABLE \"b\"\")\" (w TEXT);"
                      "INSERT INTO \"b\"\")\" VALUES ('de la plantilla');"
                      "CREATE TABLE Falta (z TEXT);");
    // The held file lacks a table of its kind: it no longer reads whole.
    const ClaseArchivo clase{{QStringLiteral("T"), QStringLiteral("Falta")}, {}, QStringLiteral("el archivo")};
    ArchivoAbierto archivo;
    QString aviso;
    ASSERT_NO_FATAL_FAILURE(EscribaRetenido(archivo, retenido, destino, clase, plantilla, aviso));
    EXPECT_EQ(QFileInfo(archivo.Ruta).fileName(), QStringLiteral("nuevo.db"));
    EXPECT_EQ(pruebas::Filas(destino, "SELECT A, \"x\"\"y\", \"área\", extra FROM T ORDER BY A"),
              (QStringList{QStringLiteral("1|uno|norte|e"), QStringLiteral("2|dos|sur|e")}));
    EXPECT_EQ(pruebas::Filas(destino, "SELECT V FROM \"Q\"\"1\""), QStringList{QStringLiteral("q")});
    EXPECT_EQ(pruebas::Filas(destino, "SELECT w FROM \"b\"\")\""), QStringList{QStringLiteral("b")});
    EXPECT_EQ(pruebas::Filas(destino, "SELECT count(*) FROM Falta"), QStringList{QStringLiteral("0")});
    // The held file is read, never written.
    EXPECT_EQ(pruebas::Filas(retenido, "SELECT count(*) FROM T"), QStringList{QStringLiteral("2")});
}

// The pictures a cut file no longer yields are named once the copy is made,
// with the file's kind as a sentence names it ("del proyecto", "de la red").
TEST(ArchivoAbiertoRehecho, ThePicturesNotCarriedAreSaidInPlainSpanish) {
    struct Caso {
        const char* nombre;
        const char* esperado;
    };
    const Caso casos[] = {
        {"el proyecto", "Las imágenes del proyecto no se pudieron llevar al archivo nuevo: otro programa recortó el "
                        "archivo que se tenía abierto."},
        {"la red", "Las imágenes de la red no se pudieron llevar al archivo nuevo: otro programa recortó el archivo "
                   "que se tenía abierto."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString retenido = dir.filePath(QStringLiteral("retenido.db"));
        const QString plantilla = dir.filePath(QStringLiteral("plantilla.db"));
        const QString destino = dir.filePath(QStringLiteral("nuevo.db"));
        // The held file lost a table of its kind and its pictures.
        pruebas::Ejecutar(retenido, "CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1);");
        pruebas::Ejecutar(plantilla, "CREATE TABLE T (a INTEGER); CREATE TABLE Falta (z TEXT);"
                                     "CREATE TABLE Img (Clave INTEGER, Foto BLOB);");
        const ClaseArchivo clase{{QStringLiteral("T"), QStringLiteral("Falta")}, {QStringLiteral("Img")},
                                 QString::fromUtf8(caso.nombre)};
        ArchivoAbierto archivo;
        QString aviso;
        ASSERT_NO_FATAL_FAILURE(EscribaRetenido(archivo, retenido, destino, clase, plantilla, aviso));
        EXPECT_EQ(aviso, QString::fromUtf8(caso.esperado));
    }
}

}  // namespace
