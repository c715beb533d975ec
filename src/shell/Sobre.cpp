// Sobre.cpp — the about box.
#include "Sobre.h"

#include "Iconos.h"

#include "platform/Entorno.h"
#include "platform/ui/OrvToolTip.h"
#include "store/ui/Formularios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef ORV_VERSION_MAYOR
// Builds the about box completely in its constructor: artwork, title with the edition, version
// line, user name and a single button that closes it with accept. Two labels start with
// provisional texts and get their real values at the end, from the version macros and from the
// environment. The three macros are defaulted as a group by testing the major number, so a build
// that sets that one must set all three.
#define ORV_VERSION_MAYOR 24
#define ORV_VERSION_MENOR 0
#define ORV_VERSION_REVISION 0
#endif

namespace orv {

QString TextoVersion(int mayor, int menor, int revision) {
    // Each arg() fills the lowest-numbered marker still left, so the order of the calls is the
    // order of the parts.
    return QStringLiteral("Versión %1.%2.%3").arg(mayor).arg(menor).arg(revision);
}

Sobre::Sobre(QWidget* padre) : PantallaModal(padre) {
    setObjectName(QStringLiteral("Sobre"));
    setWindowTitle(QStringLiteral("Acerca de Orv-Miravel"));
    Tip1 = new OrvToolTip(this);
    LSPanel1 = new QLabel(this);
    LSPanel1->setPixmap(ArtePrograma(420, 220));
    lblVersion = new QLabel(QStringLiteral("Versión"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* titulo = new QLabel(QStringLiteral("Orv-Miravel y Zuruvodera ") + ElEntorno().TextoEdicion, this);
    QFont f = titulo->font();
    // Sized from the label's own font, so the title follows the desktop's setting: a 10 point font
    // gives 14.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titulo->setFont(f);
    auto* descripcion = new QLabel(QStringLiteral("Análisis y diseño de redes de agua potable de edificaciones\n"
                                                  "y análisis de redes de acueductos urbanos."), this);
    SSPanel1 = new QLabel(QStringLiteral("Usuario"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    SSPanel1->setMinimumHeight(26);
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral(" Retorno "));
    cmdOK->setDefault(true);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(cmdOK);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LSPanel1);
    l->addWidget(titulo);
    l->addWidget(descripcion);
    l->addWidget(lblVersion);
    l->addWidget(SSPanel1);
    l->addLayout(fila);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    AsigneToolTips(this, Tip1);
    // Replaces the provisional "Versión" given when the label was created.
    lblVersion->setText(TextoVersion(ORV_VERSION_MAYOR, ORV_VERSION_MENOR, ORV_VERSION_REVISION));
    SSPanel1->setText(ElEntorno().UsuarioPrograma);
}

}  // namespace orv
