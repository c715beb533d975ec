// InformeAnalisis.h — shows the message of a calculation step that failed.
#pragma once

#include "building/analysis/Analisis.h"

namespace orv {

// True when the step went well; otherwise the pointer is back to normal,
// the message is shown as the step worded it and the result is false.
bool InformeAnalisis(const EstadoAnalisis& e);

// The screens on the project's results offer, when a write finds the
// project's file moved, deleted or changed by another program, to save the
// project whole under another name (OfertaOtroNombreAnalisis).
void OfrezcaOtroNombreEnResultados();

}  // namespace orv
