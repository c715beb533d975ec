// A results table handed to its grid: a column the grid takes whole reads
// exactly as the same cells set one by one (SetText, SetFloat) would, texts
// kept by the count of their cells (a text no cell holds widens nothing); a column the grid cannot take so (texts
// in a number column) still goes cell by cell; and a long column goes over
// without the grid making room of its own for it.
#include "building/analysis/ui/LlenadoGrids.h"

#include "platform/grid/Spread.h"

#include "MemoriaResidente.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace orv;
using namespace orv::analisis;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a fill writes in one cell.
struct Escrito {
    int columna;
    int fila;
    enum { Texto, Numero, Vacio } clase;
    QString texto;
    double numero = 0;
};

// Columns: 0 row header, 1 text, 2 number, 3 list, 4 number column given
// texts, 5 never written.
void Configure(Spread& s) {
    s.SetMaxCols(5);
    CeldaNumero n;
    n.decimales = 2;
    n.mostrarMiles = true;
    s.SetTypeEdit(1, Todas, 1, Todas);
    s.SetTypeNumber(2, Todas, 2, Todas, n);
    s.SetTypeComboBox(3, Todas, 3, Todas, QStringLiteral("1/2\t3/4\t1"));
    s.SetTypeNumber(4, Todas, 4, Todas, n);
    s.SetTypeEdit(5, Todas, 5, Todas);
    // The text column as wide as its texts: a text no cell holds any more
    // would widen it.
    s.SetColWidthFitsText(1, true);
}

const std::vector<Escrito>& Celdas() {
    static const std::vector<Escrito> celdas = {
        {0, 1, Escrito::Numero, {}, 1},
        {0, 3, Escrito::Numero, {}, 3},
        {1, 1, Escrito::Texto, QStringLiteral("LAVAMANOS")},
        {1, 2, Escrito::Texto, QStringLiteral("LAVAMANOS")},
        {1, 3, Escrito::Texto, QStringLiteral("WC TANQUE")},
        {1, 3, Escrito::Texto, QStringLiteral("DUCHA")},          // a text over a text
        {1, 4, Escrito::Texto, QStringLiteral("LAVAMANOS DE PEDESTAL CON GRIFERÍA MONOMANDO")},
        {1, 4, Escrito::Numero, {}, 7},                          // a number over a text
        {1, 5, Escrito::Vacio, {}, 0},
        {1, 6, Escrito::Texto, QStringLiteral("FREGADERO")},
        {1, 6, Escrito::Vacio, {}, 0},                                  // a text emptied
        {2, 1, Escrito::Numero, {}, 1234.5678},
        {2, 2, Escrito::Numero, {}, -0.0},
        {2, 3, Escrito::Numero, {}, kInf},
        {2, 4, Escrito::Numero, {}, kNaN},
        {2, 5, Escrito::Numero, {}, -1e300},
        {2, 6, Escrito::Vacio, {}, 0},
        {2, 7, Escrito::Numero, {}, 0.125},
        {3, 2, Escrito::Texto, QStringLiteral("3/4")},
        {3, 5, Escrito::Texto, QStringLiteral("1/2")},
        {4, 1, Escrito::Texto, QStringLiteral("12.5")},
        {4, 2, Escrito::Texto, QStringLiteral("no es número")},
        {4, 3, Escrito::Numero, {}, 2.5},
    };
    return celdas;
}

constexpr int kFilas = 8;

TablaResultados Tabla() {
    TablaResultados t(5, kFilas);
    for (const Escrito& e : Celdas()) {
        if (e.clase == Escrito::Texto) t.PonerTexto(e.columna, e.fila, e.texto);
        else if (e.clase == Escrito::Numero) t.PonerNumero(e.columna, e.fila, e.numero);
        else t.PonerTexto(e.columna, e.fila, QString());
    }
    t.PonerFondo(2, 5, ColorTotales);
    t.PonerLetra(1, 3, ColorRojo);
    return t;
}

