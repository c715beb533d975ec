// EstadoEntrada.cpp — the one instance of the data-entry state.
#include "EstadoEntrada.h"

namespace orv {

EstadoEntrada& Entrada() {
    static EstadoEntrada e;
    return e;
}

}  // namespace orv
