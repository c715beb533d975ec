// EntradasRamales.cpp — the entries screens of a branch: controls, load,
// grid set-up, showing and saving a branch, delete-all, the catalogue
// button, the entries grid's events, layout and closing.
#include "EntradasRamales.h"

#include "DatosRamales.h"
#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/EstadoEntrada.h"
#include "building/entry/TextosEntrada.h"
#include "platform/Entorno.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FotoAmpliada.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "shell/EstadoPrograma.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/RangosProyecto.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {

const QColor FondoClave(255, 244, 214);
const QColor ColorBorde(132, 163, 193);

QPushButton* Boton(const QString& texto, QWidget* padre, const QString& titulo, const QString& ayuda) {
    QPushButton* b = BotonConAyuda(padre, texto, titulo, ayuda);
    b->setMinimumHeight(30);
    return b;
}

}  // namespace

PantallaEntradasRamal::PantallaEntradasRamal(const TextosEntradas& textos, DatosRamales* datos, QWidget* padre)
    : PantallaModal(padre), t_(textos), datos_(datos) {
    setModal(true);
    CreeControles();
    Conecte();
    Form_Load();
}

PantallaEntradasRamal::~PantallaEntradasRamal() {
    Form_Unload();
    DesconecteControles(this);   // no slot runs while the controls are taken down
}

