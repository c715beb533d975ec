// AnalisisACU.cpp — the results screen of a town network: controls, loading,
// activation and closing checks, and the commands.
#include "AnalisisACU.h"

#include "DatosAcueducto.h"
#include "EstadoPantallasAcu.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/VerificacionRed.h"
#include "platform/Entorno.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/EstadoDialogos.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

// Shows the solved network in two grids, tramos and nodes, and runs the commands that change,
// reopen, print or export it. The constructor builds and connects the controls and already solves
// once through Form_Load; faults and notices wait in ExisteFuente, ErrorCalculo and aviso_ until
// the window is activated and ChequeosCierre shows them. Later commands solve again through
// Calcule, and a failed solve empties the grids and closes the screen. Message boxes can activate
// this window again while they are open, so cerrando_ and the early clearing of aviso_ keep a
// message from appearing twice.
QString TituloAnalisisACU(const QString& tituloArchivo) {
    return TituloVentana(FormaTitulo::RedesZuruvodera, tituloArchivo);
}

namespace {

const QString EncabezadoCambiar = QStringLiteral("Cambiar (I)-(J) de los Ramales...");

// The node's label above the nodes' grid, whole however long: past the
// width the label columns grow to, it goes on in more lines.
void PongaEtiquetaNodo(QLabel* l, const QString& etiqueta) {
    l->setText(LineasEnvueltas(etiqueta, l->font(), AnchoEtiquetaEntera(l->font())).join(QLatin1Char('\n')));
}

}  // namespace

// The order matters: ConecteEventos uses the control pointers that CreeControles sets, and
// Form_Load fills those controls.
AnalisisACU::AnalisisACU(QWidget* padre, ModeloAcueducto& modelo) : PantallaModal(padre), m_(modelo) {
    CreeControles();
    ConecteEventos();
    Form_Load();
}

AnalisisACU::~AnalisisACU() {
    DesconecteControles(this);   // no slot runs while the controls are taken down
    // A lock still held by this window must not outlive it.
    if (VentanaBloqueada() == this) BloquearVentana(nullptr);
}

