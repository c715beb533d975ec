// PortadaHoja.cpp — a cover page on a grid of the sheet's own.
#include "PortadaHoja.h"

#include <algorithm>
#include <cmath>

namespace orv::reportes::flujo {

namespace {

// Edges closer than this (points) are one.
constexpr double Junto = 0.5;

// Each value is compared with the last edge kept, not with its neighbour, so kept edges stay more
// than Junto apart: 10, 10.4 and 10.8 give 10 and 10.8.
std::vector<double> Bordes(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::vector<double> r;
    for (double x : v)
        if (r.empty() || x - r.back() > Junto) r.push_back(x);
    return r;
}

// The edge at x; -1 where there is none.
int Indice(const std::vector<double>& bordes, double x) {
    // The search starts at x - Junto so that a value Bordes merged into a slightly lower edge
    // still finds it: with edges 10 and 10.8, 10.4 searches from 9.9 and gets index 0.
    const auto it = std::lower_bound(bordes.begin(), bordes.end(), x - Junto);
    return it != bordes.end() && std::abs(*it - x) <= Junto ? static_cast<int>(it - bordes.begin()) : -1;
}

}  // namespace

// Works in two passes: first it gathers the coordinates of texts, frames, bands and rules, then it
// looks each one up in the merged edges to turn boxes into row and column numbers. An element
// placed in the second pass must have given its edges in the first, or Indice may return -1.
std::optional<PortadaHoja> PortadaEnRejilla(const Pagina& pg, double margen) {
    const std::vector<const Trazo*> marcos = Marcos(pg);
    if (marcos.empty()) return std::nullopt;
    const std::vector<const Trazo*> bandas = Bandas(pg), sueltas = ReglasSueltas(pg);
    std::vector<const Trazo*> textos;
    // Seeding both lists with the margin makes the grid start there even when nothing on the page
    // touches it.
    std::vector<double> xs{margen}, ys{margen};
    auto caja = [&](const QRectF& r) {
        xs.push_back(r.left());
        xs.push_back(r.right());
        ys.push_back(r.top());
        ys.push_back(r.bottom());
    };
    for (const Trazo& t : pg.trazos) {
        if (t.clase == Trazo::Clase::Imagen) return std::nullopt;
        if (t.clase != Trazo::Clase::Texto || t.texto.isEmpty()) continue;
        if (t.zona != Trazo::Zona::Cuerpo || t.r.normalized().height() < 1.0) return std::nullopt;
        // A field the page cuts (longer than its box) would be cut by its
        // cell as well: the cover is laid in rows, which go on with it.
        if (!t.entero.isEmpty()) return std::nullopt;
        textos.push_back(&t);
        caja(t.r.normalized());
    }
    for (const Trazo* m : marcos) caja(m->r.normalized());
    for (const Trazo* b : bandas) caja(b->r.normalized());
    for (const Trazo* l : sueltas) {
        const QRectF r = l->r.normalized();
        xs.push_back(r.left());
        xs.push_back(r.right());
        // Only the rule's middle height goes in, so its thickness never makes a thin row of its
        // own.
        ys.push_back(r.center().y());
    }
    PortadaHoja g;
    g.xs = Bordes(std::move(xs));
    g.ys = Bordes(std::move(ys));
    // Something left of or above the margin would become the first edge: with a margin of 36, 35.6
    // passes and 35.4 refuses the page.
    if (g.xs.front() < margen - Junto || g.ys.front() < margen - Junto) return std::nullopt;
    for (const Trazo* t : textos) {
        const QRectF r = t->r.normalized();
        const int fila = Indice(g.ys, r.top()), desde = Indice(g.xs, r.left()), hasta = Indice(g.xs, r.right());
        // A box over two rows of the grid (a line of the page across it)
        // would need cells merged down the sheet.
        if (fila < 0 || Indice(g.ys, r.bottom()) != fila + 1 || desde < 0 || hasta <= desde) return std::nullopt;
        // `hasta` was the index of the right edge; the last column covered is the one before it.
        g.textos.push_back({t, fila, desde, hasta - 1});
    }
    // Two texts in one cell: not a grid of boxes.
    for (std::size_t i = 0; i < g.textos.size(); ++i)
        for (std::size_t j = i + 1; j < g.textos.size(); ++j)
            if (g.textos[i].fila == g.textos[j].fila && g.textos[i].desde <= g.textos[j].hasta && g.textos[j].desde <= g.textos[i].hasta)
                return std::nullopt;
    for (const Trazo* m : marcos) {
        const QRectF r = m->r.normalized();
        g.marcos.push_back({Indice(g.ys, r.top()), Indice(g.ys, r.bottom()) - 1, Indice(g.xs, r.left()), Indice(g.xs, r.right()) - 1,
                            {true, m->borde, m->grosor}});
    }
    for (const Trazo* l : sueltas) {
        const QRectF r = l->r.normalized();
        // The edge's index is also that of the row below it, whose top border the rule becomes.
        const int fila = Indice(g.ys, r.center().y());
        // A rule at the foot of the grid has no row under it.
        if (fila >= g.Filas()) return std::nullopt;
        g.reglas.push_back({fila, fila, Indice(g.xs, r.left()), Indice(g.xs, r.right()) - 1, {true, l->color, l->grosor}});
    }
    return g;
}

double AltoEnRejilla(const PortadaHoja& g, int fila) {
    // Rounding distances from the first edge, not heights, keeps errors from adding up: edges at
    // 0, 10, 20 and 30 go to 0, 9.75, 20.25 and 30, so the rows measure 9.75, 10.5 and 9.75.
    // `fila` must be below Filas(), as the edge after it is read too.
    auto pixel = [&](int y) { return std::round((g.ys[static_cast<std::size_t>(y)] - g.ys.front()) / 0.75) * 0.75; };
    return pixel(fila + 1) - pixel(fila);
}

std::vector<CeldaPortada> CeldasDeFila(const PortadaHoja& g, const Pagina& pg, int fila) {
    const auto columnas = static_cast<std::size_t>(g.Columnas());
    std::vector<LadosMarco> lados(columnas);
    std::vector<Caja::Regla> arriba(columnas);
    for (const PortadaHoja::Bloque& m : g.marcos) {
        if (fila < m.fila0 || fila > m.fila1) continue;
        for (int x = m.desde; x <= m.hasta; ++x) {
            LadosMarco& l = lados[static_cast<std::size_t>(x)];
            // Where two frames share a side of a cell, the later one in g.marcos wins.
            if (x == m.desde) l.izquierda = m.linea;
            if (x == m.hasta) l.derecha = m.linea;
            if (fila == m.fila0) l.arriba = m.linea;
            if (fila == m.fila1) l.abajo = m.linea;
        }
    }
    for (const PortadaHoja::Bloque& r : g.reglas)
        if (r.fila0 == fila)
            for (int x = r.desde; x <= r.hasta; ++x) arriba[static_cast<std::size_t>(x)] = r.linea;
    const std::vector<const Trazo*> cajas = Cajas(pg);
    const auto y = static_cast<std::size_t>(fila);
    std::vector<CeldaPortada> r;
    // The loop has no step of its own: `c` moves past the whole cell at the end of the body. As
    // PortadaEnRejilla refuses overlapping texts, the walk reaches the first column of every text
    // in the row.
    for (std::size_t c = 0; c < columnas;) {
        const auto texto = std::find_if(g.textos.begin(), g.textos.end(), [&](const PortadaHoja::Texto& x) {
            return x.fila == fila && x.desde == static_cast<int>(c);
        });
        CeldaPortada celda;
        celda.desde = celda.hasta = static_cast<int>(c);
        celda.lados = lados[c];
        if (texto != g.textos.end()) {
            celda.t = texto->t;
            celda.hasta = texto->hasta;
            celda.caja = CajaEn(cajas, texto->t->r.normalized().center(), texto->t);
        } else {
            celda.caja = CajaEn(cajas, QPointF((g.xs[c] + g.xs[c + 1]) / 2.0, (g.ys[y] + g.ys[y + 1]) / 2.0), nullptr);
        }
        // A rule from the grid replaces the top line that came with the box.
        if (arriba[c].con) celda.caja.arriba = arriba[c];
        c = static_cast<std::size_t>(celda.hasta) + 1;
        // The mask drops the alpha byte, so white counts as no fill at any opacity. Cells with
        // nothing to show are left out: the result may skip columns or be empty, and position
        // comes from `desde` and `hasta`, not from the index.
        if (celda.t || (celda.caja.conFondo && (celda.caja.fondo & 0xFFFFFF) != 0xFFFFFF) || celda.caja.arriba.con ||
            celda.lados.Alguno())
            r.push_back(celda);
    }
    return r;
}

}  // namespace orv::reportes::flujo
