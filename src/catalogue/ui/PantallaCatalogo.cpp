// PantallaCatalogo.cpp — the fixture and fitting browse screens.
#include "PantallaCatalogo.h"

#include "EditorCatalogo.h"

#include "catalogue/EscrituraCatalogo.h"
#include "platform/Textos.h"
#include "platform/grid/CeldasSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FotoAmpliada.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "store/GeneralADO.h"
#include "store/ui/Formularios.h"
#include "store/ui/MsgBox.h"
#include "store/ui/ReporteGeneral.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace orv {

namespace {
// Builds a modal screen that lists one catalogue table, fixtures or fittings, in a grid and runs
// the commands on it: report, delete, edit and capture. Row n of the grid is record n of a
// recordset shared through the database state, so a command turns the active row into a record
// position before it reads or writes. Commands that find the file changed by another program go
// through one routine that reopens or requeries and then fills the grid again. Pressing a row also
// pops up its picture after a short delay. In capture mode the chosen key is handed to a
// destination and the recordset is left open on closing.
const QString TituloMiravel = QStringLiteral("Proyecto de Miravel");
const QColor FondoClave(255, 244, 214);
const QColor ColorBorde(132, 163, 193);
const QColor FondoAutomatico(233, 226, 245);
const QString TextoAutomatico = QStringLiteral("Automático");
}  // namespace

