// Iconos.cpp — tool pictures and artwork painted with QPainter.
#include "Iconos.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace orv {

namespace {

// Tool ids become icons here, each painted by code instead of loaded from an image. An id is first
// matched to a figure. The returned icon then carries only a function that paints that figure, and
// the function runs when something first asks the icon for a picture or a size. The result is kept
// inside the icon's engine and serves the later requests. The program's own artwork can be painted
// at a requested size, and a 64 by 64 version of it serves, equally deferred, as the program icon.
enum class Figura { Carpeta, Nuevo, Editar, Analisis, Tanque, Lista, Pieza, Conexion, Reparar, Respaldar, Ayuda,
                    Manual, Ejemplos, Explorador, Ninguna };

// The suffix tests come first, so an id ending in _Abrir, _Nuevo or _Modificar gets its figure
// whatever its prefix. The remaining ids must match exactly, case included. An unmatched id gives
// Ninguna, which IconoHerramienta turns into a null icon.
Figura FiguraDe(const QString& id) {
    if (id.endsWith(QLatin1String("_Abrir"))) return Figura::Carpeta;
    if (id.endsWith(QLatin1String("_Nuevo"))) return Figura::Nuevo;
    if (id.endsWith(QLatin1String("_Modificar"))) return Figura::Editar;
    if (id == QLatin1String("ID_M2_AnalisisRed") || id == QLatin1String("ID_A_Analisis")) return Figura::Analisis;
    if (id == QLatin1String("ID_M2_TanqueH")) return Figura::Tanque;
    if (id == QLatin1String("ID_M2_Computos")) return Figura::Lista;
    if (id == QLatin1String("ID_M3_Piezas")) return Figura::Pieza;
    if (id == QLatin1String("ID_M3_Conexiones")) return Figura::Conexion;
    if (id == QLatin1String("ID_M5_Reparar")) return Figura::Reparar;
    if (id == QLatin1String("ID_M5_Respaldar")) return Figura::Respaldar;
    if (id == QLatin1String("ID_TemasAyuda")) return Figura::Ayuda;
    if (id == QLatin1String("ID_Manual")) return Figura::Manual;
    if (id == QLatin1String("ID_Ejemplos")) return Figura::Ejemplos;
    if (id == QLatin1String("ID_Explorador")) return Figura::Explorador;
    return Figura::Ninguna;
}

// Coordinates are fixed for a 32 by 32 canvas, with no scaling to the painter's device. The darker
// outline and the vertical gradient set here are the starting state of every figure, and a case
// replaces them where it needs others. Pen, brush and font are left changed on return, so a caller
// that paints afterwards must set its own.
void Dibuje(QPainter& p, Figura f, const QColor& base) {
    const QColor oscuro = base.darker(160);
    p.setPen(QPen(oscuro, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base);
    p.setBrush(g);
    switch (f) {
    case Figura::Carpeta:
    case Figura::Explorador: {
        QPainterPath c;
        c.moveTo(3, 8); c.lineTo(12, 8); c.lineTo(14, 11); c.lineTo(29, 11); c.lineTo(29, 27); c.lineTo(3, 27);
        c.closeSubpath();
        p.setBrush(QColor(250, 200, 80));
        p.setPen(QPen(QColor(160, 110, 20), 1.4));
        p.drawPath(c);
        if (f == Figura::Explorador) {
            p.setBrush(Qt::white);
            p.setPen(QPen(oscuro, 2));
            p.drawEllipse(QPointF(17, 19), 5, 5);
            p.drawLine(QPointF(21, 23), QPointF(27, 29));
        } else {
            // The folder body switched the brush to yellow, so the gradient is put back for the
            // label. This patch is the part of an open-folder picture that shows the tool's base
            // colour.
            p.setBrush(g);
            p.drawRoundedRect(QRectF(10, 15, 14, 8), 2, 2);
        }
        break;
    }
    case Figura::Nuevo:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 17, 25));
        p.setPen(QPen(base, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 19), QPointF(22, 29));
        p.drawLine(QPointF(17, 24), QPointF(27, 24));
        break;
    case Figura::Editar:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 4, 18, 24));
        p.setBrush(QColor(240, 160, 40));
        // The pencil is drawn around its own origin, moved to (20, 17) and turned 45 degrees. Save
        // and restore keep that transform from reaching whatever is painted next, such as the
        // badge in DibujoHerramienta.
        p.save();
        p.translate(20, 17);
        p.rotate(45);
        p.drawRect(QRectF(-3, -12, 6, 20));
        p.restore();
        break;
    case Figura::Analisis:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setPen(QPen(base, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 24), QPointF(12, 15), QPointF(18, 19), QPointF(26, 8)}));
        break;
    case Figura::Tanque:
        p.drawRoundedRect(QRectF(7, 4, 18, 24), 8, 5);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(10, 17), QPointF(22, 17));
        break;
    case Figura::Lista:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 20, 26));
        p.setPen(QPen(base, 2));
        // The four text lines fall at y = 9, 14, 19 and 24, inside the sheet that runs from 3 to
        // 29.
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(10, 9 + i * 5), QPointF(22, 9 + i * 5));
        break;
    case Figura::Pieza: {
        QPainterPath gota;
        gota.moveTo(16, 3);
        gota.cubicTo(22, 12, 26, 17, 26, 21);
        // The ellipse is centred on (16, 20). Starting at angle 0, its right end, and sweeping
        // -180 degrees goes clockwise through the bottom to the left end, which gives the drop its
        // round base. A positive sweep would cross the top instead.
        gota.arcTo(QRectF(6, 11, 20, 18), 0, -180);
        gota.cubicTo(6, 17, 10, 12, 16, 3);
        p.drawPath(gota);
        break;
    }
    case Figura::Conexion: {
        QPainterPath codo;
        codo.moveTo(4, 10); codo.lineTo(18, 10); codo.quadTo(24, 10, 24, 16); codo.lineTo(24, 29); codo.lineTo(16, 29);
        codo.lineTo(16, 18); codo.lineTo(4, 18); codo.closeSubpath();
        p.drawPath(codo);
        break;
    }
    case Figura::Reparar:
        p.save();
        // With the origin at the centre of the canvas, the spanner is drawn upright and then
        // tilted. Its head at (0, -8) lands near (10.3, 10.3), towards the upper left.
        p.translate(16, 16);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-3, -4, 6, 18), 2, 2);
        p.drawEllipse(QPointF(0, -8), 7, 7);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-2.5, -15, 5, 7));
        p.restore();
        break;
    case Figura::Respaldar:
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case Figura::Ayuda:
    case Figura::Ejemplos: {
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont fuente(QStringLiteral("Sans"));
        fuente.setBold(true);
        // A size in pixels, not points, keeps the letter in proportion to the 26-pixel circle on
        // any screen resolution.
        fuente.setPixelSize(19);
        p.setFont(fuente);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, f == Figura::Ayuda ? QStringLiteral("?") : QStringLiteral("E"));
        break;
    }
    case Figura::Manual:
        p.drawRect(QRectF(7, 3, 19, 26));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 7, 13, 6));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(10, 22), QPointF(23, 22));
        break;
    case Figura::Ninguna:
        break;
    }
}

