// Ventanas.cpp — twips geometry, busy cursor, update lock, tags, colours.
#include "Ventanas.h"

#include "platform/Entorno.h"
#include "platform/HilosDeTrabajo.h"

#include <QHBoxLayout>

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLayout>
#include <QEvent>
#include <QProgressBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace orv {

double TwipsPorPixel() {
    double dpi = 96.0;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInchX();
    if (!(dpi > 1.0) || !std::isfinite(dpi)) dpi = 96.0;
    return 1440.0 / dpi;
}

int Px(double twips) {
    if (!std::isfinite(twips)) return 0;
    return static_cast<int>(std::lround(twips / TwipsPorPixel()));
}

double Tw(int pixeles) { return pixeles * TwipsPorPixel(); }

QRect RectTwips(double izquierda, double arriba, double ancho, double alto) {
    return QRect(Px(izquierda), Px(arriba), std::max(0, Px(ancho)), std::max(0, Px(alto)));
}

void ColoqueTwips(QWidget* w, double izquierda, double arriba, double ancho, double alto) {
    if (w) w->setGeometry(RectTwips(izquierda, arriba, ancho, alto));
}

double AnchoTwips(const QWidget* w) { return w ? Tw(w->width()) : 0.0; }
double AltoTwips(const QWidget* w) { return w ? Tw(w->height()) : 0.0; }

