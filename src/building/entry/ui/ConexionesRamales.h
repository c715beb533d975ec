// ConexionesRamales.h — the screen "Conexiones en los Ramales del
// Proyecto": the fittings of one branch, each worth an equivalent length of
// pipe in metres.  Fittings below key 12 are automatic (the analysis takes
// their length from its own table by diameter) and show "Automático";
// fitting 12 is the special fitting whose name and length the user types.
#pragma once

#include "EntradasRamales.h"

namespace orv {

class ConexionesRamales : public PantallaEntradasRamal {
    Q_OBJECT
public:
    explicit ConexionesRamales(DatosRamales* datos, QWidget* padre = nullptr);
    static TextosEntradas Textos();
};

}  // namespace orv
