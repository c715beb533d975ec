// The grid's events driven by real key and mouse events: their order, the
// program's moves, focus, joined headers and frozen columns while scrolling.
#include "AyudaPruebas.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace orv;
using orv::pruebas::GridEnVentana;

class EventosSpread : public GridEnVentana {
protected:
    void SetUp() override {
        GridEnVentana::SetUp();
        CeldaNumero n;
        n.minimo = QStringLiteral("0.00");
        s->SetTypeNumber(2, Todas, 2, Todas, n);
        s->SetTypeCheckBox(4, Todas, 4, Todas);
        s->SetEditEnterAction(2);
        s->SetActiveCell(1, 1);
        eventos.clear();
    }
};

TEST_F(EventosSpread, OrderOfEvents) {
    struct Caso {
        const char* nombre;
        std::function<void(EventosSpread&)> preparar;   // not recorded
        std::function<void(EventosSpread&)> accion;
        QStringList esperado;
    };
    const std::vector<Caso> casos = {
        {"left press on another cell", nullptr, [](EventosSpread& t) { t.ClicEn(2, 3); },
         {"MouseDown 1", "LeaveCell 1,1>2,3", "Click 2,3", "MouseUp 1"}},
        {"left press on the active cell", nullptr, [](EventosSpread& t) { t.ClicEn(1, 1); },
         {"MouseDown 1", "Click 1,1", "MouseUp 1"}},
        {"edit then Down: change before leave", [](EventosSpread& t) { t.s->SetActiveCell(2, 2); },
         [](EventosSpread& t) { t.Escribir("5"); t.Tecla(Qt::Key_Down); },
         {"Change 2,2", "LeaveCell 2,2>2,3"}},
        {"edit then Enter moving down", [](EventosSpread& t) { t.s->SetActiveCell(2, 2); },
         [](EventosSpread& t) { t.Escribir("7"); t.Tecla(Qt::Key_Return); },
         {"Change 2,2", "LeaveCell 2,2>2,3"}},
        {"edit then Enter staying", [](EventosSpread& t) { t.s->SetActiveCell(2, 2); t.s->SetEditEnterAction(0); },
         [](EventosSpread& t) { t.Escribir("8"); t.Tecla(Qt::Key_Return); },
         {"Change 2,2"}},
        {"edit then click elsewhere", [](EventosSpread& t) { t.s->SetActiveCell(1, 2); },
         [](EventosSpread& t) { t.Escribir("x"); t.ClicEn(3, 5); },
         {"MouseDown 1", "Change 1,2", "LeaveCell 1,2>3,5", "Click 3,5", "MouseUp 1"}},
        {"edit without a change raises no change", [](EventosSpread& t) { t.s->SetText(1, 2, "a"); t.s->SetActiveCell(1, 2); },
         [](EventosSpread& t) { t.Tecla(Qt::Key_F2); t.Tecla(Qt::Key_Down); },
         {"LeaveCell 1,2>1,3"}},
        {"program write raises nothing", nullptr,
         [](EventosSpread& t) { t.s->SetText(1, 1, "x"); t.s->SetFloat(2, 1, 3); t.s->SetText(4, 1, "1"); },
         {}},
        {"program move raises leave cell", nullptr, [](EventosSpread& t) { t.s->SetActiveCell(3, 4); },
         {"LeaveCell 1,1>3,4"}},
        {"right click does not move", nullptr, [](EventosSpread& t) { t.ClicEn(3, 4, Qt::RightButton); },
         {"MouseDown 2", "RightClick 1 3,4", "MouseUp 2"}},
        {"check box click", nullptr, [](EventosSpread& t) { t.ClicEn(4, 2); },
         {"MouseDown 1", "LeaveCell 1,1>4,2", "Click 4,2", "ButtonClicked 4,2,1", "Change 4,2", "MouseUp 1"}},
        {"space on a check box", [](EventosSpread& t) { t.s->SetText(4, 1, "1"); t.s->SetActiveCell(4, 1); },
         [](EventosSpread& t) { t.Tecla(Qt::Key_Space); }, {"ButtonClicked 4,1,0", "Change 4,1"}},
        {"header click", nullptr, [](EventosSpread& t) { t.ClicEn(3, 0); },
         {"MouseDown 1", "Click 3,0", "MouseUp 1"}},
        // A row's number makes its row current as a click on a cell does,
        // in the column the cursor was in.
        {"row number click", nullptr, [](EventosSpread& t) { t.ClicEn(0, 3); },
         {"MouseDown 1", "LeaveCell 1,1>1,3", "Click 0,3", "MouseUp 1"}},
        {"row number click keeps the column", [](EventosSpread& t) { t.s->SetActiveCell(3, 2); },
         [](EventosSpread& t) { t.ClicEn(0, 5); },
         {"MouseDown 1", "LeaveCell 3,2>3,5", "Click 0,5", "MouseUp 1"}},
        {"arrow at the last row stays", [](EventosSpread& t) { t.s->SetActiveCell(1, 40); },
         [](EventosSpread& t) { t.Tecla(Qt::Key_Down); }, {}},
        {"focus lost and regained", nullptr,
         [](EventosSpread& t) { t.otro->setFocus(); QApplication::processEvents(); t.s->setFocus(); QApplication::processEvents(); },
         {"LostFocus", "GotFocus"}},
        {"edit ended by losing the focus", [](EventosSpread& t) { t.s->SetActiveCell(1, 3); },
         [](EventosSpread& t) { t.Escribir("q"); t.otro->setFocus(); QApplication::processEvents(); },
         {"Change 1,3", "LostFocus"}},
    };
    for (const Caso& c : casos) {
        s->setFocus();
        QApplication::processEvents();
        s->SetActiveCell(1, 1);
        s->SetEditEnterAction(2);
        if (c.preparar) c.preparar(*this);
        QApplication::processEvents();
        eventos.clear();
        c.accion(*this);
        QApplication::processEvents();
        EXPECT_EQ(eventos, c.esperado) << c.nombre << ": got " << eventos.join(" | ").toStdString();
        if (s->IsEditing()) Tecla(Qt::Key_Escape);
    }
}

