// main.cpp — orv-miravel's entry point.  The main window is the start-up
// object; the commands of the other modules are plugged in first.
#include "ComandosPrograma.h"
#include "MenuPrincipal.h"

#include "platform/ui/Dialogos.h"

#include "platform/Textos.h"

#include <QApplication>

#include <cerrno>
#include <clocale>
#include <cstdio>

#include <pthread.h>

namespace {

void* SinTrabajo(void*) { return nullptr; }

// Whether a thread can be had, as the window system's reader and the
// drawing of the window need them: an account at its process limit, or a
// thread stack larger than the address space left, gives none, and Qt would
// then wait for ever on work that no thread takes.  The error, 0 when one
// could be had.
int SinHilos() {
    pthread_t hilo;
    const int error = ::pthread_create(&hilo, nullptr, SinTrabajo, nullptr);
    if (error == 0) ::pthread_join(hilo, nullptr);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    // Said before anything is drawn, on the standard error (nothing can be
    // drawn without a thread): why the program does not start.
    if (const int error = SinHilos()) {
        const QByteArray texto =
            (QStringLiteral("Orv-Miravel no puede iniciarse: el sistema no le permite crear un hilo de ejecución (") +
             orv::TextoErrorSistema(error) +
             QStringLiteral("). La cuenta llegó a su límite de procesos, o la pila de un hilo no cabe en la memoria "
                            "que le queda. Cierre otros programas o pida que se aumenten esos límites, e intente de nuevo.\n"))
                .toUtf8();
        std::fputs(texto.constData(), stderr);
        return 1;
    }
    // The menu bar is a widget of the window, never the desktop's global
    // menu (see MenuPrincipal).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // Qt has set the C library's locale from the desktop; the program reads
    // and writes its numbers without it, and the writers that call a library
    // printing through it set the C form for themselves.  As a second guard,
    // the C library's numbers keep the C form for the whole run.  The user's
    // separators come from QLocale (ElEntorno), which this leaves alone.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Orv-Miravel"));
    QApplication::setOrganizationName(QStringLiteral("Orv Software"));
    // Qt's own dialogs and menus speak Spanish like the rest of the program.
    orv::InstaleTraduccionQt();
    orv::RegistreComandosPrograma();
    orv::MenuPrincipal menu(orv::ParametrosArranque::DelSistema());
    menu.show();
    return app.exec();
}
