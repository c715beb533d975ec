// Node labels on the town network's branch-length dialog, data and results
// screens, on a small laptop's screen (1366 x 768): short, ordinary ones,
// and up to the longest a network takes in the widest letter, each read
// whole.
#include "DatosAcueductoPrueba.h"

#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/LongitudTramosAcu.h"
#include "platform/BaseDatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

TEST_F(DatosAcueductoPrueba, ElDialogoDeLongitudesMuestraCadaEtiquetaEntera) {
    struct Caso {
        const char* nombre;
        QString i, j;
    };
    const Caso casos[] = {
        {"cortas", QStringLiteral("A1"), QStringLiteral("B2")},
        {"24 ordinarias", QStringLiteral("TANQUE ELEVADO SECTOR LO"), QStringLiteral("APTO-1-COCINA-BANO01-NOR")},
        {"24 W", QString(24, QLatin1Char('W')), QString(24, QLatin1Char('M'))},
        {"34 ordinarias", QStringLiteral("TANQUE ELEVADO SECTOR LOS GUARITOS"), QStringLiteral("CRUCE AVENIDA BOLIVAR CON CALLE 5")},
        {"255 W", QString(255, QLatin1Char('W')), QString(255, QLatin1Char('M'))},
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
        EXPECT_LE(l.frameGeometry().height(), Pantalla().height());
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
            const QRect enVentana(s.viewport()->mapTo(&l, celda.topLeft()), celda.size());
            EXPECT_TRUE(l.rect().contains(enVentana))
                << "columna " << col << ": " << enVentana.x() << "+" << enVentana.width() << " en una ventana de " << l.width();
            // Each line the cell shows within its room, the lines within
            // the row, and no character left out.
            const QString texto = s.GetText(col, 1);
            const QStringList lineas = s.LineasMostradas(col, 1);
            QString junto = lineas.join(QString()), entero = texto;
            junto.remove(QLatin1Char(' '));
            entero.remove(QLatin1Char(' '));
            EXPECT_EQ(junto, entero) << "columna " << col;
            const QFontMetricsF fm(s.CellFont(col, 1));
            const QRect zona = celda.adjusted(3, 1, -4, -2);
            for (const QString& linea : lineas)
                EXPECT_LE(fm.horizontalAdvance(linea), zona.width())
                    << linea.toStdString() << " (columna " << col << ") en " << celda.width() << " píxeles";
            EXPECT_LE(lineas.size() * fm.lineSpacing(), zona.height() + 0.5)
                << lineas.size() << " líneas (columna " << col << ") en " << celda.height() << " píxeles";
        }
        Guion().Mensaje(0);   // the data screen closes without saving
        d.close();
    }
}

namespace {

// Every label cell of the grid's column `col`, row by row brought into
// view by the user's Down key, drawn whole in its cell (the cell less the
// painter's 3 pixels left and 4 right) and the cell whole in the view.
void RevisaColumnaEtiquetas(Spread& s, int col) {
    ASSERT_TRUE(s.isVisible());
    ASSERT_GE(s.MaxRows(), 1);
    s.setFocus();
    s.SetActiveCell(col, 1);
    for (int f = 1; f <= s.MaxRows(); ++f) {
        if (f > 1) QTest::keyClick(&s, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(s.ActiveRow(), f);
        const QRect celda = s.CellRect(col, f);
        ASSERT_FALSE(celda.isEmpty()) << "fila " << f << " fuera de la vista";
        EXPECT_TRUE(s.viewport()->rect().contains(celda))
            << "columna " << col << " fila " << f << ": " << celda.x() << "+" << celda.width() << " en " << s.viewport()->width();
        const QString texto = s.GetText(col, f);
        const qreal avance = QFontMetricsF(s.CellFont(col, f)).horizontalAdvance(texto);
        EXPECT_LE(avance, celda.adjusted(3, 1, -4, -2).width())
            << texto.toStdString() << " (columna " << col << ") en " << celda.width() << " píxeles";
    }
}

// Every node of the network file `copia` labelled anew: the n-th label
// met, `etiqueta(n)`.
void Reetiquete(const QString& copia, QString (*etiqueta)(int)) {
    Conexion con;
    ASSERT_TRUE(con.Abrir(copia));
    QHash<QString, QString> nuevo;
    auto nueva = [&](const QString& viejo) {
        if (!nuevo.contains(viejo)) nuevo.insert(viejo, etiqueta(static_cast<int>(nuevo.size()) + 1));
        return nuevo.value(viejo);
    };
    Recordset t;
    ASSERT_TRUE(t.Abrir(con, QStringLiteral("SELECT Numero, Inicio, Final FROM Tramos")));
    std::vector<std::tuple<int, QString, QString>> tramos;
    for (; !t.Eof(); t.MoveNext())
        tramos.emplace_back(t.Campo(0).toInt(), t.Campo(1).toString().trimmed(), t.Campo(2).toString().trimmed());
    t.Cerrar();
    for (const auto& [n, i, j] : tramos)
        ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE Tramos SET Inicio = ?1, Final = ?2 WHERE Numero = ?3"),
                                 {nueva(i), nueva(j), n}));
    Recordset k;
    ASSERT_TRUE(k.Abrir(con, QStringLiteral("SELECT Numero, Nodos FROM Nodos")));
    std::vector<std::pair<int, QString>> nodos;
    for (; !k.Eof(); k.MoveNext()) nodos.emplace_back(k.Campo(0).toInt(), k.Campo(1).toString().trimmed());
    k.Cerrar();
    for (const auto& [n, v] : nodos)
        ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE Nodos SET Nodos = ?1 WHERE Numero = ?2"), {nueva(v), n}));
}

