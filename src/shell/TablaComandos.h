// TablaComandos.h — the command table of the main window: every tool with
// its caption and tip, the menus of both network modes, the button bar,
// and which tools each mode shows.  Also the registry through which the
// screens of other modules plug their commands in.
//
// Commands are plugged in by procedure name, before the main window opens:
//
//     orv::RegistreComando("AbrirProyecto", [](orv::MenuPrincipal& m) { ... });
//
// The main window runs the registered function when the user picks a tool
// bound to that procedure (ComandoDeHerramienta).  A procedure nobody
// registered shows a short notice instead.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv {

class MenuPrincipal;

struct DefinicionHerramienta {
    QString Id;
    QString Titulo;
    QString Ayuda;           // tool tip; empty for none
    QString Procedimiento;   // what the tool runs
};
// The tools with an action, in the order of the table.
const std::vector<DefinicionHerramienta>& TablaHerramientas();
const DefinicionHerramienta* BusqueHerramienta(const QString& id);

struct DefinicionMenu {
    QString Id;
    QString Titulo;
    bool Acueducto = false;
    QStringList Elementos;   // tool identifiers, "/" for a separator
};
const std::vector<DefinicionMenu>& MenusPrincipales();
// The button bar, "/" for a separator.
const QStringList& BarraBotones();
// Shown in building mode, hidden in aqueduct mode (the 14 of the switch).
const QStringList& HerramientasEdificacion();
// Hidden at start and in building mode, shown in aqueduct mode (9 tools).
const QStringList& HerramientasAcueducto();
// The two Save As tools, which start disabled.
const QStringList& HerramientasInicialmenteDeshabilitadas();

// ---- commands provided by other modules ----
using AccionComando = std::function<void(MenuPrincipal&)>;
// The procedures the main window expects others to provide.
const QStringList& ProcedimientosExternos();
void RegistreComando(const QString& procedimiento, AccionComando accion);
AccionComando ComandoRegistrado(const QString& procedimiento);
void OlvideComandos();

}  // namespace orv
