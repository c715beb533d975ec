// Headless tests of the branch-table logic: resize, insert, delete, node
// list, the node compatibility check and typed-value checks.
#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/TextosEntrada.h"
#include "building/entry/ValidacionEntrada.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;

namespace {

// Every field of one branch, positions 0..30 of its lines included.
struct FotoRamal {
    // The snapshot holds copies rather than references, so it stays valid while the model is
    // resized or its branches are moved.
    QString ni, nj, comentario, pre, red;
    double longitud = 0, valvula = 0;
    int opcion = 0, npiezas = 0, nconexiones = 0;
    std::vector<int> clavesP, cantP, clavesC, cantC;
    std::vector<QString> nombresP, nombresC;
    std::vector<double> ug, le;
    std::vector<bool> autom;
    // The defaulted comparison goes member by member and compares doubles exactly. That works here
    // because the values are copied, not recalculated. A field added to the struct is compared
    // without further work, but Foto must also fill it.
    bool operator==(const FotoRamal&) const = default;
};

// Branch i must already be dimensioned in m. The tests take the snapshots they need before an
// insert or delete, because afterwards the same index names another branch.
FotoRamal Foto(const ModeloProyecto& m, int i) {
    FotoRamal f;
    f.ni = m.NodoI(i); f.nj = m.NodoJ(i); f.comentario = m.ComentarioRamales(i);
    f.pre = m.Predimensionado(i); f.red = m.Reduccion(i);
    f.longitud = m.LongitudReal(i); f.valvula = m.ValvulaR(i); f.opcion = m.OpcionDiseno(i);
    f.npiezas = m.NPiezas(i); f.nconexiones = m.NConexiones(i);
    // The loop runs over the full line range, not just up to NPiezas or NConexiones, so data left
    // behind in unused lines of a slot makes two snapshots differ.
    for (int k = 0; k <= MaximoLineasRamal; ++k) {
        f.clavesP.push_back(m.ClavePieza(k, i)); f.nombresP.push_back(m.NombrePieza(k, i));
        f.ug.push_back(m.UnidadesGastoPieza(k, i)); f.cantP.push_back(m.CantidadPieza(k, i));
        f.clavesC.push_back(m.ClaveConexion(k, i)); f.nombresC.push_back(m.NombreConexion(k, i));
        f.le.push_back(m.LongitudEquivalente(k, i)); f.cantC.push_back(m.CantidadConexion(k, i));
        f.autom.push_back(m.OpcionAutomatico(k, i));
    }
    return f;
}

// A project of n branches, each distinct in every field; branch i carries
// i fixtures and (i % 3) + 1 fittings; node n has elevation 10 n.
void Llenar(ModeloProyecto& m, int n) {
    // The count goes in before the resize, which takes its sizes from NumeroRamales; the writes
    // below need arrays already sized for n branches.
    m.NumeroRamales = static_cast<std::int16_t>(n);
    RedimensioneVariables(m);
    for (int i = 1; i <= n; ++i) {
        m.NodoI(i) = QStringLiteral("I%1").arg(i);
        m.NodoJ(i) = QStringLiteral("J%1").arg(i);
        // The lengths are multiples of 1.25, and the gasto units and equivalent lengths multiples
        // of 0.5 and 0.25. Doubles hold these exactly, which the exact comparison of snapshots
        // relies on.
        m.LongitudReal(i) = 1.25 * i;
        m.OpcionDiseno(i) = static_cast<std::uint8_t>(i % 2);
        // Just branch 3 has a valve, so a valve value that fails to move with its branch shows up
        // at once.
        m.ValvulaR(i) = i == 3 ? 4.5 : 0.0;
        m.ComentarioRamales(i) = QStringLiteral("Comentario %1").arg(i);
        m.Predimensionado(i) = i % 2 ? QStringLiteral("3/4") : QStringLiteral("1 1/4");
        m.Reduccion(i) = QStringLiteral("Reducción %1").arg(i);
        m.NPiezas(i) = static_cast<std::int16_t>(i);
        // Branch i gets i lines, so n must not exceed MaximoLineasRamal. The unequal counts let
        // the tests move a branch into a slot that held more or fewer lines.
        for (int k = 1; k <= i; ++k) {
            m.ClavePieza(k, i) = static_cast<std::int16_t>(100 * i + k);
            m.NombrePieza(k, i) = QStringLiteral("Pieza %1.%2").arg(i).arg(k);
            m.UnidadesGastoPieza(k, i) = 0.5 * k + i;
            m.CantidadPieza(k, i) = static_cast<std::int16_t>(k + 1);
        }
        // Branches 1 to 5 get 2, 3, 1, 2 and 3 fittings, an order that differs from the steadily
        // rising fixture counts.
        m.NConexiones(i) = static_cast<std::int16_t>(i % 3 + 1);
        for (int k = 1; k <= i % 3 + 1; ++k) {
            m.ClaveConexion(k, i) = static_cast<std::int16_t>(200 * i + k);
            m.NombreConexion(k, i) = QStringLiteral("Conexión %1.%2").arg(i).arg(k);
            m.LongitudEquivalente(k, i) = 0.25 * k + i;
            m.CantidadConexion(k, i) = static_cast<std::int16_t>(k);
            m.OpcionAutomatico(k, i) = (k + i) % 2 == 0;
        }
    }
    // There is one node more than branches: node 1 is the start of branch 1 and node i + 1 the end
    // of branch i.
    for (int nodo = 1; nodo <= n + 1; ++nodo) m.CotaPiso(nodo) = 10.0 * nodo;
}

}  // namespace

