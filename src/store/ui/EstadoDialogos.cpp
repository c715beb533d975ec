// EstadoDialogos.cpp — the one instance of the common dialogs' state.
#include "EstadoDialogos.h"

namespace orv {

EstadoDialogos& DialogosComunes() {
    static EstadoDialogos e;
    return e;
}

}  // namespace orv
