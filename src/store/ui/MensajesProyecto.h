// MensajesProyecto.h — the questions and notices the project commands of
// both network kinds share (building *.plm and town network *.acu files),
// shown through MostrarMensaje.
#pragma once

#include <QString>

#include <functional>

namespace orv {

// The two questions of Delete, built with the chosen title.
QString MensajeEliminarProyecto1(const QString& titulo);
QString MensajeEliminarProyecto2(const QString& titulo);

// Save As refused: the name chosen is the current project's own.
QString MensajeMismoNombre(const QString& actual, const QString& elegido);
// The rule of every save dialog of a new name for the file held (`archivo`,
// titled `titulo`): its own name is refused while the file stands there
// (NombrePropioOcupado), with MensajeMismoNombre; empty for any other name.
std::function<QString(const QString& ruta)> NombrePropioRehusado(const QString& archivo, const QString& titulo);

// New could not make the file `archivo` from the template `plantilla`, or
// Save As could not copy the project `actual` as `elegido`: `motivo` is
// the writer's reason ("El archivo está protegido contra escritura." for a
// protected file, which is then all that needs checking).
QString MensajeNoSeCreo(const QString& archivo, const QString& plantilla, const QString& motivo);
QString MensajeNoSeSalvo(const QString& actual, const QString& elegido, const QString& motivo);

}  // namespace orv
