// MenuPrueba.h — the program's main window for the tests and benchmarks
// that drive its commands: started as the program starts it, on a data
// folder and a documents folder of their own, the command table holding
// only the commands a test registers.
#pragma once

#include "PruebasUi.h"

#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ModeloProyecto.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace orv::pruebas {

// The main window as the program starts it on `base` (the per-user data
// location) and `documentos`, numbers read and written in the C locale.
inline std::unique_ptr<MenuPrincipal> AbraMenuPrincipal(const QString& base, const QString& documentos) {
    ParametrosArranque par;
    par.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    par.CarpetaBase = base;
    par.CarpetaDocumentos = documentos;
    par.Localidad = QLocale::c();
    return std::make_unique<MenuPrincipal>(par);
}

// What puts a group of the program's commands in the command table
// (RegistreComandosProyecto and its like).
using RegistroComandos = void (*)();

// Before a main-window test: the dialog script cleared, the command table
// holding only the commands `registros` register, a blank project with no
// file, building mode.
inline void PrepareComandos(const std::vector<RegistroComandos>& registros) {
    ReinicieGuion();
    OlvideComandos();
    for (const RegistroComandos registre : registros) registre();
    ValoresIniciales();
    Proyecto().Archivo.Titulo.clear();
    Proyecto().Archivo.Ruta.clear();
    Estado().ModoRed = 0;
}

// The main window of a test on `base` and `documentos` (shown when
// `mostrar`), with whatever its start-up asked cleared from the script.
inline std::unique_ptr<MenuPrincipal> MenuDePrueba(const QString& base, const QString& documentos,
                                                   bool mostrar = false) {
    auto menu = AbraMenuPrincipal(base, documentos);
    if (mostrar) menu->show();
    ReinicieGuion();
    return menu;
}

// After it: the project blank again, the window closed, the command table
// and the script emptied.
inline void TermineComandos(std::unique_ptr<MenuPrincipal>& menu) {
    ValoresIniciales();
    menu.reset();
    OlvideComandos();
    ReinicieGuion();
}

// A fixture for the tests of the main window's commands: each test finds
// the window `m` started on folders of its own (`base_`, `documentos_`),
// with the commands of `registros` in the table, on a blank project.
class PruebaMenu : public ::testing::Test {
protected:
    explicit PruebaMenu(std::initializer_list<RegistroComandos> registros) : registros_(registros) {}

    // Without its folders the window would start on the current folder:
    // the test stops there (a fixture built on this one returns from its
    // own SetUp when HasFatalFailure()).
    void SetUp() override {
        ASSERT_TRUE(base_.isValid()) << "no temporary folder: " << base_.errorString().toStdString();
        ASSERT_TRUE(documentos_.isValid()) << "no temporary folder: " << documentos_.errorString().toStdString();
        PrepareComandos(registros_);
        m = MenuDePrueba(base_.path(), documentos_.path());
    }
    void TearDown() override { TermineComandos(m); }

    QTemporaryDir base_, documentos_;
    std::unique_ptr<MenuPrincipal> m;

private:
    std::vector<RegistroComandos> registros_;
};

}  // namespace orv::pruebas
