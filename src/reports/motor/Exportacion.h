// Exportacion.h — the report's files for other programs: PDF, HTML 4.0,
// rich text (RTF) and a spreadsheet workbook (.xlsx), written from a laid-out
// Documento.
//
// Every file is written to a temporary file in the target's folder and
// renamed over the target only when complete, so a failed export never
// leaves a partial file under the chosen name.  A target that cannot be
// replaced (read-only file or folder, a folder in its place) is reported
// with ErrorReporte.
#pragma once

#include "Documento.h"

#include "platform/Progreso.h"

#include <QFileDevice>
#include <QString>

#include <functional>

namespace orv::reportes {

// The output codes of the output choice (FormatoExportacion).
enum FormatoSalida : int { SalidaPdf = 1, SalidaHtml = 2, SalidaHoja = 3, SalidaRtf = 4, SalidaVista = 6 };

// "pdf", "htm", "xlsx", "rtf"; empty for the preview.
QString ExtensionFormato(int formato);
// The path with the extension of the format: kept when it already has it
// (".html" also for HTML), ".xls" becomes ".xlsx", otherwise appended.
QString ConExtension(const QString& ruta, int formato);

// Writes the pages in the format (1 PDF, 2 HTML, 3 .xlsx, 4 RTF) to
// `archivo`, reporting its pages as they are written through `aviso`.
// Every writer holds one page at a time (and the workbook one row).
// Throws ErrorReporte.
// `cierre` hears the written file's flush to disk, after the writing.
void ExporteDocumento(PaginasReporte& paginas, int formato, const QString& archivo, const AvisoProgreso& aviso = {},
                      const AvisoProgreso& cierre = {});
void ExporteDocumento(const Documento& doc, int formato, const QString& archivo, const AvisoProgreso& aviso = {},
                      const AvisoProgreso& cierre = {});

// The writers, with no temporary file of their own: the page and the rich
// text to a device (the temporary file's), the workbook to a path.  The HTML
// page's pictures are written as PNG files into `carpetaImagenes` (made
// when the page has pictures) and linked by the folder's name, so the
// folder lies beside the page: each export writes its pictures to a new
// folder "<file name>_imagenes_XXXXXXXXXXXX" beside the page, and the
// earlier export's folder goes once the new page has taken the old one's
// place.  The workbook carries its pictures beside their rows, the rich
// text embeds them.  Each distinct picture is encoded once per file.  The
// rich text is written as it is made, never whole in memory.
bool EscribaHtml(PaginasReporte& paginas, QFileDevice& salida, const QString& carpetaImagenes, const AvisoProgreso& aviso = {});
bool EscribaRtf(PaginasReporte& paginas, QFileDevice& salida, const AvisoProgreso& aviso = {});
bool EscribaHoja(PaginasReporte& paginas, const QString& archivo, const AvisoProgreso& aviso = {});

// What a writer that knows why it could not write throws: the export fails
// with that reason (a sentence) in place of the general one.
struct MotivoEscritura {
    QString motivo;
};

// Runs `escribir` on a temporary path beside `destino` and renames the
// result over `destino`.  Throws ErrorReporte when the target cannot be
// written, `escribir` returns false or throws MotivoEscritura; the
// temporary file is removed.  `cierre` hears the written file's flush to
// disk (ArchivoTemporal::Reemplace).
void EscribaArchivoSeguro(const QString& destino, const std::function<bool(const QString& temporal)>& escribir,
                          const AvisoProgreso& cierre = {});
// The same for a writer that writes to a device (the temporary file's
// own): a write it could not complete fails the export even when the
// writer does not notice it.
void EscribaArchivoSeguro(const QString& destino, const std::function<bool(QFileDevice& salida)>& escribir,
                          const AvisoProgreso& cierre = {});

}  // namespace orv::reportes
