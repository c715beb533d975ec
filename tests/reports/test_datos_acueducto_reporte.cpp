// The town-network data report's work tables: the saved network file copied
// into Datos.mdb with the user's name, a path holding a quote, two networks
// in a row, and the failures that leave the work tables as they were; the
// template laid out and read back from its PDF.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/DatosAcueductoReporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace orv;
using namespace orv::reportes;

namespace {

const QString Usuario = QStringLiteral("Ingeniería Pérez");

class DatosAcueductoReporteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A folder with a quote in its name, as a user may well have.
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("O'Brien/Redes")));
        base_ = orv::pruebas::CopiePlantilla(QStringLiteral("Malla.orv"), dir_.filePath(QStringLiteral("Datos.mdb")));
    }

    QString Red(const char* plantilla, const char* nombre) {
        const QString ruta = dir_.filePath(QStringLiteral("O'Brien/Redes/") + QString::fromUtf8(nombre));
        return orv::pruebas::CopiePlantilla(QString::fromUtf8(plantilla), ruta);
    }

    static void Ejecute(const QString& archivo, const QString& sql, const std::vector<Valor>& valores = {}) {
        Conexion c;
        ASSERT_TRUE(c.Abrir(archivo));
        ASSERT_TRUE(c.Ejecutar(sql, valores)) << c.UltimoError().toStdString();
    }

    static QStringList Filas(const QString& archivo, const QString& sql) { return orv::pruebas::FilasConsulta(archivo, sql); }

    // Everything the three work tables hold, for before/after comparisons.
    QStringList Contenido() const {
        QStringList todo;
        for (const char* t : {"Generales", "Nodos", "Tramos"})
            todo << Filas(base_, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)));
        return todo;
    }

    QString Pdf(const QString& nombre) {
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/ReportesACU/") + PlantillaDatosAcueducto());
        r->UbicarTablas(base_);
        const QString pdf = dir_.filePath(nombre);
        r->Exportar(SalidaPdf, pdf);
        // With ORV_CAPTURAS set, the PDF is kept there to be looked at.
        if (const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS"); !carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            QFile::remove(QDir(carpeta).filePath(nombre));
            QFile::copy(pdf, QDir(carpeta).filePath(nombre));
        }
        return orv::pruebas::TextoPdf(pdf);
    }

    QTemporaryDir dir_;
    QString base_;
};

}  // namespace

