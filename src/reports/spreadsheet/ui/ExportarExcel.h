// ExportarExcel.h — the end of a spreadsheet export on a results screen:
// the workbook is saved (a failure is reported in Spanish and nothing is
// offered to open), then the user is asked whether to open it and, on
// "Sí", it opens with the desktop's spreadsheet program.  Also the grids'
// contents as a workbook reads them, and the town-network export command.
#pragma once

#include "platform/Arreglos.h"
#include "reports/spreadsheet/GridExcel.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <functional>
#include <optional>

class QWidget;

namespace orv {

class Spread;
struct ModeloAcueducto;
struct ModeloProyecto;
struct ResultadosAnalisis;

// The workbook's path for a name chosen in the save dialog (typed as it is):
// the save dialogs' rule with the workbook type (NombreSegunTipo: ".xlsx"
// added when it has no such extension, ".xls" becomes ".xlsx").  When that
// changed name is an existing file, asks whether to replace it (caption
// `titulo`); std::nullopt when the user declines.
std::optional<QString> ArchivoLibroExcel(const QString& elegido, const QString& titulo);

// The type list of the workbooks' save dialogs ("Archivos Excel (*.xlsx)").
QString FiltroLibroExcel();

// Saves `libro` as `archivo`; true when saved.  `guardado`, when given, runs
// once the file is written or refused and before anything is shown (a
// progress panel goes away then, so it is not left behind the message).
// On failure shows the reason ("Control de Errores Ocurridos") and asks
// nothing else.  On success asks "¿Desea Abrir el Archivo Creado de Excel?"
// with `encabezado` and `titulo` and opens the file on "Sí".  `avance`
// hears the save go (LibroExcel::Guarde).
bool GuardeLibroYPregunte(const excel::LibroExcel& libro, const QString& archivo, const QString& encabezado,
                          const QString& titulo, const std::function<void()>& guardado = {},
                          const AvisoProgreso& avance = {});

// The texts a grid displays, its header rows and its red cells, read from
// the grid when they are asked for (the grid must outlive the workbook's
// save).
GridExcel GridDeSpread(const Spread& grid);

// ---- building results screen ----

// The workbook's inputs from the four grids of the results screen (Spread4,
// Spread1, Spread2, Spread3), the project and its results; the grids are
// read when the workbook is saved (`aviso` hears them taken at once).
DatosLibroEdificacion DatosDeGridsEdificacion(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                              const Spread& Spread4, const Spread& Spread1, const Spread& Spread2,
                                              const Spread& Spread3, const Arreglo<std::int16_t>& filasUnidades,
                                              const Arreglo<std::int16_t>& filasLongitudes,
                                              const AvisoProgreso& aviso = {});

// ExportarPantallaExcel of the building results screen: builds the workbook
// with the options of Excel(), reporting each step to `progreso` and the
// rows of each sheet to `avance` (ArmeLibroEdificacion), saves it under
// `archivo` (ArchivoLibroExcel) as a step of its own ("Guardando el
// archivo...", `avance` hearing the save's rows, then (0, 0) while the file
// is packed), and asks whether to open it; `guardado` as in
// GuardeLibroYPregunte (also when the workbook could not be built).
bool ExportarLibroEdificacion(const DatosLibroEdificacion& d, const QString& archivo,
                              const ProgresoExcel& progreso = {}, const std::function<void()>& guardado = {},
                              const AvisoProgreso& avance = {});

// ---- town-network results screen ----

// ExportarPantallaExcel of the town-network results screen: the workbook of
// its grids Spread1 (tramos) and Spread2 (nodes), the network `m` (project,
// calculist, pressure extremes) and the demand-case text shown by Combo1.
// Once the file's name is settled, a progress dialog ("Exportando el libro
// de Excel...", over the window of `pantalla`) follows the build and the
// save, and goes before the question that ends the export.
bool ExportarPantallaExcelAcueducto(const ModeloAcueducto& m, const Spread& Spread1, const Spread& Spread2,
                                    const QString& demanda, const QString& archivo, QWidget* pantalla = nullptr);

// The screen's "Exportar a Excel" button: nothing without tramo rows;
// otherwise the options (OpcionExcelAcu), the save dialog, the hourglass and
// ExportarPantallaExcelAcueducto.  `pantalla` owns the dialogs.
void ExportarExcelAcueducto(QWidget* pantalla, const ModeloAcueducto& m, const Spread& Spread1,
                            const Spread& Spread2, const QString& demanda);

}  // namespace orv
