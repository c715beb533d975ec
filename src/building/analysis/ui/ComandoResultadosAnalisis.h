// ComandoResultadosAnalisis.h — the main window's analysis command: choose
// a project when none is current, reset the model, load the file, check the
// branch numbering (stopping with its message), show AnalisisRed modally
// and close the project file when it returns.
#pragma once

#include <functional>

class QWidget;

namespace orv {

// (The procedure "ResultadosAnalisis" of the command table; the type of the
// results has that name.)  `abrirProyecto` is the main window's Open command, run when there is no
// current project.  Returns true when the results screen was shown.
bool EjecuteResultadosAnalisis(QWidget* ventanaPrincipal, const std::function<void()>& abrirProyecto);

// Plugs "ResultadosAnalisis" into the main window's command table.
void RegistreComandoResultadosAnalisis();

}  // namespace orv
