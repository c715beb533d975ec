// SpreadPintura.cpp — painting of the grid: six zones (corner, column
// headers over the frozen and the scrolling columns, row headers, frozen
// data and scrolling data), each clipped to its own area so that scrolled
// columns pass under the frozen ones.  Only the rows and columns in view
// are visited; joined cells are painted once, from their anchor.
#include "Spread.h"

#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// A column or a row that shows on screen, with its place in the viewport. `pos` may lie above or
// left of the area that shows it: a row scrolled part of the way through begins over the headers,
// and the clip of its zone cuts it.
struct Linea {
    int indice;   // column or row
    int pos;      // x or y in the viewport
    int tam;      // width or height
};

const QColor kLineaDatos(212, 212, 212);
const QColor kLineaEncabezado(160, 160, 160);
// The fourth number is the opacity: selection and active row are laid over the cell's own
// background, which stays visible through them.
const QColor kSeleccion(51, 122, 204, 70);
const QColor kFilaActiva(51, 122, 204, 55);
const QColor kFronteraCongelada(96, 96, 96);
const QColor kFueraDeTabla(250, 250, 250);

// A code outside the known ones falls to left and to vertically centred.
Qt::Alignment Alineacion(int h, int v) {
    Qt::Alignment a = h == AlinDerecha ? Qt::AlignRight : (h == AlinCentroH ? Qt::AlignHCenter : Qt::AlignLeft);
    a |= v == AlinArriba ? Qt::AlignTop : (v == AlinAbajo ? Qt::AlignBottom : Qt::AlignVCenter);
    return a;
}

Qt::PenStyle EstiloPluma(int estilo) {
    return estilo == BordeGuiones ? Qt::DashLine : (estilo == BordePuntos ? Qt::DotLine : Qt::SolidLine);
}

}  // namespace

// Lives for one paint event and reads the grid's scroll, selection and focus state directly. It
// holds only references, so the grid and the painter must outlive it.
class PintorSpread {
public:
    PintorSpread(Spread& s, QPainter& p) : s_(s), m_(*s.modelo_), p_(p) {}

    // Only the background fill uses `area`; the zones are worked out from the viewport's size and
    // the scroll position.
    void Pintar(const QRect& area) {
        const int vw = s_.viewport()->width(), vh = s_.viewport()->height();
        const int xRh = s_.AnchoEncabezadoFilas(), yEnc = s_.AltoEncabezados();
        const int xCong = xRh + s_.AnchoCongeladas();
        p_.fillRect(area, kFueraDeTabla);

        std::vector<Linea> filas, encabezados, colsCong, colsDesl, colRh;
        // The first row starts `desplazY_` pixels above the header's foot. With headers 20 high,
        // 30 pixels scrolled and a row of 100, it starts at -10 and its last 70 pixels show.
        for (int r = s_.primeraFila_, y = yEnc - s_.desplazY_; r <= m_.MaxFilas() && y < vh; ++r) {
            const int h = s_.RowHeightPixels(r);
            // Rows and columns of no size are left out of the lists, so the indices may have gaps;
            // they still rise, which Zona relies on when it takes the first and last as limits.
            if (h > 0) filas.push_back({r, y, h});
            y += h;
        }
        for (int i = 0, y = 0; i < m_.FilasEncabezado(); ++i) {
            const int h = s_.RowHeightPixels(FilaEncabezado + i);
            if (h > 0) encabezados.push_back({FilaEncabezado + i, y, h});
            y += h;
        }
        for (int c = 1, x = xRh; c <= s_.colsCongeladas_; ++c) {
            const int w = s_.ColWidthPixels(c);
            if (w > 0) colsCong.push_back({c, x, w});
            x += w;
        }
        for (int c = s_.primeraCol_, x = xCong; c <= m_.MaxCols() && x < vw; ++c) {
            const int w = s_.ColWidthPixels(c);
            if (w > 0) colsDesl.push_back({c, x, w});
            x += w;
        }
        // With the row headers hidden the list stays empty, and Zona returns at once for both
        // zones that use it.
        if (xRh > 0) colRh.push_back({0, 0, xRh});

        // Data zones take one pixel more at the left and the top, so that a
        // border on the first column's left edge shows over the header line.
        Zona(QRect(xCong - 1, yEnc - 1, vw - xCong + 1, vh - yEnc + 1), colsDesl, filas);
        Zona(QRect(xRh - 1, yEnc - 1, xCong - xRh + 1, vh - yEnc + 1), colsCong, filas);
        Zona(QRect(xCong, 0, vw - xCong, yEnc), colsDesl, encabezados);
        Zona(QRect(xRh, 0, xCong - xRh, yEnc), colsCong, encabezados);
        Zona(QRect(0, yEnc, xRh, vh - yEnc), colRh, filas);
        Zona(QRect(0, 0, xRh, yEnc), colRh, encabezados);

        // Drawn after the zones, whose clips would cut it, and only down to the foot of the last
        // row in view, or of the headers when no row shows.
        if (s_.colsCongeladas_ > 0 && !colsCong.empty()) {
            int fin = yEnc;
            if (!filas.empty()) fin = filas.back().pos + filas.back().tam;
            p_.setPen(QPen(kFronteraCongelada, 2));
            p_.drawLine(QPoint(xCong - 1, 0), QPoint(xCong - 1, std::min(fin, vh)));
        }
        CeldaActiva(xRh, xCong, yEnc);
    }

private:
    // A single cell or a whole joined cell. The rectangle is the full one, even where part of it
    // lies outside the zone.
    struct Caja {
        int col, fila, nCols, nFilas;
        QRect r;
    };

