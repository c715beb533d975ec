// The design-option dialog and the branch-length dialog, opened from the
// data screen's "Diseño" and "Longitudes" buttons.
#include "AyudaEntrada.h"
#include "TeclasMensaje.h"

#include "building/entry/LongitudCoordenadas.h"
#include "building/entry/ui/CambiarOpcionDiseno.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/LongitudTramosR.h"
#include "building/entry/ui/PantallasRamalesDiseno.h"
#include "platform/ui/OrvNumero.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <limits>

using namespace orv;
using orv::pruebas::EntradaPrueba;

namespace {

// Fixture with six branches, stored in the model that Proyecto() returns, and the data screen open
// over them. The tests change the model through a dialog and then compare the model, the dialog's
// grid and the data screen's grid, which must agree.
class DisenoLongitudes : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        CreeProyecto(QStringLiteral("diseno.plm"));
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = 6;
        RedimensioneVariables(m);
        for (int i = 1; i <= 6; ++i) {
            // Node names carry a blank before or after on purpose: the tests expect the grids to
            // show them trimmed. Branch i runs from N(i-1) to Ni, so branch 2 goes from N1 to N2.
            m.NodoI(i) = QStringLiteral(" N%1").arg(i - 1);
            m.NodoJ(i) = QStringLiteral("N%1 ").arg(i);
            // Branch i is 2i long, which gives each row its own length: branch 2 shows 4.00 and
            // branch 5 holds 10.0.
            m.LongitudReal(i) = 2.0 * i;
            // Branch 6 alone starts with option 1, shown as "Piezas de Válvula"; the others start
            // with 0, the tank option.
            m.OpcionDiseno(i) = i == 6 ? 1 : 0;
        }
        datos_ = std::make_unique<DatosRamales>();
        datos_->show();
        datos_->MostrarTab2();
        QApplication::processEvents();
        // Cleared last, after the screen has been built and shown, so that a test finding the flag
        // set knows that its own action set it.
        Proyecto().ProyectoModificado = false;
    }
    void TearDown() override {
        datos_.reset();
        // Both entries are emptied so that dialogs registered by one test are not still in place
        // for the next.
        PantallasDeRamales().Diseno = nullptr;
        PantallasDeRamales().Longitudes = nullptr;
        EntradaPrueba::TearDown();
    }
    // Types into a coordinate box as the user does and ends with Enter.
    static void Teclee(OrvDouble* caja, const char* texto) {
        caja->setFocus();
        // With the whole text selected, the typed keys replace it: "3" typed over "0" leaves 3 and
        // not a mixture of both.
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromUtf8(texto));
        QTest::keyClick(caja, Qt::Key_Return);
    }
    std::unique_ptr<DatosRamales> datos_;
};

