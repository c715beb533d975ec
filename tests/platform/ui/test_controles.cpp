// Controls and window services: tool registry, scroll bar, tab strip,
// picture view, number boxes, tool-tip control, twips, cursor and lock.
#include "PruebasUi.h"
#include "SistemaHilosPrueba.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace orv;

// Builds controls alone or in small windows, acts on them through their methods, simulated keys or
// triggered actions, and checks the values, texts, signals and pixels that come out. The number
// box tests share two globals: ElEntorno(), whose separators decide how a number reads, and
// Guion(), which records the refusal messages. A test that changes the separators copies the
// settings first and puts them back at its end, where the script is reset too. MuestreConOtroCampo
// supplies a second field, so that moving the focus ends an edit. The picture tests compare drawn
// frames with a reference or measure their greys.
TEST(Herramientas, OneToolActsInEveryPlaceItStands) {
    QWidget ventana;
    QMenuBar barra(&ventana);
    QToolBar botones(&ventana);
    RegistroHerramientas r;
    r.Herramienta("ID_A", "A...", " tip A ");
    r.Herramienta("ID_B", "B...");
    // "/" stands for a separator, which is an action of its own: hence the three actions counted
    // below.
    r.Menu("ID_M", "MENU", {"ID_A", "/", "ID_B"});
    r.LlenarBarraMenu(&barra, {"ID_M"});
    r.LlenarBarraBotones(&botones, {"ID_A", "/", "ID_B"});
    ASSERT_EQ(r.MenuDe("ID_M")->actions().size(), 3);
    // Menu and button bar hold the very same action, not copies; that is why a single Habilitado
    // call reaches both.
    EXPECT_EQ(r.MenuDe("ID_M")->actions()[0], r.Accion("ID_A"));
    EXPECT_EQ(botones.actions()[0], r.Accion("ID_A"));
    r.Habilitado("ID_A", false);
    EXPECT_FALSE(r.MenuDe("ID_M")->actions()[0]->isEnabled());
    // Hiding a menu by its identifier hides its entry in the menu bar.
    r.Visible("ID_M", false);
    EXPECT_FALSE(r.EsVisible("ID_M"));
    EXPECT_FALSE(barra.actions()[0]->isVisible());
    EXPECT_EQ(r.Accion("ID_A")->toolTip(), " tip A ");
    // An unknown identifier gives null and does not create a tool.
    EXPECT_EQ(r.Accion("nada"), nullptr);
}

TEST(Herramientas, ClickSignalCarriesTheIdentifierOnlyForUsableTools) {
    RegistroHerramientas r;
    r.Herramienta("ID_A", "A");
    r.Herramienta("ID_B", "B");
    QSignalSpy spy(&r, &RegistroHerramientas::ToolClick);
    r.Pulsar("ID_A");
    // The two obstacles are tried apart: ID_B is first visible but disabled, then enabled but
    // hidden. With the unknown identifier that makes four presses and a single signal.
    r.Habilitado("ID_B", false);
    r.Pulsar("ID_B");
    r.Habilitado("ID_B", true);
    r.Visible("ID_B", false);
    r.Pulsar("ID_B");
    r.Pulsar("ID_desconocido");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), "ID_A");
}

TEST(Herramientas, SeparatorsAroundHiddenToolsCollapse) {
    QToolBar barra;
    RegistroHerramientas r;
    for (const char* id : {"A", "B", "C", "D"}) r.Herramienta(id, id);
    r.LlenarBarraBotones(&barra, {"A", "/", "B", "/", "C", "/", "D"});
    // Writes the bar as a user sees it, with "/" for a visible separator, so a whole layout is
    // checked with one text.
    auto visibles = [&] {
        QString s;
        for (QAction* a : barra.actions()) {
            if (a->isVisible()) s += a->isSeparator() ? QString("/") : a->text();
        }
        return s;
    };
    EXPECT_EQ(visibles(), "A/B/C/D");
    r.Visible("B", false);
    r.Visible("C", false);
    // Three separators stand between A and D once B and C are hidden; one is left, not "A///D".
    EXPECT_EQ(visibles(), "A/D");
    r.Visible("A", false);
    // With nothing visible before it, a separator would open the bar, so it goes as well.
    EXPECT_EQ(visibles(), "D");
    r.Visible("D", false);
    EXPECT_EQ(visibles(), "");
}