TEST_F(EventosSpread, DoubleClickRaisesItAfterTheClicks) {
    DobleClicEn(3, 2);
    ASSERT_TRUE(eventos.contains("DblClick 3,2")) << eventos.join(" | ").toStdString();
    EXPECT_LT(eventos.indexOf("Click 3,2"), eventos.indexOf("DblClick 3,2"));
    EXPECT_TRUE(s->IsEditing());   // a double click edits a text cell
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(s->IsEditing());
}

TEST_F(EventosSpread, KeyDownCarriesWindowsCodesAndCanSwallowTheKey) {
    conTeclas = true;
    QObject::connect(s, &Spread::KeyDown, s, [](int* k, int) { if (*k == 39) *k = 0; });
    Tecla(Qt::Key_Right);
    EXPECT_EQ(s->ActiveCol(), 1);   // swallowed
    Tecla(Qt::Key_Down);
    EXPECT_EQ(s->ActiveRow(), 2);
    EXPECT_EQ(eventos, (QStringList{"KeyDown 39", "KeyDown 40", "LeaveCell 1,1>1,2"}));
}

TEST_F(EventosSpread, HandlersMayMoveTheActiveCellOrRefillTheGrid) {
    // A leave-cell handler that sends the cell elsewhere wins over the move.
    auto c1 = QObject::connect(s, &Spread::LeaveCell, s, [this](int, int, int nc, int nf, bool*) {
        if (nc == 3) s->SetActiveCell(5, nf);
    });
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Right);
    EXPECT_EQ(s->ActiveCol(), 5);
    QObject::disconnect(c1);
    // A change handler that empties and refills the grid and places the cell.
    s->SetActiveCell(2, 7);
    auto c2 = QObject::connect(s, &Spread::Change, s, [this](int, int f) {
        s->SetReDraw(false);
        s->SetMaxRows(0);
        s->SetMaxRows(40);
        s->SetActiveCell(2, f);
        s->SetReDraw(true);
    });
    Escribir("12");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(s->ActiveRow(), 7);
    EXPECT_EQ(s->ActiveCol(), 2);
    QObject::disconnect(c2);
    // A cancelled move stays.
    auto c3 = QObject::connect(s, &Spread::LeaveCell, s, [](int, int, int, int, bool* cancelar) { *cancelar = true; });
    Tecla(Qt::Key_Down);
    EXPECT_EQ(s->ActiveRow(), 7);
    QObject::disconnect(c3);
}

