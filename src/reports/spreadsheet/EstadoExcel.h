// EstadoExcel.h — the options hand-over of the two spreadsheet exports:
// written only by the options dialogs (OpcionExcel, OpcionExcelAcu), read by
// the workbook writers and the index sheet; and the sheet counter shared by
// a writer and its index sheet.
#pragma once

#include <QString>

#include <cstdint>

namespace orv {

struct EstadoExcel {
    bool DialogoAceptado = false;        // the last options dialog was accepted
    bool InmovilizarPaneles = true;      // freeze the rows above the first data row
    bool CrearIndiceExcel = true;        // index sheet first, "Retorno" links
    std::uint8_t CeldasEnColores = 1;    // 1: coloured fills and title
    std::uint8_t ImprimirFechaExcel = 0; // non-zero: the date under the product line
    QString FechaExcel;                  // "dd/MM/yyyy"

    // Sheets of the building workbook.
    bool ExportarPredimensionado = true;
    bool ExportarUnidadesGasto = true;
    bool ExportarLongitudesEquivalentes = true;
    bool ExportarPerdidasPresiones = true;
    // Sheets of the town-network workbook.
    bool ExportarResultadosRamales = true;
    bool ExportarResultadosNodos = true;

    // Sheets placed so far in the workbook being built.
    std::int16_t NumeroHojaExcel = 0;
};

// The one instance of the running program (tests reset it).
EstadoExcel& Excel();

}  // namespace orv
