// TrabajoResultados.h — the building results reports' work tables: the
// general data of the project and the rows of the results screen's grids,
// as shown, copied into Trabajo.mdb for the report templates.  Headless.
//
// The pre-sizing report reads a table of its own, ImprePredimensionado,
// filled from the pre-sizing grid (branch nodes, fixture units, flow, the
// theoretical and the assumed diameter with their velocities, comment).
//
// Besides the grids' fields, the rows carry what the printed tables need:
// the branch number and the block's node labels on every row of the
// fixture-units and equivalent-lengths tables (so that a block carried over
// to the next page keeps them), and the marks of the results screen (the
// critical node, a negative pressure, a pressure above the maximum, an
// assumed diameter other than the theoretical one).  The summary's pressure
// at the critical node is the losses table's, after the reducing valves.
#pragma once

#include "platform/Entorno.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace orv::reportes {

// A grid as a producer reads it: its data rows and the text a cell shows
// (column, row from 1).
struct RejillaTexto {
    std::function<int()> filas;
    std::function<QString(int col, int fila)> texto;

    // The data rows (0 with no grid) and a cell's text, trimmed.
    int Filas() const { return filas ? std::max(0, filas()) : 0; }
    QString Celda(int col, int fila) const { return texto ? texto(col, fila).trimmed() : QString(); }
};

// What the producer reads of the results screen.
struct FuenteResultados {
    RejillaTexto unidades;         // fixture units and probable flows (9 columns)
    RejillaTexto longitudes;       // equivalent lengths (9 columns)
    RejillaTexto presiones;        // losses and pressures (15 columns)
    RejillaTexto predimensionado;  // pre-sizing (9 columns)
    QString alturaTanque;          // the tank-height box as shown
};

// The report chosen on the producer: the option of the frame (1 fixture
// units, 2 equivalent lengths, 3 losses and pressures, 5 pre-sizing, 6 all
// tables) and the cover, which wins when it is selected.
struct OpcionesResultados {
    int opcion = 6;
    bool portada = false;
    bool color = true;
    QString titulo1;
    QString titulo2;
};

// The template of the chosen report ("Portada.rpt", "UnidadesGasto.rpt", ...).
QString PlantillaResultados(const OpcionesResultados& o);
// The work tables the chosen report refills, DatosGenerales first.
QStringList TablasResultados(const OpcionesResultados& o);

// Empties and refills those tables of the work database `base` in one
// transaction.  Throws ErrorReporte (ErrorRellenoTablas) when the database
// cannot be opened or written; the tables are then left as they were.
void LleneTrabajoResultados(const QString& base, const OpcionesResultados& o, const FuenteResultados& fuente,
                            const ModeloProyecto& m, const ResultadosAnalisis& r, const Entorno& e);

// A grid number as the producer stores it: the text read with the
// locale's separators, 0 when blank or not a number.
double NumeroCelda(const QString& texto, const Entorno& e);

// The project's heading fields of a DatosGenerales row of Trabajo.mdb
// (project, location, calculist, date, comment, company), bound as the
// parameters 1 to 6; the producers' own fields follow them.
QStringList CamposEncabezadoProyecto();
void EnlaceEncabezadoProyecto(Sentencia& s, const ModeloProyecto& m, const Entorno& e);

}  // namespace orv::reportes