TEST_F(EventosSpread, BlockSelectionByDraggingAndByColumnHeader) {
    s->SetSelectBlockOptions(5);
    const QPoint a = s->CellRect(2, 3).center(), b = s->CellRect(2, 7).center();
    QTest::mousePress(s->viewport(), Qt::LeftButton, {}, a);
    QMouseEvent mover(QEvent::MouseMove, QPointF(b), s->viewport()->mapToGlobal(QPointF(b)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s->viewport(), &mover);
    QTest::mouseRelease(s->viewport(), Qt::LeftButton, {}, b);
    EXPECT_TRUE(eventos.contains("BlockSelected 2,3,2,7")) << eventos.join(" | ").toStdString();
    int c1, f1, c2, f2;
    ASSERT_TRUE(s->GetSelection(&c1, &f1, &c2, &f2));
    s->ClearSelection();
    EXPECT_FALSE(s->GetSelection(nullptr, nullptr, nullptr, nullptr));
    eventos.clear();
    ClicEn(3, 0);
    EXPECT_TRUE(eventos.contains("BlockSelected 3,-1,3,-1")) << eventos.join(" | ").toStdString();
    // Without block options a drag selects nothing.
    s->SetSelectBlockOptions(0);
    eventos.clear();
    QTest::mousePress(s->viewport(), Qt::LeftButton, {}, a);
    QApplication::sendEvent(s->viewport(), &mover);
    QTest::mouseRelease(s->viewport(), Qt::LeftButton, {}, b);
    EXPECT_FALSE(eventos.join(" ").contains("BlockSelected"));
}

TEST_F(EventosSpread, JoinedHeadersOverColumnsAndRows) {
    s->SetColHeaderRows(2);
    s->AddCellSpan(0, FilaEncabezado, 1, 2);
    s->AddCellSpan(1, FilaEncabezado, 2, 1);
    s->AddCellSpan(3, FilaEncabezado, 1, 2);
    s->SetText(1, 0, "Ramal");
    s->SetText(1, FilaEncabezado + 1, "Nodo I");
    s->SetText(2, FilaEncabezado + 1, "Nodo J");
    s->SetText(3, 0, "Gasto\nProbable (l/s)");
    const QRect ramal = s->CellRect(1, FilaEncabezado);
    const QRect nodoI = s->CellRect(1, FilaEncabezado + 1);
    const QRect gasto = s->CellRect(3, FilaEncabezado + 1);   // inside the join
    EXPECT_EQ(ramal.width(), s->ColWidthPixels(1) + s->ColWidthPixels(2));
    EXPECT_EQ(ramal.height(), s->RowHeightPixels(FilaEncabezado));
    EXPECT_EQ(gasto.height(), s->RowHeightPixels(FilaEncabezado) + s->RowHeightPixels(FilaEncabezado + 1));
    EXPECT_EQ(nodoI.top(), ramal.bottom() + 1);
    // A click on the right half of the joined cell reports its anchor.
    int c = 0, f = 0;
    ASSERT_TRUE(s->CellAt(QPoint(ramal.right() - 3, ramal.center().y()), &c, &f));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(f, FilaEncabezado);
    ASSERT_TRUE(s->CellAt(QPoint(nodoI.center().x(), nodoI.center().y()), &c, &f));
    EXPECT_EQ(f, FilaEncabezado + 1);
    // Data rows start below both header rows.
    EXPECT_EQ(s->CellRect(1, 1).top(), gasto.bottom() + 1);
}

TEST_F(EventosSpread, FrozenColumnsStayWhileScrollingSideways) {
    s->SetMaxCols(15);
    s->SetColWidth(Todas, 12);
    s->SetColsFrozen(2);
    s->SetBackColor(1, Todas, 2, Todas, QColor(255, 244, 214));
    s->SetCellBorder(2, Todas, 2, Todas, BordeDerecho, QColor(158, 182, 206), BordeSolido);
    QApplication::processEvents();
    const QRect r1 = s->CellRect(1, 1), r2 = s->CellRect(2, 1);
    const int inicioDesliz = r2.right() + 1;
    EXPECT_EQ(s->CellRect(3, 1).left(), inicioDesliz);
    s->horizontalScrollBar()->setValue(5);   // as the user drags the bar
    QApplication::processEvents();
    EXPECT_EQ(s->LeftCol(), 8);
    EXPECT_EQ(s->CellRect(1, 1), r1);
    EXPECT_EQ(s->CellRect(2, 1), r2);
    EXPECT_TRUE(s->CellRect(3, 1).isEmpty());
    EXPECT_EQ(s->CellRect(8, 1).left(), inicioDesliz);
    // The frozen cells are painted where they were, in their colour.
    const QImage img = s->viewport()->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(r1.left() + 2, r1.top() + 2)), QColor(255, 244, 214));
    EXPECT_EQ(QColor(img.pixel(r2.left() + 2, r2.bottom() - 2)), QColor(255, 244, 214));
    // A click there still hits column 1; Right from the last frozen column
    // lands on the first scrolling column and scrolls back to it.
    ClicEn(1, 2);
    EXPECT_EQ(s->ActiveCol(), 1);
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Right);
    EXPECT_EQ(s->ActiveCol(), 3);
    EXPECT_EQ(s->LeftCol(), 3);
    EXPECT_EQ(s->CellRect(3, 2).left(), inicioDesliz);
}

