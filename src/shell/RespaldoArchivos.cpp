// RespaldoArchivos.cpp — opening a data folder with the desktop's file manager.
#include "RespaldoArchivos.h"

#include "store/ui/MsgBox.h"

#include "EstadoPrograma.h"

#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/Formularios.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv {

// Lets the user pick one of two folders under the data directory and hands its path to the desktop
// to open; nothing is copied or changed here. The Aceptar button and a double click on either
// option both end in Command2Click, which asks CarpetaElegida for the path. That path is worked
// out on each call from the checked option and the current network mode, so no choice is stored
// apart from the radio buttons.
RespaldoArchivos::RespaldoArchivos(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("RespaldoArchivos"));
    setWindowTitle(QStringLiteral("Respaldar Archivos"));
    Tip1 = new OrvToolTip(this);
    LSFrame3 = new QGroupBox(QStringLiteral("Respaldar o Reparar Archivos"), this);
    Option1 = new QRadioButton(QStringLiteral("Directorio de los Proyectos..."), LSFrame3);
    Option7 = new QRadioButton(QStringLiteral("Directorio de Reportes Exportados..."), LSFrame3);
    Option1->setChecked(true);
    // A double click goes to the radio button, not to the screen; without these two filters
    // eventFilter would not see it.
    Option1->installEventFilter(this);
    Option7->installEventFilter(this);
    auto* lf = new QVBoxLayout(LSFrame3);
    lf->addWidget(Option1);
    lf->addWidget(Option7);
    Command2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Abrir la Carpeta Seleccionada "));
    Command1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral(" Retorno "));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command2);
    botones->addWidget(Command1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LSFrame3);
    l->addLayout(botones);
    connect(Command2, &QPushButton::clicked, this, &RespaldoArchivos::Command2Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Escape closes the screen (QDialog's own rule).
    AsigneToolTips(this, Tip1);
    PunteroNormal();
}

QString RespaldoArchivos::CarpetaElegida() const {
    const QDir datos(ElEntorno().DirectorioDatos);
    if (Option7->isChecked()) return datos.filePath(QStringLiteral("ReportesExportados"));
    // ModoRed 0 gives "Proyectos" under the data directory, any other value gives "Redes".
    return datos.filePath(Estado().ModoRed != 0 ? QStringLiteral("Redes") : QStringLiteral("Proyectos"));
}

void RespaldoArchivos::Command2Click() {
    if (!Option1->isChecked() && !Option7->isChecked()) return;
    bool abierta = false;
    {
        // The inner block ends the life of the wait cursor before the failure message can appear.
        CursorEspera espera;
        abierta = AbrirConEscritorio(CarpetaElegida());
    }
    PunteroNormal();
    if (!abierta) {
        MsgBox().Mensaje = QStringLiteral("No se Puede Abrir la Carpeta:\n") + CarpetaElegida();
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Explorador..."), QStringLiteral("Proyecto de Miravel"), 0, 0, 2);
    }
}

bool RespaldoArchivos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && (o == Option1 || o == Option7)) {
        // Checked before the call because Command2Click reads the option's state to choose the
        // folder.
        static_cast<QRadioButton*>(o)->setChecked(true);
        Command2Click();
        // True ends the event here, so the radio button does not handle the double click as well.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace orv
