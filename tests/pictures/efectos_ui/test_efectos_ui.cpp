// The image effects window and its two lists, driven offscreen: which
// picture each path works on, what is shown, exported and fixed.
#include "../effects/Fotos.h"
#include "PruebasUi.h"

#include "pictures/effects/TesalImagen.h"
#include "pictures/efectos_ui/ListasEfectos.h"
#include "pictures/efectos_ui/frmEfectoImagenOrv.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"

#include <QCheckBox>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace orv;
using namespace orv::efectos;
using orv::pruebas::FotoSintetica;

namespace {

// Drives the effects window through its own buttons and sliders and compares the pictures it
// holds, pixel for pixel, with the same effect functions called directly. The window keeps two
// paths: effect buttons and lists build up in Picture1, while the sliders recompute from the
// received picture; Picture3 shows whichever acted last. Lists and messages open inside a click,
// so their actions are queued in Guion beforehand, and the fixture checks after each test that
// none is left over. Later tests leave the fixture and build their own windows for tiny pictures,
// proportions, the help page and the progress dialog.
class VentanaEfectos : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        foto = FotoSintetica(48, 36);
        ventana = std::make_unique<frmEfectoImagenOrv>(foto);
    }
    void TearDown() override {
        // The exporter is set globally and a test's own may capture its local variables by
        // reference, so it is removed before the next test can call it.
        FijarExportadorFoto({});
        EXPECT_EQ(Guion().AccionesPendientes(), 0);   // every scripted window did open
        EXPECT_TRUE(Guion().Errores.isEmpty());
    }
    QImage Pantalla() const { return ventana->Picture3->Imagen(); }

    QImage foto;
    std::unique_ptr<frmEfectoImagenOrv> ventana;
};

}  // namespace

TEST_F(VentanaEfectos, AlAbrirTodoTieneLaImagenRecibidaYFijarLaDevuelve) {
    EXPECT_EQ(ventana->Picture3->Modo(), 2);
    EXPECT_EQ(ventana->ImageF, foto);
    EXPECT_EQ(ventana->Picture1, foto);
    EXPECT_EQ(ventana->Picture2, foto);
    EXPECT_EQ(Pantalla(), foto);
    EXPECT_FALSE(ventana->DialogoAceptado);
    // Zero is the neutral position of all four sliders, in which the received picture is shown
    // unchanged.
    for (OrvHScroll* s : {ventana->HScrollST, ventana->HScrollBG, ventana->HScrollCT, ventana->HScrollSH}) EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(ventana->HScrollST->maximum(), 1024);
    EXPECT_EQ(ventana->HScrollBG->minimum(), -255);
    ventana->Command2->click();
    EXPECT_TRUE(ventana->DialogoAceptado);
    // Accepting without touching anything hands back the received picture itself.
    EXPECT_EQ(ventana->ImagenEfecto, foto);
}

TEST_F(VentanaEfectos, LosDosCaminosNoSeMezclan) {
    ventana->OrvButton9->click();   // Film Noir
    EXPECT_EQ(Pantalla(), EfectoCineNegro(foto));
    ventana->HScrollBG->setValue(30);   // the slider starts again from the received picture
    EXPECT_EQ(Pantalla(), AjusteColores(foto, 0, 30, 0, 0));
    ventana->OrvButton7->click();   // Gris Escala on top of film noir, without the brightness
    // Film noir is still there although the slider had replaced it on screen: the button continues
    // from the effects picture, not from what is shown.
    EXPECT_EQ(Pantalla(), EfectoEscalaGrises(EfectoCineNegro(foto)));
    ventana->HScrollSH->setValue(20);
    // Moving one slider applies all four values again to the received picture, so the brightness
    // of 30 returns and both effects disappear from the screen.
    EXPECT_EQ(Pantalla(), AjusteColores(foto, 0, 30, 0, 20));
    ventana->ButtonR[1]->click();   // brightness back to 0, the others stay
    EXPECT_EQ(ventana->HScrollBG->value(), 0);
    EXPECT_EQ(Pantalla(), AjusteColores(foto, 0, 0, 0, 20));
}

TEST_F(VentanaEfectos, UnEfectoDosVecesSeAplicaDosVecesYReestableceVuelveAlOriginal) {
    ventana->OrvButton10->click();
    ventana->OrvButton10->click();
    EXPECT_EQ(Pantalla(), EfectoImagen3D(EfectoImagen3D(foto)));
    ventana->OrvButton1->click();
    ventana->OrvButton3->click();
    ventana->OrvButton4->click();
    // Read from the inside out, this is the order of the clicks: 3D twice, bilateral, cartoon,
    // pencil. Another order would give another picture.
    EXPECT_EQ(Pantalla(), EfectoDibujoLapiz(EfectoCaricatura(EfectoBilateral(EfectoImagen3D(EfectoImagen3D(foto))))));
    ventana->HScrollST->setValue(50);
    ventana->HScrollCT->setValue(-20);
    ventana->OrvButton2->click();   // Reestablece
    // Both paths must start afresh: the sliders go back to 0 and the pictures to the received one,
    // or the next click would bring old work back.
    for (OrvHScroll* s : {ventana->HScrollST, ventana->HScrollBG, ventana->HScrollCT, ventana->HScrollSH}) EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(ventana->Picture1, foto);
    EXPECT_EQ(ventana->Picture2, foto);
    EXPECT_EQ(Pantalla(), foto);
}

