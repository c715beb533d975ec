// EstadoDialogos.h — shared state of the two small dialogs every data screen
// uses, in the building and in the town networks: the date picker
// (Calendario) and the branch search (BuscarPartida).
//
// Openers and dialogs talk through these values: the opener sets the input,
// shows the dialog modally, then reads the accepted-flag and resets it.
#pragma once

#include <QDate>

#include <cstdint>

namespace orv {

struct EstadoDialogos {
    // Date picker: in, the date shown; out, the date chosen on acceptance.
    QDate FechaCalendario;
    bool FechaAceptada = false;

    // Branch search: in, the number shown; out, the number typed on acceptance.
    std::int16_t NumeroRamalBuscado = 0;
    bool BusquedaAceptada = false;
};

// The program's one instance.
EstadoDialogos& DialogosComunes();

}  // namespace orv
