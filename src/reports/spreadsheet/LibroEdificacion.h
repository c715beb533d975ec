// LibroEdificacion.h — the results workbook of a building network analysis:
// the index sheet (optional) and the sheets "PREDIMENSIONADO", "UNIDADES DE
// GASTO", "LONGITUDES EQUIVALENTES" and "PERDIDAS Y PRESIONES", each with
// the heading frame and its table copied from the results screen's grid,
// with the table's widths, merged headers, number formats, fills, borders,
// marks, grouping of branches and frozen panes.
//
// The grids' contents come from the results screen or, headless, from the
// model and the results (GridDeTabla over the screen's own tables).
#pragma once

#include "EstadoExcel.h"
#include "GridExcel.h"
#include "LibroExcel.h"

#include "building/analysis/tablas/DefinicionGrids.h"
#include "building/analysis/tablas/TablaResultados.h"
#include "platform/Arreglos.h"
#include "platform/Progreso.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

struct ModeloProyecto;
struct ResultadosAnalisis;

struct DatosLibroEdificacion {
    QString NombreProyecto;
    QString Calculista;
    int OpcionPresionInicial = 0;        // 2: fed by an elevated tank
    double AlturaTanque = 0;             // LongitudReal(1), m
    bool OpcionPresionM = false;
    double PresionM = 0;                 // m
    int NumeroRamales = 0;
    int NodoCritico = 0;
    std::vector<int> NodoFinRamal;       // 0..N
    std::vector<int> FilasRamalUnidades;     // 0..N: rows of each branch in the fixture-units grid
    std::vector<int> FilasRamalLongitudes;   // 0..N: rows of each branch in the equivalent-lengths grid
    GridExcel Predimensionado;           // Spread4, columns 0..9
    GridExcel UnidadesGasto;             // Spread1, columns 0..9
    GridExcel LongitudesEquivalentes;    // Spread2, columns 0..9
    GridExcel PerdidasPresiones;         // Spread3, columns 0..15
};

// Progress steps of the export (bar value, label text), shown before the
// index and before each sheet whether or not the sheet is chosen.
using ProgresoExcel = std::function<void(int valor, const QString& etiqueta)>;

// The label of the first step (the index), which the panel shows from the
// start of the export.
QString EtiquetaPrimerPasoExcel();
// The label of the save, the step after the last sheet (both workbooks).
QString EtiquetaGuardandoExcel();

// Builds the workbook in `libro` with the options of `estado`; the sheets
// read the grids of `d` when the workbook is saved (a grid that reads a
// screen's grid needs that grid until then)
// (NumeroHojaExcel ends as the number of sheets placed).  `avance`, when
// given, hears the bar move while each sheet is written, on the scale of
// the steps' values (`hecho` of `total` stands for the bar's value of 100):
// from the sheet's step value towards the next step's, every few hundred
// rows.
void ArmeLibroEdificacion(excel::LibroExcel& libro, EstadoExcel& estado, const DatosLibroEdificacion& d,
                          const ProgresoExcel& progreso = {}, const AvisoProgreso& avance = {});

// A grid of the results screen as its set-up and one fill make it, reading
// the table (which it keeps) when its texts are asked for.
GridExcel GridDeTabla(const analisis::DefinicionGrid& definicion, std::shared_ptr<const analisis::TablaResultados> tabla);

// The project's and the analysis's fields of the workbook and the rows of
// each branch in the fixture-units and equivalent-lengths grids (not the
// grids themselves).
void DatosGeneralesLibro(const ModeloProyecto& m, const ResultadosAnalisis& r,
                         const Arreglo<std::int16_t>& filasUnidades, const Arreglo<std::int16_t>& filasLongitudes,
                         DatosLibroEdificacion& d);

// Everything the workbook needs from an analysed project (runs the chain
// for the four tables).  Returns false when the analysis stops on an error.
bool DatosDeProyecto(ModeloProyecto& m, ResultadosAnalisis& r, DatosLibroEdificacion& d);

}  // namespace orv