TEST_F(DisenoLongitudes, DesignOptionOfTickedBranches) {
    // Must be set before the dialog is built, since the test expects its grid to open with this
    // branch's row active.
    Entrada().RamalActual = 4;
    CambiarOpcionDiseno d(datos_.get());
    d.show();
    ASSERT_EQ(d.Spread1->MaxRows(), 6);
    EXPECT_EQ(d.Spread1->ActiveRow(), 4);
    for (int i = 1; i <= 6; ++i) {
        // Grid calls take the column first and then the row. Here column 1 is the tick ("0" or
        // "1"), 2 the start node and 4 the design option, and row i is branch i.
        EXPECT_EQ(d.Spread1->GetText(1, i), QStringLiteral("0"));
        EXPECT_EQ(d.Spread1->GetText(2, i), QStringLiteral("N%1").arg(i - 1));
        EXPECT_EQ(d.Spread1->GetText(4, i), i == 6 ? QStringLiteral("Piezas de Válvula") : QStringLiteral("Piezas de Tanque"));
    }
    // This background marks the cells of the valve option; branch 2 must take it too once it is
    // changed further down.
    EXPECT_EQ(d.Spread1->BackColor(4, 6), QColor(251, 225, 225));

    // Nothing ticked: the notice, nothing changes.
    d.LSButton1->click();
    // Exactly one message: with no ticks the command ends at the notice and does not go on to the
    // confirmation.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("No ha Seleccionado Ramales..."));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Opción de Diseño..."));

    // A block in one column ticks its rows; over two columns it ticks nothing.
    d.MarcarBloque(2, 2, 3, 4);
    // The block ran from column 2, row 2 to column 3, row 4, so row 3 lies inside it and must
    // still be unticked.
    EXPECT_EQ(d.Spread1->GetText(1, 3), QStringLiteral("0"));
    // Column 3 alone, rows 2 to 3, ticks branches 2 and 3. With branch 5 ticked through its cell
    // on the next line, that makes the 3 branches the question counts.
    d.MarcarBloque(3, 2, 3, 3);
    d.Spread1->SetText(1, 5, QStringLiteral("1"));
    d.Option2->setChecked(true);

    // "No" leaves model, grid and ticks as they were.
    Guion().Mensaje(0);
    d.LSButton1->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("¿Fijar la Opción de Piezas de Válvula\na los 3 Ramales seleccionados?"));
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Opcion de Diseño en Ramales..."));
    EXPECT_EQ(Guion().Preguntas.back().Botones, 1);
    EXPECT_EQ(Proyecto().OpcionDiseno(2), 0);
    // The ticks have to survive a "No", because the next click asks about the same three branches
    // without ticking them again.
    EXPECT_EQ(d.Spread1->GetText(1, 2), QStringLiteral("1"));
    EXPECT_FALSE(Proyecto().ProyectoModificado);

    // Enter on the question answers "Sí" (it confirms the command just
    // given): the model, this grid and the data screen's table follow.
    pruebas::EnterEnElProximoMensaje();
    d.LSButton1->click();
    EXPECT_EQ(Guion().Preguntas.back().BotonInicial, 1);
    for (int i = 1; i <= 6; ++i) {
        // Branches 2, 3 and 5 were ticked and 6 had the valve option from the start; 1 and 4 must
        // keep 0, which shows that unticked rows are left alone.
        const bool valvula = i == 2 || i == 3 || i == 5 || i == 6;
        EXPECT_EQ(Proyecto().OpcionDiseno(i), valvula ? 1 : 0) << i;
        EXPECT_EQ(datos_->Spread1->GetText(4, i),
                  valvula ? QStringLiteral("Piezas de Válvula") : QStringLiteral("Piezas de Tanque"));
        // A "Yes" also clears the ticks, so the next command starts from a new selection.
        EXPECT_EQ(d.Spread1->GetText(1, i), QStringLiteral("0"));
    }
    EXPECT_EQ(d.Spread1->BackColor(4, 2), QColor(251, 225, 225));
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    EXPECT_TRUE(d.isVisible());

    // Everything back to tank fixtures.
    d.SSCommand1->click();
    d.Option1->setChecked(true);
    Guion().Mensaje(1);
    d.LSButton1->click();
    // The count is of ticked rows, not of rows that will change: branches 1 and 4 already have the
    // tank option and are still counted among the 6.
    EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(QStringLiteral("a los 6 Ramales")));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Proyecto().OpcionDiseno(i), 0);
}

TEST_F(DisenoLongitudes, TheDataScreenButtonsOpenTheDialogs) {
    RegistrePantallasDisenoLongitudes();
    bool visto = false;
    // The callback receives the widget being shown, notes whether it is the expected class and
    // closes it.
    Guion().AlMostrar([&visto](QWidget* w) {
        visto = qobject_cast<CambiarOpcionDiseno*>(w) != nullptr;
        w->close();
    });
    datos_->LSButton7->click();
    EXPECT_TRUE(visto);
    // Reset so that the first button's result cannot pass for the second's.
    visto = false;
    Guion().AlMostrar([&visto](QWidget* w) {
        visto = qobject_cast<LongitudTramosR*>(w) != nullptr;
        w->close();
    });
    datos_->OrvButton1->click();
    EXPECT_TRUE(visto);
}

