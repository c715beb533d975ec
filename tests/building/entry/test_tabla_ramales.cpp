// The branch table of the data screen: cell edits, insert and delete in the
// middle with their questions, the node compatibility check, the search.
#include "AyudaEntrada.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EdicionRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/ui/OrvNumero.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/EstadoDialogos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using orv::pruebas::EntradaPrueba;

namespace {

// Fixture for the branch table. Modelo must run before Abra, so that the screen opens on a filled
// project; a test may still change labels or options in between. Ramal turns a stored branch into
// text, which lets a test note the table before an action and compare it afterwards, independently
// of what the grid shows.
class TablaRamales : public EntradaPrueba {
protected:
    // A project of n branches held in memory, every field of each distinct.
    void Modelo(int n, std::initializer_list<std::pair<const char*, const char*>> etiquetas = {}) {
        CreeProyecto(QStringLiteral("tabla.plm"));
        ModeloProyecto& m = Proyecto();
        // Setting the count before the resize is what gives the arrays room for the writes below,
        // including the n + 1 elevations.
        m.NumeroRamales = static_cast<std::int16_t>(n);
        RedimensioneVariables(m);
        for (int i = 1; i <= n; ++i) {
            // Branch i runs from N(i-1) to N(i): N0 to N1, N1 to N2 and so on. Each start is the
            // end of the branch before, so the default table is a connected chain.
            m.NodoI(i) = QStringLiteral("N%1").arg(i - 1);
            m.NodoJ(i) = QStringLiteral("N%1").arg(i);
            m.LongitudReal(i) = 2.0 * i;
            m.OpcionDiseno(i) = static_cast<std::uint8_t>(i % 2);
            m.ValvulaR(i) = i == 2 ? 5.0 : 0.0;
            m.ComentarioRamales(i) = QStringLiteral("c%1").arg(i);
            m.Predimensionado(i) = i % 2 ? QStringLiteral("1") : QStringLiteral("3/4");
            m.Reduccion(i) = QStringLiteral("R%1").arg(i);
            m.NPiezas(i) = static_cast<std::int16_t>(i);
            // Branch i has i fixture lines, so the count in column 6 also tells which original
            // branch a row holds after a shift.
            for (int k = 1; k <= i; ++k) {
                m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
                m.NombrePieza(k, i) = QStringLiteral("P%1.%2").arg(i).arg(k);
                m.CantidadPieza(k, i) = static_cast<std::int16_t>(i + k);
                m.UnidadesGastoPieza(k, i) = 0.75 * k;
            }
            m.NConexiones(i) = 1;
            m.ClaveConexion(1, i) = static_cast<std::int16_t>(i + 2);
            m.NombreConexion(1, i) = QStringLiteral("C%1").arg(i);
            m.LongitudEquivalente(1, i) = 0.5 * i;
            m.CantidadConexion(1, i) = 1;
            m.OpcionAutomatico(1, i) = i % 2 == 0;
        }
        // Labels passed by the caller replace those of the first branches; branches beyond the
        // list keep their chain labels.
        int i = 0;
        for (auto [a, b] : etiquetas) {
            ++i;
            m.NodoI(i) = QString::fromUtf8(a);
            m.NodoJ(i) = QString::fromUtf8(b);
        }
        // No node has elevation 0, so an entry that was newly inserted or emptied stands out from
        // one that moved.
        for (int nodo = 1; nodo <= n + 1; ++nodo) m.CotaPiso(nodo) = 100.0 + nodo;
    }
    std::unique_ptr<DatosRamales> Abra() {
        auto d = std::make_unique<DatosRamales>();
        d->show();
        // The second tab is brought up after the window is shown, and the pending events are
        // processed so that the tests act on a settled screen.
        d->MostrarTab2();
        QApplication::processEvents();
        return d;
    }
    // Every field of branch i, fixtures and fittings included.
    static QString Ramal(int i) {
        // Works on the stored project, not on the grid. The values are substituted by successive
        // arg calls, so a label or name containing a percent sign and a digit would corrupt the
        // text; the test data has none.
        const ModeloProyecto& m = Proyecto();
        QString t = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|").arg(m.NodoI(i), m.NodoJ(i)).arg(m.LongitudReal(i))
                        .arg(m.OpcionDiseno(i)).arg(m.ValvulaR(i)).arg(m.ComentarioRamales(i), m.Predimensionado(i),
                                                                      m.Reduccion(i));
        // Goes through every line a branch can hold, used or not, so lines left over from another
        // branch change the text.
        for (int k = 0; k <= MaximoLineasRamal; ++k) {
            t += QStringLiteral("%1,%2,%3,%4;").arg(m.ClavePieza(k, i)).arg(m.NombrePieza(k, i))
                     .arg(m.UnidadesGastoPieza(k, i)).arg(m.CantidadPieza(k, i));
            t += QStringLiteral("%1,%2,%3,%4,%5;").arg(m.ClaveConexion(k, i)).arg(m.NombreConexion(k, i))
                     .arg(m.LongitudEquivalente(k, i)).arg(m.CantidadConexion(k, i)).arg(m.OpcionAutomatico(k, i));
        }
        // The arg calls apply to the last literal alone, not to the text gathered so far, so
        // nothing already written is substituted again.
        return t + QStringLiteral("|%1|%2").arg(m.NPiezas(i)).arg(m.NConexiones(i));
    }
};

}  // namespace

