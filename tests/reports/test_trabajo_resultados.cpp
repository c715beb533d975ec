// The building results producer's work tables: what each report refills,
// how the grid cells become fields, the single transaction of a refill and
// its failures; and the pre-sizing report printing the pre-sizing figures.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace orv;
using namespace orv::reportes;

namespace {

using prueba::Rejilla;

class TrabajoResultados : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base_));
        QFile::setPermissions(base_, QFile::ReadOwner | QFile::WriteOwner);
        e_.UsuarioPrograma = QStringLiteral("Ingeniería Pérez");
        e_.TextoEdicion = QStringLiteral("2024");
        m_.NombreProyecto = QStringLiteral("Edificio Las Acacias");
        m_.UbicacionProyecto = QStringLiteral("Mérida");
        m_.Calculista = QStringLiteral("Ing. Núñez");
        m_.FechaProyecto = QDate(2026, 3, 9);
        m_.OpcionPresionInicial = 2;
        m_.NumeroRamales = 3;
        r_.NodoInicioRamal.Redimensionar(4);
        r_.NodoInicioRamal(1) = 1;
        r_.PresionNodo.Redimensionar(4);
        r_.PresionNodo(1) = 14.25;
        r_.PresionNodo(3) = 6.5;
        r_.GastoProbable.Redimensionar(3);
        r_.GastoProbable(1) = 1.37;
        r_.NodoCritico = 3;
        r_.NombreNodoCritico = QStringLiteral("C");
        // Fixture units: branch 3 (C-D) then 2 (B-C) then 1 (A-B), last first.
        unidades_.filas = {
            {"D", "C", "Lavamanos", "2", "0,75", "1,50", "", "", ""},
            {"", "", "Ducha", "1", "1,50", "1,50", "3,00", "0,20", "3"},
            {"C", "B", "Fregadero", "1", "2,00", "2,00", "5,00", "0,35", "2"},
            {"B", "A", "", "", "", "", "5,00", "1.234,56", "1"},
        };
        longitudes_.filas = {
            {"A", "B", "Codo 90°", "3/4\"", "2", "0,60", "1,20", "", ""},
            {"", "", "Reducción 1\" x 3/4\"", "3/4\"", "1", "0,30", "0,30", "1,50", "1"},
            {"B", "C", "Tee", "1/2\"", "1", "1,00", "1,00", "1,00", "2"},
            {"C", "D", "", "1/2\"", "", "", "", "0,00", "3"},
        };
        presiones_.filas = {
            {"A", "B", "1,37", "1\"", "3,00", "1,50", "4,50", "1,20", "0,0812", "0,37", "14,25", "13,88", "-3,00", "", "16,88"},
            {"B", "C", "0,35", "3/4\"", "2,00", "1,00", "3,00", "0,90", "0,0500", "0,15", "13,88", "13,73", "", "2,00", "11,73"},
            {"C", "D", "0,20", "1/2\"", "1,00", "0,00", "1,00", "0,80", "0,0700", "0,07", "13,73", "13,66", "", "", "6,50"},
        };
        predim_.filas = {
            {"A", "B", "5,00", "1,37", "1\"", "2,70", "1\"", "2,70", "Montante principal"},
            {"B", "C", "5,00", "0,35", "3/4\"", "1,23", "3/4\"", "1,23", ""},
            {"C", "D", "3,00", "0,20", "1/2\"", "1,58", "3/4\"", "0,70", "Diámetro mínimo"},
        };
        e_.SeparadorDecimal = QLatin1Char(',');
        e_.SeparadorMiles = QLatin1Char('.');
    }

    FuenteResultados Fuente() const {
        return {unidades_.Texto(), longitudes_.Texto(), presiones_.Texto(), predim_.Texto(), QStringLiteral("12,50")};
    }

    // A table's rows as "field=value" maps, in Numero order.
    std::vector<std::map<QString, QVariant>> Filas(const QString& tabla) {
        Conexion c;
        EXPECT_TRUE(c.Abrir(base_));
        Recordset rs;
        EXPECT_TRUE(rs.Abrir(c, QStringLiteral("SELECT * FROM ") + tabla));
        std::vector<std::map<QString, QVariant>> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::map<QString, QVariant> f;
            for (const QString& campo : rs.Campos()) f[campo] = rs.Campo(campo);
            r.push_back(f);
        }
        return r;
    }

    QTemporaryDir dir_;
    QString base_;
    Entorno e_;
    ModeloProyecto m_;
    ResultadosAnalisis r_;
    Rejilla unidades_, longitudes_, presiones_, predim_;
};

}  // namespace

