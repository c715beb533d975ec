// EstadoPantallasAcu.h — what the town-network screens hand each other: the
// results screen opens the data screen with EdicionDesdeAnalisis at 1 and
// solves again when the data screen saved (RecalcularAnalisis).  The hooks are the screens other modules provide (reports
// and workbooks); unset, their buttons show the "not available" notice.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace orv {

class AnalisisACU;
class DatosAcueducto;

struct EstadoPantallasAcu {
    std::uint8_t EdicionDesdeAnalisis = 0;   // 1 while the data screen is open from the results
    bool RecalcularAnalisis = false;         // raised by a save of that data screen

    // Provided by the reports and workbook modules.
    std::function<void(DatosAcueducto&)> ImprimirDatosProyecto;   // "Reportes" of the data screen
    std::function<void(AnalisisACU&)> ImprimirResultados;         // "Imprimir" of the results screen
    std::function<void(AnalisisACU&)> ExportarExcel;              // workbook button of the results screen
};

EstadoPantallasAcu& PantallasAcu();

// Window captions of the network screens and of the main window in aqueduct mode.
QString TituloRedesZuruvodera(const QString& tituloArchivo);   // "REDES DE ZURUVODERA   PROYECTO: [ x ]"

inline const QString TituloMensajesZuruvodera = QStringLiteral("Datos del Proyecto de Zuruvodera");
inline const QString TituloMensajesMiravel = QStringLiteral("Proyecto de Miravel");

}  // namespace orv
