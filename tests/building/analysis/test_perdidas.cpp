// Head losses, node pressures, elevated tank, valves and the critical node.
#include "ModeloPrueba.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orv;
using namespace orv::pruebas;

namespace {

struct Red {
    ModeloProyecto m;
    ResultadosAnalisis r;
    explicit Red(const std::vector<RamalPrueba>& ramales, const std::vector<double>& cotas = {}) {
        ArmeModelo(m, ramales, cotas);
    }
    EstadoAnalisis Calcule() { return EjecuteAnalisisSinArchivo(m, r); }
    double P(int nodo) const { return r.PresionNodo(nodo); }
};

}  // namespace

TEST(PerdidasPresiones, UnitLossFormulasCheckTable) {
    struct Caso { int opcion; double J; } casos[] = {{0, 0.3332}, {1, 0.2248}, {2, 0.1470}};
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(RoundOrv(PerdidaUnitariaFormula(c.opcion, 1.0, 2.664, 1.0, 140.0), 4), c.J) << c.opcion;
    }
    // Hazen-Williams: 2" uses its inner diameter, 2 1/2" and above the nominal size.
    EXPECT_DOUBLE_EQ(PerdidaUnitariaFormula(2, 3.0, 5.25, 2.0, 140.0),
                     std::pow(3.0 / (278.53 * 140.0 * std::pow(0.0525, 2.63)), 1.85));
    EXPECT_DOUBLE_EQ(PerdidaUnitariaFormula(2, 3.0, 6.271, 2.5, 140.0),
                     std::pow(3.0 / (278.53 * 140.0 * std::pow(2.5 * 2.54 / 100.0, 2.63)), 1.85));
    EXPECT_EQ(PerdidaUnitariaFormula(3, 1.0, 2.664, 1.0, 140.0), 0.0);
}

TEST(PerdidasPresiones, BranchVelocityAndLoss) {
    // 1 l/s: a flush-valve branch of 62 units (P5 gives 1.00 l/s) in 1".
    Red red({{"A", "B", 10.0, 0.0, 1, "1"}});
    red.m.OpcionPresionInicial = 1;
    red.m.Valor2 = 20.0;
    AgregueConexion(red.m, 1, 12, 1, 2.0);
    ModeloProyecto& m = red.m;
    ResultadosAnalisis& r = red.r;
    ASSERT_TRUE(VerifiqueNumeracionRamales(m, r).Correcto);
    ASSERT_TRUE(CalculeGastosProbables(m, r).Correcto);
    r.GastoProbable(1) = 1.0;
    ASSERT_TRUE(CalculePredimensionado(m, r).Correcto);
    Arreglo<QString> etiquetas(1);
    etiquetas(1) = QStringLiteral("1");
    Arreglo<std::uint8_t> escribir;
    AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
    CalculeLongitudesEquivalentesSinArchivo(m, r);
    ASSERT_TRUE(CalculePerdidasPresiones(m, r).Correcto);
    EXPECT_DOUBLE_EQ(r.VelocidadAsumida(1), 1.79);
    EXPECT_DOUBLE_EQ(r.PerdidaUnitaria(1), 0.3332);
    EXPECT_DOUBLE_EQ(r.PerdidaRamal(1), 4.00);
    EXPECT_DOUBLE_EQ(r.PresionNodo(1), 20.0);
    EXPECT_DOUBLE_EQ(r.PresionNodo(2), 16.0);
}

TEST(PerdidasPresiones, ComputedInitialPressureLeavesTheMinimumAtTheCriticalNode) {
    // A-B riser, B-C flat, B-D rising 3 m, D-E.
    Red red({{"A", "B", 6, 4}, {"B", "C", 8, 6}, {"B", "D", 5, 3}, {"D", "E", 4, 2}}, {0, 0, 0, 3, 3});
    red.m.OpcionPresionInicial = 0;
    red.m.Valor1 = 7.0;
    ASSERT_TRUE(red.Calcule().Correcto);
    const ResultadosAnalisis& r = red.r;
    const int k = r.NodoCritico - 1;   // critical branch
    EXPECT_NEAR(r.PresionFinalRamal(k), 7.0, 1e-9);
    double minimo = 1e9;
    for (int i = 1; i <= 4; ++i) minimo = std::min(minimo, r.PresionFinalRamal(i));
    EXPECT_EQ(minimo, r.PresionFinalRamal(k));
    // The source holds 7 + the losses on the path + the critical node's level.
    double S = 0;
    for (int t = k; t >= 1; t = r.NodoInicioRamal(t) - 1) {
        S += r.PerdidaRamal(t);
        if (r.NodoInicioRamal(t) == 1) break;
    }
    EXPECT_NEAR(r.PresionNodo(1), 7.0 + S + red.m.AlturaNodo(r.NodoCritico), 1e-9);
    // The leaf that rises 3 m: start pressure - loss - 3.
    EXPECT_NEAR(r.PresionNodo(4), r.PresionNodo(2) - r.PerdidaRamal(3) - 3.0, 1e-12);
}

