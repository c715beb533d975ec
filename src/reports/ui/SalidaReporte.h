// SalidaReporte.h — the output step shared by every report producer, once
// its work tables are refilled and its template is open in the shared
// report state (ElEstadoReportes().Reporte) with its tables located:
//
//   the output choice (OpcionExportar); then the preview (VerResultados)
//   or the export to the chosen file, the question whether to open it and
//   its opening with the desktop's program; the report is released at the
//   end.  An error of the export is reported with the producer's heading.
//
// The producers and every screen with a print button reach the reports
// through these calls.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orv {

namespace reportes {
class ErrorReporte;
}

struct EncabezadosSalida {
    QString abrir = QStringLiteral("Abrir el Archivo Exportado...");
    QString error = QStringLiteral("Error en Reporte...");
};

// Runs the output step for the report open in the shared state.
void SalidaReporte(QWidget* productor, const EncabezadosSalida& encabezados = {});

// The run of a producer: `prepare` refills the work tables and opens the
// report (AbraReporte), then the output step follows; an error of either is
// reported with the heading.  The pointer is normal at the end.
void ProduzcaReporte(QWidget* productor, const std::function<void()>& prepare, const EncabezadosSalida& encabezados = {});

// Opens a template of the program folder (`carpeta`: "Reportes" or
// "ReportesACU") into the shared state and points every table of it (and
// of its subreports when `subreportes`) at `base`.  Throws ErrorReporte.
void AbraReporte(const QString& carpeta, const QString& plantilla, const QString& base, bool subreportes);

// "Error Número: n" / "Descripción: ..." under the heading, caption
// "Proyecto de Miravel", button "Aceptar" and the error icon.
void MuestreErrorReporte(const reportes::ErrorReporte& e, const QString& encabezado);

// What the memory ran out for: the report shown on the screen, printed on
// a printer, or written to a file (exported, or printed to a file).
enum class SalidaSinMemoria { Vista, Impresora, Archivo };

// Says that the memory ran out before the report was finished (the report
// is let go by the caller; the program goes on), under the heading, in
// words that fit what failed: an export to a file is offered only when the
// file was not what failed.
void MuestreSinMemoria(const QString& encabezado, SalidaSinMemoria donde);
// The text said.
QString TextoSinMemoria(SalidaSinMemoria donde);

// Opens the folder of the exported reports with the desktop's program.
void AbraCarpetaExportados();

// Opens an exported file with the desktop's program; when it does not open,
// says that no program is installed for that kind of file and where the
// file is, under `encabezado`.
void AbraArchivoExportado(const QString& archivo, const QString& encabezado);

}  // namespace orv
