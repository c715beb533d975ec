// ArchivoAjeno.cpp — the offer to save under another name a project or a
// network whose file another program changed.
#include "ArchivoAjeno.h"

#include "MensajesProyecto.h"
#include "MsgBox.h"

#include "store/ArchivoAbierto.h"
#include "store/ArchivoProyecto.h"
#include "platform/Entorno.h"
#include "platform/ArchivosTemporales.h"
#include "platform/HuellaArchivo.h"
#include "platform/ui/Ventanas.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {

// Leads the user from a refused save to a copy under another name: it explains the reason, asks,
// takes a file name, runs the writer it was given and reports the outcome. The general function
// knows nothing of the model; the offer supplies the texts and paths, and the callback does the
// writing. The building project's version only fills in both.
const QString EncabezadoComo = QStringLiteral("Salvar Proyecto Como...");

}  // namespace

bool SalveConOtroNombre(QWidget* padre, const OfertaOtroNombre& oferta,
                        const std::function<bool(const QString& destino, QString& motivo, QString& aviso)>& salveComo) {
    PunteroNormal();
    // The case is recognised by searching the reason for the fixed texts, so a writer must include
    // them unchanged. If both are present, moved wins; an empty or unknown reason is treated as a
    // modified file.
    const bool movido = oferta.Motivo.contains(TextoMovidoOEliminado());
    const bool reemplazado = oferta.Motivo.contains(TextoReemplazadoPorOtroPrograma());
    const QString porque = movido        ? TextoMovidoOEliminado()
                           : reemplazado ? TextoReemplazadoPorOtroPrograma()
                                         : TextoModificadoPorOtroPrograma() + QLatin1Char('\n') +
                                               QStringLiteral("Salvarlo Aquí Borraría los Cambios de ese Programa.");
    MsgBox().Mensaje = QStringLiteral("Proyecto: ") + oferta.Titulo.trimmed() + QLatin1Char('\n') + porque +
                       QLatin1Char('\n') + QStringLiteral("¿Desea Salvar los Datos con Otro Nombre?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje,
                       movido        ? QStringLiteral("Archivo Movido o Eliminado...")
                       : reemplazado ? QStringLiteral("Archivo Reemplazado por Otro Programa...")
                                     : QStringLiteral("Archivo Modificado por Otro Programa..."),
                       oferta.Caption, 1, 1, 2);
    // Only the reply 1 goes on; any other leaves the edits unsaved.
    if (MsgBox().RespuestaMensaje != 1) return false;
    // The file's own name is refused in the dialog, before any question
    // about replacing it.
    const auto ruta = PidaNombreGuardado(padre, oferta.Titulo + QStringLiteral("  Salvarlo como..."), oferta.Filtro,
                                         oferta.Carpeta, EncabezadoComo, oferta.Caption,
                                         NombrePropioRehusado(oferta.Archivo, oferta.Titulo));
    if (!ruta) return false;
    const QString titulo = QFileInfo(*ruta).fileName();
    QString motivo, aviso;
    bool salvado = false;
    {
        // The inner block ends the wait cursor's lifetime before any message is shown.
        CursorEspera espera;
        salvado = salveComo(*ruta, motivo, aviso);
    }
    // A notice is shown only after a successful save; on failure the reason is told instead.
    if (salvado && !aviso.isEmpty()) {
        PunteroNormal();
        MsgBox().Mensaje = QStringLiteral("Proyecto: ") + titulo + QLatin1Char('\n') + aviso;
        MostrarMensaje(MsgBox().Mensaje, EncabezadoComo, oferta.Caption, 0, 0, 2);
    }
    if (!salvado) {
        PunteroNormal();
        // A writer that fails without a reason still gets a message with a general one.
        if (motivo.trimmed().isEmpty()) motivo = TextoEscrituraIncompleta();
        MsgBox().Mensaje = MensajeNoSeSalvo(oferta.Titulo, titulo, motivo);
        MostrarMensaje(MsgBox().Mensaje, EncabezadoComo, oferta.Caption, 0, 0, 3);
    }
    return salvado;
}

bool SalveProyectoConOtroNombre(QWidget* padre, ModeloProyecto& m, const QString& motivo) {
    // The offer holds its own copies of title and path, so the messages still name the old file if
    // the save changes m.Archivo.
    const OfertaOtroNombre oferta{
        m.Archivo.Titulo, QStringLiteral("*.plm|*.plm"),
        QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos")),
        QStringLiteral("Proyecto de Miravel"), motivo, m.Archivo.Ruta};
    // Capturing the model by reference is sound because the callback runs before
    // SalveConOtroNombre returns.
    return SalveConOtroNombre(padre, oferta, [&m](const QString& destino, QString& porque, QString& aviso) {
        return SalvarProyectoComo(m, destino, &porque, &aviso);
    });
}

}  // namespace orv
