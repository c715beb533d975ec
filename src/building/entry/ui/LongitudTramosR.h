// LongitudTramosR.h — the dialog "Longitud de los Ramales": the real length
// of a branch from the coordinates of its two nodes, set on request into the
// data screen's branch table and the model.  The branch takes the length as
// the dialog shows it (2 decimals); coinciding points give a length of 0,
// which may be set; a length beyond what the length column holds is refused
// with a message.
#pragma once

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace orv {

class DatosRamales;
class OrvDouble;
class OrvToolTip;
class Spread;

class LongitudTramosR : public PantallaModal {
    Q_OBJECT
public:
    explicit LongitudTramosR(DatosRamales& datos, QWidget* padre = nullptr);

    QGroupBox* Frame1;
    Spread* Spread1;
    QScrollBar* VScroll1;
    OrvDouble* Double1;   // X ( I )
    OrvDouble* Double2;   // Y ( I )
    OrvDouble* Double3;   // Z ( I )
    OrvDouble* Double4;   // X ( J )
    OrvDouble* Double5;   // Y ( J )
    OrvDouble* Double6;   // Z ( J )
    QLabel* Longitud;
    QPushButton* LSButton8;    // Fijar la Longitud
    QPushButton* OrvButton1;   // Limpiar
    QPushButton* LSButton6;    // Retorno
    QLabel* OrvPicture1;
    OrvToolTip* Tip1;

    std::uint8_t CargandoPantalla = 0;

    void ColoquePantalla();
    void CalcularLongitud();
    void FijarLongitud();
    void Limpiar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    OrvDouble* Caja(int i) const;
    double LongitudDeLasCajas() const;
    void AlMoverBarra(int r);
    DatosRamales& datos_;
};

}  // namespace orv
