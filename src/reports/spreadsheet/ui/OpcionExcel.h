// OpcionExcel.h — the spreadsheet export options, the same dialog for both
// analysis workbooks ("Exportar a Excel"): freeze the panes, colour the
// cells, create the index sheet, print a date; open the folder of exported
// reports; "Procesos".  The sheet check boxes of each workbook are ticked
// and hidden.  "Exportar" writes the options into Excel() and closes;
// "Cancelar", Escape and the close box write nothing.
#pragma once

#include "reports/spreadsheet/IndiceExcel.h"

#include <QDialog>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

namespace orv {

class OrvToolTip;

class OpcionExcel : public PantallaModal {
    Q_OBJECT
public:
    // `cual`: the building workbook (OpcionExcel) or the town-network one
    // (OpcionExcelAcu).
    explicit OpcionExcel(LibroAnalisis cual, QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QCheckBox* CheckP;     // "Opción de Inmovilizar  Paneles"
    QCheckBox* Check1;     // "Exportar Celdas en  Colores"
    QCheckBox* CheckIE;    // "Crear el Índice en Excel"
    QCheckBox* LSCheck6;   // "Imprimir la Fecha:"
    QDateEdit* Date1;
    QPushButton* Fecha;    // calendar
    QPushButton* LSButton2;   // "Directorio"
    QPushButton* Command3;    // "Procesos"
    QPushButton* Command2;    // "Exportar"
    QPushButton* Command1;    // "Cancelar"
    // Hidden sheet check boxes: Check2, Check3 (both workbooks), Check4,
    // Check5 (building workbook only).
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    OrvToolTip* Tip1;

    void LSCheck6_Click();
    void Fecha_Click();
    void Exportar();
    void Directorio();
    void Procesos();

private:
    LibroAnalisis cual_;
};

// Shows the dialog modally; true when it was accepted (Excel().DialogoAceptado).
bool MuestreOpcionExcel(QWidget* padre, LibroAnalisis cual);

// "Procesos": the program never starts a spreadsheet process (workbooks
// are written directly), so there is none to close; the user is told so
// and nothing is ended.
void ProcesosExcel();

}  // namespace orv