// The same cells set one at a time, as a grid is given a value by hand: the
// last writing of each cell, a non-finite number and an emptied cell as an
// empty text, the row header's numbers as texts.
void LleneCeldaPorCelda(Spread& s) {
    s.SetMaxRows(kFilas);
    for (const Escrito& e : Celdas()) {
        if (e.clase == Escrito::Texto) s.SetText(e.columna, e.fila, e.texto);
        else if (e.clase == Escrito::Vacio || !std::isfinite(e.numero)) s.SetText(e.columna, e.fila, QString());
        else if (e.columna == 0) s.SetText(0, e.fila, QString::number(static_cast<long long>(e.numero)));
        else s.SetFloat(e.columna, e.fila, e.numero);
    }
    s.SetBackColor(2, 5, 2, 5, QColor(ColorTotales));
    s.SetForeColor(1, 3, 1, 3, QColor(ColorRojo));
}

QString Lectura(const Spread& s, int c, int f) {
    double x = 0;
    const bool numero = s.Modelo()->Numero(c, f, &x);
    return QStringLiteral("[%1] \"%2\" numero=%3 fondo=%4 letra=%5")
        .arg(s.Modelo()->TextoGuardado(c, f), s.GetText(c, f),
             numero ? QString::number(x, 'g', 17) + (std::signbit(x) ? QStringLiteral(" (-)") : QString())
                    : QStringLiteral("no"),
             s.BackColor(c, f).name(), s.ForeColor(c, f).name());
}

// The number a cell holds, every digit and its sign ("-0" for a negative
// zero), or "sin número".
QString NumeroEn(const Spread& s, int c, int f) {
    double x = 0;
    if (!s.Modelo()->Numero(c, f, &x)) return QStringLiteral("sin número");
    return QString::number(x, 'g', 17);
}

TEST(LlenadoGrids, EachCellReadsAsTheSameCellSetByHand) {
    Spread aMano, llenado;
    Configure(aMano);
    Configure(llenado);
    LleneCeldaPorCelda(aMano);
    // A grid filled before: nothing of the earlier fill stays.
    TablaResultados antes(5, 3);
    antes.PonerTexto(5, 2, QStringLiteral("DE ANTES"));
    antes.PonerNumero(2, 3, 99);
    LleneGrid(llenado, std::move(antes));
    LleneGrid(llenado, Tabla());
    ASSERT_EQ(llenado.MaxRows(), kFilas);
    for (int c = 0; c <= 5; ++c)
        for (int f = 1; f <= kFilas; ++f)
            EXPECT_EQ(Lectura(llenado, c, f), Lectura(aMano, c, f)) << "columna " << c << ", fila " << f;
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(llenado.ColWidthPixels(c), aMano.ColWidthPixels(c)) << "columna " << c;
    // What the cells hold, whatever route set them.
    EXPECT_EQ(NumeroEn(llenado, 2, 1), QStringLiteral("1234.5678")) << "columna 2, fila 1";
    EXPECT_EQ(NumeroEn(llenado, 2, 2), QStringLiteral("0")) << "columna 2, fila 2";
    EXPECT_FALSE(llenado.Modelo()->Numero(2, 3, nullptr));   // not a number: empty
    EXPECT_EQ(llenado.GetText(2, 3), QString());
    EXPECT_FALSE(llenado.Modelo()->Numero(2, 4, nullptr));
    EXPECT_EQ(llenado.GetText(1, 3), QStringLiteral("DUCHA"));
    EXPECT_EQ(llenado.GetText(1, 6), QString());
    EXPECT_EQ(llenado.GetText(5, 2), QString());              // the earlier fill's text is gone
    EXPECT_FALSE(llenado.Modelo()->Numero(4, 2, nullptr));    // no number in that text
}

