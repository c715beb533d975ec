// OrvControles.cpp — scroll bar with a cancellable change, numbered tab
// strip, picture view with display modes and effects.
#include "OrvControles.h"

#include "platform/HilosDeTrabajo.h"

#include <QEvent>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace orv {

// ---- OrvScroll ----

OrvScroll::OrvScroll(Qt::Orientation o, QWidget* padre) : QScrollBar(o, padre) {
    connect(this, &QAbstractSlider::actionTriggered, this, &OrvScroll::AlAccionar);
    connect(this, &QAbstractSlider::valueChanged, this, &OrvScroll::Cambio);
}

void OrvScroll::AlAccionar(int) {
    // The slider position already holds the new value; the value does not yet.
    const int nuevo = sliderPosition();
    if (nuevo == value()) return;
    bool cancelar = false;
    emit AntesDeCambiar(nuevo, cancelar);
    if (cancelar) setSliderPosition(value());
}

// ---- OrvTabN ----

OrvTabN::OrvTabN(QWidget* padre) : QWidget(padre), barra_(new QTabBar(this)), paginas_(new QStackedWidget(this)) {
    barra_->setDrawBase(false);
    barra_->setExpanding(false);
    paginas_->hide();
    connect(barra_, &QTabBar::currentChanged, this, [this](int i) {
        if (paginas_->count() > i && i >= 0 && paginas_->widget(i)) paginas_->setCurrentIndex(i);
        if (!silencio_ && i >= 0) emit Click(i + 1);
    });
}

int OrvTabN::AgregarPestana(const QString& titulo, QWidget* pagina) {
    silencio_ = true;
    const int i = barra_->addTab(titulo);
    silencio_ = false;
    while (paginas_->count() < i) paginas_->addWidget(new QWidget(paginas_));
    paginas_->addWidget(pagina ? pagina : new QWidget(paginas_));
    if (pagina) paginas_->show();
    Acomodar();
    updateGeometry();
    return i + 1;
}

int OrvTabN::Pestanas() const { return barra_->count(); }
int OrvTabN::Tab() const { return barra_->currentIndex() + 1; }

void OrvTabN::FijarTab(int n) {
    if (n < 1 || n > barra_->count()) return;
    silencio_ = true;
    barra_->setCurrentIndex(n - 1);
    silencio_ = false;
    if (paginas_->count() >= n) paginas_->setCurrentIndex(n - 1);
}

void OrvTabN::HabilitarPestana(int n, bool habilitada) {
    if (n >= 1 && n <= barra_->count()) barra_->setTabEnabled(n - 1, habilitada);
}

bool OrvTabN::PestanaHabilitada(int n) const {
    return n >= 1 && n <= barra_->count() && barra_->isTabEnabled(n - 1);
}

QString OrvTabN::TituloPestana(int n) const {
    return (n >= 1 && n <= barra_->count()) ? barra_->tabText(n - 1) : QString();
}

int OrvTabN::AltoPestanas() const { return barra_->sizeHint().height(); }

QSize OrvTabN::minimumSizeHint() const {
    // The margins of Acomodar: 2 pixels each side of the row, 3 around the pages.
    QSize m(barra_->minimumSizeHint().width() + 4, AltoPestanas());
    if (paginas_->count() > 0 && !paginas_->isHidden()) {
        const QSize p = paginas_->minimumSizeHint();
        m = QSize(std::max(m.width(), p.width() + 6), m.height() + p.height() + 6);
    }
    return m;
}

bool OrvTabN::event(QEvent* e) {
    // The pages' controls changed what the strip needs: the layout the strip
    // sits in asks again.
    if (e->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::event(e);
}

void OrvTabN::resizeEvent(QResizeEvent*) { Acomodar(); }

void OrvTabN::Acomodar() {
    const int alto = AltoPestanas();
    barra_->setGeometry(2, 0, std::max(0, width() - 4), alto);
    paginas_->setGeometry(3, alto + 3, std::max(0, width() - 6), std::max(0, height() - alto - 6));
    paginas_->lower();
}

void OrvTabN::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame op;
    op.initFrom(this);
    const int alto = AltoPestanas();
    op.rect = QRect(0, alto - 1, width(), std::max(0, height() - alto + 1));
    op.tabBarSize = barra_->sizeHint();
    op.shape = QTabBar::RoundedNorth;
    p.drawPrimitive(QStyle::PE_FrameTabWidget, op);
}

