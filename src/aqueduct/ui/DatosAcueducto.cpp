// DatosAcueducto.cpp — the data screen of a town network: controls, pages,
// general data, buttons, opening another network and leaving.  The grids
// are in DatosAcueductoGrids.cpp.
#include "DatosAcueducto.h"

#include "CoficientesACU.h"
#include "EstadoPantallasAcu.h"
#include "LongitudTramosAcu.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/EdicionAcueducto.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/ArchivoAjeno.h"
#include "store/ui/Calendario.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

// The one shared state of the aqueduct screens. The function-local static is built on the first
// call and lives until the program ends, so a flag raised by one screen is still there when
// another reads it.
EstadoPantallasAcu& PantallasAcu() {
    static EstadoPantallasAcu e;
    return e;
}

QString TituloRedesZuruvodera(const QString& tituloArchivo) {
    return TituloVentana(FormaTitulo::RedesZuruvodera, tituloArchivo);
}

QString TituloDatosAcueducto(const QString& tituloArchivo) { return TituloRedesZuruvodera(tituloArchivo); }

namespace {

const QString MensajeSalvarCambios =
    QStringLiteral("Los Datos del Proyecto han sido Modificados...\n¿Desea Salvar los Cambios Realizados?");
const QString EncabezadoSalvar = QStringLiteral("Salvar las Modificaciones...");
// Shown by both users of VerifiqueRamales, the Siguiente button and the Compatibilidad button,
// once the check has raised ErrorRamales.
const QString CorrijaDato = QStringLiteral("¡Corrija el Dato Seleccionado!");
const QString EncabezadoRamales = QStringLiteral("Datos de los Ramales...");

// The button gets an empty caption, so its icon is its whole face; titulo and ayuda go to
// BotonConAyuda as the help text. The icon comes from the parent's style and follows the desktop
// theme.
QPushButton* BotonImagen(QWidget* padre, QStyle::StandardPixmap icono, const QString& titulo, const QString& ayuda) {
    QPushButton* b = BotonConAyuda(padre, QString(), titulo, ayuda);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setFixedWidth(Px(480));
    return b;
}

}  // namespace

// modelo is held by reference, so each edit lands in the caller's network at once and not in a
// private copy; dropping edits therefore means reading the file again (VuelvaAlArchivo). The order
// of the three calls matters: the signals need the controls to exist, and Form_Load fills controls
// that are already connected.
DatosAcueducto::DatosAcueducto(QWidget* padre, ModeloAcueducto& modelo) : PantallaModal(padre), m_(modelo) {
    CreeControles();
    ConecteEventos();
    Form_Load();
}


