// ComandoImpreGeneral.h — plugs the general report screen into the
// catalogue screens and the building data screens at start-up.
#pragma once

namespace orv {

void RegistreImpreGeneral();

}  // namespace orv
