// ImpreResultados.h — "EXPORTAR RESULTADOS", the reports of the building
// results screen: the three result tables, the pre-sizing, all tables
// together, or a cover page with two titles; in colour or not.  "Exportar"
// refills the work tables of Trabajo.mdb from the results screen's grids as
// shown, opens the chosen template of "Reportes" and runs the output step.
#pragma once

#include "reports/productores/TrabajoResultados.h"

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvToolTip;

class ImpreResultados : public PantallaModal {
    Q_OBJECT
public:
    ImpreResultados(const reportes::FuenteResultados& fuente, QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QRadioButton* Option1;   // Unidades de Gasto y Gasto Probable
    QRadioButton* Option2;   // Longitudes Equivalentes
    QRadioButton* Option3;   // Pérdidas y Presiones Disponibles
    QRadioButton* Option5;   // Predimensionado de los Ramales
    QRadioButton* Option6;   // Imprimir Todas las Tablas
    QRadioButton* Option4;   // Portada Inicial
    QCheckBox* Check1;       // Formato a Color
    QLineEdit* Text1;        // first cover title (capitals)
    QLineEdit* Text2;        // second cover title
    QPushButton* Command2;   // Exportar
    QPushButton* LSButton4;  // Directorio
    QPushButton* Button2;    // Cancelar
    OrvToolTip* Tip1;

    // The report chosen on the screen.
    reportes::OpcionesResultados Opciones() const;
    void Exportar();

private:
    reportes::FuenteResultados fuente_;
    QButtonGroup* grupo_;
};

}  // namespace orv
