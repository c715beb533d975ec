// The picture viewer: the held picture kept through a resize, zoom steps
// and their repeat, fit mode, the rubber band and its box in both modes,
// moving the box, the fixed copy size, the copy handed back whole, the
// white area of delete mode and the messages without a selection or a
// clipboard picture.
#include "pictures/VisorImagen.h"
#include "pictures/ui/frmVisualizarImagen.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"

#include "PruebasUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A picture whose last column is red, last row blue and first pixel green,
// so a copy that loses an edge shows it.
QImage Marcada(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    for (int y = 0; y < h; ++y) img.setPixel(w - 1, y, qRgb(255, 0, 0));
    for (int x = 0; x < w; ++x) img.setPixel(x, h - 1, qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(0, 255, 0));
    return img;
}

void Raton(QWidget* w, QEvent::Type tipo, QPoint p) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Banda(QWidget* w, QPoint desde, QPoint hasta) {
    Raton(w, QEvent::MouseButtonPress, desde);
    Raton(w, QEvent::MouseMove, (desde + hasta) / 2);
    Raton(w, QEvent::MouseMove, hasta);
    Raton(w, QEvent::MouseButtonRelease, hasta);
}

class Visor : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        frmVisualizarImagen::ColorSeleccion = 0;
        v_ = std::make_unique<frmVisualizarImagen>(Marcada(80, 60));
        v_->resize(900, 650);
        v_->show();
    }
    void TearDown() override {
        v_.reset();
        pruebas::ReinicieGuion();
    }
    std::unique_ptr<frmVisualizarImagen> v_;
};

}  // namespace

TEST_F(Visor, OpensOnThePictureCentredAtNaturalSize) {
    EXPECT_EQ(v_->windowTitle(), "Registro Fotográfico");
    EXPECT_EQ(v_->lblWidth->text(), "80");
    EXPECT_EQ(v_->lblHeight->text(), "60");
    EXPECT_EQ(v_->PicMain->size(), QSize(80, 60));
    EXPECT_EQ(v_->PicMain->x(), (v_->PicFondo->width() - 80) / 2);
    EXPECT_EQ(v_->PicMain->y(), (v_->PicFondo->height() - 60) / 2);
    EXPECT_FALSE(v_->HScroll1->isEnabled());
    EXPECT_FALSE(v_->VScroll1->isEnabled());
    EXPECT_TRUE(v_->PicView->isHidden());
    EXPECT_TRUE(v_->Option3->isChecked());
}

// A pasted picture is the window's own: resizing the window lays the view
// out again (unfitted, factor 1.0) and keeps showing the pasted picture.
TEST_F(Visor, APastedPictureSurvivesAResizeOfTheWindow) {
    QApplication::clipboard()->setImage(Marcada(64, 48));
    v_->OrvButton1->click();
    EXPECT_EQ(v_->lblWidth->text(), "64");
    EXPECT_EQ(v_->PicMain->size(), QSize(64, 48));

    v_->ChkFit->click();
    v_->resize(700, 500);
    EXPECT_EQ(v_->PicBack.size(), QSize(64, 48));
    EXPECT_EQ(v_->lblWidth->text(), "64");
    EXPECT_EQ(v_->lblHeight->text(), "48");
    EXPECT_EQ(v_->PicMain->size(), QSize(64, 48));
    EXPECT_EQ(v_->PicMain->grab().toImage().pixel(63, 10), qRgb(255, 0, 0));
    EXPECT_FALSE(v_->ChkFit->isChecked());
    EXPECT_EQ(v_->FactorZoom, 1.0);
    EXPECT_TRUE(v_->ButtonZ[1]->isEnabled());
    EXPECT_EQ(Guion().Preguntas.size(), 0u);
}

TEST_F(Visor, AClipboardWithoutAPictureIsReportedAndChangesNothing) {
    QApplication::clipboard()->setText("texto");
    Guion().Mensaje(0);
    v_->Pegar();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "¡No Existe una Imagen en el Clipboard!");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Pegar Imágenes del Clipboard...");
    EXPECT_EQ(Guion().Preguntas[0].Titulo, "Copiar un Área de la Imagen");
    EXPECT_EQ(Guion().Preguntas[0].Icono, 3);
    EXPECT_EQ(v_->PicBack.size(), QSize(80, 60));
}

