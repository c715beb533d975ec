// VistaRamal.cpp — the preview of a branch's fixtures and fittings on the
// project data screen, docked or as a pop-up beside the pointer.
#include "VistaRamal.h"

#include "DatosRamales.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "store/BaseDatosCatalogo.h"
#include "store/GeneralADO.h"
#include "store/ModeloProyecto.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QTimer>

namespace orv {

namespace {

// Fills, sizes and places DMat, the small grid that lists what one branch holds. Llenar writes the
// rows and Ajustar fits the size to them; then Acoplar docks the grid or ClicRamales puts it
// beside the pointer. Check5 chooses between the two modes, and while it is ticked the mouse
// handlers leave the grid alone. The pop-up is spread over events that share BotonPresionado, the
// pointer position and Timer1: MouseDown records, Click fills and places the hidden grid, the
// timer shows it and MouseUp cancels it.
const QColor ColorBorde(132, 163, 193);
const QColor ColorTitulo(60, 88, 117);
const QColor FondoConexiones(223, 213, 240);

}  // namespace

// Spread1, DMat and Check5 of the data screen must exist before this runs, as the first two are
// connected to here and the handlers use the third. The data screen is the QObject parent and so
// owns this object.
VistaPiezasRamal::VistaPiezasRamal(DatosRamales& datos) : QObject(&datos), d_(datos) {
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    Spread* s = d_.Spread1;
    connect(s, &Spread::MouseDown, this, [this](int boton, int, double x, double y) {
        if (boton == 1) BotonPresionado = true;
        PunteroX = static_cast<float>(x);
        PunteroY = static_cast<float>(y);
    });
    connect(s, &Spread::MouseMove, this, [this](int boton, int, double x, double y) {
        PunteroX = static_cast<float>(x);
        PunteroY = static_cast<float>(y);
        // The position is recorded before this test, so it stays current in docked mode too.
        // Below, only a move with no button down hides the pop-up; dragging with the button held
        // leaves it up.
        if (d_.Check5->isChecked()) return;
        if (boton == 0 && d_.DMat->isVisible()) d_.DMat->hide();
    });
    connect(s, &Spread::MouseUp, this, [this](int boton, int, double, double) {
        if (d_.Check5->isChecked() || boton != 1) return;
        BotonPresionado = false;
        Timer1->stop();
        if (d_.DMat->isVisible()) d_.DMat->hide();
    });
    connect(s, &Spread::Click, this, &VistaPiezasRamal::ClicRamales);
    // A QTimer repeats by default; stopping it here makes each press show the preview once.
    connect(Timer1, &QTimer::timeout, this, [this] {
        d_.DMat->raise();
        d_.DMat->show();
        Timer1->stop();
    });
    // On the preview itself: moving over it or releasing a button hides it.
    d_.DMat->viewport()->installEventFilter(this);
}

// The event is only watched, never consumed: the base call returns false, so the grid still
// receives it.
bool VistaPiezasRamal::eventFilter(QObject* o, QEvent* e) {
    if (o == d_.DMat->viewport() && !d_.Check5->isChecked()) {
        if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton &&
            d_.DMat->isVisible())
            d_.DMat->hide();
        else if (e->type() == QEvent::MouseButtonRelease) Ocultar();
    }
    return QObject::eventFilter(o, e);
}

void VistaPiezasRamal::Configurar() {
    Spread& v = *d_.DMat;
    v.SetMaxCols(4);
    v.SetMaxRows(0);
    v.SetOperationMode(1);
    v.SetRowHeaderNumbers(false);
    v.SetRowHeadersShow(false);
    v.SetText(1, 0, QStringLiteral("Clave"));
    v.SetText(2, 0, QStringLiteral("Imagen"));
    v.SetText(3, 0, QStringLiteral("Descripción"));
    v.SetText(4, 0, QStringLiteral("Cantidad"));
    v.SetColWidth(1, 6);
    v.SetColWidth(2, 8);
    v.SetColWidth(3, 34);
    v.SetColWidth(4, 8);
    v.SetTypePicture(2, Todas, 2, Todas);
    v.SetHAlign(1, Todas, 1, Todas, AlinCentroH);
    v.SetHAlign(4, Todas, 4, Todas, AlinCentroH);
    v.SetVAlign(1, Todas, 4, Todas, AlinCentroV);
    v.SetRowHeight(0, 18);
    v.SetCellBorder(1, Todas, 1, Todas, BordeContorno, ColorBorde, BordeSolido);
    v.SetActiveCellHighlight(0);
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.hide();
}

