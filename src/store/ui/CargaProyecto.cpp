// CargaProyecto.cpp — loading the current project, with its refusal shown.
#include "CargaProyecto.h"

#include "MsgBox.h"

#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ResultadosAnalisis.h"

namespace orv {

// Loads, chooses and saves project files, and shows the reason when one cannot be opened.
// CargueProyecto treats a read with warnings as a success, and closes the file of a failed read
// before showing the message. CargueProyectoElegido runs ElijaProyecto and CargueProyecto on a
// separate model, and touches the current one after both succeed. The loading progress object
// lives in its own block, so it is gone before any message appears.
bool CargueProyecto(ModeloProyecto& m) {
    QString motivo;
    QStringList avisos;
    bool leido = false;
    {
        ProgresoEspera progreso(QStringLiteral("Abriendo el proyecto..."));
        AbrirBaseProyecto(m);
        leido = LeerProyecto(m, &motivo, &avisos, progreso.Aviso());
    }
    if (leido) {
        // Values read as their reset value are told, never changed unseen.
        if (!avisos.isEmpty()) {
            PunteroNormal();
            QStringList mostrados = avisos.mid(0, 4);
            // With 6 warnings the first 4 are shown, followed by "( y 2 más )".
            if (avisos.size() > 4) mostrados.append(QStringLiteral("( y %1 más )").arg(avisos.size() - 4));
            MsgBox().Mensaje = mostrados.join(QStringLiteral("\n\n"));
            MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Abrir Proyecto..."), QStringLiteral("Proyecto de Miravel"),
                           0, 0, 2);
        }
        return true;
    }
    // Nothing may act on a refused file afterwards.
    m.Archivo.Cierre();
    PunteroNormal();
    MsgBox().Mensaje = motivo;
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Abrir Proyecto..."), QStringLiteral("Proyecto de Miravel"), 0,
                   0, 3);
    return false;
}

bool ElijaProyecto(ArchivoAbierto& archivo, const QString& ruta) {
    QString motivo;
    if (archivo.Elija(ruta, motivo)) return true;
    PunteroNormal();
    MsgBox().Mensaje = motivo;
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Abrir Proyecto..."), QStringLiteral("Proyecto de Miravel"), 0, 0,
                   3);
    return false;
}

bool CargueProyectoElegido(ModeloProyecto& m, ResultadosAnalisis& r, const QString& ruta) {
    ModeloProyecto elegido;
    ResultadosAnalisis ninguno;
    // ValoresIniciales takes a results object too; ninguno serves for that, so that r keeps the
    // current results until the new file has been read.
    ValoresIniciales(elegido, ninguno);
    if (!ElijaProyecto(elegido.Archivo, ruta) || !CargueProyecto(elegido)) return false;
    r.Borrar();
    // Closed while m still holds the old project, because the move on the next line replaces it.
    m.TablaProyecto.Cerrar();
    m = std::move(elegido);
    return true;
}

bool GuardeProyecto(ModeloProyecto& m, QString* error, bool* modificadoPorOtro) {
    ProgresoEspera progreso(QStringLiteral("Salvando el proyecto..."));
    return SalvarProyecto(m, error, modificadoPorOtro, progreso.Aviso());
}

}  // namespace orv
