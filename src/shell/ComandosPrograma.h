// ComandosPrograma.h — plugs the commands of the other modules (project,
// analysis, catalogue, reports, town networks, repair) into the main
// window's command table.  Each module adds its line here.
#pragma once

namespace orv {
void RegistreComandosPrograma();
}
