// ArranquePrograma.cpp — the program's start around its application object.
#include "ArranquePrograma.h"

#include "platform/ui/Dialogos.h"

#include "platform/Textos.h"

#include <QApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>

#include <pthread.h>

namespace orv {

namespace {

// The threads Qt's own helpers may take at once on a desktop: the window
// system's reader, the message bus the accessibility bridge talks through,
// and the painter's worker (see PintorConSuHilo).
constexpr int kHilosAyudantes = 3;

pthread_mutex_t gSalida = PTHREAD_MUTEX_INITIALIZER;

void* EspereSalida(void*) {
    ::pthread_mutex_lock(&gSalida);
    ::pthread_mutex_unlock(&gSalida);
    return nullptr;
}

// Whether the helpers' threads can be had, all at once, as Qt takes them:
// an account at (or near) its process limit, or a thread stack larger than
// the address space left, gives fewer, and Qt would then wait for ever on
// work that no thread takes.  The error of the first thread refused, 0
// when all could be had.
int SinHilos() {
    ::pthread_mutex_lock(&gSalida);
    pthread_t hilos[kHilosAyudantes];
    int creados = 0;
    int error = 0;
    while (creados < kHilosAyudantes && (error = ::pthread_create(&hilos[creados], nullptr, EspereSalida, nullptr)) == 0)
        ++creados;
    ::pthread_mutex_unlock(&gSalida);
    for (int i = 0; i < creados; ++i) ::pthread_join(hilos[i], nullptr);
    return error;
}

// The painter shares a large fill among the threads of Qt's global pool and
// waits for them; a pool thread the system refused later would leave that
// wait with no end.  One thread, started now and kept for the whole run,
// takes all of that work, and the pool never asks for another.  False when
// the system did not give it.
bool PintorConSuHilo() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    const auto empezado = std::make_shared<QSemaphore>();
    pool->start([empezado] { empezado->release(); });
    // A thread the system gave runs its first task at once; one it refused
    // never does.
    return empezado->tryAcquire(1, 10000);
}

}  // namespace

int NoPuedeIniciarse(int error) {
    const QByteArray texto =
        (QStringLiteral("Orv-Miravel no puede iniciarse: el sistema no le permite crear un hilo de ejecución (") +
         TextoErrorSistema(error) +
         QStringLiteral("). La cuenta llegó a su límite de procesos, o la pila de un hilo no cabe en la memoria "
                        "que le queda. Cierre otros programas o pida que se aumenten esos límites, e intente de nuevo.\n"))
            .toUtf8();
    std::fputs(texto.constData(), stderr);
    return 1;
}

int PrepareProceso() {
    // A file grown past the account's file-size limit fails its write with
    // EFBIG, which every writer reports and survives; the signal the system
    // would also send ends the program on the spot, with all not saved.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const int error = SinHilos()) return error;
    // The menu bar is a widget of the window, never the desktop's global
    // menu (see MenuPrincipal).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    return 0;
}

bool PrepareAplicacion() {
    if (!PintorConSuHilo()) return false;
    // Qt has set the C library's locale from the desktop; the program reads
    // and writes its numbers without it, and the writers that call a library
    // printing through it set the C form for themselves.  As a second guard,
    // the C library's numbers keep the C form for the whole run.  The user's
    // separators come from QLocale (ElEntorno), which this leaves alone.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Orv-Miravel"));
    QApplication::setOrganizationName(QStringLiteral("Orv Software"));
    // Qt's own dialogs and menus speak Spanish like the rest of the program.
    InstaleTraduccionQt();
    return true;
}

}  // namespace orv
