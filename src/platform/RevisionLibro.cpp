/*
 * Lists the rows each sheet of a workbook was given and turns a failed workbook into a Spanish
 * sentence for the user. Errors from closing the workbook are sorted first by library code; those
 * of the zip and of creating the file are passed on as a short write, so both paths share one
 * wording. Lack of memory and internal errors get texts of their own.
 */
#include "RevisionLibro.h"

#include "ArchivosTemporales.h"

#include <QDir>

#include <string>

namespace orv {

std::vector<FilasHoja> FilasDelLibro(const lxw_workbook* libro) {
    // The package names the sheets' parts by their order, from 1; each sheet
    // keeps the span of the rows it was given (cells and row settings).
    std::vector<FilasHoja> r;
    const lxw_worksheet* hoja = nullptr;
    STAILQ_FOREACH(hoja, libro->worksheets, list_pointers) {
        // libxlsxwriter starts dim_rowmin at LXW_ROW_MAX and lowers it on the first write, so a
        // sheet without rows is told apart and gets 0. The library counts rows from 0 and the file
        // from 1: a dim_rowmax of 9 gives 10.
        const bool conFilas = hoja->dim_rowmin != LXW_ROW_MAX;
        r.push_back({"xl/worksheets/sheet" + std::to_string(r.size() + 1) + ".xml",
                     conFilas ? static_cast<std::uint32_t>(hoja->dim_rowmax) + 1 : 0});
    }
    return r;
}

QString CarpetaTrabajoLibro() { return QDir::toNativeSeparators(QDir::tempPath()); }

namespace {

QString FaltaEspacioTemporal() {
    return TextoEscrituraIncompleta() + QStringLiteral(" Falta espacio en la carpeta temporal ") + CarpetaTrabajoLibro() +
           QStringLiteral(", donde se arma el libro.");
}

QString ErrorInterno(const QString& detalle = {}) {
    return QStringLiteral("Error interno del programa al armar el libro") +
           (detalle.isEmpty() ? QString() : QStringLiteral(" (") + detalle + QLatin1Char(')')) +
           QStringLiteral("; no es un problema del disco.");
}

}  // namespace

QString MotivoFallaLibro(FallaZip falla, bool enTemporal) {
    switch (falla) {
    case FallaZip::Corta: return enTemporal ? FaltaEspacioTemporal() : TextoEscrituraIncompleta();
    // A cut part comes from a working file, so the folder is named whatever `enTemporal` says.
    case FallaZip::ParteCortada: return FaltaEspacioTemporal();
    case FallaZip::Escritura: return TextoEscrituraIncompleta();
    default: return ErrorInterno();
    }
}

QString MotivoCierreLibro(lxw_error error, bool enTemporal) {
    switch (error) {
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return MotivoFallaLibro(FallaZip::Corta, enTemporal);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return TextoEscrituraIncompleta() + QStringLiteral(" No se pudo escribir un archivo de trabajo en la carpeta temporal ") +
               CarpetaTrabajoLibro() + QLatin1Char('.');
    case LXW_ERROR_CREATING_XLSX_FILE: return MotivoFallaLibro(FallaZip::Corta, enTemporal);
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("No hay memoria suficiente para armar el libro.");
    default: return ErrorInterno(QStringLiteral("código %1 del escritor de libros").arg(static_cast<int>(error)));
    }
}

}  // namespace orv