TEST(PerdidasPresiones, GivenInitialPressure) {
    Red red({{"A", "B", 6, 4}, {"B", "C", 8, 6}, {"C", "D", 5, 3}}, {0, 0, 3, 3});
    red.m.OpcionPresionInicial = 1;
    red.m.Valor2 = 25.0;
    ASSERT_TRUE(red.Calcule().Correcto);
    EXPECT_DOUBLE_EQ(red.r.PresionInicial, 25.0);
    EXPECT_DOUBLE_EQ(red.P(1), 25.0);
    EXPECT_DOUBLE_EQ(red.P(2), 25.0 - red.r.PerdidaRamal(1));
    EXPECT_DOUBLE_EQ(red.P(3), red.P(2) - red.r.PerdidaRamal(2) - 3.0);
    EXPECT_DOUBLE_EQ(red.P(4), red.P(3) - red.r.PerdidaRamal(3));
}

TEST(PerdidasPresiones, BranchFedFromAnEarlierEndGetsThePressureOfThatEnd) {
    // A-B, B-C, B-D, C-E: branch 4 starts at C (node 3), not at D (node 4).
    Red red({{"A", "B", 6, 4}, {"B", "C", 8, 6}, {"B", "D", 5, 3}, {"C", "E", 4, 2}});
    red.m.OpcionPresionInicial = 1;
    red.m.Valor2 = 30.0;
    red.m.ValvulaR(3) = 10.0;   // a valve on B-D must not reach E
    ASSERT_TRUE(red.Calcule().Correcto);
    EXPECT_EQ(red.r.NodoInicioRamal(4), 3);
    EXPECT_DOUBLE_EQ(red.P(5), red.P(3) - red.r.PerdidaRamal(4));
    EXPECT_DOUBLE_EQ(red.r.ReduccionAcumulada(5), 0.0);
    EXPECT_DOUBLE_EQ(red.r.PresionDisponible(4), red.P(5));
}

TEST(PerdidasPresiones, ElevatedTankHeightIsTheOneOfThePressuresShown) {
    struct Caso { double longitudInicial; double unidades; const char* diametro; } casos[] = {
        {3.0, 20, "1 1/4"},
        {80.0, 60, "1 1/4"},   // a long riser in the file: the first correction falls
        {0.0, 200, "1 1/2"},   // a heavy loss on the riser
    };
    for (const Caso& c : casos) {
        Red red({{"T", "A", c.longitudInicial, 0, 0, c.diametro}, {"A", "B", 12, c.unidades}, {"B", "C", 6, 4}},
                {0, 0, 0, 3});
        red.m.OpcionPresionInicial = 2;
        red.m.Valor3 = 3.0;
        ASSERT_TRUE(red.Calcule().Correcto);
        const double H = red.m.LongitudReal(1);
        EXPECT_DOUBLE_EQ(red.m.AlturaNodo(1), H);
        EXPECT_EQ(red.r.PresionInicial, 0.0);
        EXPECT_EQ(red.P(1), 0.0);
        // The pressures are those of the stored height...
        EXPECT_DOUBLE_EQ(red.r.PerdidaRamal(1),
                         RoundOrv((H + red.r.LongitudEquivalenteRamal(1)) * red.r.PerdidaUnitaria(1), 2));
        EXPECT_DOUBLE_EQ(red.P(2), 0.0 - red.r.PerdidaRamal(1) - (0.0 - H));
        // ...and the lowest of them is Valor3 within the tolerance of the iteration.
        double minimo = 1e9;
        for (int i = 1; i <= 3; ++i) minimo = std::min(minimo, red.r.PresionFinalRamal(i));
        EXPECT_NEAR(minimo, 3.0, 0.0100001) << "first length " << c.longitudInicial;
        // Typing the same height back gives the same pressures.
        const std::vector<double> antes(red.r.PresionNodo.Datos());
        ASSERT_TRUE(CalculePresionesAlturaTanque(red.m, red.r, H).Correcto);
        EXPECT_EQ(red.r.PresionNodo.Datos(), antes);
    }
}

