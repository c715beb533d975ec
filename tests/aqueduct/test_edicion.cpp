// The network screens' model edits without the screens: C as the model
// keeps it, the source rule, tramo count, insert and delete, the case texts,
// the loss per 1000 m and the reversal of negative tramos in the file.
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orv;
using namespace orv::pruebas;

namespace {

TEST(CoeficienteC, LoQueElModeloGuardaYLoQueRechaza) {
    struct Caso { double tecleado; bool aceptado; int c; };
    const Caso casos[] = {
        {140, true, 140}, {1, true, 1}, {32767, true, 32767}, {120.5, true, 120}, {121.5, true, 122},
        {32767.4, true, 32767}, {32768, false, 0}, {40000, false, 0}, {65636, false, 0}, {99999999, false, 0},
        {-1, false, 0}, {std::numeric_limits<double>::quiet_NaN(), false, 0},
        // C above 0: a C of 0 (or one that rounds to 0) is refused where it is entered.
        {0, false, 0}, {0.4, false, 0}, {-5, false, 0},
    };
    for (const Caso& k : casos) {
        std::int16_t c = -7;
        EXPECT_EQ(CoeficienteDesdeNumero(k.tecleado, c), k.aceptado) << k.tecleado;
        if (k.aceptado) EXPECT_EQ(c, k.c) << k.tecleado;
        else EXPECT_EQ(c, -7) << "a refused value leaves C as it was: " << k.tecleado;
    }
    EXPECT_EQ(MensajeFueraDeRango(CampoAcu::CoeficienteC, 70000),
              QStringLiteral("Coeficiente C = 70,000\nEl Coeficiente C debe ser mayor que 0 y no mayor que 32767..."));
}

// The results screen's source check and the solver agree: only a level above
// 0 makes a source, so a network whose levels are all 0 or negative is
// refused by the check before the solver ever runs.
// One label rule for the cells and the file: no control character, and at
// most MaximoEtiquetaAcu characters without the blanks around it.
TEST(Etiquetas, LaReglaDeUnaEtiqueta) {
    struct Caso { QString etiqueta; bool valida; };
    const Caso casos[] = {
        {QStringLiteral("EB-1"), true},
        {QString(), true},
        {QStringLiteral("Nodo Ñandú º1"), true},
        {QString(MaximoEtiquetaAcu, QLatin1Char('X')), true},
        {QStringLiteral("  ") + QString(MaximoEtiquetaAcu, QLatin1Char('X')) + QStringLiteral("  "), true},
        {QString(MaximoEtiquetaAcu + 1, QLatin1Char('X')), false},
        {QStringLiteral("A\tB"), false},
        {QStringLiteral("A\nB"), false},
        {QStringLiteral("A\r"), false},
        {QStringLiteral("A") + QChar(0x1F), false},
        {QStringLiteral("A") + QChar(0x7F), false},
        {QString(QChar(0)), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(EtiquetaValida(c.etiqueta), c.valida) << c.etiqueta.toStdString();
}

TEST(Fuentes, ElChequeoYElCalculoCoinciden) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
    ElEntorno().DirectorioDatos = dir.path();
    for (double nivel : {0.0, -5.0, 100.0}) {
        ModeloAcueducto m;
        PongaTramos(m, {{"T", "A"}, {"A", "B"}});
        PongaNodos(m, {{"T", 0, 80, nivel}, {"A", 5, 70, 0}, {"B", 5, 70, 0}});
        const bool fuente = ExisteFuenteAcu(m);
        EXPECT_EQ(fuente, nivel > 0) << nivel;
        EXPECT_EQ(CalculeMalla(m), fuente) << nivel << " " << m.MensajeErrorCalculo.toStdString();
    }
    ElEntorno().DirectorioDatos.clear();
}

TEST(Tramos, CantidadInsercionYEliminacion) {
    ModeloAcueducto m;
    PongaTramos(m, {{"A", "B", 10, 0.1, 120, 1}, {"B", "C", 20, 0.2, 0, 2}, {"C", "D", 30, 0.3, 130, 3}});
    CambieNumeroTramos(m, 5, 110);
    ASSERT_EQ(m.NumeroTramos, 5);
    EXPECT_EQ(m.InicioTramo[3], QStringLiteral("C"));
    EXPECT_EQ(m.CoeficienteCTramo[1], 120);
    EXPECT_EQ(m.CoeficienteCTramo[2], 110) << "a tramo with C 0 takes the default";
    EXPECT_EQ(m.CoeficienteCTramo[5], 110);
    EXPECT_TRUE(m.InicioTramo[5].isEmpty());
    EXPECT_EQ(m.LongitudTramo[5], 0);
    CambieNumeroTramos(m, 3, 110);

    ASSERT_TRUE(InserteTramo(m, 1, 99));
    ASSERT_EQ(m.NumeroTramos, 4);
    EXPECT_TRUE(m.InicioTramo[1].isEmpty());
    EXPECT_EQ(m.CoeficienteCTramo[1], 99);
    EXPECT_EQ(m.InicioTramo[2], QStringLiteral("A"));
    EXPECT_EQ(m.LongitudTramo[4], 30);
    ASSERT_TRUE(InserteTramo(m, 5, 99)) << "after the last row";
    EXPECT_FALSE(InserteTramo(m, 7, 99));
    EXPECT_FALSE(InserteTramo(m, 0, 99));

    ASSERT_TRUE(EliminarTramo(m, 1));
    ASSERT_TRUE(EliminarTramo(m, 4));
    ASSERT_EQ(m.NumeroTramos, 3);
    ASSERT_TRUE(EliminarTramo(m, 2));
    EXPECT_EQ(m.NumeroTramos, 2);
    EXPECT_EQ(m.FinalTramo[2], QStringLiteral("D"));
    EXPECT_EQ(m.DemandaTramo[2], 3);
    EXPECT_FALSE(EliminarTramo(m, 3));
}

TEST(Textos, CasosDeDemandaYUnidades) {
    ModeloAcueducto m;
    EXPECT_EQ(TextosCasosDemanda(m, QLatin1Char('.')),
              QStringList({"Qm = Consumo Medio", "Q Máximo = 2.50 x Qm", "Q Incendio = 1.80 Qm +  16.00  "}));
    m.FactorQMax = 3;
    m.FactorIncendio = 1.255;
    m.LitrosIncendio = 32.5;
    EXPECT_EQ(TextosCasosDemanda(m, QLatin1Char(','))[1], QStringLiteral("Q Máximo = 3,00 x Qm"));
    EXPECT_EQ(TextosCasosDemanda(m, QLatin1Char(','))[2], QStringLiteral("Q Incendio = 1,26 Qm +  32,50  "));
    EXPECT_EQ(UnidadDiametroAcu(1), QStringLiteral("m"));
    EXPECT_EQ(UnidadDiametroAcu(2), QStringLiteral("mm"));
    EXPECT_EQ(UnidadDiametroAcu(3), QStringLiteral("plg"));
    EXPECT_EQ(UnidadDiametroAcu(0), QStringLiteral("m"));
}

TEST(Resultados, PerdidaPorMilDeLongitudDeCalculo) {
    ModeloAcueducto m;
    m.NumeroTramos = 3;
    m.LongitudCalculo.Redimensionar(3);
    m.PerdidaTramo.Redimensionar(3);
    m.LongitudCalculo[1] = 105;
    m.PerdidaTramo[1] = -1.2345;
    m.LongitudCalculo[2] = 0;
    m.PerdidaTramo[2] = 3;
    EXPECT_DOUBLE_EQ(PerdidaPorMil(m, 1), -11.757);
    EXPECT_EQ(PerdidaPorMil(m, 2), 0) << "zero calculation length";
    EXPECT_EQ(PerdidaPorMil(m, 4), 0);
}

class Inversion : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir_.path()).mkpath(QStringLiteral("Trabajo"));
        ElEntorno().DirectorioDatos = dir_.path();
        m.Archivo.Ruta = dir_.filePath(QStringLiteral("red.acu"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), m.Archivo.Ruta));
        QFile(m.Archivo.Ruta).setPermissions(QFile(m.Archivo.Ruta).permissions() | QFileDevice::WriteOwner);
        // T feeds B through A; the tramo (B, A) carries its flow from A to B.
        m.OpcionConsumo = 2;
        PongaTramos(m, {{"T", "A"}, {"B", "A"}, {"A", "C"}});
        PongaNodos(m, {{"T", 0, 80, 100}, {"A", 1, 70, 0}, {"B", 5, 70, 0}, {"C", 2, 70, 0}});
        ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
        ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    }
    void TearDown() override { ElEntorno().DirectorioDatos.clear(); }
    QStringList Extremos() {
        ModeloAcueducto leida;
        leida.Archivo.Ruta = m.Archivo.Ruta;
        EXPECT_TRUE(LeerProyectoAcueducto(leida).Correcto);
        QStringList l;
        for (int t = 1; t <= leida.NumeroTramos; ++t) l << leida.InicioTramo[t] + "-" + leida.FinalTramo[t];
        return l;
    }
    QTemporaryDir dir_;
    ModeloAcueducto m;
};

