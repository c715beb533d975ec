// NumeroEnLibro.h — the one way a number goes into a workbook's cell: the
// report spreadsheet and both results workbooks write every number through
// it, so that the spreadsheet shows each one as the report and the results
// screen print it.
#pragma once

#include "platform/Formatos.h"
#include "platform/libro/HojaXlsxwriter.h"

#include <xlsxwriter.h>

namespace orv {

// Writes `valor` into the cell as it shows with `decimales` decimals (those
// of the cell's pattern, DecimalesDePatron; below 0 the value as it is):
// the value NumeroComoSeMuestra gives, which the library's sixteen
// significant digits carry whole.
inline lxw_error EscribaNumeroComoSeMuestra(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, double valor,
                                            int decimales, lxw_format* formato) {
    return worksheet_write_number(hoja, fila, columna, NumeroComoSeMuestra(valor, decimales), formato);
}

// The same into a row written straight into the sheet.
inline void EscribaNumeroComoSeMuestra(hojaxlsx::FilasDirectas& fila, lxw_col_t columna, double valor, int decimales,
                                       lxw_format* formato) {
    fila.Numero(columna, NumeroComoSeMuestra(valor, decimales), formato);
}

}  // namespace orv
