// InformeAnalisis.cpp — shows the message of a calculation step that failed.
#include "InformeAnalisis.h"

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
    // The open windows' captions follow the file the offer wrote.
    OfertaOtroNombreAnalisis() = [](ModeloProyecto& m, const QString& motivo) {
        return SalveProyectoConOtroNombre(QApplication::activeModalWidget(), m, motivo);
    };
}

}  // namespace orv