    // Works in two passes: all the cells first, then all the borders. A border lies on the pixels
    // two cells share, so the background of the next cell would cover it if both were painted cell
    // by cell.
    void Zona(const QRect& clip, const std::vector<Linea>& cols, const std::vector<Linea>& filas) {
        if (clip.isEmpty() || cols.empty() || filas.empty()) return;
        p_.save();
        p_.setClipRect(clip);
        const int cMin = cols.front().indice, cMax = cols.back().indice;
        const int fMin = filas.front().indice, fMax = filas.back().indice;
        std::vector<Union> cercanas;
        for (const Union& u : m_.Uniones())
            if (u.col <= cMax && u.col + u.nCols - 1 >= cMin && u.fila <= fMax && u.fila + u.nFilas - 1 >= fMin)
                cercanas.push_back(u);
        // Marks are kept per zone: a joined cell that crosses the frozen limit is painted once in
        // each zone, and each clip keeps its own part.
        std::vector<char> pintada(cercanas.size(), 0);
        std::vector<Caja> cajas;
        cajas.reserve(cols.size() * filas.size());
        for (const Linea& f : filas) {
            for (const Linea& c : cols) {
                size_t iu = 0;
                for (; iu < cercanas.size(); ++iu)
                    if (cercanas[iu].Contiene(c.indice, f.indice)) break;
                if (iu < cercanas.size()) {
                    if (pintada[iu]) continue;
                    pintada[iu] = 1;
                    const Union& u = cercanas[iu];
                    int w = 0, h = 0;
                    // The size adds up all the columns and rows joined, also those scrolled out of
                    // view, so that the text keeps its place in the whole rectangle while the grid
                    // scrolls.
                    for (int k = u.col; k < u.col + u.nCols; ++k) w += s_.ColWidthPixels(k);
                    for (int k = u.fila; k < u.fila + u.nFilas; ++k) h += s_.RowHeightPixels(k);
                    cajas.push_back({u.col, u.fila, u.nCols, u.nFilas,
                                     QRect(s_.XColumna(u.col), s_.YFila(u.fila), w, h)});
                } else {
                    cajas.push_back({c.indice, f.indice, 1, 1, QRect(c.pos, f.pos, c.tam, f.tam)});
                }
            }
        }
        for (const Caja& k : cajas) Celda(k);
        for (const Caja& k : cajas) Bordes(k);
        p_.restore();
    }

    // `Todas` as the first column or row leaves that direction unlimited; otherwise the first must
    // not be greater than the last.
    bool EnSeleccion(int c, int f) const {
        if (!s_.haySeleccion_) return false;
        const bool enCols = s_.selC1_ == Todas || (c >= s_.selC1_ && c <= s_.selC2_);
        const bool enFilas = s_.selF1_ == Todas || (f >= s_.selF1_ && f <= s_.selF2_);
        return enCols && enFilas;
    }

