// NumeracionNodos.h — node numbering, connection lists and node demands.
//
// The nodes are the distinct labels at the tramo ends (blanks around a label
// do not count; letter case does), numbered in order of first appearance:
// node 1 is the start of tramo 1, then the tramos are scanned in order,
// start before end.  Labels are looked up by hash, whole (a label may be
// longer than the 20 characters that Nodos.Dat keeps of it).
//
// Node data (consumption, ground elevation, pump or tank level) follow their
// labels when the numbering changes: a tramo inserted, deleted or reversed
// never moves the data of one label to another.  A label new to the list
// starts with no data (its ground elevation empty), except where it takes
// the place of a label that left the tramos: a rename.
//
// Renames.  The numbering compares the tramo end labels with those it saw
// the last time (NodosTramo; with the same tramo count):
//  - a label that leaves every tramo while one new label takes its place
//    at the ends that changed is a rename: the new label takes its data;
//  - a new label typed at an end of a label that stays in other tramos is a
//    new node without data (the rename typed in one tramo after the other);
//  - a label whose last tramo ends are typed into a node that has no data of
//    its own (no demand given by node, no ground elevation given, no level)
//    passes its data to that node.  The rule reads only what the network
//    holds, so a rename finished after a save, a close of the screen or a
//    reopen of the file ends as one typed at once.  When the node was
//    given data of its own meanwhile it keeps them, and the label's are
//    dropped; when several labels gone are typed into it at once, none
//    passes its data;
//  - the new node also remembers the label it took the place of
//    (OrigenNodoAcu, which the network file keeps: OrigenesNodos.h): when
//    that label leaves its last tramo in another way (its tramos deleted,
//    fewer tramos, ends moved by an insert), in this sitting or a later
//    one, its data come to the new node, unless the new node has data of
//    its own by then;
//  - a label that leaves the tramos otherwise (joined to a node that has
//    data of its own, cleared, its tramos deleted) drops its data.
// What was dropped, and what is new without data, is told (CambiosNodos).
#pragma once

#include "ModeloAcueducto.h"

#include <vector>

namespace orv {

// What a numbering did to the node data of labels that changed.
struct CambiosNodos {
    struct Paso {        // the data of `de` went to `a`
        QString de, a;
    };
    struct Nuevo {       // `nodo` took the place of `de` at some tramo end while
        QString nodo, de;    // `de` stays in others: it starts without data
    };
    struct Descarte {    // `nodo` left every tramo and its data were dropped
        QString nodo;
        QString hacia;   // the label its tramo ends were changed to (empty when none)
        bool haciaSinDatos = false;   // that node had no data of its own (other labels
                                      // gone were typed into it as well)
        double consumo = 0, terreno = 0, nivel = 0;   // l/s, m, m
        bool conCota = false;                         // the elevation had been given
    };
    std::vector<Paso> Pasos;
    std::vector<Nuevo> Nuevos;
    std::vector<Descarte> Descartes;
};

// Largest node count (the counts are 16-bit).
inline constexpr int MaximoNodosAcu = 32767;

// Numbering for the network data, then the connection lists and the node
// demands.  Does nothing when there are no tramos.  Returns false (and leaves
// the model as it was) only when the tramos hold more than MaximoNodosAcu
// distinct labels; `error` then says so.
// `cambios`, when given, receives what the numbering did to renamed labels.
bool ArmeNodosAcueducto(ModeloAcueducto& m = ElAcueducto(), QString* error = nullptr,
                        CambiosNodos* cambios = nullptr);

// The same without the node demands, for a reader that sets the node data
// from its rows afterwards and then shares the tramo demands itself.
bool NumereNodosLeidos(ModeloAcueducto& m, QString* error = nullptr);

// Numbering for the solver: as ArmeNodosAcueducto without the early return, then the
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