TEST(RedimensioneVariables, ShrinkAndGrowKeepTheRemainingBranches) {
    ModeloProyecto m;
    Llenar(m, 5);
    std::vector<FotoRamal> antes;
    for (int i = 1; i <= 3; ++i) antes.push_back(Foto(m, i));
    FotoRamal vacio;
    {
        // A branch of a new model that was sized but never filled serves as the reference for
        // empty, so the test need not spell out the default of each field.
        ModeloProyecto v;
        v.NumeroRamales = 1;
        RedimensioneVariables(v);
        vacio = Foto(v, 1);
    }

    m.NumeroRamales = 3;
    RedimensioneVariables(m);
    // The resize also derives the node count: 3 branches give 4 nodes, and the elevations are cut
    // to match.
    EXPECT_EQ(m.NumeroNodos, 4);
    EXPECT_EQ(m.CotaPiso.Ultimo(), 4);
    EXPECT_EQ(m.NodoI.Ultimo(), 3);
    EXPECT_EQ(m.ClavePieza.UltimoI(), 3);
    // The line dimension is fixed, whatever the number of branches; the branch dimension alone
    // follows the count.
    EXPECT_EQ(m.ClavePieza.UltimoK(), MaximoLineasRamal);

    m.NumeroRamales = 5;
    RedimensioneVariables(m);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Foto(m, i), antes[i - 1]) << "branch " << i;
    // Branches 4 and 5 held data before the shrink. Equality with the empty reference shows that
    // growing again does not bring the old values back.
    EXPECT_EQ(Foto(m, 4), vacio);
    EXPECT_EQ(Foto(m, 5), vacio);
    EXPECT_EQ(m.CotaPiso(5), 0.0);  // the dropped node came back empty
    EXPECT_EQ(m.CotaPiso(6), 0.0);
    // Node 4 is the end of branch 3, so it outlives the shrink to 3 branches with its 40, while
    // nodes 5 and 6 lose their 50 and 60.
    EXPECT_EQ(m.CotaPiso(4), 40.0);
}

TEST(RedimensioneVariables, AfterAResetEveryEntryIsEmpty) {
    ModeloProyecto m;
    Llenar(m, 4);
    ModeloProyecto limpio;  // a reset erases every array
    m = ModeloProyecto{};
    // Three is fewer than the 4 branches filled before, so any value that survived the reset would
    // lie inside the range compared below.
    m.NumeroRamales = 3;
    RedimensioneVariables(m);
    limpio.NumeroRamales = 3;
    RedimensioneVariables(limpio);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Foto(m, i), Foto(limpio, i));
}

TEST(EliminarRamal, MiddleBranchShiftsEveryFieldAndTheElevations) {
    ModeloProyecto m;
    Llenar(m, 4);
    const FotoRamal b1 = Foto(m, 1), b3 = Foto(m, 3), b4 = Foto(m, 4);

    // Deleting branch 2 also removes its end node, number 3. Elevations 10, 20, 30, 40, 50 become
    // 10, 20, 40, 50.
    ASSERT_TRUE(EliminarRamalModelo(m, 2));
    EXPECT_EQ(m.NumeroRamales, 3);
    EXPECT_EQ(m.NumeroNodos, 4);
    EXPECT_EQ(Foto(m, 1), b1);
    EXPECT_EQ(Foto(m, 2), b3);  // assumed diameter, reducer, 3 fixtures and all
    EXPECT_EQ(Foto(m, 3), b4);
    ASSERT_EQ(m.CotaPiso.Ultimo(), 4);
    EXPECT_EQ(m.CotaPiso(1), 10.0);
    EXPECT_EQ(m.CotaPiso(2), 20.0);
    EXPECT_EQ(m.CotaPiso(3), 40.0);  // nodes 3 and 4 take what 4 and 5 had
    EXPECT_EQ(m.CotaPiso(4), 50.0);
}

