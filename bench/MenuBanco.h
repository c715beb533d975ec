// MenuBanco.h — the main window of a bench's child, started as the program
// starts it, on a data folder and a documents folder of its own.
#pragma once

#include "platform/Entorno.h"
#include "shell/MenuPrincipal.h"

#include "ProcesoNuevo.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace orv::banco {

struct MenuBanco {
    QTemporaryDir base, documentos;
    std::unique_ptr<MenuPrincipal> menu;

    MenuBanco() {
        AnoteCarpeta(base);
        AnoteCarpeta(documentos);
        ParametrosArranque par;
        par.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        par.CarpetaBase = base.path();
        par.CarpetaDocumentos = documentos.path();
        par.Localidad = QLocale::c();
        menu = std::make_unique<MenuPrincipal>(par);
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
