// ArchivoAjeno.h — a save refused because another program changed the
// file since it was opened (TextoModificadoPorOtroPrograma), because it
// was moved or deleted (TextoMovidoOEliminado), or because another file was
// put under its name while it was written (TextoReemplazadoPorOtroPrograma): the data
// screens of both network kinds tell the user and offer to save the edits
// under another name instead, never over the other program's work.
#pragma once

#include "platform/ui/Dialogos.h"

#include <QString>

#include <functional>

class QWidget;

namespace orv {

struct OfertaOtroNombre {
    QString Titulo;        // the current file's title
    QString Filtro;        // of the save dialog, "*.plm|*.plm": a typed name gets its extension
    QString Carpeta;       // where the save dialog starts
    QString Caption;       // of the messages
    QString Motivo;        // the writer's reason: the file was changed by
                           // another program (also when empty), or it was
                           // moved or deleted (it holds TextoMovidoOEliminado)
    QString Archivo;       // the current file's full path
};

// Says that the file was changed by another program (or that it was moved
// or deleted, or replaced while it was written, as the reason says) and asks "¿Desea Salvar los Datos con
// Otro Nombre?" (Sí / No).  On "Sí" the save dialog
// asks for the name (the current file's own title is refused while a file
// stands at the current file's path, as Save As refuses it; where nothing
// stands any more it is taken, and the file is put back) and `salveComo`
// writes the model there whole, giving its reason when it cannot (then
// told, and nothing is saved), and in `aviso` what of the held file it
// could not carry (told once it is saved).  True when the
// model was saved under the new name; false when the user answered "No",
// cancelled, or the write failed: the edits are still unsaved.
bool SalveConOtroNombre(QWidget* padre, const OfertaOtroNombre& oferta,
                        const std::function<bool(const QString& destino, QString& motivo, QString& aviso)>& salveComo);

struct ModeloProyecto;

// The offer for the building project: the project as the model holds it
// written whole under the name chosen (SalvarProyectoComo), which is the
// current project from then on.  True when saved.
bool SalveProyectoConOtroNombre(QWidget* padre, ModeloProyecto& m, const QString& motivo);

}  // namespace orv