TEST_F(Inversion, EnElArchivoYEnElModeloYLuegoSinNegativos) {
    ASSERT_TRUE(HayCaudalNegativo(m));
    EXPECT_LT(m.CaudalTramo[2], 0);
    const ResultadoInversion r = InviertaTramosNegativos(m);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Invertidos, 1);
    EXPECT_EQ(m.InicioTramo[2], QStringLiteral("A"));
    EXPECT_EQ(m.FinalTramo[2], QStringLiteral("B"));
    EXPECT_EQ(Extremos(), QStringList({"T-A", "A-B", "A-C"}));
    ASSERT_TRUE(CalculeMalla(m));
    EXPECT_FALSE(HayCaudalNegativo(m));
    EXPECT_NEAR(m.CaudalTramo[2], 5, 1e-3);
}

TEST_F(Inversion, UnaFilaQueFaltaConservaSuDireccion) {
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(m.Archivo.Ruta));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Tramos WHERE Numero = 2")));
    }
    const ResultadoInversion r = InviertaTramosNegativos(m);
    ASSERT_TRUE(r.Correcto);
    EXPECT_EQ(r.Invertidos, 0);
    EXPECT_EQ(m.InicioTramo[2], QStringLiteral("B"));
}

TEST_F(Inversion, UnArchivoQueNoSePuedeEscribirNoCambiaNada) {
    QFile::remove(m.Archivo.Ruta);
    QFile f(m.Archivo.Ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una red");
    f.close();
    const ResultadoInversion r = InviertaTramosNegativos(m);
    EXPECT_FALSE(r.Correcto);
    EXPECT_FALSE(r.Mensaje.isEmpty());
    EXPECT_EQ(m.InicioTramo[2], QStringLiteral("B"));
}

}  // namespace

