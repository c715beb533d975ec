// ComandoResultadosAnalisis.cpp — the analysis command of the main window.
#include "ComandoResultadosAnalisis.h"

#include "AnalisisRed.h"
#include "EstadoAnalisisRed.h"
#include "InformeAnalisis.h"

#include "building/entry/EstadoEntrada.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Herramientas.h"
#include "platform/ui/Ventanas.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ui/CargaProyecto.h"

#include <QApplication>
#include <QFileInfo>

namespace orv {

bool EjecuteResultadosAnalisis(QWidget* ventanaPrincipal, const std::function<void()>& abrirProyecto) {
    ModeloProyecto& m = Proyecto();
    ResultadosAnalisis& r = Resultados();
    if (m.Archivo.Titulo.trimmed().isEmpty()) {
        if (abrirProyecto) abrirProyecto();
        if (m.Archivo.Titulo.trimmed().isEmpty()) return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    ValoresIniciales(m, r);
    if (!CargueProyecto(m)) {
        if (auto& titulo = EstadoResultados().TituloPrincipal) titulo();
        return false;
    }
    if (m.NumeroRamales > 0) {
        r.ErrorNumeracion = 0;
        if (!InformeAnalisis(VerifiqueNumeracionRamales(m, r))) {
            r.ErrorNumeracion = 0;
            return false;
        }
    }
    Entrada().EdicionDesdeAnalisis = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        AnalisisRed pantalla(ventanaPrincipal);
        EjecutarModal(pantalla);
    }
    // A write the screen made under another name made that file the current
    // one: the caption names the file the program holds.
    if (auto& titulo = EstadoResultados().TituloPrincipal) titulo();
    // What the screen held goes back with it: its grids went with the
    // screen, and the results and the project's arrays (every command reads
    // the file again; the file stays held) are erased too.
    ValoresIniciales(m, r);
    DevuelvaMemoriaLibre();
    PunteroNormal();
    return true;
}

void RegistreComandoResultadosAnalisis() {
    RegistreComando(QStringLiteral("ResultadosAnalisis"), [](MenuPrincipal& menu) {
        EstadoResultados().TituloPrincipal = [&menu] { menu.EscribaTituloEdificacion(); };
        EjecuteResultadosAnalisis(&menu, [&menu] {
            if (AccionComando abrir = ComandoRegistrado(QStringLiteral("AbrirProyecto"))) {
                abrir(menu);
                return;
            }
            // No Open command plugged in: the same dialog and steps here.
            const std::optional<QString> ruta = PedirArchivoAbrir(
                &menu, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.plm|*.plm"),
                ElEntorno().DirectorioDatos + QStringLiteral("/Proyectos"));
            if (!ruta || !ElijaProyecto(Proyecto().Archivo, *ruta)) return;
            menu.EscribaTituloEdificacion();
            menu.SSActiveToolBars1->Habilitado(QStringLiteral("ID_M1_SalvarComo"), true);
        });
    });
}

}  // namespace orv