// Builds the three pages and the button bar without touching the model; values come later, from
// Form_Load. Every control has a Qt parent, which destroys it, so nothing here is deleted by hand.
void DatosAcueducto::CreeControles() {
    setObjectName(QStringLiteral("DatosAcueducto"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* capa = new QVBoxLayout(this);

    Tab1 = new OrvTabN(this);
    // Makes one tab page with a titled frame inside. The frame comes back through marco, a
    // reference to the member pointer, while the page itself is returned for AgregarPestana; the
    // page contents are then laid out in the frame.
    auto pagina = [this](const QString& titulo, QGroupBox*& marco) {
        auto* p = new QWidget(Tab1);
        auto* c = new QVBoxLayout(p);
        c->setContentsMargins(Px(60), Px(60), Px(60), Px(15));
        marco = new QGroupBox(titulo, p);
        c->addWidget(marco);
        return p;
    };
    QWidget* p1 = pagina(QStringLiteral("Datos Generales del Proyecto"), Frame1);
    QWidget* p2 = pagina(QStringLiteral("Datos Generales de los Ramales"), Frame2);
    QWidget* p3 = pagina(QStringLiteral("Datos Generales de los Nodos"), Frame3);
    Tab1->AgregarPestana(QStringLiteral("Datos Generales"), p1);
    Tab1->AgregarPestana(QStringLiteral("Datos de los Ramales"), p2);
    Tab1->AgregarPestana(QStringLiteral("Datos de los Nodos"), p3);
    capa->addWidget(Tab1, 1);

    CreeGenerales(Frame1);

    auto* c2 = new QVBoxLayout(Frame2);
    auto* fila = new QHBoxLayout();
    fila->addWidget(new QLabel(QStringLiteral("Número Total de Ramales:"), Frame2));
    Long2 = new OrvLong(Frame2);
    Long2->setObjectName(QStringLiteral("Long2"));
    // Zero is a valid count: it means a network without tramos, and the buttons that need rows
    // test for it themselves.
    Long2->Minimo = 0;
    Long2->Maximo = MaximoTramosAcu;
    Long2->setFixedWidth(Px(1200));
    fila->addWidget(Long2);
    fila->addStretch(1);
    c2->addLayout(fila);
    Spread1 = new Spread(Frame2);
    Spread1->setObjectName(QStringLiteral("Spread1"));
    c2->addWidget(Spread1, 1);

    auto* c3 = new QVBoxLayout(Frame3);
    Spread2 = new Spread(Frame3);
    Spread2->setObjectName(QStringLiteral("Spread2"));
    c3->addWidget(Spread2, 1);

    auto* barra = new QHBoxLayout();
    Panel1 = new QWidget(this);
    auto* b1 = new QHBoxLayout(Panel1);
    b1->setContentsMargins(0, 0, 0, 0);
    Posterior = BotonConAyuda(Panel1, QStringLiteral("Anterior"), QStringLiteral("Pantalla Anterior"),
                              QStringLiteral(" Ir a la pantalla anterior. "));
    Siguiente = BotonConAyuda(Panel1, QStringLiteral("Siguiente"), QStringLiteral("Siguiente Pantalla"),
                              QStringLiteral(" Ir a la siguiente pantalla. "));
    b1->addWidget(Posterior);
    b1->addWidget(Siguiente);
    Panel2 = new QWidget(this);
    auto* b2 = new QHBoxLayout(Panel2);
    b2->setContentsMargins(0, 0, 0, 0);
    LSButton5 = BotonConAyuda(Panel2, QStringLiteral("Abrir"), QStringLiteral("Abrir Proyecto"),
                              QStringLiteral("Abre un proyecto existente. "));
    LSButton2 = BotonConAyuda(Panel2, QStringLiteral("Salvar"), QStringLiteral("Salvar los Datos"),
                              QStringLiteral("Salva los datos del proyercto. "));
    LSButton11 = BotonConAyuda(Panel2, QStringLiteral("Insertar"), QStringLiteral("Insertar Ramal"),
                               QStringLiteral("Inserta un ramal en la red. "));
    LSButton10 = BotonConAyuda(Panel2, QStringLiteral("Eliminar"), QStringLiteral("Eliminar Ramal"),
                               QStringLiteral("Elimina el ramal seleccionado. "));
    LSButton9 = BotonConAyuda(Panel2, QStringLiteral("Compatibilidad"), QStringLiteral("Verificar Compatibilidad"),
                              QStringLiteral("Verifica la compatibilidad de los nodos. "));
    OrvButton1 = BotonConAyuda(Panel2, QStringLiteral("Longitudes"), QStringLiteral("Longitud de los Tramos"),
                               QStringLiteral("Calcular la longitud de los tramos. "));
    LSButton8 = BotonConAyuda(Panel2, QStringLiteral("Reportes"), QStringLiteral("Imprimir los Datos"),
                              QStringLiteral("Imprimir los datos del proyecto. "));
    LSButton3 = BotonConAyuda(Panel2, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    // The order of this list is the order on the bar, left to right. A new button must be added
    // here as well as created above, or it stays outside the layout.
    for (QPushButton* b : {LSButton5, LSButton2, LSButton11, LSButton10, LSButton9, OrvButton1, LSButton8, LSButton3}) {
        b->setMinimumWidth(Px(1400));
        b2->addWidget(b);
    }
    barra->addWidget(Panel1);
    barra->addStretch(1);
    barra->addWidget(Panel2);
    barra->addStretch(1);
    capa->addLayout(barra);
    Tip1 = new OrvToolTip(this);
}

// Lays out page one on a six-column grid: the identification texts in rows 0 to 3, the groups of
// choices and numbers in rows 4 and 5. The limits of the number boxes come from RangoAcu, so that
// the screen and the model share one rule.
void DatosAcueducto::CreeGenerales(QWidget* marco) {
    auto* g = new QGridLayout(marco);
    auto etiqueta = [marco](const char* t) { return new QLabel(QString::fromUtf8(t), marco); };
    Text1 = new QLineEdit(marco);
    // setMaxLength cuts longer typed or pasted text at the box, so the model receives at most this
    // many characters from the screen.
    Text1->setMaxLength(140);
    Text2 = new QLineEdit(marco);
    Text2->setMaxLength(70);
    Text3 = new QLineEdit(marco);
    Text3->setMaxLength(70);
    Text4 = new QLineEdit(marco);
    Text4->setMaxLength(100);
    Date1 = new QDateEdit(marco);
    Date1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Fecha = BotonImagen(marco, QStyle::SP_FileDialogDetailedView, QStringLiteral("Calendario"),
                        QStringLiteral("Fijar una fecha. "));
    g->addWidget(etiqueta("Proyecto:"), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 5);
    g->addWidget(etiqueta("Calculista:"), 1, 0);
    g->addWidget(Text2, 1, 1, 1, 2);
    g->addWidget(etiqueta("Fecha:"), 1, 3);
    auto* fecha = new QHBoxLayout();
    fecha->addWidget(Date1);
    fecha->addWidget(Fecha);
    fecha->addStretch(1);
    g->addLayout(fecha, 1, 4, 1, 2);
    g->addWidget(etiqueta("Cliente:"), 2, 0);
    g->addWidget(Text3, 2, 1, 1, 2);
    g->addWidget(etiqueta("Comentario:"), 3, 0);
    g->addWidget(Text4, 3, 1, 1, 5);

    auto* consumo = new QGroupBox(QStringLiteral("Datos del Consumo Medio"), marco);
    auto* cc = new QVBoxLayout(consumo);
    // Radio buttons exclude each other among those with the same parent. Each set of choices
    // therefore needs its own group box as parent; put directly on marco, choosing a diameter unit
    // would clear the consumption choice.
    Option1 = new QRadioButton(QStringLiteral("Consumo por Tramo"), consumo);
    Option2 = new QRadioButton(QStringLiteral("Consumo por Nodo"), consumo);
    cc->addWidget(Option1);
    cc->addWidget(Option2);

    auto* unidades = new QGroupBox(QStringLiteral("Unidades del Diámetro"), marco);
    auto* cu = new QVBoxLayout(unidades);
    Option3 = new QRadioButton(QStringLiteral("Diámetro en Metros"), unidades);
    Option4 = new QRadioButton(QStringLiteral("Diámetro en Milímetros"), unidades);
    Option5 = new QRadioButton(QStringLiteral("Diámetro en Pulgadas"), unidades);
    cu->addWidget(Option3);
    cu->addWidget(Option4);
    cu->addWidget(Option5);

    auto* hw = new QGroupBox(QStringLiteral("Coeficiente de Hansen - William"), marco);
    auto* ch = new QHBoxLayout(hw);
    ch->addWidget(new QLabel(QStringLiteral("Coeficiente  C ="), hw));
    Long1 = new OrvLong(hw);
    Long1->setObjectName(QStringLiteral("Long1"));
    // The box takes the Cs of the C rule and refuses the rest when the edit
    // ends, like every number box: nothing is said while the user types.
    Long1->Minimo = RangoAcu(CampoAcu::CoeficienteC).Minimo;
    Long1->Maximo = RangoAcu(CampoAcu::CoeficienteC).Maximo;
    Long1->setFixedWidth(Px(1100));
    ch->addWidget(Long1);
    LSButton1 = BotonImagen(hw, QStyle::SP_FileDialogListView, QStringLiteral("Hazen-Williams"),
                            QStringLiteral("Coeficientes de Hazen-Williams. "));
    ch->addWidget(LSButton1);
    ch->addStretch(1);

    auto* equivalente = new QGroupBox(QStringLiteral("Longitud Equivalente (Pérdidas Especiales)"), marco);
    auto* ce = new QGridLayout(equivalente);
    Option6 = new QRadioButton(QStringLiteral("Como Porcentaje de la Longitud (%):"), equivalente);
    Option7 = new QRadioButton(QStringLiteral("No Tomar Longitud Equivalente"), equivalente);
    Double1 = new OrvDouble(equivalente, 2);
    Double1->setFixedWidth(Px(1100));
    ce->addWidget(Option6, 0, 0);
    ce->addWidget(Double1, 0, 1);
    ce->addWidget(Option7, 1, 0, 1, 2);

    auto* casos = new QGroupBox(QStringLiteral("Casos de Demanda"), marco);
    auto* cd = new QGridLayout(casos);
    Double2 = new OrvDouble(casos, 2);
    Double3 = new OrvDouble(casos, 2);
    Double4 = new OrvDouble(casos, 2);
    for (OrvDouble* d : {Double2, Double3, Double4}) d->setFixedWidth(Px(1000));
    // The general numbers take what their range rule takes.
    const std::pair<OrvDouble*, CampoAcu> reglas[] = {{Double1, CampoAcu::DeltaPorcentaje},
                                                      {Double2, CampoAcu::FactorQMax},
                                                      {Double3, CampoAcu::FactorIncendio},
                                                      {Double4, CampoAcu::LitrosIncendio}};
    // One loop sets both ends of each range; a further general number needs only its pair in the
    // table above.
    for (const auto& [d, campo] : reglas) {
        d->Minimo = RangoAcu(campo).Minimo;
        d->Maximo = RangoAcu(campo).Maximo;
    }
    // The boxes and labels spell out the formulas of the demand cases. With Qm = 10, a Q Máximo
    // factor of 2 reads 2 x 10 = 20, and Q Incendio with 1.5 and 5 reads 1.5 x 10 + 5 = 20.
    cd->addWidget(new QLabel(QStringLiteral("Qm = Consumo Medio"), casos), 0, 0, 1, 4);
    cd->addWidget(new QLabel(QStringLiteral("Q Máximo = "), casos), 1, 0);
    cd->addWidget(Double2, 1, 1);
    cd->addWidget(new QLabel(QStringLiteral("x Qm"), casos), 1, 2);
    cd->addWidget(new QLabel(QStringLiteral("Q Incendio = "), casos), 2, 0);
    cd->addWidget(Double3, 2, 1);
    cd->addWidget(new QLabel(QStringLiteral("x Qm +"), casos), 2, 2);
    cd->addWidget(Double4, 2, 3);

    g->addWidget(consumo, 4, 0, 1, 2);
    g->addWidget(unidades, 4, 2, 1, 2);
    g->addWidget(hw, 4, 4, 1, 2);
    g->addWidget(equivalente, 5, 0, 1, 3);
    g->addWidget(casos, 5, 3, 1, 3);
    // Row 6 holds nothing; it takes the spare height when the window grows, so the groups stay
    // close under the texts.
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
}

// Ties each control to its field of the model. Most handlers write the field first and then call
// Modificado; llenando_ tells the user's changes from those the code makes while it sets a
// control.
void DatosAcueducto::ConecteEventos() {
    connect(Tab1, &OrvTabN::Click, this, [this](int) { Tab1->FijarTab(pagina_); });   // pages change by the buttons only
    connect(Siguiente, &QPushButton::clicked, this, &DatosAcueducto::BotonSiguiente);
    connect(Posterior, &QPushButton::clicked, this, &DatosAcueducto::BotonAnterior);
    // close() goes through closeEvent, so the Retorno button asks about unsaved edits just as the
    // window's own close button does.
    connect(LSButton3, &QPushButton::clicked, this, [this] { close(); });
    connect(LSButton8, &QPushButton::clicked, this, &DatosAcueducto::Reportes);
    connect(LSButton2, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(OrvButton1, &QPushButton::clicked, this, &DatosAcueducto::Longitudes);
    connect(LSButton9, &QPushButton::clicked, this, &DatosAcueducto::Compatibilidad);
    connect(LSButton10, &QPushButton::clicked, this, &DatosAcueducto::Eliminar);
    connect(LSButton11, &QPushButton::clicked, this, &DatosAcueducto::Insertar);
    connect(LSButton5, &QPushButton::clicked, this, &DatosAcueducto::AbrirOtraRed);
    connect(LSButton1, &QPushButton::clicked, this, &DatosAcueducto::CoeficientesHW);
    connect(Fecha, &QPushButton::clicked, this, &DatosAcueducto::BotonCalendario);

    // textEdited fires for the user's typing and not for setText, so filling the boxes from the
    // model needs no llenando_ test here. The model gets the trimmed text while the box keeps the
    // spaces still being typed.
    auto texto = [this](QLineEdit* t, QString* destino) {
        connect(t, &QLineEdit::textEdited, this, [this, t, destino] {
            *destino = t->text().trimmed();
            Modificado();
        });
    };
    texto(Text1, &m_.ProyectoAcueducto);
    texto(Text2, &m_.CalculistaAcueducto);
    texto(Text3, &m_.ClienteAcueducto);
    texto(Text4, &m_.ComentarioAcueducto);
    connect(Date1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // dateChanged, unlike textEdited, also fires when the code calls setDate, so the guard has
        // to be explicit.
        if (llenando_) return;
        m_.FechaAcueducto = QDate::fromString(d.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("dd/MM/yyyy"));
        Modificado();
    });
    // Binds a radio button to the code it stands for in the model. A change of choice fires
    // toggled twice, once for the button going off and once for the one going on; only the second,
    // with si true, writes the value.
    auto opcion = [this](QRadioButton* b, std::uint8_t* destino, std::uint8_t valor) {
        connect(b, &QRadioButton::toggled, this, [this, destino, valor](bool si) {
            if (!si || llenando_) return;
            // Kept so that a refused choice can be put back: the new value is already in the model
            // when the consumption rule is asked.
            const std::uint8_t antes = *destino;
            *destino = valor;
            // Back to consumption per tramo: the tramo demands kept while the
            // nodes took their own must not carry a node's total past its
            // rule; then the choice is refused here, not later by the save.
            if (destino == &m_.OpcionConsumo && valor == 1) {
                if (const QString motivo = ConsumoNodoFueraDeRango(m_, 1, m_.NumeroTramos); !motivo.isEmpty()) {
                    *destino = antes;
                    // Checking Option2 again fires toggled for both buttons. With llenando_ up
                    // those nested calls return at once, so the model keeps the restored value and
                    // the refused choice does not mark the network as modified.
                    llenando_ = true;
                    Option2->setChecked(true);
                    llenando_ = false;
                    AvisoError(motivo, QStringLiteral("Valor fuera de Rango..."));
                    return;
                }
            }
            // The consumption and diameter choices reach the grids at once.
            if (destino == &m_.OpcionConsumo) {
                // The grids take the new choice first, then the node figures are worked out again,
                // since the choice decides whether demand is given per tramo or per node.
                AplicarOpcionesGrids();
                RecalculeNodos();
            } else if (destino == &m_.OpcionDiametroAcu) {
                AplicarOpcionesGrids();
            }
            Modificado();
        });
    };
    opcion(Option1, &m_.OpcionConsumo, 1);
    opcion(Option2, &m_.OpcionConsumo, 2);
    opcion(Option3, &m_.OpcionDiametroAcu, 1);
    opcion(Option4, &m_.OpcionDiametroAcu, 2);
    opcion(Option5, &m_.OpcionDiametroAcu, 3);
    opcion(Option6, &m_.CasoPorcentaje, 1);
    opcion(Option7, &m_.CasoPorcentaje, 2);
    // The signal's own bool becomes the enabled state: choosing Option7 turns Option6 off, and
    // that disables the percentage box. The value in the model is left as it was.
    connect(Option6, &QRadioButton::toggled, Double1, &QWidget::setEnabled);
    connect(Long1, &OrvLong::Cambio, this, [this](double) { CambioCoeficienteGeneral(); });
    // Binds a number box to its field. The value is stored on every Cambio; the llenando_ test is
    // left to Modificado, so a change made while filling does not raise the modified flag.
    auto numero = [this](OrvDouble* d, double* destino) {
        connect(d, &OrvDouble::Cambio, this, [this, destino](double v) {
            *destino = v;
            Modificado();
        });
    };
    numero(Double1, &m_.DeltaPorcentaje);
    numero(Double2, &m_.FactorQMax);
    numero(Double3, &m_.FactorIncendio);
    numero(Double4, &m_.LitrosIncendio);

    // Typing a count only raises a flag. Rebuilding the rows at each digit would pass through
    // wrong counts: on the way to 12 the box reads 1, which would cut a longer network to one row.
    connect(Long2, &OrvLong::Cambio, this, [this](double) { CantidadTramosCambiada = 1; });
    // QLineEdit emits editingFinished after returnPressed, so Enter reaches AplicarNumeroTramos
    // twice. The first call lowers CantidadTramosCambiada and the second returns without doing
    // anything.
    connect(Long2, &QLineEdit::returnPressed, this, [this] {
        AplicarNumeroTramos();
        if (Spread1->MaxRows() > 0) Spread1->setFocus();
    });
    connect(Long2, &QLineEdit::editingFinished, this, &DatosAcueducto::AplicarNumeroTramos);

    connect(Spread1, &Spread::Change, this, &DatosAcueducto::CambioCeldaTramo);
    connect(Spread2, &Spread::Change, this, &DatosAcueducto::CambioCeldaNodo);
    connect(Spread1, &Spread::BlockSelected, this,
            [this](int c1, int f1, int c2, int f2) { BloqueSeleccionado(Spread1, c1, f1, c2, f2); });
    connect(Spread2, &Spread::BlockSelected, this,
            [this](int c1, int f1, int c2, int f2) { BloqueSeleccionado(Spread2, c1, f1, c2, f2); });
    // Both grids share these handlers; s is captured by value, so each connection keeps its own
    // grid after the loop has moved on.
    for (Spread* s : {Spread1, Spread2}) {
        connect(s, &Spread::GotFocus, this, [this, s] { AlGanarFoco(s); });
        connect(s, &Spread::LostFocus, this, [this, s] { AlPerderFoco(s); });
        // Leaving a cell repaints the whole visible grid. The bool pointer, the last argument, is
        // not used.
        connect(s, &Spread::LeaveCell, this, [s](int, int, int, int, bool*) { s->viewport()->update(); });
    }
    connect(Spread1, &Spread::RightClick, this, [this](int, int c, int f, int, int) { MenuTramos(c, f); });
}

// Fills the screen from the model and opens it on page one. The flags are lowered after the
// filling, so that whatever the filling raised does not count as an edit by the user.
void DatosAcueducto::Form_Load() {
    AsigneToolTips(this, Tip1);
    titulo_.Ponga();
    ConfigurarSpread();
    ColoquePantalla();
    MostrarPagina(1);
    PunteroNormal();
    m_.DatosAcueductoModificados = false;
    CantidadTramosCambiada = 0;
    // Lowered on entry and raised by a successful Salvar, so when the screen closes it tells
    // whether the file was rewritten during this visit.
    PantallasAcu().RecalcularAnalisis = false;
    // When the screen was entered from the analysis (EdicionDesdeAnalisis is 1) another network
    // may not be opened; AbrirOtraRed repeats the test.
    LSButton5->setEnabled(PantallasAcu().EdicionDesdeAnalisis != 1);
    const QRect p = Pantalla();
    // The width is capped by the screen and the height is 85% of it, then the window is centred.
    // On an area 1000 high starting at 0, the height is 850 and the top lies at (1000 - 850) / 2 =
    // 75.
    resize(std::min(p.width(), Px(16500)), static_cast<int>(p.height() * 0.85));
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
}

// Single gate for raising the modified flag from an edit. While llenando_ is up the call does
// nothing, so code that sets a control and wants the change to count must lower llenando_ before
// calling it.
void DatosAcueducto::Modificado() {
    if (llenando_) return;
    m_.DatosAcueductoModificados = true;
}

void DatosAcueducto::AvisoError(const QString& texto, const QString& encabezado) {
    MsgBox().Mensaje = texto;
    MostrarMensaje(MsgBox().Mensaje, encabezado, TituloMensajesMiravel, 0, 0, 2);
}

void DatosAcueducto::CambioCoeficienteGeneral() {
    if (llenando_) return;
    // The box's limits are the C rule: what reaches here is a C of the model.
    std::int16_t c = 0;
    // The number becomes a 16-bit C only if the conversion accepts it; otherwise the model keeps
    // its previous coefficient and is not marked as modified.
    if (!CoeficienteDesdeNumero(Long1->ValorNumero(), c)) return;
    m_.CoeficienteCAcu = c;
    Modificado();
}

// ---- pages ----

void DatosAcueducto::MostrarPagina(int n) {
    // pagina_ is the page truly shown: a click on a tab is answered by going back to it. It is set
    // before FijarTab so that the two never disagree while the tab changes.
    pagina_ = n;
    Tab1->FijarTab(n);
    const bool tramos = n == 2;
    Posterior->setEnabled(n > 1);
    Siguiente->setEnabled(n < 3);
    // Insert, delete, check and lengths work on the tramo grid, so they are enabled on page 2
    // only.
    for (QPushButton* b : {LSButton11, LSButton10, LSButton9, OrvButton1}) b->setEnabled(tramos);
}

// Going forward from the tramos is conditional: page three opens only if VerifiqueRamales finds no
// error, because the nodes are worked out from the tramos.
void DatosAcueducto::BotonSiguiente() {
    BloquearVentana(Tab1);
    if (pagina_ == 1) {
        MostrarPagina(2);
    } else if (pagina_ == 2) {
        // The check reports through this member and not through a return value, so an error left
        // by an earlier run has to be cleared first.
        ErrorRamales = 0;
        VerifiqueRamales(false);
        if (ErrorRamales == 1) {
            // This path returns early and skips the release at the end, so the lock is released
            // here, before the grid takes the focus and the message appears.
            BloquearVentana(nullptr);
            Spread1->SetOperationMode(0);
            Spread1->setFocus();
            AvisoError(CorrijaDato, EncabezadoRamales);
            return;
        }
        // The node data is refreshed before its page is shown, so that it matches the tramos just
        // checked.
        RecalculeNodos();
        MostrarPagina(3);
        AjusteColumnaNodos();
        Posterior->setFocus();
    }
    BloquearVentana(nullptr);
}

// Going back checks nothing: the tramos are verified again on the next move forward.
void DatosAcueducto::BotonAnterior() {
    BloquearVentana(Tab1);
    if (pagina_ == 2) {
        MostrarPagina(1);
        Siguiente->setFocus();
    } else if (pagina_ == 3) {
        MostrarPagina(2);
    }
    BloquearVentana(nullptr);
}

// ---- buttons ----

bool SalveRedConOtroNombre(QWidget* padre, ModeloAcueducto& m, const QString& motivo) {
    // The offer carries what the dialog needs: the current title, the file pattern, the folder of
    // networks, the reason for asking and the path of the current file.
    const OfertaOtroNombre oferta{
        m.Archivo.Titulo, QStringLiteral("*.ACU|*.acu"),
        QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Redes")),
        TituloMensajesMiravel, motivo, m.Archivo.Ruta};
    // The dialog chooses the destination and this callback does the writing. The message and the
    // warning go back through the two reference parameters, and the returned bool tells whether
    // the file was written.
    return SalveConOtroNombre(padre, oferta, [&m](const QString& destino, QString& porque, QString& aviso) {
        const ResultadoArchivo como = SalvarProyectoAcueductoComo(m, destino);
        porque = como.Mensaje;
        aviso = como.Aviso;
        return como.Correcto;
    });
}

// Returns true only when the network reached a file, in place or under another name;
// PreguntaSalvar relies on this to keep the screen open after a failed save. The tramos are
// brought up to date and the nodes recomputed before the file is written.
bool DatosAcueducto::Salvar() {
    ActualizeTramos();
    RecalculeNodos();
    const ResultadoArchivo r = SalvarProyectoAcueducto(m_);
    PunteroNormal();
    if (!r.Correcto) {
        // The file keeps what it held; the edits stay on screen and the flag stays raised.
        m_.DatosAcueductoModificados = true;
        // Two kinds of failure part here. An ordinary error is shown and ends the save; a file
        // changed by another program leads to the offer of another name below.
        if (!r.ModificadoPorOtro) {
            MsgBox().Mensaje = QStringLiteral("Proyecto: ") + m_.Archivo.Titulo + QLatin1Char('\n') + r.Mensaje;
            MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error al Salvar el Proyecto..."), TituloMensajesMiravel, 0, 0, 3);
            return false;
        }
        // Never over another program's work: under another name, or not at all.
        // Every open window's caption follows the file the offer wrote.
        if (!SalveRedConOtroNombre(this, m_, r.Mensaje)) return false;
    }
    // Reached only after a successful write, under either name: an analysis made from the former
    // data has to be run again.
    if (PantallasAcu().EdicionDesdeAnalisis == 1) PantallasAcu().RecalcularAnalisis = true;
    return true;
}

void DatosAcueducto::Reportes() {
    if (m_.NumeroTramos == 0) return;
    // ImprimirDatosProyecto is a hook that may be empty, so it is tested before the call; without
    // it the user is told that the option is not available.
    if (PantallasAcu().ImprimirDatosProyecto)
        PantallasAcu().ImprimirDatosProyecto(*this);
    else
        AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloMensajesMiravel);
    // The focus goes back to the main control of the page in view, as the button had taken it.
    if (pagina_ == 1) Text1->setFocus();
    else if (pagina_ == 2) Spread1->setFocus();
    else Spread2->setFocus();
}

// Runs the same check as BotonSiguiente but stays on the page and also reports success. With no
// tramos there is nothing to check, and the focus goes to the count box instead.
void DatosAcueducto::Compatibilidad() {
    if (m_.NumeroTramos == 0) {
        Long2->setFocus();
        return;
    }
    ErrorRamales = 0;
    VerifiqueRamales();
    if (ErrorRamales == 0) {
        MsgBox().Mensaje = QStringLiteral("No Existen Errores en los Tramos...");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Verificando los Ramales..."), TituloMensajesMiravel, 0, 0, 0);
        Spread1->setFocus();
        PunteroNormal();
    } else {
        Spread1->SetOperationMode(0);
        Spread1->setFocus();
        AvisoError(CorrijaDato, EncabezadoRamales);
    }
}

void DatosAcueducto::Longitudes() {
    if (m_.NumeroTramos == 0) {
        Long2->setFocus();
        return;
    }
    // std::clamp needs its upper limit to be no lower than its lower one, hence the inner max:
    // with MaxRows 0 the limits become 1 and 1. An active row of 0 likewise becomes 1.
    const int fila = std::clamp(Spread1->ActiveRow(), 1, std::max(1, Spread1->MaxRows()));
    Spread1->SetActiveCell(3, fila);
    // The grid stays in mode 2 while the dialog is open and goes back to 0 afterwards; both calls
    // belong together.
    Spread1->SetOperationMode(2);
    LongitudTramosAcu dialogo(*this);
    EjecutarModal(dialogo);
    PunteroNormal();
    Spread1->SetOperationMode(0);
    Spread1->setFocus();
}

void DatosAcueducto::CoeficientesHW() {
    CoficientesACU dialogo(*this);
    EjecutarModal(dialogo);
    PunteroNormal();
    Long1->setFocus();
}

void DatosAcueducto::BotonCalendario() {
    // The calendar talks through the shared DialogosComunes state: the date goes in by
    // FechaCalendario, and comes back in the same field with FechaAceptada raised if the user
    // accepted.
    DialogosComunes().FechaCalendario = Date1->date();
    MostrarCalendario(this);
    if (DialogosComunes().FechaAceptada) {
        const QDate d = DialogosComunes().FechaCalendario;
        // The guard silences the dateChanged handler, so the model is written here directly. It is
        // lowered again before Modificado, which would otherwise ignore the change.
        llenando_ = true;
        Date1->setDate(d);
        llenando_ = false;
        m_.FechaAcueducto = d;
        // The flag is shared and outlives this call; left up, a calendar cancelled later would
        // pass for an accepted one.
        DialogosComunes().FechaAceptada = false;
        Modificado();
    }
    Date1->setFocus();
}

// Replaces the network in this same window. The steps go from those that can be cancelled to those
// that cannot: the question, the file dialog, the reading into a separate model, and only then the
// change of m_.
void DatosAcueducto::AbrirOtraRed() {
    if (PantallasAcu().EdicionDesdeAnalisis == 1) return;
    // "No" keeps the edits until another network is read: a cancelled
    // dialog leaves them on screen.
    if (!PreguntaSalvar()) return;
    const auto elegido =
        PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.ACU|*.acu"),
                          QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Redes")));
    if (!elegido) return;   // the current network and its edits stay
    CursorEspera espera;
    const QFileInfo f(*elegido);
    // Read into a fresh model first: a file that cannot be read leaves the
    // network on screen as it was.
    ModeloAcueducto nueva = m_;
    nueva.Archivo = ArchivoAbierto{};   // the network shown keeps its own file until this one is read
    // LeerProyectoAcueducto receives nothing but the model, so the chosen file has to be its
    // current one before the read. The arrays copied from the old network are emptied first as
    // well.
    nueva.Archivo.HagaActual(f.absoluteFilePath());
    BorreArreglosAcueducto(nueva);
    const ResultadoArchivo r = LeerProyectoAcueducto(nueva);
    if (!r.Correcto) {
        PunteroNormal();
        AvisoError(QStringLiteral("Proyecto: ") + f.fileName() + QLatin1Char('\n') + r.Mensaje,
                   QStringLiteral("Error en Lectura de Datos..."));
        return;
    }
    m_ = std::move(nueva);   // the open windows' captions follow
    // nueva began as a copy of the former network, so results computed for that one are removed
    // before the screen is filled.
    BorreResultadosAcueducto(m_);
    titulo_.Ponga();
    BloquearVentana(this);
    ConfigurarSpread();   // the consumption column and lock follow the new network
    ColoquePantalla();
    BloquearVentana(nullptr);
    // Rows count from 1, and an empty grid has no cell to activate.
    if (Spread1->MaxRows() > 0) Spread1->SetActiveCell(1, 1);
    if (Spread2->MaxRows() > 0) Spread2->SetActiveCell(1, 1);
    PunteroNormal();
    // Lowered last, as in Form_Load, so that filling the screen with the new network does not
    // count as an edit.
    m_.DatosAcueductoModificados = false;
    CantidadTramosCambiada = 0;
}

void DatosAcueducto::AplicarNumeroTramos() {
    if (CantidadTramosCambiada == 0) return;
    // Lowered before the rows are laid out: if that work moves the focus and editingFinished calls
    // here again, the nested call returns at once.
    CantidadTramosCambiada = 0;
    ColoqueDatosRamales();
}

// ---- leaving ----

bool DatosAcueducto::PreguntaSalvar(bool* descartado) {
    // Set at the start so that each early return reports "not discarded"; only the user's explicit
    // No raises it.
    if (descartado) *descartado = false;
    // Nothing typed is lost: what is being typed reaches the network first.
    if (!TermineEdiciones(this)) return false;
    if (!m_.DatosAcueductoModificados) return true;
    MsgBox().Mensaje = MensajeSalvarCambios;
    const int r = MostrarMensaje(MsgBox().Mensaje, EncabezadoSalvar, TituloMensajesMiravel, 2, 2, 2);
    MsgBox().RespuestaMensaje = r;
    // Answer 2 cancels and the caller must stop; 1 saves, and a failed save stops the caller too;
    // any other answer goes on without saving and reports it through descartado.
    if (r == 2) return false;
    if (r == 1) return Salvar();
    if (descartado) *descartado = true;
    return true;
}

// Called when the user leaves without saving. It reads into a copy, which keeps the current file
// and so reads the same network, and m_ is replaced only if the read succeeds.
void DatosAcueducto::VuelvaAlArchivo() {
    // The edits dropped: the model is the file's again, so that a later
    // "Corregir", analysis or save never works on rows the file lacks.
    ModeloAcueducto leida = m_;
    BorreArreglosAcueducto(leida);
    // The solution shown by a results screen beneath was made from the file,
    // so it stays.
    if (LeerProyectoAcueducto(leida).Correcto) m_ = std::move(leida);
    m_.DatosAcueductoModificados = false;
}

void DatosAcueducto::closeEvent(QCloseEvent* e) {
    // Once leaving has been decided, a further close event, such as one caused by done() below, is
    // accepted without asking the user a second time.
    if (cerrando_) {
        e->accept();
        return;
    }
    // A pending tramo count is applied before the question.
    AplicarNumeroTramos();
    bool descartado = false;
    // A cancelled question, an entry that cannot be completed or a failed save all arrive here as
    // false, and the window stays open with its edits.
    if (!PreguntaSalvar(&descartado)) {
        e->ignore();
        return;
    }
    if (descartado) VuelvaAlArchivo();
    cerrando_ = true;
    e->accept();
    // Ends the modal loop. The result is Accepted both after saving and after discarding, so it
    // does not tell the caller which one happened.
    QDialog::done(QDialog::Accepted);
}

// QDialog's own reject would end the dialog directly; going through close() puts the question
// about unsaved edits first.
void DatosAcueducto::reject() { close(); }

// Escape takes the same road as the Retorno button. Enter is swallowed because QDialog would
// otherwise press the default button, while here it only ends an entry.
void DatosAcueducto::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;   // Enter never closes the screen
    QDialog::keyPressEvent(e);
}

}  // namespace orv
