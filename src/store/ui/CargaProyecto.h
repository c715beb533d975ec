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

// The project file the user chose in an "Abrir" becomes the current file
// of `archivo` (ArchivoAbierto::Elija): one whose companions are refused is
// told under "Abrir Proyecto..." and changes nothing.  True when chosen.
bool ElijaProyecto(ArchivoAbierto& archivo, const QString& ruta);

struct ResultadosAnalisis;

// A screen's "Abrir": the project the user chose is read whole into a model
// of its own before the one shown is let go.  It is chosen as ElijaProyecto
// chooses it, then it is loaded as CargueProyecto loads it.  Only a file
// that reads takes the place of `modelo` (every caption follows its file),
// and `resultados` are erased; a file refused changes nothing: the current
// project, its file held, its edits and its results stay.  True when the
// chosen project is the current one.
bool CargueProyectoElegido(ModeloProyecto& modelo, ResultadosAnalisis& resultados, const QString& ruta);

// SalvarProyecto under a progress dialog "Salvando el proyecto...": the
// same result and reason (*modificadoPorOtro as SalvarProyecto sets it).
bool GuardeProyecto(ModeloProyecto& modelo, QString* error, bool* modificadoPorOtro = nullptr);

}  // namespace orv