TEST(PerdidasPresiones, OneBranchUnderATank) {
    Red red({{"T", "A", 1.0, 10, 0, "1"}});
    red.m.OpcionPresionInicial = 2;
    red.m.Valor3 = 5.0;
    ASSERT_TRUE(red.Calcule().Correcto);
    const double H = red.m.LongitudReal(1);
    EXPECT_NEAR(H, 5.0 + red.r.PerdidaRamal(1), 0.0100001);
    EXPECT_NEAR(red.P(2), 5.0, 0.0100001);
}

TEST(PerdidasPresiones, ATankHeightThatCannotConvergeStopsWithAMessage) {
    // 1/2" riser carrying a flush-valve flow: unit loss far above 1 m/m.
    Red red({{"T", "A", 5.0, 40, 1, "1/2"}});
    red.m.OpcionPresionInicial = 2;
    const EstadoAnalisis e = red.Calcule();
    ASSERT_FALSE(e.Correcto);
    EXPECT_GE(red.r.PerdidaUnitaria(1), 1.0);
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en la Altura del Tanque..."));
    EXPECT_TRUE(e.Mensaje.Texto.startsWith(QStringLiteral("No es Posible Calcular la Altura del Tanque Elevado.")));
    EXPECT_TRUE(std::isfinite(red.m.LongitudReal(1)));
}

// A pressure at the far node so high that the tank would stand above what
// the project holds: before, the height went into the riser's length and
// the saved project could not be opened again.
TEST(PerdidasPresiones, ATankHeightTheProjectCannotHoldStopsWithAMessage) {
    Red red({{"T", "A", 1.0, 10, 0, "1"}});
    red.m.OpcionPresionInicial = 2;
    red.m.Valor3 = MaximoValorProyecto;
    const EstadoAnalisis e = red.Calcule();
    ASSERT_FALSE(e.Correcto);
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en la Altura del Tanque..."));
    EXPECT_TRUE(e.Mensaje.Texto.startsWith(QStringLiteral("La Altura del Tanque Elevado = "))) << e.Mensaje.Texto.toStdString();
    EXPECT_LE(std::fabs(red.m.LongitudReal(1)), MaximoValorProyecto);

    // The largest that fits still computes.
    Red baja({{"T", "A", 1.0, 10, 0, "1"}});
    baja.m.OpcionPresionInicial = 2;
    baja.m.Valor3 = 1e9;
    ASSERT_TRUE(baja.Calcule().Correcto);
    EXPECT_LE(baja.m.LongitudReal(1), MaximoValorProyecto);
}

TEST(PerdidasPresiones, UndefinedLossesStopWithAMessage) {
    {   // Hazen-Williams with C = 0
        Red red({{"A", "B", 5.0, 4}});
        red.m.OpcionPerdidas = 2;
        red.m.CoeficienteC = 0.0;
        const EstadoAnalisis e = red.Calcule();
        ASSERT_FALSE(e.Correcto);
        EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en el Cálculo de Pérdidas..."));
        EXPECT_TRUE(e.Mensaje.Texto.startsWith(QStringLiteral("El Coeficiente de Hansen William C = 0")));
    }
    {   // an assumed size that is not nominal (set after the assumed-diameter step)
        Red red({{"A", "B", 5.0, 4}, {"B", "C", 5.0, 4}});
        ASSERT_TRUE(red.Calcule().Correcto);
        red.r.DiametroAsumido(2) = 7.0;
        red.m.Predimensionado(2) = QStringLiteral("7");
        const EstadoAnalisis e = CalculePerdidasPresiones(red.m, red.r);
        ASSERT_FALSE(e.Correcto);
        EXPECT_EQ(e.Mensaje.Texto, QStringLiteral("El Diámetro Asumido del Ramal-> 2 ( 7\" )\n"
                                                  "¡No es uno de los Diámetros Nominales!\n"
                                                  "Debe Corregir el Diámetro para Realizar el Análisis..."));
        EXPECT_EQ(red.r.VelocidadAsumida(2), 0.0);
    }
}

