// EdicionRamales.h — structural edits of the branch table of the building
// model: resizing to a new branch count, inserting and deleting a branch.
//
// A branch is identified by its position.  Every field that belongs to a
// branch moves with it when a branch is inserted or deleted before it: the
// labels, length, design option, valve, comment, the assumed diameter and
// reducer texts, the counts and all thirty fixture and fitting positions.
// Node i + 1 is the end of branch i, so the floor elevations move with the
// end nodes of the branches that move.
//
// The resize to a new branch count is the store's RedimensioneVariables.
// Headless: links no Qt Widgets; the data screen calls it.
#pragma once

#include "store/ModeloProyecto.h"

namespace orv {

// Node numbers are 16-bit: N + 1 nodes must stay within 32767.
inline constexpr int MaximoRamales = 32766;

// Branch `destino` takes every field of branch `origen` (both 1..N).
void CopiarRamal(ModeloProyecto& m, int destino, int origen);

// Branch k becomes empty: no labels, length 0, tank fixtures, no valve, no
// comment, no assumed diameter or reducer, no fixtures and no fittings.
void VaciarRamal(ModeloProyecto& m, int k);

// Inserts an empty branch at position k (1..N); the branches from k move
// one position up, and so do the elevations of their end nodes; the new
// branch's end node gets elevation 0.  Returns false and changes nothing
// when k is outside 1..N or the table already holds MaximoRamales branches.
bool InsertarRamalModelo(ModeloProyecto& m, int k);

// Deletes branch k (1..N); the later branches move one position down and
// the end node of the deleted branch disappears.  Returns false and changes
// nothing when k is outside 1..N.
bool EliminarRamalModelo(ModeloProyecto& m, int k);

// How many of the branches after the first `quedan` hold anything (a label,
// a length, a valve, a comment, the valve fixtures option, an assumed
// diameter or reducer, fixtures or fittings, or a floor elevation of their
// end node): what lowering the branch count to `quedan` would drop.
int RamalesConDatosDesde(const ModeloProyecto& m, int quedan);

// Rebuilds the node list from the branches: NumeroNodos = N + 1,
// NombreNodo(1) = NodoI(1), NombreNodo(i + 1) = NodoJ(i); CotaPiso is made
// to hold 0..N+1, keeping its contents.
void ConstruirNodos(ModeloProyecto& m);

}  // namespace orv
