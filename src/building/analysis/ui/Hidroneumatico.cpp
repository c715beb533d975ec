// Hidroneumatico.cpp — the tank data screen, the Peerless table and the
// sizing results.
#include "Hidroneumatico.h"
#include "InformeAnalisis.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/Formularios.h"
#include "reports/ui/ImpreGeneral.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {

// Builds a word-wrapped label for the method notes. A wrapped label needs more height as it gets
// narrower, which is why the constructor fixes a smallest window size once the layout is complete.
QLabel* Nota(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// ------------------------------ Hidroneumatico ------------------------------

Hidroneumatico::Hidroneumatico(QWidget* padre) : PantallaModal(padre) {
    // Installs the handler that offers to save under another name before the analysis code runs
    // further down. It goes into a shared slot, so opening this screen again just replaces it with
    // the same function.
    OfrezcaOtroNombreEnResultados();
    setModal(true);
    setWindowTitle(QStringLiteral("CÁLCULO DE TANQUE HIDRONUEMÁTICO"));
    auto* generales = new QGroupBox(QStringLiteral("Datos Generales para el Cálculo"), this);
    auto* metodos = new QGroupBox(QStringLiteral("Seleccione el Método del Cálculo"), generales);
    auto* proyecto = new QGroupBox(QStringLiteral("Datos del Proyecto"), generales);
    auto* tipo = new QGroupBox(QStringLiteral("El Tanque hidroneumático es"), generales);

    Option1 = new QRadioButton(QStringLiteral("Método 1: Caudal Máximo Probable (l/s):"), metodos);
    Option2 = new QRadioButton(QStringLiteral("Método 2: Dotación Diaria (litros/día):"), metodos);
    Option3 = new QRadioButton(QStringLiteral("Método 3: Número de Piezas Sanitarias:"), metodos);
    sidbEdit1 = new OrvDouble(metodos, 2);
    sidbEdit2 = new OrvLong(metodos);
    sidbEdit3 = new OrvDouble(metodos, 2);
    silgEdit1 = new OrvLong(metodos);
    sidbEdit4 = new OrvDouble(metodos, 2);
    Label5 = new QLabel(QStringLiteral("%Porcentaje:"), metodos);
    Label8 = new QLabel(QStringLiteral("Factor Peerlees:"), metodos);
    LSButton3 = new QPushButton(metodos);
    LSButton3->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AsignarEtiqueta(LSButton3, QStringLiteral("Tabla de Peerles"));
    LSButton3->setToolTip(QStringLiteral("Tabla de factores de consumo ") + QLatin1Char('\n') +
                          QStringLiteral("recomendado por Peerless)"));
    // Each method takes one row: option in column 0, its main value in column 1, then the label
    // and box of its second value in columns 2 and 3, and the table button in column 4. The notes
    // below span all five columns.
    auto* gm = new QGridLayout(metodos);
    gm->addWidget(Option1, 0, 0);
    gm->addWidget(sidbEdit1, 0, 1);
    gm->addWidget(Label5, 0, 2);
    gm->addWidget(sidbEdit2, 0, 3);
    gm->addWidget(Option2, 1, 0);
    gm->addWidget(sidbEdit3, 1, 1);
    gm->addWidget(Option3, 2, 0);
    gm->addWidget(silgEdit1, 2, 1);
    gm->addWidget(Label8, 2, 2);
    gm->addWidget(sidbEdit4, 2, 3);
    gm->addWidget(LSButton3, 2, 4);
    gm->addWidget(Nota(QStringLiteral("Método 1: El Caudal de Bombeo se asume como un porcentaje del caudal máximo "
                                      "probable. (Se toma entre el 25% y el 50%  de este caudal)."), metodos),
                  3, 0, 1, 5);
    gm->addWidget(Nota(QStringLiteral("Método 2: El Caudal de Bombeo se calcula en función de la dotación diaria "
                                      "(Normas sanitarias)."), metodos),
                  4, 0, 1, 5);
    gm->addWidget(Nota(QStringLiteral("Método 3: El Caudal de Bombeo se calcula en función del número de piezas "
                                      "sanitarias y un factor de Consumo en litros/minuto (Método de Peerless)."),
                       metodos),
                  5, 0, 1, 5);

    sidbEdit5 = new OrvDouble(proyecto, 2);
    sidbEdit6 = new OrvDouble(proyecto, 2);
    sidbEdit7 = new OrvDouble(proyecto, 2);
    sidbEdit8 = new OrvDouble(proyecto, 2);
    auto* gp = new QGridLayout(proyecto);
    // The captions and the boxes are parallel arrays matched by index, so a change of order in one
    // must be made in the other. The captions are plain char literals with accents, hence the
    // fromUtf8 conversion in the loop.
    const char* etiquetas[] = {"Presión Mínima del Sistema (m):", "Presión Máxima del Sistema (m):",
                               "Número de Arranques/Hora de la Bomba:", "Altura de Succión de la Bomba (m):"};
    OrvDouble* cajas[] = {sidbEdit5, sidbEdit6, sidbEdit7, sidbEdit8};
    for (int i = 0; i < 4; ++i) {
        gp->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), proyecto), i, 0);
        gp->addWidget(cajas[i], i, 1);
    }
    // K with the user's decimal separator, as the tank report prints it.
    Option4 = new QRadioButton(QStringLiteral("Tanque Vertical  (K = %1)")
                                   .arg(FormatearPatron(CoeficienteKHidro(1), QStringLiteral("0.00"))),
                               tipo);
    Option5 = new QRadioButton(QStringLiteral("Tanque Horizontal  (K = %1)")
                                   .arg(FormatearPatron(CoeficienteKHidro(2), QStringLiteral("0.000"))),
                               tipo);
    auto* gt = new QVBoxLayout(tipo);
    gt->addWidget(Option4);
    gt->addWidget(Option5);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(proyecto, 2);
    abajo->addWidget(tipo, 1);
    auto* gg = new QVBoxLayout(generales);
    gg->addWidget(metodos);
    gg->addLayout(abajo);

    LSButton5 = BotonConAyuda(this, QStringLiteral("Abrir"), QStringLiteral("Abrir Proyecto"),
                              QStringLiteral("Abrir un proyecto existente. "));
    LSButton2 = BotonConAyuda(this, QStringLiteral("Calcular"), QStringLiteral("Tanque Hidroneumático"),
                              QStringLiteral("Calcular el tanque hidroneumático. "));
    LSButton1 = BotonConAyuda(this, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    for (QPushButton* b : {LSButton5, LSButton2, LSButton1}) b->setMinimumSize(96, 30);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(generales);
    todo->addLayout(BotonesCentrados({LSButton5, LSButton2, LSButton1}));
    Tip1 = new OrvToolTip(this);

    // The element type is spelled out because the list mixes OrvDouble and OrvLong pointers, from
    // which the compiler could not deduce a common type.
    for (OrvNumeroBase* b : std::initializer_list<OrvNumeroBase*>{sidbEdit1, sidbEdit2, sidbEdit3, silgEdit1, sidbEdit4,
                                                                  sidbEdit5, sidbEdit6, sidbEdit7, sidbEdit8})
        b->setMinimumWidth(110);
    // Seven boxes are bound straight to fields of the shared tank data, so what they hold is what
    // DimensioneHidro later reads. The binding passes field addresses, so the object behind
    // Hidro() has to outlive this screen.
    DatosHidroneumatico& h = Hidro();
    sidbEdit1->Vincular(&h.CaudalMaximoHidro);
    sidbEdit3->Vincular(&h.DotacionHidro);
    sidbEdit4->Vincular(&h.FactorPeerlees);
    sidbEdit5->Vincular(&h.PresionMinimaHidro);
    sidbEdit6->Vincular(&h.PresionMaximaHidro);
    sidbEdit7->Vincular(&h.ArranquesHidro);
    sidbEdit8->Vincular(&h.SuccionHidro);
    // The percentage and the fixture count accept nothing below zero. These two boxes are not
    // bound to a field; the Cambio handlers below carry their values into the shared data instead.
    sidbEdit2->Minimo = 0;
    silgEdit1->Minimo = 0;
    connect(sidbEdit2, &OrvNumeroBase::Cambio, this, [](double v) { Hidro().PorcentajeHidro = v; });
    // The signal delivers a double while the count is stored as an integer, so the cast drops any
    // fraction: 12.0 is stored as 12.
    connect(silgEdit1, &OrvNumeroBase::Cambio, this,
            [](double v) { Hidro().NumeroPiezasHidro = static_cast<std::int64_t>(v); });
    // The options react to clicked, which Qt emits for the user's action but not for setChecked.
    // Code that checks an option itself must therefore also call MetodoSeleccionado or store the
    // value.
    connect(Option1, &QRadioButton::clicked, this, [this] { MetodoSeleccionado(1); });
    connect(Option2, &QRadioButton::clicked, this, [this] { MetodoSeleccionado(2); });
    connect(Option3, &QRadioButton::clicked, this, [this] { MetodoSeleccionado(3); });
    connect(Option4, &QRadioButton::clicked, this, [] { Hidro().TipoTanqueHidro = 1; });
    connect(Option5, &QRadioButton::clicked, this, [] { Hidro().TipoTanqueHidro = 2; });
    connect(LSButton2, &QPushButton::clicked, this, &Hidroneumatico::Calcular);
    connect(LSButton3, &QPushButton::clicked, this, &Hidroneumatico::TablaPeerles);
    connect(LSButton5, &QPushButton::clicked, this, &Hidroneumatico::AbrirProyecto);
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);

    MinimoSegunCapa(this);   // the notes wrap: the smallest window keeps their lines and the options whole

    // Opening.
    AsigneToolTips(this, Tip1);
    // The order matters: first the project's values and the flags telling which of them are known,
    // then the defaults, and last Muestre, which copies the finished shared data into the boxes.
    // AbrirProyecto repeats the same sequence.
    const PrellenadoHecho hecho = ValoresDelProyecto();
    ValoresIniciales();
    Muestre(hecho);
    PunteroNormal();
}

