// AyudaPruebas.h — a shown, focused grid in a window (with a line edit to
// take the focus away) and a recorder of the grid's events as texts.
#pragma once

#include "platform/grid/Spread.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orv::pruebas {

// Gives each test an active window holding a grid of 8 columns and 40 rows above a line edit, and
// turns the grid's signals into texts kept in one list. SetUp connects the recorder last, so
// nothing raised while the grid is built, shown or focused is listed. The input helpers send
// clicks to the grid's viewport and keys to whichever widget has the focus, and the signals they
// cause land in the list in the order raised.
class GridEnVentana : public ::testing::Test {
public:
    void SetUp() override {
        ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(ventana.get());
        // Made without a parent, like the line edit: adding them to the layout gives both to the
        // window, which deletes them.
        s = new Spread;
        otro = new QLineEdit;
        capa->addWidget(s, 1);
        capa->addWidget(otro);
        s->SetMaxCols(8);
        s->SetMaxRows(40);
        s->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
        s->SetColWidth(Todas, 8);
        ventana->resize(640, 400);
        ventana->show();
        ventana->activateWindow();
        // A failure here leaves SetUp before the recorder is connected, and GoogleTest then skips
        // the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        s->setFocus();
        // Delivers what showing and focusing left queued, so that it comes before the recording.
        QApplication::processEvents();
        Grabar();
    }
    void TearDown() override { ventana.reset(); }

    // Call it once per grid: a second call would list each event twice.
    void Grabar() {
        QObject::connect(s, &Spread::Change, s, [this](int c, int f) { Anotar(QStringLiteral("Change %1,%2").arg(c).arg(f)); });
        QObject::connect(s, &Spread::Click, s, [this](int c, int f) { Anotar(QStringLiteral("Click %1,%2").arg(c).arg(f)); });
        QObject::connect(s, &Spread::DblClick, s, [this](int c, int f) { Anotar(QStringLiteral("DblClick %1,%2").arg(c).arg(f)); });
        // The bool is left untouched, so recording does not answer for the test. Going from 1,2 to
        // 2,2 reads "LeaveCell 1,2>2,2".
        QObject::connect(s, &Spread::LeaveCell, s, [this](int c, int f, int nc, int nf, bool*) {
            Anotar(QStringLiteral("LeaveCell %1,%2>%3,%4").arg(c).arg(f).arg(nc).arg(nf));
        });
        QObject::connect(s, &Spread::BlockSelected, s, [this](int c, int f, int c2, int f2) {
            Anotar(QStringLiteral("BlockSelected %1,%2,%3,%4").arg(c).arg(f).arg(c2).arg(f2));
        });
        QObject::connect(s, &Spread::ButtonClicked, s, [this](int c, int f, bool p) {
            Anotar(QStringLiteral("ButtonClicked %1,%2,%3").arg(c).arg(f).arg(p ? 1 : 0));
        });
        QObject::connect(s, &Spread::RightClick, s, [this](int t, int c, int f, int, int) {
            Anotar(QStringLiteral("RightClick %1 %2,%3").arg(t).arg(c).arg(f));
        });
        QObject::connect(s, &Spread::MouseDown, s, [this](int b, int, double, double) { Anotar(QStringLiteral("MouseDown %1").arg(b)); });
        QObject::connect(s, &Spread::MouseUp, s, [this](int b, int, double, double) { Anotar(QStringLiteral("MouseUp %1").arg(b)); });
        QObject::connect(s, &Spread::GotFocus, s, [this] { Anotar(QStringLiteral("GotFocus")); });
        QObject::connect(s, &Spread::LostFocus, s, [this] { Anotar(QStringLiteral("LostFocus")); });
        QObject::connect(s, &Spread::KeyDown, s, [this](int* k, int) { Anotar(QStringLiteral("KeyDown %1").arg(*k)); });
    }
    // The flag is read as each event arrives, so a test can turn key recording on midway.
    void Anotar(const QString& t) {
        if (t.startsWith(QLatin1String("KeyDown")) && !conTeclas) return;
        eventos << t;
    }

    // Key presses go where the user's would: to the focused widget.
    static void Tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(k), m);
    }
    static void Escribir(const QString& t) {
        for (QChar ch : t) {
            // Looked up again for each character, since the one before may have moved the focus.
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClicks(w, QString(ch));
        }
    }
    void ClicEn(int c, int f, Qt::MouseButton b = Qt::LeftButton) {
        // An empty rectangle has no point to click: the assertion stops the helper, though not the
        // calling test.
        const QRect r = s->CellRect(c, f);
        ASSERT_FALSE(r.isEmpty()) << c << "," << f;
        QTest::mouseClick(s->viewport(), b, {}, r.center());
    }
    void DobleClicEn(int c, int f) {
        const QRect r = s->CellRect(c, f);
        ASSERT_FALSE(r.isEmpty());
        // A user's double click: press, release, then the double click.
        QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(s->viewport(), Qt::LeftButton, {}, r.center());
    }

    std::unique_ptr<QWidget> ventana;
    Spread* s = nullptr;
    QLineEdit* otro = nullptr;
    QStringList eventos;
    bool conTeclas = false;
};

}  // namespace orv::pruebas
