// The town-network results reports' work tables: the general row with its
// demand-case line, the tramo rows with their unit head loss, the node rows
// with their pressure, a second report over the first, and a failed refill
// leaving the tables as they were; every template laid out from them.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/productores/ResultadosAcueducto.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

// Each test gets its own fixture, with a fresh copy of the database in a temporary folder, so a
// test may drop tables or change the environment without touching the others.
class ResultadosAcueductoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = orv::pruebas::CopiePlantilla(QStringLiteral("Resultados.orv"), dir_.filePath(QStringLiteral("Resultados.mdb")));
        // The separator is fixed here because the demand-case line is stored as finished text,
        // decimals included. A test that needs another one changes it in its own e_.
        e_.SeparadorDecimal = QLatin1Char('.');
        e_.UsuarioPrograma = QStringLiteral("Ingeniería Pérez");
        e_.TextoEdicion = QStringLiteral("Edición 2024");
    }

    // Two tramos T-A (250 m of calculation length, 1.5 m of loss) and A-B
    // (calculation length 0), nodes T and A.
    static ModeloAcueducto Red(int tramos = 2) {
        // The model's arrays are filled from index 1, and the name lists below carry an empty
        // entry at 0 to match. Those lists end at index 2, so tramos must not be above 2.
        ModeloAcueducto m;
        m.ProyectoAcueducto = QStringLiteral("Urbanismo Ñandú");
        m.FechaAcueducto = QDate(2026, 12, 14);
        m.NumeroTramos = static_cast<std::int16_t>(tramos);
        m.NumeroNodosAcu = 2;
        // A braced list of pointers must hold a single type, so arrays are resized in groups by
        // type. A new array belongs in the list of its own type.
        for (auto* a : {&m.InicioTramo, &m.FinalTramo}) a->Redimensionar(tramos);
        for (auto* a : {&m.LongitudTramo, &m.LongitudCalculo, &m.DiametroTramo, &m.CaudalTramo, &m.VelocidadTramo, &m.PerdidaTramo})
            a->Redimensionar(tramos);
        m.CoeficienteCTramo.Redimensionar(tramos);
        const char* inicio[] = {"", "T", "A"};
        const char* final_[] = {"", "A", "B"};
        for (int t = 1; t <= tramos; ++t) {
            m.InicioTramo(t) = QString::fromLatin1(inicio[t]);
            m.FinalTramo(t) = QString::fromLatin1(final_[t]);
            // The real length differs from the calculation length, so a report that swapped the
            // two columns would fail the row comparison.
            m.LongitudTramo(t) = 240.0;
            m.LongitudCalculo(t) = t == 1 ? 250.0 : 0.0;
            m.DiametroTramo(t) = 4;
            m.CoeficienteCTramo(t) = 140;
            m.CaudalTramo(t) = -3.25;
            m.VelocidadTramo(t) = 0.4;
            m.PerdidaTramo(t) = 1.5;
        }
        m.NombreNodoAcu.Redimensionar(2);
        m.DescripcionNodo.Redimensionar(2);
        m.NumeroConexionesNodo.Redimensionar(2);
        for (auto* a : {&m.CotaTerrenoNodo, &m.CotaPiezometrica, &m.CaudalNodo, &m.DemandaNodo}) a->Redimensionar(2);
        // Node 1 gets a name and nothing else; the values worth checking are on node 2.
        m.NombreNodoAcu(1) = QStringLiteral("T");
        m.NombreNodoAcu(2) = QStringLiteral("A");
        // The outer spaces should be trimmed and the double space inside kept: the table is
        // expected to hold "A-T,  A-B".
        m.DescripcionNodo(2) = QStringLiteral("  A-T,  A-B  ");
        m.NumeroConexionesNodo(2) = 2;
        m.CotaTerrenoNodo(2) = 80.0;
        m.CotaPiezometrica(2) = 102.3;
        // The demand is stored a thousand times smaller than it is reported: 0.0034 becomes 3.4 in
        // DemandaReal. The node flow below goes to DemandaCalculo unscaled, as -3.4.
        m.DemandaNodo(2) = 0.0034;
        m.CaudalNodo(2) = -3.4;
        // Minimum and maximum point to different nodes, so exchanging them would show in the
        // general row.
        m.NodoPresionMinima = 2;
        m.NodoPresionMaxima = 1;
        m.CasoDemanda = 3;
        return m;
    }

    // Returns one string per record, its columns joined by "|", which is the form the expected
    // values below are written in.
    QStringList Filas(const QString& sql) const { return orv::pruebas::FilasConsulta(base_, sql); }

    QTemporaryDir dir_;
    QString base_;
    Entorno e_;
};

}  // namespace

