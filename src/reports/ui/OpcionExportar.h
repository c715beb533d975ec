// OpcionExportar.h — the output choice of every report ("Exportar los
// Reportes"): the preview ("Impresión Normal...") or an export to PDF,
// HTML 4.0, a spreadsheet (.xlsx) or rich text, with the target file asked
// by a save dialog.  It answers through the shared report state
// (FormatoExportacion, ArchivoExportado, TituloArchivoExportado,
// ExportacionAceptada).  The file name always ends with the extension of the
// chosen format, so the file written and opened afterwards is the one named.
#pragma once

#include <QDialog>
#include <QString>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvToolTip;

class OpcionExportar : public PantallaModal {
    Q_OBJECT
public:
    explicit OpcionExportar(QWidget* padre = nullptr);

    QGroupBox* LSFrame1;
    QRadioButton* LSOption1;   // Impresión Normal... (6)
    QRadioButton* Option1;     // PDF (1)
    QRadioButton* Option2;     // HTML 4.0 (2)
    QRadioButton* Option3;     // Excel (3)
    QRadioButton* Option4;     // RTF (4)
    QPushButton* LSButton8;    // Aceptar
    QPushButton* LSButton6;    // Cancelar
    OrvToolTip* Tip1;

    // The format of the selected option.
    int FormatoSeleccionado() const;
    void Aceptar();

    // Title and filter of the save dialog of a format.
    static QString TituloDialogo(int formato);
    static QString FiltroDialogo(int formato);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace orv
