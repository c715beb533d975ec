// hijo_fotos_sin_hilos.cpp — the catalogue screen as the program shows it
// with no thread to be had, run as a child of its test (test_fotos_sin_hilos):
// arguments: the data folder holding BDatos/BD_Piezas_Conexiones.mdb, the
// number of rows whose pictures are looked at, and "costura" when the
// platform's thread system is to refuse every thread, or "sistema" when the
// system itself is to refuse every thread from the start of the screen on
// (the parent gives each thread a stack of gigabytes; once the painter's
// thread is taken, as the program takes it at its start, the address space
// is bounded below another such stack).  Shows
// the screen, turns its event loop until no picture waits (a bounded number
// of turns), prints the colour drawn at the middle of each picture cell
// ("fila N: #rrggbb"), closes the screen with Escape, prints "cerrada" and
// returns from main: its test sees whether the process then ends.
#include "SistemaHilosPrueba.h"

#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/BaseDatosCatalogo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <optional>

#include <sys/resource.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 4) return 2;
    std::optional<orv::pruebas::SistemaHilosPrueba> ninguno;
    if (a[3] == QLatin1String("costura")) ninguno.emplace(0);
    if (a[3] == QLatin1String("sistema")) {
        // The painter's thread, as main takes it.
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        pool->setMaxThreadCount(1);
        const auto empezado = std::make_shared<QSemaphore>();
        pool->start([empezado] { empezado->release(); });
        empezado->acquire();
        // Room for what the screen allocates, none for another thread's stack.
        QFile estado(QStringLiteral("/proc/self/status"));
        if (!estado.open(QIODevice::ReadOnly)) return 5;
        rlim_t usado = 0;
        for (const QByteArray& linea : estado.readAll().split('\n'))
            if (linea.startsWith("VmSize:")) usado = linea.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        struct rlimit pila {};
        if (usado == 0 || ::getrlimit(RLIMIT_STACK, &pila) != 0 || pila.rlim_cur < (rlim_t{2} << 30)) return 5;
        const rlimit memoria{usado + (rlim_t{1} << 30), usado + (rlim_t{1} << 30)};
        if (::setrlimit(RLIMIT_AS, &memoria) != 0) return 5;
    }
    // Every question of the screen is counted, never shown.
    orv::Guion().Estricto = true;
    orv::Entorno& e = orv::ElEntorno();
    e.DirectorioDatos = a[1];
    e.DirectorioTemporales = QDir(a[1]).filePath(QStringLiteral("Temporales"));
    e.SeparadorDecimal = QLatin1Char('.');
    e.SeparadorMiles = QLatin1Char(',');
    orv::EstadoBasesDatos bases;
    orv::AbrirBaseCatalogo(bases, QDir(a[1]).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb")));
    orv::AbrirTablaPiezas(bases);
    orv::AbrirTablaConexiones(bases);
    {
        orv::BDPiezas p(nullptr, nullptr, bases);
        p.show();
        if (!QTest::qWaitForWindowExposed(&p)) return 4;
        for (int vuelta = 0; vuelta < 300; ++vuelta) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (orv::LectorFotos::Pendientes() == 0) {
                QCoreApplication::processEvents();
                if (orv::LectorFotos::Pendientes() == 0) break;
            }
        }
        orv::Spread& s = *p.Spread1;
        s.viewport()->repaint();
        const QImage vista = s.viewport()->grab().toImage();
        for (int fila = 1; fila <= a[2].toInt(); ++fila)
            std::printf("fila %d: %s\n", fila, qPrintable(vista.pixelColor(s.CellRect(2, fila).center()).name()));
        QTest::keyClick(&p, Qt::Key_Escape);
        QCoreApplication::processEvents();
        std::printf("%s\n", p.isVisible() ? "abierta" : "cerrada");
        std::fflush(stdout);
        orv::Guion().Estricto = false;
    }
    bases.TablaPiezas.Cerrar();
    bases.TablaConexiones.Cerrar();
    bases.BaseCatalogo.Cerrar();
    return 0;
}
