// The progress dialog of a long step: where it shows, that its picture
// follows the step's reports, and that it takes no input meanwhile.
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/Progreso.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orv;

namespace {

// A window the user works in, on screen and active, away from the corner.
std::unique_ptr<QWidget> VentanaActiva(const QRect& donde) {
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(QStringLiteral("principal"));
    w->setGeometry(donde);
    w->show();
    QApplication::setActiveWindow(w.get());
    w->activateWindow();
    pruebas::Procese();
    return w;
}

QPoint Centro(const QWidget* w) { return w->frameGeometry().center(); }

}  // namespace

// The dialog is centred on the window the step started from: its own
// parent when that is on screen, else the window the user is in (a screen
// still being built, not shown yet, is no place to centre on).
TEST(ProgresoEspera, SeCentraSobreLaVentanaVisibleDeLaQueParteElPaso) {
    const auto principal = VentanaActiva(QRect(420, 260, 640, 480));
    struct Caso {
        const char* nombre;
        bool padreVisible;
        bool conPadre;
    };
    for (const Caso& c : {Caso{"parent not shown yet", false, true}, Caso{"no parent", false, false},
                          Caso{"parent on screen", true, true}}) {
        SCOPED_TRACE(c.nombre);
        QWidget padre;   // a screen being built
        padre.setGeometry(40, 30, 300, 200);
        if (c.padreVisible) {
            padre.show();
            pruebas::Procese();
        }
        ProgresoEspera progreso(QStringLiteral("Analizando la red..."), c.conPadre ? &padre : nullptr);
        QProgressDialog* d = progreso.Dialogo();
        ASSERT_TRUE(d->isVisible());
        const QWidget* sobre = c.padreVisible ? static_cast<QWidget*>(&padre) : principal.get();
        const QPoint diferencia = Centro(d) - Centro(sobre);
        EXPECT_LE(diferencia.manhattanLength(), 2)
            << "dialog at " << d->x() << "," << d->y() << " size " << d->width() << "x" << d->height();
        // The corner where a window without window manager lands is not it.
        EXPECT_NE(d->pos(), QPoint(0, 0));
    }
}

// Each report that moves the bar shows in the dialog's picture; a key
// pressed meanwhile neither closes the dialog nor stops the step.
TEST(ProgresoEspera, ElDibujoSigueLosAvisosYNoTomaTeclas) {
    const auto principal = VentanaActiva(QRect(200, 150, 700, 500));
    ProgresoEspera progreso(QStringLiteral("Analizando la red..."), principal.get());
    QProgressDialog* d = progreso.Dialogo();
    const AvisoProgreso aviso = progreso.Aviso();
    std::vector<QImage> dibujos;
    for (int hecho : {0, 3, 7, 10}) {
        aviso(hecho, 10);
        QTest::qWait(120);   // past the shortest time between two repaints
        dibujos.push_back(d->grab().toImage());
    }
    for (std::size_t k = 1; k < dibujos.size(); ++k) EXPECT_NE(dibujos[k], dibujos[k - 1]) << "report " << k;
    auto* barra = d->findChild<QProgressBar*>();
    ASSERT_TRUE(barra);
    EXPECT_EQ(barra->value(), barra->maximum());

    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    pruebas::Procese();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->wasCanceled());
}

// A long step that goes forward by a thousandth of its work at a time (a
// page of a report of a few hundred, a row block, a picture): each report
// the dialog shows changes what the eye sees of the bar (its drawn length
// at its width, or its text), on the dialog's own bar and on a wider one,
// until the step is done and the bar reads full.  A smaller scale keeps
// its whole per cents.
TEST(ProgresoEspera, CadaMilesimaDelPasoSeVeEnLaBarra) {
    const auto principal = VentanaActiva(QRect(200, 150, 700, 500));
    ProgresoEspera progreso(QStringLiteral("Exportando el reporte..."), principal.get());
    QProgressDialog* d = progreso.Dialogo();
    auto* barra = d->findChild<QProgressBar*>();
    ASSERT_TRUE(barra);
    for (int ancho : {0, 900}) {
        SCOPED_TRACE(ancho);
        if (ancho > 0) d->resize(ancho, d->height());
        pruebas::Procese();
        ASSERT_GT(barra->width(), 200);
        AvanceEnBarra avance(barra);
        {
            const int total = 3000, paso = 3;   // three units of work to a thousandth
            avance.Muestre(0, total, true);
            VistaBarra antes = VistaDeBarra(barra);
            EXPECT_FALSE(antes.ocupada);
            int quietos = 0;
            for (int hecho = paso; hecho <= total; hecho += paso) {
                avance.Muestre(hecho, total, true);
                const VistaBarra ahora = VistaDeBarra(barra);
                if (ahora == antes) ++quietos;
                antes = ahora;
            }
            EXPECT_EQ(quietos, 0) << "de 1000 avances, sin cambio a la vista";
            EXPECT_EQ(barra->value(), barra->maximum());
            EXPECT_EQ(barra->text(), QStringLiteral("100") + ElEntorno().SeparadorDecimal + QStringLiteral("00%"));
        }
    }
    QProgressBar pequena;
    pequena.resize(300, 20);
    const QString coma = ElEntorno().SeparadorDecimal;
    for (const auto& [escala, texto] : {std::pair{100, QStringLiteral("73%")}, std::pair{1000, QStringLiteral("73") + coma + "4%"},
                                        std::pair{10000, QStringLiteral("73") + coma + "40%"}}) {
        AvanceEnBarra en(&pequena, escala);
        en.Muestre(734, 1000, true);
        EXPECT_EQ(pequena.text(), texto) << escala;
    }
    AvanceEnBarra porCiento(&pequena, 100);
    porCiento.Muestre(0, 0, true);   // a busy bar: no length, no text
    EXPECT_TRUE(VistaDeBarra(&pequena).ocupada);
    EXPECT_TRUE(pequena.text().isEmpty());
}

// A step of stages: the count only goes forward, from nothing to the whole,
// whatever each stage reports inside its own share.
TEST(EtapasProgreso, ElAvanceVaDeCeroAlTotalSinRetroceder) {
    std::vector<std::pair<qint64, qint64>> oidos;
    const EtapasProgreso etapas([&](qint64 h, qint64 t) { oidos.emplace_back(h, t); }, {1, 3, 0, 2});
    etapas.Avance(0);
    const AvisoProgreso segunda = etapas.De(1);
    for (int fila = 0; fila <= 9; ++fila) segunda(fila, 9);
    etapas.De(2)(5, 5);          // a stage of no weight
    etapas.Avance(3, 20, 10);    // more than the whole of a stage stays in it
    etapas.Avance(7);            // no such stage
    etapas.Termine();
    ASSERT_FALSE(oidos.empty());
    EXPECT_EQ(oidos.front().first, 0);
    for (std::size_t k = 1; k < oidos.size(); ++k) {
        EXPECT_EQ(oidos[k].second, oidos[0].second);
        EXPECT_GE(oidos[k].first, oidos[k - 1].first) << "report " << k;
    }
    EXPECT_EQ(oidos.back().first, oidos.back().second);
    // The second stage covers its share of the whole: from 1/6 to 4/6.
    EXPECT_EQ(oidos[1].first * 6, oidos[1].second);
    EXPECT_EQ(oidos[10].first * 6, oidos[10].second * 4);
    // Nobody listening: nothing to call, and no callback for the stages.
    const EtapasProgreso mudas({}, {1, 2});
    EXPECT_FALSE(mudas.De(0));
    mudas.Avance(0, 1, 2);
    mudas.Termine();
}
