// LibroAcueducto.h — the results workbook of a town-network analysis: the
// index sheet (optional), "RESULTADOS RAMALES" from the tramo grid and
// "RESULTADOS NODOS" from the node grid, each with its heading frame, the
// grid's header rows, formats, colours, borders and frozen panes.
//
// The grids' contents come from the results screen (its Spread1 and
// Spread2) or, headless, from the solved model (GridTramosAcueducto,
// GridNodosAcueducto build them with the grids' own formats).
#pragma once

#include "EstadoExcel.h"
#include "GridExcel.h"
#include "LibroExcel.h"

#include "aqueduct/ModeloAcueducto.h"
#include "platform/Progreso.h"

namespace orv {

struct DatosLibroAcueducto {
    QString ProyectoAcueducto;
    QString CalculistaAcueducto;
    QString Demanda;                 // current text of the demand-case list
    int NodoPresionMinima = 0;
    int NodoPresionMaxima = 0;
    GridExcel Tramos;                // columns 0..10, two header rows
    GridExcel Nodos;                 // columns 0..8, one header row
};

// Builds the workbook in `libro` with the options of `estado`
// (NumeroHojaExcel ends as the number of sheets placed); `avance` hears the
// sheets' rows as they are written (every few hundred).
void ArmeLibroAcueducto(excel::LibroExcel& libro, EstadoExcel& estado, const DatosLibroAcueducto& d,
                        const AvisoProgreso& avance = {});

// The grids of the results screen as they show a solved network.
GridExcel GridTramosAcueducto(const ModeloAcueducto& m);
GridExcel GridNodosAcueducto(const ModeloAcueducto& m);

// The texts of the demand-case list for the case 1, 2 or 3.
QString TextoDemandaAcueducto(const ModeloAcueducto& m, int caso);

// Everything the workbook needs from a solved model.
DatosLibroAcueducto DatosDeModeloAcueducto(const ModeloAcueducto& m);

}  // namespace orv
