// OrigenesNodos.h — what the node numbering remembers of a rename, kept in
// the network file so that a rename finished in another sitting ends as
// one done at once.  A node that took the place of a label at some of its
// tramo ends, while that label stays at others, remembers it
// (OrigenNodoAcu, NumeracionNodos.h): when the label leaves its last tramo
// by any edit, its data come to the node.  The file keeps these pairs in a
// table of the program's own, OrigenNodos (Nodo, Origen): files without it
// open as before, and readers that do not know it leave it alone.
#pragma once

#include "ModeloAcueducto.h"

#include <QString>

#include <utility>
#include <vector>

namespace orv {

class Conexion;

inline constexpr const char* TablaOrigenesNodos = "OrigenNodos";

using OrigenesNodos = std::vector<std::pair<QString, QString>>;   // (node, the label it took the place of)

// The pairs the file holds; none when it has no such table, or when the
// table cannot be read as the program writes it (it is a memory, not data
// the user typed: the network opens without it).
OrigenesNodos LeaOrigenesNodos(Conexion& c);

// Gives each node of the model's list the label it remembers, where both
// are labels of the tramos (a label gone is a memory that is over).
void PongaOrigenesNodos(ModeloAcueducto& m, const OrigenesNodos& origenes);

// Rewrites the table from the model, inside the caller's transaction;
// false with the engine's reason in `error` on failure.
bool EscribaOrigenesNodos(const ModeloAcueducto& m, Conexion& c, QString& error);

}  // namespace orv