// Every data cell of the grid's columns `cols` reads whole: brought into
// the view by the grid's own bars, each line it shows within the room the
// painter gives it (the cell less 3 pixels left and 4 right), its lines
// within the row's height, no character of its text left out, and each
// line seen whole under the headers at some place of the vertical bar (a
// row taller than the view, a node where many tramos of 255-character
// labels meet, is read by scrolling through it).  Rows taller than the
// view are counted in `*altas`.
void RevisaCeldasEnteras(Spread& s, std::initializer_list<int> cols, int* altas = nullptr) {
    ASSERT_TRUE(s.isVisible());
    ASSERT_GE(s.MaxRows(), 1);
    QScrollBar* h = s.horizontalScrollBar();
    QScrollBar* v = s.verticalScrollBar();
    int encabezados = 0;
    for (int i = 0; i < s.ColHeaderRows(); ++i) encabezados += s.RowHeightPixels(FilaEncabezado + i);
    int fallos = 0;
    for (int f = 1; f <= s.MaxRows() && fallos < 5; ++f) {
        if (altas && s.RowHeightPixels(f) > s.viewport()->height() - encabezados) ++*altas;
        for (int c : cols) {
            if (s.ColHidden(c)) continue;
            SCOPED_TRACE("columna " + std::to_string(c) + " fila " + std::to_string(f));
            // Across: the row on top, the horizontal bar moved until the
            // cell is whole between the view's sides.
            s.SetTopRow(f);
            int x = 0;
            for (; x <= h->maximum(); ++x) {
                h->setValue(x);
                const QRect r = s.CellRect(c, f);
                if (!r.isEmpty() && r.left() >= 0 && r.right() <= s.viewport()->rect().right()) break;
            }
            if (x > h->maximum()) {
                h->setValue(0);
                const QRect r = s.CellRect(c, f);
                ADD_FAILURE() << "no bar brings the cell whole across the view: at the left it is " << r.x() << " "
                              << r.width() << " wide, the view " << s.viewport()->width();
                ++fallos;
                continue;
            }
            // Down: every place of the vertical bar, and the part of the
            // cell's room each shows, from the room's top.
            const QRect celda = s.CellRect(c, f);
            const QRect zona = celda.adjusted(3, 1, -4, -2);
            std::vector<std::pair<int, int>> vistas;
            for (int y = 0; y <= v->maximum(); ++y) {
                v->setValue(y);
                const QRect r = s.CellRect(c, f);
                if (r.isEmpty()) continue;
                const QRect z = r.adjusted(3, 1, -4, -2);
                const int arriba = std::max(z.top(), encabezados), abajo = std::min(z.bottom() + 1, s.viewport()->height());
                if (abajo > arriba) vistas.emplace_back(arriba - z.top(), abajo - z.top());
            }
            const QString texto = s.GetText(c, f);
            const QStringList lineas = s.LineasMostradas(c, f);
            QString junto = lineas.join(QString()), entero = texto;
            junto.remove(QLatin1Char(' '));
            entero.remove(QLatin1Char(' '));
            EXPECT_EQ(junto, entero);
            const QFontMetricsF fm(s.CellFont(c, f));
            for (const QString& l : lineas) {
                if (fm.horizontalAdvance(l) <= zona.width()) continue;
                ADD_FAILURE() << "\"" << l.toStdString() << "\" needs " << fm.horizontalAdvance(l) << " px in "
                              << zona.width();
                ++fallos;
            }
            const double alto = lineas.size() * fm.lineSpacing();
            EXPECT_LE(alto, zona.height() + 0.5) << lineas.size() << " lines";
            // Where the painter puts the lines in the room.
            const int alinV = s.VAlign(c, f);
            const double inicio = alinV == AlinArriba ? 0.0 : (alinV == AlinAbajo ? zona.height() - alto : (zona.height() - alto) / 2);
            for (qsizetype i = 0; i < lineas.size(); ++i) {
                const double a = inicio + static_cast<double>(i) * fm.lineSpacing(), b = a + fm.lineSpacing();
                const bool vista = std::any_of(vistas.begin(), vistas.end(),
                                               [&](const auto& w) { return w.first <= a + 0.5 && b - 0.5 <= w.second; });
                if (vista) continue;
                ADD_FAILURE() << "line " << i + 1 << " of " << lineas.size() << " (" << a << " to " << b
                              << " px down a " << zona.height() << "-pixel cell) never seen whole in a view "
                              << s.viewport()->height() << " px high, headers " << encabezados;
                ++fallos;
                break;
            }
        }
    }
    v->setValue(0);
    h->setValue(0);
}

}  // namespace