// ---- OrvPicture ----

// The whole picture of a file, read on a thread of its own; it is taken
// once that thread has ended.
struct OrvPicture::LecturaEntera {
    std::thread hilo;
    QImage imagen;
};

OrvPicture::OrvPicture(QWidget* padre) : QWidget(padre) {}

OrvPicture::~OrvPicture() { OlvideLectura(); }

void OrvPicture::OlvideLectura() {
    if (lectura_ && lectura_->hilo.joinable()) lectura_->hilo.join();
    lectura_.reset();
}

bool OrvPicture::Cargar(const QString& ruta) {
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    QImage img = lector.read();
    if (img.isNull()) {
        Limpiar();
        return false;
    }
    FijarImagen(img);
    ruta_ = ruta;
    return true;
}

bool OrvPicture::CargarAlMostrar(const QString& ruta) {
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    const QSize tamano = lector.size();
    // A picture turned by its own tags is read whole: its parts are not
    // where they are shown.
    if (!lector.canRead() || !tamano.isValid() || tamano.isEmpty() ||
        lector.transformation() != QImageIOHandler::TransformationNone)
        return Cargar(ruta);
    OlvideLectura();
    imagen_ = QImage();
    efectoCache_ = QImage();
    parte_ = QImage();
    parteZona_ = QRect();
    pendiente_ = ruta;
    tamanoPendiente_ = tamano;
    ruta_ = ruta;
    auto lectura = std::make_unique<LecturaEntera>();
    try {
        LecturaEntera* l = lectura.get();
        lectura->hilo = ElSistemaHilos().Arranque([l, ruta] {
            QImageReader entero(ruta);
            entero.setAutoTransform(true);
            l->imagen = entero.read();
        });
        lectura_ = std::move(lectura);
    } catch (const std::system_error&) {
        // No thread to be had: the part shown is read when it is drawn.
    }
    if (modo_ == 3 || modo_ == 1) resize(tamano);
    update();
    return true;
}

// The whole picture of a pending file, read once; a file that no longer
// gives one leaves the view empty.
void OrvPicture::Decodifique() {
    if (pendiente_.isEmpty()) return;
    QImage img;
    if (lectura_) {
        lectura_->hilo.join();
        img = std::move(lectura_->imagen);
        lectura_.reset();
    } else {
        QImageReader lector(pendiente_);
        lector.setAutoTransform(true);
        img = lector.read();
    }
    pendiente_.clear();
    parte_ = QImage();
    parteZona_ = QRect();
    if (img.isNull()) {
        Limpiar();
        return;
    }
    imagen_ = img;
    efectoCache_ = QImage();
    if (img.size() != tamanoPendiente_) {
        if (modo_ == 3 || modo_ == 1) resize(img.size());
        update();
    }
}

QImage OrvPicture::Imagen() const {
    const_cast<OrvPicture*>(this)->Decodifique();
    return imagen_;
}

bool OrvPicture::Vacia() const {
    const_cast<OrvPicture*>(this)->Decodifique();
    return imagen_.isNull();
}

QSize OrvPicture::TamanoNatural() const { return pendiente_.isEmpty() ? imagen_.size() : tamanoPendiente_; }

void OrvPicture::FijarImagen(const QImage& imagen) {
    OlvideLectura();
    pendiente_.clear();
    parte_ = QImage();
    parteZona_ = QRect();
    imagen_ = imagen;
    ruta_.clear();
    efectoCache_ = QImage();
    if ((modo_ == 3 || modo_ == 1) && !imagen_.isNull()) resize(imagen_.size());
    update();
}

void OrvPicture::Limpiar() {
    OlvideLectura();
    pendiente_.clear();
    parte_ = QImage();
    parteZona_ = QRect();
    imagen_ = QImage();
    efectoCache_ = QImage();
    ruta_.clear();
    update();
}

void OrvPicture::FijarModo(int modo) {
    if (modo < 1 || modo > 3) return;
    modo_ = modo;
    if ((modo_ == 3 || modo_ == 1) && !TamanoNatural().isEmpty()) resize(TamanoNatural());
    update();
}

void OrvPicture::FijarEfecto(int efecto) {
    if (efecto < 0 || efecto > MaximoEfecto) efecto = 0;
    if (efecto != efecto_) efectoCache_ = QImage();
    efecto_ = efecto;
    update();
}