// Builds the controls and connections first, then opens and checks the table. When a check fails
// the reason is shown, valida_ is set to false and the grid stays without records, so the caller
// must ask Valida() before running the screen, as MuestreCatalogo does.
PantallaCatalogo::PantallaCatalogo(TablaCatalogo tabla, DestinoCapturaCatalogo* destino, QWidget* padre,
                                   EstadoBasesDatos& bases)
    : PantallaModal(padre), tabla_(tabla), destino_(destino), bases_(bases) {
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    setModal(true);
    setObjectName(piezas ? QStringLiteral("BDPiezas") : QStringLiteral("BDConexiones"));
    setWindowTitle(piezas ? QStringLiteral("Base de Datos de Piezas Sanitarias")
                          : QStringLiteral("Base de Datos de Conexiones"));
    LSFrame1 = new QGroupBox(piezas ? QStringLiteral("Base de Datos de Piezas Sanitarias")
                                    : QStringLiteral("Conexiones en los Ramales"),
                             this);
    Spread1 = new Spread(LSFrame1);
    LSPanel1 = new QWidget(LSFrame1);
    LSButton1 = BotonConAyuda(LSPanel1, QStringLiteral("Retorno"), QString(), QStringLiteral(" Retorno "));
    if (piezas) {
        LSButton2 = BotonConAyuda(LSPanel1, QStringLiteral("Reporte"), QStringLiteral("Imprimir Piezas Sanitarias"),
                                  QStringLiteral("Imprimir la base de datos de piezas sanitarias. "));
        LSButton3 = BotonConAyuda(LSPanel1, QStringLiteral("Eliminar"), QStringLiteral("Eliminar Pieza Sanitaria"),
                                  QStringLiteral("Elimina la pieza sanitaria seleccionada. "));
        LSButton4 = BotonConAyuda(LSPanel1, QStringLiteral("Editar"), QStringLiteral("Editar Pieza Sanitaria"),
                                  QStringLiteral("Editar o crear piezas sanitarias. "));
        LSButton5 = BotonConAyuda(LSPanel1, QStringLiteral("Capturar"), QStringLiteral("Capturar Pieza Sanitaria"),
                                  QStringLiteral("Captura la pieza sanitaria seleccionada. "));
    } else {
        LSButton2 = BotonConAyuda(LSPanel1, QStringLiteral("Reporte"), QStringLiteral("Imprimir las Conexiones"),
                                  QStringLiteral("Imprimir la base de datos de conexiones. "));
        LSButton3 = BotonConAyuda(LSPanel1, QStringLiteral("Eliminar"), QStringLiteral("Eliminar Conexión"),
                                  QStringLiteral("Elimina la conexión seleccionada. "));
        LSButton4 = BotonConAyuda(LSPanel1, QStringLiteral("Editar"), QStringLiteral("Editar la Conexión"),
                                  QStringLiteral("Editar o crear pieza de conexión. "));
        LSButton5 = BotonConAyuda(LSPanel1, QStringLiteral("Capturar"), QStringLiteral("Capturar Conexión"),
                                  QStringLiteral("Captura la conexión seleccionada. "));
    }
    auto* botones = new QHBoxLayout(LSPanel1);
    botones->setContentsMargins(6, 4, 6, 4);
    for (QPushButton* b : {LSButton1, LSButton2, LSButton3, LSButton4, LSButton5}) {
        b->setMinimumSize(96, 30);
        botones->addWidget(b);
    }
    LSPanel1->adjustSize();
    LSPanel2 = new QWidget(LSFrame1);
    SSPanel1 = new QLabel(LSPanel2);
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    auto* cuenta = new QHBoxLayout(LSPanel2);
    cuenta->setContentsMargins(0, 0, 0, 0);
    cuenta->addWidget(SSPanel1);
    LSPanel2->setFixedSize(90, 26);
    // A child of the window and not of the frame, so that it can lie over the grid and reach
    // beyond the frame's edges.
    Picture1 = new OrvPicture(this);
    Picture1->hide();
    Picture1->setToolTip(QStringLiteral(" Editar la Pieza Seleccionada  "));
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    // PongaFoto is handed over as a callback because the picture is read in the background: its
    // size, which the placing depends on, is known only when it has come.
    ampliada_ = new FotoAmpliada(Picture1, [this] { PongaFoto(); });
    Timer1 = new QTimer(this);
    // The button has to be held this long, 200 ms, before the picture pops up; releasing it sooner
    // stops the timer, so a quick click shows nothing.
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    Tip1 = new OrvToolTip(this);

    connect(LSButton1, &QPushButton::clicked, this, &PantallaCatalogo::Retorno);
    connect(LSButton2, &QPushButton::clicked, this, &PantallaCatalogo::Reporte);
    connect(LSButton3, &QPushButton::clicked, this, &PantallaCatalogo::Eliminar);
    connect(LSButton4, &QPushButton::clicked, this, &PantallaCatalogo::Editar);
    connect(LSButton5, &QPushButton::clicked, this, &PantallaCatalogo::Capturar);
    connect(Timer1, &QTimer::timeout, this, &PantallaCatalogo::AlTimer);
    connect(Spread1, &Spread::Click, this, &PantallaCatalogo::AlClick);
    // Header clicks arrive with column or row below 1 and are ignored. EdicionDesdeGrid stays
    // raised for as long as the modal editor runs, because the LostFocus handler reads it when the
    // editor takes the focus.
    connect(Spread1, &Spread::DblClick, this, [this](int col, int fila) {
        if (col < 1 || fila < 1) return;
        EdicionDesdeGrid = 1;
        Editar();
        EdicionDesdeGrid = 0;
    });
    // Keeps the button state and the pointer position for AlClick, which receives only the column
    // and row. AlClick starts the picture timer only when BotonPresionado has already been set
    // here.
    connect(Spread1, &Spread::MouseDown, this, [this](int boton, int, double x, double y) {
        if (boton == 1) BotonPresionado = true;
        PunteroX = x;
        PunteroY = y;
    });
    // The position is followed on each move, which is why AlClick copies it to clicX_ and clicY_.
    // A move with no button down hides the picture, which covers a release that the grid did not
    // receive.
    connect(Spread1, &Spread::MouseMove, this, [this](int boton, int, double x, double y) {
        PunteroX = x;
        PunteroY = y;
        if (boton == 0) OculteFoto();
    });
    connect(Spread1, &Spread::MouseUp, this, [this](int boton, int, double, double) {
        if (boton != 1) return;
        OculteFoto();
        BotonPresionado = false;
        Timer1->stop();
    });
    connect(Spread1, &Spread::GotFocus, this, [this] { Spread1->SetOperationMode(0); });
    // Rows scrolled into view read their pictures from the file: a file
    // moved or deleted since it was opened is said at once, not left to
    // show empty pictures until a command finds it gone.
    connect(Spread1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { CompruebeArchivoAlDesplazar(); });
    // A fittings grid keeps its mode while an editor started from a double click or from the
    // picture has the focus; in other cases the mode is set again on leaving the grid.
    connect(Spread1, &Spread::LostFocus, this, [this] {
        if (tabla_ == TablaCatalogo::Piezas)
            Spread1->SetOperationMode(Spread1->MaxRows() > 0 ? 2 : 1);
        else if (!EdicionDesdeGrid)
            Spread1->SetOperationMode(1);
    });
    if (tabla_ == TablaCatalogo::Piezas) {
        connect(Spread1, &Spread::LeaveCell, this,
                [this](int, int, int, int, bool*) { Spread1->viewport()->update(); });
    }

    // Loading.
    AsigneToolTips(this, Tip1);
    // While this is raised RefrescaSpread returns at once, so the resizing done during loading
    // does not lay out a half-built window. Each way out of the constructor from here on has to
    // clear it.
    CargandoPantalla = 1;
    ConfigureSpread();
    Recordset& r = Registros();
    QString rechazo;
    // In capture mode a recordset that is already open is used as it stands; in the other cases
    // the table is opened here. Its refusal is kept and shown only if the check of the table finds
    // nothing to say.
    if (!ModoCaptura() || !r.EstaAbierto()) rechazo = AbrirTablaCatalogo(bases_, tabla_);
    LSButton5->setEnabled(ModoCaptura());
    QString problema = VerifiqueTablaCatalogo(bases_.BaseCatalogo, tabla_);
    if (problema.isEmpty()) problema = rechazo;
    // Covers a table that passed both checks and still has no open recordset: the reason is then
    // taken from the recordset's last error.
    if (problema.isEmpty() && !Registros().EstaAbierto()) {
        problema = QStringLiteral("No se pudo leer la Tabla ") + Definicion(tabla_).Tabla +
                   QStringLiteral(" de la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
                   Registros().UltimoError();
    }
    if (!problema.isEmpty()) {
        valida_ = false;
        // In capture mode the recordset is not closed, the same rule that the destructor and
        // closeEvent follow.
        if (!ModoCaptura()) Registros().Cerrar();
        PunteroNormal();
        MostrarMensaje(problema, windowTitle() + QStringLiteral("..."), TituloMiravel, 0, 0, 2);
        CargandoPantalla = 0;
        return;
    }
    // Keys out of range are reported but do not stop the loading, since this screen is where the
    // user can edit or delete those entries.
    if (const int malas = ClavesFueraDeRango(Registros(), tabla_)) {
        MostrarMensaje(QStringLiteral("La Tabla ") + Definicion(tabla_).Tabla + QStringLiteral(" tiene %1 ").arg(malas) +
                           (malas == 1 ? QStringLiteral("Registro") : QStringLiteral("Registros")) +
                           QStringLiteral(" con Claves fuera del rango de %1 a %2.").arg(ClaveMinima).arg(ClaveMaxima) +
                           QLatin1Char('\n') +
                           QStringLiteral("Se muestran con la Clave 0: Edítelos con una Clave válida o Elimínelos."),
                       windowTitle() + QStringLiteral("..."), TituloMiravel, 0, 0, 2);
    }
    ColoquePantalla();
    Spread1->SetActiveCell(3, 1);
    PunteroNormal();
    Picture1->FijarModo(3);
    // Column 0 counts only when the row headers are shown, which ConfigureSpread does for fittings
    // and not for fixtures.
    int ancho = 0;
    for (int c = 0; c <= Spread1->MaxCols(); ++c)
        if (c > 0 || Spread1->RowHeadersShow()) ancho += Spread1->ColWidthPixels(c);
    // The smallest window RefrescaSpread lays out whole: the buttons and the
    // count side by side, the frame holding a few rows of the grid and the
    // buttons below them.
    const int marcoMinimo = 24 + 40 + Px(piezas ? 90 : 0) + LSPanel1->sizeHint().height() + Px(piezas ? 120 : 30);
    // The buttons are centred and the count stands at the right, so its room is reserved on both
    // sides: with a count 90 wide that is 2 * (90 + 12) + 40 = 244 pixels more than the buttons.
    setMinimumSize(LSPanel1->sizeHint().width() + 2 * (LSPanel2->width() + 12) + 40,
                   6 + marcoMinimo + Px(piezas ? 240 : 200));
    resize(qMax(ancho + 60, minimumWidth()), static_cast<int>(Pantalla().height() * 0.9));
    CargandoPantalla = 0;
    // The resize above came while loading was still flagged and laid nothing out, so the layout is
    // done here once the flag is down.
    RefrescaSpread();
}

PantallaCatalogo::~PantallaCatalogo() {
    DesconecteControles(this);   // no slot runs while the controls are taken down
    // Closes the recordset only when closeEvent did not run, for example when the screen was built
    // but found not valid and never shown. In capture mode it stays open.
    if (!cerrada_ && !ModoCaptura()) Registros().Cerrar();
}

// The recordset belongs to the shared database state and not to this screen. Moving its position
// or closing it is seen by whoever else works on the same state, the editors included.
Recordset& PantallaCatalogo::Registros() const { return TablaDe(bases_, tabla_); }

QString PantallaCatalogo::Encabezado(const char* piezas, const char* conexiones) const {
    return QString::fromUtf8(tabla_ == TablaCatalogo::Piezas ? piezas : conexiones);
}

// Sets headers, column formats and locks while the grid has no rows; ColoquePantalla adds the rows
// afterwards. Fixtures have seven columns, with two headings that each cover a pair of columns,
// and fittings have four.
void PantallaCatalogo::ConfigureSpread() {
    Spread& s = *Spread1;
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    s.SetReDraw(false);
    s.SetMaxCols(piezas ? 7 : 4);
    s.SetMaxRows(0);
    // The second header row carries the subheadings. Columns without one are joined over both rows
    // by the spans below, starting at column 0 for fittings because they show the row header.
    s.SetColHeaderRows(2);
    s.SetRowHeadersShow(!piezas);
    s.SetRowHeaderNumbers(!piezas);
    s.SetText(1, FilaEncabezado, QStringLiteral("Clave"));
    s.SetText(2, FilaEncabezado, QStringLiteral("Imagen"));
    s.SetText(3, FilaEncabezado, QStringLiteral("Descripción"));
    for (int c = piezas ? 1 : 0; c <= 3; ++c) s.AddCellSpan(c, FilaEncabezado, 1, 2);
    if (piezas) {
        s.SetText(4, FilaEncabezado, QStringLiteral("Uso Privado"));
        s.SetText(6, FilaEncabezado, QStringLiteral("Uso Público"));
        s.AddCellSpan(4, FilaEncabezado, 2, 1);
        s.AddCellSpan(6, FilaEncabezado, 2, 1);
        for (int c : {4, 6}) {
            s.SetText(c, FilaEncabezado + 1, QStringLiteral("Total"));
            s.SetText(c + 1, FilaEncabezado + 1, QStringLiteral("Fria/Caliente"));
        }
        ConfigureCeldaNumero(s, 4, 7, 2, AlinCentroH, AlinCentroV, false, false, false);
        s.SetColWidth(1, 6);
        s.SetColWidth(2, 10);
        s.SetColWidth(3, 39);
        for (int c = 4; c <= 7; ++c) s.SetColWidth(c, 10);
        s.SetRowHeight(Todas, 43.61);
    } else {
        s.SetText(4, FilaEncabezado, QStringLiteral("Longitud"));
        s.SetText(4, FilaEncabezado + 1, QStringLiteral(" Equivalente (m)"));
        ConfigureCeldaNumero(s, 4, 4, 2, AlinCentroH, AlinCentroV, true, false, false);
        s.SetColWidth(0, 2.25 * 2);
        s.SetColWidth(1, 6);
        s.SetColWidth(2, 10);
        s.SetColWidth(3, 45);
        s.SetColWidth(4, 13);
        s.SetRowHeight(Todas, 43.62);
    }
    ConfigureColumnasTexto(s, 3, Todas, AlinIzquierda);
    s.SetTypePicture(2, Todas, 2, Todas);
    CeldaNumero clave;
    clave.decimales = 0;
    // Zero has to be allowed although it is no valid key, since entries with a key out of range
    // are shown with 0.
    clave.minimo = QStringLiteral("0");
    clave.maximo = QStringLiteral("32767");
    s.SetTypeNumber(1, Todas, 1, Todas, clave);
    s.SetHAlign(1, Todas, 1, Todas, AlinCentroH);
    s.SetVAlign(1, Todas, s.MaxCols(), Todas, AlinCentroV);
    s.SetLock(1, Todas, s.MaxCols(), Todas, true);
    s.SetRowHeight(0, 16);
    s.SetRowHeight(FilaEncabezado + 1, 16);
    s.SetBackColor(1, Todas, 1, Todas, FondoClave);
    s.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorBorde, BordeSolido);
    s.SetOperationMode(piezas ? 2 : 1);
    s.SetReDraw(true);
}

