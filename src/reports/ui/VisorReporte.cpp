// VisorReporte.cpp — the preview's page viewer.
#include "VisorReporte.h"

#include "SalidaReporte.h"

#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Pintura.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

namespace orv {

using namespace reportes;

// Draws the white sheet, then the page at the scale Actualice left in escala, and the grey border
// last so page content cannot cover it. With no page set, a blank bordered sheet is shown.
void HojaReporte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (pagina) DibujePagina(p, *pagina, escala);
    p.setPen(QColor(120, 120, 120));
    // The rectangle is one pixel smaller because a one-pixel pen draws the right and bottom edges
    // just past the given size; unadjusted, both would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

VisorReporte::VisorReporte(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("CRViewer1"));
    auto boton = [this](const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAutoRaise(true);
        // The bar's buttons, the zoom list, the tabs and the scroll area refuse the focus, so
        // after a click on them the viewer keeps it and Page Up / Page Down still reach
        // keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BotonPrimera = boton(QStringLiteral("|◀"), QStringLiteral("Primera página"));
    BotonAnterior = boton(QStringLiteral("◀"), QStringLiteral("Página anterior"));
    BotonSiguiente = boton(QStringLiteral("▶"), QStringLiteral("Página siguiente"));
    BotonUltima = boton(QStringLiteral("▶|"), QStringLiteral("Última página"));
    EtiquetaPagina = new QLabel(this);
    EtiquetaPagina->setMinimumWidth(130);
    EtiquetaPagina->setAlignment(Qt::AlignCenter);
    EtiquetaIrA = new QLabel(QStringLiteral("Ir a la página:"), this);
    CajaPagina = new QLineEdit(this);
    CajaPagina->setObjectName(QStringLiteral("CajaPagina"));
    CajaPagina->setToolTip(QStringLiteral("Escriba el número de la página y pulse Intro"));
    // Digits only, nine at most: any number typed is held to the pages there are.
    CajaPagina->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), CajaPagina));
    CajaPagina->setAlignment(Qt::AlignCenter);
    CajaPagina->setFixedWidth(CajaPagina->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    // The filter sees the box's keys before the box does, which lets eventFilter take Enter for
    // itself.
    CajaPagina->installEventFilter(this);
    EtiquetaIrA->setBuddy(CajaPagina);
    ComboZoom = new QComboBox(this);
    ComboZoom->setFocusPolicy(Qt::NoFocus);
    // The item data is the zoom code that FijarZoom stores and Escala reads: 0 fits the width, -1
    // fits the whole page, and a positive number is a percentage.
    ComboZoom->addItem(QStringLiteral("Ancho de página"), 0);
    ComboZoom->addItem(QStringLiteral("Página completa"), -1);
    for (int z : {50, 75, 100, 125, 150, 200}) ComboZoom->addItem(QStringLiteral("%1 %").arg(z), z);

    PestanasVistas = new QTabBar(this);
    PestanasVistas->setObjectName(QStringLiteral("PestanasVistas"));
    PestanasVistas->setFocusPolicy(Qt::NoFocus);
    PestanasVistas->setDrawBase(false);
    PestanasVistas->setExpanding(false);
    PestanasVistas->hide();

    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it, and the sheet with it.
    Lienzo = new QWidget;
    Hoja = new HojaReporte(Lienzo);
    // Without tracking, move events would come only while a button is held, and the hand cursor
    // over a group would not appear on a plain hover.
    Hoja->setMouseTracking(true);
    Hoja->installEventFilter(this);
    Area = new QScrollArea(this);
    Area->setWidget(Lienzo);
    Area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Area->setBackgroundRole(QPalette::Dark);
    Area->setFocusPolicy(Qt::NoFocus);
    Area->viewport()->installEventFilter(this);

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{BotonPrimera, BotonAnterior, EtiquetaPagina, BotonSiguiente,
                                                      BotonUltima, EtiquetaIrA, CajaPagina, ComboZoom})
        barra->addWidget(w);
    barra->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(barra);
    v->addWidget(PestanasVistas);
    v->addWidget(Area, 1);
    setFocusPolicy(Qt::StrongFocus);

    connect(BotonPrimera, &QToolButton::clicked, this, [this] { IrAPagina(1); });
    connect(BotonAnterior, &QToolButton::clicked, this, [this] { IrAPagina(pagina_ - 1); });
    connect(BotonSiguiente, &QToolButton::clicked, this, [this] { IrAPagina(pagina_ + 1); });
    connect(BotonUltima, &QToolButton::clicked, this, [this] { IrAPagina(NumeroPaginas()); });
    // activated fires only when the user picks an entry, so the setCurrentIndex inside FijarZoom
    // does not call back here.
    connect(ComboZoom, &QComboBox::activated, this, [this](int i) { FijarZoom(ComboZoom->itemData(i).toInt()); });
    // tabBarClicked comes from the user alone; currentChanged would also fire when the code adds,
    // removes or selects tabs and would re-enter the view switch. The index is -1 for a click
    // beside the tabs, and tab 0 is view 1.
    connect(PestanasVistas, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0) MostrarVista(i + 1);
    });
    Actualice();
}