TEST_F(EventosSpread, ScrollingDownKeepsHeadersAndShowsTheActiveRow) {
    const int y1 = s->CellRect(1, 1).top();
    s->SetActiveCell(1, 35);
    EXPECT_GT(s->TopRow(), 1);
    EXPECT_FALSE(s->CellRect(1, 35).isEmpty());
    EXPECT_EQ(s->CellRect(1, s->TopRow()).top(), y1);
    EXPECT_TRUE(s->CellRect(1, 1).isEmpty());
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(s->TopRow(), 1);
}


namespace {

// One notch of the mouse wheel over the grid, towards the foot (`abajo`) or
// the top.
void Rueda(Spread& s, bool abajo) {
    const QPointF p = s.viewport()->rect().center();
    QWheelEvent e(p, s.viewport()->mapToGlobal(p), QPoint(), QPoint(0, abajo ? -120 : 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.viewport(), &e);
    QApplication::processEvents();
}

}  // namespace

// A row taller than the view (a long text wrapped onto many lines) is
// scrolled through by the wheel: every part of it comes into view under
// the headers, with no band of it skipped, a click anywhere on it lands
// on it, and the rows beyond and back to the top follow.
TEST_F(EventosSpread, ARowTallerThanTheViewScrollsThroughWhole) {
    s->SetRowHeight(3, 900);
    QApplication::processEvents();
    const int encabezados = s->CellRect(1, 1).top();
    const int vista = s->viewport()->height();
    const int alto = s->RowHeightPixels(3);
    ASSERT_GT(alto, 2 * (vista - encabezados));
    int visto = 0;   // pixels of row 3 from its top seen so far without a gap
    for (int notch = 0; notch < 200 && visto < alto; ++notch) {
        const QRect r = s->CellRect(1, 3);
        if (!r.isEmpty()) {
            const int desde = std::max(r.top(), encabezados) - r.top();
            const int hasta = std::min(r.bottom() + 1, vista) - r.top();
            ASSERT_LE(desde, visto) << "a band of the row never in view, after notch " << notch;
            visto = std::max(visto, hasta);
            // A click on the lowest part of the row in view lands on it.
            const int col = 1 + notch % 2;
            QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, QPoint(s->CellRect(col, 3).center().x(), r.top() + hasta - 2));
            ASSERT_EQ(s->ActiveRow(), 3) << "after notch " << notch;
            ASSERT_EQ(s->ActiveCol(), col);
        }
        Rueda(*s, true);
    }
    EXPECT_EQ(visto, alto) << "the row's foot never came into view";
    // Further down, the rows below it; back up to the top.
    for (int i = 0; i < 200 && s->TopRow() < 10; ++i) Rueda(*s, true);
    EXPECT_GE(s->TopRow(), 10);
    for (int i = 0; i < 200 && s->CellRect(1, 1).isEmpty(); ++i) Rueda(*s, false);
    EXPECT_EQ(s->TopRow(), 1);
    EXPECT_EQ(s->CellRect(1, 1).top(), encabezados);
}

// A wrapped text of thousands of characters (the tramos that meet at a
// node, each with a long label) makes its row as tall as all its lines.
TEST_F(EventosSpread, ARowGrowsForEveryLineOfALongWrappedText) {
    s->SetColWrapsText(1, 1);
    QString texto;
    for (int i = 0; i < 12; ++i) texto += QString(255, QLatin1Char('W')) + QStringLiteral(", ");
    s->SetText(1, 2, texto);
    s->AjusteAltosFilas();
    const QStringList lineas = s->LineasMostradas(1, 2);
    ASSERT_GT(lineas.size(), 100);
    EXPECT_EQ(lineas.join(QString()).remove(QLatin1Char(' ')), QString(texto).remove(QLatin1Char(' ')));
    EXPECT_GE(s->RowHeightPixels(2), std::ceil(lineas.size() * QFontMetricsF(s->CellFont(1, 2)).lineSpacing()))
        << lineas.size() << " lines";
}
