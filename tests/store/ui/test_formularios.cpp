// Tool-tips handed to the tip control, screen placing and grid column fitting.
#include "PruebasUi.h"

#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace orv;

// Checks the helpers that prepare a screen: handing its tool-tips to one tip control, sizing and
// placing a window, and widening a grid column. AsigneToolTips reads the shared help settings,
// corrects those out of range in place, copies them to the control and then registers each widget
// that has a tip text. The settings are therefore reset at both ends of the test.
TEST(AsigneToolTips, TitlesTextsAndCorrections) {
    General2017& a = AjustesAyuda();
    a = General2017();
    a.TamanoLetraAyuda = 7;
    a.ColorFondoAyuda = 0;
    a.ColorLetraAyuda = 0x0000FF;
    a.AyudaTradicional = true;
    a.AyudaCentrada = true;

    QWidget pantalla;
    const struct {
        const char* nombre;
        const char* tag;
        const char* tip;
        bool registrado;
        const char* titulo;
    } casos[] = {
        {"b1", " Abrir ", " Abrir un Proyecto ", true, "Abrir"},
        {"b2", "Tab0 algo", "Texto", true, ""},
        {"b3", "", "Sin título", true, ""},
        {"b4", "Título", "    ", false, ""},
        {"b5", "Título", "", false, ""},
    };
    for (const auto& c : casos) {
        auto* b = new QPushButton(&pantalla);
        b->setObjectName(c.nombre);
        AsignarEtiqueta(b, c.tag);
        b->setToolTip(c.tip);
    }
    OrvToolTip tip(&pantalla);
    AsigneToolTips(&pantalla, &tip);
    // Size 7 is out of range and goes back to 0, which the control shows as 10; further down, 4 is
    // kept and shown as 14.
    EXPECT_EQ(a.TamanoLetraAyuda, 0);
    EXPECT_EQ(tip.TamanoLetra, 10);
    EXPECT_EQ(a.ColorFondoAyuda, 0xEAFFFFu);
    // The settings hold colours as blue, green, red: 0xEAFFFF is red FF, green FF, blue EA, and
    // 0x0000FF is pure red.
    EXPECT_EQ(tip.ColorFondo, QColor(0xFF, 0xFF, 0xEA));
    EXPECT_EQ(tip.ColorLetra, QColor(0xFF, 0, 0));
    EXPECT_EQ(tip.Estilo, 0);
    EXPECT_TRUE(tip.Centrado);
    for (const auto& c : casos) {
        auto* b = pantalla.findChild<QPushButton*>(c.nombre);
        const OrvToolTip::Registro* r = tip.RegistroDe(b);
        EXPECT_EQ(r != nullptr, c.registrado) << c.nombre;
        if (r) {
            EXPECT_EQ(r->Titulo, c.titulo) << c.nombre;
            EXPECT_EQ(r->Texto, c.tip) << c.nombre;   // untrimmed
            // The widget's own tip is emptied once registered, so that Qt does not show a second
            // one beside the control's.
            EXPECT_TRUE(b->toolTip().isEmpty()) << c.nombre;
        } else {
            EXPECT_EQ(b->toolTip(), c.tip) << c.nombre;   // keeps its own text
        }
    }
    a.TamanoLetraAyuda = 4;
    a.AyudaTradicional = false;
    AsigneToolTips(&pantalla, &tip);
    EXPECT_EQ(tip.TamanoLetra, 14);
    EXPECT_EQ(tip.Estilo, 1);
    a = General2017();
}

// With both flags true the size is a share of the screen and the window is centred; with both
// false the 100 by 80 stays. State 0 is normal and 2 maximized.
TEST(ColoquePantallaFormulario, CentredNormalSizeAndTheGivenState) {
    QWidget w;
    ColoquePantallaFormulario(&w, 0, 0.5, 0.25, true, true);
    const QRect d = Pantalla();
    EXPECT_EQ(w.width(), static_cast<int>(d.width() * 0.5));
    EXPECT_EQ(w.height(), static_cast<int>(d.height() * 0.25));
    EXPECT_EQ(w.x(), d.left() + (d.width() - w.width()) / 2);
    EXPECT_EQ(w.windowState(), Qt::WindowNoState);
    QWidget m;
    m.resize(100, 80);
    ColoquePantallaFormulario(&m, 2, 0.9, 0.9, false, false);
    EXPECT_EQ(m.size(), QSize(100, 80));
    EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
}

TEST(AjusteColumnaSpread, WidensOnlyWhenTheGridHasRoom) {
    EXPECT_EQ(AnchoColumnaAjustada(500, 600, 80, 7), 80);       // columns wider than the grid
    EXPECT_EQ(AnchoColumnaAjustada(600, 600, 80, 7), 80);
    // The 100 pixels left over, less 3.35 times 20, widen the column from 80 to 113.
    EXPECT_EQ(AnchoColumnaAjustada(700, 600, 80, 20), 80 + 100 - 67);   // 3.35 units of 20 px
    QStandardItemModel modelo(3, 3);
    QTableView t;
    t.setModel(&modelo);
    t.resize(600, 200);
    for (int c = 0; c < 3; ++c) t.setColumnWidth(c, 100);
    // A visible row header would take part of the 600 pixels that the three columns of 100 leave
    // free.
    t.verticalHeader()->hide();
    AjusteColumnaSpread(&t, 2);
    EXPECT_GT(t.columnWidth(2), 100);
    AjusteColumnaSpread(&t, 99);   // no such column: nothing happens
}
