// InformeAnalisis.cpp — shows the message of a calculation step that failed.
#include "InformeAnalisis.h"

#include "AnalisisRed.h"

#include "store/ui/ArchivoAjeno.h"

#include <QApplication>

#include "platform/ui/Ventanas.h"
#include "store/ui/MsgBox.h"

namespace orv {

bool InformeAnalisis(const EstadoAnalisis& e) {
    if (e) return true;
    const MensajeAnalisis& m = e.Mensaje;
    if (m.Texto.isEmpty()) return false;   // already told (an offer the user turned down)
    PunteroNormal();
    MsgBox().Mensaje = m.Texto;
    MostrarMensaje(m.Texto, m.Encabezado, m.Titulo, m.Botones, m.BotonInicial, m.Icono);
    return false;
}

void OfrezcaOtroNombreEnResultados() {
    OfertaOtroNombreAnalisis() = [](ModeloProyecto& m, const QString& motivo) {
        if (!SalveProyectoConOtroNombre(QApplication::activeModalWidget(), m, motivo)) return false;
        // The results screen names the file it now writes to.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* resultados = qobject_cast<AnalisisRed*>(w)) resultados->setWindowTitle(TituloAnalisisRed(m.Archivo.Titulo));
        return true;
    };
}

}  // namespace orv
