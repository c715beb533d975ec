// ReporteGeneral.h — how the catalogue screens and the fixtures and
// fittings screens of a branch reach the general report screen
// ("Imprimir") without depending on the reports: the report screens plug
// their opener in at start-up.  While nothing is plugged in, the print
// buttons say that the option is not available.
#pragma once

#include <functional>

class QWidget;

namespace orv {

// Shows the general report screen modally over `padre` for the kind
// (3 fixture catalogue, 4 fitting catalogue, 5 project data, 6 fixtures
// per branch, 7 fittings per branch).
using AbridorReporteGeneral = std::function<void(QWidget* padre, int tipoReporte)>;

inline AbridorReporteGeneral& AbridorImpreGeneral() {
    static AbridorReporteGeneral abridor;
    return abridor;
}

}  // namespace orv
