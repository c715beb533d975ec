// IndiceExcel.h — the index sheet "INDICE GENERAL" that opens both analysis
// workbooks (the building one and the town-network one), and the pieces of
// the heading frame that every results sheet shares with it.
#pragma once

#include "EstadoExcel.h"
#include "LibroExcel.h"

#include <vector>

namespace orv {

enum class LibroAnalisis { Edificacion, Acueducto };

// Adds the index sheet as sheet NumeroHojaExcel + 1 (NumeroHojaExcel grows
// by one): heading, project and calculist lines, the title and one linked
// entry per results sheet of the workbook.
void ColoqueIndiceExcel(excel::LibroExcel& libro, EstadoExcel& estado, LibroAnalisis cual,
                        const QString& proyecto, const QString& calculista);

// The product line of the heading cell: the product and the edition and,
// when the date is to be printed, a second line "Fecha: " and the date.
QString LineaProducto(const EstadoExcel& estado, const QString& producto);

// Places a new results sheet named `nombre` as sheet NumeroHojaExcel + 1
// (NumeroHojaExcel grows by one), without gridlines, every row 20 points high.
excel::HojaExcel& ColoqueHojaResultados(excel::LibroExcel& libro, EstadoExcel& estado, const QString& nombre);

// How a results sheet prints: landscape, its table's header rows
// `encabezado1`..`encabezado2` atop every page, the frame and the table (B1
// to row `ultimaFila` of column `ultimaColumna`) printed, every text whole
// and legible (the rule of libro::PaginasDeAncho): the columns of
// `enteras` (labels, descriptions) as wide as their widest text, a frame
// line wider than its cells wrapped in them on a taller row, and one page
// wide when that keeps every word at the printed minimum, else at that
// minimum over pages across, each with the columns up to `repetidas` at
// its left and broken where no heading is cut.
void ImprimaComoTabla(excel::HojaExcel& hoja, int encabezado1, int encabezado2, int ultimaFila, int ultimaColumna,
                      const std::vector<int>& enteras = {}, int repetidas = 0);

// The "Retorno" link of a results sheet back to its entry of the index.
void ColoqueRetorno(excel::HojaExcel& hoja, const EstadoExcel& estado, const QString& celda);

}  // namespace orv
