// DatosRamalesGenerales.cpp — the general data of the project data screen
// (tab 1): its controls, the fill from the model, the enabling rules, the
// date picker, Salvar, Abrir another project and the report.
#include "DatosRamales.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/Ventanas.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/RangosProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "store/ui/Calendario.h"
#include "store/ui/ArchivoAjeno.h"
#include "store/ui/CargaProyecto.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {

// The limit also cuts text set by the program: QLineEdit shortens what setText gives it. A
// Calculista of 90 characters in the model shows its first 70, and the model keeps all 90 until
// the user edits the box, because only typing writes back.
QLineEdit* Texto(int maximo, QWidget* padre) {
    auto* t = new QLineEdit(padre);
    t->setMaxLength(maximo);
    return t;
}

// A box holds its field's range, the one the project load holds the file to.
void Limites(OrvNumeroBase* caja, CampoProyecto campo) {
    const RangoCampo& r = RangoProyecto(campo);
    caja->Minimo = r.Minimo;
    caja->Maximo = r.Maximo;
    caja->FijarDecimales(r.Decimales);
}

// Makes a box for a decimal field. Its range and decimals come from the field's entry in
// RangoProyecto, so a changed limit belongs there and not in this screen.
OrvDouble* Numero(QWidget* padre, CampoProyecto campo) {
    auto* d = new OrvDouble(padre, 2);
    Limites(d, campo);
    d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->setFixedWidth(110);
    return d;
}

