// The five cell helpers: limits, decimals, alignments and text lengths.
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv;

// Runs the cell helpers over a small grid and reads back, through the grid's getters, the type,
// limits, decimals, alignment or shown text they leave. SetUp sizes a fresh Spread for each test,
// so settings do not pass between tests. Inside a test the calls pile up on the same grid, and
// several checks depend on what an earlier call left there.
class CeldasSpread : public ::testing::Test {
protected:
    void SetUp() override {
        s.SetMaxCols(9);
        s.SetMaxRows(12);
    }
    Spread s;
};

TEST_F(CeldasSpread, NumberHelpersSetTheirLimits) {
    // The cases share one grid but keep to separate columns, so none disturbs another's probe
    // cell. The limits do not follow the decimals: 3 or 0 decimals still end in .99.
    struct Caso { const char* nombre; std::function<void(Spread&)> llamar; int col, fila; int dec; const char* min; const char* max; bool miles; };
    const Caso casos[] = {
        {"columns, negatives", [](Spread& s) { ConfigureCeldaNumero(s, 1, 2, 3, 1, 2, true, true, true); },
         2, 7, 3, "-9999999999.99", "9999999999.99", true},
        {"columns, no negatives", [](Spread& s) { ConfigureCeldaNumero(s, 3, 3, 2, 1, 2, false, false, false); },
         3, 1, 2, "0.00", "9999999999.99", false},
        {"block", [](Spread& s) { ConfigureBloqueNumero(s, 4, 4, 2, 3, 0, 2, 2, true, false, false); },
         4, 3, 0, "0.00", "9999999999.99", true},
        {"positive columns", [](Spread& s) { ConfigureCeldaNumeroPositivo(s, 5, 6, 2, 2, 2); },
         6, 12, 2, "0.00", "99999999.99", true},
    };
    for (const Caso& c : casos) {
        c.llamar(s);
        ASSERT_EQ(s.CellType(c.col, c.fila), TipoCelda::Numero) << c.nombre;
        const CeldaNumero n = s.TypeNumber(c.col, c.fila);
        EXPECT_EQ(n.decimales, c.dec) << c.nombre;
        EXPECT_EQ(n.minimo, QString::fromLatin1(c.min)) << c.nombre;
        EXPECT_EQ(n.maximo, QString::fromLatin1(c.max)) << c.nombre;
        EXPECT_EQ(n.mostrarMiles, c.miles) << c.nombre;
    }
    EXPECT_EQ(s.CellType(4, 1), TipoCelda::Texto);   // the block left row 1 alone
    EXPECT_TRUE(s.TypeNumber(1, 1).negativoRojo);
}

TEST_F(CeldasSpread, CommaLocaleShowsDigits50AfterAComma) {
    s.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    ConfigureCeldaNumero(s, 1, 1, 2, 1, 2, true, false, false);
    s.SetFloat(1, 1, 1234.5);
    EXPECT_EQ(s.GetText(1, 1), "1.234,50");
}

// In column 1, code 5 is refused and the right alignment from code 1 stays, while vertical code 2
// in that same call still counts. Column 2 keeps the centre of code 2 after code 12.
TEST_F(CeldasSpread, AlignmentCodesOutsideTheRangeLeaveTheColumnAsItWas) {
    ConfigureCeldaNumeroPositivo(s, 1, 1, 2, 1, 0);
    ConfigureCeldaNumeroPositivo(s, 1, 1, 2, 5, 2);
    EXPECT_EQ(s.HAlign(1, 4), AlinDerecha);
    EXPECT_EQ(s.VAlign(1, 4), AlinCentroV);
    ConfigureCeldaNumero(s, 2, 2, 2, 2, 2, true, false, false);
    ConfigureCeldaNumero(s, 2, 2, 2, 12, 2, true, false, false);
    EXPECT_EQ(s.HAlign(2, 1), AlinCentroH);
}

TEST_F(CeldasSpread, TextHelpers) {
    ConfigureColumnasTexto(s, 3, Todas, AlinCentroH);
    EXPECT_EQ(s.TypeEdit(3, 9).longitudMaxima, 32000);
    EXPECT_EQ(s.HAlign(3, 9), AlinCentroH);
    EXPECT_EQ(s.VAlign(3, 9), AlinCentroV);
    ConfigureCeldaNumero(s, 4, 4, 2, 1, 2, true, false, false);
    ConfigureColumnasTexto(s, 4, 2, AlinCentroH);   // one cell only
    EXPECT_EQ(s.CellType(4, 2), TipoCelda::Texto);
    EXPECT_EQ(s.CellType(4, 3), TipoCelda::Numero);
    // Rows 1 to 11 turn to text, so row 12 must still be the number cell set above.
    ConfigureBloqueTexto(s, 4, 4, 1, 11, 2, 0);
    EXPECT_EQ(s.CellType(4, 11), TipoCelda::Texto);
    EXPECT_EQ(s.VAlign(4, 11), AlinArriba);
    EXPECT_EQ(s.CellType(4, 12), TipoCelda::Numero);
}