TEST(EliminarRamal, FirstLastAndOnlyBranch) {
    {
        ModeloProyecto m;
        Llenar(m, 3);
        const FotoRamal b2 = Foto(m, 2), b3 = Foto(m, 3);
        ASSERT_TRUE(EliminarRamalModelo(m, 1));
        EXPECT_EQ(Foto(m, 1), b2);
        EXPECT_EQ(Foto(m, 2), b3);
        // Node 1 keeps its elevation even when branch 1 goes. The node removed is number 2, the
        // end of that branch, so 10, 20, 30, 40 becomes 10, 30, 40.
        EXPECT_EQ(m.CotaPiso(1), 10.0);
        EXPECT_EQ(m.CotaPiso(2), 30.0);
        EXPECT_EQ(m.CotaPiso(3), 40.0);
    }
    {
        ModeloProyecto m;
        Llenar(m, 3);
        const FotoRamal b1 = Foto(m, 1), b2 = Foto(m, 2);
        ASSERT_TRUE(EliminarRamalModelo(m, 3));  // nothing moves
        EXPECT_EQ(Foto(m, 1), b1);
        EXPECT_EQ(Foto(m, 2), b2);
        // The last branch takes node 4 with it, and the elevations of nodes 1 to 3 stay in place.
        EXPECT_EQ(m.CotaPiso.Ultimo(), 3);
        EXPECT_EQ(m.CotaPiso(3), 30.0);
    }
    {
        ModeloProyecto m;
        Llenar(m, 1);
        ASSERT_TRUE(EliminarRamalModelo(m, 1));
        EXPECT_EQ(m.NumeroRamales, 0);
        // The rule of one node more than branches holds for an empty table too: 0 branches leave 1
        // node, and the label array ends at index 0.
        EXPECT_EQ(m.NumeroNodos, 1);
        EXPECT_EQ(m.NodoI.Ultimo(), 0);
    }
}

TEST(InsertarRamal, AtRowOneShiftsEveryBranchAndNode) {
    ModeloProyecto m;
    Llenar(m, 3);
    const FotoRamal b1 = Foto(m, 1), b2 = Foto(m, 2), b3 = Foto(m, 3);

    ASSERT_TRUE(InsertarRamalModelo(m, 1));
    EXPECT_EQ(m.NumeroRamales, 4);
    EXPECT_EQ(m.NumeroNodos, 5);
    // Each old branch i is now at i + 1, with its unused lines compared as well.
    EXPECT_EQ(Foto(m, 2), b1);
    EXPECT_EQ(Foto(m, 3), b2);
    EXPECT_EQ(Foto(m, 4), b3);
    const FotoRamal nuevo = Foto(m, 1);
    EXPECT_TRUE(nuevo.ni.isEmpty());
    EXPECT_TRUE(nuevo.nj.isEmpty());
    EXPECT_TRUE(nuevo.pre.isEmpty());
    EXPECT_TRUE(nuevo.red.isEmpty());
    EXPECT_EQ(nuevo.longitud, 0.0);
    EXPECT_EQ(nuevo.npiezas, 0);
    EXPECT_EQ(nuevo.nconexiones, 0);
    for (int k = 0; k <= MaximoLineasRamal; ++k) EXPECT_EQ(nuevo.clavesP[k], 0);
    // Entry 0 is a filler that makes the index equal the node number. Node 1 keeps 10, the new
    // branch's end node 2 starts at 0, and the old nodes 2 to 4 move up one.
    const double cotas[] = {0, 10, 0, 20, 30, 40};
    ASSERT_EQ(m.CotaPiso.Ultimo(), 5);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(m.CotaPiso(n), cotas[n]) << "node " << n;
}

