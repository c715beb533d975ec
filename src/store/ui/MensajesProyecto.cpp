// MensajesProyecto.cpp — the texts of the shared project-command messages.
#include "MensajesProyecto.h"

namespace orv {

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

}  // namespace orv