// Fills the whole grid, record n into row n. It moves the recordset's position and leaves it on
// the first record, so a caller that needs a certain record must set the position again
// afterwards.
void PantallaCatalogo::ColoquePantalla() {
    Recordset& r = Registros();
    Spread& s = *Spread1;
    s.SetReDraw(false);
    const int n = r.RecordCount();
    s.SetMaxRows(n);
    SSPanel1->setText(QString::number(n));
    for (int fila = 1; fila <= n; ++fila) {
        r.SetAbsolutePosition(fila);
        ColoqueFila(fila);
    }
    if (n > 0) r.MoveFirst();
    s.SetReDraw(true);
}

// Refreshes the count and one row. The recordset must already stand on the record for that row,
// because ColoqueFila reads the current record and does not move. The row count is set first so
// that the row of an added record exists.
void PantallaCatalogo::ColoqueLinea(int fila) {
    Recordset& r = Registros();
    Spread1->SetMaxRows(r.RecordCount());
    SSPanel1->setText(QString::number(r.RecordCount()));
    if (fila >= 1 && fila <= Spread1->MaxRows()) ColoqueFila(fila);
}

// Writes the current record into the row. Each cell is set whether or not there is a value,
// because the row may still show what another record left there.
void PantallaCatalogo::ColoqueFila(int fila) {
    Recordset& r = Registros();
    Spread& s = *Spread1;
    s.SetInteger(1, fila, ClaveDelRegistro(r, tabla_));
    // The cell holds where the picture lies: it is read, off the interface
    // thread, when its row is drawn, and its thumbnail fills in then.
    const FotoDiferida foto = FotoDeRegistro(r, r.AbsolutePosition());
    if (foto.Vacia()) s.SetPicture(2, fila, QImage());
    else s.SetPicture(2, fila, foto);
    s.SetText(3, fila, r.Campo(Definicion(tabla_).CampoNombre).toString().trimmed());
    // Fixture values are shown only when finite and above zero. A value of 0, a negative one or
    // one that is not a number leaves the cell blank.
    auto numero = [&](int col, const char* campo) {
        const double v = r.Campo(QString::fromLatin1(campo)).toDouble();
        if (std::isfinite(v) && v > 0)
            s.SetFloat(col, fila, v);
        else
            s.SetText(col, fila, QString());
    };
    if (tabla_ == TablaCatalogo::Piezas) {
        numero(4, "PrivadoTotal");
        numero(5, "PrivadoFriaCaliente");
        numero(6, "PublicoTotal");
        numero(7, "PublicoFriaCaliente");
        return;
    }
    const Valor automatico = r.Campo(QStringLiteral("Automatico"));
    // A null flag counts as not automatic. An automatic fitting shows a word in place of its
    // length, so this one cell is turned from a number cell into a text cell.
    if (!EsNulo(automatico) && automatico.toBool()) {
        ConfigureColumnasTexto(s, 4, fila, AlinCentroH);
        s.SetLock(4, fila, 4, fila, true);
        s.SetText(4, fila, TextoAutomatico);
        s.SetBackColor(4, fila, 4, fila, FondoAutomatico);
        s.SetCellBorder(4, fila, 4, fila, BordeContorno, ColorBorde, BordeSolido);
    } else {
        // Turns the cell back into a number and undoes colour and border, since the row may have
        // held an automatic fitting before. Unlike the fixture columns, a length of 0 is shown as
        // a number and not left blank.
        ConfigureBloqueNumero(s, 4, 4, fila, fila, 2, AlinCentroH, AlinCentroV, true, false, false);
        s.SetLock(4, fila, 4, fila, true);
        const double v = r.Campo(QStringLiteral("LongitudEquivalente")).toDouble();
        s.SetFloat(4, fila, std::isfinite(v) ? v : 0.0);
        s.SetBackColor(4, fila, 4, fila, Qt::white);
        s.SetCellBorder(4, fila, 4, fila, BordeContorno, ColorBorde, SinBorde);
    }
}

