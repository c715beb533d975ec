// SpreadEnvoltura.cpp — columns whose texts wrap onto lines, and the rows
// that grow for them: a text too long for any width the window can give
// (a town node's label, the list of the tramos that meet at a node) is
// read whole in its cell.
#include "Spread.h"

#include "ModeloSpread.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The room the painter gives a cell's text: 3 pixels left, 4 right, and one
// for the rounding of the advances.
constexpr int kMargenTexto = 8;
// Above and below the lines, and the row's own line.
constexpr int kMargenAlto = 4;

}  // namespace

void Spread::SetColWrapsText(int col, int anchoMaximo) {
    if (col < 0) return;
    if (envolver_.size() <= static_cast<size_t>(col)) envolver_.resize(static_cast<size_t>(col) + 1, 0);
    envolver_[static_cast<size_t>(col)] = std::max(0, anchoMaximo);
    Refrescar();
}

int Spread::ColWrapWidth(int col) const {
    return col >= 0 && static_cast<size_t>(col) < envolver_.size() ? envolver_[static_cast<size_t>(col)] : 0;
}

QStringList Spread::LineasMostradas(int col, int fila) const {
    const QStringList parrafos = modelo_->TextoMostrado(col, fila).split(QLatin1Char('\n'));
    if (fila < 1 || ColWrapWidth(col) <= 0) return parrafos;
    const qreal ancho = std::max(1, ColWidthPixels(col) - kMargenTexto);
    const QFont fuente = CellFont(col, fila);
    const QFontMetricsF fm(fuente);
    QStringList lineas;
    for (const QString& p : parrafos) {
        if (fm.horizontalAdvance(p) <= ancho) {
            lineas << p;
            continue;
        }
        QTextLayout capa(p, fuente);
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        capa.setTextOption(opcion);
        capa.beginLayout();
        for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
            l.setLineWidth(ancho);
            QString t = p.mid(l.textStart(), l.textLength());
            while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
            // A piece the layout could not bring under the width (a single
            // character wider than the column) still shows on a line of its own.
            lineas << t;
        }
        capa.endLayout();
    }
    return lineas;
}

void Spread::AjusteAltosFilas() {
    std::vector<int> columnas;
    for (int c = 1; c <= MaxCols(); ++c)
        if (ColWrapWidth(c) > 0 && !ColHidden(c)) columnas.push_back(c);
    const double base = modelo_->AltoPorDefecto();
    for (int f = 1; f <= MaxRows(); ++f) {
        double px = 0;
        for (int c : columnas) {
            const qsizetype n = LineasMostradas(c, f).size();
            if (n > 1) px = std::max(px, std::ceil(n * QFontMetricsF(CellFont(c, f)).lineSpacing()) + kMargenAlto);
        }
        // The model keeps heights in points.
        const double alto = px > 0 ? std::min(1000.0, std::max(base, std::ceil(px) * 72.0 / dpiY_ + 0.01)) : base;
        if (alto != modelo_->AltoFila(f)) modelo_->FijarAltoFila(f, alto);
    }
    Refrescar();
}

}  // namespace orv
