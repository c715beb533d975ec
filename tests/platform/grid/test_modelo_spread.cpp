// Storage of the grid: number texts, format precedence, row operations
// carrying values, pictures and formats, joins, and the row count.
#include "platform/grid/FormatoNumero.h"
#include "platform/grid/ModeloSpread.h"
#include "platform/grid/Spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace orv;

TEST(FormatoNumero, TableOfTexts) {
    struct Caso { double v; int dec; bool miles; char sd; char sm; const char* esperado; };
    const Caso casos[] = {
        {1234.5, 2, true, '.', ',', "1,234.50"},
        {1234.5, 2, true, ',', '.', "1.234,50"},
        {1234.5, 2, false, ',', '.', "1234,50"},
        {-1234567.891, 2, true, '.', ',', "-1,234,567.89"},
        {2.675, 2, false, '.', ',', "2.68"},          // RoundOrv, not binary rounding
        {999.995, 2, true, '.', ',', "1,000.00"},
        {0.0, 0, true, '.', ',', "0"},
        {-0.001, 2, false, '.', ',', "0.00"},         // no "-0.00"
        {9999999999.99, 2, true, '.', ',', "9,999,999,999.99"},
        {3.05, 3, false, '.', ',', "3.050"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatearNumero(c.v, c.dec, QLatin1Char(c.sd), QLatin1Char(c.sm), c.miles),
                  QString::fromLatin1(c.esperado)) << c.v;
    EXPECT_TRUE(FormatearNumero(std::numeric_limits<double>::quiet_NaN(), 2, QLatin1Char('.'), QLatin1Char(',')).isEmpty());
    EXPECT_TRUE(FormatearNumero(std::numeric_limits<double>::infinity(), 2, QLatin1Char('.'), QLatin1Char(',')).isEmpty());
}

TEST(FormatoNumero, ReadingTexts) {
    struct Caso { const char* t; char sd; char sm; bool ok; double v; };
    const Caso casos[] = {
        {"1.234,50", ',', '.', true, 1234.5},
        {"1234,5", ',', '.', true, 1234.5},
        {" -12.5 ", '.', ',', true, -12.5},
        {"1,234.50", '.', ',', true, 1234.5},
        {"abc", '.', ',', false, 0},
        {"", '.', ',', false, 0},
        {"1e400", '.', ',', false, 0},     // not finite
        {"nan", '.', ',', false, 0},
        {"1.2.3", '.', ',', false, 0},
        {"12.5", ',', '.', true, 12.5},     // never 125: a group needs three digits
        {"1.234", ',', '.', true, 1234.0},
        {"12,34", '.', ',', false, 0},
    };
    for (const Caso& c : casos) {
        double v = 0;
        EXPECT_EQ(InterpretarNumero(QString::fromLatin1(c.t), QLatin1Char(c.sd), QLatin1Char(c.sm), &v), c.ok) << c.t;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.t;
        }
    }
}

class ModeloGrid : public ::testing::Test {
protected:
    void SetUp() override {
        s.SetMaxCols(4);
        s.SetMaxRows(6);
        s.SetSeparators(QLatin1Char('.'), QLatin1Char(','));
    }
    Spread s;
};