void PantallaEntradasRamal::CreeControles() {
    const bool piezas = t_.Clase == ClaseEntrada::Piezas;
    LSFrame1 = new QGroupBox(t_.Marco, this);
    Spread1 = new Spread(LSFrame1);
    Spread2 = new Spread(LSFrame1);
    LSLabel1 = new QLabel(LSFrame1);
    LSLabel2 = new QLabel(LSFrame1);
    for (QLabel* l : {LSLabel1, LSLabel2}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(110);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // Quick-add bar: each button's caption is the key it places.
    auto* rapidos = new QWidget(LSFrame1);
    auto* capaRapidos = new QHBoxLayout(rapidos);
    capaRapidos->setContentsMargins(0, 0, 0, 0);
    capaRapidos->setSpacing(2);
    for (std::size_t i = 0; i < t_.Rapidos.size(); ++i) {
        const auto& r = t_.Rapidos[i];
        QPushButton* b = BotonConAyuda(rapidos, QString::number(r.Clave), r.Titulo, r.Texto);
        b->setFixedSize(44, 40);
        b->setIconSize(QSize(30, 22));
        Button1.push_back(b);
        capaRapidos->addWidget(b);
    }
    capaRapidos->addStretch(1);

    LSPanel2 = new QWidget(LSFrame1);
    LSButton1 = Boton(QStringLiteral("Retorno"), LSPanel2, QString(), QStringLiteral("Retorno"));
    LSButton2 = Boton(t_.BotonEliminarTodo, LSPanel2, QStringLiteral("Eliminar Todo"),
                      piezas ? QStringLiteral("Elimina todas las Piezas del ramal seleccionado. ")
                             : QStringLiteral("Elimina todas las Conexiones del \nramal seleccionado. "));
    LSButton3 = Boton(t_.BotonCatalogo, LSPanel2, QStringLiteral("Base de Datos"),
                      piezas ? QStringLiteral("Base de datos de piezas sanitarias.")
                             : QStringLiteral("Base de datos de conexiones."));
    LSButton4 = Boton(t_.BotonImagenes, LSPanel2, QStringLiteral("Actualizar Imágenes"), t_.TipImagenes);
    LSButton7 = Boton(QStringLiteral("Eliminar"), LSPanel2, QStringLiteral("Eliminar"),
                      piezas ? QStringLiteral("Eliminar la pieza seleccionada.")
                             : QStringLiteral("Eliminar la conexión seleccionada."));
    auto tip = [](const QString& s, int parte) { return s.section(QLatin1Char('|'), parte, parte); };
    LSButton9 = Boton(QStringLiteral("Reporte"), LSPanel2, tip(t_.TipsPasos.value(3), 0), tip(t_.TipsPasos.value(3), 1));
    auto* capaBotones = new QHBoxLayout(LSPanel2);
    capaBotones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {LSButton3, LSButton7, LSButton2, LSButton4, LSButton9, LSButton1}) {
        b->setMinimumWidth(96);
        capaBotones->addWidget(b);
    }
    LSButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));

    LSPanel3 = new QWidget(LSFrame1);
    LSButton6 = Boton(QStringLiteral("Sube"), LSPanel3, tip(t_.TipsPasos.value(1), 0), tip(t_.TipsPasos.value(1), 1));
    LSButton5 = Boton(QStringLiteral("Baja"), LSPanel3, tip(t_.TipsPasos.value(0), 0), tip(t_.TipsPasos.value(0), 1));
    LSButton8 = Boton(QStringLiteral("Ramal 0"), LSPanel3, tip(t_.TipsPasos.value(2), 0), tip(t_.TipsPasos.value(2), 1));
    LSButton6->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    LSButton5->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The press hands the focus to the entries grid: a button that held the
    // focus would lose it there and be released, ending the repeat at once.
    LSButton5->setFocusPolicy(Qt::NoFocus);
    LSButton6->setFocusPolicy(Qt::NoFocus);
    auto* capaPasos = new QHBoxLayout(LSPanel3);
    capaPasos->setContentsMargins(0, 0, 0, 0);
    capaPasos->addWidget(LSButton6);
    capaPasos->addWidget(LSButton5);
    capaPasos->addWidget(LSButton8);

    LSPanel4 = new QWidget(LSFrame1);
    BtoM1 = Boton(QString(), LSPanel4, QString(), QStringLiteral("Mover Primera Posición"));
    BtoM2 = Boton(QString(), LSPanel4, QString(), QStringLiteral("Mover Arriba"));
    BtoM3 = Boton(QString(), LSPanel4, QString(), QStringLiteral("Mover Abajo"));
    BtoM4 = Boton(QString(), LSPanel4, QString(), QStringLiteral("Mover Ultima Posición"));
    BtoM2->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BtoM3->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    BtoM1->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    BtoM4->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    auto* capaMover = new QHBoxLayout(LSPanel4);
    capaMover->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {BtoM1, BtoM2, BtoM3, BtoM4}) {
        b->setFixedWidth(40);
        capaMover->addWidget(b);
    }

    auto* nodos = new QHBoxLayout;
    nodos->addWidget(new QLabel(QStringLiteral("Nodo I:"), LSFrame1));
    nodos->addWidget(LSLabel1);
    nodos->addSpacing(12);
    nodos->addWidget(new QLabel(QStringLiteral("Nodo J:"), LSFrame1));
    nodos->addWidget(LSLabel2);
    nodos->addStretch(1);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Spread2, 1);
    izquierda->addWidget(LSPanel3, 0, Qt::AlignLeft);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(nodos);
    derecha->addWidget(Spread1, 1);
    derecha->addWidget(LSPanel4, 0, Qt::AlignRight);
    auto* tablas = new QHBoxLayout;
    tablas->addLayout(izquierda, 0);
    tablas->addLayout(derecha, 1);
    auto* marco = new QVBoxLayout(LSFrame1);
    marco->addWidget(rapidos);
    marco->addLayout(tablas, 1);
    marco->addWidget(LSPanel2, 0, Qt::AlignHCenter);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(Px(120), Px(120), Px(120), Px(200));
    todo->addWidget(LSFrame1);

    Picture1 = new OrvPicture(this);
    Picture1->hide();
    ampliada_ = new FotoAmpliada(Picture1, [this] { PongaFoto(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    Timer2 = new QTimer(this);
    Timer2->setInterval(250);
    MenuPieza = new QMenu(QStringLiteral("Pieza"), this);
    ID_Pieza_BD = MenuPieza->addAction(t_.MenuCatalogo);
    MenuPieza->addSeparator();
    ID_Pieza_Eliminar = MenuPieza->addAction(t_.MenuEliminar);
    Tip1 = new OrvToolTip(this);
}

void PantallaEntradasRamal::Conecte() {
    for (std::size_t i = 0; i < Button1.size(); ++i)
        connect(Button1[i], &QPushButton::clicked, this, [this, i] { BotonRapido(static_cast<int>(i)); });
    connect(LSButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(LSButton2, &QPushButton::clicked, this, &PantallaEntradasRamal::EliminarTodo);
    connect(LSButton3, &QPushButton::clicked, this, &PantallaEntradasRamal::AbrirCatalogo);
    connect(LSButton4, &QPushButton::clicked, this, &PantallaEntradasRamal::ActualizarImagenes);
    connect(LSButton7, &QPushButton::clicked, this, &PantallaEntradasRamal::EliminarEntrada);
    connect(LSButton8, &QPushButton::clicked, this, &PantallaEntradasRamal::BuscarRamal);
    connect(LSButton9, &QPushButton::clicked, this, &PantallaEntradasRamal::Imprimir);
    auto mover = [this](QPushButton* b, int tipo) {
        connect(b, &QPushButton::clicked, this, [this, tipo] { MoverFilas(tipo); });
    };
    mover(BtoM1, 1);
    mover(BtoM2, 2);
    mover(BtoM3, 3);
    mover(BtoM4, 4);
    connect(ID_Pieza_BD, &QAction::triggered, this, &PantallaEntradasRamal::AbrirCatalogo);
    connect(ID_Pieza_Eliminar, &QAction::triggered, this, &PantallaEntradasRamal::EliminarEntrada);

    // Step buttons: one step at the press, then the repeat while held.
    auto paso = [this](QPushButton* b, bool siguiente) {
        connect(b, &QPushButton::pressed, this, [this, siguiente] {
            PasoRamal(siguiente);
            RetrocederRamal = siguiente ? 0 : 1;
            Timer2->start();
            Spread1->setFocus();
        });
        connect(b, &QPushButton::released, this, [this] {
            Timer2->stop();
            Timer2->setInterval(250);
        });
    };
    paso(LSButton5, true);
    paso(LSButton6, false);
    connect(Timer2, &QTimer::timeout, this, [this] {
        PasoRamal(RetrocederRamal == 0);
        Timer2->setInterval(50);
    });

    // Entries grid.
    connect(Spread1, &Spread::Change, this, &PantallaEntradasRamal::CambioEntrada);
    connect(Spread1, &Spread::Click, this, &PantallaEntradasRamal::ClicEntrada);
    connect(Spread1, &Spread::GotFocus, this, [this] {
        Spread1->SetOperationMode(0);
        Spread1->SetActiveCellHighlight(Spread1->MaxRows() > 0 ? 2 : 1);
    });
    connect(Spread1, &Spread::LostFocus, this, [this] {
        Spread1->SetOperationMode(1);
        Spread1->SetActiveCellHighlight(1);
    });
    connect(Spread1, &Spread::LeaveCell, this, [this](int, int, int, int, bool*) { Spread1->viewport()->update(); });
    connect(Spread1, &Spread::RightClick, this, [this](int, int c, int f, int, int) { MenuEntrada(c, f); });
    connect(Spread1, &Spread::MouseDown, this, [this](int boton, int, double x, double y) {
        if (boton == 1) BotonPresionado = true;
        PunteroX = static_cast<float>(x);
        PunteroY = static_cast<float>(y);
    });
    connect(Spread1, &Spread::MouseMove, this, [this](int boton, int, double x, double y) {
        if (boton == 0) ampliada_->Oculte();
        PunteroX = static_cast<float>(x);
        PunteroY = static_cast<float>(y);
        if (SalvarPendiente == 1) {
            SalvarRamal();
            Proyecto().ProyectoModificado = true;
        }
    });
    connect(Spread1, &Spread::MouseUp, this, [this](int boton, int, double, double) {
        if (boton != 1) return;
        ampliada_->Oculte();
        BotonPresionado = false;
        Timer1->stop();
    });
    // An edit that ended with a change: the branch is saved at once by the
    // change handler; should anything stop it, the next mouse move, close,
    // branch change or command saves it.
    connect(Spread1, &Spread::EditMode, this, [this](int col, int fila, int modo, bool cambio) {
        // What the key cell held when its editor opened comes back when the
        // key typed cannot be placed.
        if (modo == 1 && col == 1) claveEditada_ = {fila, Spread1->GetText(1, fila), SalvarPendiente};
        if (modo == 0 && cambio) SalvarPendiente = 1;
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A picture still being read shows when it comes, while the button is held.
        if (FotoPreparada == 1) ampliada_->Muestre();
        BotonPresionado = false;
        Timer1->stop();
    });

    // Branch list.
    connect(Spread2, &Spread::Change, this, &PantallaEntradasRamal::CambioCuenta);
    connect(Spread2, &Spread::LeaveCell, this, [this](int, int fila, int, int filaNueva, bool*) {
        CambioRamal(fila, filaNueva);
        Spread2->viewport()->update();
    });
    connect(Spread2, &Spread::GotFocus, this, [this] {
        Spread2->SetOperationMode(0);
        Spread2->SetSelectBlockOptions(0);
        Spread2->SetActiveCellHighlight(Spread2->MaxRows() > 0 ? 2 : 1);
    });
    connect(Spread2, &Spread::LostFocus, this, [this] {
        Spread2->SetOperationMode(Spread2->MaxRows() > 0 ? 2 : 1);
        Spread2->SetActiveCellHighlight(1);
    });
}

void PantallaEntradasRamal::Form_Load() {
    AsigneToolTips(this, Tip1);
    CargandoPantalla = 1;
    ModeloProyecto& m = Proyecto();
    titulo_.Ponga();
    ConfigureSpreads();
    // A catalogue table refused on its texts leaves the branches' data as
    // they are: its entries are not offered and nothing is copied from it.
    if (const QString rechazo = t_.Clase == ClaseEntrada::Piezas ? AbrirTablaPiezas() : AbrirTablaConexiones();
        !rechazo.isEmpty()) {
        PunteroNormal();
        Aviso(rechazo, QStringLiteral("Base de Datos de Piezas y Conexiones..."));
    }
    AbraTablaImagenes();
    VerifiqueImagenesProyecto();
    LleneRamales();
    const int ramal = qBound(m.NumeroRamales > 0 ? 1 : 0, static_cast<int>(Entrada().RamalActual),
                             static_cast<int>(m.NumeroRamales));
    LSButton8->setText(QStringLiteral("Ramal ") + QString::number(ramal));
    LeaClavesCatalogo();
    ColoqueIconosRapidos();
    if (ramal >= 1) Spread2->SetActiveCell(3, ramal);
    ColoquePantalla(ramal);
    Estado().CatalogoDesdeRamal = 1;
    PunteroNormal();
    Picture1->FijarModo(3);
    const QRect p = Pantalla();
    resize(qMax(sizeHint().width(), 980), static_cast<int>(p.height() * 0.9));
    CargandoPantalla = 0;
}

void PantallaEntradasRamal::Form_Unload() {
    if (descargada_) return;
    descargada_ = true;
    ampliada_->Oculte();
    for (auto& p : pedidosIconos_)
        if (p) p->Retire();
    TablaImagenesRamal.Cerrar();
    Estado().CatalogoDesdeRamal = 0;
}

void PantallaEntradasRamal::ConfigureSpreads() {
    const bool piezas = t_.Clase == ClaseEntrada::Piezas;
    Spread& s = *Spread1;
    s.SetMaxCols(5);
    s.SetMaxRows(0);
    const QString enc[] = {QString(), QStringLiteral("Clave"), QStringLiteral("Imagen"),
                           QStringLiteral("Descripción"), t_.EncabezadoValor, QStringLiteral("Cantidad")};
    for (int c = 1; c <= 5; ++c) s.SetText(c, 0, enc[c]);
    s.SetColWidth(1, 7);
    s.SetColWidth(2, 10);
    s.SetColWidth(3, t_.AnchoDescripcion);
    s.SetColWidth(4, 9);
    s.SetColWidth(5, 9);
    // The quantity cell takes what the project file holds: 0..32767.
    const RangoCampo& cantidad = RangoProyecto(CampoProyecto::Cantidad);
    CeldaNumero entero;
    entero.decimales = cantidad.Decimales;
    entero.minimo = LimiteCelda(cantidad.Minimo, cantidad.Decimales);
    entero.maximo = LimiteCelda(cantidad.Maximo, cantidad.Decimales);
    // The key cell takes the text as typed: the screen reads it as a key,
    // empties the row for 0 or below, and refuses anything that is not a
    // whole number with the row left as it was (CambioEntrada).
    CeldaTexto clave;
    clave.longitudMaxima = 20;
    s.SetTypeEdit(1, Todas, 1, Todas, clave);
    s.SetTypeNumber(5, Todas, 5, Todas, entero);
    s.SetHAlign(1, Todas, 1, Todas, AlinCentroH);
    s.SetHAlign(5, Todas, 5, Todas, AlinCentroH);
    s.SetTypePicture(2, Todas, 2, Todas);
    ConfigureColumnasTexto(s, 3, Todas, AlinIzquierda);
    if (piezas)
        ConfigureBloqueRango(s, 4, 4, Todas, Todas, RangoProyecto(CampoProyecto::UnidadesGasto), AlinCentroH, AlinCentroV);
    s.SetVAlign(1, Todas, 5, Todas, AlinCentroV);
    s.SetOperationMode(1);
    s.SetRowHeight(Todas, 43.61);
    s.SetRowHeight(0, t_.AltoEncabezado);
    s.SetActiveCell(1, 1);
    s.SetBackColor(1, Todas, 1, Todas, FondoClave);
    s.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorBorde, BordeSolido);
    s.SetRowHeaderNumbers(true);

    Spread& r = *Spread2;
    r.SetMaxCols(3);
    r.SetText(0, 0, QStringLiteral("Ramal"));
    r.SetText(1, 0, QStringLiteral("( I )"));
    r.SetText(2, 0, QStringLiteral("( J )"));
    r.SetText(3, 0, t_.EncabezadoCuenta);
    r.SetColWidth(0, 6);
    r.SetColWidth(1, 8);
    r.SetColWidth(2, 8);
    r.SetColWidth(3, 7);
    r.SetLock(1, Todas, 2, Todas, true);
    r.SetHAlign(1, Todas, 3, Todas, AlinCentroH);
    r.SetTypeNumber(3, Todas, 3, Todas, entero);
    r.SetRowHeight(Todas, 20);
    r.SetRowHeight(0, t_.AltoEncabezado);
    r.SetBackColor(1, Todas, 2, Todas, FondoClave);
    r.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorBorde, BordeSolido);
    r.SetCellBorder(2, Todas, 2, Todas, BordeContorno, ColorBorde, BordeSolido);
    r.SetRowHeaderNumbers(true);
    // The node labels show whole, however long (up to 20 characters): the
    // two columns grow to the widest label, and the list with them.
    r.SetColWidthFitsText(1, true);
    r.SetColWidthFitsText(2, true);
    AjusteAnchoLista();
}

void PantallaEntradasRamal::AjusteAnchoLista() {
    Spread& r = *Spread2;
    int ancho = 0;
    for (int c = 0; c <= 3; ++c) ancho += r.ColWidthPixels(c);
    // Room for the frame and the vertical scroll bar, so that no column is
    // ever scrolled sideways or cut.
    const int barra = r.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &r);
    r.setFixedWidth(ancho + 2 * r.frameWidth() + std::max(barra, 16) + 4);
    // The node labels above the entries show the same labels, in bold:
    // as wide as the widest column, with room for the bold letters.
    const int etiqueta = std::max(r.ColWidthPixels(1), r.ColWidthPixels(2));
    for (QLabel* l : {LSLabel1, LSLabel2})
        l->setMinimumWidth(std::max(110, etiqueta + etiqueta / 5 + 2 * l->frameWidth() + 8));
    // The entries beside the list keep every column in view, never behind a
    // sideways scroll bar: a wider list widens the window, not the reverse.
    Spread& s = *Spread1;
    int entradas = 0;
    for (int c = 0; c <= s.MaxCols(); ++c) entradas += s.ColWidthPixels(c);
    const int barraEntradas = s.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &s);
    s.setMinimumWidth(entradas + 2 * s.frameWidth() + std::max(barraEntradas, 16) + 4);
}

