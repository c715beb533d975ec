// OpcionExcel.cpp — the spreadsheet export options dialog.
#include "OpcionExcel.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Calendario.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {

// Gathers the options for an Excel export in a modal dialog and leaves them in the shared state
// returned by Excel(). MuestreOpcionExcel builds the dialog, runs it and then reads the answer
// from that state, not from the dialog. The constructor clears DialogoAceptado and Exportar sets
// it after the other options are written, so leaving by Cancelar reports false and keeps the
// earlier options. The calendar button works in a similar way, trading its date with the calendar
// window through DialogosComunes(). Hoy supplies the date first shown.
QDate Hoy() { return QDate::fromString(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("dd/MM/yyyy")); }

QCheckBox* Casilla(QWidget* padre, const QString& texto, bool marcada) {
    auto* c = new QCheckBox(texto, padre);
    c->setChecked(marcada);
    return c;
}

}  // namespace

// One dialog serves both workbooks: `cual` decides which sheet boxes are created here and which
// fields of Excel() Exportar fills from them, so the two branches must be changed together.
OpcionExcel::OpcionExcel(LibroAnalisis cual, QWidget* padre) : PantallaModal(padre), cual_(cual) {
    setWindowTitle(QStringLiteral("Exportar a Excel"));
    setModal(true);
    LSFrame3 = new QGroupBox(QStringLiteral("Seleccione las Opciones"), this);
    CheckP = Casilla(LSFrame3, QStringLiteral("Opción de Inmovilizar  Paneles"), true);
    Check1 = Casilla(LSFrame3, QStringLiteral("Exportar Celdas en  Colores"), true);
    CheckIE = Casilla(LSFrame3, QStringLiteral("Crear el Índice en Excel"), true);
    LSCheck6 = Casilla(LSFrame3, QStringLiteral("Imprimir la Fecha:"), false);
    Date1 = new QDateEdit(LSFrame3);
    Date1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date starts disabled because LSCheck6 starts unticked; LSCheck6_Click keeps the two in
    // step afterwards.
    Date1->setEnabled(false);
    Fecha = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), LSFrame3);
    Fecha->setToolTip(QStringLiteral(" Insertar una Fecha "));
    Fecha->setEnabled(false);
    // Qt makes the push buttons of a dialog auto-default, so without this Enter could open the
    // calendar while the button has the focus.
    Fecha->setAutoDefault(false);
    LSButton2 = BotonConAyuda(LSFrame3, QStringLiteral("Directorio"), QStringLiteral("Reportes Exportados"),
                              QStringLiteral("Directorio de los reportes exportados. "));
    Command3 = BotonConAyuda(LSFrame3, QStringLiteral("Procesos"), QStringLiteral("Cerrar Procesos de Excel"),
                             QStringLiteral("Cerrar los procesos de Excel en memoria. "));
    Command2 = BotonConAyuda(LSFrame3, QStringLiteral("Exportar"), QStringLiteral("Exportar a Excel"),
                             QStringLiteral("Exportar los reportes a Excel. "));
    Command1 = BotonConAyuda(LSFrame3, QStringLiteral("Cancelar"), QString(), QStringLiteral(" Cancelar "));
    // Check2 and Check3 exist for both workbooks with different meanings; Check4 and Check5 stay
    // null for Acueducto.
    if (cual == LibroAnalisis::Acueducto) {
        Check2 = Casilla(LSFrame3, QStringLiteral("Resultados de los Ramales"), true);
        Check3 = Casilla(LSFrame3, QStringLiteral("Resultados de los Nodos"), true);
    } else {
        Check2 = Casilla(LSFrame3, QStringLiteral("Predimensionado de los Ramales"), true);
        Check3 = Casilla(LSFrame3, QStringLiteral("Tabla de Unidades de Gastos"), true);
        Check4 = Casilla(LSFrame3, QStringLiteral("Tabla de Longitudes Equivalentes"), true);
        Check5 = Casilla(LSFrame3, QStringLiteral("Pérdidas y Presiones Disponibles"), true);
    }
    // The boxes are hidden but stay ticked, and Exportar still reads them, so each sheet of the
    // chosen workbook is requested. The null test covers Check4 and Check5 in the Acueducto case.
    for (QCheckBox* c : {Check2, Check3, Check4, Check5})
        if (c) c->hide();
    Tip1 = new OrvToolTip(this);

    auto* rejilla = new QGridLayout(LSFrame3);
    rejilla->addWidget(CheckP, 0, 0, 1, 4);
    rejilla->addWidget(Check1, 1, 0, 1, 4);
    rejilla->addWidget(CheckIE, 2, 0, 1, 4);
    auto* fila = new QHBoxLayout;
    fila->addWidget(LSCheck6);
    fila->addWidget(Date1);
    fila->addWidget(Fecha);
    fila->addStretch(1);
    rejilla->addLayout(fila, 3, 0, 1, 4);
    rejilla->setRowMinimumHeight(4, 10);
    rejilla->addWidget(LSButton2, 5, 0);
    rejilla->addWidget(Command3, 5, 1);
    rejilla->addWidget(Command2, 5, 2);
    rejilla->addWidget(Command1, 5, 3);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(LSFrame3);

    // The tab chain starts at Exportar, which also gets the focus below, then goes through
    // Cancelar, the options from top to bottom and the remaining buttons. Qt needs each pair to
    // start with the widget that ended the pair before, or the chain breaks.
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, CheckP);
    setTabOrder(CheckP, Check1);
    setTabOrder(Check1, CheckIE);
    setTabOrder(CheckIE, LSCheck6);
    setTabOrder(LSCheck6, Date1);
    setTabOrder(Date1, LSButton2);
    setTabOrder(LSButton2, Command3);
    setTabOrder(Command3, Fecha);

    // The clicked signal answers the user and not setChecked, so code that ticks LSCheck6 itself
    // must also call LSCheck6_Click.
    connect(LSCheck6, &QCheckBox::clicked, this, &OpcionExcel::LSCheck6_Click);
    connect(Fecha, &QPushButton::clicked, this, &OpcionExcel::Fecha_Click);
    connect(Command2, &QPushButton::clicked, this, &OpcionExcel::Exportar);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(LSButton2, &QPushButton::clicked, this, &OpcionExcel::Directorio);
    connect(Command3, &QPushButton::clicked, this, &OpcionExcel::Procesos);

    // Load.
    AsigneToolTips(this, Tip1);
    Date1->setDate(Hoy());
    // Clears the answer of an earlier export; otherwise cancelling this dialog would still make
    // MuestreOpcionExcel return true.
    Excel().DialogoAceptado = false;
    PunteroNormal();
    Command2->setFocus();
}

