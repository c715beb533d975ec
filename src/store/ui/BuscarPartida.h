// BuscarPartida.h — the dialog "Buscar un Ramal": asks for a branch number
// so that the opener (a building or a town-network screen) can jump to it.
//
// Caller's protocol: put the current branch in
// DialogosComunes().NumeroRamalBuscado (EstadoDialogos.h), call
// MostrarBuscarPartida(), then read DialogosComunes().BusquedaAceptada; when
// true, take NumeroRamalBuscado and check it against the opener's own table.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class OrvLong;
class OrvToolTip;

class BuscarPartida : public PantallaModal {
    Q_OBJECT
public:
    explicit BuscarPartida(QWidget* padre = nullptr);

    QGroupBox* Frame1;
    QLabel* Image1;
    QLabel* Label1;     // "Ramal Número:"
    OrvLong* Long1;
    QPushButton* Command2;   // Aceptar
    QPushButton* Command1;   // Cancelar
    OrvToolTip* Tip1;

private:
    void Aceptar();
};

// Shows the dialog modally (through the seam's modal runner).
void MostrarBuscarPartida(QWidget* padre);

}  // namespace orv
