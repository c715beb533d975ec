// The tramo check and the node rebuild of the network data screen.
#include "RedPrueba.h"

#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/NumeracionNodos.h"
#include "aqueduct/VerificacionRed.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

TEST(VerifiqueRamales, FirstFailingFieldOfTheFirstFailingTramo) {
    struct Caso {
        const char* nombre;
        void (*prepare)(ModeloAcueducto&);
        int columna, fila;
    };
    // The columns are 1 start, 2 end, 3 length and 4 diameter. In the first case the blank start
    // wins over the zero length of the same tramo; in the last, tramo 3 wins over tramo 4 although
    // its bad column comes later. Tramos therefore rank before columns, and a label of spaces
    // counts as empty.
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
        // A field fault is told by the cell and the beep alone. The message text stays empty,
        // unlike for a disconnected network.
        EXPECT_EQ(r.ErrorRamales, 1);
        EXPECT_EQ(r.Columna, c.columna);
        EXPECT_EQ(r.Fila, c.fila);
        EXPECT_TRUE(r.Beep);
        EXPECT_TRUE(r.Mensaje.isEmpty());
    }
}

TEST(VerifiqueRamales, NegativeLengthAndZeroCoefficientPass) {
    ModeloAcueducto m;
    // The length is -5 and the coefficient 0: the length check rejects zero itself, not everything
    // below a positive limit.
    PongaTramos(m, {{"T", "A", -5, 0.1, 0, 0}});
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);
    // Just the count is cleared, the arrays keep their old tramo. A network of no tramos passes.
    m.NumeroTramos = 0;
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);
}

TEST(VerifiqueRamales, ChainInAnyOrderPassesAndSeparateGroupIsReported) {
    ModeloAcueducto m;
    // After T-A, the tramos run from the far end inwards, and only the last one, B-A, ties them to
    // the tank. A single pass that marks reached nodes in tramo order would wrongly report G-F.
    PongaTramos(m, {{"T", "A"}, {"G", "F"}, {"F", "E"}, {"E", "D"}, {"D", "C"}, {"C", "B"}, {"B", "A"}});
    EXPECT_EQ(VerifiqueRamales(m).ErrorRamales, 0);

    // Trimming makes " Y " and "Y" one node, so X-Y and Y-Z form one group apart from T-A-B. The
    // fault points to the first tramo of that group, row 2, and the message shows the trimmed
    // label.
    PongaTramos(m, {{"T", "A"}, {"X", " Y "}, {"A", "B"}, {"Y", "Z"}});
    const ResultadoVerificacion r = VerifiqueRamales(m);
    EXPECT_EQ(r.ErrorRamales, 1);
    EXPECT_EQ(r.Columna, 1);
    EXPECT_EQ(r.Fila, 2);
    EXPECT_EQ(r.Mensaje, QStringLiteral("Existen Ramales Desconectados en la Red!\nVerifique el Tramo->( X - Y )"));
    EXPECT_EQ(r.Encabezado, QStringLiteral("Verificando la Red..."));
    EXPECT_EQ(r.Titulo, QStringLiteral("Proyecto de Miravel"));
}