    // Paints from back to front: background, highlight, grid lines, picture, then check box or
    // text. Each attribute is asked for on its own, because a format carries only what was set on
    // it.
    void Celda(const Caja& k) {
        const int c = k.col, f = k.fila;
        const bool encabezado = f < 1 || c == 0;
        const QRect& r = k.r;
        p_.fillRect(r, m_.Fuente(c, f, AtrFondo).fondo);
        if (!encabezado) {
            if (EnSeleccion(c, f)) p_.fillRect(r, kSeleccion);
            else if ((s_.modo_ == 2 || s_.modo_ == 3) && f == s_.activaFila_) p_.fillRect(r, kFilaActiva);
        }
        p_.setPen(encabezado ? kLineaEncabezado : kLineaDatos);
        // Just the right and bottom lines are drawn; the left and top ones belong to the
        // neighbours, which keeps a single line between two cells.
        p_.drawLine(r.topRight(), r.bottomRight());
        p_.drawLine(r.bottomLeft(), r.bottomRight());

        // The 3 and 4 pixels at the sides are counted in `kMargenTexto`, which adds one for
        // rounding, so they must change together. A column 80 wide leaves 73 pixels here and wraps
        // its text at 72.
        const QRect dentro = r.adjusted(3, 1, -4, -2);
        const QSize caja = r.adjusted(2, 2, -3, -3).size();
        const QImage img = m_.ImagenParaDibujar(c, f, caja, p_.device()->devicePixelRatioF());
        if (!img.isNull()) {
            // The picture grows or shrinks to the box without losing its proportions: 200 by 100
            // in a box of 50 by 50 becomes 50 by 25.
            QSize t = img.size().scaled(caja, Qt::KeepAspectRatio);
            QRect destino(QPoint(0, 0), t);
            destino.moveCenter(r.center());
            p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p_.drawImage(destino, img);
        }
        const TipoCelda tipo = encabezado ? TipoCelda::Texto : m_.Tipo(c, f);
        if (tipo == TipoCelda::Imagen) return;
        if (tipo == TipoCelda::Casilla) {
            QStyleOptionButton op;
            op.initFrom(s_.viewport());
            // At most 16 pixels, less in a small cell: a row 18 high gives a box of 14.
            const int lado = std::min({16, r.height() - 4, r.width() - 4});
            op.rect = QRect(0, 0, lado, lado);
            op.rect.moveCenter(r.center());
            op.state = QStyle::State_Enabled |
                       (m_.TextoMostrado(c, f) == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
            s_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &op, &p_, s_.viewport());
            return;
        }
        QRect zonaTexto = dentro;
        if (tipo == TipoCelda::Lista && c == s_.activaCol_ && f == s_.activaFila_ && s_.Editable(c, f)) {
            const QRect boton(r.right() - 15, r.top() + 1, 15, r.height() - 2);
            QStyleOption op;
            op.initFrom(s_.viewport());
            op.rect = boton;
            s_.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &op, &p_, s_.viewport());
            // The text gives way to the arrow, so it may shift or be cut while the cell is active.
            zonaTexto.setRight(boton.left() - 2);
        }
        // A column that wraps shows its text on the lines it wraps to.
        const QString texto =
            !encabezado && s_.ColWrapWidth(c) > 0 ? s_.LineasMostradas(c, f).join(QLatin1Char('\n')) : m_.TextoMostrado(c, f);
        if (texto.isEmpty()) return;
        QColor color = m_.Fuente(c, f, AtrColorTexto).colorTexto;
        if (tipo == TipoCelda::Numero && m_.Fuente(c, f, AtrTipo).numero.negativoRojo) {
            double v = 0;
            // A cell whose value cannot be read as a number keeps its ordinary colour.
            if (s_.GetFloat(c, f, &v) && v < 0) color = QColor(255, 0, 0);
        }
        // Must come before the line spacing is measured below, which uses the painter's current
        // font.
        p_.setFont(s_.CellFont(c, f));
        p_.setPen(color);
        const Formato& al = m_.Fuente(c, f, AtrAlinH);
        const int alH = al.alinH;
        const int alV = m_.Fuente(c, f, AtrAlinV).alinV;
        // Header texts wrap where the cell has room for more than one line;
        // a line feed in the text always starts a new line.
        const bool envolver = encabezado && zonaTexto.height() >= 2 * p_.fontMetrics().lineSpacing();
        // Data cells get no word wrap here: their lines come already broken from LineasMostradas,
        // the same ones AjusteAltosFilas counts, so text and row height agree.
        p_.drawText(zonaTexto, Alineacion(alH, alV) | (envolver ? Qt::TextWordWrap : 0), texto);
    }

    // Of two borders on one edge the later one wins.
    Borde Lado(int c, int f, int lado) const {
        // A neighbour beyond the grid's edge gives an empty border with stamp 0, which loses to
        // any border that was set.
        if (!m_.CeldaValida(c, f)) return {};
        return m_.Fuente(c, f, AtributoDeLado(lado)).bordes[lado];
    }
    // Returns one of its arguments, often a temporary, so the result must be copied within the
    // same statement, as the callers do. On equal stamps the first wins.
    static const Borde& Ultimo(const Borde& a, const Borde& b) { return a.orden >= b.orden ? a : b; }

    void Linea_(const Borde& b, QPoint a, QPoint z) {
        // Stamp 0 means never set. A border removed later carries a higher stamp, so it wins over
        // the neighbour's older one and nothing is drawn on the edge.
        if (b.orden == 0 || b.estilo == SinBorde) return;
        p_.setPen(QPen(b.color, 1, EstiloPluma(b.estilo)));
        p_.drawLine(a, z);
    }

    // Each edge is settled between the cell's own side and the facing side of its neighbour. For a
    // joined cell the sides are read at its first row, and the top and bottom at its first column.
    void Bordes(const Caja& k) {
        const int c0 = k.col, f0 = k.fila, c1 = k.col + k.nCols - 1, f1 = k.fila + k.nFilas - 1;
        const QRect& r = k.r;
        Borde izq = Ultimo(Lado(c0, f0, LadoIzq), Lado(c0 - 1, f0, LadoDer));
        Borde der = Ultimo(Lado(c1, f0, LadoDer), Lado(c1 + 1, f0, LadoIzq));
        Borde sup = Lado(c0, f0, LadoSup);
        // Row 1 does not look at the row above, since the headers are numbered apart from the data
        // rows.
        if (f0 > 1) sup = Ultimo(sup, Lado(c0, f0 - 1, LadoInf));
        Borde inf = Ultimo(Lado(c0, f1, LadoInf), Lado(c0, f1 + 1, LadoSup));
        if (c0 >= 1) {
            // The outline of a whole column counts only at the top of row 1 and at the bottom of
            // the last row; the cells between ignore it.
            const Borde contorno = Lado(c0, f0, LadoContorno);
            if (f0 == 1) sup = Ultimo(sup, contorno);
            if (f1 == m_.MaxFilas()) inf = Ultimo(inf, Lado(c0, f1, LadoContorno));
        }
        // Left and top fall one pixel outside the rectangle, on the neighbour's grid line. A cell
        // at x 100, 50 wide, has its edges at 99 and 149, so both cells of a shared edge draw on
        // the same pixels.
        const int x0 = r.left() - 1, x1 = r.right(), y0 = r.top() - 1, y1 = r.bottom();
        Linea_(izq, {x0, y0}, {x0, y1});
        Linea_(der, {x1, y0}, {x1, y1});
        Linea_(sup, {x0, y0}, {x1, y0});
        Linea_(inf, {x0, y1}, {x1, y1});
    }

    void CeldaActiva(int xRh, int xCong, int yEnc) {
        if (m_.MaxFilas() < 1 || m_.MaxCols() < 1) return;
        if (s_.modo_ == 2 || s_.modo_ == 3) return;   // the row is highlighted instead
        // Without focus the heavy frame (2) becomes the dotted one (1), while 0 still shows
        // nothing.
        const int estilo = s_.tieneFoco_ ? s_.resalte_ : std::min(s_.resalte_, 1);
        if (estilo == 0) return;
        const QRect r = s_.CellRect(s_.activaCol_, s_.activaFila_);
        if (r.isEmpty()) return;
        p_.save();
        QRect clip = s_.viewport()->rect();
        clip.setTop(yEnc);
        // A scrolling cell's frame is cut at the frozen columns, and a frozen cell's at the row
        // headers.
        clip.setLeft(s_.activaCol_ > s_.colsCongeladas_ ? xCong : xRh);
        p_.setClipRect(clip);
        p_.setBrush(Qt::NoBrush);
        if (estilo == 2) {
            p_.setPen(QPen(QColor(0, 0, 0), 2));
            // Drawn inwards by one pixel, because a pen 2 wide spreads to both sides of its line.
            p_.drawRect(r.adjusted(1, 1, -1, -1));
        } else {
            p_.setPen(QPen(QColor(80, 80, 80), 1, Qt::DotLine));
            p_.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p_.restore();
    }

    Spread& s_;
    const ModeloSpread& m_;
    QPainter& p_;
};

void Spread::paintEvent(QPaintEvent* e) {
    // The painter opens on the viewport, the widget that shows a scroll area's content, and not on
    // the grid itself.
    QPainter p(viewport());
    PintorSpread(*this, p).Pintar(e->rect());
}

}  // namespace orv
