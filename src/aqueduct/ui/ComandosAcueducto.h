// ComandosAcueducto.h — the main window's commands on town-network files
// (*.acu) in aqueduct mode: New, Open, Modify, Analysis, Save As and Delete.
// A network file is worked on in place; the current network is
// ElAcueducto().ArchivoAcueducto and its title TituloArchivoAcueducto (an
// empty title means none), independent of the current building project.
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

// The current network's file, held open from the moment a command read it
// until another network becomes current or the file is deleted, so that
// Save As still has it whole when another program moves or deletes it
// (store/GeneralADO.h, RetieneArchivo).
Conexion& BaseAcueducto();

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