// Lays out from the bottom up: the frame leaves room below it, the buttons sit near the frame's
// lower edge and the grid takes what remains above them. The lower limits of 120 for the frame and
// 40 for the grid keep the sizes positive in a very low window.
void PantallaCatalogo::RefrescaSpread() {
    if (CargandoPantalla) return;
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    const int margen = 8;
    const int arribaMarco = 6;
    const int altoMarco = height() - arribaMarco - Px(piezas ? 240 : 200);
    LSFrame1->setGeometry(margen, arribaMarco, width() - 2 * margen, qMax(altoMarco, 120));
    const int W = LSFrame1->width(), H = LSFrame1->height();
    const QSize panel = LSPanel1->sizeHint();
    const int arribaPanel = H - panel.height() - Px(piezas ? 120 : 30);
    LSPanel1->setGeometry((W - panel.width()) / 2, arribaPanel, panel.width(), panel.height());
    const int arribaGrid = 24;
    const int altoGrid = qMax(arribaPanel - arribaGrid - Px(piezas ? 90 : 0), 40);
    Spread1->setGeometry(margen, arribaGrid, W - 2 * margen, altoGrid);
    const int arribaCuenta =
        piezas ? arribaPanel + 4 : arribaPanel + (panel.height() - LSPanel2->height()) / 2;
    // QRect::right() is the last pixel inside, hence the + 1. With the grid ending at 500 and a
    // count 90 wide, x is 411 and the count covers 411 to 500, flush with the grid.
    LSPanel2->move(Spread1->geometry().right() - LSPanel2->width() + 1, arribaCuenta);
}