// Chooses where flow, fixtures and pressures come from, and returns flags telling Muestre which of
// them to show. A project with a non-blank title and OpcionPresionInicial equal to 0 gets the
// computed pre-fill; otherwise the values typed earlier are used, provided they belong to this
// project.
PrellenadoHecho Hidroneumatico::ValoresDelProyecto() {
    const ModeloProyecto& m = Proyecto();
    if (!m.Archivo.Titulo.trimmed().isEmpty() && m.OpcionPresionInicial == 0) return Prellenado();
    // Typed by the user: those of this project are kept, another
    // project's are not shown.
    PrellenadoHecho hecho;
    // OlvideOtroProyectoHidro answers true when the stored values were another project's. The
    // flags then keep their defaults and Muestre empties the boxes; on false all three are set and
    // the typed values appear again.
    if (!OlvideOtroProyectoHidro(m, Hidro())) hecho = PrellenadoHecho{true, true, true};
    return hecho;
}

// Runs the pre-fill, which writes into the shared tank data and reports in three ways: its own
// verdict, the verdict of the numbering step, and the flags of what it managed to compute. A
// failure does not stop the screen from opening, since only the flags go back to the caller.
PrellenadoHecho Hidroneumatico::Prellenado() {
    CursorEspera espera;
    EstadoAnalisis numeracion;
    PrellenadoHecho hecho;
    const EstadoAnalisis e = PrellenadoHidro(Proyecto(), Resultados(), Hidro(), &numeracion, &hecho);
    // The numbering message first; the pre-fill went on after it.
    InformeAnalisis(numeracion);
    // InformeAnalisis shows nothing for a step that succeeded, so both verdicts can be passed on
    // unconditionally. When both failed the user sees two messages, one after the other.
    InformeAnalisis(e);
    return hecho;
}