// Which keys have pictures and where they lie, read from the headers of the
// project's picture tables and of the catalogue (never the pictures): a
// picture is read, off the interface thread, when its cell is drawn.
void VistaPiezasRamal::ActualiceFotos() {
    ModeloProyecto& m = Proyecto();
    const QString ruta = m.Archivo.Base().EstaAbierta() ? m.Archivo.Base().Ruta() : QString();
    // The picture indexes are rebuilt only when the project's path or the picture revision
    // changes, or nothing has been loaded yet. Testing piezas_ alone is enough because the loop
    // below loads the indexes of both classes together.
    if (ruta == ruta_ && revision_ == RevisionImagenesProyecto() && piezas_.Cargada()) return;
    ruta_ = ruta;
    revision_ = RevisionImagenesProyecto();
    for (ClaseEntrada c : {ClaseEntrada::Piezas, ClaseEntrada::Conexiones}) {
        const bool piezas = c == ClaseEntrada::Piezas;
        Recordset t;
        if (m.Archivo.Base().EstaAbierta()) AbrirTablaImagenes(m.Archivo.Base(), t, c);
        (piezas ? piezas_ : conexiones_).Cargar(t);
        // The catalogue's pictures stand in for the keys the project has none of.
        Recordset k;
        EstadoBasesDatos& bd = BasesDatos();
        if (bd.BaseCatalogo.EstaAbierta()) AbrirTablaCatalogo(bd.BaseCatalogo, k, piezas);
        (piezas ? catalogoPiezas_ : catalogoConexiones_)
            .Cargar(k, piezas ? QStringLiteral("ClavePieza") : QStringLiteral("ClaveConexion"));
    }
}

// Where the picture lies: the preview's cells read it when they are drawn.
FotoDiferida VistaPiezasRamal::Foto(int clave, bool conexiones) const {
    return conexiones ? FotoParaMostrar(conexiones_, catalogoConexiones_, clave)
                      : FotoParaMostrar(piezas_, catalogoPiezas_, clave);
}

// The text goes in column 1, which is then spanned over all four columns, so a title row has no
// separate picture or quantity cell.
void VistaPiezasRamal::FilaTitulo(int fila, const QString& texto, bool conexiones) {
    Spread& v = *d_.DMat;
    v.SetText(1, fila, texto);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    v.SetCellFont(1, fila, 4, fila, f);
    v.SetForeColor(1, fila, 4, fila, ColorTitulo);
    v.SetBackColor(1, fila, 4, fila, conexiones ? FondoConexiones : QColor(255, 255, 255));
    v.SetHAlign(1, fila, 4, fila, AlinIzquierda);
    v.SetRowHeight(fila, 20);
    v.AddCellSpan(1, fila, 4, 1);
    v.SetCellBorder(1, fila, 4, fila, BordeContorno, ColorBorde, BordeSolido);
}

// Writes one section starting at `fila` and returns the first row after it, which is where Llenar
// goes on. A branch with no entries still takes one blank row: starting at 6 it returns 7.
int VistaPiezasRamal::FilasEntradas(int fila, int ramal, bool conexiones) {
    Spread& v = *d_.DMat;
    const ClaseEntrada clase = conexiones ? ClaseEntrada::Conexiones : ClaseEntrada::Piezas;
    const std::vector<EntradaRamal> e = EntradasDelRamal(Proyecto(), clase, ramal);
    if (e.empty()) {
        v.SetRowHeight(fila, 20);
        return fila + 1;
    }
    for (const EntradaRamal& x : e) {
        v.SetInteger(1, fila, x.clave);
        v.SetText(3, fila, x.nombre);
        v.SetInteger(4, fila, x.cantidad);
        const FotoDiferida foto = Foto(x.clave, conexiones);
        if (foto.Vacia()) v.SetPicture(2, fila, QImage());
        else v.SetPicture(2, fila, foto);
        v.SetRowHeight(fila, 30);
        ++fila;
    }
    return fila;
}

