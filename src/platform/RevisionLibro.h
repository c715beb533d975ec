// RevisionLibro.h — a workbook written by libxlsxwriter, read back before it
// takes the place of the user's file: the rows each sheet was given, and why
// a workbook could not be written, in Spanish.  libxlsxwriter writes each
// sheet to a working file in the temporary folder first and copies it into
// the workbook when it closes it, closing the sheet's XML itself: a working
// file cut short by a full temporary folder still gives a workbook that
// reads as a zip, but not the sheet's rows.  Links no Qt Widgets.
#pragma once

#include "ZipCompleto.h"

#include <QString>

#include <xlsxwriter.h>

#include <vector>

namespace orv {

// Each sheet of `libro` (given its rows, not closed yet) with the number of
// the last row it was given: what each sheet of the workbook must hold.
std::vector<FilasHoja> FilasDelLibro(const lxw_workbook* libro);

// The temporary folder, where libxlsxwriter writes its working files, as
// the user reads its name.
QString CarpetaTrabajoLibro();

// Why a workbook was found not whole or could not be made, as a sentence
// that ends a message.  A write that fell short: the general reason, and
// when the temporary folder is the one (a working file cut, or the zip
// itself lies there: `enTemporal`), the folder named.  Anything else is a
// fault of the program, never blamed on the disk.
QString MotivoFallaLibro(FallaZip falla, bool enTemporal = false);

// The same for an error of libxlsxwriter closing a workbook (written into
// the temporary folder, with `enTemporal`).
QString MotivoCierreLibro(lxw_error error, bool enTemporal = false);

}  // namespace orv