namespace {

// The row of tramo i is the one the load read as tramo i, whatever its
// Numero: the reversal used to write to the row with Numero = i, so in a
// file numbered 3, 9 with a row of no number (read first) it wrote the
// reversed labels of tramo 3 (B-A) over the row numbered 3 (A-C): node C
// was gone from the file, and the model showed the reversal done.
TEST_F(Inversion, LaFilaDelTramoEsLaQueSeLeyoComoTal) {
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(m.Archivo.Ruta));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Tramos")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Tramos VALUES (3, 'A', 'C', 100, 0.15, 100, 0)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Tramos VALUES (9, 'B', 'A', 100, 0.15, 100, 0)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Tramos VALUES (NULL, 'T', 'A', 100, 0.15, 100, 0)")));
    }
    ModeloAcueducto leida;
    leida.Archivo.Ruta = m.Archivo.Ruta;
    ASSERT_TRUE(LeerProyectoAcueducto(leida).Correcto);
    ASSERT_EQ(Extremos(), QStringList({"T-A", "A-C", "B-A"}));
    ASSERT_TRUE(CalculeMalla(leida)) << leida.MensajeErrorCalculo.toStdString();
    ASSERT_LT(leida.CaudalTramo[3], 0);
    const ResultadoInversion r = InviertaTramosNegativos(leida);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Invertidos, 1);
    EXPECT_EQ(Extremos(), QStringList({"T-A", "A-C", "A-B"}));
    EXPECT_EQ(leida.InicioTramo[3], QStringLiteral("A"));
}

}  // namespace