TEST_F(TrabajoResultados, CadaReporteRellenaSusTablasYSuPlantilla) {
    struct Caso {
        int opcion;
        bool portada;
        const char* plantilla;
        QStringList tablas;
    };
    const Caso casos[] = {
        {1, false, "UnidadesGasto.rpt", {"DatosGenerales", "ImpreUnidadesGasto"}},
        {2, false, "LongitudesEquivalentes.rpt", {"DatosGenerales", "ImpreLongitudesEquivalentes"}},
        {3, false, "PerdidasPresiones.rpt", {"DatosGenerales", "ImprePresiones"}},
        {5, false, "Predimensionado.rpt", {"DatosGenerales", "ImprePresiones", "ImprePredimensionado"}},
        {6, false, "Resultado.rpt", {"DatosGenerales", "ImpreUnidadesGasto", "ImpreLongitudesEquivalentes", "ImprePresiones"}},
        {0, true, "Portada.rpt", {"DatosGenerales"}},
    };
    for (const Caso& c : casos) {
        OpcionesResultados o;
        o.opcion = c.opcion;
        o.portada = c.portada;
        EXPECT_EQ(PlantillaResultados(o), QString::fromLatin1(c.plantilla));
        EXPECT_EQ(TablasResultados(o), c.tablas) << c.plantilla;
        ASSERT_TRUE(QFile::remove(base_));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), base_));
        QFile::setPermissions(base_, QFile::ReadOwner | QFile::WriteOwner);
        LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
        for (const char* t : {"ImpreUnidadesGasto", "ImpreLongitudesEquivalentes", "ImprePresiones", "ImprePredimensionado"})
            EXPECT_EQ(!Filas(QString::fromLatin1(t)).empty(), c.tablas.contains(QString::fromLatin1(t))) << c.plantilla << " " << t;
        EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).size(), 1u);
    }
}

TEST_F(TrabajoResultados, DatosGeneralesDelProyectoYDelAnalisis) {
    OpcionesResultados o;
    o.portada = true;
    o.color = false;
    o.titulo1 = QStringLiteral("  MEMORIA DE CÁLCULO  ");
    o.titulo2 = QStringLiteral(" Segunda línea ");
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    const auto f = Filas(QStringLiteral("DatosGenerales")).at(0);
    EXPECT_EQ(f.at("Proyecto").toString(), QStringLiteral("Edificio Las Acacias"));
    EXPECT_EQ(f.at("Ubicacion").toString(), QStringLiteral("Mérida"));
    EXPECT_EQ(f.at("Fecha").toString(), QStringLiteral("09/03/2026"));
    EXPECT_EQ(f.at("Empresa").toString(), QStringLiteral("Ingeniería Pérez"));
    EXPECT_EQ(f.at("FormatoColor").toInt(), 0);
    EXPECT_EQ(f.at("Titulo1").toString(), QStringLiteral("MEMORIA DE CÁLCULO"));
    EXPECT_EQ(f.at("Titulo2").toString(), QStringLiteral("Segunda línea"));
    EXPECT_EQ(f.at("Version").toString(), QStringLiteral("2024"));
    EXPECT_DOUBLE_EQ(f.at("AlturaTanque").toDouble(), 12.5);
    EXPECT_EQ(f.at("OpcionPresionInicial").toInt(), 2);
    EXPECT_DOUBLE_EQ(f.at("PresionMinima").toDouble(), 14.25);
    EXPECT_DOUBLE_EQ(f.at("Caudal").toDouble(), 1.37);
    EXPECT_EQ(f.at("NodoDesfaborable").toString(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(f.at("Monto1").toDouble(), 6.5);
}

TEST_F(TrabajoResultados, FilasDeLasRejillasComoSeMuestran) {
    OpcionesResultados o;   // all tables
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    const auto u = Filas(QStringLiteral("ImpreUnidadesGasto"));
    ASSERT_EQ(u.size(), 4u);
    // The first grid column (end node) goes to Nodoj, the second to NodoI.
    EXPECT_EQ(u[0].at("Nodoj").toString(), QStringLiteral("D"));
    EXPECT_EQ(u[0].at("NodoI").toString(), QStringLiteral("C"));
    EXPECT_EQ(u[0].at("Numero").toInt(), 1);
    EXPECT_DOUBLE_EQ(u[0].at("PorPieza").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(u[0].at("Total").toDouble(), 0.0);            // blank
    EXPECT_DOUBLE_EQ(u[3].at("Gasto").toDouble(), 1234.56);         // grouped thousands
    EXPECT_EQ(u[3].at("Cantidad").toInt(), 0);
    // Final: branch number above 1 on the closing row of a block.
    const int finales[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(u[static_cast<std::size_t>(i)].at("Final").toInt(), finales[i]) << i;

    const auto l = Filas(QStringLiteral("ImpreLongitudesEquivalentes"));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].at("NodoI").toString(), QStringLiteral("A"));
    EXPECT_EQ(l[1].at("Descripcion").toString(), QStringLiteral("Reducción 1\" x 3/4\""));
    EXPECT_EQ(l[0].at("Diametro").toString(), QStringLiteral("3/4\""));
    // Final: branch number below the branch count.
    const int finalesL[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l[static_cast<std::size_t>(i)].at("Final").toInt(), finalesL[i]) << i;

    const auto p = Filas(QStringLiteral("ImprePresiones"));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].at("PerdidaUnitaria").toDouble(), 0.0812);
    EXPECT_DOUBLE_EQ(p[0].at("RestaCotas").toDouble(), -3.0);
    EXPECT_DOUBLE_EQ(p[0].at("ValvulaR").toDouble(), 0.0);          // no valve: 0
    EXPECT_DOUBLE_EQ(p[1].at("ValvulaR").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(p[2].at("CargaDisponible").toDouble(), 6.5);
}

TEST_F(TrabajoResultados, UnSoloRamalNoMarcaFinalEnNingunaFila) {
    m_.NumeroRamales = 1;
    unidades_.filas = {{"B", "A", "Lavamanos", "1", "0,75", "0,75", "", "", ""},
                       {"", "", "Ducha", "1", "1,50", "1,50", "2,25", "0,20", "1"}};
    longitudes_.filas = {{"A", "B", "Codo", "1/2\"", "1", "0,30", "0,30", "0,30", "1"}};
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    for (const char* t : {"ImpreUnidadesGasto", "ImpreLongitudesEquivalentes"})
        for (const auto& f : Filas(QString::fromLatin1(t))) EXPECT_EQ(f.at("Final").toInt(), 0) << t;
}

TEST_F(TrabajoResultados, DosReportesSeguidosEmpiezanDeTablasVacias) {
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    unidades_.filas.resize(1);
    presiones_.filas = {presiones_.filas[2]};
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    EXPECT_EQ(Filas(QStringLiteral("ImpreUnidadesGasto")).size(), 1u);
    ASSERT_EQ(Filas(QStringLiteral("ImprePresiones")).size(), 1u);
    EXPECT_EQ(Filas(QStringLiteral("ImprePresiones"))[0].at("NodoI").toString(), QStringLiteral("C"));
    EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).size(), 1u);
}