TEST(OrvScroll, BeforeChangeCanRefuseTheUsersMove) {
    OrvVScroll s;
    s.setRange(0, 10);
    s.setValue(3);
    bool rechazar = true;
    int propuesto = -1;
    // The answer travels back through the `cancelar` reference, so the slot has to run during the
    // signal, as it does in a direct connection.
    QObject::connect(&s, &OrvScroll::AntesDeCambiar, [&](int nuevo, bool& cancelar) {
        propuesto = nuevo;
        cancelar = rechazar;
    });
    // triggerAction moves the bar as a user's click does. From 3 a single step proposes 4;
    // refused, the value stays 3, and the same step proposes 4 again once it is allowed.
    s.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(propuesto, 4);
    EXPECT_EQ(s.value(), 3);
    rechazar = false;
    s.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.value(), 4);
}

TEST(OrvTabN, TabsNumberedFromOneWithDisabledTabs) {
    OrvTabN t;
    t.AgregarPestana("Uno");
    t.AgregarPestana("Dos");
    t.AgregarPestana("Tab 0");
    t.HabilitarPestana(3, false);
    QSignalSpy spy(&t, &OrvTabN::Click);
    EXPECT_EQ(t.Tab(), 1);
    t.FijarTab(2);
    EXPECT_EQ(t.Tab(), 2);
    EXPECT_EQ(spy.count(), 0);   // setting it from the program is no click
    // The bar counts from 0 and the control from 1: index 0 arrives in the signal as tab 1. A
    // change made on the bar itself counts as the user's.
    t.Barra()->setCurrentIndex(0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_FALSE(t.PestanaHabilitada(3));
    // A tab that does not exist is reported as not enabled.
    EXPECT_FALSE(t.PestanaHabilitada(9));
    // There are three tabs, so 7 is ignored and the current tab stays.
    t.FijarTab(7);
    EXPECT_EQ(t.Tab(), 1);
}

TEST(OrvPicture, DisplayModesAndEffects) {
    OrvPicture v;
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(200, 100, 50));
    v.FijarImagen(img);
    // Modes 3 and 1 bring the view to the picture's 40 by 20, while mode 2 keeps the size the view
    // is given, here 100 by 100.
    v.FijarModo(3);
    EXPECT_EQ(v.size(), QSize(40, 20));
    v.FijarModo(2);
    v.resize(100, 100);
    EXPECT_EQ(v.size(), QSize(100, 100));
    v.FijarModo(1);
    EXPECT_EQ(v.size(), QSize(40, 20));
    // Numbers outside the range fall back to effect 0 and are not clipped to the nearest end: 200
    // gives 0, not MaximoEfecto.
    for (int e : {-1, 28, 200}) {
        v.FijarEfecto(e);
        EXPECT_EQ(v.Efecto(), 0) << e;
    }
    for (int e = 0; e <= OrvPicture::MaximoEfecto; ++e) {
        const QImage r = OrvPicture::AplicarEfecto(img, e);
        EXPECT_EQ(r.size(), img.size()) << e;
    }
    // Effect 2 takes each channel from 255: 200, 100, 50 become 55, 155, 205.
    EXPECT_EQ(QColor(OrvPicture::AplicarEfecto(img, 2).pixel(0, 0)), QColor(55, 155, 205));
    // A load that fails also drops the picture held until then: the view had one and is empty
    // afterwards.
    EXPECT_FALSE(v.Cargar("/no/existe.jpg"));
    EXPECT_TRUE(v.Vacia());
}