TEST_F(ResultadosAcueductoTest, LineaDelCasoDeDemanda) {
    struct Caso {
        int caso;
        QChar decimal;
        const char* linea;   // nullptr: Null
    };
    // The factors 2.50 and 1.80 and the 16.00 litres are what a default-built model holds, since
    // the loop sets only the case. Codes 0 and 9 lie outside the three known cases and must give
    // no line; case 3 also checks the decimal comma.
    const Caso casos[] = {
        {1, QLatin1Char('.'), "Caso: ConsumoMedio"},
        {2, QLatin1Char('.'), "Caso: Q Máximo = 2.50 Consumo Medio "},
        {3, QLatin1Char(','), "Caso: Q Incendio = 1,80 Consumo Medio +  16,00  Litros"},
        {0, QLatin1Char('.'), nullptr},
        {9, QLatin1Char('.'), nullptr},
    };
    for (const Caso& c : casos) {
        ModeloAcueducto m;
        m.CasoDemanda = static_cast<std::uint8_t>(c.caso);
        e_.SeparadorDecimal = c.decimal;
        const QString l = LineaCasoDemanda(m, e_);
        // isNull is needed here: a null QString compares equal to an empty one, so an equality
        // check could not tell a Null from an empty text.
        if (c.linea) EXPECT_EQ(l, QString::fromUtf8(c.linea)) << c.caso;
        else EXPECT_TRUE(l.isNull()) << c.caso;
    }
}

TEST_F(ResultadosAcueductoTest, TablasDelReporte) {
    LleneResultadosAcueducto(base_, false, Red(), e_);
    EXPECT_EQ(Filas(QStringLiteral("SELECT Proyecto, Fecha, Usuario, Version, NumeroTramos, Color, Minimo, Maximo, Caso FROM Generales")),
              QStringList{QStringLiteral("Urbanismo Ñandú|14/12/2026|Ingeniería Pérez|Edición 2024|2|0|2|1|"
                                         "Caso: Q Incendio = 1.80 Consumo Medio +  16.00  Litros")});
    // HF = 1.5 m x 1000 / 250 m = 6 m/km; a zero calculation length gives 0, never infinity.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Numero, NodoInicial, NodoFinal, longitudReal, LongitudCalculo, Diametro, FactorC, "
                                   "Caudal, Perdidas, HF FROM Tramos ORDER BY Numero")),
              QStringList({QStringLiteral("1|T|A|240|250|4|140|-3.25|1.5|6"), QStringLiteral("2|A|B|240|0|4|140|-3.25|1.5|0")}));
    // The pressure is the piezometric level less the ground level, 102.3 - 80 = 22.3. That
    // subtraction is not exact in binary, so the query rounds it before it is compared as text.
    const QStringList nodos = Filas(QStringLiteral(
        "SELECT Numero, Nodo, DemandaReal, DemandaCalculo, round(Presion, 9), TramosConectados, NombreTramos FROM Nodos ORDER BY Numero"));
    // This stops the test on a wrong count, since the next line indexes the second row.
    ASSERT_EQ(nodos.size(), 2);
    EXPECT_EQ(nodos[1], QStringLiteral("2|A|3.4|-3.4|22.3|2|A-T,  A-B"));

    // A second report over the first: only its own rows remain.
    LleneResultadosAcueducto(base_, true, Red(1), e_);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM Tramos")), QStringList{QStringLiteral("1")});
    // The first fill passed false and stored Color 0; this one passed true. A maximum of 1 in a
    // single row shows that the surviving record is the second report's.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*), MAX(Color) FROM Generales")), QStringList{QStringLiteral("1|1")});
}

TEST_F(ResultadosAcueductoTest, UnaFallaDejaLasTablasComoEstaban) {
    LleneResultadosAcueducto(base_, true, Red(), e_);
    {
        // The inner block ends this connection's life before the refill works on the same
        // database.
        Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE Nodos")));
    }
    // The second model differs in both project name and number of tramos, so any of its rows left
    // behind would change one of the two closing queries.
    ModeloAcueducto otra = Red(1);
    otra.ProyectoAcueducto = QStringLiteral("Otro");
    try {
        LleneResultadosAcueducto(base_, true, otra, e_);
        ADD_FAILURE() << "the refill should fail";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("Nodos"))) << e.Descripcion().toStdString();
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT Proyecto FROM Generales")), QStringList{QStringLiteral("Urbanismo Ñandú")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM Tramos")), QStringList{QStringLiteral("2")});
}

