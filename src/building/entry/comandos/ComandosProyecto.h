// ComandosProyecto.h — the main window's commands on building project files
// (*.plm): New, Open, Modify, Save As and Delete.  A project file is worked
// on in place; the current project is Proyecto().Archivo.Ruta and its
// title Proyecto().Archivo.Titulo (an empty title means none).
//
// RegistreComandosProyecto() plugs them into the main window's command
// table by procedure name.  Delete is shared with the town networks: in
// aqueduct mode it runs the procedure registered as "EliminarProyectosACU"
// (the network module's branch, which deletes *.acu files).  The questions
// both kinds ask are in store/ui/MensajesProyecto.h.
#pragma once

namespace orv {

class MenuPrincipal;

void NuevoProyecto(MenuPrincipal& m);
void AbrirProyecto(MenuPrincipal& m);
void ModificarProyecto(MenuPrincipal& m);
void EliminarProyectos(MenuPrincipal& m);
void SalvarComo(MenuPrincipal& m);

void RegistreComandosProyecto();

}  // namespace orv