TEST_F(ModeloGrid, NumberCellShowsFormattedTextAndKeepsValue) {
    CeldaNumero n;
    n.decimales = 2;
    n.mostrarMiles = true;
    s.SetTypeNumber(2, Todas, 2, Todas, n);
    s.SetFloat(2, 1, 1234.5);
    EXPECT_EQ(s.GetText(2, 1), "1,234.50");
    double v = 0;
    ASSERT_TRUE(s.GetFloat(2, 1, &v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    s.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(s.GetText(2, 1), "1.234,50");
    // A text written into a number cell is read with the separators.
    s.SetText(2, 2, "7,25");
    EXPECT_EQ(s.GetText(2, 2), "7,25");
    // What is no number leaves the cell as it was; NaN and infinity are refused.
    s.SetText(2, 2, "abc");
    EXPECT_EQ(s.GetText(2, 2), "7,25");
    s.SetFloat(2, 2, std::numeric_limits<double>::quiet_NaN());
    s.SetFloat(2, 2, std::numeric_limits<double>::infinity());
    EXPECT_EQ(s.GetText(2, 2), "7,25");
    s.SetText(2, 2, "");
    EXPECT_EQ(s.GetText(2, 2), "");
    // Writes outside the grid are ignored.
    s.SetFloat(9, 1, 1.0);
    s.SetText(1, 99, "x");
    s.SetText(-3, 1, "x");
    EXPECT_EQ(s.GetText(9, 1), "");
}

TEST_F(ModeloGrid, TypeSwitchesPerCell) {
    CeldaNumero n;
    n.decimales = 2;
    s.SetTypeNumber(3, Todas, 3, Todas, n);
    s.SetFloat(3, 2, 1.5);
    s.SetTypeEdit(3, 2, 3, 2);
    s.SetText(3, 2, "Automático");
    EXPECT_EQ(s.CellType(3, 2), TipoCelda::Texto);
    EXPECT_EQ(s.GetText(3, 2), "Automático");
    EXPECT_EQ(s.CellType(3, 3), TipoCelda::Numero);
    s.SetTypeNumber(3, 2, 3, 2, n);
    s.SetFloat(3, 2, 4);
    EXPECT_EQ(s.GetText(3, 2), "4.00");
    s.SetTypeCheckBox(4, Todas, 4, Todas);
    EXPECT_EQ(s.GetText(4, 1), "0");
    s.SetText(4, 1, "1");
    EXPECT_EQ(s.GetText(4, 1), "1");
}

TEST_F(ModeloGrid, LaterSettingOnLargerRangeWins) {
    s.SetBackColor(2, 3, 2, 3, QColor(1, 2, 3));
    s.SetBackColor(2, Todas, 2, Todas, QColor(10, 20, 30));   // the whole column
    EXPECT_EQ(s.BackColor(2, 3), QColor(10, 20, 30));
    s.SetBackColor(2, 4, 2, 4, QColor(251, 225, 225));         // then one cell
    EXPECT_EQ(s.BackColor(2, 4), QColor(251, 225, 225));
    EXPECT_EQ(s.BackColor(2, 5), QColor(10, 20, 30));
    s.SetBackColor(Todas, 5, Todas, 5, QColor(9, 9, 9));       // a whole row
    EXPECT_EQ(s.BackColor(2, 5), QColor(9, 9, 9));
    s.SetBackColor(2, Todas, 2, Todas, QColor(7, 7, 7));       // the column again
    EXPECT_EQ(s.BackColor(2, 5), QColor(7, 7, 7));
    EXPECT_EQ(s.BackColor(1, 5), QColor(9, 9, 9));
    s.SetBackColor(Todas, Todas, Todas, Todas, QColor(255, 255, 255));
    EXPECT_EQ(s.BackColor(2, 5), QColor(255, 255, 255));
    // Other attributes are untouched by a colour.
    s.SetLock(1, Todas, 1, Todas, true);
    s.SetBackColor(1, Todas, 1, Todas, QColor(255, 244, 214));
    EXPECT_TRUE(s.Lock(1, 2));
    EXPECT_FALSE(s.Lock(2, 2));
}

TEST_F(ModeloGrid, UnknownAlignmentCodeLeavesAlignment) {
    s.SetHAlign(2, Todas, 2, Todas, AlinDerecha);
    s.SetHAlign(2, Todas, 2, Todas, 12);
    s.SetHAlign(2, Todas, 2, Todas, 5);
    EXPECT_EQ(s.HAlign(2, 1), AlinDerecha);
}

TEST_F(ModeloGrid, RowsGrowWithTheColumnSettingsAndShrinkWithTheirFormatting) {
    s.SetBackColor(2, Todas, 2, Todas, QColor(255, 244, 214));
    s.SetBackColor(3, 6, 3, 6, QColor(250, 216, 216));
    s.SetText(3, 6, "marca");
    s.SetMaxRows(3);
    s.SetMaxRows(8);
    EXPECT_EQ(s.BackColor(2, 8), QColor(255, 244, 214));
    EXPECT_EQ(s.BackColor(3, 6), QColor(255, 255, 255));
    EXPECT_EQ(s.GetText(3, 6), "");
    s.SetMaxRows(-1);   // refused
    EXPECT_EQ(s.MaxRows(), 8);
}

// Rows 1..6 hold "a".."f" in column 1, a colour on row 3 and a picture on row 4.
class OperacionesFilas : public ModeloGrid {
protected:
    void SetUp() override {
        ModeloGrid::SetUp();
        for (int f = 1; f <= 6; ++f) s.SetText(1, f, QString(QChar('a' + f - 1)));
        s.SetBackColor(1, 3, 4, 3, QColor(251, 225, 225));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        s.SetPicture(2, 4, img);
        s.SetRowHeight(4, 43.61);
    }
    QString Columna() const {
        QString r;
        for (int f = 1; f <= s.MaxRows(); ++f) r += s.GetText(1, f).isEmpty() ? QStringLiteral(".") : s.GetText(1, f);
        return r;
    }
};

TEST_F(OperacionesFilas, InsertKeepsTheRowCountAndMovesEverything) {
    ASSERT_TRUE(s.InsertRows(2, 1));
    EXPECT_EQ(Columna(), "a.bcde");
    EXPECT_EQ(s.BackColor(2, 4), QColor(251, 225, 225));
    EXPECT_EQ(s.BackColor(2, 3), QColor(255, 255, 255));
    EXPECT_FALSE(s.GetPicture(2, 5).isNull());
    EXPECT_DOUBLE_EQ(s.RowHeight(5), 43.61);
    EXPECT_FALSE(s.InsertRows(0, 1));
    EXPECT_FALSE(s.InsertRows(7, 1));
    EXPECT_FALSE(s.InsertRows(2, 0));
}

TEST_F(OperacionesFilas, DeleteMovesRowsUp) {
    ASSERT_TRUE(s.DeleteRows(2, 2));
    EXPECT_EQ(Columna(), "adef..");
    EXPECT_FALSE(s.GetPicture(2, 2).isNull());
    EXPECT_EQ(s.BackColor(2, 2), QColor(255, 255, 255));   // row 3's colour went with it
    EXPECT_TRUE(s.DeleteRows(5, 100));                     // clipped to the end
    EXPECT_FALSE(s.DeleteRows(7, 1));
}

TEST_F(OperacionesFilas, MovesAndSwaps) {
    struct Caso { const char* nombre; int op; int desde, hasta, destino; bool ok; const char* columna; };
    // op 0 move, 1 swap
    const Caso casos[] = {
        {"swap up", 1, 3, 3, 2, true, "acbdef"},
        {"swap down", 1, 3, 3, 4, true, "abdcef"},
        {"swap two rows", 1, 1, 2, 5, true, "efcdab"},
        {"swap overlapping refused", 1, 1, 2, 2, false, "abcdef"},
        {"move onto another row", 0, 4, 4, 1, true, "dbc.ef"},
        {"move past the end refused", 0, 5, 6, 6, false, "abcdef"},
    };
    for (const Caso& c : casos) {
        OperacionesFilas::SetUp();
        const bool ok = c.op == 0 ? s.MoveRowRange(c.desde, c.hasta, c.destino)
                                  : s.SwapRowRange(c.desde, c.hasta, c.destino);
        EXPECT_EQ(ok, c.ok) << c.nombre;
        EXPECT_EQ(Columna(), QString::fromLatin1(c.columna)) << c.nombre;
        s.SetMaxRows(0);
    }
}

// Texts kept apart from the rows they were written in: after any row
// operation, or numbers and emptied cells over texts, texts written into
// the empty cells never change the texts that are still shown.
TEST_F(OperacionesFilas, NewTextsAfterRowOperationsLeaveTheOthersAlone) {
    struct Caso { const char* nombre; std::function<void()> op; const char* antes; const char* despues; };
    const Caso casos[] = {
        {"insert", [&] { s.InsertRows(2, 1); }, "a.bcde", "axbcde"},
        {"delete", [&] { s.DeleteRows(2, 2); }, "adef..", "adefxy"},
        {"move", [&] { s.MoveRowRange(4, 4, 1); }, "dbc.ef", "dbcxef"},
        {"swap", [&] { s.SwapRowRange(1, 2, 5); }, "efcdab", "efcdab"},
        {"sort", [&] { s.SortRows(1, 6, 1, false); }, "fedcba", "fedcba"},
        {"shrink and grow", [&] { s.SetMaxRows(3); s.SetMaxRows(6); }, "abc...", "abcxyz"},
        {"number and empty over texts", [&] { s.SetFloat(1, 2, 7.0); s.SetText(1, 4, QString()); }, "a7c.ef", "a7cxef"},
        {"clear a range", [&] { s.ClearRange(1, 2, 1, 3, true); }, "a..def", "axydef"},
    };
    for (const Caso& c : casos) {
        OperacionesFilas::SetUp();
        c.op();
        EXPECT_EQ(Columna(), QString::fromLatin1(c.antes)) << c.nombre;
        QChar nuevo = QLatin1Char('x');
        for (int f = 1; f <= s.MaxRows(); ++f)
            if (s.GetText(1, f).isEmpty()) {
                s.SetText(1, f, QString(nuevo));
                nuevo = QChar(nuevo.unicode() + 1);
            }
        EXPECT_EQ(Columna(), QString::fromLatin1(c.despues)) << c.nombre;
        s.SetMaxRows(0);
    }
}

TEST_F(OperacionesFilas, MoveToFirstPositionAsTheEntryScreensDoIt) {
    // Row 4 of 6 to the first position: grow, insert at 1, move 5 to 1, delete 5, shrink.
    s.SetMaxRows(7);
    s.InsertRows(1, 1);
    s.MoveRowRange(5, 5, 1);
    s.DeleteRows(5, 1);
    s.SetMaxRows(6);
    EXPECT_EQ(Columna(), "dabcef");
    EXPECT_FALSE(s.GetPicture(2, 1).isNull());              // the picture travelled
    EXPECT_DOUBLE_EQ(s.RowHeight(1), 43.61);
    EXPECT_EQ(s.BackColor(1, 4), QColor(251, 225, 225));  // "c" kept its colour
    // Row 2 to the last position.
    s.SetMaxRows(7);
    s.MoveRowRange(2, 2, 7);
    s.DeleteRows(2, 1);
    s.SetMaxRows(6);
    EXPECT_EQ(Columna(), "dbcefa");
}

TEST_F(OperacionesFilas, SortByColumn) {
    CeldaNumero n;
    s.SetTypeNumber(3, Todas, 3, Todas, n);
    const double v[] = {5, 1, 4, 2, 6, 3};
    for (int f = 1; f <= 6; ++f) s.SetFloat(3, f, v[f - 1]);
    ASSERT_TRUE(s.SortRows(1, 6, 3, true));
    EXPECT_EQ(Columna(), "bdfcae");
    ASSERT_TRUE(s.SortRows(1, 6, 1, false));
    EXPECT_EQ(Columna(), "fedcba");
}

TEST_F(ModeloGrid, JoinsFollowRowOperations) {
    ASSERT_TRUE(s.AddCellSpan(1, 2, 1, 3));   // rows 2-4
    Union u;
    ASSERT_TRUE(s.GetCellSpan(1, 3, &u));
    EXPECT_EQ(u.fila, 2);
    s.InsertRows(1, 1);
    ASSERT_TRUE(s.GetCellSpan(1, 4, &u));
    EXPECT_EQ(u.fila, 3);
    EXPECT_EQ(u.nFilas, 3);
    s.InsertRows(4, 1);                       // inside the join: it grows
    ASSERT_TRUE(s.GetCellSpan(1, 3, &u));
    EXPECT_EQ(u.nFilas, 4);
    s.DeleteRows(3, 2);
    ASSERT_TRUE(s.GetCellSpan(1, 3, &u));
    EXPECT_EQ(u.nFilas, 2);
    s.RemoveCellSpan(1, 3);
    EXPECT_FALSE(s.GetCellSpan(1, 3, nullptr));
    EXPECT_FALSE(s.AddCellSpan(1, 5, 1, 10));   // past the last row
    EXPECT_FALSE(s.AddCellSpan(4, 1, 2, 1));    // past the last column
    // Header joins: over both header rows and across columns.
    s.SetColHeaderRows(2);
    EXPECT_TRUE(s.AddCellSpan(0, FilaEncabezado, 1, 2));
    EXPECT_TRUE(s.AddCellSpan(1, FilaEncabezado, 2, 1));
    EXPECT_FALSE(s.AddCellSpan(1, FilaEncabezado, 1, 3));
    s.SetText(1, 0, "Ramal");
    s.SetText(1, FilaEncabezado + 1, "Nodo I");
    EXPECT_EQ(s.GetText(1, FilaEncabezado), "Ramal");
    EXPECT_EQ(s.GetText(1, FilaEncabezado + 1), "Nodo I");
    s.DeleteRows(1, 3);                         // header cells never move
    EXPECT_EQ(s.GetText(1, 0), "Ramal");
    EXPECT_TRUE(s.GetCellSpan(2, FilaEncabezado, nullptr));
}

// Joins added in fill order (row after row, several columns per row group)
// and out of order, with overlaps: the grid keeps exactly the joins that a
// full scan for overlaps would keep.
TEST_F(ModeloGrid, JoinsAddedInAnyOrderReplaceExactlyTheOnesTheyOverlap) {
    s.SetMaxCols(6);
    s.SetMaxRows(120);
    std::vector<Union> referencia;
    auto agregue = [&](int col, int fila, int nCols, int nFilas) {
        ASSERT_TRUE(s.AddCellSpan(col, fila, nCols, nFilas));
        const Union n{col, fila, nCols, nFilas};
        std::erase_if(referencia, [&](const Union& u) {
            return u.col < n.col + n.nCols && n.col < u.col + u.nCols && u.fila < n.fila + n.nFilas &&
                   n.fila < u.fila + u.nFilas;
        });
        if (nCols * nFilas > 1) referencia.push_back(n);
    };
    std::uint32_t semilla = 12345;
    auto azar = [&](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return static_cast<int>((semilla >> 16) % static_cast<std::uint32_t>(n));
    };
    auto compare = [&](const char* fase) {
        auto clave = [](const Union& u) { return std::tuple(u.fila, u.col, u.nFilas, u.nCols); };
        std::vector<std::tuple<int, int, int, int>> esperado, hallado;
        for (const Union& u : referencia) esperado.push_back(clave(u));
        for (const Union& u : s.Modelo()->Uniones()) hallado.push_back(clave(u));
        std::sort(esperado.begin(), esperado.end());
        std::sort(hallado.begin(), hallado.end());
        EXPECT_EQ(hallado, esperado) << fase;
    };
    for (int fila = 1; fila <= 40; fila += 2) agregue(3, fila, 1, 3);   // each one cut by the next
    compare("cada union cortada por la siguiente");
    for (int fila = 1; fila <= 100; fila += 1 + azar(4)) {   // a fill: groups going down
        const int alto = 1 + azar(5);
        for (int col : {1, 2, 4}) agregue(col, fila, 1, alto);
    }
    compare("llenado");
    for (int i = 0; i < 300; ++i) {   // then edits anywhere, tall and wide ones too
        const int nCols = 1 + azar(3), nFilas = 1 + azar(12);
        agregue(1 + azar(6 - nCols + 1), 1 + azar(120 - nFilas + 1), nCols, nFilas);
    }
    compare("ediciones");
}

TEST_F(ModeloGrid, RowHeadersShowNumbersOrTheirText) {
    EXPECT_EQ(s.GetText(0, 3), "3");
    s.SetText(0, 3, "Ramal 3");
    EXPECT_EQ(s.GetText(0, 3), "Ramal 3");
    s.SetRowHeaderNumbers(false);
    EXPECT_EQ(s.GetText(0, 4), "");
}

TEST_F(ModeloGrid, UnitsAndSizes) {
    s.SetColWidth(1, 10);
    s.SetColWidth(2, 0);
    EXPECT_GT(s.ColWidthPixels(1), 40);
    EXPECT_EQ(s.ColWidthPixels(2), 0);
    s.SetColWidth(1, -4);                       // refused
    s.SetColWidth(1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(s.ColWidth(1), 10);
    s.SetRowHeight(Todas, 20);
    EXPECT_EQ(s.RowHeightPixels(5), static_cast<int>(std::lround(20 * s.logicalDpiY() / 72.0)));
    s.SetColHidden(3, true);
    EXPECT_EQ(s.ColWidthPixels(3), 0);
}

TEST_F(ModeloGrid, AutoSizeTakesTheSizeOfRowsAndColumns) {
    s.SetColWidth(Todas, 10);
    s.SetRowHeight(Todas, 20);
    s.SetAutoSize(true);
    const QSize t = s.ContentSize();
    int ancho = 2 * s.frameWidth(), alto = 2 * s.frameWidth() + s.RowHeightPixels(0);
    for (int c = 0; c <= s.MaxCols(); ++c) ancho += s.ColWidthPixels(c);
    for (int f = 1; f <= s.MaxRows(); ++f) alto += s.RowHeightPixels(f);
    EXPECT_EQ(t, QSize(ancho, alto));
    EXPECT_EQ(s.size(), t);
    s.SetMaxRows(2);   // the grid follows its content
    EXPECT_EQ(s.size().height(), 2 * s.frameWidth() + s.RowHeightPixels(0) + 2 * s.RowHeightPixels(1));
}

TEST_F(ModeloGrid, TableModelFaceShowsTheCells) {
    CeldaNumero n;
    s.SetTypeNumber(2, Todas, 2, Todas, n);
    s.SetFloat(2, 3, 1234.5);
    s.SetText(1, 0, "Nodo");
    const ModeloSpread* m = s.Modelo();
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->data(m->index(2, 1), Qt::DisplayRole).toString(), "1234.50");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nodo");
}

// A column's values read back the same whether it keeps them as a list by
// row or a slot per row, and follow inserted and deleted rows either way:
// few rows in order, every row in order, many rows out of order (the list
// turns into slots midway) and few rows out of order.
TEST(ValoresColumna, ListAndSlotsAgreeThroughRowOperations) {
    constexpr int filas = 9000;
    const std::vector<int> pocos = {7, 30, 40, 41, 800, 900, 5000, 8999};
    std::vector<int> todos(filas);
    for (int i = 0; i < filas; ++i) todos[static_cast<size_t>(i)] = i + 1;
    std::vector<int> desordenados;
    for (int i = 0; i < 6000; ++i) desordenados.push_back(1 + (i * 7919) % filas);
    const std::vector<int> pocosDesordenados = {8999, 5, 900, 41, 7000, 2};
    for (const std::vector<int>* orden : {&pocos, static_cast<const std::vector<int>*>(&todos),
                                          static_cast<const std::vector<int>*>(&desordenados), &pocosDesordenados}) {
        ModeloSpread m;
        m.FijarAvisos(false);
        m.FijarMaxCols(1);
        m.FijarMaxFilas(filas);
        std::vector<double> esperado(filas + 1, std::nan(""));
        for (int f : *orden) {
            if (f % 3 == 0) {
                m.PonerTexto(1, f, QStringLiteral("T%1").arg(f));
            } else {
                m.PonerNumero(1, f, f * 0.5);
                esperado[static_cast<size_t>(f)] = f * 0.5;
            }
        }
        auto texto = [](int original) { return original % 3 == 0 ? QStringLiteral("T%1").arg(original) : QString(); };
        std::vector<int> origen(filas + 1);   // the row each row's contents came from (0: none)
        for (int f = 0; f <= filas; ++f) origen[static_cast<size_t>(f)] = f;
        std::vector<bool> escrita(filas + 1, false);
        for (int f : *orden) escrita[static_cast<size_t>(f)] = true;
        m.InsertarFilas(30, 4);
        origen.insert(origen.begin() + 30, 4, 0);
        origen.resize(filas + 1);
        m.EliminarFilas(800, 150);
        origen.erase(origen.begin() + 800, origen.begin() + 950);
        origen.resize(filas + 1, 0);
        for (int f = 1; f <= filas; ++f) {
            const int o = origen[static_cast<size_t>(f)];
            const bool hay = o > 0 && escrita[static_cast<size_t>(o)];
            double v = 0;
            const bool numero = m.Numero(1, f, &v);
            ASSERT_EQ(numero, hay && o % 3 != 0) << "fila " << f;
            if (numero) {
                EXPECT_EQ(v, esperado[static_cast<size_t>(o)]) << "fila " << f;
            }
            EXPECT_EQ(m.TextoGuardado(1, f), hay ? texto(o) : QString()) << "fila " << f;
        }
    }
}

#if defined(__GLIBC__)
// A results grid of a large project: a text column showing a few names on
// every row and a colour set cell by cell.  Each cell pays for its value
// and its place in the column's formats, not for a string or a format
// object of its own.
TEST(MemoriaGrid, RepeatedTextsAndColoursCostTheirCellsOnly) {
    constexpr int filas = 200000;
    auto enUso = [] {
        const struct mallinfo2 mi = mallinfo2();
        return static_cast<double>(mi.uordblks + mi.hblkhd);
    };
    ModeloSpread m;
    m.FijarAvisos(false);
    m.FijarMaxCols(2);
    m.FijarMaxFilas(filas);
    QStringList nombres;
    for (int k = 1; k <= 30; ++k) nombres << QStringLiteral("PIEZA %1").arg(k);
    const double antes = enUso();
    for (int f = 1; f <= filas; ++f) m.PonerTexto(1, f, QString(nombres[f % 30]));   // each its own copy
    m.FijarAvisos(true);
    const double textos = enUso() - antes;
    m.FijarAvisos(false);
    Formato colores[2];
    colores[0].fijado = colores[1].fijado = AtrFondo;
    colores[0].fondo = QColor(225, 217, 242);
    colores[1].fondo = QColor(252, 225, 205);
    const double antesColores = enUso();
    for (int f = 1; f <= filas; ++f) m.FijarFormato(2, f, 2, f, colores[f % 2]);
    const double formatos = enUso() - antesColores;
    EXPECT_LT(textos / filas, 10.0);     // the 8-byte slot, the names once
    EXPECT_LT(formatos / filas, 80.0);   // an entry of the column's formats
    for (int f : {1, 2, 29, 30, 31, filas}) {
        EXPECT_EQ(m.TextoGuardado(1, f), nombres[f % 30]) << f;
        EXPECT_EQ(m.Fuente(2, f, AtrFondo).fondo, colores[f % 2].fondo) << f;
    }
    // A cell changed later keeps the others as they were.
    Formato letra;
    letra.fijado = AtrColorTexto;
    letra.colorTexto = QColor(255, 0, 0);
    m.FijarFormato(2, 4, 2, 4, letra);
    m.PonerTexto(1, 4, QStringLiteral("OTRA"));
    EXPECT_EQ(m.Fuente(2, 4, AtrColorTexto).colorTexto, QColor(255, 0, 0));
    EXPECT_EQ(m.Fuente(2, 4, AtrFondo).fondo, colores[0].fondo);
    EXPECT_EQ(m.Fuente(2, 6, AtrColorTexto).colorTexto, QColor(0, 0, 0));
    EXPECT_EQ(m.TextoGuardado(1, 4), QStringLiteral("OTRA"));
    EXPECT_EQ(m.TextoGuardado(1, 34), nombres[4]);
}
#endif
