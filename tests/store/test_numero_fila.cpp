// The Numero of a branch or node (project) and of a tramo or node (network):
// one rule takes or refuses a cell in both kinds of file, with one message
// shape, and the SQL reading the take-off groups by agrees with it.
#include "AyudaPruebas.h"
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "platform/NumeroFila.h"
#include "store/ArchivoProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Caso {
    const char* sql;       // the cell, as an SQL expression
    bool toma;             // the rule takes it
    bool conNumero;        // taken with a number (else Null: first)
    long long numero;      // the number taken
    const char* muestra;   // a refused cell as the message shows it
};

// Branch (tramo) 2 of three gets the cell; the others are 1 and 3.
const Caso kCasos[] = {
    {"2", true, true, 2, ""},
    {"' 2'", true, true, 2, ""},
    {"char(9) || '2 '", true, true, 2, ""},
    {"'2.0'", true, true, 2, ""},
    {"'2.'", true, true, 2, ""},
    {"'+2'", true, true, 2, ""},
    {"2.0", true, true, 2, ""},
    {"'-7'", true, true, -7, ""},
    {"NULL", true, false, 0, ""},
    {"'0x2'", false, false, 0, "«0x2»"},
    {"''", false, false, 0, "«»"},
    {"2.5", false, false, 0, "«2.5»"},
    {"'2.5'", false, false, 0, "«2.5»"},
    {"'\xd9\xa2'", false, false, 0, "«\xd9\xa2»"},                 // ARABIC-INDIC DIGIT TWO
    {"char(160) || '2'", false, false, 0, "«\\u00A02»"},          // no-break space, shown written out
    {"'2' || char(160)", false, false, 0, "«2\\u00A0»"},
    {"'1e1'", false, false, 0, "«1e1»"},
    {"'2e0'", false, false, 0, "«2e0»"},
    {"' '", false, false, 0, "« »"},
    {"'999999999999999999999'", false, false, 0, "«99999999999999999999...»"},
    {"9007199254740993", false, false, 0, "«9007199254740993»"},   // beyond 2^53
    {"1e300", false, false, 0, "«1e+300»"},
    {"x'32'", false, false, 0, "(datos binarios)"},
};

const QString kNoEntero = QStringLiteral(" tiene un valor que no es un número entero:\nNúmero = ");

class NumeroFilaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A project of three branches N1-N2, N2-N3, N3-N4 whose second branch
    // row holds the cell; the load's verdict and reason.
    bool CargueProyecto(const char* celda, ModeloProyecto& m, QString& motivo) {
        const QString ruta = dir.filePath(QStringLiteral("p.plm"));
        QFile::remove(ruta);
        ::orv::pruebas::CrearProyectoVacio(ruta);
        // A Numero column without a type keeps every cell as it is written.
        ::orv::pruebas::Ejecutar(ruta, QByteArray("INSERT INTO DatosGenerales (Proyecto) VALUES ('P');"
                                          "DROP TABLE DatosRamales;"
                                          "CREATE TABLE DatosRamales (Numero, NodoI TEXT, Nodoj TEXT, longitudReal REAL);"
                                          "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal) VALUES "
                                          "(1, 'N1', 'N2', 1), (") +
                                   celda + ", 'N2', 'N3', 2), (3, 'N3', 'N4', 3);");
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        m.Archivo.Ruta = ruta;
        AbrirBaseProyecto(m);
        return LeerProyecto(m, &motivo);
    }

    // A network of three tramos T-A, A-B, B-C whose second tramo row holds
    // the cell; the load's verdict and message.
    ResultadoArchivo CargueRed(const char* celda, ModeloAcueducto& m) {
        const QString ruta = dir.filePath(QStringLiteral("r.acu"));
        QFile::remove(ruta);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), ruta));
        QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ModeloAcueducto base;
        AsigneValoresRedNueva(base, QStringLiteral("Ana"));
        base.Archivo.Ruta = ruta;
        orv::pruebas::PongaTramos(base, {{"T", "A"}, {"A", "B"}, {"B", "C"}});
        EXPECT_TRUE(SalvarProyectoAcueducto(base).Correcto);
        ::orv::pruebas::Ejecutar(ruta, QByteArray("ALTER TABLE Tramos RENAME TO Escritos;"
                                          "CREATE TABLE Tramos (Numero, Inicio TEXT, Final TEXT, Longitud REAL, "
                                          "Diametro REAL, CoeficienteC REAL, Demanda REAL);"
                                          "INSERT INTO Tramos SELECT * FROM Escritos ORDER BY rowid;"
                                          "DROP TABLE Escritos;"
                                          "UPDATE Tramos SET Numero = ") + celda + " WHERE Inicio = 'A';");
        AsigneValoresRedNueva(m, QStringLiteral("Ana"));
        m.Archivo.Ruta = ruta;
        return LeerProyectoAcueducto(m);
    }

    QTemporaryDir dir;
};

}  // namespace