void VistaPiezasRamal::Llenar(int r) {
    Spread& v = *d_.DMat;
    ActualiceFotos();
    v.SetReDraw(false);
    v.SetMaxRows(0);
    // Room for two titles and two full sections, with two rows to spare; the surplus is cut off
    // once the real count is known.
    v.SetMaxRows(2 * MaximoLineasRamal + 4);
    // Font, colours and alignment are set back on every row first, because the second title row
    // moves with the number of fixtures and brings its own format.
    v.SetCellFont(1, Todas, 4, Todas, v.font());
    v.SetForeColor(1, Todas, 4, Todas, QColor(0, 0, 0));
    v.SetBackColor(1, Todas, 4, Todas, QColor(255, 255, 255));
    v.SetHAlign(1, Todas, 1, Todas, AlinCentroH);
    v.SetHAlign(3, Todas, 3, Todas, AlinIzquierda);
    v.SetHAlign(4, Todas, 4, Todas, AlinCentroH);
    const QString n = QString::number(r);
    FilaTitulo(1, QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( ") + n + QStringLiteral(" )"), false);
    int fila = FilasEntradas(2, r, false);
    FilaTitulo(fila, QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( ") + n + QStringLiteral(" )"), true);
    fila = FilasEntradas(fila + 1, r, true);
    // `fila` is the next free row, so the last one used is the row before. With 3 fixtures and no
    // fittings: title in 1, entries in 2 to 4, title in 5, blank in 6, `fila` is 7 and 6 rows
    // remain.
    v.SetMaxRows(fila - 1);
    v.SetReDraw(true);
}

void VistaPiezasRamal::Ajustar() {
    Spread& v = *d_.DMat;
    QSize t = v.ContentSize();
    // The height is capped at the window's less 40, but the cap never drops below 60: a window 600
    // high allows 560, one 80 high allows 60. Configurar turned the scroll bars off, so rows past
    // the cap get no bar.
    const int alto = std::max(60, d_.height() - 40);
    v.resize(t.width(), std::min(t.height(), alto));
}

QPoint VistaPiezasRamal::EsquinaRamales() const { return d_.Spread1->mapTo(&d_, QPoint(0, 0)); }

void VistaPiezasRamal::Acoplar() {
    Spread& g = *d_.Spread1;
    const int fila = g.ActiveRow();
    // Without branches or an active row there is nothing to dock, and the preview is left as it
    // was.
    if (g.MaxRows() < 1 || fila < 1) return;
    g.SetActiveCell(3, fila);
    Llenar(fila);
    Ajustar();
    const QPoint p = EsquinaRamales();
    // Lines up the right edges of both grids, less 350 twips. Ajustar must have run before, since
    // the preview's width enters the sum.
    d_.DMat->move(p.x() + g.width() - d_.DMat->width() - Px(350), p.y());
    d_.DMat->raise();
    d_.DMat->show();
    g.setFocus();
}

void VistaPiezasRamal::AlMarcarGraficos() {
    // setChecked below can bring the check box's signal back into this method; the flag makes that
    // nested call return at once.
    if (marcando_) return;
    marcando_ = true;
    if (d_.Check5->isChecked() && d_.Spread1->MaxRows() < 1) {
        d_.Check5->setChecked(false);   // nothing to show without branches
    } else if (d_.Check5->isChecked()) {
        Acoplar();
    } else {
        Ocultar();
        d_.Spread1->setFocus();
    }
    marcando_ = false;
}

void VistaPiezasRamal::Refresque(int ramal) {
    Llenar(ramal);
    Ajustar();
    d_.DMat->show();
    d_.DMat->raise();
}

void VistaPiezasRamal::Ocultar() {
    d_.DMat->lower();
    d_.DMat->hide();
}

void VistaPiezasRamal::ClicRamales(int col, int fila) {
    if (d_.Check5->isChecked()) return;
    // Clicks on the headers or in column 4 open no preview and also cancel one that is waiting for
    // the timer.
    if (fila < 1 || col < 1 || col == 4) {
        Timer1->stop();
        BotonPresionado = false;
        return;
    }
    d_.DMat->hide();
    // The delay starts only if the click arrives while the button is still down, that is, after
    // MouseDown and before MouseUp clears the flag. Otherwise the grid is filled and placed but
    // stays hidden.
    if (BotonPresionado) {
        Timer1->start();
        BotonPresionado = false;
    }
    Llenar(fila);
    Ajustar();
    // Below and to the right of the pointer; to its left or above it near
    // the window's right or bottom edge.
    const QPoint p = EsquinaRamales();
    // All sums are in twips, the unit of the pointer position, and go back to pixels only in the
    // move. With the pointer at 9000, a preview 4000 wide and a window of 12000, 9200 + 4000 + 200
    // passes the edge, so the left side becomes 9000 - 4000 - 200 = 4800.
    const double gx = Tw(p.x()), gy = Tw(p.y());
    const double w = AnchoTwips(d_.DMat), h = AltoTwips(d_.DMat);
    double arriba = gy + PunteroY + 200, izquierda = gx + PunteroX + 200;
    if (izquierda + w + 200 > AnchoTwips(&d_)) izquierda = gx + PunteroX - w - 200;
    if (arriba + h + 100 > AltoTwips(&d_)) arriba = gy + PunteroY - h - 200;
    d_.DMat->move(Px(izquierda), Px(arriba));
    d_.DMat->raise();
}

}  // namespace orv