// A picture larger than the view is drawn smoothed down, not sampled: a
// one-pixel checkerboard at a third of its size is an even grey.
TEST(OrvPicture, APictureLargerThanTheViewIsDrawnSmoothed) {
    QImage damero(300, 210, QImage::Format_RGB32);
    for (int y = 0; y < damero.height(); ++y)
        for (int x = 0; x < damero.width(); ++x) damero.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (int modo : {1, 2}) {
        OrvPicture v;
        v.FijarModo(modo);
        v.FijarImagen(damero);
        // The size comes last because mode 1 can bring the view to the picture's own size; 100 by
        // 70 is exactly a third of 300 by 210.
        v.resize(100, 70);
        const QImage dibujo = v.grab().toImage();
        ASSERT_EQ(dibujo.size(), QSize(100, 70));
        int extremos = 0;
        for (int y = 0; y < dibujo.height(); ++y)
            for (int x = 0; x < dibujo.width(); ++x) {
                const int gris = qGray(dibujo.pixel(x, y));
                // Each drawn point covers 3 by 3 points, four or five of them white: 255 * 4 / 9
                // is about 113 and 255 * 5 / 9 about 142, both inside the limits. Sampling would
                // give 0 or 255, and both are counted.
                if (gris < 100 || gris > 155) ++extremos;
            }
        EXPECT_EQ(extremos, 0) << "mode " << modo;
    }
}