// Every cell gets the same verdict from a project and from a network, and a
// refused one the same message after the name of its row.
TEST_F(NumeroFilaTest, OneVerdictAndOneMessageForBothKindsOfFile) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.sql);
        ModeloProyecto p;
        QString motivo;
        const bool abre = CargueProyecto(caso.sql, p, motivo);
        ModeloAcueducto n;
        const ResultadoArchivo red = CargueRed(caso.sql, n);
        EXPECT_EQ(abre, caso.toma) << motivo.toStdString();
        EXPECT_EQ(red.Correcto, caso.toma) << red.Mensaje.toStdString();
        if (!caso.toma) {
            const QString cola = kNoEntero + QString::fromUtf8(caso.muestra);
            EXPECT_TRUE(motivo.contains(QStringLiteral("El Ramal ( N2 - N3 )") + cola)) << motivo.toStdString();
            EXPECT_TRUE(red.Mensaje.contains(QStringLiteral("El Tramo ( A - B )") + cola)) << red.Mensaje.toStdString();
            continue;
        }
        // Taken: the row goes where its value puts it, in both files.
        const int lugar = !caso.conNumero ? 1 : caso.numero < 1 ? 1 : 2;
        ASSERT_EQ(p.NumeroRamales, 3);
        EXPECT_EQ(p.NodoI[lugar], QStringLiteral("N2"));
        EXPECT_EQ(p.LongitudReal[lugar], 2.0);
        ASSERT_EQ(n.NumeroTramos, 3);
        EXPECT_EQ(n.InicioTramo[lugar], QStringLiteral("A"));
    }
}

// The rule read directly, and the SQL expression the take-off groups by:
// for every cell the rule takes, the engine reads the same number.
TEST_F(NumeroFilaTest, TheSqlReadingAgreesWithTheRule) {
    const QString ruta = dir.filePath(QStringLiteral("x.plm"));
    ::orv::pruebas::CrearProyectoVacio(ruta);
    Conexion c;
    ASSERT_TRUE(c.Abrir(ruta));
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.sql);
        Sentencia q;
        ASSERT_TRUE(q.Preparar(c, QStringLiteral("SELECT Numero, %1 FROM (SELECT %2 AS Numero)")
                                      .arg(ExpresionNumeroFila(), QString::fromUtf8(caso.sql))));
        ASSERT_TRUE(q.Siguiente());
        NumeroFila n;
        EXPECT_EQ(LeerNumeroFila(q.Columna(0), n), caso.toma);
        if (!caso.toma) continue;
        EXPECT_EQ(n.ConNumero, caso.conNumero);
        if (!caso.conNumero) {
            EXPECT_TRUE(q.EsNula(1));
            continue;
        }
        EXPECT_EQ(n.Numero, caso.numero);
        EXPECT_EQ(q.Columna(1).typeId(), QMetaType::LongLong);
        EXPECT_EQ(q.Columna(1).toLongLong(), caso.numero);
    }
}