// A node whose tank or pump level lies below its own ground is solved as a
// source of that level; the check passes and names it in a notice.
TEST(VerifiqueRamales, LevelBelowItsOwnGroundIsANoticeNotAFault) {
    // The expected texts hold "29,23", so the comma must be in force. These separators are shared
    // by the whole program and are put back on the last lines; an ASSERT in between could leave
    // the test before that.
    ElEntorno().SeparadorDecimal = QLatin1Char(',');
    ElEntorno().SeparadorMiles = QLatin1Char('.');
    struct Caso {
        const char* nombre;
        double nivel;   // of node A, ground 29.23
        bool aviso;
    };
    // The comparison is strict: 29.22 is below 29.23, while an equal level is not. 0 and negative
    // values mean that the node has no level, so they raise no notice even though they are lower
    // than the ground.
    const Caso casos[] = {
        {"below", 16.67, true},      {"just below", 29.22, true}, {"at the ground", 29.23, false},
        {"above", 1029.5, false},    {"none (0)", 0, false},      {"negative, none", -2.25, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ModeloAcueducto m;
        PongaTramos(m, {{"T", "A"}, {"A", "B"}});
        // T stands at level 100 over ground 80 and so never adds a notice of its own; only A
        // varies.
        PongaNodos(m, {{"T", 0, 80, 100}, {"A", 0, 29.23, c.nivel}, {"B", 0, 32.05, 0}});
        const ResultadoVerificacion r = VerifiqueRamales(m);
        EXPECT_EQ(r.ErrorRamales, 0);
        EXPECT_TRUE(r.Mensaje.isEmpty());
        if (c.aviso)
            EXPECT_EQ(r.Aviso, QStringLiteral("La Cota Tanque/Bomba de un Nodo está por Debajo de su Cota Terreno:\n"
                                              "   Nodo ( A ):  Cota Tanque/Bomba %1 m,  Cota Terreno 29,23 m\n"
                                              "Un Nodo con Cota Tanque/Bomba se Calcula como un Tanque o una Bomba de "
                                              "ese Nivel.\nRevise los Datos de los Nodos...")
                                   .arg(FormatearNumero(c.nivel, 2)));
        else
            EXPECT_TRUE(r.Aviso.isEmpty()) << r.Aviso.toStdString();
    }

    // Many such nodes: the first ten named, the others counted.  A fault
    // found first leaves no notice.
    ModeloAcueducto m;
    PongaTramos(m, {{"T", "N1"}});
    // The count is raised first, then AjusteTramos fits the tramo arrays to it, and only then may
    // rows 2 to 13 be written.
    m.NumeroTramos = 13;
    AjusteTramos(m);
    // The chain goes on from N1: t = 2 gives N1-N2 and t = 13 gives N12-N13. With T that makes 14
    // nodes.
    for (int t = 2; t <= 13; ++t) {
        m.InicioTramo[t] = QStringLiteral("N%1").arg(t - 1);
        m.FinalTramo[t] = QStringLiteral("N%1").arg(t);
        m.LongitudTramo[t] = 10;
        m.DiametroTramo[t] = 0.1;
    }
    ArmeNodosAcueducto(m);
    // The node arrays must reach the new node count before the loop below writes to all 14.
    m.CotaTerrenoNodo.RedimensionarPreservando(m.NumeroNodosAcu);
    m.CotaBombaEstanqueNodo.RedimensionarPreservando(m.NumeroNodosAcu);
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        m.CotaTerrenoNodo[k] = 50;
        m.CotaBombaEstanqueNodo[k] = 40;
    }
    const QString aviso = VerifiqueRamales(m).Aviso;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("La Cota Tanque/Bomba de 14 Nodos está por Debajo de su Cota Terreno:\n")))
        << aviso.toStdString();
    // 14 low nodes with ten named leave the 4 of the closing line.
    EXPECT_EQ(aviso.count(QStringLiteral("   Nodo ( ")), 10);
    EXPECT_TRUE(aviso.contains(QStringLiteral("\n   y 4 Nodos más...\n"))) << aviso.toStdString();
    // The 14 low levels are still there, so the empty notice below comes from the fault alone.
    m.LongitudTramo[5] = 0;
    const ResultadoVerificacion r = VerifiqueRamales(m);
    EXPECT_EQ(r.ErrorRamales, 1);
    EXPECT_TRUE(r.Aviso.isEmpty());
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
}

