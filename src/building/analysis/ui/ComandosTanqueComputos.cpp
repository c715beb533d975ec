// ComandosTanqueComputos.cpp — the main window's tank and take-off commands,
// and the results screen's "Listado".
#include "AnalisisRed.h"
#include "Computos.h"
#include "EstadoAnalisisRed.h"
#include "Hidroneumatico.h"
#include "InformeAnalisis.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/Ventanas.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ui/CargaProyecto.h"

#include <QFileInfo>

namespace orv {

namespace {

void PidaProyecto(MenuPrincipal& menu) {
    if (AccionComando abrir = ComandoRegistrado(QStringLiteral("AbrirProyecto"))) {
        abrir(menu);
        return;
    }
    const std::optional<QString> ruta =
        PedirArchivoAbrir(&menu, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.plm|*.plm"),
                          ElEntorno().DirectorioDatos + QStringLiteral("/Proyectos"));
    if (!ruta || !ElijaProyecto(Proyecto().Archivo, *ruta)) return;
    menu.EscribaTituloEdificacion();
}

void ComputosRed(MenuPrincipal& menu) {
    ModeloProyecto& m = Proyecto();
    if (m.Archivo.Titulo.trimmed().isEmpty()) {
        PidaProyecto(menu);
        if (m.Archivo.Titulo.trimmed().isEmpty()) return;
    }
    {
        CursorEspera espera;
        ValoresIniciales(m, Resultados());
        // A refused file is reported and no screen opens on it.
        if (!CargueProyecto(m)) return;
        Resultados().ErrorNumeracion = 0;
        // Reported; the take-off still opens.
        InformeAnalisis(VerifiqueNumeracionRamales(m, Resultados()));
        {
            Computos pantalla(&menu);
            pantalla.TituloPrincipal = [&menu] { menu.EscribaTituloEdificacion(); };
            EjecutarModal(pantalla);
        }
        // The analysis goes with the screen; the project's arrays stay as
        // the file holds them, as after the tank (the next command reads
        // the file again; it stays held).
        if (ModeloRetenido(m)) Resultados().Borrar();
        else ValoresIniciales(m, Resultados());
    }
    PunteroNormal();
}

void TanqueHidroneumatico(MenuPrincipal& menu) {
    ModeloProyecto& m = Proyecto();
    if (!m.Archivo.Titulo.trimmed().isEmpty()) {
        CursorEspera espera;
        ValoresIniciales(m, Resultados());
        if (!CargueProyecto(m)) return;
    }
    {
        Hidroneumatico pantalla(&menu);
        pantalla.TituloPrincipal = [&menu] { menu.EscribaTituloEdificacion(); };
        EjecutarModal(pantalla);
    }
    // The analysis the screen ran goes back.  The project's arrays stay as
    // the file holds them (ModeloRetenido), so that Save As can still write
    // the project whole if another program cuts the file meanwhile; the
    // next command reads the file again.
    if (ModeloRetenido(m)) Resultados().Borrar();
    else ValoresIniciales(m, Resultados());
    PunteroNormal();
}

}  // namespace

void RegistreComandosTanqueComputos() {
    RegistreComando(QStringLiteral("ComputosRed"), [](MenuPrincipal& menu) { ComputosRed(menu); });
    RegistreComando(QStringLiteral("TanqueHidroneumatico"), [](MenuPrincipal& menu) { TanqueHidroneumatico(menu); });
    EstadoResultados().Listado = [](AnalisisRed& analisis) {
        Computos pantalla(&analisis);
        EjecutarModal(pantalla);
    };
}

}  // namespace orv