TEST_F(Visor, ZoomStepsRepeatWhileHeldAndScrollPastTheViewport) {
    v_->ButtonZ[1]->pressed();
    EXPECT_DOUBLE_EQ(v_->FactorZoom, 1.02);
    EXPECT_TRUE(v_->Timer1->isActive());
    v_->TicZoom();
    EXPECT_DOUBLE_EQ(v_->FactorZoom, 1.04);
    EXPECT_EQ(v_->PicMain->size(), QSize(83, 62));   // 83.2 x 62.4
    v_->ButtonZ[1]->released();
    EXPECT_FALSE(v_->Timer1->isActive());
    v_->ButtonZ[0]->pressed();
    EXPECT_EQ(v_->FactorZoom, 1.0);
    EXPECT_FALSE(v_->Timer1->isActive());

    // A picture wider than the viewport but not taller: only the horizontal
    // bar, from -h to h, and its minimum shows the picture's left edge.
    frmVisualizarImagen ancho(Marcada(1200, 100));
    ancho.resize(900, 650);
    ancho.show();
    const int h = (1200 - ancho.PicFondo->width() + 1) / 2;
    EXPECT_TRUE(ancho.HScroll1->isEnabled());
    EXPECT_FALSE(ancho.VScroll1->isEnabled());
    EXPECT_NEAR(ancho.HScroll1->maximum(), h, 1);
    EXPECT_EQ(ancho.HScroll1->minimum(), -ancho.HScroll1->maximum());
    ancho.HScroll1->setValue(ancho.HScroll1->minimum());
    EXPECT_NEAR(ancho.PicMain->x(), 0, 1);

    // Fit mode: the picture fills the viewport's width, zoom buttons off.
    ancho.ChkFit->click();
    EXPECT_EQ(ancho.PicMain->width(), ancho.PicFondo->width());
    EXPECT_FALSE(ancho.ButtonZ[1]->isEnabled());
    EXPECT_FALSE(ancho.HScroll1->isEnabled());
}

TEST_F(Visor, TheBandMakesTheBoxOfEachModeAndZoomDropsIt) {
    Banda(v_->PicMain, {10, 5}, {50, 15});   // 40 x 10 in copy mode: 4:3
    ASSERT_FALSE(v_->PicView->isHidden());
    EXPECT_EQ(v_->PicView->geometry(), QRect(10, 5, 40, 30));
    EXPECT_FALSE(v_->LM[2]->isHidden());
    EXPECT_EQ(v_->LM[2]->pos(), QPoint(50, 35));
    // The box shows the picture under it tinted red.
    const QRgb bajo = v_->PicBack.pixel(20, 10);
    EXPECT_EQ(v_->PicView->Dibujo.pixel(10, 5),
              qRgb((100 * 255 + 155 * qRed(bajo)) / 255, 155 * qGreen(bajo) / 255, 155 * qBlue(bajo) / 255));

    Banda(v_->PicMain, {30, 30}, {33, 50});   // 3 wide: no box
    EXPECT_TRUE(v_->PicView->isHidden());

    v_->Check2->click();                      // delete mode: the band as it is
    EXPECT_TRUE(v_->OrvButton2->isVisibleTo(v_.get()));
    EXPECT_FALSE(v_->Command2->isVisibleTo(v_.get()));
    EXPECT_FALSE(v_->Check1->isEnabled());
    Banda(v_->PicMain, {50, 15}, {10, 5});
    EXPECT_EQ(v_->PicView->geometry(), QRect(10, 5, 40, 10));

    v_->ButtonZ[2]->pressed();
    v_->ButtonZ[2]->released();
    EXPECT_TRUE(v_->PicView->isHidden());
    EXPECT_TRUE(v_->LM[0]->isHidden());
}