QImage OrvPicture::ImagenConEfecto() const {
    const_cast<OrvPicture*>(this)->Decodifique();
    if (efecto_ == 0 || imagen_.isNull()) return imagen_;
    if (efectoCache_.isNull()) const_cast<OrvPicture*>(this)->efectoCache_ = AplicarEfecto(imagen_, efecto_);
    return efectoCache_;
}

QImage OrvPicture::AplicarEfecto(const QImage& imagen, int efecto) {
    if (imagen.isNull() || efecto <= 0 || efecto > MaximoEfecto) return imagen;
    QImage img = imagen.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // Effects 1..27: a few families of per-pixel tones, mirrors and blur.
    if (efecto == 25) return img.mirrored(true, false);
    if (efecto == 26) return img.mirrored(false, true);
    if (efecto == 27) return img.scaled(std::max(1, w / 8), std::max(1, h / 8)).scaled(w, h);
    for (int y = 0; y < h; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = fila[x];
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            const int gris = (r * 11 + g * 16 + b * 5) / 32;
            switch (efecto) {
            case 1: r = g = b = gris; break;                                             // grey
            case 2: r = 255 - r; g = 255 - g; b = 255 - b; break;                        // negative
            case 3: r = std::min(255, gris + 40); g = std::min(255, gris + 20); b = gris; break;  // sepia
            case 4: r = g = b = gris > 127 ? 255 : 0; break;                             // black and white
            case 5: std::swap(r, b); break;
            case 6: std::swap(r, g); break;
            case 7: std::swap(g, b); break;
            case 8: g = b = 0; break;                                                    // red channel
            case 9: r = b = 0; break;
            case 10: r = g = 0; break;
            default: {
                // 11..24: brightness steps down and up.
                const int paso = efecto <= 17 ? -(efecto - 10) * 14 : (efecto - 17) * 14;
                r = qBound(0, r + paso, 255);
                g = qBound(0, g + paso, 255);
                b = qBound(0, b + paso, 255);
            }
            }
            fila[x] = qRgba(r, g, b, qAlpha(c));
        }
    }
    return img;
}

// Effects 0..24 change each pixel by itself alone: a part of the picture
// takes them as the whole would.
static bool EfectoPorPunto(int efecto) { return efecto >= 0 && efecto <= 24; }

// The part of a pending picture in `zona`, read from its file (each pixel
// as the whole read gives it) and drawn; the whole is read right after this
// paint.
void OrvPicture::PinteParte(QPainter& p, const QRect& zona) {
    const QRect r = zona & QRect(QPoint(), tamanoPendiente_);
    if (!parteZona_.contains(r)) {
        QImageReader lector(pendiente_);
        lector.setAutoTransform(true);
        lector.setClipRect(r);
        parte_ = lector.read();
        parteZona_ = parte_.size() == r.size() ? r : QRect();
    }
    if (parteZona_.isEmpty()) {
        Decodifique();
        update();
        return;
    }
    const QRect fuente = r.translated(-parteZona_.topLeft());
    if (efecto_ == 0)
        p.drawImage(r.topLeft(), parte_, fuente);
    else
        p.drawImage(r.topLeft(), AplicarEfecto(parte_.copy(fuente), efecto_));
    if (!leerProgramado_) {
        leerProgramado_ = true;
        QTimer::singleShot(0, this, [this] {
            leerProgramado_ = false;
            Decodifique();
        });
    }
}

void OrvPicture::paintEvent(QPaintEvent* e) {
    if (!pendiente_.isEmpty()) {
        if (!lectura_ && modo_ == 3 && EfectoPorPunto(efecto_) && devicePixelRatioF() == 1.0) {
            QPainter p(this);
            PinteParte(p, e->rect());
            return;
        }
        Decodifique();
    }
    if (imagen_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage img = ImagenConEfecto();
    if (modo_ == 3) {
        p.drawImage(QPoint(0, 0), img);
        return;
    }
    // A picture larger than the view is drawn from a copy smoothed down to
    // the view's size (made once per picture and size), not sampled.
    const QSize destino = (QSizeF(size()) * devicePixelRatio()).toSize();
    if (destino.isEmpty() || (img.width() <= destino.width() && img.height() <= destino.height())) {
        p.drawImage(rect(), img);
        return;
    }
    if (reducida_.size() != destino || reducidaDe_ != img.cacheKey()) {
        reducida_ = img.scaled(destino, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reducidaDe_ = img.cacheKey();
    }
    p.drawImage(rect(), reducida_);
}

}  // namespace orv