TEST_F(TrabajoResultados, RellenoFallidoSeInformaYNoDejaFilasAMedias) {
    LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
    const auto antes = Filas(QStringLiteral("ImprePresiones"));
    // An older work database without the pre-sizing table: the refill stops
    // at that table and nothing of it stays, not even DatosGenerales.
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP TABLE ImprePredimensionado")));
    }
    m_.NombreProyecto = QStringLiteral("Otro proyecto");
    presiones_.filas.resize(1);
    OpcionesResultados o;
    o.opcion = 5;
    try {
        LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("ImprePredimensionado")));
    }
    EXPECT_EQ(Filas(QStringLiteral("ImprePresiones")).size(), antes.size());
    EXPECT_EQ(Filas(QStringLiteral("DatosGenerales")).at(0).at("Proyecto").toString(), QStringLiteral("Edificio Las Acacias"));

    // Missing, not a database, locked by another program.
    EXPECT_THROW(LleneTrabajoResultados(dir_.filePath(QStringLiteral("NoHay.mdb")), o, Fuente(), m_, r_, e_), ErrorReporte);
    const QString basura = dir_.filePath(QStringLiteral("Basura.mdb"));
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(LleneTrabajoResultados(basura, o, Fuente(), m_, r_, e_), ErrorReporte);
    Conexion otro;
    ASSERT_TRUE(otro.Abrir(base_));
    ASSERT_TRUE(otro.Ejecutar(QStringLiteral("BEGIN EXCLUSIVE")));
    try {
        LleneTrabajoResultados(base_, OpcionesResultados{}, Fuente(), m_, r_, e_);
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Error Número: 507\nDescripción: ")));
    }
    otro.Ejecutar(QStringLiteral("ROLLBACK"));
}

TEST_F(TrabajoResultados, PredimensionadoImprimeLasCifrasDelPredimensionado) {
    OpcionesResultados o;
    o.opcion = 5;
    LleneTrabajoResultados(base_, o, Fuente(), m_, r_, e_);
    auto r = Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/Reportes/Predimensionado.rpt"));
    r->UbicarTablas(base_);
    const QString pdf = dir_.filePath(QStringLiteral("predimensionado.pdf"));
    r->Exportar(1, pdf);
    const QString texto = prueba::TextoPdf(pdf);
    for (const char* esperado : {"PREDIMENSIONADO DE LOS RAMALES", "Diámetro de Cálculo", "Diámetro Asumido",
                                 "Montante principal", "Diámetro mínimo", "2.70", "1.58", "0.70", "1.23", "Las Acacias"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}