// The result is in this window's own coordinates, the ones in which Picture1 is moved. It both
// limits the size asked for the picture and bounds its place in PongaFoto.
QRect PantallaCatalogo::ZonaFoto() const {
    // The window's inside that is on the screen, less a margin of 100 twips.
    const QRect pantalla(mapFromGlobal(Pantalla().topLeft()), Pantalla().size());
    const int margen = Px(100);
    return rect().intersected(pantalla).adjusted(margen, margen, -margen, -margen);
}

// The table must stand on the record whose picture is wanted, as AlClick makes sure before
// calling.
void PantallaCatalogo::ColoqueFotoRow(const Recordset& tabla) {
    // Asked of the reader, fitted to the room the pop-up has (a picture
    // larger than that is shown whole, smoothed down); placed when it comes.
    ampliada_->Pida(FotoDeRegistro(tabla, tabla.AbsolutePosition()), ZonaFoto().size());
}

// Runs when the picture has its final size. The sums are in twips, as the click position is, and
// turn into pixels only at the end.
void PantallaCatalogo::PongaFoto() {
    const QPoint origenGrid = Spread1->viewport()->mapTo(this, QPoint(0, 0));
    const double arribaGrid = Tw(origenGrid.y());
    const double altoFoto = Tw(Picture1->height()), anchoFoto = Tw(Picture1->width());
    double arriba = arribaGrid + clicY_ + 350;
    // Goes above the click when there is no room below. With the grid at 1500, a click at 5000, a
    // picture 3000 high and a window of 9000, the first try is 6850 and would end at 9850, past
    // 8900; it moves to 3300 and ends 200 above the click.
    if (arriba + altoFoto > Tw(height()) - 100) arriba = arribaGrid + clicY_ - altoFoto - 200;
    double izquierda = clicX_ - 100;
    if (izquierda + anchoFoto > Tw(width()) - 100) izquierda = clicX_ - anchoFoto + 300;
    // Never outside the window's part on the screen (it would be cut).
    const QRect zona = ZonaFoto();
    // The upper bound is the last x at which the picture still fits: for a zone from 10 to 589 and
    // a width of 200 it is 390. The qMax keeps that bound from falling below the lower one, which
    // qBound does not allow, when the picture is wider than the zone.
    const int x = qBound(zona.left(), Px(izquierda), qMax(zona.left(), zona.right() + 1 - Picture1->width()));
    const int y = qBound(zona.top(), Px(arriba), qMax(zona.top(), zona.bottom() + 1 - Picture1->height()));
    Picture1->move(x, y);
    Picture1->raise();
}

// ---- commands ----

void PantallaCatalogo::Retorno() { close(); }

void PantallaCatalogo::Reporte() {
    // The report opener is a function that may not have been set; in that case the user is told
    // that the option is not available.
    if (auto& imprimir = AbridorImpreGeneral()) {
        imprimir(this, tabla_ == TablaCatalogo::Piezas ? 3 : 4);
        PunteroNormal();
    } else {
        AvisoOpcionNoDisponible();
    }
    Spread1->setFocus();
}

