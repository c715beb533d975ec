// The browse screen with large pictures, driven by real keys and presses:
// the rows' texts come at once and the pictures fill in as they are read
// and decoded off the interface thread; the pop-up of a picture still being
// read shows when it comes.
#include "AyudaPantallas.h"

#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"

#include <QTest>
#include <QTimer>

using namespace orv;
using namespace orv::pruebas;

namespace {

QColor ColorDe(int k) { return QColor((40 * k) & 255, 200, (90 + 17 * k) & 255); }

class FotosAlDibujar : public PantallaPrueba {
protected:
    static constexpr int kGrandes = 12;
    void SetUp() override {
        PantallaPrueba::SetUp();
        for (int k = 1; k <= kGrandes; ++k) {
            QImage i(1600, 1200, QImage::Format_RGB32);
            i.fill(ColorDe(k));
            InserteFoto("Piezas", 500 + k, QStringLiteral("GRANDE %1").arg(k), CodifiqueBmp(i));
        }
        Abra();
    }
    void TearDown() override {
        LectorFotos::Detenga(false);
        LectorFotos::Espere();
        PantallaPrueba::TearDown();
    }
    // The colour drawn at the middle of the picture cell of `fila`.
    static QColor ColorCelda(Spread& s, int fila) {
        const QImage vista = s.viewport()->grab().toImage();
        return vista.pixelColor(s.CellRect(2, fila).center());
    }
};

}  // namespace

// Ctrl+End from a clicked cell: the last rows and their texts are drawn at
// once, before any picture of theirs has been read; input goes on being
// taken (the arrows move the active row) while the pictures are read, and
// each thumbnail is drawn when its picture comes.
TEST_F(FotosAlDibujar, CtrlEndShowsTheTextsAtOnceAndThePicturesLater) {
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Spread& s = *p.Spread1;
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    const int ultima = s.MaxRows();
    ASSERT_EQ(ultima, PiezasPlantilla + kGrandes);
    QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(3, 2).center());
    ASSERT_EQ(s.ActiveRow(), 2);
    LectorFotos::Detenga(true);   // a slow disk: nothing is read until it goes on
    QTest::keyClick(&s, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(s.ActiveRow(), ultima);
    s.viewport()->repaint();
    ASSERT_FALSE(s.CellRect(3, ultima).isEmpty()) << "the last row is in view";
    EXPECT_EQ(s.GetText(3, ultima), QStringLiteral("GRANDE %1").arg(kGrandes));
    const QColor blanco = ColorCelda(s, ultima);
    EXPECT_NE(blanco, ColorDe(kGrandes)) << "the picture was read on the interface thread";
    // Input is taken meanwhile.
    QTest::keyClick(&s, Qt::Key_Up);
    QTest::keyClick(&s, Qt::Key_Up);
    EXPECT_EQ(s.ActiveRow(), ultima - 2);
    QCoreApplication::processEvents();
    EXPECT_GT(LectorFotos::Pendientes(), 0);
    // The pictures come: each drawn in its cell.
    LectorFotos::Detenga(false);
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    s.viewport()->repaint();
    EXPECT_EQ(ColorCelda(s, ultima), ColorDe(kGrandes));
    EXPECT_EQ(ColorCelda(s, ultima - 3), ColorDe(kGrandes - 3));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// Held on a row whose picture is still being read when the pop-up's delay
// ends: the pop-up shows when the picture comes, while the button is held,
// and the release hides it.
TEST_F(FotosAlDibujar, ThePopUpOfAPictureStillBeingReadShowsWhenItComes) {
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Spread& s = *p.Spread1;
    const int fila = PiezasPlantilla + 3;
    s.ShowCell(3, fila);
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    ImagenesRecordadas::Olvidar();   // its picture has to be decoded again
    LectorFotos::Detenga(true);
    const QPoint punto = s.CellRect(3, fila).center();
    QTest::mousePress(s.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QTest::qWait(300);
    EXPECT_FALSE(p.Timer1->isActive());
    EXPECT_FALSE(p.Picture1->isVisible()) << "shown before its picture came";
    LectorFotos::Detenga(false);
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.Picture1->isVisible());
    const QImage vista = p.Picture1->Imagen();
    ASSERT_FALSE(vista.isNull());
    EXPECT_EQ(vista.pixelColor(vista.width() / 2, vista.height() / 2), ColorDe(3));
    QTest::mouseRelease(s.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    EXPECT_FALSE(p.Picture1->isVisible());
}