TEST_F(VentanaEfectos, ExportarExportaLoQueEstaEnPantalla) {
    QImage exportada;
    int veces = 0;
    FijarExportadorFoto([&](QWidget*, const QImage& i) {
        exportada = i;
        ++veces;
    });
    ventana->HScrollBG->setValue(-40);
    ventana->OrvButton7->click();   // the latest result is the effect button's
    ventana->OrvButton8->click();
    // The brightness of -40 is absent, since the grey effect started from the effects picture,
    // which no button had changed yet.
    EXPECT_EQ(exportada, EfectoEscalaGrises(foto));
    ventana->HScrollCT->setValue(25);   // now the slider path acted last
    ventana->OrvButton8->click();
    // The slider kept its -40 through the effect button, so it is applied again together with the
    // contrast of 25, and the grey is gone.
    EXPECT_EQ(exportada, AjusteColores(foto, 0, -40, 25, 0));
    EXPECT_EQ(veces, 2);
    // Without an export dialog plugged in, the user is told so.
    FijarExportadorFoto({});
    // The answer is scripted before the click because the message appears, and has to be closed,
    // within it.
    Guion().Mensaje(0);
    ventana->OrvButton8->click();
    // Must stop the test here on failure, since back() on an empty list is undefined.
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Exportar la Imagen...");
}

