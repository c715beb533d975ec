// CargaProyecto.h — opening and loading the current building project for a
// screen, with the user told when the file cannot be used.
#pragma once

#include "store/ModeloProyecto.h"

namespace orv {

// AbrirBaseProyecto and LeerProyecto on the model's file, under a progress
// dialog "Abriendo el proyecto...".  When the file is
// refused (not a database, not a project, views or triggers on its tables,
// too many branches, values out of range) the reason is shown under "Abrir
// Proyecto..." and the result is false: the model is then a new project and
// its connection closed, and the caller opens no screen.
bool CargueProyecto(ModeloProyecto& modelo);

}  // namespace orv
