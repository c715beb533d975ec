// The message box: layout in twips, answers of each button set, Escape
// rules, the close box, captions, and the scripted path.
#include "PruebasUi.h"

#include "platform/ui/Dialogos.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

// Checks the message box at three levels: the layout as plain arithmetic, the real window, and the
// answers taken from the script. CalculeDisposicionMensaje needs no window; a real box is either
// filled by Preparar without being shown, or opened by MostrarMensaje with a queued handler that
// presses its buttons. The script is shared by all of these, so the fixture empties it before each
// test; a leftover answer would otherwise be given to the next box.
class Mensajes : public ::testing::Test {
protected:
    void SetUp() override { pruebas::ReinicieGuion(); }
};

// The arguments are the widths of heading and message, the message height unwrapped and wrapped,
// and the button set.
TEST(DisposicionMensaje, WidthRules) {
    // A short message: the minimum width of the set, the message area unchanged.
    const auto d0 = CalculeDisposicionMensaje(800, 1000, 240, 240, 0);
    const auto d1 = CalculeDisposicionMensaje(800, 1000, 240, 240, 1);
    const auto d2 = CalculeDisposicionMensaje(800, 1000, 240, 240, 2);
    // The message asks for 1000 + 350 + 1000 = 2350, less than any set allows, so the minimum
    // applies: 3900 for set 0 and 4300 for sets 1 and 2.
    EXPECT_EQ(d0.AnchoVentana, 3900);
    EXPECT_EQ(d1.AnchoVentana, 4300);
    EXPECT_EQ(d2.AnchoVentana, 4300);
    EXPECT_EQ(d0.AnchoTexto, 1350);
    EXPECT_EQ(d1.AnchoTexto, 1350);
    EXPECT_EQ(d0.AltoTexto, 440);
    EXPECT_EQ(d0.AltoVentana, 440 + 780 + 1400);
    EXPECT_EQ(d0.ArribaBotones, 780 + 440 + 90);

    // A long heading over a short message: the heading's width + 200 wins.
    const auto h = CalculeDisposicionMensaje(6000, 1000, 240, 240, 0);
    // The wider of heading + 200 and message + 350 is taken, here 6200 against 1350.
    EXPECT_EQ(h.AnchoTexto, 6200);
    EXPECT_EQ(h.AnchoVentana, 6200 + 600 + 400);

    // At the cap: 10500 wide, a 9600 area that wraps, H + 500.
    const auto c = CalculeDisposicionMensaje(100, 9150, 240, 240, 1);   // S = 9500, S + 1000 = 10500
    // Reaching 10500 exactly already counts as the cap. The text area then becomes 9600 instead of
    // 9500, and the height takes 500 more than the text instead of 200: 240 + 500 = 740.
    EXPECT_EQ(c.AnchoVentana, 10500);
    EXPECT_EQ(c.AnchoTexto, 9600);
    EXPECT_TRUE(c.Ajustado);
    EXPECT_EQ(c.AltoTexto, 740);
    // One twip less and the message stays unwrapped, with the window at its own width.
    const auto justo = CalculeDisposicionMensaje(100, 9149, 240, 240, 1);   // S + 1000 = 10499
    EXPECT_FALSE(justo.Ajustado);
    EXPECT_EQ(justo.AnchoVentana, 10499);
    // A wrapped text taller than its unwrapped height keeps all its lines.
    EXPECT_EQ(CalculeDisposicionMensaje(100, 30000, 240, 960, 0).AltoTexto, 1460);

    // Halves round to even.
    EXPECT_EQ(CalculeDisposicionMensaje(3000.5, 0, 0, 0, 0).AnchoTexto, 3200);
    // 3001.5 + 200 = 3201.5 goes up to 3202, while 3200.5 above goes down to 3200; rounding halves
    // upwards would give 3201 there.
    EXPECT_EQ(CalculeDisposicionMensaje(3001.5, 0, 0, 0, 0).AnchoTexto, 3202);
}

