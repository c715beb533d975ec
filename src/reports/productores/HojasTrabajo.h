// HojasTrabajo.h — the blank work sheets: numbered rows with the start and
// end labels typed by the user, written into the work database of the
// network mode for the sheet templates.  Headless.
//
//   building mode (Trabajo.mdb): DatosGenerales.Opcion1 (number the
//   branches) and ImpreUnidadesGasto (Numero, NodoI, Nodoj);
//   town-network mode (Resultados.mdb): Tramos (Numero, NodoInicial,
//   NodoFinal) for the tramo sheet, Nodos (Numero) for the node sheet.
#pragma once

#include <QString>

#include <functional>

namespace orv::reportes {

// Row counts the sheets accept: the numbers are stored as 16-bit values.
constexpr int MaximoFilasHoja = 32767;

struct OpcionesHojas {
    int modo = 0;             // 0 building networks, 1 town networks
    int hoja = 1;             // 1 first sheet (Option1), 2 second (Option2)
    bool numeracion = true;   // "Numeración de los Ramales" (building mode)
    int filas = 0;            // rows of the sheet
    // Label of a row (column 1 start, 2 end; row from 1); empty when absent.
    std::function<QString(int col, int fila)> etiqueta;
};

// The template of the sheet ("TablaDatos1.rpt", ..., "TablaNodos.rpt"), its
// folder ("Reportes" or "ReportesACU") and the work database file under
// the data folder's "Trabajo" ("Trabajo.mdb" or "Resultados.mdb").
QString PlantillaHoja(const OpcionesHojas& o);
QString CarpetaHoja(const OpcionesHojas& o);
QString BaseHoja(const OpcionesHojas& o);

// Empties and refills the sheet's tables of `base` in one transaction,
// labels trimmed.  Throws ErrorReporte (ErrorRellenoTablas) when the
// database cannot be opened or written, or when the row count lies
// outside 1..MaximoFilasHoja; the tables are then left as they were.
void LleneHojasTrabajo(const QString& base, const OpcionesHojas& o);

}  // namespace orv::reportes
