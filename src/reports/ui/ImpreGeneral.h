// ImpreGeneral.h — "Imprimir", the general reports by kind
// (ElEstadoReportes().TipoReporte, set by the opener): the take-off, the
// hydropneumatic tank, the fixture and the fitting catalogues, the project
// data and the fixtures or fittings per branch.  "Exportar" refills the
// kind's work tables, opens its template of "Reportes" (the picture
// variant when "Imprimir las Imagenes" is ticked) and runs the output
// step; the screen stays open for another report until "Cancelar".
#pragma once

#include "reports/productores/ReportesGenerales.h"

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orv {

class OrvToolTip;

// What the take-off and tank screens hand over (the other kinds read
// nothing of their opener).
struct FuenteGeneral {
    reportes::FuenteComputos computos;
    reportes::FuenteHidro hidro;
};

class ImpreGeneral : public PantallaModal {
    Q_OBJECT
public:
    explicit ImpreGeneral(const FuenteGeneral& fuente = {}, QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QLineEdit* Text1;        // report title (capitals)
    QCheckBox* Check1;       // Formato a Color
    QCheckBox* Check3;       // Imprimir las Imagenes
    QPushButton* Command2;   // Exportar
    QPushButton* Button2;    // Cancelar
    QPushButton* LSButton4;  // Directorio
    OrvToolTip* Tip1;

    int TipoReporte() const { return tipo_; }
    reportes::OpcionesGenerales Opciones() const;
    void Exportar();

private:
    FuenteGeneral fuente_;
    int tipo_;
};

// Sets the hourglass and TipoReporte and shows the screen modally.
void MostrarImpreGeneral(QWidget* padre, int tipoReporte, const FuenteGeneral& fuente = {});

}  // namespace orv
