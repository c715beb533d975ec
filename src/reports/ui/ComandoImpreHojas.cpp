// ComandoImpreHojas.cpp — the main window's command "ImpreHojas": the work
// sheets' screen in the window's network mode.
#include "ComandoImpreHojas.h"

#include "ImpreHojas.h"

#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"

namespace orv {

void RegistreComandoImpreHojas() {
    RegistreComando(QStringLiteral("ImpreHojas"), [](MenuPrincipal& m) { EjecuteImpreHojas(&m, Estado().ModoRed); });
}

}  // namespace orv
