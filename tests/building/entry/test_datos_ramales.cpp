// The project data screen driven offscreen: a new project's defaults, the
// general data and branches typed, saved, closed and reopened identical;
// the close question; Abrir; the date picker; the branch count limit.
#include "AyudaEntrada.h"

#include "building/entry/TextosEntrada.h"
#include "building/entry/ui/CotasNodos.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "store/RangosProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace orv;
using orv::pruebas::EntradaPrueba;

namespace {

// Dialogs raised by the screen run inside the call that triggers them, so a test queues its
// replies in Guion() before the click or close. The codes are 0 for "No", 1 for "Sí" and 2 for
// "Cancelar". Each question shown is recorded in Guion().Preguntas. A test calls CreeProyecto()
// before Abra(), because the window shows whatever Proyecto() holds at that moment.
class DatosRamalesPrueba : public EntradaPrueba {
protected:
    // Shows the window and lets Qt deliver the pending events, so the checks see it settled. The
    // caller owns it and destroys it with reset() before Recargue() where the test goes on to
    // reread the file, so that the next window takes its values from the reloaded model.
    std::unique_ptr<DatosRamales> Abra() {
        auto d = std::make_unique<DatosRamales>();
        d->show();
        QApplication::processEvents();
        return d;
    }
    // Five branches A-B, B-C, C-D, B-E, E-F typed in the grid.
    void TecleeCincoRamales(DatosRamales& d) {
        d.MostrarTab2();
        // The count box already holds a number ("0" in a new project), so its text is selected
        // first and the typed digit replaces it instead of being joined to it. Return then commits
        // the count, which gives the grid its rows.
        d.Long2->selectAll();
        Teclas(d.Long2, QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // would carry on without the branches.
        ASSERT_EQ(Proyecto().NumeroRamales, 5);
        const char* ramales[5][2] = {{"a", "b"}, {"b", "c"}, {"c", "d"}, {"b", "e"}, {"e", "f"}};
        for (int i = 0; i < 5; ++i) {
            Celda(d.Spread1, 1, i + 1, QString::fromLatin1(ramales[i][0]));
            // the start label moves the cursor to the end label of the row
            EXPECT_EQ(d.Spread1->ActiveCol(), 2);
            EXPECT_EQ(d.Spread1->ActiveRow(), i + 1);
            Celda(d.Spread1, 2, i + 1, QString::fromLatin1(ramales[i][1]));
            // The lengths are 10.5, 11.5, 12.5, 13.5 and 14.5 for rows 1 to 5. The separator comes
            // from the environment, so the same helper serves the tests with the default settings
            // and the one that switches to a decimal comma.
            Celda(d.Spread1, 3, i + 1, QString::number(10 + i) + ElEntorno().SeparadorDecimal + QStringLiteral("5"));
        }
    }
};

}  // namespace

TEST_F(DatosRamalesPrueba, NewProjectShowsTheDefaultsAndClosesWithoutAsking) {
    CreeProyecto(QStringLiteral("nuevo.plm"));
    Proyecto().ProyectoModificado = true;   // the New command leaves it raised
    auto d = Abra();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ NUEVO.PLM ]"));
    // Opening the screen lowers the flag, and that is why the close at the end of this test may
    // pass without a question.
    EXPECT_FALSE(Proyecto().ProyectoModificado);
    EXPECT_EQ(d->Text1->text(), QString());
    EXPECT_EQ(d->Text2->text(), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(d->Date1->date(), QDate::currentDate());
    EXPECT_TRUE(d->LSOption1->isChecked());
    EXPECT_TRUE(d->Option1->isChecked());
    EXPECT_EQ(d->Double1->text(), QStringLiteral("7.00"));
    EXPECT_EQ(d->Double2->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d->Double3->text(), QStringLiteral("3.00"));
    // Option1 is chosen, so of the three pressure boxes only Double1 takes input. The other two
    // still show their defaults while disabled.
    EXPECT_TRUE(d->Double1->isEnabled());
    EXPECT_FALSE(d->Double2->isEnabled());
    EXPECT_FALSE(d->Double3->isEnabled());
    EXPECT_FALSE(d->LabelP3->isEnabled());
    EXPECT_EQ(d->Double4->text(), QStringLiteral("1.20"));
    EXPECT_TRUE(d->Option4->isChecked());
    EXPECT_FALSE(d->Check1->isChecked());
    // The background of this box follows its state: this colour when unchecked, and (248, 194,
    // 194) once checked, as the next test verifies.
    EXPECT_EQ(d->Check1->palette().color(QPalette::Window), QColor(205, 224, 220));
    EXPECT_TRUE(d->Option8->isChecked());
    EXPECT_EQ(d->Long1->text(), QStringLiteral("140"));
    EXPECT_FALSE(d->Long1->isEnabled());
    EXPECT_FALSE(d->Check2->isChecked());
    EXPECT_FALSE(d->Double5->isEnabled());
    EXPECT_EQ(d->Long2->text(), QStringLiteral("0"));
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 0 )"));
    EXPECT_EQ(d->Spread1->MaxRows(), 0);
    // tab 1 state
    EXPECT_TRUE(d->Siguiente->isEnabled());
    // These belong to the branch tab and are off while the first tab is in front. The explicit
    // element type lets widgets of different classes share one list.
    for (QWidget* w : std::initializer_list<QWidget*>{d->Posterior, d->LSButton11, d->LSButton10, d->LSButton9,
                                                       d->OrvButton1, d->Check5})
        EXPECT_FALSE(w->isEnabled());
    // Without branches the branch-tab buttons do nothing.
    d->MostrarTab2();
    // The branch tab has to be in front here, because click() on a disabled button does nothing
    // and several of these are disabled on the first tab. No reply is queued: a message raised by
    // one of them would be recorded and caught by the last check.
    for (QPushButton* b : {d->LSButton3, d->LSButton4, d->LSButton6, d->LSButton7, d->OrvButton1, d->LSButton8,
                           d->LSButton11, d->LSButton10, d->LSButton9})
        b->click();
    d->LSButton1->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(Guion().Preguntas.empty());
}