// Resets the shared defaults and brings the options into line with them. It does not refresh the
// number boxes, so Muestre has to follow.
void Hidroneumatico::ValoresIniciales() {
    ValoresInicialesHidro(Hidro());
    Option1->setChecked(true);
    Option4->setChecked(true);
    // Called directly because setChecked does not emit clicked; without it the boxes of the other
    // two methods would stay enabled.
    MetodoSeleccionado(1);
}

// Copies the shared data into the boxes, then blanks those whose value is not known for this
// project. A blank box tells the user that the figure is missing, where a 0 would look like a
// result.
void Hidroneumatico::Muestre(const PrellenadoHecho& hecho) {
    // A copy, not a reference: setting a box writes back into Hidro(), and reading from there
    // along the way could pick up values already altered by an earlier box.
    const DatosHidroneumatico h = Hidro();   // the boxes store as they are set
    sidbEdit1->FijarValor(h.CaudalMaximoHidro);
    sidbEdit2->FijarValorNumero(h.PorcentajeHidro);
    sidbEdit3->FijarValor(h.DotacionHidro);
    silgEdit1->FijarValorNumero(static_cast<double>(h.NumeroPiezasHidro));
    sidbEdit4->FijarValor(h.FactorPeerlees);
    sidbEdit5->FijarValor(h.PresionMinimaHidro);
    sidbEdit6->FijarValor(h.PresionMaximaHidro);
    sidbEdit7->FijarValor(h.ArranquesHidro);
    sidbEdit8->FijarValor(h.SuccionHidro);
    // These two fields are fed by the Cambio handlers, so filling their boxes may have rewritten
    // them. Putting the copied values back leaves the shared data as it was before the display.
    Hidro().PorcentajeHidro = h.PorcentajeHidro;
    Hidro().NumeroPiezasHidro = h.NumeroPiezasHidro;
    // What could not be computed for this project shows nothing (its value is 0).
    if (!hecho.Caudal) sidbEdit1->Vaciar();
    if (!hecho.Piezas) silgEdit1->Vaciar();
    if (!hecho.Presiones) {
        sidbEdit5->Vaciar();
        sidbEdit6->Vaciar();
    }
}