void AnalisisACU::CreeControles() {
    setObjectName(QStringLiteral("AnalisisACU"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* capa = new QVBoxLayout(this);

    Panel4 = new QWidget(this);
    auto* c4 = new QHBoxLayout(Panel4);
    c4->setContentsMargins(0, 0, 0, 0);
    OwlLabel1 = new QLabel(QStringLiteral("Caso de Demanda:"), Panel4);
    Combo1 = new QComboBox(Panel4);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(Px(3600));
    LRamal = BotonConAyuda(Panel4, QStringLiteral("Ramal 1"), {}, {});
    LRamal->setMinimumWidth(Px(1500));
    LNodo = new QLabel(Panel4);
    LNodo->setObjectName(QStringLiteral("LNodo"));
    LNodo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LNodo->setMinimumWidth(Px(1500));
    LNodo->setAlignment(Qt::AlignCenter);
    c4->addWidget(OwlLabel1);
    c4->addWidget(Combo1);
    c4->addSpacing(Px(300));
    c4->addWidget(LRamal);
    c4->addWidget(LNodo);
    c4->addStretch(1);
    capa->addWidget(Panel4);

    Tab1 = new OrvTabN(this);
    // The grid pointer is taken by reference, so building a page also sets Spread1 or Spread2.
    // Nothing may use the two members before the AgregarPestana calls below.
    auto pagina = [this](Spread*& s, const char* nombre) {
        auto* p = new QWidget(Tab1);
        auto* c = new QVBoxLayout(p);
        c->setContentsMargins(Px(60), Px(60), Px(60), Px(120));
        s = new Spread(p);
        s->setObjectName(QString::fromLatin1(nombre));
        c->addWidget(s);
        return p;
    };
    // The order of these two calls fixes the page numbers used elsewhere: 1 for the tramos, 2 for
    // the nodes.
    Tab1->AgregarPestana(QStringLiteral("Resultados del Análisis de los Ramales"), pagina(Spread1, "Spread1"));
    Tab1->AgregarPestana(QStringLiteral("Resultados del Análisis de los Nodos"), pagina(Spread2, "Spread2"));
    // The stretch factor gives the spare height to the grids, while the rows of controls above and
    // below keep theirs.
    capa->addWidget(Tab1, 1);

    Panel1 = new QWidget(this);
    auto* c1 = new QHBoxLayout(Panel1);
    c1->setContentsMargins(0, 0, 0, 0);
    LSButton5 = BotonConAyuda(Panel1, QStringLiteral("Abrir"), {}, {});
    LSButton2 = BotonConAyuda(Panel1, QStringLiteral("Editar"), {}, {});
    LSButton1 = BotonConAyuda(Panel1, QStringLiteral("Corregir"), {}, {});
    LSButton4 = BotonConAyuda(Panel1, QString(), {}, {});
    LSButton4->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    LSButton8 = BotonConAyuda(Panel1, QStringLiteral("Imprimir"), {}, {});
    LSButton3 = BotonConAyuda(Panel1, QStringLiteral("Retorno"), {}, {});
    c1->addStretch(1);
    // This list sets the order on screen from left to right, which does not follow the numbers in
    // the names.
    for (QPushButton* b : {LSButton5, LSButton2, LSButton1, LSButton4, LSButton8, LSButton3}) {
        b->setMinimumWidth(Px(1500));
        c1->addWidget(b);
    }
    c1->addStretch(1);
    capa->addWidget(Panel1);
    Tip1 = new OrvToolTip(this);
}

void AnalisisACU::InicializarToolTips() {
    struct Ayuda { QWidget* w; const char* titulo; const char* texto; };
    const Ayuda ayudas[] = {
        {LSButton5, "Abrir Proyecto", "Abrir un proyecto de acueductos \nexistente. "},
        {LSButton2, "Editar los Ramales", "Editar los ramales de la Red actual. "},
        {LSButton1, "Corregir Dirección", "Corrige la dirección (I)-(J ) de los \nramales negativos. "},
        {LSButton4, "Exportar a Excel", "Exportar los resultados del análisis \na Excel. "},
        {LSButton8, "Imprimir el Análisis", "Imprime o exporta los resultados \ndel análisis. "},
        {LRamal, "Buscar Ramal", "Buscar un ramal.  "},
        {LSButton3, "", " Retorno  "},
    };
    // The texts are stored as UTF-8 bytes, so they go through fromUtf8 to keep their accents.
    for (const Ayuda& a : ayudas) {
        AsignarEtiqueta(a.w, QString::fromUtf8(a.titulo));
        a.w->setToolTip(QString::fromUtf8(a.texto));
    }
}

void AnalisisACU::ConecteEventos() {
    // activated comes only from a choice by the user, not from setCurrentIndex, and it also comes
    // when the same entry is chosen again, which then solves again.
    connect(Combo1, &QComboBox::activated, this, &AnalisisACU::CambioCaso);
    connect(LRamal, &QPushButton::clicked, this, &AnalisisACU::BuscarRamal);
    connect(LSButton1, &QPushButton::clicked, this, &AnalisisACU::Corregir);
    connect(LSButton2, &QPushButton::clicked, this, &AnalisisACU::Editar);
    connect(LSButton5, &QPushButton::clicked, this, &AnalisisACU::Abrir);
    connect(LSButton8, &QPushButton::clicked, this, &AnalisisACU::Imprimir);
    connect(LSButton4, &QPushButton::clicked, this, &AnalisisACU::ExportarExcel);
    // Leaves with Accepted, as Escape does; Rejected is kept for a network that could not be
    // solved.
    connect(LSButton3, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Tab1, &OrvTabN::Click, this, &AnalisisACU::Tab1Click);
    for (Spread* s : {Spread1, Spread2}) {
        connect(s, &Spread::GotFocus, this, [this, s] { AlGanarFoco(s); });
        connect(s, &Spread::LostFocus, this, [this, s] { AlPerderFoco(s); });
    }
    // The caption follows the row being entered, and only when it is a real row different from the
    // one left. Moving along the same row, or to a row outside 1..MaxRows, leaves the text as it
    // was.
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int fila, int, int nueva, bool*) {
        if (nueva >= 1 && nueva <= Spread1->MaxRows() && nueva != fila)
            LRamal->setText(QStringLiteral("Ramal ") + QString::number(nueva));
        Spread1->viewport()->update();
    });
    // The same for the nodes, with the label read from column 1 of the row being entered.
    connect(Spread2, &Spread::LeaveCell, this, [this](int, int fila, int, int nueva, bool*) {
        if (nueva >= 1 && nueva <= Spread2->MaxRows() && nueva != fila)
            PongaEtiquetaNodo(LNodo, Spread2->GetText(1, nueva).trimmed());
        Spread2->viewport()->update();
    });
}

