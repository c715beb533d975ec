// ExportacionFlujo.cpp — a laid-out page as rows and cells.
#include "ExportacionFlujo.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace orv::reportes::flujo {

// Turns a page's freely placed traces into rows of cells on a shared column grid, the shape a
// flowing format needs. Filas gathers texts, pictures and lone boxes by height, Tramos splits the
// rows where the part of the page changes, and TablaDe fits them to columns with spans and widths.
// Fills, borders and rules are matched to cells by geometry through CajaEn and Reglas, and
// RecorridoFilas then yields each row as a gapless run of pieces. Rows and cells hold pointers
// into the page's trace vector, so the page must outlive them and stay unchanged. Positions are
// compared as whole half points, which absorbs small layout differences.
bool EsImagen(const Trazo& t) { return t.clase == Trazo::Clase::Imagen && !t.imagen.isNull(); }

// The sizes are taken as absolute values because a rectangle may have been drawn from right to
// left or upwards. One a point thick or less does not count as a box, nor does one with neither
// fill nor border.
bool EsCaja(const Trazo& t) {
    return t.clase == Trazo::Clase::Rectangulo && (t.conFondo || t.conBorde) && std::abs(t.r.width()) > 1.0 &&
           std::abs(t.r.height()) > 1.0;
}

// Body traces pass whatever the flags say; only the header and footer can be left out.
bool EnZona(const Trazo& t, bool conEncabezado, bool conPie) {
    if (t.zona == Trazo::Zona::Encabezado && !conEncabezado) return false;
    if (t.zona == Trazo::Zona::Pie && !conPie) return false;
    return true;
}

// A text counts as inside when its centre is, so one that slightly overhangs the box still belongs
// to it. Empty texts count too. Only texts of the box's own part of the page are considered.
bool CajaSola(const Pagina& pg, const Trazo& caja) {
    const QRectF r = caja.r.normalized();
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Texto && t.zona == caja.zona && r.contains(t.r.center())) return false;
    return true;
}

// Works in two passes: texts make the rows first, then pictures and, with conCajas, boxes without
// text join a row or open their own. The order matters, since the second pass looks for rows the
// texts have already made. The map keeps the rows sorted from top to bottom.
std::vector<FilaTexto> Filas(const Pagina& pg, bool conEncabezado, bool conPie, bool conCajas) {
    std::map<long long, FilaTexto> porY;
    for (const Trazo& t : pg.trazos) {
        if (t.clase != Trazo::Clase::Texto || !EnZona(t, conEncabezado, conPie)) continue;
        // Texts whose tops round to the same half point share a row: 100.0 and 100.2 both give
        // 200, while 100.3 gives 201 and starts another.
        const long long clave = std::llround(t.r.top() * 2);
        FilaTexto& f = porY[clave];
        f.y = t.r.top();
        f.celdas.push_back(&t);
    }
    // Reads the first cell, so a row must never be left in the map without one.
    auto zona = [](const FilaTexto& f) { return f.celdas.front()->zona; };
    for (const Trazo& t : pg.trazos) {
        const bool caja = conCajas && EsCaja(t) && CajaSola(pg, t);
        if ((!EsImagen(t) && !caja) || !EnZona(t, conEncabezado, conPie)) continue;
        const QRectF r = t.r.normalized();
        // Because upper_bound looks strictly past this key, a row starting at the same half point
        // as the picture is the one before `it`, and is tried by the alLado test rather than as
        // the row below.
        const long long arriba = std::llround(r.top() * 2);
        // The row of texts that starts inside it, just under its top (a
        // cell's box drawn from the top of its row, its text a little
        // lower), or else the last row that starts above it and that it
        // stands beside (it starts before that row's texts end): of its own
        // part of the page.  Below that row's texts it is a row of its own
        // (a photograph under its caption).
        auto it = porY.upper_bound(arriba);
        auto alLado = [&r](const FilaTexto& f) {
            double abajo = f.y;
            for (const Trazo* c : f.celdas) abajo = std::max(abajo, c->r.normalized().bottom());
            return r.top() < abajo - 0.5;
        };
        FilaTexto* fila = nullptr;
        if (it != porY.end() && it->first <= std::llround(std::min(r.bottom(), r.top() + ArribaDeLaFila) * 2) &&
            zona(it->second) == t.zona)
            fila = &it->second;
        else if (it != porY.begin() && zona(std::prev(it)->second) == t.zona && alLado(std::prev(it)->second))
            fila = &std::prev(it)->second;
        if (!fila) {
            // This key may already hold a row that was refused above, for its part of the page or
            // because its texts end too soon. Its y is then kept, and the trace joins it all the
            // same.
            FilaTexto& f = porY[arriba];
            if (f.celdas.empty()) f.y = r.top();
            fila = &f;
        }
        fila->celdas.push_back(&t);
    }
    std::vector<FilaTexto> r;
    for (auto& [clave, f] : porY) {
        // The left-to-right order is what TablaDe relies on to limit each cell by the next one.
        // Being stable, the sort keeps texts ahead of pictures and boxes with the same left edge,
        // as they were added first.
        std::stable_sort(f.celdas.begin(), f.celdas.end(), [](const Trazo* a, const Trazo* b) { return a->r.left() < b->r.left(); });
        // A row of empty cells goes.
        bool algo = false;
        for (const Trazo* t : f.celdas) algo = algo || !t->texto.isEmpty() || EsImagen(*t) || t->clase == Trazo::Clase::Rectangulo;
        if (algo) r.push_back(std::move(f));
    }
    return r;
}