int PantallaEntradasRamal::RamalMostrado() const { return Spread2->ActiveRow(); }

int PantallaEntradasRamal::ClaveFila(int fila) const {
    if (Spread1->GetText(1, fila).trimmed().isEmpty()) return 0;
    double v = 0;
    if (!Spread1->GetFloat(1, fila, &v) || !std::isfinite(v)) return 0;
    v = std::round(v);
    return v < 1 ? 0 : v > MaximoEntero16 ? MaximoEntero16 + 1 : static_cast<int>(v);
}

void PantallaEntradasRamal::LeaClavesCatalogo() {
    clavesCatalogo_.clear();
    Recordset& t = TablaCatalogo(BasesDatos(), t_.Clase);
    if (!t.EstaAbierto()) return;
    const int c = t.IndiceCampo(t_.Clase == ClaseEntrada::Piezas ? QStringLiteral("ClavePieza")
                                                                 : QStringLiteral("ClaveConexion"));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) clavesCatalogo_.insert(t.Campo(c).toInt());
    t.MoveFirst();
    fotosCatalogo_.Cargar(t, t_.Clase == ClaseEntrada::Piezas ? QStringLiteral("ClavePieza")
                                                              : QStringLiteral("ClaveConexion"));
}

FotoDiferida PantallaEntradasRamal::FotoDeClave(int clave) const {
    const FotoDiferida foto = FotoParaMostrar(fotos_, fotosCatalogo_, clave);
    const FotoLeida* propia = fotos_.Foto(clave);
    // The catalogue's picture standing in for one the project lacks.
    if (!foto.Vacia() && !(propia && propia->estado == FotoLeida::ConFoto)) sustitutas_.insert(foto.Id());
    return foto;
}

