// CargaProyecto.cpp — loading the current project, with its refusal shown.
#include "CargaProyecto.h"

#include "MsgBox.h"

#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"

namespace orv {

bool CargueProyecto(ModeloProyecto& m) {
    AbrirBaseProyecto(m);
    QString motivo;
    if (LeerProyecto(m, &motivo)) return true;
    // Nothing may act on a refused file afterwards.
    m.TituloArchivoProyecto.clear();
    m.ArchivoProyecto.clear();
    PunteroNormal();
    MsgBox().Mensaje = motivo;
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Abrir Proyecto..."), QStringLiteral("Proyecto de Miravel"), 0,
                   0, 3);
    return false;
}

}  // namespace orv