// Button1 is the rightmost button in each set. Two buttons stand 90 apart, three stand 45 apart.
TEST(DisposicionMensaje, ButtonsAreCentredWithTheirGaps) {
    const auto d0 = CalculeDisposicionMensaje(0, 1000, 240, 240, 0);
    // A whole-number division: 2625 / 2 gives 1312.
    EXPECT_EQ(d0.IzquierdaBoton1, (3900 - 1275) / 2);
    const auto d1 = CalculeDisposicionMensaje(0, 1000, 240, 240, 1);
    EXPECT_EQ(d1.IzquierdaBoton1 - (d1.IzquierdaBoton2 + AnchoBotonMensaje), 90);
    // The left edge of the first button plus the right edge of the last equals the window width
    // only when both side margins are the same.
    EXPECT_DOUBLE_EQ(d1.IzquierdaBoton2 + (d1.IzquierdaBoton1 + AnchoBotonMensaje), d1.AnchoVentana);
    const auto d2 = CalculeDisposicionMensaje(0, 1000, 240, 240, 2);
    EXPECT_EQ(d2.IzquierdaBoton2 - (d2.IzquierdaBoton3 + AnchoBotonMensaje), 45);
    EXPECT_EQ(d2.IzquierdaBoton1 - (d2.IzquierdaBoton2 + AnchoBotonMensaje), 45);
    EXPECT_DOUBLE_EQ(d2.IzquierdaBoton3 + d2.IzquierdaBoton1 + AnchoBotonMensaje, d2.AnchoVentana);
}

TEST(DisposicionMensaje, MoreLinesMakeATallerWindow) {
    const auto una = MidaMensaje("Una línea", "Encabezado...", 0);
    const auto tres = MidaMensaje("Una línea\nDos\nTres", "Encabezado...", 0);
    EXPECT_GT(tres.AltoVentana, una.AltoVentana);
    // Without the fixed 200, a third of the three-line height must be the height of one line,
    // within one twip of rounding.
    EXPECT_NEAR((tres.AltoTexto - 200) / 3, una.AltoTexto - 200, 1.0);
}

TEST(TituloMensaje, BlankCaptionsGetTheDefault) {
    EXPECT_EQ(TituloMensaje(""), "Orv-Caja de Mensajes");
    EXPECT_EQ(TituloMensaje("    "), "Orv-Caja de Mensajes");
    EXPECT_EQ(TituloMensaje("  Proyecto de Miravel "), "Proyecto de Miravel");
}

// Runs a real message box and acts on it once it shows.
static int Real(int botones, int inicial, std::function<void(frmMsgBox*)> accion) {
    // The handler is queued before the box opens and runs inside MostrarMensaje. It has to get the
    // box closed, because the call returns only with an answer.
    Guion().AlMostrar([accion](QWidget* w) { accion(qobject_cast<frmMsgBox*>(w)); });
    return MostrarMensaje("Mensaje de prueba", "Prueba...", "Proyecto de Miravel", botones, inicial, 2);
}