// A ground elevation never given is named by the check, after the levels
// below their ground; one given as 0 is not.  Many are counted past ten.
TEST(VerifiqueRamales, NodesWithoutGroundElevationAreNamed) {
    ElEntorno().SeparadorDecimal = QLatin1Char(',');
    ElEntorno().SeparadorMiles = QLatin1Char('.');
    ModeloAcueducto m;
    PongaTramos(m, {{"T", "A"}, {"A", "B"}, {"B", "C"}});
    PongaNodos(m, {{"T", 0, 80, 100}, {"A", 0, 29.23, 16.67}, {"B", 0, 32.05, 0}, {"C", 0, 31, 0}});
    EXPECT_TRUE(VerifiqueRamales(m).AvisoCotas.isEmpty());
    // Emptying an elevation is a state of its own, separate from the value 0 that is set further
    // down.
    VacieCotaTerreno(m, NumeroDe(m, QStringLiteral("B")));
    ResultadoVerificacion r = VerifiqueRamales(m);
    EXPECT_EQ(r.ErrorRamales, 0);
    // The ending is the same for one node and for several; just the opening sentence changes
    // between singular and plural.
    const QString pie = QStringLiteral("\nSu Presión se Calcula sobre un Terreno de Cota 0,00 m.\n"
                                       "Entre la Cota Terreno de cada Nodo en los Datos de los Nodos...");
    EXPECT_EQ(r.AvisoCotas, QStringLiteral("El Nodo ( B ) no tiene Cota Terreno.") + pie);
    // A has level 16.67 under ground 29.23, so both notices apply: levels first, then a blank
    // line, then the missing elevations.
    EXPECT_EQ(r.Aviso, AvisoNivelesBajoTerreno(m) + QStringLiteral("\n\n") + r.AvisoCotas);
    VacieCotaTerreno(m, NumeroDe(m, QStringLiteral("C")));
    EXPECT_EQ(VerifiqueRamales(m).AvisoCotas, QStringLiteral("2 Nodos no tienen Cota Terreno: ( B ),  ( C ).") + pie);
    // An elevation of 0 that was given is a real value, so both nodes leave the list.
    FijeCotaTerreno(m, NumeroDe(m, QStringLiteral("B")), 0);
    FijeCotaTerreno(m, NumeroDe(m, QStringLiteral("C")), 0);
    EXPECT_TRUE(VerifiqueRamales(m).AvisoCotas.isEmpty());

    // Clearing the levels and giving one only to node 1, T, at 100 over its ground of 80, silences
    // the level notice. The full notice can then be compared with the elevation part alone.
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) m.CotaBombaEstanqueNodo[k] = 0;
    m.CotaBombaEstanqueNodo[1] = 100;
    m.NumeroTramos = 13;
    AjusteTramos(m);
    for (int t = 4; t <= 13; ++t) {
        // The new chain hangs from C: C-N4, N4-N5, up to N12-N13, which is ten new nodes.
        m.InicioTramo[t] = t == 4 ? QStringLiteral("C") : QStringLiteral("N%1").arg(t - 1);
        m.FinalTramo[t] = QStringLiteral("N%1").arg(t);
        m.LongitudTramo[t] = 10;
        m.DiametroTramo[t] = 0.1;
    }
    r = VerifiqueRamales(m);   // N4 .. N13 are new: none has an elevation
    EXPECT_EQ(r.Aviso, r.AvisoCotas);
    EXPECT_TRUE(r.AvisoCotas.startsWith(QStringLiteral("10 Nodos no tienen Cota Terreno: ( N4 ),  ( N5 ),"))) << r.AvisoCotas.toStdString();
    // N4 leaves the list and A, B and C join it: 10 - 1 + 3 = 12. The ten named are A, B, C and N5
    // to N11, which leaves N12 and N13 as the 2 counted.
    FijeCotaTerreno(m, NumeroDe(m, QStringLiteral("N4")), 1);
    VacieCotaTerreno(m, NumeroDe(m, QStringLiteral("A")));
    VacieCotaTerreno(m, NumeroDe(m, QStringLiteral("B")));
    VacieCotaTerreno(m, NumeroDe(m, QStringLiteral("C")));
    r = VerifiqueRamales(m);
    EXPECT_TRUE(r.AvisoCotas.startsWith(QStringLiteral("12 Nodos no tienen Cota Terreno: ( A ),  ( B ),  ( C ),  ( N5 ),")))
        << r.AvisoCotas.toStdString();
    EXPECT_TRUE(r.AvisoCotas.contains(QStringLiteral("( N11 )  y 2 Nodos más.\n"))) << r.AvisoCotas.toStdString();
    ElEntorno().SeparadorDecimal = QLatin1Char('.');
    ElEntorno().SeparadorMiles = QLatin1Char(',');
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
    // This calls the rebuild again without storing its result, so `r` still holds the first rows
    // for the checks that follow.
    EXPECT_EQ(RecalculeNodos(m).Filas[0].NivelBombaEstanque, "100.1");
    m.CotaBombaEstanqueNodo[1] = 100;
    EXPECT_TRUE(r.Filas[2].NivelBombaEstanque.isEmpty());  // level below 0: empty cell
    EXPECT_TRUE(r.Filas[3].NivelBombaEstanque.isEmpty());
    // A is an end of T-A, A-B and C-A. The description puts the row's own node first whatever the
    // direction entered, so C-A reads as A-C.
    EXPECT_EQ(r.Filas[1].Conexiones, 3);
    EXPECT_EQ(r.Filas[1].Descripcion, "A-T,  A-B,  A-C");
    EXPECT_EQ(r.Filas[3].Consumo, 4.0);

    // A label changed to a new one: one more node while the old one still
    // occurs elsewhere, the same count when it does not.
    m.FinalTramo[2] = "N";
    // Tramo 2 is now A-N, but B still starts tramo 3: T, A, N, B and C make five.
    r = RecalculeNodos(m);
    EXPECT_EQ(r.NodosDespues, 5);
    // This was the last use of B, so the count falls back to four.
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
    // Each tramo's demand is split in halves between its ends: B gets 2 / 2 + 3 / 2 = 2.5 and C
    // gets 3 / 2 = 1.5. The 1 given above for tramo 2 no longer counts.
    m.DemandaTramo[2] = 3;
    const ResultadoNodos r = RecalculeNodos(m);
    EXPECT_EQ(r.Filas[1].Consumo, 2.5);
    EXPECT_EQ(r.Filas[2].Consumo, 1.5);
}

}  // namespace