// An icon drawn the first time something asks for it, and from then on the
// icon of that picture as any other: the tools the first frame does not show
// (those of the other mode, the menus' entries) are not drawn before it.
class IconoAlPedir final : public QIconEngine {
public:
    // Only stores the function; no painting happens until a request reaches Icono().
    explicit IconoAlPedir(std::function<QPixmap()> dibujo) : dibujo_(std::move(dibujo)) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State estado) override {
        Icono().paint(p, r, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override {
        return Icono().pixmap(tamano, modo, estado);
    }
    QPixmap scaledPixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado, qreal escala) override {
        // Qt gives the size in device pixels, while this QIcon::pixmap overload expects the
        // logical size plus the ratio. A request for 64 by 64 at scale 2 is therefore passed on as
        // 32 by 32 at ratio 2.
        return Icono().pixmap(tamano / escala, escala, modo, estado);
    }
    QSize actualSize(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override {
        return Icono().actualSize(tamano, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override {
        return Icono().availableSizes(modo, estado);
    }
    // Answered without calling Icono(), so testing an icon for null does not force the drawing.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("IconoAlPedir"); }
    // A copy made before the first drawing holds an empty icon_ and paints its own picture later;
    // one made afterwards shares the finished icon.
    QIconEngine* clone() const override { return new IconoAlPedir(*this); }

private:
    QIcon& Icono() {
        // The null test is the "not drawn yet" mark, so no separate flag is needed. The drawing
        // function must return a non-null pixmap, or it would run again on every request.
        if (icono_.isNull()) icono_ = QIcon(dibujo_());
        return icono_;
    }
    std::function<QPixmap()> dibujo_;
    QIcon icono_;
};

// The prefix ID_A_ selects teal and the corner badge; other ids start from blue. The figure tests
// come later and win over the prefix, so repair and backup are grey and the help figures are
// orange-red in either case.
QPixmap DibujoHerramienta(Figura f, const QString& id) {
    const bool acueducto = id.startsWith(QLatin1String("ID_A_"));
    QColor base = acueducto ? QColor(0, 140, 130) : QColor(30, 100, 185);
    if (f == Figura::Reparar || f == Figura::Respaldar) base = QColor(110, 110, 125);
    if (f == Figura::Ayuda || f == Figura::Manual || f == Figura::Ejemplos) base = QColor(200, 70, 40);
    QPixmap pm(32, 32);
    // A new pixmap has undefined contents, so it must be cleared before painting; the uncovered
    // parts then stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Dibuje(p, f, base);
    // Painted after the figure so that the badge lies on top of it. It covers the upper left 12 by
    // 12 pixels.
    if (acueducto) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 110, 100));
        p.drawEllipse(QRectF(0, 0, 12, 12));
        p.setPen(Qt::white);
        QFont fuente(QStringLiteral("Sans"));
        fuente.setBold(true);
        fuente.setPixelSize(9);
        p.setFont(fuente);
        p.drawText(QRectF(0, 0, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
    }
    // Painting must end before the pixmap is handed over, because a pixmap should not be copied or
    // returned with a painter still active on it.
    p.end();
    return pm;
}

}  // namespace

QIcon IconoHerramienta(const QString& id) {
    const Figura f = FiguraDe(id);
    if (f == Figura::Ninguna) return QIcon();
    // The lambda copies f and id because it runs long after this call has returned. The QIcon
    // takes ownership of the engine.
    return QIcon(new IconoAlPedir([f, id] { return DibujoHerramienta(f, id); }));
}

// Positions, line widths and text follow the requested size, so the same drawing serves the small
// icon and larger artwork. The pixmap is at least 1 by 1, since a painter cannot open on an empty
// one.
QPixmap ArtePrograma(int ancho, int alto) {
    QPixmap pm(std::max(1, ancho), std::max(1, alto));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, alto);
    cielo.setColorAt(0, QColor(12, 52, 110));
    cielo.setColorAt(1, QColor(40, 130, 190));
    p.fillRect(pm.rect(), cielo);
    // A riser with branches and drops.
    p.setPen(QPen(QColor(210, 230, 245), alto / 30.0 + 1, Qt::SolidLine, Qt::RoundCap));
    const double x0 = ancho * 0.22;
    p.drawLine(QPointF(x0, alto * 0.9), QPointF(x0, alto * 0.15));
    for (int i = 0; i < 3; ++i) {
        // The branches leave the riser at 25 %, 47 % and 69 % of the height; for a height of 64
        // that is about 16, 30 and 44.
        const double y = alto * (0.25 + 0.22 * i);
        p.drawLine(QPointF(x0, y), QPointF(ancho * 0.82, y));
        p.setBrush(QColor(150, 215, 255));
        p.drawEllipse(QPointF(ancho * 0.82, y), alto / 28.0 + 2, alto / 28.0 + 2);
    }
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    // Integer division: a height of 64 gives 9 pixels, and anything under 56 falls back to the
    // minimum of 8.
    f.setPixelSize(std::max(8, alto / 7));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, alto * 0.78, ancho, alto * 0.2), Qt::AlignCenter, QStringLiteral("Orv-Miravel"));
    p.end();
    return pm;
}

QIcon IconoPrograma() {
    return QIcon(new IconoAlPedir([] { return ArtePrograma(64, 64); }));
}

}  // namespace orv
