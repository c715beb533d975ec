// InformeAnalisis.cpp — shows the message of a calculation step that failed.
#include "InformeAnalisis.h"

#include "platform/ui/Ventanas.h"
#include "store/ui/MsgBox.h"

namespace orv {

bool InformeAnalisis(const EstadoAnalisis& e) {
    if (e) return true;
    const MensajeAnalisis& m = e.Mensaje;
    PunteroNormal();
    MsgBox().Mensaje = m.Texto;
    MostrarMensaje(m.Texto, m.Encabezado, m.Titulo, m.Botones, m.BotonInicial, m.Icono);
    return false;
}

}  // namespace orv
