// EstadoPrograma.cpp — the main window's shared state.
#include "EstadoPrograma.h"

namespace orv {

EstadoPrograma& Estado() {
    static EstadoPrograma e;
    return e;
}

}  // namespace orv