// The codes follow the meaning and not the button's number: yes is 1, no is 0 and cancel is 2.
// "No" is thus Button1 in set 1 but Button2 in set 2.
TEST_F(Mensajes, EachButtonAnswersItsCode) {
    const struct {
        int botones;
        const char* boton;
        int respuesta;
    } casos[] = {
        {0, "Button1", 0},
        {1, "Button2", 1}, {1, "Button1", 0},
        {2, "Button3", 1}, {2, "Button2", 0}, {2, "Button1", 2},
    };
    for (const auto& c : casos) {
        QString texto;
        const int r = Real(c.botones, 0, [&](frmMsgBox* m) {
            ASSERT_NE(m, nullptr);
            auto* b = m->findChild<QPushButton*>(c.boton);
            // Read before the click, while the box is still open, for the failure message below.
            texto = b->text();
            QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(r, c.respuesta) << c.botones << " " << c.boton << " " << texto.toStdString();
        // The answer is kept in the shared state as well as returned.
        EXPECT_EQ(MsgBox().ResultadoMensaje, c.respuesta);
    }
}

// In set 2 the buttons run from left to right as Button3, Button2, Button1, and the title bar
// offers no close box.
TEST_F(Mensajes, CaptionsAndVisibleButtonsOfEachSet) {
    QStringList vistos;
    Real(2, 2, [&](frmMsgBox* m) {
        vistos << m->Button3->text() << m->Button2->text() << m->Button1->text();
        EXPECT_EQ(m->windowTitle(), "Proyecto de Miravel");
        EXPECT_LT(m->Button3->x(), m->Button2->x());
        EXPECT_LT(m->Button2->x(), m->Button1->x());
        EXPECT_FALSE(m->windowFlags() & Qt::WindowCloseButtonHint);
        m->Button1->click();
    });
    EXPECT_EQ(vistos, QStringList({"Sí", "No", "Cancelar"}));
    Real(0, 0, [&](frmMsgBox* m) {
        EXPECT_EQ(m->Button1->text(), "Aceptar");
        EXPECT_FALSE(m->Button2->isVisible());
        EXPECT_FALSE(m->Button3->isVisible());
        m->Button1->click();
    });
}

TEST_F(Mensajes, EscapeFollowsTheButtonSetWhateverHasTheFocus) {
    // The key is pressed where the user's keyboard is: on the button that
    // has the focus.  "Aceptar" answers 0, "Cancelar" 2; a yes/no question
    // stays open until a button answers it ("No" here, answer 0).
    const struct {
        int botones, inicial;
        bool cierra;
        int respuesta;
    } casos[] = {{0, 0, true, 0}, {1, 0, false, 0}, {1, 1, false, 0}, {2, 0, true, 2}, {2, 1, true, 2}, {2, 2, true, 2}};
    for (const auto& c : casos) {
        bool cerrada = false;
        QString enfocado;
        const int r = Real(c.botones, c.inicial, [&](frmMsgBox* m) {
            ASSERT_NE(m, nullptr);
            // Lets the pending events run, so that the focus has reached its button before the key
            // is sent there.
            pruebas::Procese(30);
            QWidget* foco = m->focusWidget() ? m->focusWidget() : m;
            enfocado = foco->objectName();
            QTest::keyClick(foco, Qt::Key_Escape);
            pruebas::Procese(10);
            cerrada = !m->isVisible();
            // A yes/no box is still open here and needs an answer. The 0 of those rows therefore
            // comes from this click, and only `cerrada` tells what Escape did.
            if (!cerrada) m->Button1->click();
        });
        EXPECT_EQ(cerrada, c.cierra) << c.botones << "/" << c.inicial << " " << enfocado.toStdString();
        EXPECT_EQ(r, c.respuesta) << c.botones << "/" << c.inicial << " " << enfocado.toStdString();
    }
}

// Return goes to the button with the focus: Button2 answers 1 when the initial button is 1, and
// Button1 answers 0 when it is 0.
TEST_F(Mensajes, EnterStillPressesTheDefaultButton) {
    EXPECT_EQ(Real(1, 1, [](frmMsgBox* m) {
                  pruebas::Procese(30);
                  QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Return);
              }),
              1);
    EXPECT_EQ(Real(1, 0, [](frmMsgBox* m) {
                  pruebas::Procese(30);
                  QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Return);
              }),
              0);
}

TEST_F(Mensajes, CloseBoxAnswersZeroInSetZeroAndIsRefusedInQuestions) {
    EXPECT_EQ(Real(0, 0, [](frmMsgBox* m) { m->close(); }), 0);
    bool seguiaAbierta = false;
    EXPECT_EQ(Real(2, 2, [&](frmMsgBox* m) {
                  m->close();
                  // Noted before Button2 is pressed; the answer 0 comes from that button and would
                  // not show that the close was refused.
                  seguiaAbierta = m->isVisible();
                  m->Button2->click();
              }),
              0);
    EXPECT_TRUE(seguiaAbierta);
}