TEST_F(DatosAcueductoReporteTest, CopiaLaRedGuardadaConElNombreDelUsuario) {
    const QString red = Red("Maturin.orv", "maturin.acu");
    Ejecute(red, QStringLiteral("UPDATE Generales SET Usuario = 'Otro Usuario'"));
    const QByteArray antes = [&] { QFile f(red); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    CopieDatosAcueducto(base_, red, Usuario);

    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT Proyecto, Ubicacion, OpcionDiametro, NumeroTramos, Usuario FROM Generales")),
              QStringList{QStringLiteral("Acueducto Sector Los Guaritos|Maturín, Monagas|2|50|Ingeniería Pérez")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*), MIN(Numero), MAX(Numero) FROM Tramos")),
              QStringList{QStringLiteral("50|1|50")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT Inicio, Final, Longitud, Diametro, CoeficienteC FROM Tramos WHERE Numero = 3")),
              QStringList{QStringLiteral("A1|A2|200.71|250|120")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT Nodos, CotaTerreno, CotaBombaEstanque FROM Nodos WHERE Numero = 1")),
              QStringList{QStringLiteral("EB-1|42|96")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*) FROM Nodos")), QStringList{QStringLiteral("34")});
    // The network file itself is only read.
    QFile f(red);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);

    const QString texto = Pdf(QStringLiteral("maturin.pdf"));
    for (const char* visto : {"DATOS DEL PROYECTO", "Acueducto Sector Los Guaritos", "Ingeniería Pérez", "Consumo por Tramo",
                              "Diámetro en Milímetros", "Diámetro (mm)", "DATOS DE LOS RAMALES", "DATOS DE LOS NODOS", "EB-1",
                              "200.71", "96.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(visto))) << visto;
    EXPECT_FALSE(texto.contains(QStringLiteral("Otro Usuario")));
}

TEST_F(DatosAcueductoReporteTest, LaSegundaRedNoMuestraFilasDeLaPrimera) {
    CopieDatosAcueducto(base_, Red("Maturin.orv", "maturin.acu"), Usuario);
    CopieDatosAcueducto(base_, Red("Varsen.orv", "varsen.acu"), Usuario);

    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*), MAX(Proyecto) FROM Generales")),
              QStringList{QStringLiteral("1|Red de Distribución Varsen")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*) FROM Tramos")), QStringList{QStringLiteral("72")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*) FROM Nodos")), QStringList{QStringLiteral("46")});
    EXPECT_EQ(Filas(base_, QStringLiteral("SELECT COUNT(*) FROM Nodos WHERE Nodos IN ('EB-1', 'TQ-1')")),
              QStringList{QStringLiteral("0")});

    const QString texto = Pdf(QStringLiteral("varsen.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("EST-NORTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Diámetro (plg)")));
    for (const char* ajeno : {"EB-1", "TQ-1", "Los Guaritos", "Maturín", "Diámetro (mm)"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ajeno))) << ajeno;
}

// Fault mended: diameters in millimetres and inches printed with 2 decimals
// (5.906 in as "5.91") and the inch unit as "pulg".  Every unit prints the 3
// decimals of the screen's diameter column, and inches read "plg" as on
// the screens and in the results report.
TEST_F(DatosAcueductoReporteTest, DiametrosConLosDecimalesDeLaColumna) {
    struct Caso { const char* plantilla; const char* diametro; const char* visto; const char* cabecera; };
    const Caso casos[] = {
        {"Varsen.orv", "5.906", "5.906", "Diámetro (plg)"},     // inches
        {"Maturin.orv", "152.4", "152.400", "Diámetro (mm)"},   // millimetres
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.plantilla);
        const QString red = Red(c.plantilla, "red.acu");
        Ejecute(red, QStringLiteral("UPDATE Tramos SET Diametro = ?1 WHERE Numero = 1"), {QString::fromLatin1(c.diametro).toDouble()});
        CopieDatosAcueducto(base_, red, Usuario);
        const QString texto = Pdf(QStringLiteral("diametros.pdf"));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.cabecera))) << texto.left(3000).toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("pulg")));
        // Tramo 1's row: its number, its labels, its length, then the diameter.
        const QStringList filas = texto.split(QLatin1Char('\n'));
        const auto fila = std::find_if(filas.begin(), filas.end(), [](const QString& f) {
            return f.trimmed().startsWith(QStringLiteral("1 "));
        });
        ASSERT_NE(fila, filas.end());
        EXPECT_TRUE(fila->split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QString::fromLatin1(c.visto)))
            << fila->toStdString();
    }
}

// Every failure is reported, and the work tables keep the last network
// printed: the copy runs in one transaction.
TEST_F(DatosAcueductoReporteTest, UnaFallaDejaLasTablasComoEstaban) {
    const QString maturin = Red("Maturin.orv", "maturin.acu");
    CopieDatosAcueducto(base_, maturin, Usuario);
    const QStringList antes = Contenido();

    struct Caso {
        const char* nombre;
        std::function<QString()> prepare;   // the network file to copy
        QString base;                       // empty: the work database of the fixture
    };
    const QString sinGenerales = Red("Varsen.orv", "sin generales.acu");
    Ejecute(sinGenerales, QStringLiteral("DELETE FROM Generales"));
    const QString basura = dir_.filePath(QStringLiteral("O'Brien/Redes/basura.acu"));
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString conVista = Red("Varsen.orv", "vista.acu");
    Ejecute(conVista, QStringLiteral("ALTER TABLE Tramos RENAME TO TramosReales"));
    Ejecute(conVista, QStringLiteral("CREATE VIEW Tramos AS SELECT * FROM TramosReales"));
    const QString sinNodos = Red("Varsen.orv", "sin nodos.acu");
    Ejecute(sinNodos, QStringLiteral("DROP TABLE Nodos"));

    const Caso casos[] = {
        {"work database missing", [&] { return Red("Varsen.orv", "varsen.acu"); }, dir_.filePath(QStringLiteral("no/Datos.mdb"))},
        {"network file missing", [&] { return dir_.filePath(QStringLiteral("O'Brien/Redes/falta.acu")); }, {}},
        {"general row missing", [&] { return sinGenerales; }, {}},
        {"not a database", [&] { return basura; }, {}},
        {"a view for a table", [&] { return conVista; }, {}},
        {"a table missing", [&] { return sinNodos; }, {}},
    };
    for (const Caso& c : casos) {
        try {
            CopieDatosAcueducto(c.base.isEmpty() ? base_ : c.base, c.prepare(), Usuario);
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const ErrorReporte& e) {
            EXPECT_EQ(e.Numero(), ErrorRellenoTablas) << c.nombre;
            EXPECT_FALSE(e.Descripcion().isEmpty()) << c.nombre;
        }
        EXPECT_EQ(Contenido(), antes) << c.nombre;
    }
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("no/Datos.mdb"))));
}