// Deletes the entry of the active row after a question. The row number serves as the record
// position, so it is checked against the record count as well as against 1.
void PantallaCatalogo::Eliminar() {
    Recordset& r = Registros();
    const int fila = Spread1->ActiveRow();
    if (r.RecordCount() == 0 || fila < 1 || fila > r.RecordCount()) {
        QApplication::beep();
        return;
    }
    r.SetAbsolutePosition(fila);
    Spread1->SetOperationMode(2);
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    const int clave = ClaveDelRegistro(r, tabla_);
    const QString nombre = r.Campo(Definicion(tabla_).CampoNombre).toString().trimmed();
    const QString encabezado = Encabezado("Eliminar Piezas Sanitarias...", "Eliminar Conexiones...");
    // Keys from 1 up to UltimaProtegida cannot be deleted. An entry shown with key 0 passes this
    // test and can be removed, as the message on opening promises. The limits 21 and 12 are
    // written out in the texts below and must be changed together with the table's definition.
    if (clave >= 1 && clave <= Definicion(tabla_).UltimaProtegida) {
        MsgBox().Mensaje =
            piezas ? QStringLiteral("Clave de la Pieza = ( %1 )").arg(clave) + QLatin1Char('\n') + nombre +
                         QLatin1Char('\n') + QStringLiteral("¡Las Claves del (1) al (21) No se Pueden Eliminar!")
                   : QStringLiteral("Clave de la Conexión = ( %1 )").arg(clave) + QLatin1Char('\n') + nombre +
                         QStringLiteral("        ") + QLatin1Char('\n') +
                         QStringLiteral("Las Claves del ( 1 ) al ( 12 ) NO SE PUEDE ELIMINAR! ");
        MostrarMensaje(MsgBox().Mensaje, encabezado, TituloMiravel, 0, 0, 2);
        Spread1->setFocus();
        return;
    }
    MsgBox().Mensaje = piezas ? QStringLiteral("Clave de la Pieza: ( %1 )").arg(clave) + QLatin1Char('\n') + nombre +
                                    QLatin1Char('\n') + QStringLiteral("¿Esta Seguro de Eliminar la Pieza?")
                              : QStringLiteral("Clave de la Conexión: ( %1 )").arg(clave) + QLatin1Char('\n') +
                                    nombre + QLatin1Char('\n') + QStringLiteral("¿Esta Seguro de Eliminar Conexión?");
    MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, encabezado, TituloMiravel, 1, 0, 2);
    if (MsgBox().RespuestaMensaje == 1) {
        const Escritura e = EliminarEntrada(bases_, tabla_, fila);
        // The entry or the file is no longer what this screen had read, so the grid is not
        // adjusted by one row: AvisoArchivoCambiado tells the user and fills it again.
        if (e.Resultado == ResultadoEscritura::Cambiado || e.Resultado == ResultadoEscritura::Reemplazado) {
            AvisoArchivoCambiado(e.Resultado, clave, true);
        } else if (e.Ok()) {
            Catalogo().Fotos(tabla_).Olvidar(clave);
            // The rows below move up by one, as the records did, so row n is still record n
            // without filling the whole grid.
            Spread1->DeleteRows(fila, 1);
            Spread1->SetMaxRows(r.RecordCount());
            SSPanel1->setText(QString::number(r.RecordCount()));
            // Selects the entry that moved into the place of the deleted one, or the new last row:
            // after deleting row 10 of 10, row 9 becomes active.
            if (Spread1->MaxRows() > 0) Spread1->SetActiveCell(3, qMin(fila, Spread1->MaxRows()));
        } else {
            MostrarMensaje(MensajeError(e), QStringLiteral("Error %1").arg(e.Numero),
                           QStringLiteral("Control de Errores Ocurridos"), 0, 0, 2);
            ColoquePantalla();   // the grid shows the file as it stayed
        }
    }
    Spread1->setFocus();
}

// Runs on each movement of the scroll bar, so archivoIdoDicho_ keeps the loss from being announced
// again at every step.
void PantallaCatalogo::CompruebeArchivoAlDesplazar() {
    if (!CatalogoMovidoOEliminado(bases_.BaseCatalogo)) {
        archivoIdoDicho_ = false;   // back where it was: a later loss is said again
        return;
    }
    if (archivoIdoDicho_) return;   // said once; the commands say it again
    archivoIdoDicho_ = true;
    // After the scroll that found it: no question in the middle of a scroll.
    QTimer::singleShot(0, this, [this] {
        // The window may have been closed between the scroll and this call. With this as the
        // timer's context, Qt drops the call if the window has been destroyed.
        if (!cerrada_ && isVisible()) ArchivoListo();
    });
}

// True when a command may go on to write. After a replaced file it returns false even if the
// catalogue was opened again: the grid has just been refilled, so the user has to choose the row
// and give the command anew.
bool PantallaCatalogo::ArchivoListo() {
    if (ArchivoReemplazado(bases_.BaseCatalogo)) {
        AvisoArchivoCambiado(ResultadoEscritura::Reemplazado, 0, false);
        return false;
    }
    if (ArchivoOcupado(bases_.BaseCatalogo)) {
        PunteroNormal();
        MostrarMensaje(MensajeArchivoOcupado(bases_.BaseCatalogo.Ruta()), windowTitle() + QStringLiteral("..."),
                       TituloMiravel, 0, 0, 2);
        return false;
    }
    return true;
}