int VisorReporte::NumeroPaginas() const { return doc_ ? static_cast<int>(doc_->Cuantas()) : 0; }

void VisorReporte::MostrarPaginas(PaginasVisibles* paginas) { Muestre(nullptr, paginas); }

void VisorReporte::MostrarDocumento(const Documento* doc) {
    if (!doc) {
        Muestre(nullptr, nullptr);
        return;
    }
    auto propias = std::make_unique<PaginasDeDocumento>(*doc);
    // The plain pointer is taken before the move, since propias is empty afterwards.
    PaginasVisibles* p = propias.get();
    Muestre(std::move(propias), p);
}

// Replaces all the views with a single main view. When propias is null the pages belong to the
// caller and must outlive their display here. Clearing vistas_ destroys the pages the old views
// owned, so doc_ and the sheet's page pointer are stale until they are reassigned and Actualice
// has run; nothing between may paint or read them.
void VisorReporte::Muestre(std::unique_ptr<PaginasVisibles> propias, PaginasVisibles* paginas) {
    const int anterior = VistaActual();
    vistas_.clear();
    Vista v;
    v.paginas = paginas;
    v.propias = std::move(propias);
    vistas_.push_back(std::move(v));
    while (PestanasVistas->count() > 0) PestanasVistas->removeTab(0);
    PestanasVistas->addTab(QStringLiteral("Vista Principal"));
    PestanasVistas->hide();
    actual_ = 0;
    doc_ = paginas;
    pagina_ = NumeroPaginas() > 0 ? 1 : 0;
    Actualice();
    // Sub-views may have been open; listeners such as the close-view button learn that the main
    // view is back.
    if (anterior != 1) emit VistaCambiada(anterior, 1);
}

// Turns the 1-based pagina_ into the 0-based index of the page source. A failure to produce the
// page gives null, which the callers treat as a blank Letter sheet. Actualice reaches this twice
// per refresh, directly and through Escala, so avisado_ keeps one failure from raising two
// messages.
const Pagina* VisorReporte::PaginaMostrada() {
    if (!doc_ || pagina_ < 1) return nullptr;
    try {
        return &doc_->Una(static_cast<std::size_t>(pagina_ - 1));
    } catch (const std::bad_alloc&) {
        // The page is not shown; the program goes on, and says why once.
        if (!avisado_) {
            avisado_ = true;
            // The message waits for the event loop: a modal box opened here would run in the
            // middle of a layout or resize. With this as context, the call is dropped if the
            // viewer is destroyed first.
            QTimer::singleShot(0, this, [] { MuestreSinMemoria(QStringLiteral("Vista Previa del Reporte..."), SalidaSinMemoria::Vista); });
        }
    } catch (const ErrorReporte& e) {
        if (!avisado_) {
            avisado_ = true;
            // The error is captured by copy because the caught one is gone when the timer fires.
            QTimer::singleShot(0, this, [e] { MuestreErrorReporte(e, QStringLiteral("Error en Reporte...")); });
        }
    }
    return nullptr;
}

void VisorReporte::CambieVista(int indice) {
    const int anterior = VistaActual();
    // The page is saved in the view being left before actual_ changes. Leaving the main view at
    // page 7 for a group and coming back shows page 7 again.
    vistas_[static_cast<std::size_t>(actual_)].pagina = pagina_;
    actual_ = indice;
    doc_ = vistas_[static_cast<std::size_t>(actual_)].paginas;
    pagina_ = vistas_[static_cast<std::size_t>(actual_)].pagina;
    // A view not yet given a page starts on its first one; 0 remains only for a document without
    // pages.
    if (pagina_ == 0 && NumeroPaginas() > 0) pagina_ = 1;
    PestanasVistas->setCurrentIndex(actual_);
    PestanasVistas->setVisible(vistas_.size() > 1);
    Actualice();
    Area->verticalScrollBar()->setValue(0);
    if (anterior != VistaActual()) emit VistaCambiada(anterior, VistaActual());
}

// Views are numbered from 1, their places in vistas_ and in the tab bar from 0. A number out of
// range, or that of the view already shown, does nothing.
void VisorReporte::MostrarVista(int n) {
    if (n < 1 || n > NumeroVistas() || n == VistaActual()) return;
    CambieVista(n - 1);
}