bool PantallaEntradasRamal::EsFotoSustituta(const FotoDiferida& foto) const {
    return !foto.Vacia() && sustitutas_.contains(foto.Id());
}

// Each quick-add button shows the picture of the key it places, read off
// the interface thread at the icon's size; the button shows none meanwhile.
void PantallaEntradasRamal::ColoqueIconosRapidos() {
    pedidosIconos_.resize(Button1.size());
    for (std::size_t i = 0; i < Button1.size(); ++i) {
        if (pedidosIconos_[i]) pedidosIconos_[i]->Retire();
        QPushButton* b = Button1[i];
        const FotoDiferida foto = FotoDeClave(t_.Rapidos[i].Clave);
        if (foto.Vacia()) {
            b->setIcon(QIcon());
            continue;
        }
        const qreal escala = b->devicePixelRatioF();
        pedidosIconos_[i] = foto.Pida(b, b->iconSize() * escala, [b, escala](const ResultadoFoto& r) {
            QIcon icono;
            if (!r.imagen.isNull()) {
                QImage chica = r.imagen;
                chica.setDevicePixelRatio(escala);
                icono = QIcon(QPixmap::fromImage(chica));
            }
            b->setIcon(icono);
        });
    }
}

// An entry whose key the catalogue no longer holds keeps everything it
// stores; its row says so with a "?" beside its number and a red key.
void PantallaEntradasRamal::MarqueClavesAusentes() {
    Spread& s = *Spread1;
    for (int k = 1; k <= s.MaxRows(); ++k) {
        const int clave = ClaveFila(k);
        const bool ausente = clave >= 1 && !clavesCatalogo_.contains(clave);
        s.SetText(0, k, ausente ? QString::number(k) + QStringLiteral(" ?") : QString());
        s.SetForeColor(1, k, 1, k, ausente ? QColor(200, 0, 0) : QColor(0, 0, 0));
    }
}