TEST(LongitudCoordenadas, DistanceAndRefusals) {
    struct Caso {
        // The start point's x, y, z come first and the end point's after them: 0,0,0 to 3,4,12
        // gives sqrt(9 + 16 + 144) = 13.
        std::array<const char*, 6> xyz;
        EstadoLongitud estado;
        double L;
    };
    // The last two rows fail for different reasons. 1e400 does not fit a double at all, while
    // -1e200 and 1e200 do, but their difference squared is 4e400, beyond the largest double of
    // about 1.8e308.
    const Caso casos[] = {
        {{"0", "0", "0", "3", "4", "12"}, EstadoLongitud::Correcta, 13.0},
        {{"1", "1", "0", "4", "5", "0"}, EstadoLongitud::Correcta, 5.0},              // 2D: Z equal
        {{"1,000.00", "0", "0", "1,003", "4", "0"}, EstadoLongitud::Correcta, 5.0},   // grouped thousands
        {{"-2", "-2", "-2", "-2", "-2", "-2"}, EstadoLongitud::Cero, 0.0},
        {{"0", "abc", "0", "3", "4", "12"}, EstadoLongitud::NoNumerica, 0.0},
        {{"0", "0", "", "3", "4", "12"}, EstadoLongitud::NoNumerica, 0.0},
        {{"0", "0", "0", "1e400", "4", "12"}, EstadoLongitud::NoNumerica, 0.0},
        {{"-1e200", "0", "0", "1e200", "0", "0"}, EstadoLongitud::NoNumerica, 0.0},   // overflow of the squares
    };
    for (const Caso& c : casos) {
        std::array<QString, 6> t;
        for (int i = 0; i < 6; ++i) t[i] = QString::fromUtf8(c.xyz[i]);
        // Starts at a value no distance can have, so a result left unwritten shows up even where
        // the expected length is 0.
        double L = -1.0;
        const EstadoLongitud e = LongitudDesdeCoordenadas(t, &L);
        EXPECT_EQ(e, c.estado) << t[0].toStdString() << " " << t[3].toStdString();
        // After NoNumerica the length is not checked, so a caller should look at the state before
        // using it.
        if (e != EstadoLongitud::NoNumerica) {
            EXPECT_DOUBLE_EQ(L, c.L);
        }
    }
}

TEST_F(DisenoLongitudes, LengthFromCoordinatesIsShownAndSetOnYes) {
    // Column 1, row 2. The dialog takes its branch from the data screen's active row, so this has
    // to come before it is built.
    datos_->Spread1->SetActiveCell(1, 2);
    ASSERT_EQ(datos_->Spread1->ActiveRow(), 2);
    LongitudTramosR d(*datos_);
    d.show();
    EXPECT_EQ(d.VScroll1->value(), 2);
    EXPECT_EQ(d.Spread1->GetText(2, 1), QStringLiteral("N1"));
    EXPECT_EQ(d.Spread1->GetText(4, 1), QStringLiteral("4.00"));
    Teclee(d.Double4, "3");
    Teclee(d.Double5, "4");
    Teclee(d.Double6, "12");
    EXPECT_EQ(d.Longitud->text(), QStringLiteral("13.00"));

    // Scrolling shows another branch and keeps the coordinates.
    d.VScroll1->setValue(5);
    EXPECT_EQ(d.Spread1->GetText(1, 1), QStringLiteral("5"));
    EXPECT_EQ(d.Spread1->GetText(3, 1), QStringLiteral("N5"));
    // The scroll bar also moves the data screen's active cell, to the same branch and to column 3,
    // the length column.
    EXPECT_EQ(datos_->Spread1->ActiveRow(), 5);
    EXPECT_EQ(datos_->Spread1->ActiveCol(), 3);
    EXPECT_EQ(d.Double6->text(), QStringLiteral("12"));

    // "No" changes nothing.
    Guion().Mensaje(0);
    d.LSButton8->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("Longitud = 13.00 m.\n¿Fijar la Longitud del Tramo Seleccionado?"));
    EXPECT_EQ(Proyecto().LongitudReal(5), 10.0);
    EXPECT_FALSE(Proyecto().ProyectoModificado);

    // Enter on the question answers "Sí".
    pruebas::EnterEnElProximoMensaje();
    d.LSButton8->click();
    EXPECT_EQ(Guion().Preguntas.back().BotonInicial, 1);
    EXPECT_EQ(Proyecto().LongitudReal(5), 13.0);
    EXPECT_EQ(datos_->Spread1->GetText(3, 5), QStringLiteral("13.00"));
    EXPECT_EQ(d.Spread1->GetText(4, 1), QStringLiteral("13.00"));
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    // The end point is the next start point; the J boxes show 0.
    EXPECT_EQ(d.Double1->text(), QStringLiteral("3"));
    EXPECT_EQ(d.Double3->text(), QStringLiteral("12"));
    // Text and number are checked apart, since a box could show 0 while Valor() still gave the old
    // coordinate.
    for (OrvDouble* j : {d.Double4, d.Double5, d.Double6}) {
        EXPECT_EQ(j->text(), QStringLiteral("0"));
        EXPECT_EQ(j->Valor(), 0.0);
    }
    EXPECT_EQ(d.Double3->Valor(), 12.0);
    EXPECT_EQ(d.Longitud->text(), QStringLiteral("13.00"));   // (3,4,12) to the origin
}

