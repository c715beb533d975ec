// NumeracionNodos.h — node numbering, connection lists and node demands.
//
// The nodes are the distinct labels at the tramo ends (blanks around a label
// do not count; letter case does), numbered in order of first appearance:
// node 1 is the start of tramo 1, then the tramos are scanned in order,
// start before end.  Labels are looked up by hash, whole (a label may be
// longer than the 20 characters that Nodos.Dat keeps of it).
//
// Node data (consumption, ground elevation, pump or tank level) follow their
// labels when the numbering changes: a tramo inserted, deleted, relabelled or
// reversed never moves the data of one label to another.  A label new to the
// list starts with zeros.
#pragma once

#include "ModeloAcueducto.h"

namespace orv {

// Largest node count (the counts are 16-bit).
inline constexpr int MaximoNodosAcu = 32767;

// Numbering for the network data, then the connection lists and the node
// demands.  Does nothing when there are no tramos.  Returns false (and leaves
// the model as it was) only when the tramos hold more than MaximoNodosAcu
// distinct labels; `error` then says so.
bool ArmeNodosAcueducto(ModeloAcueducto& m = ElAcueducto(), QString* error = nullptr);

// Numbering for the solver: as above without the early return, then the
// connection lists and the band width; the demands are not recomputed.
bool NumereNodosMalla(ModeloAcueducto& m = ElAcueducto(), QString* error = nullptr);

// NumeroConexionesNodo and DescripcionNodo ("C-B,  C-A,  C-D") from the tramo
// labels and NombreNodoAcu.
void ArmeConexionesNodos(ModeloAcueducto& m = ElAcueducto());

// ConsumoMedioNodo from DemandaTramo when OpcionConsumo is 1: half of each
// tramo's demand to each end, rounded to 3 decimals after every addition.
// Left as entered with OpcionConsumo 2; zero with any other value.
void DistribuyaConsumoNodos(ModeloAcueducto& m = ElAcueducto());

// AnchoBanda := 1 + the largest |J - I| over the tramos (1 without tramos).
void CalculeAnchoBanda(ModeloAcueducto& m = ElAcueducto());

}  // namespace orv
