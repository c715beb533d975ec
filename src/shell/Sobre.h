// Sobre.h — the about box "Acerca de Orv-Miravel": artwork, version and
// the program's user.
#pragma once

#include <QDialog>
#include <QString>
#include "platform/ui/Pantalla.h"

class QLabel;
class QPushButton;

namespace orv {

class OrvToolTip;

// "Versión 24.0.8" from the three parts of the program's version.
QString TextoVersion(int mayor, int menor, int revision);

class Sobre : public PantallaModal {
    Q_OBJECT
public:
    explicit Sobre(QWidget* padre = nullptr);

    QLabel* LSPanel1;      // the artwork
    QLabel* lblVersion;
    QLabel* SSPanel1;      // the user's name
    QPushButton* cmdOK;
    OrvToolTip* Tip1;
};

}  // namespace orv
