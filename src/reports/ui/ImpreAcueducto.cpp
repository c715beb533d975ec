// ImpreAcueducto.cpp — the town-network results reports' producer screen.
#include "ImpreAcueducto.h"

#include "SalidaReporte.h"

#include "aqueduct/ModeloAcueducto.h"
#include "platform/Entorno.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/productores/ResultadosAcueducto.h"
#include "store/ui/Formularios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace orv {

using namespace reportes;

// Lets the user pick one of six reports on a solved town network and produces it. Exportar turns
// the radio buttons into a number through Opcion, refills the results database from the network
// held in memory and opens the matching template on it, all as work handed to ProduzcaReporte. The
// network is kept by reference, so it must outlive the window. Exporting does not close the
// window, so several reports can be produced in turn.
ImpreAcueducto::ImpreAcueducto(const ModeloAcueducto& red, QWidget* padre) : PantallaModal(padre), red_(red) {
    setObjectName(QStringLiteral("ImpreAcueducto"));
    setWindowTitle(QStringLiteral("Redes de Zuruvodera"));
    LSFrame3 = new QGroupBox(this);
    Option1 = new QRadioButton(QStringLiteral("Imprimir Todas las Tablas"), LSFrame3);
    Option2 = new QRadioButton(QStringLiteral("Resultados de los Ramales"), LSFrame3);
    Option3 = new QRadioButton(QStringLiteral("Resultados de los Nodos"), LSFrame3);
    Option4 = new QRadioButton(QStringLiteral("Portada Inicial"), LSFrame3);
    Option5 = new QRadioButton(QStringLiteral("Ramales con Dirección del Flujo"), LSFrame3);
    Option6 = new QRadioButton(QStringLiteral("Todas las Tablas con Dirección"), LSFrame3);
    Check1 = new QCheckBox(QStringLiteral("Formato a Color"), this);
    Command2 = BotonConAyuda(this, QStringLiteral("Exportar"), QStringLiteral("Imprimir Reportes"),
                             QStringLiteral("Imprimir o Exportar los Reportes. "));
    Button2 = BotonConAyuda(this, QStringLiteral("Cancelar"), {}, QStringLiteral(" Cancelar "));
    LSButton4 = BotonConAyuda(this, QStringLiteral("Directorio"), QStringLiteral("Reportes Exportados"),
                              QStringLiteral("Directorio de los reportes exportados. "));
    Tip1 = new OrvToolTip(this);
    auto* grupo = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4, Option5, Option6}) grupo->addButton(o);
    Option1->setChecked(true);
    Check1->setChecked(true);

    ColoqueTwips(LSFrame3, 120, 60, 4800, 2400);
    // The six options are placed 360 twips apart from 240, so the last one starts at 2040 and ends
    // at 2370, just inside the frame's height of 2400. A seventh would need a taller frame and
    // everything below it moved down.
    int y = 240;
    for (QRadioButton* o : {Option1, Option2, Option3, Option4, Option5, Option6}) {
        ColoqueTwips(o, 240, y, 4400, 330);
        y += 360;
    }
    ColoqueTwips(Check1, 240, 2580, 4400, 330);
    ColoqueTwips(Command2, 120, 3060, 1500, 495);
    ColoqueTwips(LSButton4, 1770, 3060, 1500, 495);
    ColoqueTwips(Button2, 3420, 3060, 1500, 495);
    // The size is fixed because the controls sit at absolute positions and would not follow a
    // resize. The last button ends at 3420 + 1500 = 4920, leaving the same 120 margin as on the
    // left.
    setFixedSize(Px(5040), Px(3720));

    connect(Command2, &QPushButton::clicked, this, &ImpreAcueducto::Exportar);
    connect(LSButton4, &QPushButton::clicked, this, [] { AbraCarpetaExportados(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Loading.
    AsigneToolTips(this, Tip1);
    PunteroNormal();
}

// Option1 is not tested: 1 is the result when none of the others is checked. With Option5 checked,
// the first three tests fail and the fourth gives 5. The number goes to PlantillaAcueducto, so it
// must keep matching the templates there.
int ImpreAcueducto::Opcion() const {
    return Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : Option4->isChecked() ? 4
         : Option5->isChecked() ? 5 : Option6->isChecked() ? 6 : 1;
}

void ImpreAcueducto::Exportar() {
    const int opcion = Opcion();
    const QString base = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Trabajo/Resultados.mdb"));
    ProduzcaReporte(this, [&] {
        // The tables are filled before the report is opened on the same database, so the report
        // shows the network and the colour choice of this click rather than those of an earlier
        // run.
        LleneResultadosAcueducto(base, Check1->isChecked(), red_, ElEntorno());
        // The all-tables reports read the same tables through their subreports.
        AbraReporte(QStringLiteral("ReportesACU"), PlantillaAcueducto(opcion), base, opcion == 1 || opcion == 6);
        // This title is shared state that outlasts the report: a report that sets none, such as
        // the network data one, keeps the last one written.
        ElEstadoReportes().TituloReporte = QStringLiteral("Resultados del Análisis");
    });
}

}  // namespace orv