// Deals with a catalogue file that is no longer the one opened. If another file stands at its
// path, the user is told and the catalogue is reopened. If it was moved or deleted, the user may
// first save the data still held by the connection under another name.
void CatalogoReemplazado(QWidget* padre, EstadoBasesDatos& bases) {
    PunteroNormal();
    const QString ruta = bases.BaseCatalogo.Ruta();
    if (!CatalogoMovidoOEliminado(bases.BaseCatalogo)) {
        MostrarMensaje(MensajeArchivoReemplazado(ruta), EncabezadoCatalogoCambiado(), TituloMiravel, 0, 0, 2);
        ReabraCatalogo(bases);
        return;
    }
    // The connection still holds the whole file: it can be written again.
    const QString encabezadoComo = QStringLiteral("Salvar Base de Datos Como...");
    MsgBox().Mensaje = MensajeArchivoReemplazado(ruta) + QLatin1Char('\n') +
                       QStringLiteral("¿Desea Salvar la Base de Datos Abierta con Otro Nombre?");
    MsgBox().RespuestaMensaje =
        MostrarMensaje(MsgBox().Mensaje, QStringLiteral("Archivo Movido o Eliminado..."), TituloMiravel, 1, 1, 2);
    // Cancelling the file dialog leaves the loop without a copy. A name that is not confirmed or a
    // copy that fails leads back to the file dialog while the stored answer is still 1.
    while (MsgBox().RespuestaMensaje == 1) {
        const auto elegido = PedirArchivoGuardar(padre, QStringLiteral("Base de Datos de Piezas y Conexiones  Salvarla como..."),
                                                 QStringLiteral("*.mdb|*.mdb"), QFileInfo(ruta).absolutePath(), true);
        if (!elegido) break;
        const auto destino = ConfirmeNombreGuardado(*elegido, encabezadoComo, TituloMiravel);
        if (!destino) continue;
        const QString archivo = QFileInfo(*destino).absoluteFilePath();
        QString motivo;
        bool salvada = false;
        {
            // The inner block ends the wait cursor as soon as the copy is done, before a message
            // can appear.
            CursorEspera espera;
            salvada = CopieBase(bases.BaseCatalogo, archivo, motivo);
        }
        if (salvada) {
            // Work continues on the copy just written, whereas the other ways out reopen without
            // naming a file.
            ReabraCatalogo(bases, archivo);
            return;
        }
        PunteroNormal();
        MsgBox().Mensaje = QStringLiteral("No se Pudo Salvar la Base de Datos de Piezas y Conexiones") + QLatin1Char('\n') +
                           QStringLiteral("Como: ") + archivo + QLatin1Char('\n') + motivo;
        MostrarMensaje(MsgBox().Mensaje, encabezadoComo, TituloMiravel, 0, 0, 3);
    }
    ReabraCatalogo(bases);
}