// Each run is half open, from `desde` up to but not including `hasta`. Two header rows, three body
// rows and a footer row give 0-2, 2-5 and 5-6. Every row must have at least one cell.
std::vector<Tramo> Tramos(const std::vector<FilaTexto>& filas) {
    std::vector<Tramo> r;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        if (!r.empty() && filas[i].celdas.front()->zona == filas[r.back().desde].celdas.front()->zona) r.back().hasta = i + 1;
        else r.push_back({i, i + 1});
    }
    return r;
}

// The rows are copied but their cells still point at the page's traces. Indices into the result
// start at 0, not at the run's `desde`.
std::vector<FilaTexto> FilasDe(const std::vector<FilaTexto>& filas, const Tramo& tramo) {
    return {filas.begin() + static_cast<std::ptrdiff_t>(tramo.desde), filas.begin() + static_cast<std::ptrdiff_t>(tramo.hasta)};
}

// Measured from the row's y to the lowest bottom among its cells, so a tall picture beside a line
// of text sets the height.
double AltoPropio(const FilaTexto& fila) {
    double alto = 0;
    for (const Trazo* t : fila.celdas) alto = std::max(alto, t->r.normalized().bottom() - fila.y);
    return alto;
}

// The distance to the next row includes the white space between them: rows at 100 and 114 give 14
// even if the text is only 11 high. The last row has no next one and falls back on its own height.
double AltoFila(const std::vector<FilaTexto>& filas, std::size_t i) {
    if (i + 1 < filas.size()) return filas[i + 1].y - filas[i].y;
    return AltoPropio(filas[i]);
}

// A frame is a border without fill around the centres of two or more non-empty texts. With a
// single text the box is taken as that cell's own border instead.
std::vector<const Trazo*> Marcos(const Pagina& pg) {
    std::vector<const Trazo*> r;
    for (const Trazo& caja : pg.trazos) {
        if (!EsCaja(caja) || !caja.conBorde || caja.conFondo) continue;
        const QRectF marco = caja.r.normalized();
        int dentro = 0;
        for (const Trazo& t : pg.trazos)
            if (t.clase == Trazo::Clase::Texto && !t.texto.isEmpty() && marco.contains(t.r.normalized().center())) ++dentro;
        if (dentro >= 2) r.push_back(&caja);
    }
    return r;
}

// Picks fills without border whose texts leave more than a point bare at either side. For a band
// from 36 to 576 with one text from 40 to 200, the text starts beyond 37, so the band is returned.
// One covered from edge to edge by its texts is not, nor is one without texts.
std::vector<const Trazo*> Bandas(const Pagina& pg) {
    std::vector<const Trazo*> r;
    for (const Trazo& caja : pg.trazos) {
        if (!EsCaja(caja) || caja.conBorde || !caja.conFondo) continue;
        const QRectF banda = caja.r.normalized();
        std::set<long long> filas;   // the tops of the texts on it
        // Both start at the opposite edge so that the first text replaces them.
        double izquierda = banda.right(), derecha = banda.left();   // where they reach across it
        for (const Trazo& t : pg.trazos)
            if (t.clase == Trazo::Clase::Texto && !t.texto.isEmpty() && t.zona == caja.zona && banda.contains(t.r.normalized().center())) {
                filas.insert(std::llround(t.r.top() * 2));
                izquierda = std::min(izquierda, t.r.normalized().left());
                derecha = std::max(derecha, t.r.normalized().right());
            }
        if (!filas.empty() && (izquierda > banda.left() + 1.0 || derecha < banda.right() - 1.0)) r.push_back(&caja);
    }
    return r;
}

