// LongitudTramosAcu.h — the length of a tramo from the X, Y, Z coordinates
// of its two nodes, opened from the network data screen on its active row.
//
//   L = sqrt((XJ - XI)^2 + (YJ - YI)^2 + (ZJ - ZI)^2), metres, not rounded.
//
// "Fijar la Longitud" asks, then puts L into the tramo shown: the data
// screen's grid, the tramo's LongitudTramo in the model and the modified
// flag (FijeLongitudTramo); the end node's coordinates become the start
// node's, so a chain of tramos is measured typing one node each time.  The
// coordinates themselves are kept nowhere.
#pragma once

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace orv {

class DatosAcueducto;
class OrvDouble;
class OrvToolTip;
class OrvVScroll;
class Spread;

// The length between two points, m.
double LongitudEntrePuntos(double xi, double yi, double zi, double xj, double yj, double zj);

class LongitudTramosAcu : public PantallaModal {
    Q_OBJECT
public:
    explicit LongitudTramosAcu(DatosAcueducto& datos);

    QGroupBox* Frame1;
    Spread* Spread1;
    OrvVScroll* VScroll1;
    OrvDouble* Double1;   // X ( I )
    OrvDouble* Double2;   // Y ( I )
    OrvDouble* Double3;   // Z ( I )
    OrvDouble* Double4;   // X ( J )
    OrvDouble* Double5;   // Y ( J )
    OrvDouble* Double6;   // Z ( J )
    QLabel* Longitud;
    QPushButton* LSButton8;   // Fijar la Longitud
    QPushButton* OrvButton1;  // Limpiar
    QPushButton* LSButton6;   // Retorno
    OrvToolTip* Tip1;

    std::uint8_t CargandoCoordenadas = 0;

    void ColoquePantalla();
    void CalcularLongitud();
    void FijarLongitud();
    void Limpiar();
    void MoverTramo(int n);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    double LongitudActual() const;
    DatosAcueducto& datos_;
};

}  // namespace orv
