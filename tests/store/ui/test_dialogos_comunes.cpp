// The date picker and the branch search dialog: opening clears the
// accepted-flag; accepting hands the value back; cancel and Escape leave the
// caller's value untouched.
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/Calendario.h"
#include "store/ui/EstadoDialogos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

// The dialogs' shared state and the script reset, numbers typed with '.'
// for decimals and ',' for thousands.
class DialogosCompartidos : public ::testing::Test {
protected:
    // The dialogs exchange their values through one shared state, and the script and the
    // separators are shared as well. Each test therefore starts from an empty script, the same
    // separators and default values, and nothing accepted in one test can be taken for a result of
    // the next.
    void SetUp() override {
        pruebas::ReinicieGuion();
        Entorno& e = ElEntorno();
        e.SeparadorDecimal = QLatin1Char('.');
        e.SeparadorMiles = QLatin1Char(',');
        DialogosComunes() = EstadoDialogos{};
    }
    // Only the script is emptied again, so that no queued answer is left for a later test; the
    // separators and the dialog state stay as the test left them.
    void TearDown() override { pruebas::ReinicieGuion(); }
};

// The constructor alone moves the shared date into the calendar and clears the flag, so the window
// is never shown here. The selection is not moved before Command2, hence the same date comes back,
// now marked as accepted.
TEST_F(DialogosCompartidos, CalendarShowsTheCallersDateAndAcceptsIt) {
    EstadoDialogos& e = DialogosComunes();
    e.FechaCalendario = QDate(2024, 3, 5);
    e.FechaAceptada = true;   // left over: the opening clears it
    Calendario c;
    EXPECT_FALSE(e.FechaAceptada);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Calendario de Fechas"));
    EXPECT_EQ(c.CSCalendar1->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(c.CSCalendar1->monthShown(), 3);
    c.Command2->click();
    EXPECT_TRUE(e.FechaAceptada);
    EXPECT_EQ(e.FechaCalendario, QDate(2024, 3, 5));
    EXPECT_EQ(c.result(), QDialog::Accepted);
}

// Moving the selection changes the calendar only; the shared date is written on acceptance. Pass 0
// leaves by Command1 and pass 1 by Escape, and both must end the same way.
TEST_F(DialogosCompartidos, CalendarCancelAndEscapeLeaveTheDate) {
    for (int via = 0; via < 2; ++via) {
        EstadoDialogos& e = DialogosComunes();
        e.FechaCalendario = QDate(2023, 12, 31);
        Calendario c;
        // Shown first, because a window that was never open would pass the last visibility check
        // without having been closed.
        c.show();
        c.CSCalendar1->setSelectedDate(QDate(2024, 1, 15));   // moved, then abandoned
        if (via == 0) c.Command1->click();
        else QTest::keyClick(&c, Qt::Key_Escape);
        EXPECT_FALSE(e.FechaAceptada) << via;
        EXPECT_EQ(e.FechaCalendario, QDate(2023, 12, 31)) << via;
        EXPECT_FALSE(c.isVisible()) << via;
    }
}

// EstiloDia answers 1 for today, 2 for a Saturday or Sunday, 3 for another day of the month on the
// page and 0 for a day outside that month.
TEST_F(DialogosCompartidos, CalendarDayStyles) {
    DialogosComunes().FechaCalendario = QDate(2024, 3, 5);
    Calendario c;
    // Fixed by hand so that the result does not depend on the day the test runs, and set before
    // ColoresCalendario so that the styles are worked out with it.
    c.Hoy = QDate(2024, 3, 9);   // a Saturday
    c.ColoresCalendario();
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 9)), 1);    // today wins over the weekend
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 10)), 2);   // Sunday
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 16)), 2);   // Saturday
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 11)), 3);
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 31)), 2);
    // Another month: every day recoloured, today marked only in its own month.
    c.CSCalendar1->setCurrentPage(2024, 4);
    // 9 March is still Hoy, but it is off the April page and so has no style. The page change
    // alone brings this about, with no further call to ColoresCalendario.
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 9)), 0);
    EXPECT_EQ(c.EstiloDia(QDate(2024, 4, 6)), 2);
    EXPECT_EQ(c.EstiloDia(QDate(2024, 4, 30)), 3);
    c.CSCalendar1->setCurrentPage(2024, 3);
    EXPECT_EQ(c.EstiloDia(QDate(2024, 3, 9)), 1);
}

// MostrarCalendario takes its outcome from the script: a date, a cancel, or a handler that works
// on the real window. Each must be queued before the call that uses it.
TEST_F(DialogosCompartidos, CalendarThroughTheSeam) {
    EstadoDialogos& e = DialogosComunes();
    e.FechaCalendario = QDate(2024, 3, 5);
    Guion().Fecha(QDate(2025, 7, 1));
    MostrarCalendario(nullptr);
    EXPECT_TRUE(e.FechaAceptada);
    EXPECT_EQ(e.FechaCalendario, QDate(2025, 7, 1));

    // Still true from the scripted date, so it is put back before the cancel is tried.
    e.FechaAceptada = false;
    Guion().Cancelar();
    MostrarCalendario(nullptr);
    EXPECT_FALSE(e.FechaAceptada);
    EXPECT_EQ(e.FechaCalendario, QDate(2025, 7, 1));

    // The real window, driven: a day activated is accepted.
    Guion().AlMostrar([](QWidget* w) {
        // A failed ASSERT inside the handler leaves the handler only; the test itself goes on.
        auto* c = qobject_cast<Calendario*>(w);
        ASSERT_NE(c, nullptr);
        c->CSCalendar1->setSelectedDate(QDate(2025, 7, 20));
        // The signal Qt sends for a double click or Enter on a day, emitted by hand. It has to
        // accept the dialog by itself, as Command2 is not pressed.
        emit c->CSCalendar1->activated(QDate(2025, 7, 20));
    });
    MostrarCalendario(nullptr);
    EXPECT_TRUE(e.FechaAceptada);
    EXPECT_EQ(e.FechaCalendario, QDate(2025, 7, 20));
}

