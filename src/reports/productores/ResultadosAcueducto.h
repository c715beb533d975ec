// ResultadosAcueducto.h — the town-network results reports' work tables:
// the network's general data, one row per tramo and one per node of the
// solved demand case, written into Resultados.mdb for the templates of
// "ReportesACU".  Headless.
#pragma once

#include "aqueduct/ModeloAcueducto.h"
#include "platform/Entorno.h"

#include <QString>

namespace orv::reportes {

// The report chosen on the producer: 1 all tables, 2 tramos, 3 nodes,
// 4 cover, 5 tramos with the flow direction, 6 all tables with direction.
QString PlantillaAcueducto(int opcion);

// The demand-case line of the solved case ("Caso: ConsumoMedio", ...);
// a null string for an unknown case.
QString LineaCasoDemanda(const ModeloAcueducto& m, const Entorno& e);

// Unit head loss of tramo t, m/km; 0 when its calculation length is 0.
double PerdidaUnitaria(const ModeloAcueducto& m, int t);

// Empties and refills Generales, Tramos and Nodos of `base` in one
// transaction.  Throws ErrorReporte (ErrorRellenoTablas) when the database
// cannot be opened or written; the tables are then left as they were.
void LleneResultadosAcueducto(const QString& base, bool color, const ModeloAcueducto& m, const Entorno& e);

}  // namespace orv::reportes
