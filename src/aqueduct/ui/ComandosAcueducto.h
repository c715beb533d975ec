// ComandosAcueducto.h — the main window's commands on town-network files
// (*.acu) in aqueduct mode: New, Open, Modify, Analysis, Save As and Delete.
// A network file is worked on in place; the current network is
// ElAcueducto().Archivo (its path, its title and the connection that holds
// it from the moment it becomes current until another network becomes
// current or the file is deleted: store/ArchivoAbierto.h; an empty title
// means none), independent of the current building project.
//
// RegistreComandosAcueducto() plugs them into the main window's command
// table: "ACUNuevoProyecto", "ACUAbrirProyecto", "ACUModificarProyecto",
// "ACUResultados", "SalvarComoACU" and "EliminarProyectosACU" (the branch
// of the shared Delete command that runs in aqueduct mode).
#pragma once

#include <QString>

namespace orv {

class Conexion;
class MenuPrincipal;

void ACUNuevoProyecto(MenuPrincipal& m);
void ACUAbrirProyecto(MenuPrincipal& m);
void ACUModificarProyecto(MenuPrincipal& m);
void ACUResultados(MenuPrincipal& m);
void SalvarComoACU(MenuPrincipal& m);
void EliminarProyectosACU(MenuPrincipal& m);

void RegistreComandosAcueducto();

// Main window captions in aqueduct mode: while working on a network, and
// after its results screen closed.
QString TituloPrincipalAcueducto(const QString& tituloArchivo);
QString TituloPrincipalResultadosAcu(const QString& tituloArchivo);

}  // namespace orv
