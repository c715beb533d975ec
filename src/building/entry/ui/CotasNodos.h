// CotasNodos.h — the dialog "Cotas de los Nodos": the floor elevation of
// every node of the building network, typed one by one or filled for a
// block of nodes, copied into CotaPiso on "Fijar".
//
// The node list comes from the branches held in memory: node 1 is the start
// of branch 1 and node i + 1 the end of branch i.  With the elevated-tank
// option the first node is the tank and shows "H. Tanque".  Copying the
// elevations into the model raises ProyectoModificado when any of them
// changed, so the data screen asks before dropping them.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QPushButton;

namespace orv {

class OrvToolTip;
class Spread;

class CotasNodos : public PantallaModal {
    Q_OBJECT
public:
    explicit CotasNodos(QWidget* padre = nullptr);

    QGroupBox* Frame1;
    Spread* Spread1;
    QWidget* Panel1;
    QPushButton* LSButton8;   // Fijar
    QPushButton* LSButton6;   // Cancelar
    OrvToolTip* Tip1;

    bool CotasModificadas = false;

    void ConfigurarSpread();
    void ColoquePantalla();
    void SalvarCotas();

    // The block fill of rows r1..r2 of the elevation column (as the block
    // selection runs it); asks for the value through the input box.
    void LlenarBloque(int c1, int r1, int c2, int r2);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool Tanque() const;
    bool PreguntaSalvar();   // false: stay open
};

}  // namespace orv
