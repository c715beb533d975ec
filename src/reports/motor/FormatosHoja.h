// FormatosHoja.h — the cell formats of the report spreadsheet: one format
// per look of a cell (field pattern, weight, size, alignment, wrap, fill,
// rules and frame sides), made once in the workbook and shared by every
// cell that looks alike.
#pragma once

#include "PortadaHoja.h"

#include <QString>

#include <map>

struct lxw_format;
struct lxw_workbook;

namespace orv::reportes::flujo {

class FormatosHoja {
public:
    // The formats made in `libro` from now on (none kept from another).
    void Libro(lxw_workbook* libro) {
        libro_ = libro;
        formatos_.clear();
    }
    // The format of a cell of the text `t` (none: an empty cell) over the
    // template's marks `caja`, wrapped or not, in the middle of its row or
    // at its top, at size `letra` (0: the workbook's), on the frame's sides
    // `marco`.
    lxw_format* De(const Trazo* t, const Caja& caja, bool ajuste, bool enMedio, double letra, const LadosMarco& marco);

private:
    lxw_workbook* libro_ = nullptr;
    std::map<QString, lxw_format*> formatos_;
};

}  // namespace orv::reportes::flujo
