// ImpreDatosAcueducto.h — the print button of the town-network data screen:
// the saved network file is copied into Datos.mdb (its general data, nodes
// and tramos, with the user's name), "ArchivoDatos.rpt" of "ReportesACU" is
// opened on it and the output step runs (preview or export).  A failure of
// the copy or of the report is shown under "Error en Reporte..." and no
// report is produced.
#pragma once

#include <QString>

class QWidget;

namespace orv {

void ImprimirDatosProyecto(QWidget* pantalla, const QString& archivoRed);

}  // namespace orv