void VisorReporte::CerrarVista(int n) {
    if (n < 2 || n > NumeroVistas()) return;   // the main view stays
    const int indice = n - 1;
    const bool eraActual = indice == actual_;
    vistas_[static_cast<std::size_t>(actual_)].pagina = pagina_;
    // This frees the document a sub-view owns. The other views' pages live on the heap, so doc_
    // stays valid when the vector shifts its elements.
    vistas_.erase(vistas_.begin() + indice);
    PestanasVistas->removeTab(indice);
    if (eraActual) {
        // The view opened before it comes back.
        const int anterior = n;
        // Not below 0, since n is at least 2. The sheet still points at a freed page until
        // Actualice runs.
        actual_ = indice - 1;
        doc_ = vistas_[static_cast<std::size_t>(actual_)].paginas;
        pagina_ = vistas_[static_cast<std::size_t>(actual_)].pagina;
        PestanasVistas->setCurrentIndex(actual_);
        PestanasVistas->setVisible(vistas_.size() > 1);
        Actualice();
        emit VistaCambiada(anterior, VistaActual());
    } else {
        // Closing an earlier view shifts the shown one down: with view 4 shown (actual_ 3),
        // closing view 2 (indice 1) leaves actual_ at 2, the same document under its new number.
        if (indice < actual_) --actual_;
        PestanasVistas->setCurrentIndex(actual_);
        PestanasVistas->setVisible(vistas_.size() > 1);
    }
}

// Asks the source for the group's document and opens it as the last view. With no source, no
// document or an empty one, the current view stays as it was.
void VisorReporte::AbraGrupo(const GrupoDocumento& g) {
    if (!fuente_) return;
    std::optional<Documento> d = fuente_(g);
    if (!d || d->paginas.empty()) return;
    Vista v;
    // The document goes to the heap first, so the pages are built on the object the view keeps,
    // whose address does not change when the view is moved into the vector.
    v.propio = std::make_unique<Documento>(std::move(*d));
    v.propias = std::make_unique<PaginasDeDocumento>(*v.propio);
    v.paginas = v.propias.get();
    v.pagina = 1;
    vistas_.push_back(std::move(v));
    // Tabs and vistas_ grow together: each tab's index must equal its view's.
    PestanasVistas->addTab(g.Nombre());
    CambieVista(NumeroVistas() - 1);
}

const GrupoDocumento* VisorReporte::GrupoEn(const QPoint& punto) const {
    if (!doc_ || pagina_ < 1 || Hoja->escala <= 0) return nullptr;
    // From sheet pixels to page units: at scale 1.5 the point (300, 150) is (200, 100) on the
    // page. The check above rules out a division by zero.
    const QPointF p(punto.x() / Hoja->escala, punto.y() / Hoja->escala);
    for (const GrupoDocumento& g : doc_->Grupos())
        for (const GrupoDocumento::Zona& z : g.zonas)
            if (z.pagina == pagina_ - 1 && z.r.contains(p)) return &g;
    return nullptr;
}

// The number is held to the existing pages, so the buttons and keys can pass pagina_ - 1 or
// pagina_ + 1 unchecked. PaginaCambiada is emitted only when the page really changes.
void VisorReporte::IrAPagina(int n) {
    const int total = NumeroPaginas();
    if (total == 0) return;
    n = std::clamp(n, 1, total);
    if (n == pagina_) return;
    pagina_ = n;
    Actualice();
    Area->verticalScrollBar()->setValue(0);
    emit PaginaCambiada(pagina_);
}

void VisorReporte::IrAPaginaEscrita() {
    const QString escrito = CajaPagina->text().trimmed();
    CajaPagina->clear();
    setFocus();   // Page Up / Page Down go on from the page shown
    if (escrito.isEmpty()) return;
    bool ok = false;
    const qlonglong n = escrito.toLongLong(&ok);
    if (!ok) return;
    // With 12 pages, 0 goes to page 1 and 999999999 to page 12. The inner max keeps the upper
    // bound from falling below the lower one when there are no pages, which clamp does not allow.
    IrAPagina(static_cast<int>(std::clamp<qlonglong>(n, 1, std::max(1, NumeroPaginas()))));
}

void VisorReporte::FijarZoom(int porcentaje) {
    zoom_ = porcentaje;
    // A percentage missing from the list is still applied; the list then keeps its previous entry.
    const int i = ComboZoom->findData(porcentaje);
    if (i >= 0) ComboZoom->setCurrentIndex(i);
    Actualice();
}