// A picture read while its window is built, only part of it in view (moved
// partly out of its window): read whole on a thread of its own, or, with no
// thread to be had, only the part drawn first; either way it draws what the
// whole picture draws, in every mode and effect, and right after that frame
// it is held whole (its file may go).  A file that names no picture leaves
// the view empty.
TEST(OrvPicture, ReadAsShownDrawsWhatTheWholeDrawsAndIsThenHeldWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage entero(300, 200, QImage::Format_RGB32);
    // The channels follow different formulas, so a picture drawn one point off, mirrored or with
    // channels swapped does not match by chance.
    for (int y = 0; y < entero.height(); ++y)
        for (int x = 0; x < entero.width(); ++x)
            entero.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5 + x * x) % 256, (x * y) % 256));
    const QString original = dir.filePath(QStringLiteral("tapiz.jpg"));
    ASSERT_TRUE(entero.save(original, "JPG", 90));
    // JPEG loses detail, so the reference is the file as read back and not the points set above.
    entero = QImage(original);   // what a whole read gives
    struct Caso {
        const char* nombre;
        int modo, efecto;
        QPoint lugar;
    };
    // The place is the view's corner inside a window of 180 by 120. At (-37, -23) the window shows
    // the picture's columns 37 to 216 and rows 23 to 142.
    const Caso casos[] = {
        {"natural size, from its corner", 3, 0, QPoint(0, 0)},
        {"natural size, moved up and left", 3, 0, QPoint(-37, -23)},
        {"natural size, negative", 3, 2, QPoint(-101, -9)},
        {"natural size, darker, moved down", 3, 14, QPoint(5, 17)},
        {"natural size, mirrored", 3, 25, QPoint(-60, -40)},
        {"stretched to the view", 2, 0, QPoint(-20, -10)},
    };
    int n = 0;
    for (const bool conHilo : {true, false}) {
        SCOPED_TRACE(conHilo ? "read on a thread of its own" : "no thread to be had");
        std::optional<pruebas::SistemaHilosPrueba> sinHilos;
        if (!conHilo) sinHilos.emplace(0);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Each case reads a copy of its own, since the file is deleted halfway through and
            // `original` is still needed for the comparison.
            const QString ruta = dir.filePath(QStringLiteral("copia%1.jpg").arg(n++));
            ASSERT_TRUE(QFile::copy(original, ruta));
            // Used for both windows, so that they differ in nothing but the way the picture is
            // loaded.
            auto prepare = [&c](QWidget& ventana, OrvPicture& v) {
                ventana.resize(180, 120);
                v.FijarModo(c.modo);
                v.FijarEfecto(c.efecto);
            };
            QWidget ventana;
            OrvPicture v(&ventana);
            prepare(ventana, v);
            ASSERT_TRUE(v.CargarAlMostrar(ruta));
            // The natural size is known before anything is drawn, so a window can be laid out with
            // it.
            EXPECT_EQ(v.TamanoNatural(), entero.size());
            EXPECT_EQ(v.Ruta(), ruta);
            // Mode 2 stretches 300 by 200 to 250 by 150; the other cases keep the natural size, so
            // their points are compared unscaled.
            v.setGeometry(QRect(c.lugar, c.modo == 2 ? QSize(250, 150) : entero.size()));
            ventana.show();
            // Taken before pending events are processed: this is the first frame, the one that may
            // come from a partial read.
            const QImage primero = ventana.grab().toImage();
            pruebas::Procese();
            // With the file gone, the picture asked for next can come from nowhere but the view's
            // memory.
            ASSERT_TRUE(QFile::remove(ruta));
            EXPECT_PRED_FORMAT2(pruebas::MismaImagenPrueba, v.Imagen(), entero) << "not held whole after its first frame";

            QWidget otra;
            OrvPicture w(&otra);
            prepare(otra, w);
            // The reference is loaded whole from the start and put at the same geometry, so a
            // difference comes from the way of reading.
            ASSERT_TRUE(w.Cargar(original));
            w.setGeometry(v.geometry());
            otra.show();
            EXPECT_PRED_FORMAT2(pruebas::MismaImagenPrueba, primero, otra.grab().toImage());
        }
    }
    // Whatever asks for the picture right after it was named gets it whole,
    // and a view that goes before anything asked waits for its reading.
    {
        const QString ruta = dir.filePath(QStringLiteral("pronto.jpg"));
        ASSERT_TRUE(QFile::copy(original, ruta));
        OrvPicture v;
        ASSERT_TRUE(v.CargarAlMostrar(ruta));
        EXPECT_PRED_FORMAT2(pruebas::MismaImagenPrueba, v.Imagen(), entero);
        OrvPicture w;
        ASSERT_TRUE(w.CargarAlMostrar(ruta));
    }
    OrvPicture v;
    const QString texto = dir.filePath(QStringLiteral("texto.jpg"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    // The .jpg name is not enough: the content is looked at during the call, which refuses it
    // before anything is shown.
    EXPECT_FALSE(v.CargarAlMostrar(texto));
    EXPECT_TRUE(v.Vacia());
    EXPECT_TRUE(v.TamanoNatural().isEmpty());
}

TEST(OrvNumero, BoundValueFollowsEveryEditWithTheLocaleSeparators) {
    Entorno& e = ElEntorno();
    // `e` refers to the program's own settings, so a copy is kept to put back. This test has no
    // ASSERT, so it reaches that line even when a check fails.
    const Entorno antes = e;
    e.SeparadorDecimal = ',';
    e.SeparadorMiles = '.';
    double valor = 2.5;
    OrvDouble caja;
    caja.Vincular(&valor);
    // The box shows two decimals with the locale's separator: 2.5 becomes "2,50".
    EXPECT_EQ(caja.text(), "2,50");
    caja.selectAll();
    QTest::keyClicks(&caja, "1.234,5");
    // The bound variable changes while typing, before Enter; the text is regrouped once the edit
    // ends.
    EXPECT_DOUBLE_EQ(valor, 1234.5);
    QTest::keyClick(&caja, Qt::Key_Return);   // the edit ends: 1234.5 is the box's value
    EXPECT_EQ(caja.text(), "1.234,50");
    caja.selectAll();
    QTest::keyClicks(&caja, "abc");
    EXPECT_DOUBLE_EQ(valor, 1234.5);   // not a number: the value before the edit stays
    // The answer is queued before Enter because the message opens while that key is handled.
    // Pendientes() at 0 afterwards shows that the message was really asked for.
    Guion().Mensaje(0);
    QTest::keyClick(&caja, Qt::Key_Return);
    EXPECT_EQ(caja.text(), "1.234,50");
    EXPECT_EQ(Guion().Pendientes(), 0);
    caja.FijarValor(std::numeric_limits<double>::quiet_NaN());
    // NaN given by the program must not reach the bound variable, which has to stay a finite
    // number.
    EXPECT_TRUE(std::isfinite(valor));
    // Rounded to two decimals, .891 gives ,89; the sign stands outside the groups of three.
    EXPECT_EQ(OrvNumeroBase::Formatear(-1234567.891, 2), "-1.234.567,89");
    double x = 0;
    // 1e999 is beyond the range of a double and "inf" is a word many number readers accept; both
    // are refused.
    EXPECT_FALSE(OrvNumeroBase::Interpretar("1e999", x));
    EXPECT_FALSE(OrvNumeroBase::Interpretar("inf", x));
    std::int32_t entero = 7;
    OrvLong largo;
    largo.Vincular(&entero);
    largo.selectAll();
    QTest::keyClicks(&largo, "42");
    EXPECT_EQ(entero, 42);
    e = antes;
    pruebas::ReinicieGuion();
}

// Puts `caja` in `ventana` above a plain field the focus can move to,
// shows the window and waits until it is active; `otra` gets that field.
static void MuestreConOtroCampo(QWidget& ventana, QWidget* caja, QLineEdit*& otra) {
    // The window is the parent of the layout and of the widgets put in it, so boxes made with new
    // are deleted along with it.
    auto* capa = new QVBoxLayout(&ventana);
    otra = new QLineEdit(&ventana);
    capa->addWidget(caja);
    capa->addWidget(otra);
    ventana.show();
    ventana.activateWindow();
    // Focus changes reach the fields just in an active window. A failed ASSERT leaves this
    // function alone, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
}

// A box takes what was typed or refuses it with a message and keeps the
// value it had; it never makes another number of the text.
TEST(OrvNumero, TypedTextIsTakenAsItStandsOrRefused) {
    Entorno& e = ElEntorno();
    const Entorno antes = e;
    struct Caso {
        char dec, miles;
        bool entero;          // OrvLong instead of OrvDouble (2 decimals)
        double minimo;
        const char* tecleado;
        bool tomado;
        double valor;         // the value afterwards
        const char* muestra;  // the text afterwards
    };
    // 1e308 written out in digits. It still fits in a double, so the box's range has to refuse it,
    // not an overflow. The string must live as long as the table, which keeps a pointer to its
    // characters.
    const std::string unoYCeros = "1" + std::string(308, '0');
    // Each box starts at 3.5, or 3 for a whole number, so a refused row ends with that value.
    // Under a decimal comma "1.500" can be 1500 or 1.5 and is refused; in "1.500,25" the comma
    // settles that the point groups thousands, and "12.345.678" has two points, which cannot both
    // mark decimals.
    const Caso casos[] = {
        {'.', ',', false, -9999999999.99, "1e308", false, 3.5, "3.50"},
        {'.', ',', false, -9999999999.99, unoYCeros.c_str(), false, 3.5, "3.50"},
        {'.', ',', false, -9999999999.99, "1e300", false, 3.5, "3.50"},
        {'.', ',', false, 0.0, "-5", false, 3.5, "3.50"},
        {'.', ',', true, 0.0, "-5", false, 3, "3"},
        {'.', ',', false, -9999999999.99, "1,5", false, 3.5, "3.50"},   // the comma groups thousands
        {'.', ',', false, -9999999999.99, "1,234.5", true, 1234.5, "1,234.50"},
        {'.', ',', false, -9999999999.99, "1e3", true, 1000, "1,000.00"},
        {'.', ',', false, -9999999999.99, "9999999999.99", true, 9999999999.99, "9,999,999,999.99"},
        {'.', ',', false, -9999999999.99, "10000000000", false, 3.5, "3.50"},
        {'.', ',', false, -9999999999.99, "2.345", false, 3.5, "3.50"},   // more decimals than it shows
        {'.', ',', true, 0.0, "7.6", false, 3, "3"},
        {'.', ',', true, 0.0, "76", true, 76, "76"},
        {',', '.', false, -9999999999.99, "1,5", true, 1.5, "1,50"},
        {',', '.', false, -9999999999.99, "-0,05", true, -0.05, "-0,05"},
        {',', '.', false, 0.0, "-0,05", false, 3.5, "3,50"},
        // No locale groups thousands after a first group 0: under a decimal
        // comma "0.125" is the point form of 0,125 (more decimals than the
        // box shows), never 125; under a decimal point "0,125" is no number.
        {',', '.', false, -9999999999.99, "0.125", false, 3.5, "3,50"},
        {',', '.', true, 0.0, "0.125", false, 3, "3"},
        {',', '.', false, -9999999999.99, "0.12", true, 0.12, "0,12"},
        {'.', ',', false, -9999999999.99, "0,125", false, 3.5, "3.50"},
        // A text that reads as two numbers is refused, whatever the box.
        {',', '.', false, -9999999999.99, "1.500", false, 3.5, "3,50"},
        {',', '.', true, 0.0, "1.500", false, 3, "3"},
        {'.', ',', false, -9999999999.99, "1,500", false, 3.5, "3.50"},
        {',', '.', false, -9999999999.99, "1.5", true, 1.5, "1,50"},
        {',', '.', false, -9999999999.99, "1.50", true, 1.5, "1,50"},
        {',', '.', false, -9999999999.99, "1.500,25", true, 1500.25, "1.500,25"},
        {',', '.', true, 0.0, "1500", true, 1500, "1.500"},
        {',', '.', true, 0.0, "12.345.678", true, 12345678, "12.345.678"},
    };
    for (const Caso& c : casos) {
        // Cleared for each row, so that the messages counted below are this row's own.
        pruebas::ReinicieGuion();
        e.SeparadorDecimal = QLatin1Char(c.dec);
        e.SeparadorMiles = QLatin1Char(c.miles);
        QWidget ventana;
        double real = 3.5;
        std::int32_t entero = 3;
        OrvNumeroBase* caja = nullptr;
        // The separators are already set at this point, so the box formats its first text with
        // those of the row.
        if (c.entero) {
            auto* l = new OrvLong(&ventana);
            l->Minimo = c.minimo;
            l->Vincular(&entero);
            caja = l;
        } else {
            auto* d = new OrvDouble(&ventana, 2);
            d->Minimo = c.minimo;
            d->Vincular(&real);
            caja = d;
        }
        QLineEdit* otra = nullptr;
        ASSERT_NO_FATAL_FAILURE(MuestreConOtroCampo(ventana, caja, otra));
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromStdString(c.tecleado));
        // Leaving the box ends the edit.
        otra->setFocus();
        QApplication::processEvents();
        // An int32 fits exactly in a double, so both kinds of box share the exact comparison
        // below.
        const double guardado = c.entero ? entero : real;
        // The value is checked in three places that could drift apart: the bound variable, the
        // box's own number and the text shown.
        EXPECT_EQ(guardado, c.valor) << c.tecleado;
        EXPECT_EQ(caja->ValorNumero(), c.valor) << c.tecleado;
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.muestra)) << c.tecleado;
        if (c.tomado) {
            EXPECT_TRUE(Guion().Preguntas.empty()) << c.tecleado;
        } else {
            // Exactly one message, although the typing passed through several unfinished texts:
            // the refusal comes when the edit ends, not at each key.
            ASSERT_EQ(Guion().Preguntas.size(), 1u) << c.tecleado;
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Error en el Número...");
            // Just the ending is compared, since the reason differs between rows: range, too many
            // decimals or two readings.
            EXPECT_TRUE(Guion().Preguntas[0].Texto.endsWith("Se Conserva el Valor Anterior.")) << c.tecleado;
        }
    }
    e = antes;
    pruebas::ReinicieGuion();
}

