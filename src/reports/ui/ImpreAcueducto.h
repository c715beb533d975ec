// ImpreAcueducto.h — "Redes de Zuruvodera", the reports of a solved town
// network: all tables, tramos, nodes, a cover page, and the tramo reports
// with the flow direction; in colour or not.  "Exportar" refills
// Resultados.mdb from the network in memory, opens the chosen template of
// "ReportesACU" and runs the output step; the screen stays open.
#pragma once

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orv {

struct ModeloAcueducto;
class OrvToolTip;

class ImpreAcueducto : public PantallaModal {
    Q_OBJECT
public:
    ImpreAcueducto(const ModeloAcueducto& red, QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QRadioButton* Option1;   // Imprimir Todas las Tablas
    QRadioButton* Option2;   // Resultados de los Ramales
    QRadioButton* Option3;   // Resultados de los Nodos
    QRadioButton* Option4;   // Portada Inicial
    QRadioButton* Option5;   // Ramales con Dirección del Flujo
    QRadioButton* Option6;   // Todas las Tablas con Dirección
    QCheckBox* Check1;       // Formato a Color
    QPushButton* Command2;   // Exportar
    QPushButton* Button2;    // Cancelar
    QPushButton* LSButton4;  // Directorio
    OrvToolTip* Tip1;

    int Opcion() const;
    void Exportar();

private:
    const ModeloAcueducto& red_;
};

}  // namespace orv