TEST_F(DialogosCompartidos, BranchSearchAcceptsCancelsAndRefusesBeyond16Bits) {
    EstadoDialogos& e = DialogosComunes();
    struct Caso { int inicial; const char* tecleado; int boton; bool aceptada; int final; bool mensaje; };
    const Caso casos[] = {
        {7, nullptr, 2, true, 7, false},       // accept at once: 7 back
        {7, "0", 2, true, 0, false},           // 0 is taken
        {7, "12", 1, false, 7, false},         // cancel: unchanged
        {7, "40000", 2, false, 7, true},       // beyond 16 bits: refused, dialog stays, then cancelled
        {3, "-2", 2, false, 3, true},          // no negatives
    };
    // Button 2 accepts and button 1 cancels. In the rows with a message the number typed is
    // refused, 40000 being above 32767, so the starting number must survive.
    for (const Caso& c : casos) {
        Guion().Reiniciar();
        e.NumeroRamalBuscado = static_cast<std::int16_t>(c.inicial);
        // Set for each row, so that the check after the constructor proves that opening clears it.
        e.BusquedaAceptada = true;
        BuscarPartida b;
        EXPECT_FALSE(e.BusquedaAceptada);
        EXPECT_EQ(b.Long1->text(), QString::number(c.inicial));
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Buscar un Ramal"));
        b.show();
        if (c.tecleado) {
            // The typed digits must replace the starting number; otherwise "12" would mix with the
            // 7 already in the box.
            b.Long1->selectAll();
            QTest::keyClicks(b.Long1, QString::fromLatin1(c.tecleado));
        }
        // Queued before the click, since the refusal asks for its answer while the click is still
        // being handled.
        if (c.mensaje) Guion().Mensaje(0);
        (c.boton == 2 ? b.Command2 : b.Command1)->click();
        // A refusal leaves the dialog open for another try, so Command1 closes it and the checks
        // below hold for every row.
        if (c.mensaje) {
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            EXPECT_TRUE(b.isVisible());
            b.Command1->click();
        }
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(e.BusquedaAceptada, c.aceptada) << c.tecleado;
        EXPECT_EQ(e.NumeroRamalBuscado, c.final) << c.tecleado;
    }
}

TEST_F(DialogosCompartidos, BranchSearchKeepsTheNumberWhenTheBoxLosesTheFocus) {
    // A click on Aceptar takes the focus from the number box first.
    EstadoDialogos& e = DialogosComunes();
    e.NumeroRamalBuscado = 7;
    BuscarPartida b;
    b.show();
    QFocusEvent salida(QEvent::FocusOut, Qt::MouseFocusReason);
    // sendEvent delivers the event before it returns, so an event on the stack is enough.
    QApplication::sendEvent(b.Long1, &salida);
    EXPECT_EQ(b.Long1->text(), QStringLiteral("7"));
    b.Command2->click();
    EXPECT_TRUE(e.BusquedaAceptada);
    EXPECT_EQ(e.NumeroRamalBuscado, 7);
}

// The count of messages shows that one Enter is handled once: were it taken by both the number box
// and the dialog, 40000 would be refused twice.
TEST_F(DialogosCompartidos, BranchSearchEnterAcceptsOnce) {
    EstadoDialogos& e = DialogosComunes();
    struct Caso { const char* tecleado; bool aceptada; int final; int preguntas; };
    const Caso casos[] = {
        {"9", true, 9, 0},
        {"40000", false, 4, 1},   // refused once, the dialog stays
    };
    for (const Caso& c : casos) {
        Guion().Reiniciar();
        e.NumeroRamalBuscado = 4;
        BuscarPartida b;
        b.show();
        b.Long1->selectAll();
        QTest::keyClicks(b.Long1, QString::fromLatin1(c.tecleado));
        if (c.preguntas) Guion().Mensaje(0);
        QTest::keyClick(b.Long1, Qt::Key_Return);
        EXPECT_EQ(static_cast<int>(Guion().Preguntas.size()), c.preguntas) << c.tecleado;
        EXPECT_EQ(b.isVisible(), !c.aceptada) << c.tecleado;
        EXPECT_EQ(e.BusquedaAceptada, c.aceptada) << c.tecleado;
        EXPECT_EQ(e.NumeroRamalBuscado, c.final) << c.tecleado;
        // Closes the dialog that the refused row leaves open; it comes after the checks so as not
        // to affect them.
        b.reject();
    }
}

// The 9 changes the text of the box only. Whatever the box shows, the shared number is still 5
// after Escape.
TEST_F(DialogosCompartidos, BranchSearchEscapeLeavesEverything) {
    EstadoDialogos& e = DialogosComunes();
    e.NumeroRamalBuscado = 5;
    BuscarPartida b;
    b.show();
    QTest::keyClicks(b.Long1, QStringLiteral("9"));
    QTest::keyClick(&b, Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(e.BusquedaAceptada);
    EXPECT_EQ(e.NumeroRamalBuscado, 5);
}
