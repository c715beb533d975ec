// ComandosCatalogo.cpp — the catalogue commands of the main window and the
// catalogue openers of the branch screens.
#include "ComandosCatalogo.h"

#include "catalogue/CapturaCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"

namespace orv {

// Registers two menu commands that open the catalogue for maintenance with no capture target, and
// sets two openers that pass the caller's target on to the same MuestreCatalogo.
void RegistreComandosCatalogo() {
    RegistreComando(QStringLiteral("BDPiezas"), [](MenuPrincipal& menu) {
        // Cleared before the screen opens, so a value left by earlier work doesn't carry into
        // maintenance; the openers below leave it alone.
        Estado().CatalogoDesdeRamal = 0;
        MuestreCatalogo(TablaCatalogo::Piezas, &menu, nullptr);
    });
    RegistreComando(QStringLiteral("BDConexiones"), [](MenuPrincipal& menu) {
        Estado().CatalogoDesdeRamal = 0;
        MuestreCatalogo(TablaCatalogo::Conexiones, &menu, nullptr);
    });
    AbridorCatalogoPiezas() = [](QWidget* padre, DestinoCapturaCatalogo* destino) {
        MuestreCatalogo(TablaCatalogo::Piezas, padre, destino);
    };
    AbridorCatalogoConexiones() = [](QWidget* padre, DestinoCapturaCatalogo* destino) {
        MuestreCatalogo(TablaCatalogo::Conexiones, padre, destino);
    };
}

}  // namespace orv