// The date field and its calendar button follow the tick. The date itself is kept when they are
// disabled, so ticking again brings back the same day.
void OpcionExcel::LSCheck6_Click() {
    const bool si = LSCheck6->isChecked();
    Date1->setEnabled(si);
    Fecha->setEnabled(si);
}

// The calendar receives and returns its date through the shared dialog state: the current date
// goes in first, so the calendar can start from it, and the result is taken only when
// FechaAceptada is set.
void OpcionExcel::Fecha_Click() {
    EstadoDialogos& e = DialogosComunes();
    e.FechaCalendario = Date1->date();
    MostrarCalendario(this);
    if (e.FechaAceptada) {
        Date1->setDate(e.FechaCalendario);
        // The acceptance is used up here, so a later calendar that is cancelled does not find it
        // still set.
        e.FechaAceptada = false;
    }
    Date1->setFocus();
}

void OpcionExcel::Exportar() {
    // When this flag is 1 the user gets a message and the method returns before touching Excel():
    // the dialog stays open and DialogoAceptado stays false.
    if (ElEntorno().ExcelNoInstalado == 1) {
        MsgBox().Mensaje = QStringLiteral("Excel No está Instalado en su Computadora...");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Exportar a Excel..."),
                       QStringLiteral("Datos del Proyecto de Zuruvodera"), 0, 0, 2);
        return;
    }
    EstadoExcel& x = Excel();
    // The same box feeds a different field in each workbook: Check2 sets ExportarResultadosRamales
    // for Acueducto and ExportarPredimensionado otherwise. The branch also keeps the null Check4
    // and Check5 from being read for Acueducto. The fields of the other workbook keep their
    // previous values.
    if (cual_ == LibroAnalisis::Acueducto) {
        x.ExportarResultadosRamales = Check2->isChecked();
        x.ExportarResultadosNodos = Check3->isChecked();
    } else {
        x.ExportarPredimensionado = Check2->isChecked();
        x.ExportarUnidadesGasto = Check3->isChecked();
        x.ExportarLongitudesEquivalentes = Check4->isChecked();
        x.ExportarPerdidasPresiones = Check5->isChecked();
    }
    x.CeldasEnColores = Check1->isChecked() ? 1 : 0;
    x.ImprimirFechaExcel = LSCheck6->isChecked() ? 1 : 0;
    // The date is stored even when LSCheck6 is unticked; ImprimirFechaExcel tells whether it is
    // wanted. The text has two-digit day and month, so 5 March 2024 becomes "05/03/2024".
    x.FechaExcel = Date1->date().toString(QStringLiteral("dd/MM/yyyy"));
    x.InmovilizarPaneles = CheckP->isChecked();
    x.CrearIndiceExcel = CheckIE->isChecked();
    x.DialogoAceptado = true;
    accept();
}

void OpcionExcel::Directorio() {
    CursorEspera espera;
    AbrirConEscritorio(QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados")));
}

void OpcionExcel::Procesos() { ProcesosExcel(); }

void ProcesosExcel() {
    // Workbooks are written by the program itself: no spreadsheet process is
    // ever started, so the count is always zero and nothing is ever ended.
    MsgBox().Mensaje = QStringLiteral("No Existen Procesos Abiertos de Excel en Memoria...").toUpper();
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Liberar Mamoria (Excel) en el Computador..."),
                   QStringLiteral("Liberar Espacio en Memoria"), 0, 0, 0);
}

// The inner block destroys the dialog before the answer is returned. That works because Exportar
// has already copied the choices into Excel(), so nothing is read from the widgets afterwards.
bool MuestreOpcionExcel(QWidget* padre, LibroAnalisis cual) {
    {
        OpcionExcel d(cual, padre);
        EjecutarModal(d);
    }
    return Excel().DialogoAceptado;
}

}  // namespace orv
