// ImpreResultados.cpp — the building results reports' producer screen.
#include "ImpreResultados.h"

#include "SalidaReporte.h"

#include "platform/Entorno.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/EstadoReportes.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/Formularios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv {

using namespace reportes;

// Lets the user pick one building report, or a cover page, and produces it. Opciones turns the
// state of the buttons and titles into OpcionesResultados; Exportar passes that, with the screen's
// own copy of the source, the project and the results, to the filling of Trabajo.mdb and then
// opens the matching template. Both steps run inside ProduzcaReporte, which continues with the
// output choice and reports errors. The cover titles can be edited only while the cover is the
// chosen report.
ImpreResultados::ImpreResultados(const FuenteResultados& fuente, QWidget* padre) : PantallaModal(padre), fuente_(fuente) {
    setObjectName(QStringLiteral("ImpreResultados"));
    setWindowTitle(QStringLiteral("EXPORTAR RESULTADOS"));
    LSFrame3 = new QGroupBox(QStringLiteral("Opciones de Impresión"), this);
    Option1 = new QRadioButton(QStringLiteral("Unidades de Gasto y Gasto Probable"), LSFrame3);
    Option2 = new QRadioButton(QStringLiteral("Longitudes Equivalentes"), LSFrame3);
    Option3 = new QRadioButton(QStringLiteral("Pérdidas y Presiones Disponibles"), LSFrame3);
    Option5 = new QRadioButton(QStringLiteral("Predimensionado de los Ramales"), LSFrame3);
    Option6 = new QRadioButton(QStringLiteral("Imprimir Todas las Tablas"), LSFrame3);
    Check1 = new QCheckBox(QStringLiteral("Formato a Color"), LSFrame3);
    Command2 = BotonConAyuda(LSFrame3, QStringLiteral("Exportar"), QStringLiteral("Exportar los Reportes"),
                             QStringLiteral("Exportar o imprimir los reportes. "));
    LSButton4 = BotonConAyuda(LSFrame3, QStringLiteral("Directorio"), QStringLiteral("Reportes Exportados"),
                              QStringLiteral("Directorio de los reportes exportados. "));
    Button2 = BotonConAyuda(LSFrame3, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    Option4 = new QRadioButton(QStringLiteral("Portada Inicial"), this);
    Text1 = new QLineEdit(this);
    Text1->setMaxLength(100);
    Text2 = new QLineEdit(this);
    Text2->setMaxLength(100);
    Tip1 = new OrvToolTip(this);

    // One report at a time: the cover and the five tables are one group.
    grupo_ = new QButtonGroup(this);
    // Option4 is a child of the dialog and the others are children of LSFrame3. Qt makes radio
    // buttons exclusive by parent, so without this group the cover could be checked together with
    // a table.
    for (QRadioButton* o : {Option1, Option2, Option3, Option5, Option6, Option4}) grupo_->addButton(o);
    Option6->setChecked(true);
    Check1->setChecked(true);
    // Option6 is the starting choice, not the cover, so the titles begin disabled. The handler
    // below answers clicks only and would not set this first state.
    Text1->setEnabled(false);
    Text2->setEnabled(false);

    ColoqueTwips(LSFrame3, 120, 60, 5400, 3600);
    ColoqueTwips(Option1, 240, 360, 5000, 330);
    ColoqueTwips(Option2, 240, 720, 5000, 330);
    ColoqueTwips(Option3, 240, 1080, 5000, 330);
    ColoqueTwips(Option5, 240, 1440, 5000, 330);
    ColoqueTwips(Option6, 240, 1800, 5000, 330);
    ColoqueTwips(Check1, 240, 2280, 5000, 330);
    ColoqueTwips(Command2, 240, 2880, 1560, 495);
    ColoqueTwips(LSButton4, 1920, 2880, 1560, 495);
    ColoqueTwips(Button2, 3600, 2880, 1560, 495);
    ColoqueTwips(Option4, 240, 3780, 5000, 330);
    ColoqueTwips(Text1, 240, 4140, 5280, 345);
    ColoqueTwips(Text2, 240, 4560, 5280, 345);
    setFixedSize(Px(5640), Px(5100));

    // One handler serves the whole group: choosing the cover enables both titles, and choosing a
    // table disables them again without erasing their text.
    connect(grupo_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        const bool portada = b == Option4;
        Text1->setEnabled(portada);
        Text2->setEnabled(portada);
    });
    // Typed in capitals.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText sends the cursor to the end, so its place is saved and put back; otherwise a
        // letter typed in the middle would throw the user to the end of the title. setText does
        // not emit textEdited, so this does not call itself. Text2 has no such handler and keeps
        // its letters as typed.
        const int cursor = Text1->cursorPosition();
        Text1->setText(t.toUpper());
        Text1->setCursorPosition(cursor);
    });
    connect(Command2, &QPushButton::clicked, this, &ImpreResultados::Exportar);
    connect(LSButton4, &QPushButton::clicked, this, [] { AbraCarpetaExportados(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Loading.
    AsigneToolTips(this, Tip1);
    Text1->setText(QStringLiteral("ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL"));
    PunteroNormal();
}

OpcionesResultados ImpreResultados::Opciones() const {
    OpcionesResultados o;
    o.portada = Option4->isChecked();
    // The number follows the button's name, not its place in the frame: the fourth button,
    // Option5, gives 5, and 4 is never returned. With the cover chosen none of these is checked,
    // so opcion is 0 and portada is true.
    o.opcion = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : Option3->isChecked() ? 3
             : Option5->isChecked() ? 5 : Option6->isChecked() ? 6 : 0;
    o.color = Check1->isChecked();
    o.titulo1 = Text1->text();
    o.titulo2 = Text2->text();
    return o;
}

void ImpreResultados::Exportar() {
    const OpcionesResultados o = Opciones();
    const QString base = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Trabajo/Trabajo.mdb"));
    const EncabezadosSalida encabezados{QStringLiteral("Abrir el Reporte Exportado..."),
                                        QStringLiteral("Error Exportando el Reporte...")};
    // The step captures o and base by reference and is run before this call returns. The dialog is
    // not accepted, so another report can be chosen afterwards.
    ProduzcaReporte(
        this,
        [&] {
            // Lives only as long as this step, so it has ended before the output choice opens.
            CursorEspera espera;
            // The work tables are refilled before the template is opened on them, so the report
            // reads the rows of this choice.
            LleneTrabajoResultados(base, o, fuente_, Proyecto(), Resultados(), ElEntorno());
            // Subreports are pointed at the base only for all the tables together: opcion 6 gives
            // true, while opcion 2 or the cover, with 0, gives false.
            AbraReporte(QStringLiteral("Reportes"), PlantillaResultados(o), base, o.opcion == 6 && !o.portada);
        },
        encabezados);
}

}  // namespace orv