void PantallaEntradasRamal::ColoqueCeldaValor(int fila, bool automatico, double valor) {
    Spread& s = *Spread1;
    if (t_.Clase == ClaseEntrada::Piezas) {
        s.SetFloat(4, fila, valor);
        return;
    }
    if (automatico) {
        ConfigureColumnasTexto(s, 4, fila, AlinCentroH);
        s.SetText(4, fila, TextoAutomatico);
        s.SetLock(4, fila, 4, fila, true);
    } else {
        ConfigureBloqueRango(s, 4, 4, fila, fila, RangoProyecto(CampoProyecto::LongitudEquivalente), AlinCentroH,
                             AlinCentroV);
        s.SetFloat(4, fila, valor);
        s.SetLock(4, fila, 4, fila, false);
    }
}

void PantallaEntradasRamal::ColoqueFoto(int fila, int clave) {
    const FotoDiferida foto = FotoDeClave(clave);
    if (foto.Vacia()) Spread1->SetPicture(2, fila, QImage());
    else Spread1->SetPicture(2, fila, foto);
}

void PantallaEntradasRamal::VacieFila(int fila) {
    Spread& s = *Spread1;
    // A fitting's length cell goes back to an editable number first.
    if (t_.Clase == ClaseEntrada::Conexiones) ColoqueCeldaValor(fila, false, 0.0);
    for (int c : {1, 3, 4, 5}) s.SetText(c, fila, QString());
    s.SetPicture(2, fila, QImage());
}