// The town data screen's tramos and nodes, and the results screen's, on a
// network labelled as towns are (34 ordinary characters) and with the
// longest label a network takes (255 of the widest letter): every label,
// the tramos that meet at each node and every number read whole, in view
// or brought there by the grid's bars.
TEST_F(DatosAcueductoPrueba, CadaValorDeLasPantallasDeLaRedSeLeeEntero) {
    struct Caso {
        const char* nombre;
        QString (*etiqueta)(int);
        bool altas;   // rows taller than the view expected
    };
    const Caso casos[] = {
        {"34 ordinarias", [](int n) { return QStringLiteral("CRUCE AVENIDA BOLIVAR CON CALLE %1").arg(n, 2, 10, QLatin1Char('0')); }, false},
        {"255 W", [](int n) { return QString(252, QLatin1Char('W')) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }, true},
    };
    ASSERT_EQ(Pantalla().width(), 1366) << "la prueba corre en una pantalla de 1366 x 768";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int altas = 0;
        const QString copia = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("largas.acu"));
        ASSERT_NO_FATAL_FAILURE(Reetiquete(copia, c.etiqueta));
        ModeloAcueducto& red = CargueRed(copia);
        {
            SCOPED_TRACE("Datos de los Nodos");
            DatosAcueducto d(nullptr, red);
            d.show();
            QApplication::processEvents();
            EXPECT_LE(d.frameGeometry().width(), Pantalla().width());
            QTest::mouseClick(d.Siguiente, Qt::LeftButton);
            QApplication::processEvents();
            RevisaCeldasEnteras(*d.Spread1, {1, 2, 3, 4, 5, 6});
            QTest::mouseClick(d.Siguiente, Qt::LeftButton);
            QApplication::processEvents();
            RevisaCeldasEnteras(*d.Spread2, {1, 2, 3, 4, 5, 6}, &altas);
            d.close();
        }
        {
            SCOPED_TRACE("Resultados del Análisis");
            AnalisisACU a(nullptr, red);
            ASSERT_EQ(red.ErrorCalculo, 0) << red.MensajeErrorCalculo.toStdString();
            a.show();
            QApplication::processEvents();
            EXPECT_LE(a.frameGeometry().width(), Pantalla().width());
            RevisaCeldasEnteras(*a.Spread1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
            QTabBar* barra = a.Tab1->Barra();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
            QApplication::processEvents();
            RevisaCeldasEnteras(*a.Spread2, {1, 2, 3, 4, 5, 6, 7, 8}, &altas);
            // The current node's label above the grid, whole in its box and
            // the box in the window.
            ASSERT_TRUE(a.LNodo->isVisible());
            const QStringList lineas = a.LNodo->text().split(QLatin1Char('\n'));
            QString junto = lineas.join(QString()), entero = a.Spread2->GetText(1, a.Spread2->ActiveRow()).trimmed();
            junto.remove(QLatin1Char(' '));
            entero.remove(QLatin1Char(' '));
            EXPECT_EQ(junto, entero);
            const QFontMetricsF fm(a.LNodo->font());
            const QRect caja = a.LNodo->contentsRect();
            for (const QString& l : lineas) EXPECT_LE(fm.horizontalAdvance(l), caja.width()) << l.toStdString();
            EXPECT_LE(lineas.size() * fm.lineSpacing(), caja.height() + 0.5) << lineas.size() << " lines";
            EXPECT_TRUE(a.rect().contains(QRect(a.LNodo->mapTo(&a, caja.topLeft()), caja.size())))
                << a.LNodo->mapTo(&a, caja.topLeft()).x() << "+" << caja.width() << " in " << a.width();
            a.close();
        }
        // Only the longest labels make a row taller than the view; the
        // longest do, and it is read by scrolling through it.
        if (c.altas) EXPECT_GT(altas, 0);
        else EXPECT_EQ(altas, 0);
    }
}

