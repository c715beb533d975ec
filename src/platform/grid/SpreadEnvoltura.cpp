// SpreadEnvoltura.cpp — columns whose texts wrap onto lines, and the rows
// that grow for them: a text too long for any width the window can give
// (a town node's label, the list of the tramos that meet at a node) is
// read whole in its cell, scrolled through when its row is taller than
// the view.
#include "Spread.h"

#include "ModeloSpread.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

QStringList LineasEnvueltas(const QString& texto, const QFont& fuente, qreal ancho) {
    const QFontMetricsF fm(fuente);
    QStringList lineas;
    for (const QString& p : texto.split(QLatin1Char('\n'))) {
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

QStringList Spread::LineasMostradas(int col, int fila) const {
    const QString texto = modelo_->TextoMostrado(col, fila);
    if (fila < 1 || ColWrapWidth(col) <= 0) return texto.split(QLatin1Char('\n'));
    return LineasEnvueltas(texto, CellFont(col, fila), std::max(1, ColWidthPixels(col) - kMargenTexto));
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
        const double alto = px > 0 ? std::min(AltoMaximoFilaGrid, std::max(base, std::ceil(px) * 72.0 / dpiY_ + 0.01)) : base;
        if (alto != modelo_->AltoFila(f)) modelo_->FijarAltoFila(f, alto);
    }
    Refrescar();
}

void Spread::MidaFilasAltas(int altoVista) {
    filasAltas_.clear();
    altoVista_ = std::max(0, altoVista);
    pasoAlto_ = std::max(1, static_cast<int>(std::lround(modelo_->AltoPorDefecto() * dpiY_ / 72.0)));
    // Only a row with a height of its own can be taller than the view (an
    // ordinary row taller than the whole view leaves nothing to scroll to).
    if (altoVista_ <= pasoAlto_) return;
    for (const auto& [fila, alto] : modelo_->AltosPropios()) {
        if (fila < 1 || fila > MaxRows()) continue;
        const int px = RowHeightPixels(fila);
        if (px > altoVista_) filasAltas_.push_back({fila, (px - altoVista_ + pasoAlto_ - 1) / pasoAlto_});
    }
}

bool Spread::CabeSinBarras(const QSize& vista) const {
    long long w = 0;
    for (int c = 0; c <= MaxCols() && w <= vista.width(); ++c) w += ColWidthPixels(c);
    if (w > vista.width()) return false;
    long long h = AltoEncabezados();
    if (modelo_->AltosUniformes()) return h + static_cast<long long>(MaxRows()) * RowHeightPixels(1) <= vista.height();
    for (int f = 1; f <= MaxRows() && h <= vista.height(); ++f) h += RowHeightPixels(f);
    return h <= vista.height();
}

int Spread::PasoDeFila(int fila) const {
    int paso = fila - 1;
    for (const FilaAlta& a : filasAltas_) {
        if (a.fila >= fila) break;
        paso += a.pasos;
    }
    return paso;
}

int Spread::PasosDentro(int fila) const {
    const auto a = std::lower_bound(filasAltas_.begin(), filasAltas_.end(), fila,
                                    [](const FilaAlta& x, int f) { return x.fila < f; });
    return a != filasAltas_.end() && a->fila == fila ? a->pasos : 0;
}

void Spread::FilaDePaso(int paso, int* fila, int* desplazamiento) const {
    int antes = 0;   // steps of the tall rows above
    for (const FilaAlta& a : filasAltas_) {
        const int inicio = a.fila - 1 + antes;
        if (paso < inicio) break;
        if (paso <= inicio + a.pasos) {
            *fila = a.fila;
            // The last step shows the row's foot at the view's foot.
            *desplazamiento = std::min((paso - inicio) * pasoAlto_, RowHeightPixels(a.fila) - altoVista_);
            return;
        }
        antes += a.pasos;
    }
    *fila = paso - antes + 1;
    *desplazamiento = 0;
}

void Spread::TomePaso(int paso) { FilaDePaso(paso, &primeraFila_, &desplazY_); }

long long Spread::YDePaso(int paso) const {
    int fila = 1, desplazamiento = 0;
    FilaDePaso(paso, &fila, &desplazamiento);
    long long y = desplazamiento;
    if (modelo_->AltosUniformes()) return y + static_cast<long long>(fila - 1) * RowHeightPixels(1);
    for (int f = 1; f < fila && f <= MaxRows(); ++f) y += RowHeightPixels(f);
    return y;
}

void Spread::DesliceFilas(int pasos) {
    // Never past more than the view shows at once, so that the wheel skips
    // no part of a tall row nor a row after it; one step always.
    QScrollBar* v = verticalScrollBar();
    const int sentido = pasos > 0 ? 1 : -1;
    const long long desde = YDePaso(v->value());
    const long long vista = std::max(1, viewport()->height() - AltoEncabezados());
    int destino = v->value();
    for (int i = 0; i < std::abs(pasos); ++i) {
        const int siguiente = destino + sentido;
        if (siguiente < v->minimum() || siguiente > v->maximum()) break;
        if (i > 0 && std::llabs(YDePaso(siguiente) - desde) > vista) break;
        destino = siguiente;
    }
    v->setValue(destino);
}

}  // namespace orv