TEST_F(TablaRamales, CellEditsStoreTheirFieldAndMoveTheCursor) {
    Modelo(3);
    auto d = Abra();
    ModeloProyecto& m = Proyecto();
    // Cleared so that the check further down proves the cell edit itself marks the project as
    // modified.
    m.ProyectoModificado = false;
    Celda(d->Spread1, 1, 2, QStringLiteral("  ab 1  "));
    EXPECT_EQ(m.NodoI(2), QStringLiteral("AB 1"));   // upper case, trimmed
    // The cursor follows the order of typing: from the start label to the end label of the same
    // branch, then to the start label of the next.
    EXPECT_EQ(d->Spread1->ActiveCol(), 2);
    EXPECT_EQ(d->Spread1->ActiveRow(), 2);
    EXPECT_TRUE(m.ProyectoModificado);
    Celda(d->Spread1, 2, 2, QStringLiteral("x"));
    EXPECT_EQ(m.NodoJ(2), QStringLiteral("X"));
    EXPECT_EQ(d->Spread1->ActiveCol(), 1);
    EXPECT_EQ(d->Spread1->ActiveRow(), 3);
    // The branch button follows the cursor, so its caption changes along with the row.
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 3 )"));
    Celda(d->Spread1, 2, 3, QStringLiteral("z"));   // the last row: the cursor stays
    EXPECT_EQ(d->Spread1->ActiveRow(), 3);
    EXPECT_EQ(d->Spread1->ActiveCol(), 2);
    Celda(d->Spread1, 3, 1, QStringLiteral("7.25"));
    EXPECT_DOUBLE_EQ(m.LongitudReal(1), 7.25);
    EXPECT_EQ(d->Spread1->ActiveRow(), 2);         // Enter moves down
    // Branch 2 is the one with a valve, 5.0 in the model, so this edit really clears a value.
    Celda(d->Spread1, 5, 2, QStringLiteral("0"));
    EXPECT_EQ(m.ValvulaR(2), 0.0);
    EXPECT_EQ(d->Spread1->GetText(5, 2), QString());   // a zero valve empties the cell
    Celda(d->Spread1, 5, 3, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(m.ValvulaR(3), 2.5);
    Celda(d->Spread1, 8, 1, QStringLiteral("  nota  "));
    // A comment is trimmed like a label but keeps its lower case.
    EXPECT_EQ(m.ComentarioRamales(1), QStringLiteral("nota"));
    // Design option back to tank: white again.
    d->Spread1->SetActiveCell(4, 1);
    // Branch 1 starts with option 1, so this is a real change. The text is set by code and the
    // signal emitted by hand, with column and row in that order.
    d->Spread1->SetText(4, 1, QStringLiteral("Piezas de Tanque"));
    emit d->Spread1->Change(4, 1);
    EXPECT_EQ(m.OpcionDiseno(1), 0);
    EXPECT_EQ(d->Spread1->BackColor(4, 1), QColor(255, 255, 255));
    // The counts are locked.
    EXPECT_TRUE(d->Spread1->Lock(6, 1));
    EXPECT_TRUE(d->Spread1->Lock(7, 1));
    // An answer is queued before the close because the test has edited the project through the
    // screen. The tests that edit nothing there close without one.
    Guion().Mensaje(0);
    d->close();
}