// The initial button counts from 0 at Button1. A number beyond the set still finds a button: 7
// gives Button2 in set 1, and 2 gives Button1 in set 0. Button1 then closes the box, its answer
// being of no interest here.
TEST_F(Mensajes, DefaultButtonGetsTheFocus) {
    const struct {
        int botones, inicial;
        const char* boton;
    } casos[] = {{1, 0, "Button1"}, {1, 1, "Button2"}, {1, 7, "Button2"},
                 {2, 0, "Button1"}, {2, 1, "Button2"}, {2, 2, "Button3"}, {0, 2, "Button1"}};
    for (const auto& c : casos) {
        QString enfocado;
        Real(c.botones, c.inicial, [&](frmMsgBox* m) {
            pruebas::Procese(30);
            if (QWidget* f = m->focusWidget()) enfocado = f->objectName();
            m->Button1->click();
        });
        EXPECT_EQ(enfocado, c.boton) << c.botones << "/" << c.inicial;
    }
}

TEST_F(Mensajes, ScriptedAnswersKeepTheEscapeRules) {
    Guion().EscapeMensaje();   // ignored by a yes/no question
    Guion().Mensaje(1);
    EXPECT_EQ(MostrarMensaje("¿Seguro?", "Eliminar...", "Proyecto de Miravel", 1, 0, 2), 1);
    Guion().EscapeMensaje();
    EXPECT_EQ(MostrarMensaje("¿Salvar?", "Salvar las Modificaciones...", "", 2, 2, 2), 2);
    Guion().EscapeMensaje();
    EXPECT_EQ(MostrarMensaje("Aviso", "Aviso...", "", 0, 0, 0), 0);
    // The answer does not belong to the set, so it is recorded as an error and the call gives 0.
    Guion().Mensaje(2);   // impossible with Sí/No
    EXPECT_EQ(MostrarMensaje("¿Seguro?", "Eliminar...", "", 1, 0, 2), 0);
    EXPECT_EQ(Guion().Errores.size(), 1);
    // Index 2 although this was the second call: the ignored Escape made the first question be
    // recorded twice, at 0 and 1. Its empty caption has been replaced by the default.
    const Pregunta& p = Guion().Preguntas[2];
    EXPECT_EQ(p.Encabezado, "Salvar las Modificaciones...");
    EXPECT_EQ(p.Titulo, "Orv-Caja de Mensajes");
    EXPECT_EQ(p.Botones, 2);
    // The shared state describes the last box asked, a yes/no question with initial button 0.
    EXPECT_EQ(MsgBox().ModoEscapeMensaje, 1);
    EXPECT_EQ(MsgBox().BotonInicialMensaje, 0);
}

// With nothing queued the answer depends on the set and not on the initial button: set 1 gives 0
// although "Sí" was the initial one, and set 2 gives 2, cancel. Each such call is counted.
TEST_F(Mensajes, UnansweredInStrictModeGivesTheSafeAnswer) {
    EXPECT_EQ(MostrarMensaje("a", "b", "c", 0, 0, 0), 0);
    EXPECT_EQ(MostrarMensaje("a", "b", "c", 1, 1, 1), 0);
    EXPECT_EQ(MostrarMensaje("a", "b", "c", 2, 2, 2), 2);
    EXPECT_EQ(Guion().SinRespuesta, 3);
}

