// DatosRamales.cpp — the data screen of a building project: its controls,
// layout, tabs, opening and closing.  The general data live in
// DatosRamalesGenerales.cpp, the branch table in DatosRamalesTabla.cpp.
#include "DatosRamales.h"

#include "VistaRamal.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

PantallasRamales& PantallasDeRamales() {
    static PantallasRamales p;
    return p;
}

namespace {

QPushButton* Boton(const QString& titulo, QWidget* padre) {
    auto* b = new QPushButton(titulo, padre);
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    return b;
}

// A control's tool-tip as the tip control shows it: title (tag) and text.
void Tip(QWidget* w, const QString& titulo, const QString& texto) {
    AsignarEtiqueta(w, titulo);
    w->setToolTip(texto);
}

}  // namespace

DatosRamales::DatosRamales(QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreeControles();
    ConecteGenerales();
    ConecteRamales();
    Form_Load();
}

// The preview's filter and slots and the controls' connections read this
// screen: they go first, before the base destructor takes the controls down
// one by one (each hide, removal or loss of focus would otherwise reach
// them on a screen already half gone).
DatosRamales::~DatosRamales() {
    delete Vista;
    Vista = nullptr;
    DesconecteControles(this);
}

void DatosRamales::CreeControles() {
    Tab1 = new OrvTabN(this);
    CreeGenerales();
    CreeRamales();
    Tab1->AgregarPestana(QStringLiteral("Datos Generales del Proyecto"), Frame1->parentWidget());
    Tab1->AgregarPestana(QStringLiteral("Datos de los Ramales"), Frame2->parentWidget());
    Tab1->AgregarPestana(QStringLiteral("Tab 0"));
    Tab1->HabilitarPestana(3, false);

    // Button bar and navigation, shown on both tabs.
    Panel1 = new QWidget(this);
    LSButton2 = Boton(QStringLiteral("Salvar"), Panel1);
    LSButton8 = Boton(QStringLiteral("Reportes"), Panel1);
    LSButton1 = Boton(QStringLiteral("Retorno"), Panel1);
    OrvButton1 = Boton(QStringLiteral("Longitudes"), Panel1);
    LSButton5 = Boton(QStringLiteral("Abrir"), Panel1);
    LSButton11 = Boton(QStringLiteral("Crear"), Panel1);
    LSButton10 = Boton(QStringLiteral("Eliminar"), Panel1);
    LSButton9 = Boton(QStringLiteral("Compatiblidad"), Panel1);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {LSButton2, LSButton8, LSButton1, OrvButton1, LSButton5, LSButton11, LSButton10, LSButton9}) {
        b->setMinimumWidth(96);
        barra->addWidget(b);
    }
    LSButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    LSButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    LSButton5->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));

    Panel2 = new QWidget(this);
    Posterior = Boton(QStringLiteral("Anterior"), Panel2);
    Siguiente = Boton(QStringLiteral("Siguiente"), Panel2);
    Posterior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    Siguiente->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto* nav = new QHBoxLayout(Panel2);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(Posterior);
    nav->addWidget(Siguiente);

    Check5 = new QCheckBox(QStringLiteral("Gráficos"), this);
    Tip1 = new OrvToolTip(this);

    auto* pie = new QHBoxLayout;
    pie->addWidget(Check5);
    pie->addStretch(1);
    pie->addWidget(Panel1);
    pie->addStretch(1);
    pie->addWidget(Panel2);
    pie->addSpacing(Px(240));
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
    todo->addWidget(Tab1, 1);
    todo->addLayout(pie);

    connect(LSButton2, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(LSButton8, &QPushButton::clicked, this, &DatosRamales::ImprimirDatos);
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(OrvButton1, &QPushButton::clicked, this, &DatosRamales::BotonLongitudes);
    connect(LSButton5, &QPushButton::clicked, this, &DatosRamales::AbrirOtroProyecto);
    connect(LSButton11, &QPushButton::clicked, this, &DatosRamales::BotonCrear);
    connect(LSButton10, &QPushButton::clicked, this, &DatosRamales::BotonEliminar);
    connect(LSButton9, &QPushButton::clicked, this, &DatosRamales::BotonCompatibilidad);
    connect(Posterior, &QPushButton::clicked, this, &DatosRamales::MostrarTab1);
    connect(Siguiente, &QPushButton::clicked, this, &DatosRamales::MostrarTab2);
    // A tab picked on the strip puts the screen in that tab's state, as
    // Anterior and Siguiente do.
    connect(Tab1, &OrvTabN::Click, this, [this](int n) {
        if (n == 1) MostrarTab1();
        else if (n == 2) MostrarTab2();
    });
    connect(Check5, &QCheckBox::toggled, this, [this](bool) { Vista->AlMarcarGraficos(); });
}

void DatosRamales::InicializarToolTips() {
    Tip(LSButton7, QStringLiteral("Opción de Diseño"),
        QStringLiteral("Fijar globalmente la opción de diseño ") + QLatin1Char('\n') + QStringLiteral("de los Ramales. "));
}

