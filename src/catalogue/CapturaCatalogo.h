// CapturaCatalogo.h — how the fixtures and fittings screens of a branch
// and the catalogue screens meet.
//
// A branch screen opens the catalogue screen of its table to place an
// entry on the branch ("Capturar").  The catalogue screen asks the branch
// screen, through DestinoCapturaCatalogo, what its active row holds and
// then hands it the key of the chosen entry; the branch screen fills the
// row from the catalogue, saves the branch into the model and raises
// ProyectoModificado.
//
// The catalogue screens plug themselves in at start-up (AbridorCatalogoPiezas /
// AbridorCatalogoConexiones); while nothing is plugged in, the branch screens
// say that the option is not available.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orv {

class DestinoCapturaCatalogo {
public:
    virtual ~DestinoCapturaCatalogo() = default;
    // True when the active row of the branch grid already holds an entry.
    virtual bool FilaActivaOcupada() const = 0;
    // The description (column 3) of the active row.
    virtual QString DescripcionFilaActiva() const = 0;
    // Places the catalogue entry of this key on the active row, moves the
    // active cell, saves the branch and raises ProyectoModificado.
    virtual void ColoqueEntradaCatalogo(int clave) = 0;
};

// Shows the catalogue screen modally over `padre`.  With a destination the
// screen offers its capture command (CatalogoDesdeRamal = 1); without one it
// is the plain maintenance screen.
using AbridorCatalogo = std::function<void(QWidget* padre, DestinoCapturaCatalogo* destino)>;

inline AbridorCatalogo& AbridorCatalogoPiezas() {
    static AbridorCatalogo abridor;
    return abridor;
}
inline AbridorCatalogo& AbridorCatalogoConexiones() {
    static AbridorCatalogo abridor;
    return abridor;
}

}  // namespace orv
