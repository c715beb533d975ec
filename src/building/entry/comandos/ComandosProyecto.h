// ComandosProyecto.h — the main window's commands on building project files
// (*.plm): New, Open, Modify, Save As and Delete.  A project file is worked
// on in place; the current project is Proyecto().ArchivoProyecto and its
// title Proyecto().TituloArchivoProyecto (an empty title means none).
//
// RegistreComandosProyecto() plugs them into the main window's command
// table by procedure name.  Delete is shared with the town networks: in
// aqueduct mode it runs the procedure registered as "EliminarProyectosACU"
// (the network module's branch, which deletes *.acu files).
#pragma once

#include <QString>

namespace orv {

class MenuPrincipal;

void NuevoProyecto(MenuPrincipal& m);
void AbrirProyecto(MenuPrincipal& m);
void ModificarProyecto(MenuPrincipal& m);
void EliminarProyectos(MenuPrincipal& m);
void SalvarComo(MenuPrincipal& m);

void RegistreComandosProyecto();

// Texts of the questions, built with the chosen title.
QString MensajeEliminarProyecto1(const QString& titulo);
QString MensajeEliminarProyecto2(const QString& titulo);
QString MensajeMismoNombre(const QString& actual, const QString& elegido);

}  // namespace orv