double VisorReporte::Escala() {
    const Pagina* pg = PaginaMostrada();
    const double ancho = pg ? pg->Ancho() : AnchoCarta;
    const double alto = pg ? pg->Alto() : AltoCarta;
    // Takes off 12 pixels of border on each side and, in width, the strip kept free at the right.
    const QSize util = Area->viewport()->size() - QSize(24 + margenDerecho_, 24);
    // Pixels per point: at 96 dpi this is 1.333, so at 100 % a page 612 points wide takes 816
    // pixels.
    const double pantalla = logicalDpiX() / 72.0;
    if (zoom_ > 0) return pantalla * zoom_ / 100.0;
    // The floor of 0.2 keeps the fitted scale positive even when the window is so small that the
    // room left is zero or negative.
    const double porAncho = std::max(0.2, util.width() / ancho);
    if (zoom_ == 0) return porAncho;
    return std::max(0.2, std::min(porAncho, util.height() / alto));
}

void VisorReporte::FijarMargenDerecho(int pixeles) {
    margenDerecho_ = std::max(0, pixeles);
    Actualice();
}

// Brings the bar, the sheet and the canvas in line with doc_, pagina_, zoom_ and margenDerecho_;
// whatever changes one of them must call it afterwards. Without pages both counts are 0, so the
// four buttons are disabled and the label is empty.
void VisorReporte::Actualice() {
    const int total = NumeroPaginas();
    EtiquetaPagina->setText(total ? QStringLiteral("Página %1 de %2").arg(pagina_).arg(total) : QString());
    BotonPrimera->setEnabled(pagina_ > 1);
    BotonAnterior->setEnabled(pagina_ > 1);
    BotonSiguiente->setEnabled(pagina_ < total);
    BotonUltima->setEnabled(pagina_ < total);
    CajaPagina->setEnabled(total > 0);
    Hoja->pagina = PaginaMostrada();
    Hoja->escala = Escala();
    const double ancho = Hoja->pagina ? Hoja->pagina->Ancho() : AnchoCarta;
    const double alto = Hoja->pagina ? Hoja->pagina->Alto() : AltoCarta;
    const int w = static_cast<int>(std::lround(ancho * Hoja->escala));
    const int h = static_cast<int>(std::lround(alto * Hoja->escala));
    Hoja->setFixedSize(w, h);
    // Centred in the room left of the right margin, 12 pixels of border.
    const int libre = Area->viewport()->width() - margenDerecho_;
    // With a viewport of 1000, a margin of 200 and a sheet of 600, x is (800 - 600) / 2 = 100. A
    // sheet of 1000 would give a negative x and is held at 12.
    const int x = std::max(12, (libre - w) / 2);
    // The canvas fills at least the viewport's width; when the sheet and its borders need more, as
    // 12 + 1000 + 12 = 1024 in 1000, the area scrolls sideways.
    Lienzo->setFixedSize(std::max(Area->viewport()->width(), x + w + 12), h + 24);
    Hoja->move(x, 12);
    Hoja->update();
}

void VisorReporte::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_PageDown: IrAPagina(pagina_ + 1); return;
        case Qt::Key_PageUp: IrAPagina(pagina_ - 1); return;
        case Qt::Key_Home:
            if (e->modifiers() & Qt::ControlModifier) { IrAPagina(1); return; }
            break;
        case Qt::Key_End:
            if (e->modifiers() & Qt::ControlModifier) { IrAPagina(NumeroPaginas()); return; }
            break;
        default: break;
    }
    // Keys not used here, Home and End without Ctrl among them, go to the base class, which leaves
    // them to the parent, so Escape still reaches the dialog.
    QWidget::keyPressEvent(e);
}

// The fitted zooms follow the room the page really has: the viewport's own
// size, which the layout may set after this widget's resize (on the first
// show it does).
bool VisorReporte::eventFilter(QObject* objeto, QEvent* e) {
    // Enter in the page box goes to the page and goes no further: the
    // screen's default button must not take it.
    if (objeto == CajaPagina && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            IrAPaginaEscrita();
            return true;
        }
    }
    // Only the fitted zooms, 0 and -1, take their scale from the viewport's size.
    if (objeto == Area->viewport() && e->type() == QEvent::Resize && zoom_ <= 0) Actualice();
    if (objeto == Hoja && e->type() == QEvent::MouseMove) {
        // A group under the pointer shows the hand: a click opens it.
        const auto* m = static_cast<QMouseEvent*>(e);
        // Without a source a click could open nothing, so no hand is shown.
        const bool sobreGrupo = fuente_ && GrupoEn(m->position().toPoint());
        Hoja->setCursor(sobreGrupo ? Qt::PointingHandCursor : Qt::ArrowCursor);
        Hoja->setToolTip(sobreGrupo ? QStringLiteral("Abrir una vista de este grupo") : QString());
    }
    if (objeto == Hoja && e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            if (const GrupoDocumento* g = GrupoEn(m->position().toPoint())) {
                const GrupoDocumento copia = *g;   // the view may change the shown document
                AbraGrupo(copia);
                // The release is consumed even when the source gave no view; elsewhere on the
                // sheet it goes on as usual.
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, e);
}

}  // namespace orv
