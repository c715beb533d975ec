// CoficientesACU.h — the table of Hazen-Williams coefficients of six pipe
// materials, opened from the network data screen.  "Aceptar" puts the C of
// the chosen row (the first when none was chosen) into the data screen's
// coefficient box, which stores it as the network's default C, and raises
// the modified flag; "Cancelar" and Escape change nothing.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QPushButton;

namespace orv {

class DatosAcueducto;
class OrvToolTip;
class Spread;

class CoficientesACU : public PantallaModal {
    Q_OBJECT
public:
    explicit CoficientesACU(DatosAcueducto& datos);

    QGroupBox* Frame1;
    Spread* Spread1;
    QPushButton* LSButton1;   // Aceptar
    QPushButton* LSButton2;   // Cancelar
    OrvToolTip* Tip1;

    void Aceptar();

private:
    DatosAcueducto& datos_;
};

}  // namespace orv