// What the box wrote itself is no typed text: its own "1.500" is 1500, and
// leaving the box untouched refuses nothing.  Typed, the same text is
// refused with both readings and how to type each.
TEST(OrvNumero, ItsOwnGroupedTextIsNotTakenForTypedText) {
    Entorno& e = ElEntorno();
    const Entorno antes = e;
    pruebas::ReinicieGuion();
    e.SeparadorDecimal = QLatin1Char(',');
    e.SeparadorMiles = QLatin1Char('.');
    QWidget ventana;
    std::int32_t entero = 1500;
    auto* caja = new OrvLong(&ventana);
    caja->Vincular(&entero);
    QLineEdit* otra = nullptr;
    ASSERT_NO_FATAL_FAILURE(MuestreConOtroCampo(ventana, caja, otra));
    EXPECT_EQ(caja->text(), "1.500");
    caja->setFocus();
    // Enter and then the loss of focus are two ends of an edit in which nothing was typed; neither
    // may question the box's own text.
    QTest::keyClick(caja, Qt::Key_Return);
    otra->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(entero, 1500);
    EXPECT_EQ(caja->text(), "1.500");

    caja->setFocus();
    caja->selectAll();
    // The same form as the box's own "1.500", but typed: where the text came from decides, not how
    // it looks.
    QTest::keyClicks(caja, "2.000");
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    // Read with the point as a decimal mark, 2.000 is plain 2, so the advice is to type "2"
    // without the zeros.
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              QStringLiteral("El Número \"2.000\" es Ambiguo:\n2000 si el Punto separa los Miles, o 2 si el Punto "
                             "marca los Decimales.\nEscriba \"2000\" para 2000, o \"2\" para 2.\n"
                             "Se Conserva el Valor Anterior."));
    EXPECT_EQ(entero, 1500);
    EXPECT_EQ(caja->text(), "1.500");
    e = antes;
    pruebas::ReinicieGuion();
}

