// Ventanas.cpp — twips geometry, busy cursor, update lock, tags, colours.
#include "Ventanas.h"

#include <QHBoxLayout>

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QDateTime>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

void PunteroNormal() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

ProgresoEspera::ProgresoEspera(const QString& paso, QWidget* padre)
    : ventana_(QApplication::activeWindow()),
      foco_(QApplication::focusWidget()),
      dialogo_(new QProgressDialog(paso, QString(), 0, 0, padre ? padre : QApplication::activeWindow())) {
    dialogo_->setWindowTitle(QStringLiteral("Orv-Miravel"));
    dialogo_->setWindowModality(Qt::ApplicationModal);
    dialogo_->setCancelButton(nullptr);
    dialogo_->setMinimumDuration(0);
    dialogo_->setAutoClose(false);
    dialogo_->setAutoReset(false);
    dialogo_->setMinimumWidth(360);
    dialogo_->show();
    Muestre(0, 0);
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

AvisoProgreso ProgresoEspera::Aviso() {
    return [this](qint64 hecho, qint64 total) { Muestre(hecho, total); };
}

void ProgresoEspera::Muestre(qint64 hecho, qint64 total) {
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    if (ultimo_ != 0 && ahora - ultimo_ < 40) return;
    ultimo_ = ahora;
    if (total > 0) {
        // The bar counts in thousandths, whatever the step's units.
        dialogo_->setMaximum(1000);
        dialogo_->setValue(static_cast<int>(std::clamp<qint64>(hecho * 1000 / total, 0, 1000)));
    } else {
        dialogo_->setMaximum(0);   // a busy bar: how long is not known
    }
    // Paint the dialog and whatever it uncovered; no input is taken meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

}  // namespace orv