TEST_F(TablaRamales, ElevatedTankShowsHTanqueInTheFirstLength) {
    Modelo(3);
    // Set before the screen is opened, so the table is filled with this option already in force.
    Proyecto().OpcionPresionInicial = 2;
    auto d = Abra();
    // The text takes the place of the stored length 2.0 and the cell is locked. The change is
    // limited to row 1: row 2 still shows its own length, 2.0 * 2, as 4.00.
    EXPECT_EQ(d->Spread1->GetText(3, 1), QStringLiteral("H. Tanque"));
    EXPECT_TRUE(d->Spread1->Lock(3, 1));
    EXPECT_EQ(d->Spread1->BackColor(3, 1), QColor(252, 225, 205));
    EXPECT_FALSE(d->Spread1->Lock(3, 2));
    EXPECT_EQ(d->Spread1->GetText(3, 2), QStringLiteral("4.00"));
    d->close();
}

TEST_F(TablaRamales, InsertAndDeleteInTheMiddleKeepEveryOtherBranch) {
    Modelo(5);
    auto d = Abra();
    QStringList antes;
    for (int i = 1; i <= 5; ++i) antes << Ramal(i);
    // A copy of the elevations with a slot 0, so cotas[4] is the elevation of node 4, which is
    // 104.
    const std::vector<double> cotas = Proyecto().CotaPiso.Datos();

    // The row of the cursor decides where the insert and delete buttons act.
    d->Spread1->SetActiveCell(3, 3);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    Guion().Mensaje(1);
    d->LSButton11->click();
    // q is a reference, not a copy, so its fields are checked before another question is asked.
    const Pregunta& q = Guion().Preguntas.back();
    EXPECT_EQ(q.Texto, QStringLiteral("¿Insertar un Nuevo Ramal en la Posición: ( 3 )?"));
    EXPECT_EQ(q.Encabezado, QStringLiteral("Insertar Ramales en la Red..."));
    EXPECT_EQ(q.Botones, 1);
    EXPECT_EQ(q.BotonInicial, 1);
    EXPECT_EQ(q.Icono, 1);
    ModeloProyecto& m = Proyecto();
    // The checks below index up to branch 6, so the test stops here if the insert did not happen.
    ASSERT_EQ(m.NumeroRamales, 6);
    EXPECT_EQ(m.NumeroNodos, 7);
    EXPECT_EQ(d->Spread1->MaxRows(), 6);
    EXPECT_EQ(d->Long2->text(), QStringLiteral("6"));
    EXPECT_EQ(Ramal(1), antes[0]);
    EXPECT_EQ(Ramal(2), antes[1]);
    EXPECT_EQ(Ramal(4), antes[2]);   // assumed diameter and reducer moved along
    EXPECT_EQ(Ramal(5), antes[3]);
    EXPECT_EQ(Ramal(6), antes[4]);
    EXPECT_EQ(m.NodoI(3), QString());
    // An empty length shows as 0.00, unlike a zero valve, whose cell is left blank.
    EXPECT_EQ(d->Spread1->GetText(3, 3), QStringLiteral("0.00"));
    // Row 4 must show old branch 3, with start N2 and 3 fixtures. This proves the grid was
    // refilled and not just the model shifted.
    EXPECT_EQ(d->Spread1->GetText(1, 4), QStringLiteral("N2"));
    EXPECT_EQ(d->Spread1->GetText(6, 4), QStringLiteral("3"));
    // The new branch 3 ends at node 4, which starts at 0; the former node 4 is now node 5 and
    // keeps its 104.
    EXPECT_EQ(m.CotaPiso(4), 0.0);
    EXPECT_EQ(m.CotaPiso(5), cotas[4]);
    EXPECT_TRUE(m.ProyectoModificado);
    EXPECT_EQ(d->Spread1->ActiveRow(), 3);   // the cursor stays on the new branch

    // The new branch has no start label: it goes without a question.
    const auto preguntas = Guion().Preguntas.size();
    d->LSButton10->click();
    // No answer is queued for this deletion, and the number of questions must stay the same.
    EXPECT_EQ(Guion().Preguntas.size(), preguntas);
    ASSERT_EQ(m.NumeroRamales, 5);
    // Deleting the inserted row undoes the insert completely: branches and elevations equal the
    // copies taken at the start.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Ramal(i), antes[i - 1]) << i;
    EXPECT_EQ(m.CotaPiso.Datos(), cotas);

    // A labelled branch asks first; No changes nothing.
    d->Spread1->SetActiveCell(1, 2);
    Guion().Mensaje(0);
    d->LSButton10->click();
    const Pregunta& e = Guion().Preguntas.back();
    EXPECT_EQ(e.Texto, QStringLiteral("Eliminar el Ramal-> ( 2 )\nI = ( N1 )  J = ( N2 )\n¿Esta Usted Seguro de Elimar el Ramal?"));
    EXPECT_EQ(e.Encabezado, QStringLiteral("Eliminar Ramales..."));
    // The delete question starts on button 0, whereas the insert question starts on button 1.
    EXPECT_EQ(e.BotonInicial, 0);
    EXPECT_EQ(m.NumeroRamales, 5);
    // Sí deletes branch 2: 3..5 become 2..4 and node 3 takes node 4's elevation.
    Guion().Mensaje(1);
    d->LSButton10->click();
    ASSERT_EQ(m.NumeroRamales, 4);
    EXPECT_EQ(Ramal(1), antes[0]);
    // From here on antes[1] has no counterpart: row i holds antes[i] for i from 2 to 4.
    EXPECT_EQ(Ramal(2), antes[2]);
    EXPECT_EQ(Ramal(3), antes[3]);
    EXPECT_EQ(Ramal(4), antes[4]);
    EXPECT_EQ(m.CotaPiso(3), cotas[4]);
    EXPECT_EQ(m.NumeroNodos, 5);
    EXPECT_EQ(d->Spread1->GetText(1, 2), QStringLiteral("N2"));
    EXPECT_EQ(d->Spread1->GetText(6, 2), QStringLiteral("3"));
    // The cursor keeps its row number, so it now stands on the branch that moved up into row 2.
    EXPECT_EQ(d->Spread1->ActiveRow(), 2);

    // Insert answered No: nothing.
    Guion().Mensaje(0);
    d->LSButton11->click();
    EXPECT_EQ(m.NumeroRamales, 4);
    Guion().Mensaje(0);
    d->close();
}

