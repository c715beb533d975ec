// MenuBanco.h — the main window of a bench's child, started as the program
// starts it, on a data folder and a documents folder of its own.
#pragma once

#include "platform/Entorno.h"
#include "shell/MenuPrincipal.h"

#include "MenuPrueba.h"
#include "ProcesoNuevo.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace orv::banco {

struct MenuBanco {
    QTemporaryDir base, documentos;
    std::unique_ptr<MenuPrincipal> menu;

    MenuBanco() {
        AnoteCarpeta(base);
        AnoteCarpeta(documentos);
        menu = pruebas::AbraMenuPrincipal(base.path(), documentos.path());
        menu->show();
        QApplication::processEvents();
        ElEntorno().TextoEdicion = QStringLiteral("2024");
    }
    ~MenuBanco() {
        OlvideCarpeta(base);
        OlvideCarpeta(documentos);
    }
};

}  // namespace orv::banco