// Stores the method and enables just the controls it uses; with method 2, for example, only the
// daily allowance box stays active. Values in the disabled boxes are not cleared, so going back to
// a method finds its figures again. The radio buttons are left alone: callers that are not
// reacting to a click must check the right one themselves.
void Hidroneumatico::MetodoSeleccionado(int metodo) {
    Hidro().MetodoHidro = static_cast<std::int16_t>(metodo);
    sidbEdit1->setEnabled(metodo == 1);
    sidbEdit2->setEnabled(metodo == 1);
    Label5->setEnabled(metodo == 1);
    sidbEdit3->setEnabled(metodo == 2);
    silgEdit1->setEnabled(metodo == 3);
    sidbEdit4->setEnabled(metodo == 3);
    Label8->setEnabled(metodo == 3);
    LSButton3->setEnabled(metodo == 3);
}

// The results window does the sizing in its own constructor, so by the next line its Estado
// already holds the verdict. When the inputs are refused the window is destroyed without having
// been shown.
void Hidroneumatico::Calcular() {
    CursorEspera espera;
    ResultadosHidro resultados(this);
    if (!resultados.Estado) {
        InformeAnalisis(resultados.Estado);   // nothing to show: the inputs were refused
        return;
    }
    EjecutarModal(resultados);
    PunteroNormal();
}