TEST_F(TablaRamales, DeletingTheOnlyBranchLeavesAnEmptyTable) {
    Modelo(1);
    auto d = Abra();
    // The single branch has the start label N0, so its deletion asks and needs an answer.
    Guion().Mensaje(1);
    d->LSButton10->click();
    EXPECT_EQ(Proyecto().NumeroRamales, 0);
    EXPECT_EQ(Proyecto().NumeroNodos, 1);
    EXPECT_EQ(d->Spread1->MaxRows(), 0);
    EXPECT_EQ(d->Long2->text(), QStringLiteral("0"));
    // With an empty table both buttons must return before asking, so no answer is queued and the
    // count of questions is compared afterwards.
    const auto preguntas = Guion().Preguntas.size();
    d->LSButton10->click();   // no branches: nothing asked
    d->LSButton11->click();
    EXPECT_EQ(Guion().Preguntas.size(), preguntas);
    Guion().Mensaje(0);
    d->close();
}

TEST_F(TablaRamales, CompatibilityCheckFindsBlankLabelsAndNumberingFaults) {
    struct Caso {
        std::vector<std::pair<const char*, const char*>> ramales;
        int col, fila;            // where the cursor ends
        const char* mensaje;      // nullptr: no message
    };
    // A blank label has no message: the cursor moving to it is the sole sign. The case with fila
    // -1 is the table without faults, for which the cursor is not checked.
    const Caso casos[] = {
        {{{"A", "B"}, {"B", "C"}, {"C", ""}, {"C", "D"}, {"", "E"}}, 2, 3, nullptr},
        {{{"A", "B"}, {"B", "C"}, {"B", "D"}, {"D", "E"}}, -1, -1,
         "¡No se Encontraron Errores en la Numeración de los Ramales!"},
        {{{"A", "A"}}, 1, 1, "Error en la Numeración de los Ramales...\nRamal-> ( 1 )  (I) = A  ó   (J) = A"},
        {{{"A", "B"}, {"A", "C"}}, 1, 2, "El Nodo-> ( A )  del Ramal: 2\nEste Nodo Está Desconectado..."},
        {{{"A", "B"}, {"B", "C"}, {"C", "D"}, {"X", "E"}}, 1, 4,
         "El Nodo-> ( X )  del Ramal: 4\nEste Nodo Está Desconectado..."},
    };
    for (const Caso& c : casos) {
        // The script is reset for each case, so the count of questions below starts from zero.
        orv::pruebas::ReinicieGuion();
        Modelo(static_cast<int>(c.ramales.size()));
        // The reference is taken after Modelo has created the project for this case.
        ModeloProyecto& m = Proyecto();
        for (std::size_t i = 0; i < c.ramales.size(); ++i) {
            m.NodoI(static_cast<int>(i) + 1) = QString::fromUtf8(c.ramales[i].first);
            m.NodoJ(static_cast<int>(i) + 1) = QString::fromUtf8(c.ramales[i].second);
        }
        auto d = Abra();
        // The cursor is parked in column 8, which no case expects, so ending on the right cell
        // proves that the check moved it. A table of one branch has no row 2, hence row 1 there.
        d->Spread1->SetActiveCell(8, c.ramales.size() > 1 ? 2 : 1);
        if (c.mensaje) Guion().Mensaje(0);
        d->LSButton9->click();
        if (c.mensaje) {
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            const Pregunta& p = Guion().Preguntas.front();
            EXPECT_EQ(p.Texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(p.Encabezado, QStringLiteral("Numeración de los Ramales..."));
            EXPECT_EQ(p.Titulo, QStringLiteral("Proyecto de Miravel"));
            // Icon 0 goes with the message that no errors were found, icon 2 with a numbering
            // fault.
            EXPECT_EQ(p.Icono, c.fila < 0 ? 0 : 2);
        } else {
            EXPECT_TRUE(Guion().Preguntas.empty());
        }
        if (c.fila > 0) {
            EXPECT_EQ(d->Spread1->ActiveCol(), c.col);
            EXPECT_EQ(d->Spread1->ActiveRow(), c.fila);
        }
        // Both members must be back at 0 when the button has done its work, even in the cases
        // where a fault was found.
        EXPECT_EQ(d->ErrorNodos, 0);
        EXPECT_EQ(d->ErrorNumeracion, 0);
        d->close();
    }
}

TEST_F(TablaRamales, BranchButtonsStopOnABlankLabel) {
    Modelo(4);
    Proyecto().NodoJ(3).clear();
    int llamadas = 0;
    // The callback stands in for the fixtures screen and counts how often it would open. It
    // captures a local variable by reference and is stored outside the test, so it must be removed
    // before the test returns.
    PantallasDeRamales().Piezas = [&](DatosRamales&) { ++llamadas; };
    auto d = Abra();
    // The cursor is on branch 1, whose labels are complete. The button still stops because of
    // branch 3, so the check covers the table and not just the current branch.
    d->Spread1->SetActiveCell(3, 1);
    d->LSButton3->click();
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(d->Spread1->ActiveCol(), 2);
    EXPECT_EQ(d->Spread1->ActiveRow(), 3);
    // The label is repaired in the model and the same button then goes through, with the cursor's
    // row 4 as the current branch.
    Proyecto().NodoJ(3) = QStringLiteral("Q");
    d->Spread1->SetActiveCell(3, 4);
    d->LSButton3->click();
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(Entrada().RamalActual, 4);
    // A double-click on the fixture count opens the same screen for that row.
    emit d->Spread1->DblClick(6, 2);
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(Entrada().RamalActual, 2);
    // Puts back empty callbacks, which drops the one that refers to the local counter.
    PantallasDeRamales() = PantallasRamales{};
    d->close();
}

TEST_F(TablaRamales, SearchMovesToTheBranchWithinTheTable) {
    Modelo(12);
    auto d = Abra();
    struct Caso { const char* tecleado; int fila; };
    // A number outside the table is brought to its nearest end: 0 goes to branch 1 and 999 to
    // branch 12, while 7 is used as typed.
    for (const Caso& c : {Caso{"0", 1}, Caso{"999", 12}, Caso{"7", 7}}) {
        d->Spread1->SetActiveCell(3, 4);
        // The handler is registered before the click that opens the search, because it has to act
        // on the dialog while that click is still being handled.
        Guion().AlMostrar([t = QString::fromLatin1(c.tecleado)](QWidget* w) {
            auto* b = qobject_cast<BuscarPartida*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Long1->text(), QStringLiteral("4"));
            // The box opens with the current branch, 4. Selecting it makes the typed digits
            // replace it instead of being added to it.
            b->Long1->selectAll();
            QTest::keyClicks(b->Long1, t);
            b->Command2->click();
        });
        d->LRamal->click();
        EXPECT_EQ(d->Spread1->ActiveRow(), c.fila) << c.tecleado;
        // A search changes the row alone; the cursor stays in the column it was in.
        EXPECT_EQ(d->Spread1->ActiveCol(), 3);
        EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( %1 )").arg(c.fila));
        // The flag is shared between dialogs, so it has to be cleared after use; left set, it
        // could make a later cancelled search look accepted.
        EXPECT_FALSE(DialogosComunes().BusquedaAceptada);
    }
    // Cancelled: the cursor stays.
    d->Spread1->SetActiveCell(3, 5);
    // Command1 closes the search without accepting it, in contrast to Command2 above.
    Guion().AlMostrar([](QWidget* w) { qobject_cast<BuscarPartida*>(w)->Command1->click(); });
    d->LRamal->click();
    EXPECT_EQ(d->Spread1->ActiveRow(), 5);
    d->close();
}