TEST(InsertarRamal, InTheMiddleThenDeleteGivesTheTableBack) {
    ModeloProyecto m;
    Llenar(m, 5);
    std::vector<FotoRamal> antes;
    for (int i = 1; i <= 5; ++i) antes.push_back(Foto(m, i));
    // This is a copy of the whole elevation array, needed because the insert and delete below
    // change the original.
    std::vector<double> cotas(m.CotaPiso.Datos());

    ASSERT_TRUE(InsertarRamalModelo(m, 3));
    EXPECT_EQ(Foto(m, 1), antes[0]);
    EXPECT_EQ(Foto(m, 2), antes[1]);
    EXPECT_EQ(Foto(m, 4), antes[2]);
    EXPECT_EQ(Foto(m, 5), antes[3]);
    EXPECT_EQ(Foto(m, 6), antes[4]);
    // The branch inserted at 3 ends at node 4, which therefore starts at 0; the former node 4
    // moves to 5 with its 40.
    EXPECT_EQ(m.CotaPiso(4), 0.0);
    EXPECT_EQ(m.CotaPiso(5), 40.0);

    ASSERT_TRUE(EliminarRamalModelo(m, 3));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Foto(m, i), antes[i - 1]) << "branch " << i;
    // The inserted end node had elevation 0 and went with its branch.
    EXPECT_EQ(m.CotaPiso.Datos(), cotas);
}

TEST(InsertarRamal, ABranchWithMoreLinesFollowingOneWithFewerKeepsThemAll) {
    // Branch 2 has 2 fixtures, branch 5 has 5: moving either never leaves
    // lines of the branch that was there before.
    ModeloProyecto m;
    Llenar(m, 5);
    const FotoRamal b2 = Foto(m, 2), b5 = Foto(m, 5);
    ASSERT_TRUE(EliminarRamalModelo(m, 4));   // branch 5 lands on a 4-fixture slot
    EXPECT_EQ(Foto(m, 4), b5);
    ASSERT_TRUE(EliminarRamalModelo(m, 1));   // branch 2 lands on a 1-fixture slot
    EXPECT_EQ(Foto(m, 1), b2);
    // After the two deletions the table holds the original branches 2, 3 and 5. An empty row in
    // front puts them at 2, 3 and 4, so the snapshots are looked for at 2 and 4.
    ASSERT_TRUE(InsertarRamalModelo(m, 1));
    EXPECT_EQ(Foto(m, 2), b2);
    EXPECT_EQ(Foto(m, 4), b5);
}

TEST(InsertarRamal, RefusedOutsideTheTableOrBeyondTheNodeLimit) {
    ModeloProyecto m;
    EXPECT_FALSE(InsertarRamalModelo(m, 1));   // no branches
    EXPECT_FALSE(EliminarRamalModelo(m, 1));
    Llenar(m, 3);
    EXPECT_FALSE(InsertarRamalModelo(m, 0));
    // Valid positions are 1 to the current count. Position 4 in a table of 3 is refused, so an
    // insert cannot append after the last branch.
    EXPECT_FALSE(InsertarRamalModelo(m, 4));
    EXPECT_FALSE(EliminarRamalModelo(m, 0));
    EXPECT_FALSE(EliminarRamalModelo(m, 4));
    // A refused call must leave the count as it was.
    EXPECT_EQ(m.NumeroRamales, 3);

    ModeloProyecto g;
    g.NumeroRamales = MaximoRamales;
    RedimensioneVariables(g);
    // MaximoRamales is therefore 32766, the largest count whose node total still fits in a signed
    // 16-bit integer.
    EXPECT_EQ(g.NumeroNodos, 32767);
    EXPECT_FALSE(InsertarRamalModelo(g, 1));  // 32768 nodes would wrap
    EXPECT_EQ(g.NumeroRamales, MaximoRamales);
    // One deletion at the limit leaves 32766 nodes, just enough room for a single insert, which
    // brings the table back to the limit.
    EXPECT_TRUE(EliminarRamalModelo(g, 1));
    EXPECT_TRUE(InsertarRamalModelo(g, 1));
    EXPECT_EQ(g.NumeroNodos, 32767);
}

TEST(InsertarRamal, WorksOnAModelAsTheLoadLeavesIt) {
    // A load sizes NodoI/NodoJ to N + 1 and, without node rows, leaves no
    // elevations at all.
    ModeloProyecto m;
    m.NumeroRamales = 2;
    m.NodoI.Redimensionar(3);
    m.NodoJ.Redimensionar(3);
    // These two arrays are sized to the branch count itself, and the other arrays of the model are
    // not sized here at all. The insert has to cope with this mix of sizes.
    for (auto* a : {&m.LongitudReal, &m.ValvulaR}) a->Redimensionar(2);
    m.NodoI(1) = QStringLiteral("A"); m.NodoJ(1) = QStringLiteral("B");
    m.NodoI(2) = QStringLiteral("B"); m.NodoJ(2) = QStringLiteral("C");
    // Old branch 2 (B to C) moves to 3. The insert also brings the remaining arrays to size: 3
    // branches, hence 4 elevations, although none existed before.
    ASSERT_TRUE(InsertarRamalModelo(m, 2));
    EXPECT_EQ(m.NodoI(3), QStringLiteral("B"));
    EXPECT_EQ(m.NodoJ(3), QStringLiteral("C"));
    EXPECT_EQ(m.CotaPiso.Ultimo(), 4);
    EXPECT_EQ(m.Predimensionado.Ultimo(), 3);
}

