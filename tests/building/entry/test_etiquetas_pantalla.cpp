// Node labels on the branch screens of a small laptop's screen (1366 x 768):
// the branch-length dialog and the fixtures and fittings screens show every
// label whole, short, 20 ordinary characters or 20 of the widest letter,
// and the entries grid keeps every column in view.
#include "AyudaEntrada.h"
#include "EntradasRamalesPrueba.h"
#include "PruebasUi.h"

#include "building/entry/ui/CambiarOpcionDiseno.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/LongitudTramosR.h"
#include "building/entry/ui/PiezasRamales.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Ventanas.h"

#include <QFontMetricsF>
#include <QScrollBar>

using namespace orv;
using orv::pruebas::EntradasRamales;

namespace {

struct CasoEtiqueta {
    const char* nombre;
    QString i, j;
};

const std::vector<CasoEtiqueta>& Casos() {
    static const std::vector<CasoEtiqueta> casos = {
        {"cortas", QStringLiteral("N1"), QStringLiteral("N2")},
        {"20 ordinarias", QStringLiteral("APTO-1-COCINA-BANO01"), QStringLiteral("TANQUE ELEVADO NORTE")},
        {"20 W", QString(20, QLatin1Char('W')), QString(20, QLatin1Char('M'))},
    };
    return casos;
}

// Every cell of the row lies whole in the grid's view, its text within the
// room the painter gives it (the cell less 3 pixels left and 4 right), and
// the grid scrolls no column sideways.
void RevisaFila(Spread& s, int fila, int desde, int hasta) {
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(s.horizontalScrollBar()->maximum(), 0) << "columnas tras la barra horizontal";
    for (int c = desde; c <= hasta; ++c) {
        const QRect celda = s.CellRect(c, fila);
        ASSERT_FALSE(celda.isEmpty()) << "columna " << c << " fuera de la vista";
        EXPECT_TRUE(s.viewport()->rect().contains(celda))
            << "columna " << c << ": " << celda.x() << "+" << celda.width() << " en " << s.viewport()->width();
        const QString texto = s.GetText(c, fila);
        const qreal avance = QFontMetricsF(s.CellFont(c, fila)).horizontalAdvance(texto);
        EXPECT_LE(avance, celda.adjusted(3, 1, -4, -2).width())
            << texto.toStdString() << " (columna " << c << ") en " << celda.width() << " píxeles";
    }
}

// Branches 1 to n of the project labelled after the case, each label
// numbered within the 20 characters a label holds.
void EtiqueteLosRamales(const CasoEtiqueta& caso, int n) {
    ModeloProyecto& m = Proyecto();
    for (int i = 1; i <= n; ++i) {
        m.NodoI(i) = caso.i.left(18) + QString::number(i);
        m.NodoJ(i) = caso.j.left(18) + QString::number(i + 1);
    }
}

// The window lies whole on the screen.
void RevisaVentana(QWidget& w) {
    const QRect pantalla = Pantalla();
    ASSERT_EQ(pantalla.width(), 1366) << "la prueba corre en una pantalla de 1366 x 768";
    EXPECT_LE(w.frameGeometry().width(), pantalla.width());
}

}  // namespace

TEST_F(EntradasRamales, TheBranchLengthDialogShowsEveryLabelWhole) {
    for (const CasoEtiqueta& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        Modelo(3);
        ModeloProyecto& m = Proyecto();
        m.NodoI(2) = caso.i;
        m.NodoJ(2) = caso.j;
        auto datos = std::make_unique<DatosRamales>();
        datos->show();
        datos->MostrarTab2();
        datos->Spread1->SetActiveCell(1, 2);
        QApplication::processEvents();
        {
            LongitudTramosR d(*datos);
            d.show();
            QApplication::processEvents();
            RevisaVentana(d);
            ASSERT_EQ(d.Spread1->GetText(2, 1), caso.i);
            ASSERT_EQ(d.Spread1->GetText(3, 1), caso.j);
            RevisaFila(*d.Spread1, 1, 1, 4);
            // Stepped to a branch of short labels and back, by the dialog's bar.
            d.VScroll1->setFocus();
            QTest::keyClick(d.VScroll1, Qt::Key_Up);
            QTest::keyClick(d.VScroll1, Qt::Key_Down);
            QApplication::processEvents();
            ASSERT_EQ(d.Spread1->GetText(2, 1), caso.i);
            RevisaFila(*d.Spread1, 1, 1, 4);
        }
        PantallasDeRamales().Longitudes = nullptr;
    }
}

