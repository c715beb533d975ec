// EstadoEntrada.h — shared state of the building data-entry screens.  The
// date picker and the branch search keep theirs in store/ui/EstadoDialogos.h.
#pragma once

#include <cstdint>

namespace orv {

struct EstadoEntrada {
    // 1 while the data screen is open from the results screen: its Abrir
    // command is disabled and a save raises RecalcularAnalisis.
    std::uint8_t EdicionDesdeAnalisis = 0;
    // Raised by a save of the data screen opened from the results screen;
    // the results screen reloads and recalculates when it finds it raised.
    bool RecalcularAnalisis = false;
    // The branch handed to the branch screens.
    std::int16_t RamalActual = 0;
};

// The program's one instance.
EstadoEntrada& Entrada();

}  // namespace orv