// The branch takes the length the dialog shows, to 2 decimals, never the
// unrounded distance behind it.
TEST_F(DisenoLongitudes, TheBranchTakesTheLengthAsShown) {
    LongitudTramosR d(*datos_);
    d.show();
    const int r = d.VScroll1->value();
    Teclee(d.Double4, "10.5");
    Teclee(d.Double5, "13.7");
    Teclee(d.Double6, "0.75");   // sqrt(10.5² + 13.7² + 0.75²) = 17.2773...
    EXPECT_EQ(d.Longitud->text(), QStringLiteral("17.28"));
    Guion().Mensaje(1);
    d.LSButton8->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("Longitud = 17.28 m.\n¿Fijar la Longitud del Tramo Seleccionado?"));
    // Compared exactly: 110.25 + 187.69 + 0.5625 = 298.5025, whose root is about 0.003 below
    // 17.28, so storing the raw distance would fail here.
    EXPECT_EQ(Proyecto().LongitudReal(r), 17.28);
    double enCelda = 0;
    ASSERT_TRUE(datos_->Spread1->GetFloat(3, r, &enCelda));
    EXPECT_EQ(enCelda, 17.28);
    ASSERT_TRUE(d.Spread1->GetFloat(4, 1, &enCelda));
    EXPECT_EQ(enCelda, 17.28);
}

// Coinciding points give a length of 0, which may be set; a length the
// length column cannot hold is refused; a coordinate that is no number is
// refused by its box, which keeps its value.
TEST_F(DisenoLongitudes, AZeroLengthIsSetAndWhatTheColumnCannotHoldIsRefused) {
    LongitudTramosR d(*datos_);
    d.show();
    const int r = d.VScroll1->value();
    const double antes = Proyecto().LongitudReal(r);

    Teclee(d.Double4, "abc");
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_EQ(d.Double4->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Double4->Valor(), 0.0);

    // Each axis differs by 19,999,999,999.98, and that times sqrt(3) is the 34,641,016,151.34 m in
    // the refusal. Every coordinate is accepted by its box; only the resulting length is too
    // large.
    for (OrvDouble* c : {d.Double1, d.Double2, d.Double3}) Teclee(c, "-9999999999.99");
    for (OrvDouble* c : {d.Double4, d.Double5, d.Double6}) Teclee(c, "9999999999.99");
    // Drops the message about "abc", so that the count below covers this click alone and proves no
    // confirmation followed the refusal.
    pruebas::ReinicieGuion();
    Guion().Mensaje(0);
    d.LSButton8->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              QStringLiteral("La Longitud del Tramo (34,641,016,151.34 m) pasa del Máximo de 9,999,999,999.99 m.\n"
                             "Revise las Coordenadas de los Nodos..."));
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Longitud de los Tramos..."));
    EXPECT_EQ(Proyecto().LongitudReal(r), antes);
    EXPECT_FALSE(Proyecto().ProyectoModificado);

    for (OrvDouble* c : {d.Double1, d.Double2, d.Double3, d.Double4, d.Double5, d.Double6}) Teclee(c, "7");
    EXPECT_EQ(d.Longitud->text(), QStringLiteral("0.00"));
    Guion().Mensaje(1);
    d.LSButton8->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("Longitud = 0.00 m.\n¿Fijar la Longitud del Tramo Seleccionado?"));
    EXPECT_EQ(Proyecto().LongitudReal(r), 0.0);
    EXPECT_EQ(datos_->Spread1->GetText(3, r), QStringLiteral("0.00"));
    EXPECT_TRUE(Proyecto().ProyectoModificado);
    // No scripted answer is left over, so each message the test prepared for did appear.
    EXPECT_EQ(Guion().Pendientes(), 0);
}

