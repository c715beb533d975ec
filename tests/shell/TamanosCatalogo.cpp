// TamanosCatalogo.cpp — the catalogue screens for the test of the smallest sizes.
#include "TamanosCatalogo.h"

#include "catalogue/ui/EditorCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"

namespace orv::pruebas {

void PantallasDelCatalogo(const std::function<void(QWidget&, const char*)>& reduzca) {
    {
        BDPiezas b;
        reduzca(b, "BDPiezas");
        NewPieza n;
        reduzca(n, "NewPieza");
    }
    BDConexiones b;
    reduzca(b, "BDConexiones");
    NewConexion n;
    reduzca(n, "NewConexion");
}

}  // namespace orv::pruebas