TEST_F(TablaRamales, RaisingAndLoweringTheCount) {
    Modelo(3);
    auto d = Abra();
    // Branches 1 and 2 are the ones that outlast both changes of the count, so their text is kept
    // for the end.
    const QString b1 = Ramal(1), b2 = Ramal(2);
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("5"));
    d->Spread1->setFocus();   // the end of the edit applies it without Enter
    QApplication::processEvents();
    ModeloProyecto& m = Proyecto();
    ASSERT_EQ(m.NumeroRamales, 5);
    EXPECT_EQ(d->Spread1->MaxRows(), 5);
    // An added branch shows length 0.00, the tank option and a blank fixture count rather than a
    // 0.
    EXPECT_EQ(d->Spread1->GetText(3, 5), QStringLiteral("0.00"));
    EXPECT_EQ(d->Spread1->GetText(4, 5), QStringLiteral("Piezas de Tanque"));
    EXPECT_EQ(d->Spread1->GetText(6, 5), QString());
    // Must be 0 once the new count has been applied.
    EXPECT_EQ(d->CambioNumeroRamales, 0);
    // Branch 3 holds data: the drop is confirmed first.
    Guion().Mensaje(1);
    d->Long2->setFocus();
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("2"));
    Tecla(Qt::Key_Return);
    // Stops the test if no question was recorded, since taking the last element of an empty list
    // is undefined.
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Eliminar Ramales..."));
    EXPECT_EQ(m.NumeroRamales, 2);
    EXPECT_EQ(m.NumeroNodos, 3);
    EXPECT_EQ(Ramal(1), b1);
    EXPECT_EQ(Ramal(2), b2);
    // Two branches leave three nodes, so the elevations of the dropped branches are gone as well.
    EXPECT_EQ(m.CotaPiso.Ultimo(), 3);
    Guion().Mensaje(0);
    d->close();
}

