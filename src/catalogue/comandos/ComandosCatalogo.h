// ComandosCatalogo.h — plugs the catalogue into the program: the main
// window's commands "BDPiezas" and "BDConexiones" (maintenance), and the
// openers through which the branch screens show the same screens to place
// an entry on a branch (CapturaCatalogo.h).
#pragma once

namespace orv {
void RegistreComandosCatalogo();
}