TEST_F(DatosRamalesPrueba, EnablingRulesFollowTheOptions) {
    CreeProyecto(QStringLiteral("reglas.plm"));
    auto d = Abra();
    // Each option writes its own code into the model on the click and moves the enabled state to
    // its own box. The codes don't follow the numbers in the widget names: Option2 gives 1 and
    // Option3 gives 2, while below Option7 gives 2 and Option9 gives 1.
    d->Option2->click();
    EXPECT_EQ(Proyecto().OpcionPresionInicial, 1);
    EXPECT_TRUE(d->Double2->isEnabled());
    EXPECT_TRUE(d->LabelP2->isEnabled());
    EXPECT_FALSE(d->Double1->isEnabled());
    d->Option3->click();
    EXPECT_EQ(Proyecto().OpcionPresionInicial, 2);
    EXPECT_TRUE(d->Double3->isEnabled());
    EXPECT_FALSE(d->Double2->isEnabled());
    d->Option7->click();
    // The coefficient box is open to input only under loss option 2; choosing option 1 a few lines
    // below disables it again.
    EXPECT_EQ(Proyecto().OpcionPerdidas, 2);
    EXPECT_TRUE(d->Long1->isEnabled());
    EXPECT_TRUE(d->LSLabel2->isEnabled());
    d->Option9->click();
    EXPECT_EQ(Proyecto().OpcionPerdidas, 1);
    EXPECT_FALSE(d->Long1->isEnabled());
    d->Check2->click();
    EXPECT_TRUE(Proyecto().OpcionPresionM);
    EXPECT_TRUE(d->Double5->isEnabled());
    d->Check1->click();
    EXPECT_TRUE(Proyecto().DiametroMinimo);
    EXPECT_EQ(d->Check1->palette().color(QPalette::Window), QColor(248, 194, 194));
    for (auto [o, v] : {std::pair{d->LSOption4, 3}, {d->LSOption2, 1}}) {
        o->click();
        EXPECT_EQ(Proyecto().OpcionUsoPiezas, v);
    }
    d->Option6->click();
    EXPECT_EQ(Proyecto().OpcionDiametro, 2);
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    // The clicks above left the project modified, so this close does ask. The reply must be in the
    // queue before close(), since the question comes up within that call.
    Guion().Mensaje(0);   // the close question: No
    d->close();
}

TEST_F(DatosRamalesPrueba, TheCoefficientBoxKeepsTheProjectsValueWhenLeft) {
    CreeProyecto(QStringLiteral("coeficiente.plm"));
    Proyecto().OpcionPerdidas = 2;
    // The value differs from the 140 of a new project, so a box that fell back to its default on
    // losing the focus would show up here.
    Proyecto().CoeficienteC = 100.0;
    auto d = Abra();
    EXPECT_EQ(d->Long1->text(), QStringLiteral("100"));
    // The event is sent straight to the box, which makes it handle the loss of focus at once,
    // without relying on real focus changes between offscreen windows. Nothing was typed, so the
    // text, the model and the modified flag must all stay as they were.
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d->Long1, &salida);
    EXPECT_EQ(d->Long1->text(), QStringLiteral("100"));
    EXPECT_EQ(Proyecto().CoeficienteC, 100.0);
    EXPECT_FALSE(Proyecto().ProyectoModificado);
    d->close();
}

