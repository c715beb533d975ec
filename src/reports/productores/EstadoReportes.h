// EstadoReportes.h — the shared report state of the run: the report opened
// last, the preview caption and the answer of the output choice.
#pragma once

#include "reports/motor/Reporte.h"

#include <QString>

#include <memory>

namespace orv::reportes {

struct EstadoReportes {
    // The template opened last; released when a preview or export is over.
    std::unique_ptr<reportes::Reporte> Reporte;
    // Caption of the preview screen; only the town-network results
    // producer sets it ("Resultados del Análisis").
    QString TituloReporte;
    // Output chosen: 1 PDF, 2 HTML 4.0, 3 spreadsheet, 4 RTF, 6 preview.
    int FormatoExportacion = 6;
    QString ArchivoExportado;          // full path of the export file
    QString TituloArchivoExportado;    // its file name
    bool ExportacionAceptada = false;  // the output choice was accepted
    // Kind of the general report the opener asks for: 1 take-off, 2 tank,
    // 3 fixture catalogue, 4 fitting catalogue, 5 project data, 6 fixtures
    // per branch, 7 fittings per branch.
    int TipoReporte = 0;
};

EstadoReportes& ElEstadoReportes();

}  // namespace orv::reportes