void PantallaEntradasRamal::ColoquePantalla(int ramal) {
    const ModeloProyecto& m = Proyecto();
    Spread& s = *Spread1;
    const std::vector<EntradaRamal> e = EntradasDelRamal(m, t_.Clase, ramal);
    const int n = static_cast<int>(e.size());
    // Every row is placed anew: the stand-ins handed out before are in no cell.
    sustitutas_.clear();
    s.SetReDraw(false);
    s.SetMaxRows(n);
    const bool conexiones = t_.Clase == ClaseEntrada::Conexiones;
    for (int k = 1; k <= n; ++k) {
        const EntradaRamal& x = e[static_cast<std::size_t>(k - 1)];
        if (x.clave < 1) {
            VacieFila(k);
            continue;
        }
        s.SetInteger(1, k, x.clave);
        ColoqueFoto(k, x.clave);
        s.SetText(3, k, x.nombre);
        bool automatico = x.automatico;
        if (conexiones && !automatico && x.clave < PrimeraClaveNoAutomatica) {
            // Fittings below 12 are always automatic; the model follows
            // without raising the modified flag.
            Proyecto().OpcionAutomatico(k, ramal) = true;
            automatico = true;
        }
        ColoqueCeldaValor(k, automatico, x.valor);
        s.SetInteger(5, k, x.cantidad);
    }
    MarqueClavesAusentes();
    if (conexiones) s.SetActiveCell(3, 1);
    s.SetReDraw(true);
    LSLabel1->setText(m.NodoI.Valido(ramal) ? m.NodoI(ramal) : QString());
    LSLabel2->setText(m.NodoJ.Valido(ramal) ? m.NodoJ(ramal) : QString());
}