TEST_F(DatosRamalesPrueba, TypedDataAndFiveBranchesSurviveSaveCloseAndReopen) {
    const QString ruta = CreeProyecto(QStringLiteral("edificio.plm"));
    // Set before the window opens, so that its boxes both read and show numbers this way: "25,5"
    // is stored as 25.5, and "1.234,5" as 1234.5, which comes back as "1.234,50".
    ElEntorno().SeparadorDecimal = QLatin1Char(',');   // numbers typed the locale's way
    ElEntorno().SeparadorMiles = QLatin1Char('.');
    auto d = Abra();
    Teclas(d->Text1, QStringLiteral("  Edificio Las Acacias  "));
    d->Text2->selectAll();
    Teclas(d->Text2, QStringLiteral("Ing. Ruiz"));
    Teclas(d->Text3, QStringLiteral("Constructora Sur"));
    Teclas(d->Text4, QStringLiteral("Montante principal"));
    EXPECT_EQ(Proyecto().NombreProyecto, QStringLiteral("Edificio Las Acacias"));   // stored trimmed
    EXPECT_EQ(d->Text1->text(), QStringLiteral("  Edificio Las Acacias  "));    // shown as typed
    // The picker's answer is queued before the click that opens it. An accepted date has to reach
    // both the model and the date box. The accepted flag lives outside this window, so one left
    // raised would outlast the click.
    Guion().Fecha(QDate(2024, 3, 5));
    d->Fecha->click();
    EXPECT_EQ(Proyecto().FechaProyecto, QDate(2024, 3, 5));
    EXPECT_EQ(d->Date1->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(DialogosComunes().FechaAceptada);   // reset after reading
    d->LSOption3->click();
    // The option goes before its box: Double2 is disabled until Option2 is chosen, and a disabled
    // box takes no keys. The same order holds below for Option7 before Long1 and for Check2 before
    // Double5.
    d->Option2->click();
    d->Double2->selectAll();
    Teclas(d->Double2, QStringLiteral("25,5"));
    d->Double4->selectAll();
    Teclas(d->Double4, QStringLiteral("1,5"));
    d->Option5->click();
    d->Check1->click();
    d->Option7->click();
    d->Long1->selectAll();
    Teclas(d->Long1, QStringLiteral("100"));
    d->Check2->click();
    d->Double5->selectAll();
    Teclas(d->Double5, QStringLiteral("1.234,5"));
    EXPECT_DOUBLE_EQ(Proyecto().Valor2, 25.5);
    EXPECT_DOUBLE_EQ(Proyecto().Velocidad, 1.5);
    EXPECT_DOUBLE_EQ(Proyecto().CoeficienteC, 100.0);
    EXPECT_DOUBLE_EQ(Proyecto().PresionM, 1234.5);

    TecleeCincoRamales(*d);
    ModeloProyecto& m = Proyecto();
    // The labels were typed in lower case and are stored in upper case. Row 5 was typed as "e" and
    // "f", so its end node is "F".
    EXPECT_EQ(m.NodoI(1), QStringLiteral("A"));
    EXPECT_EQ(m.NodoJ(5), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(m.LongitudReal(3), 12.5);
    // design option, valve and comment of branch 4
    Celda(d->Spread1, 5, 4, QStringLiteral("3,25"));
    Celda(d->Spread1, 8, 4, QStringLiteral("  ramal del bano  "));
    d->Spread1->SetActiveCell(4, 4);
    // The option is placed by code and not typed, so Change is emitted by hand to run the window's
    // handling of an edited cell. That handling stores option 1 in the model and tints the cell's
    // background.
    d->Spread1->SetText(4, 4, QStringLiteral("Piezas de Válvula"));
    emit d->Spread1->Change(4, 4);
    EXPECT_EQ(m.OpcionDiseno(4), 1);
    EXPECT_EQ(d->Spread1->BackColor(4, 4), QColor(251, 225, 225));
    // The valve value was typed before the design option was chosen, so this also shows that
    // choosing the option leaves the value in place.
    EXPECT_DOUBLE_EQ(m.ValvulaR(4), 3.25);
    EXPECT_EQ(m.ComentarioRamales(4), QStringLiteral("ramal del bano"));
    // fixtures and fittings placed as the branch screens would
    m.NPiezas(2) = 2;
    // The first index is the position within the branch and the second is the branch: (1, 2) and
    // (2, 2) are the two fixtures of branch 2. NPiezas holds the number of entries, and each entry
    // has its own quantity.
    m.ClavePieza(1, 2) = 3;  m.NombrePieza(1, 2) = QStringLiteral("Lavamanos");
    m.UnidadesGastoPieza(1, 2) = 1;  m.CantidadPieza(1, 2) = 2;
    m.ClavePieza(2, 2) = 5;  m.NombrePieza(2, 2) = QStringLiteral("Ducha");
    m.UnidadesGastoPieza(2, 2) = 2;  m.CantidadPieza(2, 2) = 1;
    m.NConexiones(2) = 1;
    m.ClaveConexion(1, 2) = 3;  m.NombreConexion(1, 2) = QStringLiteral("Codo 90");
    m.CantidadConexion(1, 2) = 4;  m.OpcionAutomatico(1, 2) = true;
    m.Predimensionado(2) = QStringLiteral("3/4");
    // The fixtures went straight into the model, so the grid has to be told to show them. Column 6
    // counts entries, not pieces: branch 2 shows "2", although its quantities add up to 2 + 1 = 3.
    // In the same way column 7 shows "1" after reopening, for one fitting entry of quantity 4.
    d->ColoqueNPiezas();
    EXPECT_EQ(d->Spread1->GetText(6, 2), QStringLiteral("2"));

    // elevations through the node dialog
    Guion().AlMostrar([](QWidget* w) {
        // This runs on the node dialog while LSButton6's click is still in progress, so it must be
        // queued before that click and has to close the dialog itself with LSButton8.
        auto* c = qobject_cast<CotasNodos*>(w);
        ASSERT_NE(c, nullptr);
        // The five branches name six different nodes, A to F. B ends one branch and starts two
        // others, yet it has a single row.
        ASSERT_EQ(c->Spread1->MaxRows(), 6);
        EXPECT_EQ(c->Spread1->GetText(1, 1), QStringLiteral("A"));
        EXPECT_EQ(c->Spread1->GetText(1, 6), QStringLiteral("F"));
        // Node n gets the elevation n * 3 + 0.5, so 3.5 for node 1 and 18.5 for node 6. Since
        // every node has a different value, a shifted or swapped row would be noticed after the
        // save.
        for (int n = 1; n <= 6; ++n) EntradaPrueba::Celda(c->Spread1, 2, n, QString::number(n * 3) + QStringLiteral(",5"));
        EXPECT_EQ(c->Spread1->GetText(2, 6), QStringLiteral("18,50"));
        c->LSButton8->click();
    });
    // The typing above had already raised the flag. It is lowered here so that the check after the
    // dialog can only pass because of the elevations.
    m.ProyectoModificado = false;
    d->LSButton6->click();
    // The queued action was used up, so the dialog did open and the checks inside it did run.
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_DOUBLE_EQ(m.CotaPiso(1), 3.5);
    EXPECT_DOUBLE_EQ(m.CotaPiso(6), 18.5);
    EXPECT_TRUE(m.ProyectoModificado);   // new elevations are an edit of the project

    // A successful save lowers the flag, and so the close that follows asks nothing.
    ASSERT_TRUE(d->Salvar());
    EXPECT_FALSE(m.ProyectoModificado);
    d->LSButton1->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(Guion().Preguntas.size() == 1u);   // only the date picker asked
    d.reset();

    // Reopen as Modify does: everything comes back.
    Recargue();
    auto e = Abra();
    // The box now shows the trimmed name: the spaces typed around it were only ever on the screen,
    // never in the model that was saved.
    EXPECT_EQ(e->Text1->text(), QStringLiteral("Edificio Las Acacias"));
    EXPECT_EQ(e->Text2->text(), QStringLiteral("Ing. Ruiz"));
    EXPECT_EQ(e->Text3->text(), QStringLiteral("Constructora Sur"));
    EXPECT_EQ(e->Text4->text(), QStringLiteral("Montante principal"));
    EXPECT_EQ(e->Date1->date(), QDate(2024, 3, 5));
    EXPECT_TRUE(e->LSOption3->isChecked());
    EXPECT_TRUE(e->Option2->isChecked());
    EXPECT_EQ(e->Double2->text(), QStringLiteral("25,50"));
    EXPECT_EQ(e->Double4->text(), QStringLiteral("1,50"));
    EXPECT_TRUE(e->Option5->isChecked());
    EXPECT_TRUE(e->Check1->isChecked());
    EXPECT_TRUE(e->Option7->isChecked());
    EXPECT_EQ(e->Long1->text(), QStringLiteral("100"));
    EXPECT_TRUE(e->Check2->isChecked());
    EXPECT_EQ(e->Double5->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(e->Long2->text(), QStringLiteral("5"));
    ASSERT_EQ(e->Spread1->MaxRows(), 5);
    const char* esperado[5][3] = {{"A", "B", "10,50"}, {"B", "C", "11,50"}, {"C", "D", "12,50"},
                                  {"B", "E", "13,50"}, {"E", "F", "14,50"}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(e->Spread1->GetText(1, i), QString::fromLatin1(esperado[i - 1][0]));
        EXPECT_EQ(e->Spread1->GetText(2, i), QString::fromLatin1(esperado[i - 1][1]));
        EXPECT_EQ(e->Spread1->GetText(3, i), QString::fromLatin1(esperado[i - 1][2]));
    }
    EXPECT_EQ(e->Spread1->GetText(4, 4), QStringLiteral("Piezas de Válvula"));
    EXPECT_EQ(e->Spread1->ForeColor(4, 4), QColor(255, 0, 0));   // the load marks it by red text
    EXPECT_EQ(e->Spread1->GetText(5, 4), QStringLiteral("3,25"));
    // Branch 3 has no valve value, and its cell comes back blank and not as a zero.
    EXPECT_EQ(e->Spread1->GetText(5, 3), QString());
    EXPECT_EQ(e->Spread1->GetText(6, 2), QStringLiteral("2"));
    EXPECT_EQ(e->Spread1->GetText(7, 2), QStringLiteral("1"));
    EXPECT_EQ(e->Spread1->GetText(8, 4), QStringLiteral("ramal del bano"));
    const ModeloProyecto& r = Proyecto();
    EXPECT_EQ(r.NombrePieza(2, 2), QStringLiteral("Ducha"));
    EXPECT_EQ(r.CantidadConexion(1, 2), 4);
    EXPECT_TRUE(r.OpcionAutomatico(1, 2));
    EXPECT_EQ(r.Predimensionado(2), QStringLiteral("3/4"));
    for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(r.CotaPiso(n), n * 3 + 0.5) << n;
    e->close();
    EXPECT_FALSE(e->isVisible());
    (void)ruta;
}

TEST_F(DatosRamalesPrueba, CloseQuestionThreeAnswers) {
    // One row for each answer: "Cancelar" keeps the window open, "No" closes it without writing,
    // and "Sí" writes and closes. The last two fields say what to expect of the window and of the
    // file.
    struct Caso { int respuesta; bool abierta; bool guardado; };
    const Caso casos[] = {{2, true, false}, {0, false, false}, {1, false, true}};
    for (const Caso& c : casos) {
        CreeProyecto(QStringLiteral("pregunta.plm"));
        // Clears what the previous round recorded, so that the question of this round is the only
        // one in the list.
        orv::pruebas::ReinicieGuion();
        auto d = Abra();
        Teclas(d->Text1, QStringLiteral("Nuevo Nombre"));
        Guion().Mensaje(c.respuesta);
        d->close();
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        // This refers to an element of the recorded list, so it is read completely before the
        // second close below adds another question.
        const Pregunta& p = Guion().Preguntas.front();
        EXPECT_EQ(p.Texto, MensajeSalvarCambios);
        EXPECT_EQ(p.Encabezado, QStringLiteral("Salvar las Modificaciones..."));
        EXPECT_EQ(p.Titulo, QStringLiteral("Proyecto de Miravel"));
        EXPECT_EQ(p.Botones, 2);
        // The default button uses the same codes as the replies, so 2 means that "Cancelar" has
        // it, and a stray Enter neither loses the edits nor writes them.
        EXPECT_EQ(p.BotonInicial, 2);
        EXPECT_EQ(d->isVisible(), c.abierta) << c.respuesta;
        EXPECT_EQ(Proyecto().NombreProyecto, QStringLiteral("Nuevo Nombre"));   // the edits stay in the model
        // After "Cancelar" the window is still up with its edits. It is closed again with "No", so
        // this round too ends with nothing written.
        if (c.abierta) {
            EXPECT_EQ(d->Text1->text(), QStringLiteral("Nuevo Nombre"));
            Guion().Mensaje(0);
            d->close();
        }
        d.reset();
        // The model holds the new name after all three answers, so only a reload from the file can
        // tell whether the save took place.
        Recargue();
        EXPECT_EQ(Proyecto().NombreProyecto, c.guardado ? QStringLiteral("Nuevo Nombre") : QString()) << c.respuesta;
    }
}

// A value typed in a cell whose edit is still open when the window is
// closed is not lost: it reaches the project, so the close asks to save it,
// and the saved project holds it.
TEST_F(DatosRamalesPrueba, ClosingWhileACellIsEditedKeepsWhatWasTyped) {
    CreeProyecto(QStringLiteral("en_edicion.plm"));
    {
        auto d = Abra();
        TecleeCincoRamales(*d);
        // The branches are saved by the first window, so that the second one starts with a stored
        // length of 10.5 in row 1 and no pending edits.
        Guion().Mensaje(1);
        d->close();
    }
    Recargue();
    ASSERT_DOUBLE_EQ(Proyecto().LongitudReal(1), 10.5);
    orv::pruebas::ReinicieGuion();
    auto d = Abra();
    d->MostrarTab2();
    Active(d->Spread1);
    d->Spread1->setFocus();
    d->Spread1->SetActiveCell(3, 1);
    // The first key goes to the grid and opens the cell's editor with "7" in place of the old
    // length. The second goes to the editor itself, giving "75". No Return follows, so at the
    // close the text is still only in the editor, and the stored 10.5 has to become 75.
    QTest::keyClicks(d->Spread1, QStringLiteral("7"));
    ASSERT_TRUE(d->Spread1->IsEditing());
    QTest::keyClicks(d->Spread1->Editor(), QStringLiteral("5"));
    Guion().Mensaje(1);
    d->close();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas.front().Texto, MensajeSalvarCambios);
    EXPECT_FALSE(d->isVisible());
    d.reset();
    Recargue();
    EXPECT_DOUBLE_EQ(Proyecto().LongitudReal(1), 75.0);
}

TEST_F(DatosRamalesPrueba, SavingFromTheResultsScreenAsksItToRecalculate) {
    for (int via = 0; via < 2; ++via) {   // Salvar, then the close question's Sí
        CreeProyecto(QStringLiteral("analisis.plm"));
        // Set before the window opens, as it then disables the button that loads another project.
        // The recalculation flag is lowered in each round, so the first way of saving can't make
        // the second one pass.
        Entrada().EdicionDesdeAnalisis = 1;
        Entrada().RecalcularAnalisis = false;
        auto d = Abra();
        EXPECT_FALSE(d->LSButton5->isEnabled());   // no other project from here
        Teclas(d->Text4, QStringLiteral("x"));
        if (via == 0) {
            d->LSButton2->click();
        } else {
            Guion().Mensaje(1);
            d->close();
            EXPECT_FALSE(d->isVisible());
        }
        EXPECT_TRUE(Entrada().RecalcularAnalisis) << via;
        d.reset();
    }
}

TEST_F(DatosRamalesPrueba, AFailedSaveIsReportedAndKeepsTheEdits) {
    const QString ruta = CreeProyecto(QStringLiteral("roto.plm"));
    auto d = Abra();
    Teclas(d->Text1, QStringLiteral("Cambio"));
    // Another program puts something that is no project database in the
    // file's place: the save is refused as for any file changed under it.
    ValoresIniciales();
    Proyecto().NombreProyecto = QStringLiteral("Cambio");
    QFile::remove(ruta);
    {
        // The inner block closes the file, which puts its contents on disk before Salvar() looks
        // at it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos");
    }
    EXPECT_FALSE(d->Salvar());
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Modificado por Otro Programa..."));
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    // The close question's Sí fails the same way: the screen stays open.
    Guion().Mensaje(1);
    d->close();
    EXPECT_TRUE(d->isVisible());
    // The close question was recorded first and the refusal after it, so the refusal is the last
    // one in the list.
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Modificado por Otro Programa..."));
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    EXPECT_EQ(d->Text1->text(), QStringLiteral("Cambio"));
    // "No" gives up the edits, which is the way out of the window when the file can't be written.
    Guion().Mensaje(0);
    d->close();
    EXPECT_FALSE(d->isVisible());
}

// Another copy of the program saved the project while this screen had it:
// saving, by the button or by "Sí" to the close question, says so and
// offers another name.  "No" writes nothing and keeps the edits on screen;
// "Sí" with a name writes the project there whole, and the screen goes on
// with that file.  The other program's save stays as it left it.
TEST_F(DatosRamalesPrueba, SavingOverAnotherProgramsSaveOffersAnotherNameInstead) {
    // Returns the whole contents of a file, or an empty array if it can't be opened, so that a
    // file can be compared byte for byte before and after a refused save.
    auto bytes = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool cerrando : {false, true}) {
        SCOPED_TRACE(cerrando ? "the close question" : "Salvar");
        const QString ruta = CreeProyecto(QStringLiteral("compartido.plm"));
        const QString mio = QDir(Proyectos()).filePath(QStringLiteral("mio.plm"));
        // The previous round saved under this name, so it is removed to let each round start with
        // the name free.
        QFile::remove(mio);
        orv::pruebas::ReinicieGuion();
        auto d = Abra();
        Teclas(d->Text1, QStringLiteral("Mi Nombre"));
        {   // the other copy of the program
            // A second model in the same process plays the other program. It opens, changes and
            // saves the same path after the window's project was loaded, so the file no longer
            // matches what the window started from.
            ModeloProyecto otro;
            ResultadosAnalisis r;
            ValoresIniciales(otro, r);
            otro.Archivo.Ruta = ruta;
            AbrirBaseProyecto(otro);
            ASSERT_TRUE(LeerProyecto(otro));
            otro.NombreProyecto = QStringLiteral("Del Otro");
            ASSERT_TRUE(SalvarProyecto(otro));
        }
        const QByteArray delOtro = bytes(ruta);
        // The replies are queued in the order the dialogs appear: the close question if closing,
        // then the one about the changed file, and last the file name, needed only when another
        // name was accepted. The name is given as "mio", without extension, and the project ends
        // up in "mio.plm".
        auto salve = [&](int otroNombre) {
            if (cerrando) Guion().Mensaje(1);   // "Sí" to the close question
            Guion().Mensaje(otroNombre);
            if (otroNombre == 1) Guion().Archivo(QDir(Proyectos()).filePath(QStringLiteral("mio")));
            if (cerrando) d->close();
            else QTest::mouseClick(d->LSButton2, Qt::LeftButton);
        };

        salve(0);
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Modificado por Otro Programa..."));
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(
            QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.")));
        EXPECT_EQ(Guion().Preguntas.back().Botones, 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(Proyecto().ProyectoModificado);
        EXPECT_EQ(d->Text1->text(), QStringLiteral("Mi Nombre"));
        EXPECT_EQ(bytes(ruta), delOtro);

        // The refusal left the edits pending and the file still changed, so the same attempt
        // raises the same question again, this time answered with "Sí".
        salve(1);
        EXPECT_EQ(Guion().Preguntas.back().Clase, ClaseDialogo::GuardarArchivo);
        EXPECT_EQ(Proyecto().Archivo.Ruta, mio);
        EXPECT_EQ(Proyecto().Archivo.Titulo, QStringLiteral("mio.plm"));
        // Saved from the close question, the window goes away. Saved with the button, it stays,
        // and its title must then show the new file.
        if (cerrando) {
            EXPECT_FALSE(d->isVisible());
        } else {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024    PROYECTO: [ MIO.PLM ]"));
            EXPECT_FALSE(Proyecto().ProyectoModificado);
        }
        EXPECT_EQ(bytes(ruta), delOtro);
        d.reset();
        // The reload reads the path the project now has, which is mio.plm, so this proves that the
        // new file holds the whole project and not just its name on screen.
        Recargue();
        EXPECT_EQ(Proyecto().NombreProyecto, QStringLiteral("Mi Nombre"));
    }
}

// The project's file was moved or deleted while this screen had it:
// saving says so (not that the disk is read-only) and offers another
// name; nothing is made where the file was, and a moved file stays as it
// was.  "Sí" with a name writes the project there whole.
TEST_F(DatosRamalesPrueba, SavingAProjectMovedOrDeletedSaysSoAndOffersAnotherName) {
    auto bytes = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool movido : {true, false}) {
        SCOPED_TRACE(movido ? "moved" : "deleted");
        const QString ruta = CreeProyecto(QStringLiteral("movible.plm"));
        const QString otroLugar = QDir(Proyectos()).filePath(QStringLiteral("otro lugar.plm"));
        const QString mio = QDir(Proyectos()).filePath(QStringLiteral("mio.plm"));
        QFile::remove(mio);
        QFile::remove(otroLugar);
        orv::pruebas::ReinicieGuion();
        auto d = Abra();
        Teclas(d->Text1, QStringLiteral("Mi Nombre"));
        // Taken before the file is moved, to show afterwards that neither attempt to save touched
        // it in its new place.
        const QByteArray antes = bytes(ruta);
        if (movido) ASSERT_TRUE(QFile::rename(ruta, otroLugar));
        else ASSERT_TRUE(QFile::remove(ruta));

        Guion().Mensaje(0);
        QTest::mouseClick(d->LSButton2, Qt::LeftButton);
        ASSERT_FALSE(Guion().Preguntas.empty());
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Movido o Eliminado..."));
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(
            QStringLiteral("El archivo fue movido o eliminado desde que se abrió.")))
            << Guion().Preguntas.back().Texto.toStdString();
        EXPECT_FALSE(Guion().Preguntas.back().Texto.contains(QStringLiteral("solo lectura")));
        EXPECT_EQ(Guion().Preguntas.back().Botones, 1);
        EXPECT_TRUE(Proyecto().ProyectoModificado);
        // Checked after the refusal and again after the save under another name: no attempt may
        // leave a new file at the old path.
        EXPECT_FALSE(QFileInfo::exists(ruta));
        if (movido) {
            EXPECT_EQ(bytes(otroLugar), antes);
        }

        Guion().Mensaje(1);
        Guion().Archivo(QDir(Proyectos()).filePath(QStringLiteral("mio")));
        QTest::mouseClick(d->LSButton2, Qt::LeftButton);
        EXPECT_EQ(Proyecto().Archivo.Ruta, mio);
        EXPECT_FALSE(Proyecto().ProyectoModificado);
        EXPECT_FALSE(QFileInfo::exists(ruta));
        if (movido) {
            EXPECT_EQ(bytes(otroLugar), antes);
        }
        d.reset();
        Recargue();
        EXPECT_EQ(Proyecto().NombreProyecto, QStringLiteral("Mi Nombre"));
    }
}

TEST_F(DatosRamalesPrueba, AbrirLoadsAnotherProjectWithItsOwnDate) {
    // Another project, saved with an old date and three branches.
    const QString otro = CreeProyecto(QStringLiteral("otro.plm"));
    // This reference stays good for the whole test: CreeProyecto(), the Abrir button and
    // Recargue() all change the current project in place, so m shows whichever project is loaded.
    ModeloProyecto& m = Proyecto();
    m.NombreProyecto = QStringLiteral("Otro");
    m.FechaProyecto = QDate(2020, 1, 2);
    m.NumeroRamales = 3;
    // The count is set first and the arrays are resized to it before any branch is written. The
    // loop then chains the nodes 1-2, 2-3 and 3-4.
    RedimensioneVariables(m);
    for (int i = 1; i <= 3; ++i) {
        m.NodoI(i) = QString::number(i);
        m.NodoJ(i) = QString::number(i + 1);
    }
    ASSERT_TRUE(SalvarProyecto(m));

    CreeProyecto(QStringLiteral("actual.plm"));
    auto d = Abra();
    d->MostrarTab2();
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("6"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(d->Spread1->MaxRows(), 6);

    // With pending edits, Cancelar shows no file dialog.
    Guion().Mensaje(2);
    // The reply "Cancelar" ends the command at the first question: one entry is recorded, no file
    // dialog follows and the project stays the same.
    d->LSButton5->click();
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(m.Archivo.Titulo, QStringLiteral("actual.plm"));

    // Sí saves; the dialog then cancelled leaves the flag raised.
    Guion().Mensaje(1);
    // Two dialogs follow each other here, so two replies are queued: "Sí" for the question about
    // saving, then a cancelled file dialog.
    Guion().Cancelar();
    d->LSButton5->click();
    EXPECT_EQ(Guion().Preguntas.back().Clase, ClaseDialogo::AbrirArchivo);
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Abrir un Proyecto Existente"));
    EXPECT_TRUE(m.ProyectoModificado);
    EXPECT_EQ(m.Archivo.Titulo, QStringLiteral("actual.plm"));

    // Saved above, so this time no question: straight to the file.
    m.ProyectoModificado = false;
    Guion().Archivo(otro);
    d->LSButton5->click();
    EXPECT_EQ(m.Archivo.Titulo, QStringLiteral("otro.plm"));
    // The title written after loading another project is spaced differently from the one written
    // when the window opens, and the comparison is exact.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024   PROYECTO: [OTRO.PLM ]"));
    // The window had six rows from the earlier project, so the three here show that the grid was
    // resized and not merely refilled.
    EXPECT_EQ(d->Spread1->MaxRows(), 3);
    EXPECT_EQ(d->Long2->text(), QStringLiteral("3"));
    EXPECT_EQ(d->Text1->text(), QStringLiteral("Otro"));
    EXPECT_EQ(d->Date1->date(), QDate(2020, 1, 2));   // never today's date
    EXPECT_EQ(m.FechaProyecto, QDate(2020, 1, 2));
    EXPECT_FALSE(m.ProyectoModificado);
    d->close();
    EXPECT_FALSE(d->isVisible());
    // The first project kept the six branches it was saved with.
    d.reset();
    // Recargue() reads the file named by the project's path, so the path is pointed back at the
    // first project.
    m.Archivo.Ruta = QDir(Proyectos()).filePath(QStringLiteral("actual.plm"));
    Recargue();
    EXPECT_EQ(m.NumeroRamales, 6);
}

TEST_F(DatosRamalesPrueba, BranchCountBeyondTheNodeLimitIsRefused) {
    CreeProyecto(QStringLiteral("limite.plm"));
    auto d = Abra();
    d->MostrarTab2();
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("4"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Proyecto().NumeroRamales, 4);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 1 )"));
    // Above the node limit the screen refuses the count; a negative count
    // or a text that is no number the box itself refuses.
    struct Caso { const char* t; const char* encabezado; };
    for (const Caso c : {Caso{"32767", "Número de Ramales..."}, Caso{"40000", "Número de Ramales..."},
                         Caso{"70000", "Número de Ramales..."}, Caso{"-3", "Error en el Número..."},
                         Caso{"abc", "Error en el Número..."}}) {
        const char* t = c.t;
        Guion().Mensaje(0);
        // An accepted count moves the focus on to the grid when there are rows, so the box is
        // given it again before each entry.
        d->Long2->setFocus();
        d->Long2->selectAll();
        Teclas(d->Long2, QString::fromLatin1(t));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Proyecto().NumeroRamales, 4) << t;
        // The headings have accented letters and are decoded as UTF-8, while the typed counts are
        // plain ASCII.
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QString::fromUtf8(c.encabezado)) << t;
        EXPECT_EQ(Guion().Pendientes(), 0) << t;   // one message each
        EXPECT_EQ(d->Long2->text(), QStringLiteral("4")) << t;
        EXPECT_EQ(d->Spread1->MaxRows(), 4) << t;
    }
    // The four branches about to be dropped are empty, so no question may come up. The number
    // recorded so far is kept to compare at the end.
    const auto preguntas = Guion().Preguntas.size();
    d->Long2->setFocus();
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("0"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Proyecto().NumeroRamales, 0);
    // With no branches the model still counts one node.
    EXPECT_EQ(Proyecto().NumeroNodos, 1);
    EXPECT_EQ(d->Spread1->MaxRows(), 0);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal ( 0 )"));
    EXPECT_EQ(QApplication::focusWidget(), d->Long2);   // no rows: the focus stays in the box
    EXPECT_EQ(Guion().Preguntas.size(), preguntas);
    Guion().Mensaje(0);
    d->close();
}

