// Hydropneumatic tank: the sizing formulas case by case, every input that
// would make a formula undefined or the tank impossible, the fixture count
// of the pre-fill, the Peerless table, and the sizing of the example house
// with a hydropneumatic tank checked against a hand calculation.
#include "building/analysis/TanqueHidroneumatico.h"

#include "platform/BaseDatos.h"
#include "store/ArchivoProyecto.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orv;

namespace {

DatosHidroneumatico Metodo1(double qmax, double pmin, double pmax) {
    DatosHidroneumatico h;
    ValoresInicialesHidro(h);
    h.CaudalMaximoHidro = qmax;
    h.PresionMinimaHidro = pmin;
    h.PresionMaximaHidro = pmax;
    return h;
}

void ExpectResultado(const ResultadoHidro& s, const double (&v)[10]) {
    const double obtenido[10] = {s.QB, s.VolumenUtil, s.RelacionPresiones, s.VolumenTotal, s.VolumenMinimo,
                                 s.VolumenMaximo, s.PotenciaBomba, s.PotenciaMotor, s.PorcentajeUtil,
                                 s.PorcentajeMaximo};
    const char* nombres[10] = {"QB", "Vu", "R", "Vt", "Vmin", "Vmax", "Pb", "Pm", "%Vu", "%Vmax"};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(obtenido[i], v[i], 5e-7 * std::max(1.0, std::abs(v[i]))) << nombres[i];
}

TEST(Hidroneumatico, SizingByHandCaseByCase) {
    // Each row: inputs, then QB, Vu, R, Vt, Vmin, Vmax, Pb, Pm, %Vu, %Vmax worked out by hand.
    struct Caso {
        const char* nombre;
        DatosHidroneumatico h;
        double v[10];
    };
    DatosHidroneumatico m1 = Metodo1(2.0, 20, 34);   // 50 %, 6 starts/h, 3 m suction, vertical
    DatosHidroneumatico horizontal = m1;
    horizontal.TipoTanqueHidro = 2;
    DatosHidroneumatico m2 = m1;
    m2.MetodoHidro = 2;
    m2.DotacionHidro = 8640;                           // QB = 8640 x 10 / 86400 = 1
    DatosHidroneumatico m3 = m1;
    m3.MetodoHidro = 3;
    m3.NumeroPiezasHidro = 40;
    m3.FactorPeerlees = 1.55;                          // QB = 40 x 1.55 / 60 = 1.0333...
    m3.ArranquesHidro = 4;
    const Caso casos[] = {
        // Vu = 1 x 0.25 x 3600 / 6 = 150; R = 30/44; Vt = 150 / ((14/44) x 0.9) = 523.809524;
        // Vmin = 52.380952; Vmax = 202.380952; Pb = 37 x 1 / 45 = 0.822222; Pm = 1.184
        {"metodo 1, vertical", m1,
         {1.0, 150.0, 30.0 / 44, 523.8095238095, 52.3809523810, 202.3809523810, 0.8222222222, 1.184,
          28.6363636364, 38.6363636364}},
        // Vt = 150 / ((14/44) x 0.946) = 498.3388704
        {"metodo 1, horizontal", horizontal,
         {1.0, 150.0, 30.0 / 44, 498.3388704319, 49.8338870432, 199.8338870432, 0.8222222222, 1.184,
          30.1000000000, 40.1000000000}},
        {"metodo 2", m2,
         {1.0, 150.0, 30.0 / 44, 523.8095238095, 52.3809523810, 202.3809523810, 0.8222222222, 1.184,
          28.6363636364, 38.6363636364}},
        // QB = 1.0333333; Vu = 1.0333333 x 900 / 4 = 232.5; Vt = 232.5 / ((14/44) x 0.9) = 811.904762;
        // Pb = 37 x 1.0333333 / 45 = 0.849630; Pm = 1.223467
        {"metodo 3", m3,
         {62.0 / 60, 232.5, 30.0 / 44, 811.9047619048, 81.1904761905, 313.6904761905, 0.8496296296,
          1.2234666667, 28.6363636364, 38.6363636364}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ResultadoHidro s;
        ASSERT_TRUE(DimensioneHidro(c.h, s));
        ExpectResultado(s, c.v);
        EXPECT_DOUBLE_EQ(s.CoeficienteK, c.h.TipoTanqueHidro == 1 ? 0.10 : 0.054);
    }
}

TEST(Hidroneumatico, UndefinedOrImpossibleInputsStopWithAMessage) {
    struct Caso {
        const char* nombre;
        void (*cambio)(DatosHidroneumatico&);
        const char* mensaje;
    };
    const Caso casos[] = {
        {"Pmax = -10", [](DatosHidroneumatico& h) { h.PresionMaximaHidro = -10; h.PresionMinimaHidro = -20; },
         "La Presión Máxima debe ser Mayor que -10 m"},
        {"Pmin = Pmax", [](DatosHidroneumatico& h) { h.PresionMinimaHidro = h.PresionMaximaHidro; },
         "La Presión Mínima debe ser Menor"},
        {"Pmin > Pmax", [](DatosHidroneumatico& h) { h.PresionMinimaHidro = 40; }, "La Presión Mínima debe ser Menor"},
        {"caudal cero", [](DatosHidroneumatico& h) { h.CaudalMaximoHidro = 0; }, "El Caudal de Bombeo debe ser Mayor"},
        {"porcentaje cero", [](DatosHidroneumatico& h) { h.PorcentajeHidro = 0; }, "El Caudal de Bombeo debe ser Mayor"},
        {"caudal negativo", [](DatosHidroneumatico& h) { h.CaudalMaximoHidro = -1; }, "El Caudal de Bombeo debe ser Mayor"},
        {"metodo 3 sin piezas", [](DatosHidroneumatico& h) { h.MetodoHidro = 3; h.FactorPeerlees = 2; },
         "El Caudal de Bombeo debe ser Mayor"},
        {"metodo desconocido", [](DatosHidroneumatico& h) { h.MetodoHidro = 4; }, "Seleccione el Método"},
        {"arranques cero", [](DatosHidroneumatico& h) { h.ArranquesHidro = 0; }, "Número de Arranques"},
        {"arranques negativos", [](DatosHidroneumatico& h) { h.ArranquesHidro = -6; }, "Número de Arranques"},
        {"Pmin = -10", [](DatosHidroneumatico& h) { h.PresionMinimaHidro = -10; }, "El Volumen Máximo de Agua"},
        {"Pmin < -10", [](DatosHidroneumatico& h) { h.PresionMinimaHidro = -15; }, "El Volumen Máximo de Agua"},
        // Horizontal: Vmax >= Vt when R <= 1 - 0.9 / 0.946 (about 0.0486).
        {"horizontal, R = 0.04",
         [](DatosHidroneumatico& h) { h.TipoTanqueHidro = 2; h.PresionMinimaHidro = -9.6; h.PresionMaximaHidro = 0; },
         "El Volumen Máximo de Agua"},
        // Vmax / Vt = 0.1 + 0.946 x (1 - 0.04865) = 0.99997709: below the
        // total, but shown as 100.00 % of it.
        {"horizontal, Vmax shown as 100.00 %",
         [](DatosHidroneumatico& h) { h.TipoTanqueHidro = 2; h.PresionMinimaHidro = -9.5135; h.PresionMaximaHidro = 0; },
         "El Volumen Máximo de Agua"},
        {"succion + Pmax < 0", [](DatosHidroneumatico& h) { h.PresionMinimaHidro = -8; h.PresionMaximaHidro = -5;
                                                            h.SuccionHidro = 2; },
         "La Potencia de la Bomba resulta Negativa"},
        {"infinito", [](DatosHidroneumatico& h) { h.CaudalMaximoHidro = std::numeric_limits<double>::infinity(); },
         "El Caudal de Bombeo debe ser Mayor"},
        {"NaN", [](DatosHidroneumatico& h) { h.SuccionHidro = std::numeric_limits<double>::quiet_NaN(); },
         "Los Datos del Tanque deben ser Números"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosHidroneumatico h = Metodo1(2.0, 20, 34);
        c.cambio(h);
        ResultadoHidro s;
        s.VolumenTotal = 99;
        const EstadoAnalisis e = DimensioneHidro(h, s);
        ASSERT_FALSE(e);
        EXPECT_TRUE(e.Mensaje.Texto.contains(QString::fromUtf8(c.mensaje))) << e.Mensaje.Texto.toStdString();
        EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Tanque Hidroneumático..."));
        EXPECT_EQ(s.VolumenTotal, 0.0);
        EXPECT_EQ(s.QB, 0.0);
    }
    // Just inside the limits: R = 0.05 on a horizontal tank still works.
    DatosHidroneumatico h = Metodo1(2.0, -9.5, 0);
    h.TipoTanqueHidro = 2;
    ResultadoHidro s;
    ASSERT_TRUE(DimensioneHidro(h, s));
    EXPECT_LT(s.VolumenMaximo, s.VolumenTotal);
    EXPECT_GT(s.PotenciaBomba, 0);
}

TEST(Hidroneumatico, FixtureCountLeavesOutKeys0And21AndNeverWraps) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.NumeroRamales = 3;
    RedimensioneVariables(m);
    // Branch 1: keys 1, 21, 0, -3; only 1 counts.  Branch 2: 30 lines of
    // 32767 each (beyond 16 bits).  Branch 3: a line beyond its count.
    m.NPiezas(1) = 4;
    const int claves[] = {1, 21, 0, -3};
    for (int j = 1; j <= 4; ++j) {
        m.ClavePieza(j, 1) = static_cast<std::int16_t>(claves[j - 1]);
        m.CantidadPieza(j, 1) = 5;
    }
    m.NPiezas(2) = 30;
    for (int j = 1; j <= 30; ++j) {
        m.ClavePieza(j, 2) = 3;
        m.CantidadPieza(j, 2) = 32767;
    }
    m.NPiezas(3) = 1;
    m.ClavePieza(1, 3) = 2;
    m.CantidadPieza(1, 3) = 7;
    m.ClavePieza(2, 3) = 2;
    m.CantidadPieza(2, 3) = 100;
    EXPECT_EQ(CuentePiezasHidro(m), 5 + 30LL * 32767 + 7);
}

TEST(Hidroneumatico, PeerlessTable) {
    EXPECT_EQ(ClasesEdificioPeerless()[0], QStringLiteral("Edificios de Apartamentos, Hoteles Residenciales y Viviendas"));
    EXPECT_EQ(RangosPiezasPeerless()[6], QStringLiteral("Más de 1000 Piezas"));
    EXPECT_DOUBLE_EQ(FactorPeerless(1, 1), 2.08);
    EXPECT_DOUBLE_EQ(FactorPeerless(1, 5), 0.95);
    EXPECT_DOUBLE_EQ(FactorPeerless(4, 7), 1.02);
    EXPECT_DOUBLE_EQ(FactorPeerless(6, 1), 4.54);
    EXPECT_DOUBLE_EQ(FactorPeerless(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(FactorPeerless(1, 8), 0.0);
}

// The example house with a hydropneumatic tank: the pre-fill from its file,
// then the sizing by each method, against the hand calculation below.
TEST(Hidroneumatico, ExampleHouseMatchesTheHandCalculation) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Vivienda.plm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Vivienda con Tanque Hidroneumatico.orv"), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    ASSERT_EQ(m.OpcionPresionInicial, 0);
    DatosHidroneumatico h;
    h.DotacionHidro = 1500;     // kept from an earlier opening of the screen
    h.FactorPeerlees = 2.08;
    ValoresInicialesHidro(h);
    EstadoAnalisis numeracion;
    ASSERT_TRUE(PrellenadoHidro(m, r, h, &numeracion));
    ASSERT_TRUE(numeracion);

    // Pre-fill: flow of branch 1 and entry pressure from the calculation
    // chain (the results screen shows the same figures), fixtures summed
    // from the example's fixture lines (keys 0 and 21 left out).
    // Q1 = 1.27 l/s (branch 1 carries the whole house), Pmin = 14.09 m,
    // Pmax = 28.09 m, N = 14 fixtures.
    const double Q1 = 1.27, Pmin = 14.09;
    const long long N = 14;
    EXPECT_DOUBLE_EQ(h.CaudalMaximoHidro, Q1);
    EXPECT_NEAR(h.PresionMinimaHidro, Pmin, 1e-9);
    EXPECT_NEAR(h.PresionMaximaHidro, Pmin + 14, 1e-9);
    EXPECT_EQ(h.NumeroPiezasHidro, N);
    EXPECT_DOUBLE_EQ(h.DotacionHidro, 1500);    // not reset by the pre-fill
    EXPECT_DOUBLE_EQ(h.FactorPeerlees, 2.08);

    struct Caso {
        const char* nombre;
        int metodo;
        int tipo;
        double v[10];   // QB, Vu, R, Vt, Vmin, Vmax, Pb, Pm, %Vu, %Vmax
    };
    // By hand, R = (14.09 + 10) / (28.09 + 10) = 24.09 / 38.09 = 0.6324494618 in every case.
    const Caso casos[] = {
        // QB = 50 x 1.27 / 100 = 0.635; Vu = 0.635 x 0.25 x 3600 / 6 = 95.25;
        // Vt = 95.25 / ((14 / 38.09) x 0.9) = 287.9422619; Vmin = 28.79422619; Vmax = 124.0442262;
        // Pb = (3 + 28.09) x 0.635 / 45 = 0.4387144444; Pm = 1.44 Pb = 0.6317488;
        // %Vu = 100 x 95.25 / 287.9422619 = 33.07954844; %Vmax = 43.07954844
        {"metodo 1: 50 % de 1.27 l/s, vertical", 1, 1,
         {0.635, 95.25, 0.6324494618, 287.9422619, 28.79422619, 124.0442262, 0.4387144444, 0.6317488, 33.07954844,
          43.07954844}},
        // QB = 1500 x 10 / 86400 = 0.1736111111; Vu = 0.1736111111 x 900 / 6 = 26.04166667;
        // Vt = 26.04166667 / ((14 / 38.09) x 0.946) = 74.89633671; Vmin = 7.489633671; Vmax = 33.53130034;
        // Pb = 31.09 x 0.1736111111 / 45 = 0.1199459877; Pm = 0.1727222222; %Vu = 34.77028091; %Vmax = 44.77028091
        {"metodo 2: 1500 l/dia, horizontal", 2, 2,
         {0.1736111111, 26.04166667, 0.6324494618, 74.89633671, 7.489633671, 33.53130034, 0.1199459877, 0.1727222222,
          34.77028091, 44.77028091}},
        // QB = 14 x 2.08 / 60 = 0.4853333333; Vu = 0.4853333333 x 900 / 6 = 72.8;
        // Vt = 72.8 / ((14 / 38.09) x 0.9) = 220.0755556; Vmin = 22.00755556; Vmax = 94.80755556;
        // Pb = 31.09 x 0.4853333333 / 45 = 0.3353114074; Pm = 0.4828484267
        {"metodo 3: 14 piezas x 2.08 l/min, vertical", 3, 1,
         {0.4853333333, 72.8, 0.6324494618, 220.0755556, 22.00755556, 94.80755556, 0.3353114074, 0.4828484267,
          33.07954844, 43.07954844}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosHidroneumatico d = h;
        d.MetodoHidro = static_cast<std::int16_t>(c.metodo);
        d.TipoTanqueHidro = static_cast<std::int16_t>(c.tipo);
        ResultadoHidro s;
        ASSERT_TRUE(DimensioneHidro(d, s));
        ExpectResultado(s, c.v);
    }
}

}  // namespace

namespace {

// The example house, copied to a folder of its own and read.
struct CasaEjemplo {
    QTemporaryDir dir;
    ModeloProyecto m;
    ResultadosAnalisis r;
    explicit CasaEjemplo(const char* cambio = nullptr) {
        const QString ruta = dir.filePath(QStringLiteral("Vivienda.plm"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Vivienda con Tanque Hidroneumatico.orv"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        if (cambio) {
            Conexion c;
            EXPECT_TRUE(c.Abrir(ruta));
            EXPECT_TRUE(c.Ejecutar(QString::fromUtf8(cambio)));
        }
        ValoresIniciales(m, r);
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = QStringLiteral("Vivienda.plm");
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }
};

}  // namespace

// A numbering error is told and the pre-fill goes on: the flow, fixtures
// and pressures are this project's, never those the inputs held before.
TEST(Hidroneumatico, PrefillGoesOnAfterANumberingError) {
    CasaEjemplo sano;
    DatosHidroneumatico esperado;
    ASSERT_TRUE(PrellenadoHidro(sano.m, sano.r, esperado));

    // Branch 5 starts at a label no branch ends at: it is not connected.
    CasaEjemplo casa("UPDATE DatosRamales SET NodoI = 'X' WHERE Numero = 5");
    DatosHidroneumatico h;
    h.CaudalMaximoHidro = 6.14;   // another project's
    h.NumeroPiezasHidro = 250;
    h.PresionMinimaHidro = 33;
    h.PresionMaximaHidro = 47;
    EstadoAnalisis numeracion;
    PrellenadoHecho hecho;
    ASSERT_TRUE(PrellenadoHidro(casa.m, casa.r, h, &numeracion, &hecho));
    ASSERT_FALSE(numeracion);
    EXPECT_EQ(numeracion.Mensaje.Encabezado, QStringLiteral("Error en la Numeración..."));
    EXPECT_TRUE(hecho.Caudal && hecho.Piezas && hecho.Presiones);
    EXPECT_EQ(h.ProyectoHidro, casa.m.Archivo.Ruta);
    // The same house, so the same fixtures; its flow and pressures come
    // from its own chain.
    EXPECT_EQ(h.NumeroPiezasHidro, esperado.NumeroPiezasHidro);
    EXPECT_DOUBLE_EQ(h.CaudalMaximoHidro, casa.r.GastoProbable(1));
    EXPECT_GT(h.CaudalMaximoHidro, 0);
    EXPECT_NE(h.CaudalMaximoHidro, 6.14);
    EXPECT_DOUBLE_EQ(h.PresionMinimaHidro, casa.r.PresionNodo(casa.r.NodoInicioRamal(1)));
    EXPECT_DOUBLE_EQ(h.PresionMaximaHidro, h.PresionMinimaHidro + 14);

    // Without branches nothing can be computed: nothing of before stays.
    CasaEjemplo vacia;
    vacia.m.NumeroRamales = 0;
    DatosHidroneumatico v = h;
    PrellenadoHecho nada;
    ASSERT_TRUE(PrellenadoHidro(vacia.m, vacia.r, v, nullptr, &nada));
    EXPECT_FALSE(nada.Caudal || nada.Piezas || nada.Presiones);
    EXPECT_EQ(v.CaudalMaximoHidro, 0.0);
    EXPECT_EQ(v.NumeroPiezasHidro, 0);
    EXPECT_EQ(v.PresionMinimaHidro, 0.0);
    EXPECT_EQ(v.PresionMaximaHidro, 0.0);

    // Values typed for a project stay with it; another project forgets them.
    DatosHidroneumatico t;
    t.CaudalMaximoHidro = 2;
    EXPECT_TRUE(OlvideOtroProyectoHidro(casa.m, t));
    EXPECT_EQ(t.CaudalMaximoHidro, 0.0);
    t.CaudalMaximoHidro = 2;
    EXPECT_FALSE(OlvideOtroProyectoHidro(casa.m, t));
    EXPECT_EQ(t.CaudalMaximoHidro, 2.0);
}