TEST_F(ResultadosAcueductoTest, CadaPlantillaImprimeLaRed) {
    struct Caso {
        int opcion;
        QStringList presentes;
    };
    // The figures follow from Red: 6.000 is 1.5 x 1000 / 250, 22.30 is the pressure of node A and
    // 3.400 its demand times 1000.
    const Caso casos[] = {
        {1, {"RESUMEN DEL ANÁLISIS", "RESULTADOS DE LOS RAMALES", "RESULTADOS DE LOS NODOS", "A-T,", "6.000"}},
        {2, {"RESULTADOS DE LOS RAMALES", "-3.250", "6.000", "Litros"}},
        {3, {"RESULTADOS DE LOS NODOS", "22.30", "3.400"}},
        {4, {"ANÁLISIS DE LA RED DE ACUEDUCTOS", "14/12/2026"}},
        {5, {"DIRECCIÓN DEL FLUJO", "negativo: de Nodo Final a Nodo Inicial"}},
        {6, {"DIRECCIÓN DEL FLUJO", "RESULTADOS DE LOS NODOS"}},
    };
    // One fill serves all the templates; the loop only reads the tables.
    LleneResultadosAcueducto(base_, true, Red(), e_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(PlantillaAcueducto(c.opcion).toStdString());
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/ReportesACU/") + PlantillaAcueducto(c.opcion));
        r->UbicarTablas(base_);
        r->UbicarSubreportes(base_);
        const QString pdf = dir_.filePath(QStringLiteral("r%1.pdf").arg(c.opcion));
        r->Exportar(SalidaPdf, pdf);
        // With ORV_CAPTURAS set to a folder, the PDFs outlive the temporary one. QFile::copy does
        // not overwrite, so captures already there stay as they are.
        if (!qEnvironmentVariableIsEmpty("ORV_CAPTURAS"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("ORV_CAPTURAS")).filePath(PlantillaAcueducto(c.opcion) + QStringLiteral(".pdf")));
        const QString texto = orv::pruebas::TextoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Urbanismo Ñandú"))) << texto.toStdString();
        for (const QString& s : c.presentes) EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
    }
}

// The results report printed diameters with 2 decimals and no unit (0.075 m
// showed as "0,08") and a near-zero flow as "0.000" where the grid leaves it
// blank.  Each value now prints at the decimals of its grid column (lengths
// and velocities 2, diameters, flows and losses 3), the diameter heading
// names the network's unit, and a flow that rounds to 0.000 is blank.
TEST_F(ResultadosAcueductoTest, CadaValorConLosDecimalesDeSuColumna) {
    struct Caso { std::uint8_t opcion; double diametro; const char* titulo; const char* valor; };
    const Caso casos[] = {{1, 0.075, "Diámetro (m)", "0.075"}, {2, 150, "Diámetro (mm)", "150.000"},
                          {3, 5.906, "Diámetro (plg)", "5.906"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        ModeloAcueducto m = Red();
        m.OpcionDiametroAcu = c.opcion;
        // With 100 m on both tramos the unit losses come out as 1.5 x 1000 / 100 = 15.000 and 0.25
        // x 1000 / 100 = 2.500.
        for (int t = 1; t <= 2; ++t) {
            m.DiametroTramo(t) = c.diametro;
            m.LongitudCalculo(t) = 100;
        }
        m.CaudalTramo(1) = 12.3456;
        m.VelocidadTramo(1) = 1.236;
        m.PerdidaTramo(2) = 0.25;
        m.CaudalTramo(2) = -0.0003;   // the grid leaves it blank
        LleneResultadosAcueducto(base_, false, m, e_);
        // The expected unit is cut from the heading: "Diámetro (mm)" gives "mm)" after the
        // parenthesis, and dropping the last character leaves "mm".
        EXPECT_EQ(Filas(QStringLiteral("SELECT UnidadDiametro FROM Generales")),
                  QStringList{QString::fromUtf8(c.titulo).section(QLatin1Char('('), 1).chopped(1)});
        auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/ReportesACU/") + PlantillaAcueducto(2));
        r->UbicarTablas(base_);
        const QString pdf = dir_.filePath(QStringLiteral("decimales.pdf"));
        r->Exportar(SalidaPdf, pdf);
        const QString texto = orv::pruebas::TextoPdf(pdf);
        for (const char* s : {c.valor, "12.346", "1.24", "15.000", "2.500"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
        // The heading wraps under "Diámetro": "(m)" also heads the lengths and the losses.
        const QString unidad = QString::fromUtf8(c.titulo).section(QLatin1Char(' '), 1);
        // The parentheses stay in the searched text, so "(m)" cannot match inside "(mm)".
        EXPECT_EQ(texto.count(unidad), c.opcion == 1 ? 4 : 1) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("1.236"))) << "velocities at 2 decimals";
        // The value must stand alone between spaces or line ends; otherwise the diameter 150.000
        // would match by its last five characters. The optional sign covers -0.0003 printed as
        // -0.000.
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s)-?0\\.000(\\s|$)"))))
            << "a near-zero flow prints blank\n" << texto.toStdString();
        if (c.opcion == 1) {
            EXPECT_FALSE(texto.contains(QStringLiteral("0.08 "))) << texto.toStdString();
        }
    }
}