TEST_F(Visor, TheBoxMovesOnThePictureOnlyAndTheFixedSizeNeedsNoBand) {
    v_->Check1->click();   // no selection yet: 147 x 117 at the box's first place
    EXPECT_EQ(v_->PicView->geometry(), QRect(18, 20, 147, 117));
    EXPECT_TRUE(v_->LM[0]->isHidden());
    v_->Check1->click();   // the box covers the picture: 50 x 50 with handles
    EXPECT_EQ(v_->PicView->geometry(), QRect(18, 20, 50, 50));
    EXPECT_FALSE(v_->LM[0]->isHidden());

    Raton(v_->PicView, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(v_->LM[0]->isHidden());
    Raton(v_->PicView, QEvent::MouseMove, {105, 5});   // against the right edge
    EXPECT_EQ(v_->PicView->geometry(), QRect(30, 10, 50, 50));   // bottom on the picture's bottom
    Raton(v_->PicView, QEvent::MouseMove, {-200, -200});
    EXPECT_EQ(v_->PicView->geometry(), QRect(0, 0, 50, 50));
    Raton(v_->PicView, QEvent::MouseButtonRelease, {-200, -200});
    EXPECT_FALSE(v_->LM[0]->isHidden());

    // Releasing a handle in copy mode gives the box its 4:3 height again.
    Raton(v_->LM[2], QEvent::MouseButtonPress, {2, 2});
    Raton(v_->LM[2], QEvent::MouseMove, {12, 2});
    Raton(v_->LM[2], QEvent::MouseButtonRelease, {12, 2});
    EXPECT_EQ(v_->PicView->geometry(), QRect(0, 0, 60, 45));
}

// "Capturar Área" hands back the displayed pixels of the whole box: a box
// over the whole picture gives the picture itself, last row and column too.
TEST_F(Visor, TheCopiedAreaIsTheWholeBoxWithItsLastRowAndColumn) {
    Banda(v_->PicMain, {0, 0}, {80, 30});   // 80 wide: 80 x 60, the whole picture
    ASSERT_EQ(v_->PicView->geometry(), QRect(0, 0, 80, 60));
    v_->Command2->click();
    ASSERT_TRUE(v_->AreaCapturada.has_value());
    const QImage& copia = *v_->AreaCapturada;
    ASSERT_EQ(copia.size(), QSize(80, 60));
    const QImage foto = Marcada(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(copia.pixel(x, y), foto.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(v_->result(), QDialog::Accepted);
}

TEST_F(Visor, WithoutASelectionBothActionsSaySoAndTheWindowStays) {
    Guion().Mensaje(0);
    v_->Command2->click();
    v_->Check2->click();
    Guion().Mensaje(0);
    v_->OrvButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "No ha Selecionado Ninguna Área en la Imagen!");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Copiar un Área de la Imagen...");
    EXPECT_EQ(Guion().Preguntas[0].Titulo, "Registros Fotográficos");
    EXPECT_EQ(Guion().Preguntas[0].Icono, 2);
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, "Eliminar un Área de la Imagen...");
    EXPECT_FALSE(v_->AreaCapturada.has_value());
    EXPECT_TRUE(v_->isVisible());
}

TEST_F(Visor, DeletedAreaIsWhiteUntilTheNextRedraw) {
    v_->Check2->click();
    Banda(v_->PicMain, {10, 10}, {30, 25});
    QTest::keyClick(v_.get(), Qt::Key_Delete);
    EXPECT_TRUE(v_->PicView->isHidden());
    QImage vista = v_->PicMain->grab().toImage();
    EXPECT_EQ(vista.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(vista.pixel(29, 24), qRgb(255, 255, 255));
    EXPECT_NE(vista.pixel(30, 25), qRgb(255, 255, 255));
    v_->ButtonZ[0]->pressed();
    v_->ButtonZ[0]->released();
    vista = v_->PicMain->grab().toImage();
    EXPECT_EQ(vista.pixel(10, 10), v_->PicBack.pixel(10, 10));
}

TEST_F(Visor, AColourChangeReTintsTheBoxInPlace) {
    Banda(v_->PicMain, {10, 10}, {50, 20});
    const QRect antes = v_->PicView->geometry();
    v_->Option5->click();
    EXPECT_EQ(frmVisualizarImagen::ColorSeleccion, 2);
    EXPECT_EQ(v_->PicView->geometry(), antes);
    const QRgb bajo = v_->PicBack.pixel(10, 10);
    EXPECT_EQ(qGreen(v_->PicView->Dibujo.pixel(0, 0)), (100 * 255 + 155 * qGreen(bajo)) / 255);
    EXPECT_EQ(v_->Option5->palette().color(QPalette::Window), QColor(184, 209, 204));
}

// Zoomed out to less than half, repaints (a band drag repaints on every
// move) draw from a kept reduced copy: every drawing is still exactly the
// picture's displayed pixels, and a deleted area still shows white.
TEST_F(Visor, AZoomedOutPictureDrawsTheSamePixelsOnEveryRepaint) {
    const QImage foto = Marcada(2400, 1800);
    frmVisualizarImagen grande(foto);
    grande.resize(900, 650);
    grande.show();
    QTest::mouseClick(grande.ChkFit, Qt::LeftButton);
    const QSize mostrado = grande.PicMain->size();
    ASSERT_LE(2 * mostrado.width(), foto.width());
    const QRect todo(QPoint(0, 0), mostrado);
    const QImage esperada = PixelesMostrados(foto, mostrado, todo, Qt::black);
    for (int vez = 0; vez < 3; ++vez) {
        const QImage vista = grande.PicMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(vista.size(), mostrado);
        EXPECT_EQ(vista, esperada) << "drawing " << vez;
    }
    const QRect zona(7, 5, 50, 40);
    EXPECT_EQ(grande.PicMain->Pixeles(zona), PixelesMostrados(foto, mostrado, zona, Qt::black));
}