void PantallaEntradasRamal::SalvarRamal() {
    SalvarPendiente = 0;
    ModeloProyecto& m = Proyecto();
    const Spread& s = *Spread1;
    const int b = RamalMostrado();
    if (b < 1 || b > m.NumeroRamales) return;
    const int n = std::min(s.MaxRows(), MaximoLineasRamal);
    std::vector<EntradaRamal> e(static_cast<std::size_t>(n));
    std::vector<FotoClave> fotos;
    for (int k = 1; k <= n; ++k) {
        EntradaRamal& x = e[static_cast<std::size_t>(k - 1)];
        x.clave = ClaveFila(k);
        if (x.clave < 1) continue;
        if (x.clave > MaximoEntero16) x.clave = MaximoEntero16;
        x.automatico = t_.Clase == ClaseEntrada::Conexiones && s.GetText(4, k).trimmed() == TextoAutomatico;
        x.nombre = s.GetText(3, k).trimmed();
        double v = 0;
        if (!x.automatico && s.GetFloat(4, k, &v) && std::isfinite(v)) x.valor = v;
        double q = 0;
        if (s.GetFloat(5, k, &q) && std::isfinite(q)) x.cantidad = static_cast<int>(std::clamp(std::round(q), 0.0, 32767.0));
        // The picture of the key, written only when it changed: the cell
        // showing the project's own picture (or the catalogue's standing in
        // for a missing one) writes nothing, unless the stored bytes are not
        // yet what the BMP writer makes; a picture placed from the catalogue
        // is copied into the project, and a row placed without one clears it.
        const FotoLeida* f = fotos_.Foto(x.clave);
        const FotoDiferida celda = s.GetDeferredPicture(2, k);
        if (std::any_of(fotos.begin(), fotos.end(), [&](const FotoClave& p) { return p.clave == x.clave; })) continue;
        if (!f) {
            // A catalogue entry made after the project copied the pictures:
            // the entry placed brings its picture into the project, in a
            // row of its own.
            if (fotos_.Filas() > 0 && !celda.Vacia() && !celda.EsNinguna())
                fotos.push_back({x.clave, QImage(), true, celda});
            continue;
        }
        if (celda.Vacia() || EsFotoSustituta(celda)) continue;
        if (celda.EsNinguna()) {
            if (f->estado == FotoLeida::ConFoto) fotos.push_back({x.clave, QImage()});
            continue;
        }
        if (f->estado == FotoLeida::ConFoto && celda.MismaFoto(f->foto)) {
            if (!f->comoEscritor) fotos.push_back({x.clave, QImage(), false, celda});
            continue;
        }
        fotos.push_back({x.clave, QImage(), false, celda});
    }
    GuardeEntradasRamal(m, t_.Clase, b, e);
    MarqueClavesAusentes();
    // Through the one write in place of the open file: never into a file
    // another program moved, cut, replaced or changed.
    QString error;
    const auto escriba = [&](Conexion& c, QString& porque) { return EscribaFotosClaves(c, t_.Clase, fotos, &porque); };
    if (fotos.empty() || EscribaEnProyecto(escriba, error)) {
        if (!fotos.empty()) {
            // What the keys hold now in the project, and the cells and
            // quick-add icons that show them.
            Recordset t;
            AbrirTablaImagenes(m.Archivo.Base(), t, t_.Clase);
            FotosTabla nuevas;
            nuevas.Cargar(t);
            for (const FotoClave& f : fotos)
                if (const FotoLeida* l = nuevas.Foto(f.clave)) fotos_.Fijar(f.clave, *l, f.agregar);
            for (int k = 1; k <= n; ++k) {
                const int clave = ClaveFila(k);
                if (std::any_of(fotos.begin(), fotos.end(), [&](const FotoClave& p) { return p.clave == clave; }))
                    ColoqueFoto(k, clave);
            }
            ColoqueIconosRapidos();
        }
    } else if (!error.isEmpty() && !avisoFotos_) {
        avisoFotos_ = true;
        Aviso(QStringLiteral("No se Pudieron Guardar las Imágenes del Ramal en el Proyecto:\n") + error,
              QStringLiteral("Imágenes del Proyecto..."));
    }
}