QLabel* Rotulo(const QString& t, QWidget* padre) {
    auto* l = new QLabel(t, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Creates the controls of tab 1 and their layouts, with no values and no connections. The member
// pointers are set here, so ConecteGenerales, AplicarHabilitacion and ColoquePantalla can only run
// afterwards. Every widget has a Qt parent and goes away with the dialog.
void DatosRamales::CreeGenerales() {
    auto* pagina = new QWidget(this);
    Frame1 = new QGroupBox(QStringLiteral("Datos Generales del Proyecto"), pagina);
    auto* capaPagina = new QVBoxLayout(pagina);
    capaPagina->setContentsMargins(Px(60), Px(60), Px(60), Px(15));
    capaPagina->addWidget(Frame1);

    // Identification of the project.
    Text1 = Texto(150, Frame1);
    Text2 = Texto(70, Frame1);
    Text3 = Texto(70, Frame1);
    Text4 = Texto(100, Frame1);
    Date1 = new QDateEdit(Frame1);
    Date1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Date1->setCalendarPopup(false);
    Date1->setMinimumWidth(110);
    Fecha = new QPushButton(Frame1);
    Fecha->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // In a dialog a push button is auto-default unless told otherwise, and Enter pressed in a text
    // box could then open the calendar.
    Fecha->setAutoDefault(false);
    auto* id = new QGridLayout;
    id->addWidget(Rotulo(QStringLiteral("Proyecto:"), Frame1), 0, 0);
    id->addWidget(Text1, 0, 1, 1, 3);
    id->addWidget(Rotulo(QStringLiteral("Calculista:"), Frame1), 1, 0);
    id->addWidget(Text2, 1, 1);
    id->addWidget(Rotulo(QStringLiteral("Cliente:"), Frame1), 1, 2);
    id->addWidget(Text3, 1, 3);
    id->addWidget(Rotulo(QStringLiteral("Comentario:"), Frame1), 2, 0);
    id->addWidget(Text4, 2, 1, 1, 3);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(Rotulo(QStringLiteral("Fecha:"), Frame1));
    fecha->addWidget(Date1);
    fecha->addWidget(Fecha);
    id->addLayout(fecha, 0, 4, Qt::AlignRight);
    // The two columns that hold text boxes share the spare width equally; the captions and the
    // date keep their natural size.
    id->setColumnStretch(1, 1);
    id->setColumnStretch(3, 1);

    // Use of the fixtures.
    FrameUso = new QGroupBox(QStringLiteral("Uso de la Piezas Sanitarias"), Frame1);
    // Radio buttons exclude each other among siblings of one parent. Each group therefore has its
    // own group box as parent; with a common parent, choosing a use would clear the pressure or
    // diameter choice.
    LSOption1 = new QRadioButton(QStringLiteral("Privado Total"), FrameUso);
    LSOption2 = new QRadioButton(QStringLiteral("Privado Fria / Caliente"), FrameUso);
    LSOption3 = new QRadioButton(QStringLiteral("Público Total"), FrameUso);
    LSOption4 = new QRadioButton(QStringLiteral("Público Fria / Caliente"), FrameUso);
    auto* uso = new QVBoxLayout(FrameUso);
    for (QRadioButton* o : {LSOption1, LSOption2, LSOption3, LSOption4}) uso->addWidget(o);
    uso->addStretch(1);

    // Initial pressure.
    FramePresion = new QGroupBox(
        QStringLiteral("Opción para el Cálculo de la Presión Inicial de la Red ( metros )"), Frame1);
    Option1 = new QRadioButton(QStringLiteral("Calcular la Presión Inicial:"), FramePresion);
    Option2 = new QRadioButton(QStringLiteral("Introducir la Presión Inicial:"), FramePresion);
    Option3 = new QRadioButton(QStringLiteral("Calcular con Tanque Elevado:"), FramePresion);
    Double1 = Numero(FramePresion, CampoProyecto::PresionMinima);
    Double2 = Numero(FramePresion, CampoProyecto::PresionInicial);
    Double3 = Numero(FramePresion, CampoProyecto::PresionMinimaTanque);
    LabelP1 = new QLabel(QStringLiteral("Presión Mínima en el Punto más Desfavorable de la Red"), FramePresion);
    LabelP2 = new QLabel(QStringLiteral("Entrar la Presión Inicial en la Entrada de la Red"), FramePresion);
    LabelP3 = new QLabel(QStringLiteral("Presión Mínima en el Punto más Desfavorable de la Red"), FramePresion);
    auto* presion = new QGridLayout(FramePresion);
    presion->addWidget(Option1, 0, 0);
    presion->addWidget(Double1, 0, 1);
    presion->addWidget(LabelP1, 0, 2);
    presion->addWidget(Option2, 1, 0);
    presion->addWidget(Double2, 1, 1);
    presion->addWidget(LabelP2, 1, 2);
    presion->addWidget(Option3, 2, 0);
    presion->addWidget(Double3, 2, 1);
    presion->addWidget(LabelP3, 2, 2);
    presion->setColumnStretch(2, 1);

    // Pre-sizing.
    FramePredimensionado = new QGroupBox(QStringLiteral("Predimensionado de los Ramales"), Frame1);
    Double4 = Numero(FramePredimensionado, CampoProyecto::Velocidad);
    Option4 = new QRadioButton(QStringLiteral("Asumir el Diámetro más Cercano"), FramePredimensionado);
    Option5 = new QRadioButton(QStringLiteral("Asumir el Diámetro Cercano Superior"), FramePredimensionado);
    Option6 = new QRadioButton(QStringLiteral("Asumir el Diámetro Cercano Inferior"), FramePredimensionado);
    Check1 = new QCheckBox(QStringLiteral("Asumir 3/4\" como Diámetro Mínimo"), FramePredimensionado);
    // The background has to be filled for the window colour set by ColorCheck1 to show behind the
    // box.
    Check1->setAutoFillBackground(true);
    auto* pre = new QVBoxLayout(FramePredimensionado);
    auto* vel = new QHBoxLayout;
    vel->addWidget(new QLabel(QStringLiteral("Velocidad de Prediseño (m/s) ="), FramePredimensionado));
    vel->addWidget(Double4);
    vel->addStretch(1);
    pre->addLayout(vel);
    // The list type is spelled out because radio buttons and a check box have different pointer
    // types, from which no common type is deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{Option4, Option5, Option6, Check1}) pre->addWidget(w);
    pre->addStretch(1);

    // Loss formula.
    FramePerdidas = new QGroupBox(
        QStringLiteral("Seleccione la Opción para el Cálculo de las Pérdidas en los Ramales"), Frame1);
    // The buttons of this group stand in the order 8, 9, 7, which is also the order of the stored
    // values 0, 1, 2. Their numbers do not give the value.
    Option8 = new QRadioButton(
        QStringLiteral("Fórmula del B.M.S.(Hunter),  de 10 a 15 Años de Uso (Tuberías Rugosas)."), FramePerdidas);
    Option9 = new QRadioButton(
        QStringLiteral("Fórmula del B.M.S.(Hunter), Hasta 10 Años de Uso (Tuberías Semi-Rugosas)"), FramePerdidas);
    Option7 = new QRadioButton(QStringLiteral("Coeficiente de Hansen William C:"), FramePerdidas);
    Long1 = new OrvLong(FramePerdidas);
    Limites(Long1, CampoProyecto::CoeficienteC);
    Long1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Long1->setFixedWidth(80);
    LSLabel2 = new QLabel(
        QStringLiteral("( Ejemplo: PVC = 140, Hierro Fundido = 100, Cobre =  140,   Termofusión = 140)"), FramePerdidas);
    auto* per = new QGridLayout(FramePerdidas);
    per->addWidget(Option8, 0, 0, 1, 3);
    per->addWidget(Option9, 1, 0, 1, 3);
    per->addWidget(Option7, 2, 0);
    per->addWidget(Long1, 2, 1);
    per->setColumnStretch(2, 1);
    per->addWidget(LSLabel2, 3, 0, 1, 3);
    // An empty row takes the spare height, so the options stay together at the top of the frame.
    per->setRowStretch(4, 1);

    // Maximum pressure.
    FramePresionMaxima = new QGroupBox(QStringLiteral("Presión Máxima Permitida en la Red ( metros )"), Frame1);
    Check2 = new QCheckBox(QStringLiteral("Presión Máxima Permitida ( m ):"), FramePresionMaxima);
    Double5 = Numero(FramePresionMaxima, CampoProyecto::PresionMaxima);
    auto* nota = new QLabel(QStringLiteral("Esta Opción muestra una Alerta en los Nodos con Presiones Mayores a la "
                                           "Fijada (Fondo en Color Naranja)"),
                            FramePresionMaxima);
    // Without wrapping, the whole sentence on one line would set the least width of the frame, and
    // so of the page.
    nota->setWordWrap(true);
    auto* max = new QGridLayout(FramePresionMaxima);
    max->addWidget(Check2, 0, 0);
    max->addWidget(Double5, 0, 1);
    max->setColumnStretch(2, 1);
    max->addWidget(nota, 1, 0, 1, 3);
    max->setRowStretch(2, 1);

    // The layout of the identification fields was built without a parent; adding it here hands it
    // over to the frame's layout, which then owns it.
    auto* capa = new QVBoxLayout(Frame1);
    capa->addLayout(id);
    auto* filaA = new QHBoxLayout;
    filaA->addWidget(FrameUso);
    filaA->addWidget(FramePresion, 1);
    capa->addLayout(filaA);
    auto* filaB = new QHBoxLayout;
    filaB->addWidget(FramePredimensionado);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(FramePerdidas);
    derecha->addWidget(FramePresionMaxima);
    filaB->addLayout(derecha, 1);
    capa->addLayout(filaB, 1);   // the lower frames reach the bottom of the general-data frame
}

// Ties each control to its model field. Signals that also fire when the program sets a value check
// llenando_, so that ColoquePantalla can fill the screen without writing back or marking the
// project modified. The number boxes receive addresses inside the model, so the model object must
// stay in place while they live; AbrirOtroProyecto loads into that same object.
void DatosRamales::ConecteGenerales() {
    ModeloProyecto& m = Proyecto();
    // Uses textEdited, which setText does not raise, so no check of llenando_ is needed. The model
    // gets the trimmed text while the box keeps what was typed: after "Casa " the model holds
    // "Casa", and the next key makes it "Casa 1".
    auto texto = [this](QLineEdit* t, QString ModeloProyecto::*campo) {
        connect(t, &QLineEdit::textEdited, this, [this, campo](const QString& s) {
            Proyecto().*campo = s.trimmed();
            Modificado();
        });
    };
    texto(Text1, &ModeloProyecto::NombreProyecto);
    texto(Text2, &ModeloProyecto::Calculista);
    texto(Text3, &ModeloProyecto::Cliente);
    texto(Text4, &ModeloProyecto::ComentarioProyecto);

    // The date box raises this signal for setDate too, hence the check of llenando_.
    connect(Date1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (llenando_ || !d.isValid()) return;
        Proyecto().FechaProyecto = d;
        Modificado();
    });
    connect(Fecha, &QPushButton::clicked, this, &DatosRamales::BotonCalendario);

    // A change of choice raises toggled twice, once for the button that goes off and once for the
    // one that goes on; only the second counts. From Option1 to Option3, the first signal is
    // dropped and the second stores 2. The store comes before AplicarHabilitacion, which reads the
    // choice from the model.
    auto opcion = [this](QRadioButton* o, std::uint8_t ModeloProyecto::*campo, std::uint8_t valor) {
        connect(o, &QRadioButton::toggled, this, [this, campo, valor](bool marcada) {
            if (!marcada || llenando_) return;
            Proyecto().*campo = valor;
            AplicarHabilitacion();
            Modificado();
        });
    };
    opcion(LSOption1, &ModeloProyecto::OpcionUsoPiezas, 0);
    opcion(LSOption2, &ModeloProyecto::OpcionUsoPiezas, 1);
    opcion(LSOption3, &ModeloProyecto::OpcionUsoPiezas, 2);
    opcion(LSOption4, &ModeloProyecto::OpcionUsoPiezas, 3);
    opcion(Option1, &ModeloProyecto::OpcionPresionInicial, 0);
    opcion(Option2, &ModeloProyecto::OpcionPresionInicial, 1);
    opcion(Option3, &ModeloProyecto::OpcionPresionInicial, 2);
    opcion(Option4, &ModeloProyecto::OpcionDiametro, 0);
    opcion(Option5, &ModeloProyecto::OpcionDiametro, 1);
    opcion(Option6, &ModeloProyecto::OpcionDiametro, 2);
    // These values must agree with the button order given to marcar in ColoquePantalla, and the 2
    // of Option7 with the test in AplicarHabilitacion that enables the coefficient box.
    opcion(Option8, &ModeloProyecto::OpcionPerdidas, 0);
    opcion(Option9, &ModeloProyecto::OpcionPerdidas, 1);
    opcion(Option7, &ModeloProyecto::OpcionPerdidas, 2);

    // Number boxes store every accepted change at once (typed with the
    // locale's separators; text that is no number never reaches the model).
    Double1->Vincular(&m.Valor1);
    Double2->Vincular(&m.Valor2);
    Double3->Vincular(&m.Valor3);
    Double4->Vincular(&m.Velocidad);
    Double5->Vincular(&m.PresionM);
    // The value in the signal is ignored because the linked field receives it; only the modified
    // mark is left to do.
    for (OrvDouble* d : {Double1, Double2, Double3, Double4, Double5})
        connect(d, &OrvDouble::Cambio, this, [this](double) { Modificado(); });
    // This box is not linked to its field by address as the decimal ones are, so the handler
    // itself carries the value into the model.
    connect(Long1, &OrvLong::Cambio, this, [this](double v) {
        Proyecto().CoeficienteC = v;
        Modificado();
    });

    // The colour is set before the check of llenando_, so it also follows a tick set by the
    // program.
    connect(Check1, &QCheckBox::toggled, this, [this](bool marcada) {
        ColorCheck1();
        if (llenando_) return;
        Proyecto().DiametroMinimo = marcada;
        Modificado();
    });
    // During a fill nothing is enabled from here; ColoquePantalla does it once, after all the
    // controls have their values.
    connect(Check2, &QCheckBox::toggled, this, [this](bool marcada) {
        if (llenando_) return;
        Proyecto().OpcionPresionM = marcada;
        AplicarHabilitacion();
        Modificado();
    });
}

// Light red when ticked, grey-green when not. The palette is copied, changed and set back, so the
// box's other colours stay.
void DatosRamales::ColorCheck1() {
    QPalette p = Check1->palette();
    p.setColor(QPalette::Window, Check1->isChecked() ? QColor(248, 194, 194) : QColor(205, 224, 220));
    Check1->setPalette(p);
}

// At most one initial pressure box is enabled: with option 1, Double2 and its label are on and the
// other two pairs are off, and a value outside 0 to 2 turns off all three. Disabling clears
// nothing, so a value comes back with its option. The maximum pressure box follows the check box
// itself and not the model, so during a fill this must run after Check2 is set.
void DatosRamales::AplicarHabilitacion() {
    const ModeloProyecto& m = Proyecto();
    const int p = m.OpcionPresionInicial;
    Double1->setEnabled(p == 0);
    LabelP1->setEnabled(p == 0);
    Double2->setEnabled(p == 1);
    LabelP2->setEnabled(p == 1);
    Double3->setEnabled(p == 2);
    LabelP3->setEnabled(p == 2);
    Long1->setEnabled(m.OpcionPerdidas == 2);
    LSLabel2->setEnabled(m.OpcionPerdidas == 2);
    Double5->setEnabled(Check2->isChecked());
    ColorCheck1();
}

// Copies the model to the screen, with llenando_ set throughout so that the guarded handlers stay
// quiet. The coefficient is rounded and held to the 32-bit range before the cast: 139.6 shows as
// 140, a negative as 0, and a value that is not finite as 0 too.
void DatosRamales::ColoquePantalla() {
    ModeloProyecto& m = Proyecto();
    llenando_ = true;
    Text1->setText(m.NombreProyecto);
    Text2->setText(m.Calculista);
    Text3->setText(m.Cliente);
    Text4->setText(m.ComentarioProyecto);
    if (m.FechaProyecto.isValid()) Date1->setDate(m.FechaProyecto);

    // The value is the position in the list: 2 in {Option8, Option9, Option7} ticks Option7, and
    // Qt clears its siblings. The lists must keep the order of the values stored in
    // ConecteGenerales.
    auto marcar = [](std::initializer_list<QRadioButton*> grupo, int valor) {
        if (valor < 0 || valor >= static_cast<int>(grupo.size())) return;   // out of range: left as it was
        grupo.begin()[valor]->setChecked(true);
    };
    marcar({LSOption1, LSOption2, LSOption3, LSOption4}, m.OpcionUsoPiezas);
    marcar({Option1, Option2, Option3}, m.OpcionPresionInicial);
    marcar({Option4, Option5, Option6}, m.OpcionDiametro);
    marcar({Option8, Option9, Option7}, m.OpcionPerdidas);
    Double1->FijarValor(m.Valor1);
    Double2->FijarValor(m.Valor2);
    Double3->FijarValor(m.Valor3);
    Double4->FijarValor(m.Velocidad);
    Double5->FijarValor(m.PresionM);
    // Through the box's own value: a text written around it would come back
    // as the box's last value (0) as soon as the box loses the focus.
    Long1->FijarValor(static_cast<std::int32_t>(
        std::lround(std::isfinite(m.CoeficienteC) ? qBound(0.0, m.CoeficienteC, 2147483647.0) : 0.0)));
    Check1->setChecked(m.DiametroMinimo);
    Check2->setChecked(m.OpcionPresionM);
    Long2->FijarValor(m.NumeroRamales);
    // Cleared after the count box is filled, so the fill does not leave the branch count marked as
    // changed.
    CambioNumeroRamales = 0;
    // Needed as a call of its own, because the option and Check2 handlers return early while
    // llenando_ is set.
    AplicarHabilitacion();

    // The branch grid is filled before the flag drops, so its cells are covered by it as well.
    LlenarTablaInicial();
    llenando_ = false;
}

// The calendar talks through the shared dialog state: the shown date goes in, and the chosen date
// and FechaAceptada come out. If no date was accepted, only the focus moves.
void DatosRamales::BotonCalendario() {
    EstadoDialogos& e = DialogosComunes();
    e.FechaCalendario = Date1->date();
    MostrarCalendario(this);
    if (e.FechaAceptada) {
        const QDate d = e.FechaCalendario;
        // The date handler is silenced and the model written directly below, so an accepted date
        // marks the project modified exactly once, even when it equals the one already shown.
        llenando_ = true;
        Date1->setDate(d);
        llenando_ = false;
        Proyecto().FechaProyecto = d;
        // The state is shared and outlives this call; left set, it would make the next cancelled
        // calendar look accepted.
        e.FechaAceptada = false;
        Modificado();
    }
    Date1->setFocus();
}

// An ordinary failure is told and ends in false. When another program changed the file, the result
// depends on the offer to save under another name. The modified flag is not touched here; that is
// the caller's part.
bool DatosRamales::GuardeProyecto() {
    ModeloProyecto& m = Proyecto();
    QString error;
    bool otroPrograma = false;
    // The qualifier is required: inside the class the plain name finds this member function, not
    // the free function that writes the file.
    if (!orv::GuardeProyecto(m, &error, &otroPrograma)) {
        if (!otroPrograma) {
            // Nothing was written: the edits stay on screen, still to be saved.
            MostrarMensaje(MensajeErrorSalvar(m.Archivo.Titulo, error), TituloErrorSalvar,
                           TituloProyectoMiravel, 0, 0, 3);
            return false;
        }
        // Never over another program's work: under another name, or not at all.
        // Every open window's caption follows the file the offer wrote.
        if (!SalveProyectoConOtroNombre(this, m, error)) return false;
    }
    // The results screen that opened this one must recalculate: the file
    // changed under it.
    if (Entrada().EdicionDesdeAnalisis == 1) Entrada().RecalcularAnalisis = true;
    return true;
}

// The modified flag is cleared only after a successful save, so after a failed one the edits still
// count as unsaved.
bool DatosRamales::Salvar() {
    if (!GuardeProyecto()) return false;
    Proyecto().ProyectoModificado = false;
    return true;
}

// Climbs from the dialog's parent to the nearest main window and stops there. Without one among
// the ancestors nothing happens. The dialog's own caption is handled by titulo_.
void DatosRamales::PongaTituloPrincipal() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* principal = qobject_cast<QMainWindow*>(w)) {
            principal->setWindowTitle(TituloVentana(FormaTitulo::Edificacion, Proyecto().Archivo.Titulo));
            break;
        }
    }
}