// Runs inside the constructor, before the window is visible, so it shows no fault itself: the
// outcome stays in ExisteFuente and ErrorCalculo for Form_Activate.
void AnalisisACU::Form_Load() {
    InicializarToolTips();
    AsigneToolTips(this, Tip1);
    // While this is 1, CambioCaso ignores the combo, so that loading cannot start a second solve.
    CargandoPantalla = 1;
    titulo_.Ponga();
    ConfigurarSpread();
    // Before the analysis, because it also sets the CasoDemanda to be solved.
    LLeneCombo();
    SecuenciaAnalisis();
    if (ExisteFuente == 1 && m_.ErrorCalculo == 0) {
        if (Spread2->MaxRows() >= 1) {
            // The arguments are column, then row. The label is written by hand because the
            // LeaveCell handler ignores a move that stays in the same row.
            Spread2->SetActiveCell(1, 1);
            PongaEtiquetaNodo(LNodo, Spread2->GetText(1, 1).trimmed());
            Spread2->SetActiveCell(2, 1);
        }
        if (Spread1->MaxRows() >= 1) Spread1->SetActiveCell(3, 1);
    }
    Combo1->setVisible(true);
    Tab1->FijarTab(1);
    Tab1Click(1);
    CargandoPantalla = 0;
    const QRect p = Pantalla();
    // Sized before it is moved, since the centring reads width() and height(). On a screen area
    // 1080 pixels high the height becomes 972, which leaves 54 above and below.
    resize(std::min(p.width(), Px(17000)), static_cast<int>(p.height() * 0.90));
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
}

bool AnalisisACU::event(QEvent* e) {
    // The base class handles the event first, so the checks, which may open a message or close the
    // screen, come after its own work.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    // Platforms that never activate a window (offscreen) still get the
    // first activation once the screen shows.
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { Form_Activate(); });
    return r;
}

void AnalisisACU::Form_Activate() {
    if (cerrando_) return;
    // Done on the first activation only; going back to page 1 each time would take the user away
    // from the nodes' page after every message.
    if (PantallaActivada == 0) {
        if (VentanaBloqueada() == this) BloquearVentana(nullptr);
        PantallaActivada = 1;
        Tab1->FijarTab(1);
        Tab1Click(1);
    }
    // Repeated on each activation, which is harmless: a notice is cleared once shown and a closing
    // screen returns early.
    ChequeosCierre();
}

void AnalisisACU::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape; here it is an ordinary return.
        done(QDialog::Accepted);
        return;
    }
    // Swallowed so that QDialog does not press a default button on Enter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

// ---- analysis ----

void AnalisisACU::LLeneCombo() {
    // The chosen case survives a refill only if the combo already held its three entries; the
    // first fill starts at the first case.
    const int actual = Combo1->count() == 3 ? Combo1->currentIndex() : 0;
    // Clearing and refilling would otherwise send index changes. The earlier state is put back at
    // the end, rather than simply unblocking, in case a caller had already blocked the signals.
    const bool antes = Combo1->blockSignals(true);
    Combo1->clear();
    Combo1->addItems(TextosCasosDemanda(m_, ElEntorno().SeparadorDecimal));
    Combo1->setCurrentIndex(actual < 0 ? 0 : actual);
    Combo1->blockSignals(antes);
    // The model counts cases from 1, the combo from 0: index 2 becomes case 3.
    m_.CasoDemanda = static_cast<std::uint8_t>(Combo1->currentIndex() + 1);
}

void AnalisisACU::VerificaTanque() { ExisteFuente = ExisteFuenteAcu(m_) ? 1 : 0; }

// Checks, solves and fills the screen, but shows no message. On failure it leaves ErrorCalculo at
// 1 and returns false; the caller then goes to FalloCalculo, directly or through ChequeosCierre.
bool AnalisisACU::Calcule() {
    m_.ErrorCalculo = 0;
    m_.AvisoCalculo.clear();
    // Every solve starts with the data screen's tramo check: a tramo without
    // a label, a length or a diameter, or one cut off from the rest, stops
    // here with its reason (an empty label would become a node of its own).
    const ResultadoVerificacion chequeo = VerifiqueRamales(m_);
    if (chequeo.ErrorRamales == 1) {
        m_.ErrorCalculo = 1;
        m_.MensajeErrorCalculo = DescripcionFalloRamales(m_, chequeo);
        return false;
    }
    // Comes after the check, which has also rebuilt the node numbering from the current labels.
    if (!CalculeMalla(m_)) {
        m_.ErrorCalculo = 1;
        return false;
    }
    // Reached only with a valid solution, so a failed solve does not put new results on the
    // screen.
    ColoquePantalla();
    // The check's notice (a level below its node's ground) comes with the
    // results it explains.
    aviso_ = chequeo.Aviso;
    // The blank line goes in only when the check has left a notice before this one.
    if (!m_.AvisoCalculo.isEmpty()) aviso_ += (aviso_.isEmpty() ? QString() : QStringLiteral("\n\n")) + m_.AvisoCalculo;
    return true;
}