// Opened as the program opens it (its minimum set for its title) on a
// branch of short labels, made as narrow as it lets itself be, and stepped
// by its bar to one of long labels: the window grows with the label
// columns, every heading and the length whole.
TEST_F(EntradasRamales, TheBranchLengthDialogGrowsWhenSteppedToLongLabels) {
    for (const CasoEtiqueta& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        Modelo(3);
        ModeloProyecto& m = Proyecto();
        m.NodoI(2) = caso.i;
        m.NodoJ(2) = caso.j;
        m.LongitudReal(2) = 2.0;
        auto datos = std::make_unique<DatosRamales>();
        datos->show();
        datos->MostrarTab2();
        datos->Spread1->SetActiveCell(1, 3);
        QApplication::processEvents();
        {
            LongitudTramosR d(*datos);
            AnchoSegunTitulo(&d);
            d.show();
            QApplication::processEvents();
            // As narrow as it lets itself be made on the short labels.
            d.resize(d.minimumSize());
            QApplication::processEvents();
            d.VScroll1->setFocus();
            QTest::keyClick(d.VScroll1, Qt::Key_Up);
            QApplication::processEvents();
            ASSERT_EQ(d.Spread1->GetText(2, 1), caso.i);
            // The grid whole inside everything it sits in, the window included.
            for (const QWidget* p = d.Spread1->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
                EXPECT_TRUE(QRect(p->mapTo(&d, QPoint(0, 0)), p->size())
                                .contains(QRect(d.Spread1->mapTo(&d, QPoint(0, 0)), d.Spread1->size())))
                    << "the grid, " << d.Spread1->width() << " px, cut by " << p->metaObject()->className() << " of "
                    << p->width() << " px";
            RevisaVentana(d);
            RevisaFila(*d.Spread1, 0, 1, 4);
            RevisaFila(*d.Spread1, 1, 1, 4);
            EXPECT_TRUE(d.Spread1->GetText(4, 1).startsWith(QLatin1Char('2'))) << d.Spread1->GetText(4, 1).toStdString();
        }
        PantallasDeRamales().Longitudes = nullptr;
    }
}

TEST_F(EntradasRamales, TheEntriesGridKeepsEveryColumnInViewBesideLongLabels) {
    for (const CasoEtiqueta& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        Modelo(5);
        EtiqueteLosRamales(caso, 5);
        auto revise = [](PantallaEntradasRamal& p, const char* nombre) {
            SCOPED_TRACE(nombre);
            RevisaVentana(p);
            Spread& r = *p.Spread2;
            for (int f = 1; f <= r.MaxRows(); ++f) {
                r.SetTopRow(f);
                QApplication::processEvents();
                RevisaFila(r, f, 1, 2);
            }
            Spread& s = *p.Spread1;
            ASSERT_GE(s.MaxRows(), 1);
            for (int f = 0; f <= 1; ++f) {
                // The headings and the first entry, every column whole.
                for (int c = 1; c <= s.MaxCols(); ++c) {
                    const QRect celda = s.CellRect(c, f);
                    ASSERT_FALSE(celda.isEmpty()) << "columna " << c << " fuera de la vista";
                    EXPECT_TRUE(s.viewport()->rect().contains(celda))
                        << "columna " << c << " fila " << f << ": " << celda.x() << "+" << celda.width() << " en "
                        << s.viewport()->width();
                }
            }
            EXPECT_EQ(s.horizontalScrollBar()->maximum(), 0) << "columnas tras la barra horizontal";
        };
        {
            auto p = Abra<PiezasRamales>(5);
            revise(*p, "PiezasRamales");
        }
        {
            auto p = Abra<ConexionesRamales>(5);
            revise(*p, "ConexionesRamales");
        }
    }
}

// "Cambiar Globalmente": every branch's labels whole beside its design
// option, no column behind a sideways bar, the window on the screen.
TEST_F(EntradasRamales, TheDesignOptionDialogShowsEveryLabelWhole) {
    for (const CasoEtiqueta& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        Modelo(5);
        EtiqueteLosRamales(caso, 5);
        CambiarOpcionDiseno d(nullptr);
        d.show();
        QApplication::processEvents();
        RevisaVentana(d);
        Spread& s = *d.Spread1;
        ASSERT_EQ(s.MaxRows(), 5);
        // Down the rows by the user's keys.
        s.setFocus();
        for (int f = 1; f <= s.MaxRows(); ++f) {
            if (f > 1) QTest::keyClick(&s, Qt::Key_Down);
            QApplication::processEvents();
            ASSERT_EQ(s.GetText(2, f), Proyecto().NodoI(f));
            RevisaFila(s, f, 1, 4);
        }
    }
}
