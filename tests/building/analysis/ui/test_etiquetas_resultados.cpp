// Node labels on the building results screen of a small laptop's screen
// (1366 x 768): short, 20 ordinary characters or 20 of the widest letter,
// each drawn whole in the four grids, every column in view as far as the
// screen has room, the window on the screen.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"

#include "BasePantallaAnalisis.h"
#include "ProyectoPrueba.h"
#include "PruebasUi.h"

#include "building/entry/EstadoEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"

#include <QApplication>
#include <functional>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class EtiquetasResultados : public pruebas::BasePantallaAnalisis<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BasePantallaAnalisis::SetUp());
        Entrada().RecalcularAnalisis = false;
        ValoresIniciales(Proyecto(), Resultados());
    }
    // A riser and three branches (one a tee's), its labels named by `e`,
    // loaded as the analysis command loads it.
    void Cargue(const std::function<QString(int)>& e, const QString& nombre) {
        ModeloProyecto m = orv::pruebas::Modelo(4);
        const QByteArray a = e(1).toUtf8(), b = e(2).toUtf8(), c = e(3).toUtf8(), d = e(4).toUtf8(), f = e(5).toUtf8();
        orv::pruebas::Ramal(m, 1, a.constData(), b.constData(), 10, 0);
        orv::pruebas::Ramal(m, 2, b.constData(), c.constData(), 5, 6);
        orv::pruebas::Ramal(m, 3, c.constData(), d.constData(), 4, 3);
        orv::pruebas::Ramal(m, 4, b.constData(), f.constData(), 6, 4);
        m.CotaPiso(3) = 3;
        m.CotaPiso(4) = 6;
        const QString ruta = dir_.filePath(nombre);
        ASSERT_TRUE(orv::pruebas::GuardarProyecto(m, ruta));
        CargueComoElComando(ruta);
    }
};

// Each label of the grid's columns 1 and 2, row by row brought into view
// by the user's Down key, drawn whole in its cell (the cell less the
// painter's 3 pixels left and 4 right), the cell whole in the view.
void RevisaEtiquetas(Spread& s, const QStringList& etiquetas) {
    ASSERT_TRUE(s.isVisible());
    ASSERT_GE(s.MaxRows(), 1);
    s.setFocus();
    s.SetActiveCell(1, 1);
    int vistas = 0;
    for (int f = 1; f <= s.MaxRows(); ++f) {
        if (f > 1) QTest::keyClick(&s, Qt::Key_Down);
        QApplication::processEvents();
        for (int col = 1; col <= 2; ++col) {
            const QString texto = s.GetText(col, f).trimmed();
            if (!etiquetas.contains(texto)) continue;
            ++vistas;
            const QRect celda = s.CellRect(col, f);
            ASSERT_FALSE(celda.isEmpty()) << "fila " << f << " fuera de la vista";
            EXPECT_TRUE(s.viewport()->rect().contains(celda))
                << "columna " << col << " fila " << f << ": " << celda.x() << "+" << celda.width() << " en " << s.viewport()->width();
            const qreal avance = QFontMetricsF(s.CellFont(col, f)).horizontalAdvance(s.GetText(col, f));
            EXPECT_LE(avance, celda.adjusted(3, 1, -4, -2).width())
                << texto.toStdString() << " (columna " << col << ") en " << celda.width() << " píxeles";
        }
    }
    EXPECT_GT(vistas, 0) << "ninguna etiqueta en la tabla";
}

}  // namespace

TEST_F(EtiquetasResultados, CadaTablaMuestraLasEtiquetasEnteras) {
    struct Caso {
        const char* nombre;
        QString (*etiqueta)(int);
    };
    const Caso casos[] = {
        {"cortas", [](int n) { return QStringLiteral("N%1").arg(n); }},
        {"20 ordinarias", [](int n) { return QStringLiteral("APTO-1-COCINA-BANO0%1").arg(n); }},
        {"20 W", [](int n) { return QString(19, QLatin1Char('W')) + QString::number(n); }},
    };
    ASSERT_EQ(Pantalla().width(), 1366) << "la prueba corre en una pantalla de 1366 x 768";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList etiquetas;
        for (int n = 1; n <= 5; ++n) etiquetas << c.etiqueta(n);
        ASSERT_NO_FATAL_FAILURE(Cargue(c.etiqueta, QString::fromUtf8(c.nombre) + QStringLiteral(".plm")));
        AnalisisRed p;
        p.show();
        pruebas::Procese();
        EXPECT_LE(p.frameGeometry().width(), Pantalla().width());
        QTabBar* barra = p.Tab1->Barra();
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab + 1);
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(tab).center());
            pruebas::Procese();
            Spread& s = *p.GridDeTab(tab + 1);
            RevisaEtiquetas(s, etiquetas);
            // A grid the screen can show whole shows every column; a wider
            // one keeps its labels at the left (above) and scrolls numbers.
            const int alrededor = p.frameGeometry().width() - s.viewport()->width();
            if (s.ContentSize().width() - 2 * s.frameWidth() + alrededor <= Pantalla().width()) {
                EXPECT_EQ(s.horizontalScrollBar()->maximum(), 0) << "columnas tras la barra horizontal";
            }
        }
        p.close();
    }
}