TEST_F(VentanaEfectos, EscapeNoDevuelveNada) {
    Guion().AlMostrar([](QWidget* w) {
        // This is the window EjecuteEfectos opens for itself, not the fixture's own, which stays
        // untouched.
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        v->OrvButton9->click();
        v->HScrollST->setValue(200);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // A marker of 5 x 5, unlike the 48 x 36 photograph, so that anything written to the result on
    // Escape would be noticed.
    QImage resultado = FotoSintetica(5, 5);
    EXPECT_FALSE(EjecuteEfectos(nullptr, foto, resultado));
    EXPECT_EQ(resultado, FotoSintetica(5, 5));
    Guion().AlMostrar([](QWidget* w) {
        auto* v = qobject_cast<frmEfectoImagenOrv*>(w);
        v->OrvButton9->click();
        v->Command2->click();
    });
    EXPECT_TRUE(EjecuteEfectos(nullptr, foto, resultado));
    EXPECT_EQ(resultado, EfectoCineNegro(foto));
}

TEST_F(VentanaEfectos, ListaRGB) {
    // Accept at once: effect 1 applied.
    Guion().AlMostrar([](QWidget* w) {
        auto* l = qobject_cast<frmRGBColors*>(w);
        // Inside the action a failed ASSERT leaves only the lambda, but that is enough to keep the
        // null pointer from being used.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->windowTitle(), "Colores RGB");
        EXPECT_EQ(l->Spread1->MaxRows(), 111);
        EXPECT_EQ(l->Spread1->GetText(1, 85), "Tesal Effect (11)");
        EXPECT_EQ(l->Spread1->ActiveRow(), 1);
        l->Command2->click();
    });
    // The click returns once the list has closed, so the checks that follow see its final outcome.
    ventana->OrvButton5->click();
    EXPECT_EQ(ventana->Picture1, EfectoRGB(foto, 1));
    EXPECT_EQ(Pantalla(), EfectoRGB(foto, 1));

    // Entries never accumulate; they build on what the effects picture held; Escape keeps.
    const QImage antes = ventana->Picture1;
    QImage fila5;
    Guion().AlMostrar([&](QWidget* w) {
        auto* l = qobject_cast<frmRGBColors*>(w);
        l->Spread1->SetActiveCell(1, 5);
        // The chosen row is previewed at once in the window behind the list, while the list is
        // still open.
        fila5 = Pantalla();
        l->Spread1->SetActiveCell(1, 9);
        EXPECT_EQ(Pantalla(), EfectoRGB(antes, 9));
        l->Spread1->SetActiveCell(1, 5);
        // Going 5, 9, 5 must give the first picture again; if each row worked on the preview
        // before it, this one would carry three effects.
        EXPECT_EQ(Pantalla(), fila5);
        EXPECT_EQ(l->Spread1->ActiveRow(), 5);
        // Escape in the list keeps the previewed row, unlike Escape in the effects window, which
        // returns nothing.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ventana->OrvButton5->click();
    EXPECT_EQ(fila5, EfectoRGB(antes, 5));
    EXPECT_EQ(ventana->Picture1, fila5);

    // Cancel puts back the picture the list was opened on, earlier effects included.
    const QImage previa = ventana->Picture1;
    Guion().AlMostrar([](QWidget* w) {
        auto* l = qobject_cast<frmRGBColors*>(w);
        // Two previews before cancelling, so that putting back merely the preview before the last
        // would be caught.
        l->Spread1->SetActiveCell(1, 111);
        l->Spread1->SetActiveCell(1, 40);
        l->Button2->click();
    });
    ventana->OrvButton5->click();
    EXPECT_EQ(ventana->Picture1, previa);
    EXPECT_EQ(Pantalla(), previa);
}

TEST_F(VentanaEfectos, ListaDithering) {
    Guion().AlMostrar([&](QWidget* w) {
        auto* l = qobject_cast<frmDithering*>(w);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->windowTitle(), "Efecto en Imagen");
        EXPECT_TRUE(l->Check1->isChecked());
        EXPECT_EQ(l->NivelDithering, 14);
        EXPECT_EQ(l->Spread1->GetText(1, 1), "Floyd-SteinbergA");
        // Row 1 is previewed as soon as the list opens, before any row is chosen. The arguments
        // are method 1, colour on and the level 14 that goes with that method.
        EXPECT_EQ(Pantalla(), EfectoDithering(foto, 1, 1, 14));
        l->Check1->click();   // unticked: the same row in grey
        EXPECT_EQ(Pantalla(), EfectoDithering(foto, 1, 0, 14));
        l->Spread1->SetActiveCell(1, 12);
        // The level follows the row: method 1 came with 14 and method 12 comes with 110. The
        // colour tick stays as it was, so the new row is still grey.
        EXPECT_EQ(l->NivelDithering, 110);
        EXPECT_EQ(Pantalla(), EfectoDithering(foto, 12, 0, 110));
        l->Check1->click();
        EXPECT_EQ(Pantalla(), EfectoDithering(foto, 12, 1, 110));
        l->Command2->click();
    });
    ventana->OrvButton11->click();
    // Four previews came before this, yet the result is a single dithering of the photograph: each
    // row and each tick starts from the picture the list was opened on.
    EXPECT_EQ(ventana->Picture1, EfectoDithering(foto, 12, 1, 110));
    EXPECT_EQ(Pantalla(), ventana->Picture1);
    // Cancel restores.
    Guion().AlMostrar([](QWidget* w) {
        auto* l = qobject_cast<frmDithering*>(w);
        // Changes the preview first, so that the cancel has something to undo.
        l->Spread1->SetActiveCell(1, 3);
        l->Button2->click();
    });
    const QImage previa = ventana->Picture1;
    ventana->OrvButton11->click();
    EXPECT_EQ(ventana->Picture1, previa);
    EXPECT_EQ(Pantalla(), previa);
}

TEST(VentanaEfectosMinima, ImagenesDeUnPixelPorTodosLosBotones) {
    pruebas::ReinicieGuion();
    // One pixel, one column and one row: sizes at which a pixel has no neighbour in one or both
    // directions, where passes that look around each pixel are most likely to leave the picture.
    for (QSize s : {QSize(1, 1), QSize(1, 6), QSize(6, 1)}) {
        frmEfectoImagenOrv v(FotoSintetica(s.width(), s.height()));
        for (QPushButton* b : {v.OrvButton1, v.OrvButton7, v.OrvButton10, v.OrvButton3, v.OrvButton4, v.OrvButton9}) b->click();
        Guion().AlMostrar([](QWidget* w) {
            auto* l = qobject_cast<frmRGBColors*>(w);
            // Starts at row 2 because row 1 is already active on opening, then takes every seventh
            // row: 2, 9, 16 and so on up to 107.
            for (int f = 2; f <= 111; f += 7) l->Spread1->SetActiveCell(1, f);
            l->Command2->click();
        });
        v.OrvButton5->click();
        Guion().AlMostrar([](QWidget* w) {
            auto* l = qobject_cast<frmDithering*>(w);
            for (int f = 2; f <= 13; ++f) l->Spread1->SetActiveCell(1, f);
            l->Command2->click();
        });
        v.OrvButton11->click();
        v.HScrollSH->setValue(100);
        // The top of the saturation range, applied together with the sharpening of 100 set just
        // before.
        v.HScrollST->setValue(1024);
        EXPECT_EQ(v.Picture3->Imagen().size(), s);
        EXPECT_EQ(v.Picture1.size(), s);
        // An action still pending would mean that a list never opened and its rows were not tried.
        EXPECT_EQ(Guion().AccionesPendientes(), 0);
    }
}

// The view holds the picture at the size received and draws it whole,
// fitted with its proportions; effects keep that size.
TEST(VentanaEfectosVista, TheViewDrawsTheWholePictureWithItsProportions) {
    pruebas::ReinicieGuion();
    for (QSize s : {QSize(600, 400), QSize(300, 900)}) {
        frmEfectoImagenOrv v(FotoSintetica(s.width(), s.height()));
        v.show();
        EXPECT_EQ(v.Picture3->Imagen().size(), s);
        const QSize vista = v.Picture3->size();
        // The view measures whole pixels, so its proportions can only come near those of the
        // picture, 1.5 and 0.333 here; the tolerance takes up the rounding.
        EXPECT_NEAR(double(vista.width()) / vista.height(), double(s.width()) / s.height(), 0.03) << s.width();
        // Being in proportion is not enough: the view must also lie wholly inside its parent, or
        // part of the picture would be cut off.
        EXPECT_TRUE(v.Picture3->parentWidget()->rect().contains(v.Picture3->geometry())) << s.width();
        QTest::mouseClick(v.OrvButton7, Qt::LeftButton);
        EXPECT_EQ(v.Picture3->Imagen().size(), s);
        // An effect must not resize the view either, as its result has the size of the picture
        // before.
        EXPECT_EQ(v.Picture3->size(), vista);
    }
}

TEST(VentanaEfectosAyuda, LaPaginaDeAyudaExisteYElIndiceLaEnlaza) {
    // The directory is a string literal joined at compile time, so the test reads the program's
    // own help pages from disk.
    QFile pagina(QStringLiteral(ORV_PROGRAM_DIR "/Ayuda/EfectosImagen.html"));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(pagina.readAll());
    // The page must name the controls in the words the user sees; the text is compared as UTF-8
    // because of the accents.
    for (const char* c : {"Saturación:", "Billateral", "Cartoonize", "Imagen a Color", "Reestablece", "Fijar"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c))) << c;
    QFile indice(QStringLiteral(ORV_PROGRAM_DIR "/AyudaMiravel2024.html"));
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(indice.readAll()).contains("Ayuda/EfectosImagen.html"));
}

// On a large picture the progress dialog names its step and its bar moves
// while the effect runs: the effect's passes report their rows and the
// dialog repaints (it stayed an empty frame until the effect ended).  Its
// picture, taken at the moments it repaints, changes; the result is the
// effect's own, bit for bit.
TEST(VentanaEfectosProgreso, TheDialogShowsItsStepAndBarWhileTheEffectRuns) {
    pruebas::ReinicieGuion();
    const QImage foto = FotoSintetica(1800, 1200);   // 2.16 megapixels
    frmEfectoImagenOrv ventana(foto);
    ventana.show();
    struct Vista {
        QString etiqueta;
        int valor, maximo;
        QImage imagen;
    };
    std::vector<Vista> vistas;
    QTimer mirada;
    // With interval 0 the timer fires whenever events are processed. The effect runs inside the
    // click, so a look is taken only if the effect lets events through while it works.
    mirada.setInterval(0);
    QObject::connect(&mirada, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            // A dialog can exist without being shown; only what the user could see counts.
            if (!d || !d->isVisible()) continue;
            const auto* etiqueta = d->findChild<QLabel*>();
            vistas.push_back({etiqueta ? etiqueta->text() : QString(), d->value(), d->maximum(), d->grab().toImage()});
        }
    });
    mirada.start();
    QTest::mouseClick(ventana.OrvButton3, Qt::LeftButton);   // Cartonize
    mirada.stop();
    // The reference is computed by a direct call, so reporting progress must not alter a single
    // pixel.
    EXPECT_EQ(ventana.Picture3->Imagen(), EfectoCaricatura(foto));
    // At least two looks are needed for the comparison of pictures below to mean anything.
    ASSERT_GE(vistas.size(), 2u) << "the dialog repainted while the effect ran";
    int conBarra = 0;
    for (const Vista& v : vistas) {
        EXPECT_EQ(v.etiqueta, QStringLiteral("Aplicando el efecto..."));
        // Adds 1 for each look with the bar under way. A maximum of 0 is left out because Qt then
        // shows a busy bar that tells no progress.
        conBarra += v.maximo > 0 && v.valor > 0;
    }
    EXPECT_GE(conBarra, 1) << "the bar showed how far the pass had gone";
    bool cambia = false;
    // Comparing each look with the first is enough: if all equal the first, nothing changed.
    for (const Vista& v : vistas) cambia = cambia || v.imagen != vistas.front().imagen;
    EXPECT_TRUE(cambia) << "the dialog's picture changed during the effect";
}