QRect Pantalla() {
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

int AnchoParaTitulo(const QString& titulo) {
    QFont fuente = QApplication::font();
    fuente.setBold(true);
    const QFontMetrics fm(fuente);
    // Icon, minimize, maximize and close buttons with their margins.
    const int barra = 6 * fm.height() + 24;
    return std::min(fm.horizontalAdvance(titulo) + barra, Pantalla().width());
}

void AnchoSegunTitulo(QWidget* ventana) {
    if (!ventana) return;
    int ancho = AnchoParaTitulo(ventana->windowTitle());
    if (ventana->minimumWidth() >= ancho) return;
    // A layout that sets the window's limits itself (Qt's input box) would
    // undo the minimum; the default one keeps its own minimum and this one.
    QLayout* l = ventana->layout();
    if (l && l->sizeConstraint() != QLayout::SetDefaultConstraint && l->sizeConstraint() != QLayout::SetNoConstraint)
        l->setSizeConstraint(QLayout::SetDefaultConstraint);
    // A minimum width set here is the window's own, and its layout no longer
    // raises it: it takes in the width the layout needs for its controls.
    if (l && l->sizeConstraint() == QLayout::SetDefaultConstraint)
        ancho = std::max(ancho, std::min(l->totalMinimumSize().width(), ventana->maximumWidth()));
    if (ventana->maximumWidth() < ancho) ventana->setMaximumWidth(ancho);
    if (ventana->minimumWidth() < ancho) ventana->setMinimumWidth(ancho);
}

void MinimoSegunCapa(QWidget* ventana) {
    QLayout* l = ventana ? ventana->layout() : nullptr;
    if (!l) return;
    l->activate();
    QSize m = ventana->minimumSize().expandedTo(l->totalMinimumSize());
    if (l->hasHeightForWidth()) m.setHeight(std::max(m.height(), l->totalHeightForWidth(m.width())));
    ventana->setMinimumSize(m.boundedTo(ventana->maximumSize()));
}

void AnchoMinimoControl(QWidget* control, int ancho) {
    if (!control) return;
    control->setMinimumWidth(ancho);
    QWidget* ventana = control->window();
    if (ventana == control || !ventana->layout()) return;
    // Each layout between them learns the new size now, not at the next
    // turn of the event loop, so that the window's minimum takes it in.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) w->updateGeometry();
    MinimoSegunCapa(ventana);
    const int pantalla = Pantalla().width();
    if (pantalla > 0 && ventana->minimumWidth() > pantalla) ventana->setMinimumWidth(pantalla);
}

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

void PunteroNormal() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

TecladoDevuelto::TecladoDevuelto() : ventana_(QApplication::activeWindow()), foco_(QApplication::focusWidget()) {}

TecladoDevuelto::~TecladoDevuelto() {
    if (!ventana_ || !ventana_->isVisible()) return;
    if (QApplication::activeWindow() != ventana_) ventana_->activateWindow();
    if (foco_ && foco_->window() == ventana_ && foco_->isVisible() && foco_->isEnabled() &&
        ventana_->focusWidget() != foco_)
        foco_->setFocus(Qt::OtherFocusReason);
}

void AtiendaPintura(bool ahora) {
    static QElapsedTimer ultimo;
    if (!ahora && ultimo.isValid() && ultimo.elapsed() < 40) return;
    ultimo.start();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QWidget* VentanaVisibleDePaso(QWidget* padre) {
    const auto enPantalla = [](QWidget* w) -> QWidget* {
        if (!w) return nullptr;
        w = w->window();
        return w->isVisible() && !w->isMinimized() ? w : nullptr;
    };
    if (QWidget* w = enPantalla(padre)) return w;
    if (QWidget* w = enPantalla(QApplication::activeModalWidget())) return w;
    return enPantalla(QApplication::activeWindow());
}

namespace {

// The progress dialog takes no input: a key or a click while the step runs
// would otherwise reach it when the dialog processes its events.
class SinEntrada final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Close:
            e->ignore();
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

ProgresoEspera::ProgresoEspera(const QString& paso, QWidget* padre)
    : ventana_(QApplication::activeWindow()), foco_(QApplication::focusWidget()) {
    QWidget* origen = VentanaVisibleDePaso(padre);
    dialogo_ = new QProgressDialog(paso, QString(), 0, 0, origen ? origen : padre);
    barra_ = new QProgressBar(dialogo_);
    barra_->setRange(0, 0);
    avance_ = AvanceEnBarra(barra_);
    dialogo_->setBar(barra_);
    dialogo_->installEventFilter(new SinEntrada(dialogo_));
    dialogo_->setWindowTitle(QStringLiteral("Orv-Miravel"));
    dialogo_->setWindowModality(Qt::ApplicationModal);
    dialogo_->setCancelButton(nullptr);
    dialogo_->setMinimumDuration(0);
    dialogo_->setAutoClose(false);
    dialogo_->setAutoReset(false);
    dialogo_->setMinimumWidth(360);
    dialogo_->adjustSize();
    // Centred on the window the step started from; the dialog is placed
    // before it shows, so no window manager (or none at all) moves it to
    // the corner of a parent that is not on screen.
    const QRect marco = origen ? origen->frameGeometry() : Pantalla();
    dialogo_->move(marco.center() - QPoint(dialogo_->width() / 2, dialogo_->height() / 2));
    dialogo_->show();
    AtiendaPintura(true);
}

ProgresoEspera::~ProgresoEspera() {
    dialogo_->hide();
    delete dialogo_;
    if (ventana_ && ventana_->isVisible()) {
        QApplication::setActiveWindow(ventana_);
        ventana_->activateWindow();
    }
    if (foco_ && foco_->isVisible()) foco_->setFocus();
}

AvisoProgreso ProgresoEspera::Aviso() { return avance_.Aviso(); }

QString TextoAvance(int valor, int escala) {
    if (escala <= 0) return {};
    const qint64 v = std::clamp<qint64>(valor, 0, escala);
    if (escala < 1000) return QString::number(v * 100 / escala) + QLatin1Char('%');
    // Tenths of a per cent on a scale of a thousand, hundredths on one of ten thousand.
    const int cifras = escala < 10000 ? 1 : 2;
    const qint64 parte = cifras == 1 ? 10 : 100;
    const qint64 fraccion = v * 100 * parte / escala;
    return QString::number(fraccion / parte) + ElEntorno().SeparadorDecimal +
           QStringLiteral("%1").arg(fraccion % parte, cifras, 10, QLatin1Char('0')) + QLatin1Char('%');
}

VistaBarra VistaDeBarra(const QProgressBar* barra) {
    VistaBarra v;
    if (!barra) return v;
    const qint64 tramo = qint64{barra->maximum()} - barra->minimum();
    if (tramo <= 0) {
        v.ocupada = true;
        return v;
    }
    // The part drawn is measured as the style lays it out at the bar's size.
    QStyleOptionProgressBar o;
    o.initFrom(barra);
    o.minimum = barra->minimum();
    o.maximum = barra->maximum();
    o.progress = barra->value();
    o.textVisible = barra->isTextVisible();
    o.text = barra->text();
    o.textAlignment = barra->alignment();
    o.invertedAppearance = barra->invertedAppearance();
    const bool horizontal = barra->orientation() == Qt::Horizontal;
    if (horizontal) o.state |= QStyle::State_Horizontal;
    const QRect r = barra->style()->subElementRect(QStyle::SE_ProgressBarContents, &o, barra);
    const qint64 ancho = std::max(0, horizontal ? r.width() : r.height());
    const qint64 hecho = std::clamp<qint64>(qint64{barra->value()} - barra->minimum(), 0, tramo);
    v.largo = static_cast<int>(hecho * ancho / tramo);
    if (barra->isTextVisible()) v.texto = barra->text();
    return v;
}

void AvanceEnBarra::Muestre(qint64 hecho, qint64 total, bool ahora) {
    // The bar paints itself at once when it moves, ten times a second at
    // most: each paint of a window costs a round trip to the display
    // server (which waits for the last picture sent), and on a busy
    // machine that wait, not the drawing, is what a long step would pay.
    // The end of a step always shows: a bar left short of full would say
    // the step stopped before it was done.
    if (total > 0 && hecho >= total) ahora = true;
    if (!ahora && reloj_.isValid() && reloj_.elapsed() < 100) return;
    reloj_.start();
    if (total > 0) {
        // The bar keeps its own scale, whatever the step's units.
        if (barra_->minimum() != 0 || barra_->maximum() != escala_) barra_->setRange(0, escala_);
        const int valor = static_cast<int>(std::clamp<qint64>(hecho * escala_ / total, 0, escala_));
        // Its text tells each step of the scale (tenths of a per cent on a
        // bar of a thousand): a long step whose bar grows by less than a
        // point a second still shows it moving.
        barra_->setFormat(TextoAvance(valor, escala_));
        barra_->setValue(valor);
    } else if (barra_->maximum() != 0) {
        barra_->setRange(0, 0);   // a busy bar: how long is not known
    }
    AtiendaPintura(true);
}

AvisoProgreso AvanceEnBarra::Aviso() {
    return [this](qint64 hecho, qint64 total) { Muestre(hecho, total); };
}

struct TrabajoEnFondo::Estado {
    std::mutex m;
    std::condition_variable fin;
    bool terminado = false;
    qint64 hecho = 0, total = 0, hasta = 0;
    int reportes = 0;   // reports heard so far
};

TrabajoEnFondo::TrabajoEnFondo(std::function<void(qint64, qint64)> muestre)
    : muestre_(std::move(muestre)), estado_(std::make_shared<Estado>()) {}
TrabajoEnFondo::~TrabajoEnFondo() = default;

AvisoProgreso TrabajoEnFondo::Aviso() {
    return [e = estado_](qint64 hecho, qint64 total) {
        std::lock_guard<std::mutex> l(e->m);
        e->hecho = hecho;
        e->total = total;
        e->hasta = std::max(e->hasta, hecho);
        ++e->reportes;
    };
}

std::function<void(qint64)> TrabajoEnFondo::Paso() {
    return [e = estado_](qint64 hasta) {
        std::lock_guard<std::mutex> l(e->m);
        e->hasta = std::max(hasta, e->hecho);
        ++e->reportes;
    };
}

void TrabajoEnFondo::Ejecute(const std::function<void()>& trabajo) {
    std::exception_ptr excepcion;
    const std::shared_ptr<Estado> e = estado_;
    {
        std::lock_guard<std::mutex> l(e->m);
        e->terminado = false;
    }
    auto corra = [&, e] {
        try {
            trabajo();
        } catch (...) {
            excepcion = std::current_exception();
        }
        std::lock_guard<std::mutex> l(e->m);
        e->terminado = true;
        e->fin.notify_all();
    };
    std::thread hilo;
    try {
        hilo = ElSistemaHilos().Arranque(corra);
    } catch (const std::system_error&) {
        corra();   // no thread to be had: the work runs here, as every step did
    }
    // What is shown: the last report, or past it within the step it began.
    qint64 mostrado = 0;
    bool ocupado = false;   // a busy bar shows
    int reportesVistos = 0;
    QElapsedTimer quieto;   // since the last report or creep
    quieto.start();
    for (;;) {
        qint64 hecho, total, hasta;
        int reportes;
        {
            std::unique_lock<std::mutex> l(e->m);
            if (e->fin.wait_for(l, std::chrono::milliseconds(50), [&] { return e->terminado; })) break;
            hecho = e->hecho;
            total = e->total;
            hasta = e->hasta;
            reportes = e->reportes;
        }
        if (reportes != reportesVistos) {
            reportesVistos = reportes;
            quieto.start();
            if (total > 0 && (hecho > mostrado || ocupado)) {
                mostrado = std::max(mostrado, hecho);
                ocupado = false;
                if (muestre_) muestre_(mostrado, total);
            }
        } else if (total > 0 && !ocupado && quieto.elapsed() >= 250) {
            // One call into the engine that says nothing until it ends: the
            // bar creeps within its step, more slowly the nearer its end,
            // by a ten-thousandth of the total at least (rounded up, so that
            // each creep moves the figure of a bar of ten thousand steps).
            quieto.start();
            const qint64 unidad = std::max<qint64>(1, (total + 9999) / 10000);
            const qint64 desde = std::max(mostrado, hecho);
            const qint64 queda = hasta - desde - unidad;
            if (queda >= unidad) {
                mostrado = desde + std::max(unidad, queda / 32);
                if (muestre_) muestre_(mostrado, total);
            } else {
                ocupado = true;   // no room left: a busy bar
                if (muestre_) muestre_(0, 0);
            }
        }
        AtiendaPintura(true);
    }
    if (hilo.joinable()) hilo.join();
    {
        std::lock_guard<std::mutex> l(e->m);
        if (muestre_ && e->total > 0) muestre_(e->hecho, e->total);
    }
    if (excepcion) std::rethrow_exception(excepcion);
}

static QPointer<QWidget>& Bloqueada() {
    static QPointer<QWidget> w;
    return w;
}

void BloquearVentana(QWidget* w) {
    QPointer<QWidget>& actual = Bloqueada();
    if (actual && actual != w) {
        actual->setUpdatesEnabled(true);
        actual->update();
    }
    actual = w;
    if (w) w->setUpdatesEnabled(false);
}

QWidget* VentanaBloqueada() { return Bloqueada().data(); }

QString Etiqueta(const QWidget* w) {
    return w ? w->property("Tag").toString() : QString();
}

void AsignarEtiqueta(QWidget* w, const QString& tag) {
    if (w) w->setProperty("Tag", tag);
}

QPushButton* BotonConAyuda(QWidget* padre, const QString& texto, const QString& titulo,
                           const QString& ayuda) {
    auto* b = new QPushButton(texto, padre);
    b->setToolTip(ayuda);
    AsignarEtiqueta(b, titulo);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* BotonesCentrados(std::initializer_list<QPushButton*> botones) {
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    for (QPushButton* b : botones) fila->addWidget(b);
    fila->addStretch(1);
    return fila;
}

QColor ColorDesdeValor(quint32 valor) {
    if (valor & 0x80000000u) {
        // System colours by their index (the low byte).
        const QPalette pal = QApplication::palette();
        switch (valor & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);         // window
        case 0x08: return pal.color(QPalette::Text);         // window text
        case 0x0F: return pal.color(QPalette::Button);       // button face
        case 0x12: return pal.color(QPalette::ButtonText);   // button text
        case 0x17: return pal.color(QPalette::ToolTipText);  // info text
        case 0x18: return pal.color(QPalette::ToolTipBase);  // info background
        default: return pal.color(QPalette::WindowText);
        }
    }
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
                  static_cast<int>((valor >> 16) & 0xFF));
}

quint32 ValorDesdeColor(const QColor& c) {
    const QColor x = c.isValid() ? c.toRgb() : QColor(Qt::black);
    return static_cast<quint32>(x.red()) | (static_cast<quint32>(x.green()) << 8) |
           (static_cast<quint32>(x.blue()) << 16);
}

void DesconecteControles(QObject* pantalla) {
    for (QObject* control : pantalla->findChildren<QObject*>()) QObject::disconnect(control, nullptr, pantalla, nullptr);
}

}  // namespace orv
