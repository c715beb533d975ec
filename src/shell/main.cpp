// main.cpp — orv-miravel's entry point.  The main window is the start-up
// object; the commands of the other modules are plugged in first.
#include "ArranquePrograma.h"
#include "ComandosPrograma.h"
#include "MenuPrincipal.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (const int error = orv::PrepareProceso()) return orv::NoPuedeIniciarse(error);
    QApplication app(argc, argv);
    if (!orv::PrepareAplicacion()) {
        // Ended here: the pool would wait at the exit for the task its
        // refused thread never ran.
        orv::NoPuedeIniciarse(EAGAIN);
        std::fflush(stderr);
        std::_Exit(1);
    }
    orv::RegistreComandosPrograma();
    orv::MenuPrincipal menu(orv::ParametrosArranque::DelSistema());
    menu.show();
    return app.exec();
}