// Replaces the project inside the open screen. The order matters: save question, file choice,
// load, and only then captions, array sizes and the refill. Each early return comes before the
// screen is changed.
void DatosRamales::AbrirOtroProyecto() {
    // Asked before the file is chosen, so the edits may already be saved when the user then
    // cancels the file dialog.
    if (!PreguntaSalvar()) return;
    ModeloProyecto& m = Proyecto();
    const auto archivo = PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"),
                                           QStringLiteral("*.plm|*.plm"),
                                           QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos")));
    if (!archivo) {
        Text1->setFocus();
        return;
    }
    // The file chosen is read whole before the project shown is let go: one
    // refused (told) leaves the project, its captions and the screen as
    // they were.
    if (!CargueProyectoElegido(m, Resultados(), *archivo)) {
        Text1->setFocus();
        return;
    }
    // The main window's caption names the new current project.
    PongaTituloPrincipal();
    ::orv::RedimensioneVariables(m);

    // Painting is held back while the grid is emptied and refilled, so no half-filled screen
    // shows; it must be switched on again after the fill.
    setUpdatesEnabled(false);
    titulo_.Ponga(FormaTitulo::EdificacionAbierta);
    // The fill shows the project's own date: opening never stamps today's date on it.
    Spread1->SetMaxRows(0);
    ColoquePantalla();
    setUpdatesEnabled(true);
    // Cleared after the fill, so that nothing raised while filling leaves a freshly opened project
    // marked as modified.
    m.ProyectoModificado = false;
    // Branches count from 1, and 0 stands for a project without any; the cursor is placed only
    // when there is a row to hold it.
    EscribaLRamal(m.NumeroRamales > 0 ? 1 : 0);
    if (m.NumeroRamales > 0) Spread1->SetActiveCell(3, 1);
}

// Without branches it returns silently. With branches but no report hook set, the user gets a
// notice instead.
void DatosRamales::ImprimirDatos() {
    if (Proyecto().NumeroRamales <= 0) return;
    // Taken by reference, so the hook is tested and called in place without copying the function
    // object.
    auto& reportes = PantallasDeRamales().Reportes;
    if (!reportes) {   // the report screens are not part of this version yet
        AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloProyectoMiravel);
        return;
    }
    {
        // The wait cursor object lives only in this inner block, so it is gone before
        // PunteroNormal runs.
        CursorEspera espera;
        reportes(*this);
    }
    PunteroNormal();
}

}  // namespace orv