// What a label change tells: a node joined to one that keeps its own data,
// and labels joined at once to a node without data, which is never said to
// keep data of its own.
TEST(AvisoCambiosNodos, JoinedToANodeWithOrWithoutDataOfItsOwn) {
    ModeloAcueducto m;
    m.OpcionConsumo = 2;
    // The record of changes is filled by hand, so the wording is tested without joining any nodes.
    CambiosNodos c;
    CambiosNodos::Descarte d;
    d.nodo = QStringLiteral("D");
    d.hacia = QStringLiteral("A");
    d.consumo = 3.5;
    d.terreno = 97;
    // This goes with the elevation of 97, which the expected text lists among the discarded data.
    d.conCota = true;
    c.Descartes.push_back(d);
    EXPECT_EQ(AvisoCambiosNodos(m, c),
              QStringLiteral("El Nodo ( D ) se Unió al Nodo ( A ), que Conserva sus Propios Datos:\n"
                             "se Descartan los Datos de D (Consumo Medio %1 lps,  Cota Terreno %2 m).")
                  .arg(FormatearNumero(3.5, 3), FormatearNumero(97, 2)));
    // The same record is turned into the other case: the target X has no data, so the text must
    // ask for them instead of saying that X keeps its own.
    c.Descartes.back().hacia = QStringLiteral("X");
    c.Descartes.back().haciaSinDatos = true;
    const QString aviso = AvisoCambiosNodos(m, c);
    EXPECT_FALSE(aviso.contains(QStringLiteral("Propios Datos"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("El Nodo ( D ) se Unió al Nodo ( X ) junto con otros Nodos:\n"
                                                "se Descartan los Datos de D (")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("Entre los Datos de X en los Datos de los Nodos."))) << aviso.toStdString();
}
