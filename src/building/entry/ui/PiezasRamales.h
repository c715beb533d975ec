// PiezasRamales.h — the screen "Piezas Sanitarias en los Ramales": the
// sanitary fixtures of one branch, each worth fixture units (the catalogue
// column chosen by the project's use option).  Fixture 21 is a connected
// sub-branch whose name and units the user types.
#pragma once

#include "EntradasRamales.h"

namespace orv {

class PiezasRamales : public PantallaEntradasRamal {
    Q_OBJECT
public:
    explicit PiezasRamales(DatosRamales* datos, QWidget* padre = nullptr);
    static TextosEntradas Textos();
};

}  // namespace orv