// Coordinates are taken as typed, whatever their decimals (a survey's
// 17,625 was refused with "tiene más de 2 Decimales"); the length they give
// is shown and set with 2 decimals.  Under the program's point and under a
// Spanish desktop's comma.
TEST_F(DisenoLongitudes, CoordinatesAreTakenAsTypedAndTheLengthKeepsTwoDecimals) {
    // A copy of the settings, put back at the end because the separators changed below are shared
    // with the other tests.
    const Entorno antes = ElEntorno();
    struct Caso {
        QChar decimal, miles;
        const char *x, *y, *textoX, *longitud;
    } casos[] = {
        {QLatin1Char('.'), QLatin1Char(','), "17.625", "-0.0015", "17.625", "17.63"},
        {QLatin1Char(','), QLatin1Char('.'), "17,625", "-0,0015", "17,625", "17,63"},
    };
    for (const Caso& c : casos) {
        ElEntorno().SeparadorDecimal = c.decimal;
        ElEntorno().SeparadorMiles = c.miles;
        pruebas::ReinicieGuion();
        LongitudTramosR d(*datos_);
        d.show();
        const int r = d.VScroll1->value();
        Teclee(d.Double4, c.x);
        Teclee(d.Double5, c.y);
        EXPECT_TRUE(Guion().Preguntas.empty()) << c.x << ": " << Guion().Preguntas.front().Texto.toStdString();
        EXPECT_EQ(d.Double4->Valor(), 17.625) << c.x;
        EXPECT_EQ(d.Double5->Valor(), -0.0015) << c.y;
        EXPECT_EQ(d.Double4->text(), QString::fromLatin1(c.textoX));
        EXPECT_EQ(d.Longitud->text(), QString::fromLatin1(c.longitud));
        Guion().Mensaje(1);
        d.LSButton8->click();
        EXPECT_EQ(Proyecto().LongitudReal(r), 17.63) << c.x;
    }
    ElEntorno() = antes;
}

TEST_F(DisenoLongitudes, ClearAsksAndOneBranchDisablesTheBar) {
  {
    // The enclosing block ends this dialog before the data screen it works on is destroyed and
    // rebuilt.
    LongitudTramosR d(*datos_);
    d.show();
    Teclee(d.Double1, "7");
    Guion().Mensaje(0);
    d.OrvButton1->click();
    EXPECT_EQ(d.Double1->text(), QStringLiteral("7"));
    Guion().Mensaje(1);
    d.OrvButton1->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¡Limpiar los Valores de las Coordenadas!"));
    EXPECT_EQ(d.Double1->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Double1->Valor(), 0.0);
    // Plain "0", not "0.00": clearing resets the label, whereas a computed zero length is shown
    // with two decimals.
    EXPECT_EQ(d.Longitud->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.VScroll1->isEnabled());
  }
    // The old screen goes before the branch count drops to 1, and the new one is built from the
    // reduced model.
    datos_.reset();
    Proyecto().NumeroRamales = 1;
    datos_ = std::make_unique<DatosRamales>();
    datos_->show();
    LongitudTramosR uno(*datos_);
    EXPECT_FALSE(uno.VScroll1->isEnabled());
}

}  // namespace

// The corner heading "Ramal" has room for the whole word (it showed
// "Rama"): the text area of the cell (its width less the margins the grid
// paints with) holds the word in the heading's font.
TEST_F(DisenoLongitudes, TheRamalHeadingIsNotClipped) {
    CambiarOpcionDiseno d(datos_.get());
    d.show();
    QApplication::processEvents();
    Spread* s = d.Spread1;
    ASSERT_EQ(s->GetText(0, 0), QStringLiteral("Ramal"));
    const QFontMetrics fm(s->CellFont(0, 0));
    EXPECT_GE(s->ColWidthPixels(0) - 7, fm.horizontalAdvance(QStringLiteral("Ramal")));
    // Writes an image of the dialog to the path in this environment variable; when it is unset or
    // empty nothing is saved. The checks above do not depend on it.
    if (const QByteArray png = qgetenv("ORV_CAPTURA_DISENO"); !png.isEmpty()) d.grab().save(QString::fromLocal8Bit(png));
}