// A rule is loose when it lies inside a frame and neither of its ends comes within a point of a
// side of a text in its part of the page. A rule that does line up with a text can be drawn as a
// cell's border, so it is not returned. Without frames there are none.
std::vector<const Trazo*> ReglasSueltas(const Pagina& pg) {
    std::vector<const Trazo*> r;
    const std::vector<const Trazo*> marcos = Marcos(pg);
    if (marcos.empty()) return r;
    for (const Trazo& l : pg.trazos) {
        if (l.clase != Trazo::Clase::Linea) continue;
        const QRectF linea = l.r.normalized();
        if (linea.height() > 0.5 || linea.width() < 1.0) continue;
        const bool enMarco = std::any_of(marcos.begin(), marcos.end(), [&](const Trazo* m) {
            // Widened by half a point so that a rule touching the frame's own border still counts
            // as inside.
            const QRectF caja = m->r.normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
            return caja.contains(linea.topLeft()) && caja.contains(linea.bottomRight());
        });
        if (!enMarco) continue;
        bool enBorde = false;
        for (const Trazo& t : pg.trazos) {
            if (t.clase != Trazo::Clase::Texto || t.texto.isEmpty() || t.zona != l.zona) continue;
            const QRectF c = t.r.normalized();
            for (double x : {linea.left(), linea.right()})
                enBorde = enBorde || std::abs(x - c.left()) <= 1.0 || std::abs(x - c.right()) <= 1.0;
        }
        if (!enBorde) r.push_back(&l);
    }
    return r;
}

// `aparte` is matched by address, so its pointers must come from this same page and not from a
// copy.
std::vector<const Trazo*> Cajas(const Pagina& pg, const std::vector<const Trazo*>& aparte) {
    std::vector<const Trazo*> r;
    for (const Trazo& t : pg.trazos)
        if (EsCaja(t) && std::find(aparte.begin(), aparte.end(), &t) == aparte.end()) r.push_back(&t);
    return r;
}

// Goes through the boxes in drawing order, so where several fills cover the point the last one
// wins, as it would when painted. With a null `celda` only a fill can result, never a border.
Caja CajaEn(const std::vector<const Trazo*>& cajas, QPointF punto, const Trazo* celda) {
    Caja c;
    for (const Trazo* pt : cajas) {
        const Trazo& t = *pt;
        if (&t == celda) continue;
        const QRectF r = t.r.normalized();
        if (!r.contains(punto)) continue;
        if (t.conFondo) {
            c.conFondo = true;
            c.fondo = t.fondo;
        }
        // A border is taken only from a box whose sides are both within 2 points of the cell's. A
        // wider frame around several cells would otherwise be drawn again around each of them.
        if (t.conBorde && celda && std::abs(r.left() - celda->r.left()) < 2.0 && std::abs(r.right() - celda->r.right()) < 2.0) {
            c.conBorde = true;
            c.borde = t.borde;
        }
    }
    // The cell's own fill and border come last and so override those of the boxes behind it.
    if (celda && celda->conFondo) {
        c.conFondo = true;
        c.fondo = celda->fondo;
    }
    if (celda && celda->conBorde) {
        c.conBorde = true;
        c.borde = celda->borde;
    }
    return c;
}

// The smaller of the two ratios keeps the whole picture inside its rectangle: 400 by 200 pixels in
// 100 by 100 points scales by 0.25 to 100 by 50. The picture must not be null, as its sides are
// divisors; EsImagen tells.
QSizeF TamanoImagen(const Trazo& t) {
    const double w = t.imagen.width(), h = t.imagen.height();
    const double escala = std::min(t.r.width() / w, t.r.height() / h);
    return {w * escala, h * escala};
}

