// InformeAnalisis.h — shows the message of a calculation step that failed.
#pragma once

#include "building/analysis/Analisis.h"

namespace orv {

// True when the step went well; otherwise the pointer is back to normal,
// the message is shown as the step worded it and the result is false.
bool InformeAnalisis(const EstadoAnalisis& e);

}  // namespace orv