// The results screen of a network whose every label is short, 24 ordinary
// characters or 24 of the widest letter: the tramos' ends and the nodes
// whole in their grids, the node's label above them whole, every column
// in view as far as the screen has room, the window on the screen.
TEST_F(DatosAcueductoPrueba, LaPantallaDeResultadosMuestraCadaEtiquetaEntera) {
    struct Caso {
        const char* nombre;
        QString (*etiqueta)(int);
    };
    const Caso casos[] = {
        {"cortas", [](int n) { return QStringLiteral("N%1").arg(n); }},
        {"24 ordinarias", [](int n) { return QStringLiteral("ESTACION-BOMBEO-NORTE-%1").arg(n, 2, 10, QLatin1Char('0')); }},
        {"24 W", [](int n) { return QString(22, QLatin1Char('W')) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }},
    };
    ASSERT_EQ(Pantalla().width(), 1366) << "la prueba corre en una pantalla de 1366 x 768";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString copia = carpeta.Copia(QStringLiteral("Maturin.orv"), QString::fromUtf8(c.nombre) + QStringLiteral(".acu"));
        ASSERT_NO_FATAL_FAILURE(Reetiquete(copia, c.etiqueta));
        ModeloAcueducto& red = CargueRed(copia);
        AnalisisACU a(nullptr, red);
        ASSERT_EQ(red.ErrorCalculo, 0) << red.MensajeErrorCalculo.toStdString();
        a.show();
        QApplication::processEvents();
        EXPECT_LE(a.frameGeometry().width(), Pantalla().width());
        RevisaColumnaEtiquetas(*a.Spread1, 1);
        RevisaColumnaEtiquetas(*a.Spread1, 2);
        // Every column in view, the window widened for it; where the
        // screen has no room for them all (two labels of 24 W), the window
        // as wide as the screen lets it.
        auto enVista = [&](Spread& s) {
            if (s.ContentSize().width() + 64 + 20 <= Pantalla().width())
                EXPECT_EQ(s.horizontalScrollBar()->maximum(), 0) << "columnas tras la barra horizontal" << s.width() << "x" << s.height() << " content " << s.ContentSize().width() << "x" << s.ContentSize().height() << " vp " << s.viewport()->width() << "x" << s.viewport()->height() << " vbar " << s.verticalScrollBar()->isVisible() << " max " << s.verticalScrollBar()->maximum();
            else
                EXPECT_GE(a.frameGeometry().width(), Pantalla().width() - 64);
        };
        enVista(*a.Spread1);
        // The node page, by a click on its tab; each node's label above.
        QTabBar* barra = a.Tab1->Barra();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        QApplication::processEvents();
        ASSERT_TRUE(a.Spread2->isVisible());
        RevisaColumnaEtiquetas(*a.Spread2, 1);
        enVista(*a.Spread2);
        ASSERT_TRUE(a.LNodo->isVisible());
        EXPECT_EQ(a.LNodo->text(), a.Spread2->GetText(1, a.Spread2->MaxRows()));
        EXPECT_LE(QFontMetricsF(a.LNodo->font()).horizontalAdvance(a.LNodo->text()), a.LNodo->contentsRect().width())
            << a.LNodo->text().toStdString();
        a.close();
    }
}