// Lowering the branch count over branches with data asks first, and a slip
// of the keyboard (the count typed, Enter, Enter on the question) keeps
// them: "No" is the question's default button.
TEST_F(DatosRamalesPrueba, EnterOnTheQuestionOfDroppingBranchesKeepsThem) {
    CreeProyecto(QStringLiteral("ocho.plm"));
    ModeloProyecto& m = Proyecto();
    m.NumeroRamales = 8;
    RedimensioneVariables(m);
    // Branch i runs from node i to node i + 1 and is 10 + i long, so the two branches at stake, 7
    // and 8, have lengths 17 and 18 to recognise them by.
    for (int i = 1; i <= 8; ++i) {
        m.NodoI(i) = QString::number(i);
        m.NodoJ(i) = QString::number(i + 1);
        m.LongitudReal(i) = 10 + i;
    }
    auto d = Abra();
    d->MostrarTab2();
    ASSERT_EQ(d->Spread1->MaxRows(), 8);
    // Lowered so that the check at the end shows that a refused reduction doesn't count as a
    // modification.
    m.ProyectoModificado = false;
    bool vista = false, atascada = false;
    // A queued reply would skip what is tested here, so this sends a real Enter to the question
    // while it is on screen and leaves the answer to its default button.
    Guion().AlMostrar([&](QWidget* w) {
        vista = true;
        Active(w);
        QApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        // The key goes to the focused widget, as it would from the keyboard. Offscreen there may
        // be no focus, or it may be in another window, and then the dialog itself receives the
        // key.
        QTest::keyClick(foco && foco->window() == w ? foco : w, Qt::Key_Return);
        if (w->isVisible()) {   // Enter answered nothing: close it, and fail below
            atascada = true;
            // A question that Enter didn't close would go on waiting and the test would hang, so
            // it is closed here and the failure is reported later through atascada.
            qobject_cast<QDialog*>(w)->done(QDialog::Rejected);
        }
    });
    d->Long2->selectAll();
    Teclas(d->Long2, QStringLiteral("6"));
    Tecla(Qt::Key_Return);
    // If the question never came up, the branches would survive for the wrong reason and the
    // checks below would mean nothing.
    ASSERT_TRUE(vista) << "the real question showed";
    EXPECT_FALSE(atascada) << "Enter answered the question";
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_TRUE(Guion().Preguntas.back().Texto.endsWith(QStringLiteral("¿Esta Usted Seguro de Eliminar los Ramales?")));
    EXPECT_EQ(m.NumeroRamales, 8);
    EXPECT_EQ(d->Spread1->MaxRows(), 8);
    EXPECT_EQ(d->Long2->text(), QStringLiteral("8"));
    for (int i : {7, 8}) {
        EXPECT_EQ(d->Spread1->GetText(1, i), QString::number(i)) << i;
        EXPECT_EQ(m.LongitudReal(i), 10 + i) << i;
    }
    EXPECT_FALSE(m.ProyectoModificado);
    Guion().Mensaje(0);
    d->close();
}

