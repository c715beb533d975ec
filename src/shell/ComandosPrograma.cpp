// ComandosPrograma.cpp — the commands of the other modules, by procedure
// name (see TablaComandos.h for the names the main window expects).
#include "ComandosPrograma.h"

#include "TablaComandos.h"

#include "aqueduct/ui/ComandosAcueducto.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/Computos.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/PantallasRamalesDiseno.h"
#include "reports/ui/ComandoImpreGeneral.h"
#include "reports/ui/ComandoImpreHojas.h"
#include "shell/mantenimiento/Compactar1.h"
#include "catalogue/comandos/ComandosCatalogo.h"

namespace orv {

void RegistreComandosPrograma() {
    // Each module registers its procedures here, for example:
    //   RegistreComando("AbrirProyecto", [](MenuPrincipal& m) { AbrirProyecto(m); });
    RegistreComandoResultadosAnalisis();
    RegistreComandosProyecto();
    RegistreComandosAcueducto();
    RegistreComandosTanqueComputos();
    RegistreCompactar1();
    RegistrePantallasDisenoLongitudes();
    RegistreComandosCatalogo();
    RegistreComandoImpreHojas();
    RegistreImpreGeneral();
}

}  // namespace orv