// Sets 3780 dots per metre, about 96 per inch, on a copy, so the file states the same density
// whatever the source had. The pixels do not change.
QByteArray Png(const QImage& imagen) {
    QImage i = imagen;
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

// Columns are stored in these half-point units, so 72.3 becomes 145; divide by 2.0 to return to
// points. Columnas and ColumnaDe must both round this way, or a text would miss its own column.
long long Clave(double x) { return std::llround(x * 2); }

// A text's left edge is itself a column, so the search finds it exactly, provided `cols` was made
// from rows that include it. Anything else takes the last column at or before its left edge: with
// columns at 72, 200 and 400, a picture at 130 falls in the first. One left of them all also goes
// to column 0.
int ColumnaDe(const std::vector<long long>& cols, const Trazo& t) {
    const long long x = Clave(t.r.left());
    if (t.clase == Trazo::Clase::Texto) return static_cast<int>(std::lower_bound(cols.begin(), cols.end(), x) - cols.begin());
    const auto it = std::upper_bound(cols.begin(), cols.end(), x);
    return it == cols.begin() ? 0 : static_cast<int>(it - cols.begin()) - 1;
}

// Joins the left edges of all the given pages, so that they share one grid. The set leaves them
// sorted and without duplicates, as the binary searches need. `conImagenes` governs boxes as well
// as pictures.
std::vector<long long> Columnas(const std::vector<std::vector<FilaTexto>>& paginas, bool conImagenes) {
    std::set<long long> bordes;
    for (const auto& filas : paginas)
        for (const FilaTexto& f : filas)
            for (const Trazo* t : f.celdas)
                if (t->clase == Trazo::Clase::Texto || conImagenes) bordes.insert(Clave(t->r.left()));
    return {bordes.begin(), bordes.end()};
}

QString Escape(const QString& s) { return s.toHtmlEscaped(); }

const char* Alinea(Alineacion a) {
    switch (a) {
        case Alineacion::Centro: return "center";
        case Alineacion::Derecha: return "right";
        default: return "left";
    }
}

// The mask drops the alpha byte and the padding keeps six digits, so pure blue gives #0000ff.
QString Css(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// The whole border is written before the top and bottom ones because in CSS the later declaration
// wins; the other way round it would wipe out the rules. Fila also compares these strings to tell
// whether neighbouring empty columns look alike.
QString EstiloCaja(const Caja& c) {
    QString r;
    auto mas = [&r](const QString& x) { r += (r.isEmpty() ? QString() : QStringLiteral(";")) + x; };
    if (c.conFondo) mas(QStringLiteral("background-color:") + Css(c.fondo));
    if (c.conBorde) mas(QStringLiteral("border:0.75pt solid ") + Css(c.borde));
    auto regla = [](const Caja::Regla& x) {
        return QString::number(std::max(0.25, static_cast<double>(x.grosor)), 'f', 2) + QStringLiteral("pt solid ") + Css(x.color);
    };
    if (c.arriba.con) mas(QStringLiteral("border-top:") + regla(c.arriba));
    if (c.abajo.con) mas(QStringLiteral("border-bottom:") + regla(c.abajo));
    return r;
}

std::vector<ReglasFila> Reglas(const Pagina& pg, const std::vector<FilaTexto>& filas, bool sueltasAparte) {
    std::vector<ReglasFila> r(filas.size());
    auto zona = [&](std::size_t i) { return filas[i].celdas.front()->zona; };
    const std::vector<const Trazo*> sueltas = sueltasAparte ? ReglasSueltas(pg) : std::vector<const Trazo*>{};
    for (const Trazo& t : pg.trazos) {
        if (t.clase != Trazo::Clase::Linea || std::find(sueltas.begin(), sueltas.end(), &t) != sueltas.end()) continue;
        const QRectF l = t.r.normalized();
        if (l.height() > 0.5 || l.width() < 1.0) continue;   // horizontal lines only
        const double y = l.center().y();
        // The last row of its part that starts above it, and the one
        // before that.
        std::size_t primera = filas.size(), fila = filas.size(), anterior = filas.size();
        for (std::size_t i = 0; i < filas.size(); ++i) {
            if (zona(i) != t.zona) continue;
            if (primera == filas.size()) primera = i;
            if (filas[i].y <= y + 0.5) {
                // Only rows of the line's own part reach this point, so `anterior` never crosses
                // from the body into the header.
                anterior = fila;
                fila = i;
            }
        }
        // No row of that part of the page was kept, so there is nothing to hang the line on.
        if (primera == filas.size()) continue;
        const ReglaFila regla{l.left(), l.right(), {true, t.color, t.grosor}, y};
        // A line where a row starts closes the row above it (a row's rule,
        // the rule that closes a table), or else tops the first row.
        if (fila != filas.size() && y - filas[fila].y < 1.0) fila = anterior;
        if (fila == filas.size()) r[primera].arriba.push_back(regla);
        else r[fila].abajo.push_back(regla);
    }
    return r;
}

// A rule must overlap the span by more than a point: one from 199.5 to 400 does not mark a column
// that ends at 200. If several overlap, the last one stays.
void PongaReglas(Caja& caja, const ReglasFila& reglas, double x0, double x1) {
    auto sobre = [&](const ReglaFila& x) { return std::min(x1, x.hasta) - std::max(x0, x.desde) > 1.0; };
    for (const ReglaFila& x : reglas.arriba)
        if (sobre(x)) caja.arriba = x.regla;
    for (const ReglaFila& x : reglas.abajo)
        if (sobre(x)) caja.abajo = x.regla;
}

// How far the text's own box lies from the two sides of the columns its cell spans, in points. A
// negative value means it sticks out. A span outside the table gives the default distances instead
// of reading past the vectors.
Sangrias DistanciasDeCaja(const TablaFlujo& tabla, const CeldaFlujo& c) {
    if (c.desde < 0 || c.hasta < c.desde || c.hasta >= static_cast<int>(tabla.anchos.size())) return {};
    const double izquierda = static_cast<double>(tabla.columnas[static_cast<std::size_t>(c.desde)]) / 2.0;
    double derecha = izquierda;
    for (int x = c.desde; x <= c.hasta; ++x) derecha += tabla.anchos[static_cast<std::size_t>(x)];
    const QRectF r = c.t->r.normalized();
    return {r.left() - izquierda, derecha - r.right()};
}

// A cell may be wider than the text's box, and aligning to the cell's edge would shift the text. A
// right-aligned text ending at 140 in a cell that reaches 152 gets a right indent of 12. Centred
// text is indented on both sides, but not at all when its right side already meets the cell's.
// Left-aligned text needs none.
Sangrias SangriasDeCaja(const TablaFlujo& tabla, const CeldaFlujo& c) {
    const Trazo& t = *c.t;
    if (t.alinea == Alineacion::Izquierda) return {};
    const Sangrias m = DistanciasDeCaja(tabla, c);
    Sangrias s;
    if (m.derecha <= 1.0) return s;
    s.derecha = m.derecha;
    if (t.alinea == Alineacion::Centro && m.izquierda > 1.0) s.izquierda = m.izquierda;
    return s;
}

// The rows must come from `pg`. Rules are added here because they are traces of the page and not
// cells of a row.
TablaFlujo TablaDe(const Pagina& pg, const std::vector<FilaTexto>& filas) {
    TablaFlujo r = TablaDe(filas);
    r.reglas = Reglas(pg, filas);
    return r;
}

// First gives each cell its columns, then extends it downwards, and finally measures the widths.
// Cells end up in column order, and no two claim the same place, which Fila depends on.
TablaFlujo TablaDe(const std::vector<FilaTexto>& filas) {
    TablaFlujo r;
    r.columnas = Columnas({filas}, true);
    const std::vector<long long>& cols = r.columnas;
    // The last column that starts before x.
    auto ultimaAntes = [&](double x) {
        return static_cast<int>(std::upper_bound(cols.begin(), cols.end(), Clave(x)) - cols.begin()) - 1;
    };
    for (const FilaTexto& f : filas) {
        std::vector<CeldaFlujo> fila;
        double alto = 0;
        int c = 0;
        for (std::size_t i = 0; i < f.celdas.size(); ++i) {
            const Trazo* t = f.celdas[i];
            // The shortest text stands for one line of the row, so a tall wrapped cell does not
            // pull the row's centre down into the rows below. A row without texts uses 12.
            if (t->clase == Trazo::Clase::Texto && t->r.height() > 0.5) alto = alto > 0 ? std::min(alto, t->r.height()) : t->r.height();
            const int desde = ColumnaDe(cols, *t);
            // The half point taken off keeps a cell from claiming a column that starts right at
            // its edge. With columns at 72, 100 and 200, a text from 72 to 200 spans the first
            // two, or only the first if another cell starts at 100.
            int hasta = ultimaAntes(t->r.normalized().right() - 0.5);
            if (i + 1 < f.celdas.size()) hasta = std::min(hasta, ColumnaDe(cols, *f.celdas[i + 1]) - 1);
            hasta = std::max(hasta, desde);
            if (desde < c) continue;   // overlapping cells: the first one stays
            fila.push_back({t, desde, hasta, 1});
            c = hasta + 1;
        }
        r.filas.push_back(std::move(fila));
        r.centros.push_back(f.y + (alto > 0 ? alto : 12.0) / 2);
    }
    for (std::size_t i = 0; i < r.filas.size(); ++i)
        for (CeldaFlujo& cf : r.filas[i]) {
            if (cf.t->clase == Trazo::Clase::Rectangulo) continue;
            const long long abajo = Clave(cf.t->r.normalized().bottom() - 0.5);
            // Grows over the rows that start above the cell's bottom and stops at the first one
            // with a cell in its columns. A picture from 100 to 160 with free rows at 114, 128,
            // 150 and 160 spans four rows; the one at 160 stays out.
            for (std::size_t j = i + 1; j < r.filas.size() && Clave(filas[j].y) < abajo; ++j) {
                const bool libre = std::none_of(r.filas[j].begin(), r.filas[j].end(),
                                                [&](const CeldaFlujo& x) { return x.hasta >= cf.desde && x.desde <= cf.hasta; });
                if (!libre) break;
                ++cf.filas;
            }
        }
    // Widths: to the next column; the last one up to the right edge of
    // the widest cell.
    r.anchos.assign(cols.size(), 0.0);
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) r.anchos[i] = static_cast<double>(cols[i + 1] - cols[i]) / 2.0;
    if (!cols.empty()) {
        double ultimo = 12;
        for (const auto& fila : r.filas)
            for (const CeldaFlujo& cf : fila)
                ultimo = std::max(ultimo, cf.t->r.normalized().right() - static_cast<double>(cols.back()) / 2.0);
        r.anchos.back() = ultimo;
    }
    return r;
}

// Splits the empty stretch between y0 and y1 at abscissa x wherever a filled box begins or ends.
// From 100 to 130, with a fill from 90 to 110, it gives a filled piece of 10 and a bare one of 20.
// The heights add up to the whole gap, so what follows keeps its place.
std::vector<PiezaHueco> FondosDelHueco(const std::vector<const Trazo*>& cajas, double x, double y0, double y1) {
    // Cuts closer than half a point to another are one: no piece a word
    // processor could not draw.
    constexpr double Minimo = 0.5;
    std::vector<double> cortes{y0, y1};
    for (const Trazo* t : cajas) {
        const QRectF r = t->r.normalized();
        if (!t->conFondo || x < r.left() || x > r.right()) continue;
        for (double y : {r.top(), r.bottom()})
            if (y > y0 + Minimo && y < y1 - Minimo) cortes.push_back(y);
    }
    std::sort(cortes.begin(), cortes.end());
    std::vector<PiezaHueco> r;
    double desde = y0;
    for (std::size_t i = 1; i < cortes.size(); ++i) {
        const double hasta = cortes[i];
        // `desde` stays put here, so the thin slice is added to the next piece and not lost.
        if (hasta - desde < Minimo && i + 1 < cortes.size()) continue;
        Caja fondo = CajaEn(cajas, QPointF(x, (desde + hasta) / 2.0), nullptr);
        fondo.conBorde = false;
        const bool igual = !r.empty() && r.back().fondo.conFondo == fondo.conFondo &&
                           (!fondo.conFondo || (r.back().fondo.fondo & 0xFFFFFF) == (fondo.fondo & 0xFFFFFF));
        // Neighbours with the same fill merge, and so does a thin last slice, which has no next
        // piece to join.
        if (igual || hasta - desde < Minimo) {
            if (!r.empty()) r.back().alto += hasta - desde;
            else r.push_back({hasta - desde, fondo});
        } else {
            r.push_back({hasta - desde, fondo});
        }
        desde = hasta;
    }
    return r;
}

// True when a cell begun at or above row i reaches below it. A cell in row 2 spanning three rows
// continues under rows 2 and 3 but not under row 4.
bool Continua(const TablaFlujo& tabla, std::size_t i) {
    for (std::size_t j = 0; j <= i && j < tabla.filas.size(); ++j)
        for (const CeldaFlujo& c : tabla.filas[j])
            if (j + static_cast<std::size_t>(c.filas) > i + 1) return true;
    return false;
}

// `fi` is the row's index among the page's rows and `i` its index in the table. The row's own
// height is stretched to its bottom rules, so the gap starts beneath them: a height of 60 with
// text to 12 and a rule at 14 leaves 46. It returns 0 when that does not exceed HuecoBajoCelda, or
// when a cell continues below and would be cut by the gap.
double HuecoBajoFila(const std::vector<FilaTexto>& todas, std::size_t fi, const TablaFlujo& tabla, std::size_t i, double alto) {
    double propio = AltoPropio(todas[fi]);
    if (i < tabla.reglas.size())
        for (const ReglaFila& r : tabla.reglas[i].abajo) propio = std::max(propio, std::min(alto, r.y - todas[fi].y));
    return alto - propio > HuecoBajoCelda && !Continua(tabla, i) ? alto - propio : 0.0;
}

// Must be called for the rows in order from the top, because ocupada_ carries the cells of earlier
// rows that still reach into this one. The pieces cover every column exactly once: a cell starting
// here, one continuing from above, or a run of empty columns.
std::vector<PiezaFila> RecorridoFilas::Fila(std::size_t i) {
    std::vector<PiezaFila> r;
    const std::vector<CeldaFlujo>& fila = tabla_.filas[i];
    const int n = static_cast<int>(tabla_.columnas.size());
    std::size_t siguiente = 0;
    for (int c = 0; c < n;) {
        if (siguiente < fila.size() && fila[siguiente].desde == c) {
            const CeldaFlujo& cf = fila[siguiente++];
            PiezaFila p{PiezaFila::Clase::Celda, &cf, cf.desde, cf.hasta, CajaEn(cajas_, cf.t->r.normalized().center(), cf.t)};
            if (i < tabla_.reglas.size()) {
                // A cell over several rows takes the bottom rule of its last one.
                ReglasFila reglas = tabla_.reglas[i];
                if (cf.filas > 1 && i + static_cast<std::size_t>(cf.filas) - 1 < tabla_.reglas.size())
                    reglas.abajo = tabla_.reglas[i + static_cast<std::size_t>(cf.filas) - 1].abajo;
                PongaReglas(p.caja, reglas, Izquierda(cf.desde), Derecha(cf.hasta));
            }
            // Records the first row below the cell along with a copy of its piece, so later rows
            // can repeat its box as Sigue.
            for (int x = cf.desde; x <= cf.hasta; ++x) ocupada_[static_cast<std::size_t>(x)] = {i + static_cast<std::size_t>(cf.filas), p};
            r.push_back(p);
            c = cf.hasta + 1;
            continue;
        }
        const Ocupante& o = ocupada_[static_cast<std::size_t>(c)];
        if (o.hasta > i) {
            PiezaFila p = o.pieza;
            p.clase = PiezaFila::Clase::Sigue;
            r.push_back(p);
            c = std::max(c + 1, p.hasta + 1);
            continue;
        }
        const int tope = siguiente < fila.size() ? fila[siguiente].desde : n;
        int fin = c;
        Caja caja;
        QString estilo;
        // Empty columns are joined while their box looks the same, up to the next cell or an
        // occupied column. If four are empty and a fill lies behind the middle two, three pieces
        // result. The first column always enters the run, so the outer loop advances.
        for (; fin < tope && ocupada_[static_cast<std::size_t>(fin)].hasta <= i; ++fin) {
            const double centro = static_cast<double>(tabla_.columnas[static_cast<std::size_t>(fin)]) / 2.0 +
                                  tabla_.anchos[static_cast<std::size_t>(fin)] / 2.0;
            Caja esta = CajaEn(cajas_, QPointF(centro, tabla_.centros[i]), nullptr);
            if (i < tabla_.reglas.size()) PongaReglas(esta, tabla_.reglas[i], Izquierda(fin), Derecha(fin));
            const QString este = EstiloCaja(esta);
            if (fin > c && este != estilo) break;
            estilo = este;
            caja = esta;
        }
        r.push_back({PiezaFila::Clase::Vacia, nullptr, c, fin - 1, caja});
        c = fin;
    }
    return r;
}

}  // namespace orv::reportes::flujo