TEST(ConstruirNodos, LabelsComeFromBranchOneStartAndEveryEnd) {
    ModeloProyecto m;
    Llenar(m, 3);
    // The label array starts out longer than needed, with an old label in position 7. The rebuild
    // must cut it to 4 entries, so nothing old remains past the end.
    m.NombreNodo.Redimensionar(9);
    m.NombreNodo(7) = QStringLiteral("viejo");
    ConstruirNodos(m);
    EXPECT_EQ(m.NumeroNodos, 4);
    ASSERT_EQ(m.NombreNodo.Ultimo(), 4);
    EXPECT_EQ(m.NombreNodo(1), QStringLiteral("I1"));
    // Node i + 1 takes the end label of branch i. The start labels I2 and I3 appear nowhere in the
    // list, even though they match no end label.
    EXPECT_EQ(m.NombreNodo(2), QStringLiteral("J1"));
    EXPECT_EQ(m.NombreNodo(4), QStringLiteral("J3"));
    EXPECT_EQ(m.CotaPiso(4), 40.0);
}

namespace {
// Builds a model with labels alone, in the order given; the other fields stay as the resize leaves
// them. An empty list gives a model with 0 branches.
ModeloProyecto Tabla(std::initializer_list<std::pair<const char*, const char*>> ramales) {
    ModeloProyecto m;
    m.NumeroRamales = static_cast<std::int16_t>(ramales.size());
    RedimensioneVariables(m);
    int i = 0;
    for (auto [a, b] : ramales) {
        ++i;
        m.NodoI(i) = QString::fromUtf8(a);
        m.NodoJ(i) = QString::fromUtf8(b);
    }
    return m;
}
}  // namespace

TEST(CompatibilidadNodos, FirstBlankLabel) {
    struct Caso { ModeloProyecto m; std::optional<CeldaRamal> celda; };
    // A label of spaces counts as blank. The search goes branch by branch, start before end: in
    // the third case looking at all the starts first would give (1, 5) instead of (2, 3).
    const Caso casos[] = {
        {Tabla({}), std::nullopt},
        {Tabla({{"A", "B"}, {"B", "C"}}), std::nullopt},
        // branch 3 blank end, branch 5 blank start: the cursor goes to (2, 3)
        {Tabla({{"A", "B"}, {"B", "C"}, {"C", "  "}, {"C", "D"}, {"", "E"}}), CeldaRamal{2, 3}},
        {Tabla({{" ", ""}}), CeldaRamal{1, 1}},
    };
    for (const auto& c : casos) EXPECT_EQ(BuscarNodoSinNombre(c.m), c.celda);
}

