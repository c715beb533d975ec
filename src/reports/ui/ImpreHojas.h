// ImpreHojas.h — "Imprimir Hojas de Trabajo": blank work sheets with a
// chosen number of numbered rows, for the branches of a building network
// (fixture units or equivalent lengths) or for the tramos or nodes of a
// town network.  The start and end labels typed into the grid are printed
// in their rows.  The sheet's rows are written into the work database of
// the network mode and the sheet's template goes to the output step; the
// screen stays open for another sheet.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvLong;
class OrvToolTip;
class Spread;

class ImpreHojas : public PantallaModal {
    Q_OBJECT
public:
    // modoRed: 0 building networks, 1 town networks.
    explicit ImpreHojas(int modoRed, QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QLabel* LSLabel1;
    OrvLong* Long1;          // rows of the sheet
    Spread* Spread1;         // ( I ) - / - ( J ) labels
    QPushButton* LSButton1;  // clear the labels
    QCheckBox* Check1;       // Numeración de los Ramales
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Command2;   // Aceptar
    QPushButton* Button2;    // Cancelar
    OrvToolTip* Tip1;

    int ModoRed() const { return modo_; }
    void Aceptar();
    void BorrarEtiquetas();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Brings the grid's row count in line with the box when it changed.
    void AjusteFilas();

    int modo_;
    bool cambioFilas_ = false;
};

// Opens the screen modally in the main window's network mode.
void EjecuteImpreHojas(QWidget* padre, int modoRed);

}  // namespace orv
