// The tramo check and the node rebuild of the network data screen.
#include "RedPrueba.h"

#include "aqueduct/VerificacionRed.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::prueba;

namespace {

TEST(VerifiqueRamales, FirstFailingFieldOfTheFirstFailingTramo) {
    struct Caso {
        const char* nombre;
        void (*prepare)(ModeloAcueducto&);
        int columna, fila;
    };
    const Caso casos[] = {
        {"emptyStartAndZeroLength", [](ModeloAcueducto& m) { m.InicioTramo[2] = "  "; m.LongitudTramo[2] = 0; }, 1, 2},
        {"emptyEnd", [](ModeloAcueducto& m) { m.FinalTramo[3] = ""; }, 2, 3},
        {"zeroLength", [](ModeloAcueducto& m) { m.LongitudTramo[1] = 0; }, 3, 1},
        {"zeroDiameter", [](ModeloAcueducto& m) { m.DiametroTramo[3] = 0; m.LongitudTramo[4] = 0; }, 4, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ModeloAcueducto m;
        PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"C", "A"}});
        c.prepare(m);
        const ResultadoVerificacion r = VerifiqueRamales(m);
        EXPECT_EQ(r.ErrorRamales, 1);
        EXPECT_EQ(r.Columna, c.columna);
        EXPECT_EQ(r.Fila, c.fila);
        EXPECT_TRUE(r.Beep);
        EXPECT_TRUE(r.Mensaje.isEmpty());
    }
}

TEST(VerifiqueRamales, NegativeLengthAndZeroCoefficientPass) {
    ModeloAcueducto m;
    PongaTramos(m, {{"T", "A", -5, 0.1, 0, 0}});
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);
    m.NumeroTramos = 0;
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);
}

TEST(VerifiqueRamales, ChainInAnyOrderPassesAndSeparateGroupIsReported) {
    ModeloAcueducto m;
    PongaTramos(m, {{"T", "A"}, {"G", "F"}, {"F", "E"}, {"E", "D"}, {"D", "C"}, {"C", "B"}, {"B", "A"}});
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);

    PongaTramos(m, {{"T", "A"}, {"X", " Y "}, {"A", "B"}, {"Y", "Z"}});
    const ResultadoVerificacion r = VerifiqueRamales(m);
    EXPECT_EQ(r.ErrorRamales, 1);
    EXPECT_EQ(r.Columna, 1);
    EXPECT_EQ(r.Fila, 2);
    EXPECT_EQ(r.Mensaje, QStringLiteral("Existen Ramales Desconectados en la Red!\nVerifique el Tramo->( X - Y )"));
    EXPECT_EQ(r.Encabezado, QStringLiteral("Verificando la Red..."));
    EXPECT_EQ(r.Titulo, QStringLiteral("Proyecto de Miravel"));
}

TEST(RecalculeNodos, RowsOfTheNodeGridAndLabelChanges) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"C", "A"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 2, 70, 0}, {"B", 3, 71, -4}, {"C", 4, 72, 0}});
    ResultadoNodos r = RecalculeNodos(m);
    ASSERT_EQ(r.Filas.size(), 4u);
    EXPECT_EQ(r.NodosAntes, 4);
    EXPECT_EQ(r.Filas[0].Nombre, "T");
    EXPECT_EQ(r.Filas[0].NivelBombaEstanque, "100");
    m.CotaBombaEstanqueNodo[1] = 100.1;  // shown as typed, not as its binary expansion
    EXPECT_EQ(RecalculeNodos(m).Filas[0].NivelBombaEstanque, "100.1");
    m.CotaBombaEstanqueNodo[1] = 100;
    EXPECT_TRUE(r.Filas[2].NivelBombaEstanque.isEmpty());  // level below 0: empty cell
    EXPECT_TRUE(r.Filas[3].NivelBombaEstanque.isEmpty());
    EXPECT_EQ(r.Filas[1].Conexiones, 3);
    EXPECT_EQ(r.Filas[1].Descripcion, "A-T,  A-B,  A-C");
    EXPECT_EQ(r.Filas[3].Consumo, 4.0);

    // A label changed to a new one: one more node while the old one still
    // occurs elsewhere, the same count when it does not.
    m.FinalTramo[2] = "N";
    r = RecalculeNodos(m);
    EXPECT_EQ(r.NodosDespues, 5);
    m.InicioTramo[3] = "N";
    r = RecalculeNodos(m);
    EXPECT_EQ(r.NodosDespues, 4);
    EXPECT_EQ(r.Filas[3].Nombre, "C");
    EXPECT_EQ(r.Filas[3].CotaTerreno, 72.0);  // C kept its data at its new number
}

TEST(RecalculeNodos, DemandsFromTramosWithOption1) {
    ModeloAcueducto m;
    m.OpcionConsumo = 1;
    PongaTramos(m, {{"A", "B", 100, 0.1, 100, 2}, {"B", "C", 100, 0.1, 100, 1}});
    m.DemandaTramo[2] = 3;
    const ResultadoNodos r = RecalculeNodos(m);
    EXPECT_EQ(r.Filas[1].Consumo, 2.5);
    EXPECT_EQ(r.Filas[2].Consumo, 1.5);
}

}  // namespace