void AnalisisACU::SecuenciaAnalisis() {
    m_.ErrorCalculo = 0;
    VerificaTanque();
    // Without a source nothing is solved and ErrorCalculo stays 0, so ExisteFuente is the only
    // sign of that fault.
    if (ExisteFuente == 1 && Calcule()) LRamal->setText(QStringLiteral("Ramal 1"));
}

void AnalisisACU::MuestreAviso() {
    if (aviso_.isEmpty() || cerrando_) return;
    MsgBox().Mensaje = QStringLiteral("Proyecto: ") + m_.Archivo.Titulo + QLatin1Char('\n') + aviso_;
    // Cleared before the message opens, with the text already copied: closing the message
    // activates this window again, and ChequeosCierre would otherwise show the same notice once
    // more.
    aviso_.clear();
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Aviso del Cálculo..."), TituloMensajesZuruvodera, 0, 0, 2);
}

void AnalisisACU::VacieGrids() {
    Spread1->SetMaxRows(0);
    Spread2->SetMaxRows(0);
}

// Returns true only when the screen stays open.
bool AnalisisACU::ChequeosCierre() {
    if (cerrando_) return false;
    // Tested before ErrorCalculo, which says nothing here because no solve was tried.
    if (ExisteFuente == 0) {
        VacieGrids();
        // Set before the message, whose event loop can bring another activation back into this
        // method.
        cerrando_ = true;
        MsgBox().Mensaje = QStringLiteral("Proyecto: ") + m_.Archivo.Titulo + QLatin1Char('\n') +
                           QStringLiteral("¡No se Puede Calcular la Malla sin la Existencia\nde al menos una Bomba ó un Estanque!");
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error en Datos del Proyecto..."), TituloMensajesZuruvodera, 0, 0, 2);
        done(QDialog::Rejected);
        return false;
    }
    if (m_.ErrorCalculo == 1) {
        FalloCalculo();
        return false;
    }
    MuestreAviso();
    return true;
}

void AnalisisACU::FalloCalculo() {
    if (cerrando_) return;
    VacieGrids();
    cerrando_ = true;
    // The lock and the wait cursor have to go before the message, which waits for an answer from
    // the user.
    if (VentanaBloqueada() == this) BloquearVentana(nullptr);
    PunteroNormal();
    MsgBox().Mensaje = QStringLiteral("Proyecto: ") + m_.Archivo.Titulo + QLatin1Char('\n') +
                       QStringLiteral("¡Existe un Error al Realizar el Análisis de la Red!\nRevise los Datos del Proyecto...");
    // The reason, when there is one, follows the general text; for a tramo fault it is the
    // sentence from DescripcionFalloRamales.
    if (!m_.MensajeErrorCalculo.isEmpty()) MsgBox().Mensaje += QStringLiteral("\n\n") + m_.MensajeErrorCalculo;
    MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error al Realizar el Cálculo..."), TituloMensajesZuruvodera, 0, 0, 2);
    done(QDialog::Rejected);
}

void AnalisisACU::FocoPagina() { (Tab1->Tab() == 2 ? Spread2 : Spread1)->setFocus(); }

// ---- commands ----

void AnalisisACU::CambioCaso(int indice) {
    // Ignores choices made while loading or with the combo disabled, and the index -1 of an empty
    // selection, which would give case 0.
    if (CargandoPantalla == 1 || !Combo1->isEnabled() || indice < 0) return;
    m_.CasoDemanda = static_cast<std::uint8_t>(indice + 1);
    bool ok;
    {
        // The inner block ends the wait cursor and the lock before any message is shown, so the
        // result has to be declared outside it.
        CursorEspera espera;
        BloquearVentana(this);
        ok = Calcule();
        BloquearVentana(nullptr);
    }
    PunteroNormal();
    if (!ok) {
        FalloCalculo();
        return;
    }
    FocoPagina();
    MuestreAviso();
}