// Opens the factor table with sidbEdit4 as its target. Peerlees writes the chosen factor directly
// into that box, so no result has to be collected here.
void Hidroneumatico::TablaPeerles() {
    {
        CursorEspera espera;
        Peerlees tabla(sidbEdit4, this);
        EjecutarModal(tabla);
    }
    // The inner block has ended, so the table window and its wait cursor are gone before the focus
    // moves to the factor box, where the user can check or correct the captured value.
    sidbEdit4->setFocus();
    PunteroNormal();
}

// Replaces the current project with one picked from disk and rebuilds the screen for it. Nothing
// on the screen changes until the file has been loaded; cancelling the file dialog or a refused
// file returns early.
void Hidroneumatico::AbrirProyecto() {
    const std::optional<QString> ruta =
        PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.plm|*.plm"),
                          ElEntorno().DirectorioDatos + QStringLiteral("/Proyectos"));
    if (!ruta) return;
    ModeloProyecto& m = Proyecto();
    // Read whole before the project shown is let go: one refused (told)
    // leaves the screen on the project it shows.
    {
        CursorEspera espera;
        if (!CargueProyectoElegido(m, Resultados(), *ruta)) return;
    }
    // The callback is optional and set by whoever opens the screen; calling an empty std::function
    // would throw, hence the test.
    if (TituloPrincipal) TituloPrincipal();
    titulo_.Ponga();
    AnchoSegunTitulo(this);   // the project's name shows whole in the title bar
    CursorEspera espera;
    // The flow, fixtures and pressures belong to the old project; the
    // allowance and the factor are the user's and stay.
    Option1->setChecked(true);
    // Checking the vertical option does not run its clicked handler, so TipoTanqueHidro is not
    // stored by this line; the default comes with ValoresIniciales below.
    Option4->setChecked(true);
    MetodoSeleccionado(1);
    // The zeros also reach the shared data, because these boxes write what they are given. This
    // has to come before ValoresDelProyecto, or it would wipe out the new project's pre-filled
    // figures.
    for (OrvNumeroBase* b : std::initializer_list<OrvNumeroBase*>{sidbEdit1, silgEdit1, sidbEdit5, sidbEdit6})
        b->FijarValorNumero(0);
    // The fixture count is not bound to its box and arrives only through the Cambio signal, so it
    // is cleared directly as well and does not depend on that signal being emitted.
    Hidro().NumeroPiezasHidro = 0;
    const PrellenadoHecho hecho = ValoresDelProyecto();
    ValoresIniciales();
    Muestre(hecho);
    Option1->setFocus();
    PunteroNormal();
}

// Escape takes the same close() route as the Retorno button. Other keys go to QDialog, which keeps
// its usual handling, such as Enter pressing the default button.
void Hidroneumatico::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --------------------------------- Peerlees ---------------------------------