TEST_F(DatosRamalesPrueba, TheDatePickerCancelledChangesNothing) {
    CreeProyecto(QStringLiteral("fecha.plm"));
    auto d = Abra();
    const QDate antes = Proyecto().FechaProyecto;
    Guion().Cancelar();
    d->Fecha->click();
    EXPECT_EQ(Proyecto().FechaProyecto, antes);
    EXPECT_FALSE(Proyecto().ProyectoModificado);
    EXPECT_EQ(Guion().Preguntas.back().Clase, ClaseDialogo::Fecha);
    // The picker has to open on the project's own date. Cancelling it then leaves both that date
    // and the modified flag alone.
    EXPECT_EQ(Guion().Preguntas.back().FechaInicial, antes);
    d->close();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DatosRamalesPrueba, ReportsSaysItIsNotAvailableYet) {
    CreeProyecto(QStringLiteral("reportes.plm"));
    auto d = Abra();
    // The branches are needed because this button does nothing in a project without them, as the
    // first test shows. The window is later destroyed without close(), so the edits raise no
    // question of their own.
    TecleeCincoRamales(*d);
    Guion().Mensaje(0);
    d->LSButton8->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("Esta Opción no está Disponible en esta Versión del Programa."));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Opción no Disponible..."));
}

// Picking the branch tab on the tab strip with the mouse sets the same
// state as Siguiente (before, Longitudes, Anterior, Crear, Eliminar and
// Compatiblidad stayed disabled), and the first tab that of Anterior.
TEST_F(DatosRamalesPrueba, ATabPickedOnTheStripSetsThatTabsButtons) {
    CreeProyecto(QStringLiteral("pestanas.plm"));
    auto d = Abra();
    QTabBar* barra = d->Tab1->Barra();
    const std::initializer_list<QWidget*> deRamales{d->Posterior, d->LSButton11, d->LSButton10, d->LSButton9,
                                                   d->OrvButton1, d->Check5};
    // The tab bar counts from 0 and Tab() from 1: a click on tabRect(1) must give tab 2, and one
    // on tabRect(0) tab 1. A real mouse click is used because MostrarTab2() would bypass the
    // strip.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(d->Tab1->Tab(), 2);
    for (QWidget* w : deRamales) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(d->Siguiente->isEnabled());
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(d->Tab1->Tab(), 1);
    for (QWidget* w : deRamales) EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(d->Siguiente->isEnabled());
    d->close();
}

