// test_bordes_spread.cpp — cell borders: which of two lines meeting on an
// edge is drawn, and what a table ruled row after row costs the grid.
#include "platform/grid/Spread.h"
#include "ReservasContadas.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

// Every allocation of this test program is counted, so that a test can say
// how many a piece of work asked for (work counted, whatever the machine's
// load).
namespace {
std::atomic<long long> reservas{0};
}  // namespace

long long ReservasContadas() { return reservas.load(); }

void* operator new(std::size_t bytes) {
    reservas.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace orv;

namespace {

const QColor kRojo(200, 0, 0), kAzul(0, 0, 200), kVerde(0, 150, 0);

// A grid of 6 columns and 12 rows drawn offscreen, wide enough to tell
// every edge apart.
struct GridBordes {
    Spread s;
    GridBordes() {
        s.SetMaxCols(6);
        s.SetMaxRows(12);
        s.SetColWidth(Todas, 8);
        s.SetRowHeight(Todas, 18);
        s.resize(520, 400);
    }
    // The colour drawn on the edge below row `fila` of column `col`, at
    // the middle of the cell's width.
    QColor Debajo(const QImage& img, int col, int fila) const {
        const QRect r = s.CellRect(col, fila);
        return QColor(img.pixel(r.center().x(), r.bottom()));
    }
    QImage Dibujo() { return s.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// One setting of a border, as the screens call it.
struct Trazo {
    int c1, f1, c2, f2, tipo;
    QColor color;
    int estilo = BordeSolido;
};
// An edge below a cell and what it shows (invalid: no border line).
struct Borde_ {
    int col, fila;
    QColor esperado;
};
struct CasoBordes {
    const char* nombre;
    std::vector<Trazo> trazos;
    std::vector<Borde_> bordes;
};

}  // namespace

// Of two lines on one edge the one set later is drawn, whether or not the
// lines set before it were alike: a run of like lines (one per row, as the
// results tables are ruled) stands before any line set after it, and after
// any set before it.
TEST(BordesSpread, TheLaterOfTwoLinesOnAnEdgeIsDrawn) {
    const std::vector<CasoBordes> casos = {
        {"un contorno sobre una línea",
         {{1, 2, 3, 2, BordeInferior, kRojo}, {2, 3, 2, 3, BordeContorno, kAzul}},
         {{1, 2, kRojo}, {2, 2, kAzul}, {3, 2, kRojo}, {2, 3, kAzul}}},
        {"una línea sobre un contorno",
         {{2, 3, 2, 3, BordeContorno, kAzul}, {1, 2, 3, 2, BordeInferior, kRojo}},
         {{2, 2, kRojo}, {2, 3, kAzul}}},
        {"líneas iguales y luego otra que las cruza",
         {{1, 2, 4, 2, BordeInferior, kRojo},
          {1, 4, 4, 4, BordeInferior, kRojo},
          {1, 6, 4, 6, BordeInferior, kRojo},
          {2, 3, 2, 3, BordeSuperior, kAzul},
          {3, 5, 3, 5, BordeSuperior, kAzul}},
         {{1, 2, kRojo}, {2, 2, kAzul}, {2, 4, kRojo}, {3, 4, kAzul}, {3, 6, kRojo}}},
        {"una línea que cruzan y luego líneas iguales a ella",
         {{2, 3, 2, 3, BordeSuperior, kAzul},
          {1, 2, 4, 2, BordeInferior, kRojo},
          {1, 4, 4, 4, BordeInferior, kRojo},
          {3, 5, 3, 5, BordeSuperior, kAzul},
          {1, 6, 4, 6, BordeInferior, kRojo}},
         {{2, 2, kRojo}, {3, 4, kAzul}, {3, 2, kRojo}}},
        {"líneas iguales partidas por otra",
         {{1, 2, 4, 2, BordeInferior, kRojo},
          {2, 3, 2, 3, BordeSuperior, kAzul},
          {1, 3, 4, 3, BordeSuperior, kRojo},
          {3, 5, 3, 5, BordeSuperior, kVerde},
          {1, 4, 4, 4, BordeInferior, kRojo}},
         {{1, 2, kRojo}, {2, 2, kRojo}, {3, 4, kRojo}}},
        {"del mismo color, sin línea, quita la anterior",
         {{1, 2, 4, 2, BordeInferior, kRojo}, {2, 2, 3, 2, BordeInferior, kRojo, SinBorde}},
         {{1, 2, kRojo}, {2, 2, QColor()}, {3, 2, QColor()}, {4, 2, kRojo}}},
        {"el contorno de una columna entera y líneas por filas",
         {{2, Todas, 2, Todas, BordeContorno, kVerde},
          {1, 3, 4, 3, BordeInferior, kRojo},
          {1, 5, 4, 5, BordeInferior, kRojo},
          {2, Todas, 2, Todas, BordeDerecho, kAzul}},
         {{2, 3, kRojo}, {2, 5, kRojo}, {2, 4, QColor()}}},
    };
    for (const CasoBordes& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        GridBordes g;
        const QImage vacio = g.Dibujo();
        for (const Trazo& t : caso.trazos) g.s.SetCellBorder(t.c1, t.f1, t.c2, t.f2, t.tipo, t.color, t.estilo);
        const QImage img = g.Dibujo();
        for (const Borde_& b : caso.bordes) {
            const QColor esperado = b.esperado.isValid() ? b.esperado : g.Debajo(vacio, b.col, b.fila);
            EXPECT_EQ(g.Debajo(img, b.col, b.fila).name(), esperado.name()) << "debajo de " << b.col << "," << b.fila;
        }
    }
}

// A table ruled row after row with like lines (a line under each branch's
// rows, across seven columns): the cells share one format, and their
// (row, format) pairs fill the column's runs, not an allocation each.
TEST(BordesSpread, LikeLinesRowAfterRowShareOneFormatAndAllocateNoEntryEach) {
    constexpr int kFilas = 20000, kC1 = 3, kC2 = 9;
    Spread s;
    s.SetMaxCols(9);
    s.SetMaxRows(kFilas);
    s.SetReDraw(false);
    const long long antes = reservas.load();
    for (int f = 1; f <= kFilas; f += 2) s.SetCellBorder(kC1, f, kC2, f, BordeInferior, kRojo, BordeSolido);
    const long long hechas = reservas.load() - antes;
    s.SetReDraw(true);
    const ModeloSpread& m = *s.Modelo();
    std::set<const Formato*> formatos;
    for (int f = 1; f <= kFilas; f += 2)
        for (int c = kC1; c <= kC2; ++c) formatos.insert(&m.Fuente(c, f, AtrBordeInf));
    EXPECT_EQ(formatos.size(), 1u) << "formats made for like lines";
    const int celdas = (kFilas / 2) * (kC2 - kC1 + 1);
    EXPECT_LT(hechas, celdas / 50) << "allocations for " << celdas << " ruled cells";
    // Every ruled cell shows its line; the rows between show none.
    for (int f : {1, 3, kFilas - 1}) {
        EXPECT_EQ(s.CellBorder(kC1, f, LadoInf).color, kRojo) << f;
        EXPECT_EQ(s.CellBorder(kC2, f, LadoInf).estilo, BordeSolido) << f;
        EXPECT_EQ(s.CellBorder(kC1 - 1, f, LadoInf).estilo, SinBorde) << f;
        EXPECT_EQ(s.CellBorder(kC1, f + 1, LadoInf).estilo, SinBorde) << f;
    }
    // Emptied and ruled again (a refill), the room is taken again.
    s.SetMaxRows(0);
    s.SetMaxRows(kFilas);
    const long long antesOtra = reservas.load();
    for (int f = 1; f <= kFilas; f += 2) s.SetCellBorder(kC1, f, kC2, f, BordeInferior, kAzul, BordeSolido);
    EXPECT_LT(reservas.load() - antesOtra, celdas / 50);
    EXPECT_EQ(s.CellBorder(kC2, kFilas - 1, LadoInf).color, kAzul);
}

// A fill that says how many joins it adds takes their room at once: the
// joins of a results table (one per branch, row after row) are added
// without the grid's list of them growing on the way.
TEST(BordesSpread, JoinsAnnouncedBeforeAFillAreAddedWithoutGrowing) {
    constexpr int kUniones = 20000;
    Spread s;
    s.SetMaxCols(3);
    s.SetMaxRows(2 * kUniones);
    s.SetReDraw(false);
    s.ReserveCellSpans(kUniones);
    const long long antes = reservas.load();
    for (int k = 0; k < kUniones; ++k) ASSERT_TRUE(s.AddCellSpan(1 + k % 3, 1 + 2 * k, 1, 2));
    EXPECT_EQ(reservas.load() - antes, 0) << "allocations while adding " << kUniones << " joins";
    Union u;
    ASSERT_TRUE(s.GetCellSpan(2, 4, &u));
    EXPECT_EQ(u.fila, 3);
    EXPECT_EQ(u.nFilas, 2);
}
