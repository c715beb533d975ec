// EtapasRelleno.h — the steps of a refill that copies large pictures in
// which the engine may keep silent for long on a slow disk, said as each
// begins, so that a test can hold them still as such a disk would: the
// one hook of every such refill (the project's copy of the catalogue's
// pictures, the report's copy of the pictures it prints).
#pragma once

#include <functional>

namespace orv {

// The refill's beginning (before it reads or writes anything), the
// deletion of old rows, each row of pictures copied and the commit.
// `fila`: the rank of the row copied, or of the deletion among the
// refill's deletions of pictures, from 0 (0 otherwise).
enum class EtapaRelleno { Inicio, Borrado, Fila, Confirmacion };

// A test stands in for a slow disk with it: called on the thread of the
// work as each such step begins.  An empty function removes it.
void FijeDemoraRelleno(std::function<void(EtapaRelleno etapa, long long fila)> demora);

// Said by a refill as each such step begins.
void EmpieceEtapaRelleno(EtapaRelleno etapa, long long fila = 0);

}  // namespace orv