TEST(CompatibilidadNodos, NumberingRules) {
    // No value in fila means the table passes. Otherwise it is the branch expected at fault, and
    // mensaje the full text expected.
    struct Caso { ModeloProyecto m; std::optional<int> fila; const char* mensaje; };
    // Branch 1 needs no predecessor. A later branch must start at the end of an earlier one, and
    // two may share that end, as B does in the first case. A is never an end, so a second branch
    // from A is refused.
    const Caso casos[] = {
        {Tabla({{"A", "B"}, {"B", "C"}, {"B", "D"}, {"D", "E"}}), std::nullopt, ""},
        {Tabla({{"A", "A"}}), 1,
         "Error en la Numeración de los Ramales...\nRamal-> ( 1 )  (I) = A  ó   (J) = A"},
        {Tabla({{"A", "B"}, {"B", "C"}, {"C", "C"}}), 3,
         "Error en la Numeración de los Ramales...\nRamal-> ( 3 )  (I) = C  ó   (J) = C"},
        // the analysis accepts this one; the screen's check does not
        {Tabla({{"A", "B"}, {"A", "C"}}), 2, "El Nodo-> ( A )  del Ramal: 2\nEste Nodo Está Desconectado..."},
        {Tabla({{"A", "B"}, {"B", "C"}, {"C", "D"}, {"X", "E"}}), 4,
         "El Nodo-> ( X )  del Ramal: 4\nEste Nodo Está Desconectado..."},
        // the start must be reached by an EARLIER branch
        {Tabla({{"A", "B"}, {"C", "D"}, {"B", "C"}}), 2,
         "El Nodo-> ( C )  del Ramal: 2\nEste Nodo Está Desconectado..."},
        // case and inner blanks count
        {Tabla({{"A", "B"}, {"b", "C"}}), 2, "El Nodo-> ( b )  del Ramal: 2\nEste Nodo Está Desconectado..."},
        {Tabla({{"A", "B 1"}, {"B  1", "C"}}), 2,
         "El Nodo-> ( B  1 )  del Ramal: 2\nEste Nodo Está Desconectado..."},
        // the first rule is checked over the whole table before the second
        {Tabla({{"A", "B"}, {"X", "Y"}, {"C", "C"}}), 3,
         "Error en la Numeración de los Ramales...\nRamal-> ( 3 )  (I) = C  ó   (J) = C"},
    };
    for (const auto& c : casos) {
        const auto f = VerificarNumeracionNodos(c.m);
        ASSERT_EQ(f.has_value(), c.fila.has_value()) << c.mensaje;
        if (!f) continue;
        // The cell reported is in column 1, the start label, for both rules, even when the fault
        // is that the two labels are equal.
        EXPECT_EQ(f->celda, (CeldaRamal{1, *c.fila}));
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje));
    }
}

TEST(CompatibilidadNodos, LargeTableIsCheckedInOnePass) {
    ModeloProyecto m;
    m.NumeroRamales = MaximoRamales;
    RedimensioneVariables(m);
    // Branch i runs from label i - 1 to label i, a single chain that satisfies both rules up to
    // the largest table allowed.
    for (int i = 1; i <= MaximoRamales; ++i) {
        m.NodoI(i) = QString::number(i == 1 ? 0 : i - 1);
        m.NodoJ(i) = QString::number(i);
    }
    EXPECT_FALSE(VerificarNumeracionNodos(m).has_value());
    // Breaking just the last start means that the check has to get through the whole table before
    // it finds the fault.
    m.NodoI(MaximoRamales) = QStringLiteral("Z");
    const auto f = VerificarNumeracionNodos(m);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->celda.fila, MaximoRamales);
}

TEST(ValidacionEntrada, BranchCountKeepsTheNodeCountWithin16Bits) {
    // A result that tests true means the value is refused. Zero branches are accepted.
    EXPECT_FALSE(RechazoNumeroRamales(0));
    EXPECT_FALSE(RechazoNumeroRamales(32766));
    EXPECT_TRUE(RechazoNumeroRamales(32767));   // 32768 nodes
    EXPECT_TRUE(RechazoNumeroRamales(-1));
    // A plain 16-bit field may reach 32767, one more than the branch count, because no node total
    // has to be derived from it.
    EXPECT_FALSE(RechazoEntero16(32767, QStringLiteral("La Clave")));
    EXPECT_TRUE(RechazoEntero16(32768, QStringLiteral("La Clave")));
}

TEST(TextosEntrada, QuestionsAndCaptions) {
    ModeloProyecto m = Tabla({{"A", "B"}, {"B", "C"}});
    // The labels shown are those of the branch named, here B and C of branch 2. The insert
    // question takes just a position, since the new branch has no labels yet.
    EXPECT_EQ(MensajeEliminarRamal(m, 2),
              QStringLiteral("Eliminar el Ramal-> ( 2 )\nI = ( B )  J = ( C )\n¿Esta Usted Seguro de Elimar el Ramal?"));
    EXPECT_EQ(MensajeInsertarRamal(3), QStringLiteral("¿Insertar un Nuevo Ramal en la Posición: ( 3 )?"));
    // Both captions put the file name in upper case but space it differently: four blanks before
    // PROYECTO and one after the bracket here, three and none in the caption below. The comparison
    // is exact.
    EXPECT_EQ(CaptionProyecto(QStringLiteral("2024"), QStringLiteral("casa.plm")),
              QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ CASA.PLM ]"));
    EXPECT_EQ(CaptionProyectoAbierto(QStringLiteral("2024"), QStringLiteral("casa.plm")),
              QStringLiteral("ORV-MIRAVEL 2024   PROYECTO: [CASA.PLM ]"));
}
