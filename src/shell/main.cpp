// orv-miravel: the program's entry point.  The main window is the start-up
// object; the commands of the other modules are plugged in first.
#include "ComandosPrograma.h"
#include "MenuPrincipal.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orv-Miravel"));
    QApplication::setOrganizationName(QStringLiteral("Orv Software"));
    // Qt's own dialogs and menus speak Spanish like the rest of the program.
    orv::InstaleTraduccionQt();
    orv::RegistreComandosPrograma();
    orv::MenuPrincipal menu(orv::ParametrosArranque::DelSistema());
    menu.show();
    return app.exec();
}