TEST(OrvNumero, EnterOnARefusedTextShowsTheMessageAndGoesNoFurther) {
    pruebas::ReinicieGuion();
    double valor = 4;
    OrvDouble caja;
    // This lower limit makes -5 a number out of range; it is also the first figure in the message.
    caja.Minimo = 0;
    caja.Vincular(&valor);
    int enter = 0;
    // Counts the Enters the box lets through. A window that acts on this signal must not act on a
    // refused text.
    QObject::connect(&caja, &QLineEdit::returnPressed, [&enter] { ++enter; });
    caja.selectAll();
    QTest::keyClicks(&caja, "-5");
    // The refused text does not touch the variable even while it stands in the box, before any
    // message.
    EXPECT_EQ(valor, 4.0);
    QTest::keyClick(&caja, Qt::Key_Return);
    EXPECT_EQ(enter, 0);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              "El Número \"-5\" está Fuera de Rango:\nDebe estar entre 0.00 y 9,999,999,999.99.\n"
              "Se Conserva el Valor Anterior.");
    EXPECT_EQ(caja.text(), "4.00");
    caja.selectAll();
    QTest::keyClicks(&caja, "5");
    QTest::keyClick(&caja, Qt::Key_Return);
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(valor, 5.0);
    // A box emptied by the program shows nothing until the user types.
    caja.Vaciar();
    // Empty to the eye but 0 in the bound variable: text and value differ on purpose here.
    EXPECT_EQ(caja.text(), "");
    EXPECT_EQ(valor, 0.0);
    // Confirming an emptied box succeeds and does not fill in "0.00", so the user still finds it
    // blank.
    EXPECT_TRUE(caja.Confirmar());
    EXPECT_EQ(caja.text(), "");
    pruebas::ReinicieGuion();
}

