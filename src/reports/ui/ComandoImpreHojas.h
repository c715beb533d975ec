// ComandoImpreHojas.h — plugs the work sheets' screen into the main
// window's command table.
#pragma once

namespace orv {

void RegistreComandoImpreHojas();

}  // namespace orv
