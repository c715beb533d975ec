// EstadoReportes.cpp — the one report state of the program.
#include "EstadoReportes.h"

namespace orv::reportes {

EstadoReportes& ElEstadoReportes() {
    static EstadoReportes e;
    return e;
}

}  // namespace orv::reportes
