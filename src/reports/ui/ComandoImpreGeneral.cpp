// ComandoImpreGeneral.cpp — the openers of "Imprimir" on the screens that
// cannot depend on the reports: the catalogue screens (kinds 3 and 4), the
// branch data screen (kind 5) and the fixtures and fittings screens of a
// branch (kinds 6 and 7).
#include "ComandoImpreGeneral.h"

#include "ImpreGeneral.h"

#include "building/entry/ui/DatosRamales.h"
#include "store/ui/ReporteGeneral.h"

namespace orv {

void RegistreImpreGeneral() {
    AbridorImpreGeneral() = [](QWidget* padre, int tipo) { MostrarImpreGeneral(padre, tipo); };
    PantallasDeRamales().Reportes = [](DatosRamales& datos) { MostrarImpreGeneral(&datos, 5); };
}

}  // namespace orv