TEST(OrvToolTip, RegistersAndShowsTitleAndText) {
    QWidget pantalla;
    QWidget boton(&pantalla);
    OrvToolTip tip(&pantalla);
    tip.AgregarHerramienta(&boton, "Texto del botón", "Título");
    // The widget is the key: a second registration takes the place of the first, and one entry is
    // left.
    tip.AgregarHerramienta(&boton, "Otro texto", "Otro");   // replaces
    ASSERT_EQ(tip.Registros().size(), 1u);
    EXPECT_EQ(tip.Registros()[0].Texto, "Otro texto");
    pantalla.show();
    tip.Mostrar(&boton, QPoint(10, 10));
    ASSERT_NE(tip.Ventana(), nullptr);
    EXPECT_TRUE(tip.Ventana()->isVisible());
    tip.LimpiarHerramientas();
    // Clearing the tools hides the tip's window but does not delete it: Ventana() can still be
    // asked.
    EXPECT_FALSE(tip.Ventana()->isVisible());
    EXPECT_TRUE(tip.Registros().empty());
}

TEST(Ventanas, TwipsCursorLockTagsAndColours) {
    const double tpp = TwipsPorPixel();
    // The twips in a pixel depend on the screen, so the check follows the measured ratio: rounding
    // to whole pixels costs up to half a pixel, and the way back may be off by less than one
    // pixel's twips.
    EXPECT_NEAR(Px(1440), 1440 / tpp, 0.5);
    EXPECT_NEAR(Tw(Px(3000)), 3000, tpp);
    if (std::abs(tpp - 15.0) < 1e-9) {
        EXPECT_EQ(Px(15), 1);
        // At 15 twips a pixel, 60, 690, 1500 and 300 are 4, 46, 100 and 20 pixels. On other
        // screens the figures differ, hence the condition.
        EXPECT_EQ(RectTwips(60, 690, 1500, 300), QRect(4, 46, 100, 20));
    }
    // Converting NaN to a whole number is undefined in C++, so a defined 0 is expected.
    EXPECT_EQ(Px(std::numeric_limits<double>::quiet_NaN()), 0);

    // A cursor is already in place, to show that CursorEspera puts back the one it found and does
    // not just clear it.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    {
        CursorEspera espera;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    PunteroNormal();
    // PunteroNormal goes further than the end of the wait: the cross cursor was still in force and
    // it is removed too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QWidget a, b;
    // The lock is a single slot: locking `b` releases `a`, and null releases the last one. Without
    // that release a window would stay without repaints.
    BloquearVentana(&a);
    EXPECT_FALSE(a.updatesEnabled());
    BloquearVentana(&b);   // one window at a time
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_FALSE(b.updatesEnabled());
    BloquearVentana(nullptr);
    EXPECT_TRUE(b.updatesEnabled());
    EXPECT_EQ(VentanaBloqueada(), nullptr);

    AsignarEtiqueta(&a, " Título ");
    // The tag comes back with its outer spaces and accent untouched.
    EXPECT_EQ(Etiqueta(&a), " Título ");
    // Red is in the lowest byte: 0xD6F4FF reads as blue D6, green F4, red FF, the reverse of the
    // usual RGB notation. The next check goes the other way.
    EXPECT_EQ(ColorDesdeValor(0xD6F4FF), QColor(0xFF, 0xF4, 0xD6));
    EXPECT_EQ(ValorDesdeColor(QColor(0xFF, 0xF4, 0xD6)), 0xD6F4FFu);
    // With its top bit set this value is outside the three-byte form above, and it still has to
    // give a usable colour.
    EXPECT_TRUE(ColorDesdeValor(0x80000012).isValid());
}
