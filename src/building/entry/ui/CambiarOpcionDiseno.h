// CambiarOpcionDiseno.h — the dialog "Cambiar Globalmente": sets the design
// option (tank fixtures or flush-valve fixtures) of the ticked branches at
// once.  It changes the model in memory and the data screen's branch table
// behind it; the file is written only when the project is saved.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orv {

class DatosRamales;
class OrvToolTip;
class Spread;

class CambiarOpcionDiseno : public PantallaModal {
    Q_OBJECT
public:
    // `datos`: the data screen whose branch table follows the changes (may
    // be null in tests of the dialog alone).
    explicit CambiarOpcionDiseno(DatosRamales* datos, QWidget* padre = nullptr);

    QGroupBox* Frame1;         // "Opción de Diseño en los Ramales"
    QRadioButton* Option1;     // tank fixtures
    QRadioButton* Option2;     // flush-valve fixtures
    Spread* Spread1;
    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* SSCommand1;   // Marcar Todo
    QPushButton* SSCommand2;   // Quitar Marca
    QPushButton* LSButton1;    // Fijar
    QPushButton* LSButton2;    // Retorno
    OrvToolTip* Tip1;

    void ConfigurarSpread();
    void SSCommand1_Click();
    void ColoquePantalla();

    void QuitarMarcas();
    void Fijar();
    void MarcarBloque(int c1, int r1, int c2, int r2);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    DatosRamales* datos_;
};

}  // namespace orv
