// The results screen on a large generated project: the long steps of its
// command (opening the project, the analysis) show a progress dialog that
// names them while they run, and the screen gives back what it held when it
// closes: the memory the program holds after the screen closed is back
// near what it held before the command ran.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"

#include "MemoriaResidente.h"
#include "PruebasUi.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ResultadosAnalisis.h"

#include "../../../../bench/ProyectoGrande.h"

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>


#include <functional>
#include <optional>
#include <vector>

using namespace orv;

namespace {

// Resident memory of the process, in MB.
double Residente() { return static_cast<double>(pruebas::Residente()) / (1024.0 * 1024.0); }

class MemoriaAnalisis : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        EstadoResultados() = EstadoAnalisisRed{};
    }
    void TearDown() override { pruebas::ReinicieGuion(); }

    // A generated project of `ramales` branches, named in the program's
    // model as the results command finds it.
    ModeloProyecto& CargueGenerado(int ramales) {
        archivo.emplace(ramales);
        ModeloProyecto& m = Proyecto();
        m.Archivo.Ruta = archivo->ruta;
        m.Archivo.Titulo = QStringLiteral("grande.plm");
        ValoresIniciales(m, Resultados());
        return m;
    }

    // The results command given in `padre`: `enPantalla` sees the screen
    // once it is shown, and the screen is then closed with "Retorno".
    static void EjecuteYCierre(QWidget* padre, const std::function<void(AnalisisRed&)>& enPantalla) {
        bool mostrada = false;
        Guion().AlMostrar([&](QWidget* w) {
            auto* p = qobject_cast<AnalisisRed*>(w);
            ASSERT_TRUE(p);
            mostrada = true;
            enPantalla(*p);
            QTest::mouseClick(p->LSButton1, Qt::LeftButton);
        });
        EXPECT_TRUE(EjecuteResultadosAnalisis(padre, {}));
        ASSERT_TRUE(mostrada);
    }

    std::optional<banco::Archivo> archivo;
};

}  // namespace

TEST_F(MemoriaAnalisis, ClosingTheResultsScreenGivesBackWhatItHeld) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps what the program frees (its quarantine, the
    // shadow of the freed blocks): the resident size cannot show it given back.
    GTEST_SKIP() << "resident memory is not measurable under AddressSanitizer";
#endif
    const int ramales = 12000;
    ModeloProyecto& m = CargueGenerado(ramales);

    const double antes = Residente();
    double abierta = 0;
    ASSERT_NO_FATAL_FAILURE(EjecuteYCierre(nullptr, [&](AnalisisRed& p) {
        pruebas::Procese();
        EXPECT_EQ(p.Spread4->MaxRows() > 0 ? Proyecto().NumeroRamales : 0, ramales);
        abierta = Residente();
    }));
    const double despues = Residente();
    // The screen is gone, and so is what it held: at most a tenth of what
    // opening it took stays (the file's name and title stay for the main window).
    EXPECT_EQ(EstadoResultados().Pantalla, nullptr);
    EXPECT_EQ(m.Archivo.Titulo, QStringLiteral("grande.plm"));
    EXPECT_TRUE(m.Archivo.Retiene());   // the project file stays held: it is still the current one
    EXPECT_GT(abierta - antes, 40.0) << "antes " << antes << " MB, abierta " << abierta << " MB";
    EXPECT_LT(despues - antes, (abierta - antes) / 10 + 5)
        << "antes " << antes << " MB, abierta " << abierta << " MB, después " << despues << " MB";
}

TEST_F(MemoriaAnalisis, LongStepsShowAProgressDialogNamingThem) {
    CargueGenerado(6000);

    // Whatever progress dialog is on screen whenever the program lets the
    // windows repaint.
    QStringList vistos;
    QTimer sonda;
    sonda.setInterval(0);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !vistos.contains(d->labelText()))
                vistos << d->labelText();
    });
    sonda.start();
    ASSERT_NO_FATAL_FAILURE(EjecuteYCierre(nullptr, [&](AnalisisRed&) {
        sonda.stop();
        // No progress dialog is left over the screen.
        for (QWidget* t : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(t) && t->isVisible());
    }));
    EXPECT_EQ(vistos, QStringList({QStringLiteral("Abriendo el proyecto..."), QStringLiteral("Analizando la red...")}));
}

// "Analizando la red..." is no still picture: while the chain runs its
// dialog is painted again as the bar moves, and it sits centred on the
// window the command was given in (the results screen is not on screen
// yet, so it cannot be the place).
TEST_F(MemoriaAnalisis, AnalysisDialogMovesOverTheWindowClickedIn) {
    CargueGenerado(6000);

    QWidget principal;
    principal.setGeometry(380, 240, 900, 620);
    principal.show();
    QApplication::setActiveWindow(&principal);
    pruebas::Procese();

    // Whenever the program lets the windows repaint: the analysis dialog's
    // picture (kept when it differs from the one before) and its place.
    std::vector<QImage> dibujos;
    std::vector<QPoint> centros;
    QTimer sonda;
    sonda.setInterval(0);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (!d || !d->isVisible() || d->labelText() != QStringLiteral("Analizando la red...")) continue;
            const QImage dibujo = d->grab().toImage();
            if (dibujos.empty() || dibujo != dibujos.back()) dibujos.push_back(dibujo);
            centros.push_back(d->frameGeometry().center());
        }
    });
    sonda.start();
    ASSERT_NO_FATAL_FAILURE(EjecuteYCierre(&principal, [&](AnalisisRed&) { sonda.stop(); }));
    EXPECT_GE(dibujos.size(), 3u) << "the dialog was painted the same all along";
    ASSERT_FALSE(centros.empty());
    const QPoint centro = principal.frameGeometry().center();
    for (const QPoint& c : centros) EXPECT_LE((c - centro).manhattanLength(), 2) << c.x() << "," << c.y();
}