// The texts a grid took are held by the count of their cells: emptying some
// of the cells of a text leaves it in the others, and a text set afterwards
// takes no entry still in use.
TEST(LlenadoGrids, TakenTextsStayWhileACellHoldsThem) {
    Spread s;
    Configure(s);
    LleneGrid(s, Tabla());
    s.SetText(1, 1, QString());
    EXPECT_EQ(s.GetText(1, 2), QStringLiteral("LAVAMANOS"));
    s.SetText(1, 2, QStringLiteral("BIDET"));
    s.SetText(1, 7, QStringLiteral("URINARIO"));
    s.SetText(1, 8, QStringLiteral("BIDET"));
    EXPECT_EQ(s.GetText(1, 1), QString());
    EXPECT_EQ(s.GetText(1, 2), QStringLiteral("BIDET"));
    EXPECT_EQ(s.GetText(1, 3), QStringLiteral("DUCHA"));
    EXPECT_EQ(s.GetText(1, 7), QStringLiteral("URINARIO"));
    EXPECT_EQ(s.GetText(1, 8), QStringLiteral("BIDET"));
    EXPECT_EQ(NumeroEn(s, 1, 4), QStringLiteral("7")) << "columna 1, fila 4";
}

// A column already holding values does not take another's: nothing of the
// offered column is taken, and the grid keeps its own.
TEST(LlenadoGrids, AColumnHoldingValuesRefusesAWholeColumn) {
    Spread s;
    Configure(s);
    s.SetMaxRows(4);
    s.SetText(1, 2, QStringLiteral("PROPIO"));
    TablaResultados t(5, 4);
    t.PonerTexto(1, 1, QStringLiteral("AJENO"));
    t.PonerNumero(2, 1, 5);
    EXPECT_FALSE(t.EntregueColumna(1, [&](FilasDensas<ValorCelda>& v, TextosDistintos& x) {
        return s.TomeColumna(1, v, x);
    }));
    EXPECT_EQ(s.GetText(1, 2), QStringLiteral("PROPIO"));
    EXPECT_EQ(s.GetText(1, 1), QString());
    EXPECT_EQ(t.Texto(1, 1), QStringLiteral("AJENO"));
    // Texts offered to a number column: refused, the table kept.
    TablaResultados u(5, 4);
    u.PonerTexto(4, 1, QStringLiteral("3"));
    EXPECT_FALSE(u.EntregueColumna(4, [&](FilasDensas<ValorCelda>& v, TextosDistintos& x) {
        return s.TomeColumna(4, v, x);
    }));
    EXPECT_EQ(u.Texto(4, 1), QStringLiteral("3"));
}

// Resident memory of this process, in MB.
double Residente() { return static_cast<double>(pruebas::Residente()) / (1024.0 * 1024.0); }

// A table of a million rows in four columns (32 MB of slots) goes to its
// grid as it stands: the grid makes no room of its own for the cells.
TEST(LlenadoGrids, LongColumnsGoOverWithoutACopy) {
    constexpr int kMillon = 1'000'000;
    Spread s;
    Configure(s);
    TablaResultados t(5, kMillon);
    for (int f = 1; f <= kMillon; ++f) {
        t.PonerTexto(1, f, f % 3 ? QStringLiteral("LAVAMANOS") : QStringLiteral("DUCHA"));
        t.PonerNumero(2, f, f * 0.5);
        t.PonerTexto(3, f, QStringLiteral("3/4"));
        t.PonerNumero(4, f, f);
    }
    const double antes = Residente();
    ASSERT_GT(antes, 0.0);
    LleneGrid(s, std::move(t));
    const double crecio = Residente() - antes;
    EXPECT_LT(crecio, 8.0) << "el grid hizo lugar propio para las celdas: " << crecio << " MB";
    EXPECT_EQ(s.GetText(1, kMillon), QStringLiteral("LAVAMANOS"));
    EXPECT_EQ(s.GetText(1, 3), QStringLiteral("DUCHA"));
    EXPECT_EQ(NumeroEn(s, 2, kMillon), QStringLiteral("500000")) << "columna 2, fila " << kMillon;
    EXPECT_EQ(NumeroEn(s, 4, 7), QStringLiteral("7")) << "columna 4, fila 7";
}

}  // namespace
