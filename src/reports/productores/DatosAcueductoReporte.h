// DatosAcueductoReporte.h — the town-network data report's work tables: the
// tables Generales, Nodos and Tramos of the saved network file copied whole
// into Datos.mdb, with the user's name stamped into Generales.Usuario, for
// the template "ArchivoDatos.rpt" of "ReportesACU".  Headless.
#pragma once

#include <QString>

namespace orv::reportes {

// The template of the data report.
inline QString PlantillaDatosAcueducto() { return QStringLiteral("ArchivoDatos.rpt"); }

// Empties Generales, Nodos and Tramos of the work database `base`, copies
// the three tables of the network file `archivoRed` into them as the file
// was last saved, and writes `usuario` into Usuario of the first general
// row; all in one transaction.  Throws ErrorReporte (ErrorRellenoTablas)
// when the work database cannot be opened or written, the network file is
// missing, unreadable or not made of real tables, or holds no general row;
// the work tables are then left as they were.
void CopieDatosAcueducto(const QString& base, const QString& archivoRed, const QString& usuario);

}  // namespace orv::reportes