// A caption longer than the message and heading need: the window takes the
// width of its title (bold, with three title-bar buttons), the buttons stay
// centred in it.
TEST_F(Mensajes, LongCaptionWidensTheWindow) {
    const QString titulo = QStringLiteral("Exportar el Reporte a un Archivo de Hoja de Cálculo");
    const int necesario = pruebas::AnchoMinimoTitulo(titulo);
    for (int botones : {0, 1, 2}) {
        frmMsgBox m;
        m.Preparar(QStringLiteral("¿Reemplazar?"), QStringLiteral("Exportar..."), titulo, botones, 0, 2, QPixmap());
        EXPECT_GE(m.width(), necesario) << botones;
        // The leftmost visible button depends on the set, while Button1 always ends the row on the
        // right.
        const QPushButton* izquierdo = botones == 2 ? m.Button3 : (botones == 1 ? m.Button2 : m.Button1);
        // Equal side margins again, now in pixels, with 2 allowed for rounding.
        EXPECT_NEAR(izquierdo->x() + (m.Button1->x() + m.Button1->width()), m.width(), 2) << botones;
    }
    // A short caption leaves the sizes of the set.
    frmMsgBox corta;
    corta.Preparar(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Proyecto"), 0, 0, 2, QPixmap());
    EXPECT_EQ(corta.Disposicion().AnchoVentana, 3900);
}

// Icons 0 to 3 are 32 pixels square and 4 is 48. Number 5 stands for the picture passed by the
// caller, and 7 has no image.
TEST_F(Mensajes, IconsAndPictures) {
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(IconoMensaje(i).size(), QSize(32, 32)) << i;
    EXPECT_EQ(IconoMensaje(4).size(), QSize(48, 48));
    EXPECT_TRUE(IconoMensaje(5).isNull());
    EXPECT_TRUE(IconoMensaje(7).isNull());
    frmMsgBox m;
    m.Preparar("x", "y", "z", 0, 0, 5, QPixmap());   // icon 5 with an empty picture: none
    EXPECT_TRUE(m.Picture1->pixmap().isNull());
    m.Preparar("x", "y", "z", 0, 0, 7, QPixmap());
    EXPECT_TRUE(m.Picture1->pixmap().isNull());
    QPixmap foto(10, 10);
    foto.fill(Qt::red);
    // The same box is prepared again, so the picture must replace the empty one of the calls
    // before.
    m.Preparar("x", "y", "z", 0, 0, 5, foto);
    EXPECT_FALSE(m.Picture1->pixmap().isNull());
}

TEST(DisposicionMensaje, CappedMessageShowsEveryCharacterWithinItsArea) {
    // Messages that reach the cap: a long path without blanks, and words.
    const QString ruta = "/home/usuario/.local/share/Orv Software/Orv-Miravel 2024/Proyectos/" +
                         QString("SubcarpetaDeProyectosMuyLarga/").repeated(6) + "Edificio.plm";
    const QString palabras = QString("Una frase de prueba bastante larga ").repeated(12);
    for (const QString& mensaje : {"No se Puede Abrir el Archivo:\n" + ruta, palabras}) {
        frmMsgBox m;
        m.Preparar(mensaje, "Prueba...", "", 0, 0, 2, QPixmap());
        // Without wrapping, the checks below would say nothing about the cap.
        ASSERT_TRUE(m.Disposicion().Ajustado);
        const QStringList lineas = m.Text1->text().split('\n');
        QString junto = lineas.join("");
        // Blanks and line breaks are removed from both sides, because wrapping may turn one into
        // the other; all other characters must remain, in order.
        EXPECT_EQ(junto.remove(' '), QString(mensaje).remove('\n').remove(' '));   // nothing lost
        const QFontMetricsF fm(m.Text1->font());
        // The label's text already carries its line breaks, so each line can be measured by itself
        // in the label's own font.
        for (const QString& l : lineas) EXPECT_LE(fm.horizontalAdvance(l), m.Text1->width()) << l.toStdString();
        // The area is tall enough for all the lines it shows.
        EXPECT_GE(m.Text1->height() + 1, fm.lineSpacing() * lineas.size());
    }
}