void AnalisisACU::BuscarRamal() {
    if (Spread1->MaxRows() < 1) return;
    Spread1->SetOperationMode(0);
    const int activa = Spread1->ActiveRow();
    // The dialog takes its starting row from this shared field and leaves the chosen one in the
    // same place.
    DialogosComunes().NumeroRamalBuscado = static_cast<std::int16_t>(activa);
    MostrarBuscarPartida(this);
    if (DialogosComunes().BusquedaAceptada && DialogosComunes().NumeroRamalBuscado != activa) {
        // A number outside the grid goes to the nearest row: with 40 tramos, 55 selects row 40 and
        // 0 selects row 1.
        const int n = std::clamp<int>(DialogosComunes().NumeroRamalBuscado, 1, Spread1->MaxRows());
        Spread1->SetActiveCell(std::max(1, Spread1->ActiveCol()), n);
        Spread1->ShowCell(std::max(1, Spread1->ActiveCol()), n);
        LRamal->setText(QStringLiteral("Ramal ") + QString::number(n));
        DialogosComunes().NumeroRamalBuscado = 0;
    }
    // Lowered after use, so that an acceptance from this search cannot be taken for the answer to
    // the next one.
    DialogosComunes().BusquedaAceptada = false;
    Spread1->setFocus();
}

void AnalisisACU::Corregir() {
    // Brings the tramo page forward first, since the question and the rows it is about belong
    // there and the focus returns to Spread1.
    Tab1->FijarTab(1);
    Tab1Click(1);
    if (!HayCaudalNegativo(m_)) {
        MsgBox().Mensaje = QStringLiteral("¡No Existe Ningún Caudal Negativo!");
        MostrarMensaje(MsgBox().Mensaje, EncabezadoCambiar, TituloMensajesZuruvodera, 0, 0, 0);
        Spread1->setFocus();
        return;
    }
    MsgBox().Mensaje = QStringLiteral(
        "Invertir la Dirección (I)<->(J) en los Ramales de los \nCaudales Negativos de la Red en el Proyecto!\n"
        "(En los Ramales Negativos el Flujo va en Sentido Contrario)");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, EncabezadoCambiar, TituloMensajesZuruvodera, 1, 0, 2);
    // Any answer other than 1 leaves the network as it is.
    if (MsgBox().RespuestaMensaje != 1) {
        Spread1->setFocus();
        return;
    }
    bool ok = true;
    {
        CursorEspera espera;
        const ResultadoInversion r = InviertaTramosNegativos(m_);
        if (!r.Correcto && r.ModificadoPorOtro) {
            // Never over another program's work, never where the file was:
            // the corrected network under another name, or nothing changes.
            ModeloAcueducto corregida = m_;
            // Done on the copy before its labels are indexed up to the tramo count.
            AjusteTramos(corregida);
            // Limited to the tramos that have a computed flow, since CaudalTramo may end before
            // the tramo count does.
            const int nt = std::min<int>(corregida.NumeroTramos, corregida.CaudalTramo.Ultimo());
            for (int i = 1; i <= nt; ++i)
                if (corregida.CaudalTramo[i] < 0) std::swap(corregida.InicioTramo[i], corregida.FinalTramo[i]);
            // If the offer is not completed, only the copy has been changed: a tramo A-B with a
            // negative flow is B-A there and still A-B in m_.
            if (!SalveRedConOtroNombre(this, corregida, r.Mensaje)) {
                Spread1->setFocus();
                return;
            }
            // The captions followed the file the offer wrote.
            m_ = std::move(corregida);
        } else if (!r.Correcto) {
            PunteroNormal();
            MsgBox().Mensaje = QStringLiteral("Proyecto: ") + m_.Archivo.Titulo + QLatin1Char('\n') + r.Mensaje;
            MostrarMensaje(MsgBox().Mensaje, EncabezadoCambiar, TituloMensajesZuruvodera, 0, 0, 3);
            Spread1->setFocus();
            return;
        }
        // The results on screen belong to the old directions, so the network is solved again with
        // the labels exchanged.
        ok = Calcule();
    }
    PunteroNormal();
    if (!ok) {
        FalloCalculo();
        return;
    }
    Spread1->setFocus();
    MuestreAviso();
}

