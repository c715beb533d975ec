// Node labels on the town network's branch-length dialog, on a small
// laptop's screen (1366 x 768): short, 24 ordinary characters or 24 of the
// widest letter, each shown whole.
#include "DatosAcueductoPrueba.h"

#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/LongitudTramosAcu.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>

using namespace orv;
using namespace orv::prueba;

TEST_F(DatosAcueductoPrueba, ElDialogoDeLongitudesMuestraCadaEtiquetaEntera) {
    struct Caso {
        const char* nombre;
        QString i, j;
    };
    const Caso casos[] = {
        {"cortas", QStringLiteral("A1"), QStringLiteral("B2")},
        {"24 ordinarias", QStringLiteral("TANQUE ELEVADO SECTOR LO"), QStringLiteral("APTO-1-COCINA-BANO01-NOR")},
        {"24 W", QString(24, QLatin1Char('W')), QString(24, QLatin1Char('M'))},
    };
    ASSERT_EQ(Pantalla().width(), 1366) << "la prueba corre en una pantalla de 1366 x 768";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m->InicioTramo[3] = c.i;
        m->FinalTramo[3] = c.j;
        DatosAcueducto d;
        d.Spread1->SetActiveCell(3, 3);
        LongitudTramosAcu l(d);
        l.show();
        QApplication::processEvents();
        EXPECT_LE(l.frameGeometry().width(), Pantalla().width());
        Spread& s = *l.Spread1;
        ASSERT_EQ(s.GetText(2, 1), c.i);
        ASSERT_EQ(s.GetText(3, 1), c.j);
        // Stepped away by the dialog's bar and back.
        l.VScroll1->setFocus();
        QTest::keyClick(l.VScroll1, Qt::Key_Down);
        QTest::keyClick(l.VScroll1, Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(s.GetText(2, 1), c.i);
        EXPECT_EQ(s.horizontalScrollBar()->maximum(), 0) << "columnas tras la barra horizontal";
        for (int col = 1; col <= 4; ++col) {
            const QRect celda = s.CellRect(col, 1);
            ASSERT_FALSE(celda.isEmpty()) << "columna " << col << " fuera de la vista";
            EXPECT_TRUE(s.viewport()->rect().contains(celda))
                << "columna " << col << ": " << celda.x() << "+" << celda.width() << " en " << s.viewport()->width();
            const QString texto = s.GetText(col, 1);
            const qreal avance = QFontMetricsF(s.CellFont(col, 1)).horizontalAdvance(texto);
            EXPECT_LE(avance, celda.adjusted(3, 1, -4, -2).width())
                << texto.toStdString() << " (columna " << col << ") en " << celda.width() << " píxeles";
        }
        Guion().Mensaje(0);   // the data screen closes without saving
        d.close();
    }
}