Peerlees::Peerlees(OrvDouble* destino, QWidget* padre) : PantallaModal(padre), destino_(destino) {
    setModal(true);
    setWindowTitle(QStringLiteral("Tabla de Peerlees"));
    auto* marco = new QGroupBox(QStringLiteral("Factores de Consumo ( litros/minuto)"), this);
    Spread1 = new Spread(marco);
    LSButton2 = BotonConAyuda(this, QStringLiteral("Capturar Factor Consumo"), QString(),
                              QStringLiteral(" Captura el Factor de Peerlees Seleccionado "));
    LSButton1 = BotonConAyuda(this, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    // Takes the larger of the fixed size and the button's own minimum, in each direction, so the
    // long caption is not cut. With a hint of 170 by 24 the button gets at least 170 by 30.
    for (QPushButton* b : {LSButton2, LSButton1}) b->setMinimumSize(QSize(96, 30).expandedTo(b->minimumSizeHint()));
    Tip1 = new OrvToolTip(this);
    auto* lm = new QVBoxLayout(marco);
    lm->addWidget(Spread1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco, 1);
    todo->addLayout(BotonesCentrados({LSButton2, LSButton1}));
    connect(LSButton2, &QPushButton::clicked, this, &Peerlees::Capturar);
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);

    AsigneToolTips(this, Tip1);
    Spread& s = *Spread1;
    s.SetMaxCols(RangosPeerless);
    s.SetMaxRows(ClasesPeerless);
    ConfigureCeldaNumeroPositivo(s, 1, RangosPeerless, 2, AlinCentroH, AlinCentroV);
    s.SetText(0, 0, QStringLiteral("Clase de Edificio"));
    s.SetColWidth(0, 46);
    // Grid columns count from 1, since column 0 holds the class names, while the captions array
    // counts from 0: column 1 takes element 0. The rows below follow the same rule.
    for (int c = 1; c <= RangosPeerless; ++c) {
        s.SetText(c, 0, RangosPiezasPeerless()[static_cast<std::size_t>(c - 1)]);
        s.SetColWidth(c, 11);
    }
    s.SetRowHeight(0, 36);
    s.SetRowHeight(Todas, 30);
    for (int f = 1; f <= ClasesPeerless; ++f) {
        s.SetText(0, f, ClasesEdificioPeerless()[static_cast<std::size_t>(f - 1)]);
        // Mind the argument order: the grid takes column then row, whereas FactorPeerless takes
        // class (row) then range (column). Swapping them would put factors under the wrong
        // headings.
        for (int c = 1; c <= RangosPeerless; ++c) s.SetFloat(c, f, FactorPeerless(f, c));
    }
    // Starts on the first factor, so that Capturar has a valid cell even if the user never clicks
    // in the grid.
    s.SetActiveCell(1, 1);
    int ancho = 60;
    // The sum starts at column 0 to include the wide class-name column. The initial 60 pixels are
    // room beyond the columns: columns adding up to 700 give a window 760 wide.
    for (int c = 0; c <= RangosPeerless; ++c) ancho += s.ColWidthPixels(c);
    resize(ancho, 420);
    PunteroNormal();
}

// Takes the factor from the active cell and hands it to the target box, which stores it in the
// shared data through its binding. The window closes whether or not a value was captured.
void Peerlees::Capturar() {
    CursorEspera espera;
    const int col = Spread1->ActiveCol();
    const int fila = Spread1->ActiveRow();
    double v = 0;
    // Row 0 and column 0 are headings, so both indexes must be at least 1. GetFloat must also
    // succeed before v is used; otherwise the box keeps its previous factor rather than receiving
    // 0.
    if (col >= 1 && fila >= 1 && Spread1->GetFloat(col, fila, &v) && destino_) destino_->FijarValor(v);
    PunteroNormal();
    close();
}

void Peerlees::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ------------------------------ ResultadosHidro -----------------------------

