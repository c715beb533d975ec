// RevisionLibro.h — a workbook written by libxlsxwriter, read back before it
// takes the place of the user's file: the rows and cells each sheet was
// given, counted by its writer as it writes them; the closing and the
// reading back on a thread of their own, with a bar that moves; and why a
// workbook could not be written, in Spanish.  libxlsxwriter writes each
// sheet to a working file in the temporary folder first and copies it into
// the workbook when it closes it, closing the sheet's XML itself: a working
// file cut short by a full temporary folder still gives a workbook that
// reads as a zip, but not the sheet's rows.  Links no Qt Widgets.
#pragma once

#include "platform/Progreso.h"
#include "ZipCompleto.h"

#include <QString>

#include <xlsxwriter.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv {

// What a writer gives one sheet of a workbook, counted as the library takes
// it (a call that returned an error gave nothing): its rows (a row with a
// cell, or with its own height) and its cells, each once, however often it
// was written.  Rows and cells as the library numbers them, from 0.
//
// A sheet written row by row (the library's constant-memory form) gives its
// rows in order: the library refuses a write to a row before the last one,
// and only the current row's cells are kept to tell a cell written twice.
// Should such a write be taken all the same, the row still counts but the
// sheet's cells are no longer counted: the proof is then of its rows alone.
// A sheet the library holds whole (`filasDeVuelta`) may be given a row
// again after later ones: every row's cells are kept, and every cell counts
// once, in whatever order the rows came.
class CuentaHoja {
public:
    explicit CuentaHoja(bool filasDeVuelta = false) : filasDeVuelta_(filasDeVuelta) {}
    void Celda(lxw_row_t fila, lxw_col_t columna, lxw_error e = LXW_NO_ERROR);
    // Cells `desde` to `hasta` of a row (a merged range's row).
    void Celdas(lxw_row_t fila, lxw_col_t desde, lxw_col_t hasta, lxw_error e = LXW_NO_ERROR);
    // A row given its own height.
    void Fila(lxw_row_t fila, lxw_error e = LXW_NO_ERROR);
    // What the sheet whose part is `parte` must hold.
    FilasHoja Hoja(std::string parte) const;
    // The part of the n-th sheet of a workbook (from 1).
    static std::string Parte(std::size_t n) { return "xl/worksheets/sheet" + std::to_string(n) + ".xml"; }

private:
    void Pase(lxw_row_t fila);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tramos_;
    bool hay_ = false;
    lxw_row_t actual_ = 0;
    std::vector<std::uint64_t> columnas_;   // of the current row, a bit each
    std::vector<std::uint32_t> tocadas_;    // the words of columnas_ set
    std::uint64_t celdas_ = 0;
    bool enOrden_ = true;
    bool filasDeVuelta_ = false;
    std::map<lxw_row_t, std::vector<std::uint64_t>> todas_;   // every row's columns, with filasDeVuelta_
};

// Runs `trabajo` (a workbook's closing and its reading back) on a thread of
// its own, with the C form of numbers there as libxlsxwriter needs it,
// while this thread tells `aviso` several times a second how far it has
// gone: what `trabajo` last reported through the callback it is given, or,
// until it reports, what `sinMedida` measures from here (the bytes of the
// file being written, say; where it shows nothing new, the bar creeps on a
// two-thousandth of its whole at each look, up to its half, where the work's
// own reports are to begin), or 0 of 0 (a bar that moves without a measure)
// without it; the first is said before the thread starts.  Nothing of the
// interface is touched from that thread.  What `trabajo` throws is thrown
// here once it has ended.  Should the thread not start, or not have the C
// form of numbers, `trabajo` runs here (whose caller holds the C form).
// Without `aviso`, `trabajo` runs on this thread, reporting to nobody.
void EnSegundoPlano(const AvisoProgreso& aviso, const std::function<void(const AvisoProgreso& avance)>& trabajo,
                    const std::function<std::pair<qint64, qint64>()>& sinMedida = {});

// The temporary folder, where libxlsxwriter writes its working files, as
// the user reads its name.
QString CarpetaTrabajoLibro();

// Why a workbook was found not whole or could not be made, as a sentence
// that ends a message.  A write that fell short: the general reason, and
// when the temporary folder is the one (a working file cut, or the zip
// itself lies there: `enTemporal`), the folder named.  Anything else (a
// sheet written wrong among them) is a fault of the program, never blamed
// on the disk.
QString MotivoFallaLibro(FallaZip falla, bool enTemporal = false, const QString& carpeta = {});

// What the read-back of a workbook found, `revision`, told by its cause:
// a sheet found wrong after a working file of rows lost a write
// (hojaxlsx::TrabajoCortado, asked before the close) was cut short by the
// temporary folder; without such a loss it was written wrong.
inline FallaZip FallaPorCausa(FallaZip revision, bool trabajoCortado) {
    return trabajoCortado && revision == FallaZip::ParteMal ? FallaZip::ParteCortada : revision;
}

// The same for an error of libxlsxwriter closing a workbook (written into
// the temporary folder, with `enTemporal`).
QString MotivoCierreLibro(lxw_error error, bool enTemporal = false, const QString& carpeta = {});

}  // namespace orv
