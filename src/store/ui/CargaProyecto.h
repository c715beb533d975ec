// CargaProyecto.h — opening and loading the current building project for a
// screen, with the user told when the file cannot be used; saving it with
// its progress shown.
#pragma once

#include "store/ModeloProyecto.h"

namespace orv {

// AbrirBaseProyecto and LeerProyecto on the model's file, under a progress
// dialog "Abriendo el proyecto...".  When the file is
// refused (not a database, not a project, views or triggers on its tables,
// too many branches, values out of range) the reason is shown under "Abrir
// Proyecto..." and the result is false: the model is then a new project and
// its connection closed, and the caller opens no screen.  A file that loads
// with values kept at their reset value (an option outside its choices, a
// line quantity outside 0..32767) is told so under the same heading.
bool CargueProyecto(ModeloProyecto& modelo);

// SalvarProyecto under a progress dialog "Salvando el proyecto...": the
// same result and reason (*modificadoPorOtro as SalvarProyecto sets it).
bool GuardeProyecto(ModeloProyecto& modelo, QString* error, bool* modificadoPorOtro = nullptr);

}  // namespace orv
