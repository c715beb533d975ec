// ComandosAnalisis.h — what the commands of the building results screen do
// to the model, the results and the project file, without any window:
//
//   AnaliceProyecto            the whole chain with the four tables filled
//                              between its steps (load, Editar Datos, Abrir)
//   IgualeDiametrosTeoricos    "Diámetros": assumed := theoretical
//   FijeValvula                a valve setting typed in the losses table
//   FijeDiametroAsumido        an assumed diameter chosen in the pre-sizing table
//   CalculePerdidasAltura      "Calcular Pérdidas" for a typed tank height
//   CalculeAlturaTanque        "Calcular la Altura"
//   GuardeComentario           a branch comment (the comment window)
//
// Every write into the project file binds its values and runs in one
// transaction, before the model changes: when it fails the file, the model
// and the results stay as they were and the error comes back to be shown.
#pragma once

#include "TablasAnalisis.h"

#include "building/analysis/Analisis.h"

namespace orv::analisis {

// The four tables of one full analysis.
struct PantallaAnalisis {
    TablaResultados predimensionado;    // Spread4
    TablaBloques unidades;              // Spread1
    TablaBloques longitudes;            // Spread2
    TablaResultados perdidas;           // Spread3
};

// Numbering check, probable flows, pre-sizing, assumed diameters (file),
// pre-sizing table, fixture-units table, equivalent lengths (file) and
// their table, losses and pressures, valves and critical node, and the
// losses table.  Stops at the first error (the numbering check's message
// included); `p` is then left empty.  A project without branches gives
// empty tables.  `aviso` hears each stage as it starts and the tables'
// rows as they are filled, the whole in one count that only goes forward.
EstadoAnalisis AnaliceProyecto(ModeloProyecto& m, ResultadosAnalisis& r, PantallaAnalisis& p,
                               const AvisoProgreso& aviso = {});

// Writes `campo` of each branch's own row of DatosRamales (the row the load
// found for it, FilaRamal), one transaction for all.  `campo` is one of the
// program's own column names.  A branch whose row is not in the file is an
// error, and nothing is written.
EstadoAnalisis GuardeCamposRamales(ModeloProyecto& m, const QString& campo,
                                   const std::vector<std::pair<int, Valor>>& valores);

// Assumed diameter, label and velocity := the theoretical ones on every
// branch; the labels written into the file.  The caller fills the
// pre-sizing table, then recalculates from the equivalent lengths
// (RecalculeDesdeLongitudes).
EstadoAnalisis IgualeDiametrosTeoricos(ModeloProyecto& m, ResultadosAnalisis& r);

// Largest valve setting the losses table accepts, m.
inline constexpr double MaximaValvula = 99999999.99;

// ValvulaR of the branch := valor (0 .. MaximaValvula), into the file; the
// losses, pressures and valves recalculated.
EstadoAnalisis FijeValvula(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, double valor);

// The label of a diameter cell's text: blanks trimmed and the inch mark
// dropped ("3/4\"" -> "3/4"); a text without the mark is taken whole.
QString EtiquetaDeCelda(const QString& texto);

// Predimensionado of the branch := the label of `textoCelda`; its size and
// velocity; into the file.  The caller shows the new velocity, then
// recalculates from the equivalent lengths (RecalculeDesdeLongitudes).
EstadoAnalisis FijeDiametroAsumido(ModeloProyecto& m, ResultadosAnalisis& r, int ramal,
                                   const QString& textoCelda);

// The pressures for a tank height H (m, finite and not negative) typed by
// the user, with the losses of the last calculation, then the valves.
EstadoAnalisis CalculePerdidasAltura(ModeloProyecto& m, ResultadosAnalisis& r, double H);

// The losses, pressures and valves twice in a row (each run starts from
// the tank height the one before left in LongitudReal(1)).
EstadoAnalisis CalculeAlturaTanque(ModeloProyecto& m, ResultadosAnalisis& r);

// ComentarioRamales(ramal) := texto without blanks around it, into the file
// (an emptied comment is stored as an empty text).
EstadoAnalisis GuardeComentario(ModeloProyecto& m, int ramal, const QString& texto);

// True when the results match the model's branches, so that the edits may
// index them.
bool ResultadosVigentes(const ModeloProyecto& m, const ResultadosAnalisis& r);

}  // namespace orv::analisis
