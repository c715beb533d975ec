// PruebasUi.cpp — gtest main for widget tests: a QApplication on the
// offscreen platform and a strict dialog script, so no test can wait on a
// window nobody answers and no document is really opened.
#include "PruebasUi.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>
#include <QDir>
#include <QEvent>

#include <gtest/gtest.h>

namespace orv::pruebas {

void ReinicieGuion() {
    GuionDialogos& g = Guion();
    g.Reiniciar();
    g.Estricto = true;
    g.InterceptarEscritorio = true;
    g.EscritorioSinProgramas = false;
}

void Captura(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

void Procese(int milisegundos) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (t.elapsed() < milisegundos);
}

}  // namespace orv::pruebas

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orv::pruebas::ReinicieGuion();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