ResultadosHidro::ResultadosHidro(QWidget* padre) : PantallaModal(padre) {
    setModal(true);
    setWindowTitle(QStringLiteral("RESULTADOS DE CÁLCULO DEL TANQUE HIDRONEUMÁTICO"));
    LSFrame3 = new QGroupBox(this);
    auto* porcentajes = new QGroupBox(QStringLiteral("Volumenes de Agua en Porcentaje"), this);
    auto valor = [](QWidget* p) {
        auto* l = new QLabel(p);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        return l;
    };
    const char* etiquetas[] = {"Caudal de Bombeo (l/s):",       "Volumen Total del Tanque (lts):",
                               "Volumen Mínimo de Agua (lts):", "Volumen Util de Agua (lts):",
                               "Volumen Máximo de Agua (lts):", "Potencia de la Bomba (hp):",
                               "Potencia del Motor (hp):"};
    // Holds the addresses of the label members, so the loop can create each label and store it in
    // its member. Captions, labels and the figures computed further down share one index: position
    // 0 is the pumping flow, LS4 and QB. A new row must be added to all of them and to the loop
    // limits.
    QLabel** valores[] = {&LS4, &LS5, &LS6, &LS7, &LS8, &LS9, &LS10};
    auto* g3 = new QGridLayout(LSFrame3);
    for (int i = 0; i < 7; ++i) {
        *valores[i] = valor(LSFrame3);
        g3->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), LSFrame3), i, 0);
        g3->addWidget(*valores[i], i, 1);
    }
    const char* etiquetasP[] = {"Volumen Mínimo:", "Volumen Util:", "Volumen Máximo:"};
    QLabel** valoresP[] = {&LS1, &LS2, &LS3};
    auto* gp = new QGridLayout(porcentajes);
    for (int i = 0; i < 3; ++i) {
        *valoresP[i] = valor(porcentajes);
        gp->addWidget(new QLabel(QString::fromUtf8(etiquetasP[i]), porcentajes), i, 0);
        gp->addWidget(*valoresP[i], i, 1);
    }
    LSButton8 = BotonConAyuda(this, QStringLiteral("Imprimir"), QStringLiteral("Imprimir los Resultados"),
                              QStringLiteral("Imprimir los resultados del tanque hidroneumático. "));
    LSButton1 = BotonConAyuda(this, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    for (QPushButton* b : {LSButton8, LSButton1}) b->setMinimumSize(96, 30);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(LSButton8);
    botones->addWidget(LSButton1);
    botones->addStretch(1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(LSFrame3);
    todo->addWidget(porcentajes);
    todo->addLayout(botones);
    Tip1 = new OrvToolTip(this);
    // Runs at each click, so the report gets a copy of the inputs as they are then, together with
    // the result texts in the order LS4 to LS10. Passing the displayed text keeps the printed
    // figures rounded exactly as on the screen.
    connect(LSButton8, &QPushButton::clicked, this, [this] {
        // The tank report reads the inputs and the seven result boxes as shown.
        FuenteGeneral fuente;
        fuente.hidro.datos = Hidro();
        const QLabel* cajas[] = {LS4, LS5, LS6, LS7, LS8, LS9, LS10};
        for (int i = 0; i < 7; ++i) fuente.hidro.resultados[static_cast<std::size_t>(i)] = cajas[i]->text();
        MostrarImpreGeneral(this, 2, fuente);
    });
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);

    // Opening: compute once.
    AsigneToolTips(this, Tip1);
    const DatosHidroneumatico& h = Hidro();
    // The group title names the method only for the values 1 to 3; with any other value it stays
    // blank.
    if (h.MetodoHidro >= 1 && h.MetodoHidro <= 3)
        LSFrame3->setTitle(QStringLiteral("Cálculo por el Método ( %1 )").arg(h.MetodoHidro));
    // The figures go into Resultado and the verdict into Estado. The labels are filled in either
    // case, because the refusal is handled by Calcular, which then does not show the window.
    Estado = DimensioneHidro(h, Resultado);
    const ResultadoHidro& r = Resultado;
    const double cifras[] = {r.QB, r.VolumenTotal, r.VolumenMinimo, r.VolumenUtil, r.VolumenMaximo, r.PotenciaBomba,
                             r.PotenciaMotor};
    // Thousands are grouped and two decimals always shown, so 1234.5 appears as 1,234.50 where the
    // comma is the grouping sign.
    for (int i = 0; i < 7; ++i) (*valores[i])->setText(FormatearPatron(cifras[i], QStringLiteral("#,##0.00")));
    // The minimum share is a fixed text, while the useful and maximum shares below are read from
    // the sizing result.
    LS1->setText(QStringLiteral("10%"));
    LS2->setText(FormatearPatron(r.PorcentajeUtil, QStringLiteral("0.00")) + QLatin1Char('%'));
    LS3->setText(FormatearPatron(r.PorcentajeMaximo, QStringLiteral("0.00")) + QLatin1Char('%'));
    PunteroNormal();
}

// Escape closes the results as Retorno does, which ends the modal run started in Calcular and
// returns to the data screen with its inputs untouched.
void ResultadosHidro::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orv