// A lower branch count that would drop branches holding something asks
// first, naming how many; "No" keeps the count and the branches.  Before,
// typing 7 for 9 dropped the last two with their fixtures without a word.
TEST_F(DatosRamalesPrueba, ALowerBranchCountAsksBeforeDroppingBranchesWithData) {
    CreeProyecto(QStringLiteral("reducir.plm"));
    auto d = Abra();
    d->MostrarTab2();
    // Types a count and commits it. The box is focused each time, because the previous Return may
    // have moved the focus to the grid.
    auto cuenta = [&](const char* n) {
        d->Long2->setFocus();
        d->Long2->selectAll();
        Teclas(d->Long2, QString::fromLatin1(n));
        Tecla(Qt::Key_Return);
    };
    cuenta("9");
    ASSERT_EQ(Proyecto().NumeroRamales, 9);
    // Branch 8 gets only a start label and branch 9 only a fixture. Either is enough for a branch
    // to hold data, so going from 9 to 7 must report 2 branches and not just the one with the
    // fixture.
    Celda(d->Spread1, 1, 8, QStringLiteral("h"));
    ModeloProyecto& m = Proyecto();
    m.NPiezas[9] = 1;
    m.ClavePieza(1, 9) = 3;
    m.CantidadPieza(1, 9) = 2;

    // Emptied so that the first entry is the question raised by this reduction.
    Guion().Preguntas.clear();
    Guion().Mensaje(0);   // No
    cuenta("7");
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& p = Guion().Preguntas[0];
    EXPECT_EQ(p.Encabezado, QStringLiteral("Eliminar Ramales..."));
    EXPECT_EQ(p.Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_EQ(p.Botones, 1);
    EXPECT_EQ(p.BotonInicial, 0);   // "No" is the default button (1 would be "Sí")
    EXPECT_TRUE(p.Texto.contains(QStringLiteral("de 9 a 7"))) << p.Texto.toStdString();
    EXPECT_TRUE(p.Texto.contains(QStringLiteral("2 de ellos tienen Datos"))) << p.Texto.toStdString();
    EXPECT_EQ(m.NumeroRamales, 9);
    EXPECT_EQ(d->Long2->text(), QStringLiteral("9"));
    EXPECT_EQ(d->Spread1->MaxRows(), 9);
    EXPECT_EQ(m.NodoI[8], QStringLiteral("H"));
    EXPECT_EQ(m.CantidadPieza(1, 9), 2);

    // Dropping only empty branches asks nothing.
    Guion().Preguntas.clear();
    // Branches 10 to 12 are added empty and dropped again. Branches 8 and 9 still hold data but
    // are not among those dropped, so they must not cause a question.
    cuenta("12");
    cuenta("9");
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(m.NumeroRamales, 9);

    // "Sí" drops them.
    Guion().Mensaje(1);
    // With "Sí" the reduction goes through, and the model and the grid must both end at 7 with a
    // single question asked.
    cuenta("7");
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(m.NumeroRamales, 7);
    EXPECT_EQ(d->Spread1->MaxRows(), 7);
    Guion().Mensaje(0);
    d->close();
}

// Every number box and cell of the data screen holds its field's range,
// the one the project load holds the file to.
TEST_F(DatosRamalesPrueba, BoxesAndCellsHoldTheProjectsRanges) {
    CreeProyecto(QStringLiteral("rangos.plm"));
    auto d = Abra();
    // Pairs each number box with the field it edits. The base class pointer lets the decimal and
    // the whole number boxes share one table. A number box added to the screen needs its own row
    // here to be covered.
    const std::pair<OrvNumeroBase*, CampoProyecto> cajas[] = {
        {d->Double1, CampoProyecto::PresionMinima}, {d->Double2, CampoProyecto::PresionInicial},
        {d->Double3, CampoProyecto::PresionMinimaTanque}, {d->Double4, CampoProyecto::Velocidad},
        {d->Long1, CampoProyecto::CoeficienteC}, {d->Double5, CampoProyecto::PresionMaxima}};
    for (const auto& [caja, campo] : cajas) {
        // The expected limits and decimals are read from the shared range table and not written
        // out here, so a change to a range in the table needs no change in this test.
        const RangoCampo& r = RangoProyecto(campo);
        EXPECT_EQ(caja->Minimo, r.Minimo) << r.Nombre;
        EXPECT_EQ(caja->Maximo, r.Maximo) << r.Nombre;
        EXPECT_EQ(caja->Decimales(), r.Decimales) << r.Nombre;
    }
    for (const auto& [col, campo] : {std::pair{3, CampoProyecto::LongitudReal}, std::pair{5, CampoProyecto::ValvulaR}}) {
        const RangoCampo& r = RangoProyecto(campo);
        // The project has no branches yet, so this also shows that the columns have their limits
        // before any row exists. The table's limits pass through LimiteCelda() with the field's
        // decimals before they are compared with the cell's.
        EXPECT_EQ(d->Spread1->TypeNumber(col, 1).minimo, LimiteCelda(r.Minimo, r.Decimales)) << r.Nombre;
        EXPECT_EQ(d->Spread1->TypeNumber(col, 1).maximo, LimiteCelda(r.Maximo, r.Decimales)) << r.Nombre;
    }
    d->close();
}
