// RespaldoArchivos.h — the screen "Respaldar Archivos": opens the projects
// (or networks) folder or the exported-reports folder with the desktop's
// file manager, where the user copies files by hand.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvToolTip;

class RespaldoArchivos : public PantallaModal {
    Q_OBJECT
public:
    explicit RespaldoArchivos(QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QRadioButton* Option1;   // projects (networks in aqueduct mode)
    QRadioButton* Option7;   // exported reports
    QPushButton* Command2;   // Aceptar
    QPushButton* Command1;   // Cancelar
    OrvToolTip* Tip1;

    // The folder the selected option opens.
    QString CarpetaElegida() const;
    void Command2Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace orv