TEST(Valvulas, SettingsAreCarriedDownAndDecideTheCriticalNode) {
    // A-B, B-C (valve 5), C-D, C-E, B-F: branches 3 and 4 hang below the valve.
    Red red({{"A", "B", 4, 2}, {"B", "C", 4, 2, 0, "", 5.0}, {"C", "D", 4, 2}, {"C", "E", 4, 2}, {"B", "F", 4, 2}});
    red.m.OpcionPresionInicial = 1;
    red.m.Valor2 = 30.0;
    ASSERT_TRUE(red.Calcule().Correcto);
    const ResultadosAnalisis& r = red.r;
    EXPECT_DOUBLE_EQ(r.ReduccionAcumulada(1), 0.0);
    EXPECT_DOUBLE_EQ(r.ReduccionAcumulada(2), 0.0);
    for (int nodo : {3, 4, 5}) EXPECT_DOUBLE_EQ(r.ReduccionAcumulada(nodo), 5.0) << nodo;
    EXPECT_DOUBLE_EQ(r.ReduccionAcumulada(6), 0.0);
    for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(r.PresionDisponible(i), r.PresionNodo(i + 1) - r.ReduccionAcumulada(i + 1));
    // The lowest available pressure is below the valve; the first of equals wins.
    EXPECT_EQ(r.NodoCritico, 4);
    EXPECT_EQ(r.NombreNodoCritico, QStringLiteral("D"));
}

TEST(Valvulas, AValveCanMakeAHigherNodeCritical) {
    // End pressures 12 m (with a 3 m valve) and 10 m: 9 m against 10 m.
    ModeloProyecto m;
    ResultadosAnalisis r;
    ArmeModelo(m, {{"A", "B"}, {"A", "C", 1, 0, 0, "", 3.0}});
    NumereNodosInicio(m, r.NodoInicioRamal);
    r.NodoFinRamal.Redimensionar(3);
    r.NodoFinRamal(1) = 2;
    r.NodoFinRamal(2) = 3;
    r.PresionNodo.Redimensionar(3);
    r.PresionNodo(2) = 10.0;
    r.PresionNodo(3) = 12.0;
    CalculeValvulasNodoCritico(m, r);
    EXPECT_EQ(r.NodoCritico, 3);
    EXPECT_EQ(r.NombreNodoCritico, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(r.PresionDisponible(2), 9.0);
    m.ValvulaR(2) = 2.0;   // 10 against 10: the first branch wins
    CalculeValvulasNodoCritico(m, r);
    EXPECT_EQ(r.NodoCritico, 2);
}

// The numbers a message quotes take the user's separators, as the grids
// show them: under a decimal comma, "es de 5,1976 m/m", never "5.1976".
TEST(PerdidasPresiones, MessagesQuoteNumbersWithTheUsersSeparators) {
    Entorno& entorno = ElEntorno();
    const QChar decimal = entorno.SeparadorDecimal, miles = entorno.SeparadorMiles;
    entorno.SeparadorDecimal = QLatin1Char(',');
    entorno.SeparadorMiles = QLatin1Char('.');
    struct Caso {
        const char* nombre;
        std::function<void(Red&)> prepare;
        std::vector<RamalPrueba> ramales;
        const char* antes;              // the words before the number
        const char* numero;             // the number as the message must quote it (empty: from the results)
    };
    const Caso casos[] = {
        {"la pérdida unitaria de un tanque que no converge",
         [](Red& r) { r.m.OpcionPresionInicial = 2; }, {{"T", "A", 5.0, 40, 1, "1/2"}},
         "La Pérdida Unitaria del Ramal-> 1 es de ", ""},
        {"el coeficiente C", [](Red& r) { r.m.OpcionPerdidas = 2; r.m.CoeficienteC = -0.5; },
         {{"A", "B", 5.0, 4}}, "El Coeficiente de Hansen William C = ", "-0,5"},
        {"la velocidad de prediseño", [](Red& r) { r.m.Velocidad = -1.5; }, {{"A", "B", 5.0, 4}},
         "La Velocidad de Prediseño = ", "-1,5"},
    };
    for (const Caso& c : casos) {
        Red red(c.ramales);
        c.prepare(red);
        const EstadoAnalisis e = red.Calcule();
        ASSERT_FALSE(e.Correcto) << c.nombre;
        const QString numero = *c.numero ? QString::fromUtf8(c.numero)
                                         : FormatearNumero(red.r.PerdidaUnitaria(1), 4, QLatin1Char(','), QLatin1Char('.'));
        EXPECT_TRUE(numero.contains(QLatin1Char(','))) << c.nombre << ": " << numero.toStdString();
        const QRegularExpression entero(QRegularExpression::escape(QString::fromUtf8(c.antes) + numero) +
                                        QStringLiteral("[^0-9.,]"));
        EXPECT_TRUE(e.Mensaje.Texto.contains(entero))
            << c.nombre << ": " << e.Mensaje.Texto.toStdString();
    }
    entorno.SeparadorDecimal = decimal;
    entorno.SeparadorMiles = miles;
}
