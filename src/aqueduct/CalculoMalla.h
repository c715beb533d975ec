// CalculoMalla.h — the looped network solver (node-head method with
// Hazen-Williams losses) for the average, maximum and fire demand cases.
#pragma once

#include "ModeloAcueducto.h"

namespace orv {

// Iterations allowed per pass, and the tolerance of the mean continuity
// error (m^3/s).
inline constexpr int MaximoIteracionesMalla = 100;
inline constexpr double ToleranciaContinuidad = 1E-08;
// Diagonal penalty that holds a source at its level.
inline constexpr double PenalidadFuente = 1E+10;

// Solves the network for m.CasoDemanda.  On success returns true and leaves
// the results in the model.  On failure sets ErrorCalculo to 1 (never clears
// it) and MensajeErrorCalculo to the reason, and returns false; the results
// of a failed calculation are not to be shown.
bool CalculeMalla(ModeloAcueducto& m = ElAcueducto());

// LongitudCalculo(t) := RoundOrv(L + DeltaPorcentaje x L / 100, 2) with
// CasoPorcentaje 1, RoundOrv(L, 2) otherwise; L the real length, m.
void CalculeLongitudCalculo(ModeloAcueducto& m = ElAcueducto());

// Diameter of tramo t in metres, by OpcionDiametroAcu (1 m, 2 mm, 3 in).
double DiametroMetros(const ModeloAcueducto& m, int t);

}  // namespace orv
