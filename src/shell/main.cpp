// main.cpp — orv-miravel's entry point.  The main window is the start-up
// object; the commands of the other modules are plugged in first.
#include "ComandosPrograma.h"
#include "MenuPrincipal.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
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