void PantallaEntradasRamal::EliminarTodo() {
    ConfirmeEdicion();
    if (t_.Clase == ClaseEntrada::Piezas && Spread1->MaxRows() < 1) return;
    const int b = RamalMostrado();
    MsgBox().Mensaje = t_.EliminarTodoPrefijo + QString::number(b) + QStringLiteral(" )\n") + t_.EliminarTodoPregunta;
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, t_.EliminarTodoTitulo, TituloProyectoMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje != 1) return;
    Spread1->SetOperationMode(0);
    Spread1->SetMaxRows(0);
    Spread2->SetText(3, b, QString());
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
}

void PantallaEntradasRamal::AbrirCatalogo() {
    ConfirmeEdicion();
    {
        CursorEspera espera;
        AbridorCatalogo& abrir =
            t_.Clase == ClaseEntrada::Piezas ? AbridorCatalogoPiezas() : AbridorCatalogoConexiones();
        if (abrir) abrir(this, this);
        else AvisoOpcionNoDisponible(QStringLiteral("Opción no Disponible..."), TituloProyectoMiravel);
    }
    // The catalogue may have changed there: its keys and pictures are read again.
    LeaClavesCatalogo();
    MarqueClavesAusentes();
    ColoqueIconosRapidos();
    Spread1->setFocus();
    PunteroNormal();
}

void PantallaEntradasRamal::MenuEntrada(int col, int fila) {
    if (fila < 1) return;
    Spread1->SetActiveCell(col < 1 ? 1 : col, fila);
    if (Guion().Estricto) return;   // tests trigger the actions themselves
    MenuPieza->exec(QCursor::pos());
}

void PantallaEntradasRamal::ConfirmeEdicion() {
    Spread2->TermineEdicion();
    Spread1->TermineEdicion();
    if (SalvarPendiente == 1) {
        SalvarRamal();
        Proyecto().ProyectoModificado = true;
    }
}

void PantallaEntradasRamal::Aviso(const QString& texto, const QString& titulo) {
    MsgBox().Mensaje = texto;
    MostrarMensaje(MsgBox().Mensaje, titulo, TituloProyectoMiravel, 0, 0, 2);
}

bool PantallaEntradasRamal::Pregunta(const QString& texto, const QString& titulo) {
    MsgBox().Mensaje = texto;
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, titulo, TituloProyectoMiravel, 1, 0, 2);
    return MsgBox().RespuestaMensaje == 1;
}

void PantallaEntradasRamal::RefrescaSpread() {
    // The layouts keep the frame, the grids and the panels in place.
    if (CargandoPantalla == 1) return;
    updateGeometry();
}

void PantallaEntradasRamal::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (CargandoPantalla != 1) RefrescaSpread();
}

void PantallaEntradasRamal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PantallaEntradasRamal::reject() { close(); }

void PantallaEntradasRamal::closeEvent(QCloseEvent* e) {
    // Nothing typed is lost: the cell being edited reaches the model first.
    ConfirmeEdicion();
    Timer1->stop();
    Timer2->stop();
    Form_Unload();
    e->accept();
    QDialog::done(QDialog::Accepted);
}

void MostrarEntradasRamal(PantallaEntradasRamal& pantalla) { EjecutarModal(pantalla); }

}  // namespace orv
