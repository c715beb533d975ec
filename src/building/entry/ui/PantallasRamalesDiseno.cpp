// PantallasRamalesDiseno.cpp — the data screen's "Diseño" and "Longitudes".
#include "PantallasRamalesDiseno.h"

#include "CambiarOpcionDiseno.h"
#include "DatosRamales.h"
#include "LongitudTramosR.h"

#include "platform/ui/Dialogos.h"

namespace orv {

// Stores two callbacks in the shared PantallasDeRamales() table; each builds its dialog as a local
// for the data screen it receives and runs it modally, so the dialog is gone when the call
// returns.
void RegistrePantallasDisenoLongitudes() {
    PantallasDeRamales().Diseno = [](DatosRamales& datos) {
        CambiarOpcionDiseno dialogo(&datos);
        EjecutarModal(dialogo);
    };
    PantallasDeRamales().Longitudes = [](DatosRamales& datos) {
        LongitudTramosR dialogo(datos);
        EjecutarModal(dialogo);
    };
}

}  // namespace orv
