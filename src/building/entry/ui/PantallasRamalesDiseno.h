// PantallasRamalesDiseno.h — plugs the design-option and branch-length
// dialogs into the data screen's "Diseño" and "Longitudes" buttons.
#pragma once

namespace orv {
void RegistrePantallasDisenoLongitudes();
}
