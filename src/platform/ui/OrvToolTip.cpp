// OrvToolTip.cpp — styled tips with title and text.
#include "OrvToolTip.h"

#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

// Shows a styled tip window for registered controls in place of Qt's own. AgregarHerramienta
// records a control's text and installs this object as its event filter; eventFilter then turns
// the control's tooltip event into Mostrar, and a press, a key, leaving or hiding into Ocultar. A
// single window, built on first use, serves all the controls and is refilled and restyled at each
// showing.
OrvToolTip::OrvToolTip(QWidget* pantalla) : QObject(pantalla) {}

// The tip window has no parent widget, so Qt would not delete it along with this object.
OrvToolTip::~OrvToolTip() {
    if (ventana_) delete ventana_.data();
}

// Registering a control again replaces its entry, because RegistroDe stops at the first match and
// a second one would never be seen. A tip already on screen keeps its old text until the next
// showing.
void OrvToolTip::AgregarHerramienta(QWidget* control, const QString& texto, const QString& titulo, int bandera) {
    if (!control) return;
    for (Registro& r : registros_) {
        if (r.Control == control) {
            r.Texto = texto;
            r.Titulo = titulo;
            r.Bandera = bandera;
            return;
        }
    }
    registros_.push_back({control, texto, titulo, bandera});
    control->installEventFilter(this);
}

void OrvToolTip::LimpiarHerramientas() {
    // The filters come off before the list is cleared, as the list is what tells which controls
    // carry one.
    for (Registro& r : registros_) {
        if (r.Control) r.Control->removeEventFilter(this);
    }
    registros_.clear();
    Ocultar();
}

// The pointer leads into registros_, so it must not be kept across a change to the list.
const OrvToolTip::Registro* OrvToolTip::RegistroDe(const QWidget* control) const {
    for (const Registro& r : registros_) {
        if (r.Control == control) return &r;
    }
    return nullptr;
}

QWidget* OrvToolTip::Ventana() const { return ventana_.data(); }

void OrvToolTip::Mostrar(QWidget* control, const QPoint& global) {
    const Registro* r = RegistroDe(control);
    if (!r) return;
    if (!ventana_) {
        auto* v = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        v->setAttribute(Qt::WA_TranslucentBackground);
        etiqueta_ = new QLabel(v);
        etiqueta_->setTextFormat(Qt::RichText);
        etiqueta_->setWordWrap(false);
        auto* lay = new QVBoxLayout(v);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(etiqueta_);
        ventana_ = v;
    }
    QString html;
    if (!r->Titulo.isEmpty()) html += QStringLiteral("<b>%1</b><br>").arg(r->Titulo.toHtmlEscaped());
    // Escaping comes before the line breaks are put in; the other way round, the <br> tags would
    // show as text.
    html += r->Texto.trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    etiqueta_->setText(html);
    QFont f = etiqueta_->font();
    f.setPointSize(TamanoLetra);
    etiqueta_->setFont(f);
    etiqueta_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3;"
                                            " border-radius: %4px; padding: 5px 8px; }")
                                 .arg(ColorLetra.name(), ColorFondo.name(), ColorLetra.name())
                                 .arg(Estilo == 0 ? 0 : 8));
    // The size has to be settled first, since centring and the screen limits below use the
    // window's width and height.
    ventana_->adjustSize();
    QPoint p = global + QPoint(2, 20);
    // Centred tips ignore the pointer: under a control 100 wide, a tip 60 wide starts 20 in from
    // its left edge, 4 below its bottom.
    if (Centrado) {
        const QPoint abajo = control->mapToGlobal(QPoint(control->width() / 2, control->height() + 4));
        p = QPoint(abajo.x() - ventana_->width() / 2, abajo.y());
    }
    if (QScreen* s = control->screen()) {
        const QRect g = s->availableGeometry();
        // qMax keeps the upper bound from falling below the lower one, so a tip wider than the
        // screen starts at its left edge.
        p.setX(qBound(g.left(), p.x(), qMax(g.left(), g.right() - ventana_->width())));
        p.setY(qBound(g.top(), p.y(), qMax(g.top(), g.bottom() - ventana_->height())));
    }
    ventana_->move(p);
    ventana_->show();
    ventana_->raise();
}

void OrvToolTip::Ocultar() {
    if (ventana_) ventana_->hide();
}

bool OrvToolTip::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    switch (e->type()) {
    case QEvent::ToolTip:
        if (w && RegistroDe(w)) {
            Mostrar(w, static_cast<QHelpEvent*>(e)->globalPos());
            // Consuming the event keeps the control from showing its own tooltip as well.
            return true;
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
    case QEvent::KeyPress:
        Ocultar();
        break;
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

}  // namespace orv
