// EstadoEntrada.h — shared state of the data-entry screens and of the two
// small dialogs every data screen uses (date picker and branch search).
//
// Openers and dialogs talk through these values: the opener sets the input,
// shows the dialog modally, then reads the accepted-flag and resets it.
#pragma once

#include <QDate>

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

    // Date picker: in, the date shown; out, the date chosen on acceptance.
    QDate FechaCalendario;
    bool FechaAceptada = false;

    // Branch search: in, the number shown; out, the number typed on acceptance.
    std::int16_t NumeroRamalBuscado = 0;
    bool BusquedaAceptada = false;
};

// The program's one instance.
EstadoEntrada& Entrada();

}  // namespace orv