// The branch button names the branch the cursor is on after the rows
// change under it: the last branch deleted leaves no button of a branch
// that is gone, whether by the Eliminar button, the grid's menu or a
// smaller count.
TEST_F(TablaRamales, TheBranchButtonNeverNamesABranchThatIsGone) {
    Modelo(6);
    auto d = Abra();
    // The cursor on branch 6 with a click, as the user puts it there.
    d->Spread1->SetTopRow(6);
    QApplication::processEvents();
    const QRect celda = d->Spread1->CellRect(3, 6);
    ASSERT_FALSE(celda.isEmpty());
    // A real mouse click moves the cursor here, rather than SetActiveCell, so the caption is
    // updated along the path a user takes.
    QTest::mouseClick(d->Spread1->viewport(), Qt::LeftButton, {}, celda.center());
    ASSERT_EQ(d->Spread1->ActiveRow(), 6);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 6 )"));
    Guion().Mensaje(1);
    QTest::mouseClick(d->LSButton10, Qt::LeftButton);
    ASSERT_EQ(Proyecto().NumeroRamales, 5);
    // Compared first with the cursor's own row and then with the number 5, so caption and cursor
    // cannot agree on a wrong branch unnoticed.
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( %1 )").arg(d->Spread1->ActiveRow()));
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 5 )"));
    // Every branch deleted: "Ramal ( 0 )".
    for (int i = 0; i < 5; ++i) {
        // Each of the five remaining branches still has its start label, so each deletion asks
        // once and needs its own answer.
        Guion().Mensaje(1);
        QTest::mouseClick(d->LSButton10, Qt::LeftButton);
    }
    ASSERT_EQ(Proyecto().NumeroRamales, 0);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 0 )"));
    Guion().Mensaje(0);
    d->close();
}