// Brings the screen back in step with the file after a write or a check found it changed. A
// replaced file is reopened and checked as on loading; a changed one is only queried again. In
// both cases the grid is refilled at the end.
void PantallaCatalogo::AvisoArchivoCambiado(ResultadoEscritura r, int clave, bool eliminar) {
    PunteroNormal();
    if (r == ResultadoEscritura::Reemplazado) {
        CatalogoReemplazado(this, bases_);
        QString rechazo;
        // Opens the table again only if handling the replacement left its recordset closed.
        if (!Registros().EstaAbierto()) rechazo = AbrirTablaCatalogo(bases_, tabla_);
        QString problema = VerifiqueTablaCatalogo(bases_.BaseCatalogo, tabla_);
        if (problema.isEmpty()) problema = rechazo;
        if (!problema.isEmpty()) {
            MostrarMensaje(problema, windowTitle() + QStringLiteral("..."), TituloMiravel, 0, 0, 2);
            // The close is put off until control is back in the event loop, because the commands
            // that lead here still use the grid after this method returns.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    } else {
        MostrarMensaje(MensajeCatalogoCambiado(tabla_, clave, eliminar), EncabezadoCatalogoCambiado(), TituloMiravel,
                       0, 0, 2);
        // What the other program wrote is held to the text rule as on opening.
        if (const QString largo = TextoLargoEnCatalogo(bases_.BaseCatalogo, tabla_ == TablaCatalogo::Piezas);
            !largo.isEmpty()) {
            Registros().Cerrar();
            MostrarMensaje(largo, windowTitle() + QStringLiteral("..."), TituloMiravel, 0, 0, 2);
            QTimer::singleShot(0, this, &QWidget::close);
        } else {
            Registros().Requery();
        }
    }
    Rellene();
}

// Fills the grid again and keeps the active row where possible: row 12 becomes 9 when only 9 rows
// remain, and 0 becomes 1. With no rows no cell is made active.
void PantallaCatalogo::Rellene() {
    const int activa = Spread1->ActiveRow();
    ColoquePantalla();
    if (Spread1->MaxRows() > 0) Spread1->SetActiveCell(3, qBound(1, activa, Spread1->MaxRows()));
}

void PantallaCatalogo::Editar() {
    // The editor writes the file: it opens on the file as it is now, and
    // not while another program holds it.
    if (!ArchivoListo()) {
        Spread1->setFocus();
        return;
    }
    CursorEspera espera;
    if (tabla_ == TablaCatalogo::Conexiones) Spread1->SetOperationMode(0);
    // Passes on the active row before the editor is built. Grid rows, records and the editor's
    // scroll bar all count alike, so the number needs no conversion.
    if (Spread1->MaxRows() > 0 && Spread1->ActiveRow() >= 1) Catalogo().PosicionCatalogo = Spread1->ActiveRow();
    if (tabla_ == TablaCatalogo::Piezas) {
        // The editor lives on the stack and works on the same recordset through bases_. It
        // receives this screen as its navigator and is destroyed at the end of the block, once the
        // modal run is over.
        NewPieza editor(this, this, bases_);
        EjecutarModal(editor);
    } else {
        NewConexion editor(this, this, bases_);
        EjecutarModal(editor);
    }
    PunteroNormal();
    Spread1->setFocus();
}

// Hands the key of the active row to the destination and closes. Without a destination it does
// nothing, and an empty grid or a row without a record only gives a beep.
void PantallaCatalogo::Capturar() {
    if (!destino_) return;
    Spread1->SetOperationMode(0);
    Recordset& r = Registros();
    const int c = Spread1->ActiveRow();
    if (Spread1->MaxRows() == 0 || c < 1 || c > r.RecordCount()) {
        QApplication::beep();
        return;
    }
    const bool piezas = tabla_ == TablaCatalogo::Piezas;
    if (destino_->FilaActivaOcupada()) {
        MsgBox().Mensaje = QStringLiteral("¿Reemplazar: ") + destino_->DescripcionFilaActiva() + QLatin1Char('\n') +
                           (piezas ? QStringLiteral("Por la Pieza: ") : QStringLiteral("Por la Conexión: ")) +
                           Spread1->GetText(3, c) + QLatin1Char('?');
        MsgBox().RespuestaMensaje =
            MostrarMensaje(MsgBox().Mensaje, Encabezado("Reemplazar Pieza Sanitaria...", "Capturar Conexiones..."),
                           TituloMiravel, 1, 0, 2);
        // Any answer other than 1 leaves the destination's row as it was and keeps this screen
        // open for another choice.
        if (MsgBox().RespuestaMensaje != 1) {
            Spread1->setFocus();
            return;
        }
    }
    r.SetAbsolutePosition(c);
    const int clave = ClaveDelRegistro(r, tabla_);
    if (clave < 1) {   // a key outside the catalogue's range is never placed
        QApplication::beep();
        Spread1->setFocus();
        return;
    }
    destino_->ColoqueEntradaCatalogo(clave);
    close();
}

// ---- pop-up picture ----

void PantallaCatalogo::AlClick(int col, int fila) {
    // FotoPreparada is lowered first and raised only once a picture has been asked for, so AlTimer
    // cannot show the picture of an earlier click after a click on a header.
    FotoPreparada = 0;
    if (col >= 1 && fila >= 1 && fila <= Registros().RecordCount()) {
        // The pressed flag is used up here, so one press starts the timer once. The timer and the
        // reading of the picture then run side by side, and a slow read does not add to the delay.
        if (BotonPresionado) {
            Timer1->start();
            BotonPresionado = false;
        }
        if (Picture1->Efecto() != 0) Picture1->FijarEfecto(0);
        Recordset& r = Registros();
        r.SetAbsolutePosition(fila);
        // The click position is frozen because the pointer may move on before the picture arrives
        // and PongaFoto places it.
        clicX_ = PunteroX;
        clicY_ = PunteroY;
        ColoqueFotoRow(r);
        FotoPreparada = 1;
    }
    if (FotoPreparada == 0) {
        BotonPresionado = false;
        Timer1->stop();
    }
}

void PantallaCatalogo::AlTimer() {
    // A picture still being read shows when it comes, while the button is held.
    if (FotoPreparada == 1) ampliada_->Muestre();
    BotonPresionado = false;
    Timer1->stop();
}

void PantallaCatalogo::OculteFoto() { ampliada_->Oculte(); }

// Makes the pop-up picture act as a button: moving over it changes its effect, which AlClick sets
// back, and releasing the mouse on it opens the editor for the active row. The release is consumed
// so that the picture does not handle it as well.
bool PantallaCatalogo::eventFilter(QObject* o, QEvent* e) {
    if (o == Picture1) {
        if (e->type() == QEvent::MouseMove) {
            if (Picture1->Efecto() != 2) Picture1->FijarEfecto(2);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // Hidden before the editor runs, or it would stay over the grid for as long as the
            // modal editor is open.
            Picture1->hide();
            EdicionDesdeGrid = 1;
            Editar();
            EdicionDesdeGrid = 0;
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- window ----

void PantallaCatalogo::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    RefrescaSpread();
}

void PantallaCatalogo::keyPressEvent(QKeyEvent* e) {
    // Escape goes through close(), so that closeEvent stops the timer and releases the recordset;
    // QDialog's own handling of the key would call reject() instead.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PantallaCatalogo::closeEvent(QCloseEvent* e) {
    Timer1->stop();
    ampliada_->Oculte();
    if (!cerrada_) {
        // Marks the release as done, so that a second close event or the destructor does not close
        // a recordset that may have been opened again since.
        cerrada_ = true;
        if (!ModoCaptura()) Registros().Cerrar();
        Picture1->Limpiar();
    }
    e->accept();
    // Ends the modal run. The result is Accepted however the screen was left, so it does not tell
    // whether an entry was captured; the destination learns that from ColoqueEntradaCatalogo.
    QDialog::done(QDialog::Accepted);
}

// Runs the browse screen for the table until it is closed. When loading failed, the constructor
// has already shown the reason and the screen is dropped without being shown.
void MuestreCatalogo(TablaCatalogo tabla, QWidget* padre, DestinoCapturaCatalogo* destino) {
    CursorEspera espera;
    if (tabla == TablaCatalogo::Piezas) {
        BDPiezas pantalla(destino, padre);
        if (pantalla.Valida()) EjecutarModal(pantalla);
    } else {
        BDConexiones pantalla(destino, padre);
        if (pantalla.Valida()) EjecutarModal(pantalla);
    }
    PunteroNormal();
}

}  // namespace orv
