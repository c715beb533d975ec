// CargaProyecto.cpp — loading the current project, with its refusal shown.
#include "CargaProyecto.h"

#include "MsgBox.h"

#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"

namespace orv {

bool CargueProyecto(ModeloProyecto& m) {
    QString motivo;
    {
        ProgresoEspera progreso(QStringLiteral("Abriendo el proyecto..."));
        AbrirBaseProyecto(m);
        if (LeerProyecto(m, &motivo, progreso.Aviso())) return true;
    }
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