void AnalisisACU::Editar() {
    // Raised before the data screen is built and lowered only after the inner block has destroyed
    // it, so it holds for the whole life of that screen.
    PantallasAcu().EdicionDesdeAnalisis = 1;
    {
        DatosAcueducto datos(this, m_);
        EjecutarModal(datos);
    }
    PantallasAcu().EdicionDesdeAnalisis = 0;
    if (PantallasAcu().RecalcularAnalisis) {
        // Lowered as soon as it is read; otherwise the next visit to the data screen would solve
        // again with nothing changed.
        PantallasAcu().RecalcularAnalisis = false;
        CursorEspera espera;
        // The combo goes first, because the analysis solves the case it leaves selected.
        LLeneCombo();
        ConfigurarSpread();   // the diameter unit may have changed
        SecuenciaAnalisis();
    }
    FocoPagina();
    PunteroNormal();
    // Announces whatever the new analysis left, a failure or a notice; if nothing was solved again
    // there is nothing pending.
    ChequeosCierre();
}

void AnalisisACU::Abrir() {
    const auto elegido =
        PedirArchivoAbrir(this, QStringLiteral("Abrir un Proyecto Existente"), QStringLiteral("*.ACU|*.acu"),
                          QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Redes")));
    // Empty when no file was chosen.
    if (!elegido) return;
    {
        CursorEspera espera;
        const QFileInfo f(*elegido);
        // The file is read into a copy, and m_ is replaced only once the reading has succeeded.
        ModeloAcueducto nueva = m_;
        nueva.Archivo = ArchivoAbierto{};   // the network shown keeps its own file until this one is read
        nueva.Archivo.HagaActual(f.absoluteFilePath());
        nueva.DatosAcueductoModificados = false;
        // The copy still carries the data and results of the network on screen; they are emptied
        // so that none of them mix with what the file brings.
        BorreArreglosAcueducto(nueva);
        BorreResultadosAcueducto(nueva);
        const ResultadoArchivo r = LeerProyectoAcueducto(nueva);
        if (!r.Correcto) {
            // Nothing changes: the network shown stays.
            PunteroNormal();
            MsgBox().Mensaje = QStringLiteral("Proyecto: ") + f.fileName() + QLatin1Char('\n') + r.Mensaje;
            MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Error en Lectura de Datos..."), TituloMensajesZuruvodera, 0, 0, 2);
            return;
        }
        m_ = std::move(nueva);
        titulo_.Ponga();
        // The case texts and the diameter unit are those of the new network.
        LLeneCombo();
        BloquearVentana(this);
        // The grids are set up before the analysis fills them, and the window stays locked until
        // both steps are done.
        ConfigurarSpread();
        SecuenciaAnalisis();
        BloquearVentana(nullptr);
        // SecuenciaAnalisis resets only the tramo caption, so the node label would still name a
        // node of the previous network.
        if (Spread2->MaxRows() >= 1) PongaEtiquetaNodo(LNodo, Spread2->GetText(1, 1).trimmed());
    }
    PunteroNormal();
    FocoPagina();
    // Left until after the block, so that its messages do not open under the wait cursor.
    ChequeosCierre();
}

void AnalisisACU::Imprimir() {
    // Both grids must have rows, unlike the export, which looks only at the tramos.
    if (Spread1->MaxRows() < 1 || Spread2->MaxRows() < 1) {
        QApplication::beep();
        return;
    }
    // Printing is supplied from outside as a callable; while none is set, the user is told that
    // the option is not available.
    if (PantallasAcu().ImprimirResultados)
        PantallasAcu().ImprimirResultados(*this);
    else
        AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloMensajesZuruvodera);
    FocoPagina();
    PunteroNormal();
}

void AnalisisACU::ExportarExcel() {
    if (Spread1->MaxRows() < 1) return;
    // Follows the same pattern as Imprimir, with its own callable.
    if (PantallasAcu().ExportarExcel)
        PantallasAcu().ExportarExcel(*this);
    else
        AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloMensajesZuruvodera);
    FocoPagina();
    PunteroNormal();
}

void AnalisisACU::Tab1Click(int pagina) {
    // One of the two captions is visible at a time. The methods that call FijarTab(1) also call
    // this one themselves, so the captions do not depend on the tab sending Click.
    LRamal->setVisible(pagina == 1);
    LNodo->setVisible(pagina != 1);
}

void AnalisisACU::AlGanarFoco(Spread* s) { s->SetOperationMode(0); }

// The mode without focus depends on whether the grid has rows at that moment; AlGanarFoco puts it
// back to 0 when the user returns.
void AnalisisACU::AlPerderFoco(Spread* s) { s->SetOperationMode(s->MaxRows() > 0 ? 2 : 1); }

}  // namespace orv