void DatosRamales::Form_Load() {
    // Tool-tips of every control.
    Tip(LSButton2, QStringLiteral("Salvar los Datos"), QStringLiteral("Salvar los datos del proyecto."));
    Tip(LSButton8, QStringLiteral("Imprimir los Datos"), QStringLiteral("Imprimir los datos del proyecto."));
    Tip(LSButton1, QString(), QStringLiteral("Retorno"));
    Tip(OrvButton1, QStringLiteral("Longitud de los Tramos"), QStringLiteral("Calcular la longitud de los tramos."));
    Tip(LSButton5, QStringLiteral("Abrir Proyecto"), QStringLiteral("Abrir un proyecto existente."));
    Tip(LSButton11, QStringLiteral("Insertar Ramal"), QStringLiteral("Insertar un ramal en la red."));
    Tip(LSButton10, QStringLiteral("Eliminar Ramal"), QStringLiteral("Eliminar el ramal seleccionado."));
    Tip(LSButton9, QStringLiteral("Compatibilidad de los Nodos"), QStringLiteral("Verificar la compatibilidad de los nodos."));
    Tip(Posterior, QStringLiteral("Pantalla Anterior"), QStringLiteral("Ir a la pantalla anterior."));
    Tip(Siguiente, QStringLiteral("Siguiente Pantalla"), QStringLiteral("Ir a la siguiente pantalla."));
    Tip(LSButton3, QStringLiteral("Piezas Sanitarias"), QStringLiteral("Piezas sanitarias en los ramales."));
    Tip(LSButton4, QStringLiteral("Piezas de Conexión"), QStringLiteral("Conexiones en los ramales."));
    Tip(LSButton6, QStringLiteral("Cotas de Piso"), QStringLiteral("Cota de piso de los nodos."));
    Tip(LRamal, QStringLiteral("Buscar Ramal"), QStringLiteral("Buscar un ramal del proyecto."));
    Tip(Fecha, QStringLiteral("Calendario"), QStringLiteral("Fijar una fecha."));
    Tip(Check5, QString(), QStringLiteral("Realizar la revisión gráfica de las partidas."));
    InicializarToolTips();
    AsigneToolTips(this, Tip1);

    ModeloProyecto& m = Proyecto();
    titulo_.Ponga(FormaTitulo::Edificacion);
    // The arrays hold every branch and node the screen shows (a file
    // without node rows leaves no elevations at all).
    if (m.NumeroRamales > 0) RedimensioneVariables();
    ConfigurarSpread();
    ColoquePantalla();
    LRamal->setText(m.NumeroRamales > 0 ? QStringLiteral("Ramal ( 1 )") : QStringLiteral("Ramal ( 0 )"));
    if (Entrada().EdicionDesdeAnalisis == 1) LSButton5->setEnabled(false);
    MostrarTab1();
    m.ProyectoModificado = false;
    Spread1->SetActiveCell(3, 1);
    PunteroNormal();
    ColoquePantallaFormulario(this, 0, 0.85, 0.90, true, true);
}

void DatosRamales::MostrarTab1() {
    Tab1->FijarTab(1);
    Siguiente->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Posterior, LSButton11, LSButton10, LSButton9, OrvButton1, Check5})
        w->setEnabled(false);
    DMat->hide();
    DMat->lower();
    Siguiente->setFocus();
}

void DatosRamales::MostrarTab2() {
    Tab1->FijarTab(2);
    Siguiente->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Posterior, LSButton11, LSButton10, LSButton9, OrvButton1, Check5})
        w->setEnabled(true);
    Posterior->setFocus();
    if (Check5->isChecked()) Vista->Acoplar();
}

void DatosRamales::Modificado() {
    if (!llenando_) Proyecto().ProyectoModificado = true;
}

bool DatosRamales::PreguntaSalvar() {
    // Nothing typed is lost: what is being typed reaches the project first.
    if (!TermineEdiciones(this)) return false;
    if (!Proyecto().ProyectoModificado) return true;
    const int r = MostrarMensaje(MensajeSalvarCambios, TituloSalvarModificaciones, TituloProyectoMiravel, 2, 2, 2);
    MsgBox().RespuestaMensaje = r;
    if (r == 2) return false;
    // "Sí" saves (a save that failed keeps the edits on screen, the flag
    // raised); "No" goes on without saving.
    return r != 1 || GuardeProyecto();
}

void DatosRamales::closeEvent(QCloseEvent* e) {
    if (!PreguntaSalvar()) {
        e->ignore();
        return;
    }
    e->accept();
    QDialog::done(QDialog::Accepted);
}

void DatosRamales::reject() {
    close();   // Escape and the close box go through the save question
}

void DatosRamales::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DatosRamales::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Acomodar();
}

void DatosRamales::Acomodar() {
    // The layouts keep every frame inside its tab; the two text boxes of the
    // project name and comment take the width the frame leaves them.
}

}  // namespace orv
