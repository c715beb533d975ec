// MensajesProyecto.cpp — the texts of the shared project-command messages.
#include "MensajesProyecto.h"

#include "platform/ArchivosTemporales.h"
#include "store/ArchivoAbierto.h"

#include <QFileInfo>

namespace orv {

// Builds the Spanish texts for deleting, creating and saving projects; showing them is left to the
// caller. Lines are joined with '\n', and ConMotivo adds the reason for a failure as a last line
// of its own when there is one. NombrePropioRehusado wraps MensajeMismoNombre in a function that a
// save dialog can call for each name tried, where an empty text means the name may be used.
QString MensajeEliminarProyecto1(const QString& titulo) {
    return QStringLiteral("Proyecto: ") + titulo + QLatin1Char('\n') +
           QStringLiteral("¿Esta Seguro de Querer Eliminarlo?") + QLatin1Char('\n') +
           QStringLiteral("(Recuerde Sacar Respaldos!)");
}

QString MensajeEliminarProyecto2(const QString& titulo) {
    return QStringLiteral("Proyecto: ") + titulo + QLatin1Char('\n') +
           QStringLiteral("¿Esta Seguro de Eliminar el Proyecto Seleccionado?");
}

QString MensajeMismoNombre(const QString& actual, const QString& elegido) {
    return QStringLiteral("Proyecto Existente: ") + actual.trimmed() + QLatin1Char('\n') +
           QStringLiteral("Salvarlo Como: ") + elegido.trimmed() + QLatin1Char('\n') +
           QStringLiteral("No se Puede Salvar el Proyecto con el Mismo Nombre...");
}

std::function<QString(const QString& ruta)> NombrePropioRehusado(const QString& archivo, const QString& titulo) {
    // Both strings are captured by copy, because the function runs after this call has returned
    // and references to the parameters would dangle.
    return [archivo, titulo](const QString& ruta) {
        return NombrePropioOcupado(archivo, titulo, ruta) ? MensajeMismoNombre(titulo, QFileInfo(ruta).fileName())
                                                         : QString();
    };
}

namespace {

// A blank reason adds nothing, so the message does not end in an empty line.
QString ConMotivo(const QString& texto, const QString& motivo) {
    return motivo.trimmed().isEmpty() ? texto : texto + QLatin1Char('\n') + motivo.trimmed();
}

}  // namespace

QString MensajeNoSeCreo(const QString& archivo, const QString& plantilla, const QString& motivo) {
    const QString texto = ConMotivo(QStringLiteral("No se Pudo Crear el Proyecto: ") + archivo, motivo);
    // For a write-protected file the reason is enough, and the advice about the folder and the
    // template is left out. The test looks at the start of motivo as received, so the reason must
    // begin with exactly that text.
    if (motivo.startsWith(TextoProtegidoContraEscritura())) return texto;
    return texto + QLatin1Char('\n') + QStringLiteral("Revise la Carpeta y el Archivo ") + plantilla + QStringLiteral("...");
}

QString MensajeNoSeSalvo(const QString& actual, const QString& elegido, const QString& motivo) {
    return ConMotivo(QStringLiteral("No se Pudo Salvar el Proyecto: ") + actual.trimmed() + QLatin1Char('\n') +
                         QStringLiteral("Como: ") + elegido,
                     motivo);
}

}  // namespace orv
