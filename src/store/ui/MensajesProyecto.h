// MensajesProyecto.h — the questions and notices the project commands of
// both network kinds share (building *.plm and town network *.acu files),
// shown through MostrarMensaje.
#pragma once

#include <QString>

namespace orv {

// The two questions of Delete, built with the chosen title.
QString MensajeEliminarProyecto1(const QString& titulo);
QString MensajeEliminarProyecto2(const QString& titulo);

// Save As refused: the name chosen is the current project's own.
QString MensajeMismoNombre(const QString& actual, const QString& elegido);

}  // namespace orv
