// ComposicionReparto.cpp — a band taller than a page's body over the pages.
#include "ComposicionReparto.h"
#include "ComposicionMedida.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orv::reportes::medida {

namespace {

// A stroke of the band on its way over the pages.  A text the cut halves
// is broken into its lines once, the first time it is cut, and each page
// takes the next of them: the rest is never copied or read again, so a text
// of any length is placed in time linear in its length.
struct Pieza {
    Trazo t;
    std::shared_ptr<const QStringList> lineas;   // once cut: every line of the text
    qsizetype desde = 0;                         // the first line still to place

    bool EsTexto() const { return t.clase == Trazo::Clase::Texto && (lineas ? desde < lineas->size() : !t.texto.isEmpty()); }
    qsizetype Lineas() const { return lineas->size() - desde; }
    // Breaks the text into its lines (once).  Each piece keeps the whole
    // text as its own (FuenteDeLineas), also where the layout never wrapped
    // it (a text with line breaks of its own), so that every piece is told
    // as a part of the same text.
    void Corte() {
        if (lineas) return;
        CuenteCaracteres(t.texto.size());
        if (t.fuente.isEmpty()) t.fuente = t.texto;
        lineas = std::make_shared<const QStringList>(t.texto.split(QLatin1Char('\n')));
        t.texto.clear();
        desde = 0;
    }
    // Lines [desde, desde + n) as the stroke's text, with its own text
    // (where the layout wrapped one) of those lines alone.
    QString Unidos(qsizetype n) const {
        QString r;
        qsizetype largo = 0;
        for (qsizetype i = desde; i < desde + n; ++i) largo += (*lineas)[i].size() + 1;
        r.reserve(largo);
        for (qsizetype i = desde; i < desde + n; ++i) {
            if (i > desde) r += QLatin1Char('\n');
            r += (*lineas)[i];
        }
        CuenteCaracteres(r.size());
        return r;
    }
    // The stroke as it is placed: the lines still to place.
    Trazo Entero() && {
        if (lineas) {
            t.texto = Unidos(Lineas());
            FuenteDeLineas(t);
        }
        return std::move(t);
    }
};

}  // namespace

void RepartaBanda(std::vector<Trazo> bandas, double alto, bool fresca, const CuerpoEnCurso& c) {
    std::vector<Pieza> trazos;
    trazos.reserve(bandas.size());
    for (Trazo& t : bandas) trazos.push_back({std::move(t), nullptr, 0});
    std::vector<Trazo>().swap(bandas);
    auto arribaDe = [](const Pieza& p) { return std::min(p.t.r.top(), p.t.r.bottom()); };
    auto abajoDe = [](const Pieza& p) { return std::max(p.t.r.top(), p.t.r.bottom()); };
    auto divisible = [](const Pieza& p) {
        return p.t.clase == Trazo::Clase::Rectangulo || p.t.clase == Trazo::Clase::Linea ||
               (p.t.clase == Trazo::Clase::Texto && !p.EsTexto());
    };
    // Only a text already cut is asked: it is cut as soon as it is halved.
    auto renglones = [](const Pieza& p) { return p.EsTexto() && p.lineas && p.Lineas() > 1; };
    double desde = 0;   // the band's y at the top of this page's piece
    while (true) {
        const double corte = desde + (c.limite - c.y);
        const double mover = c.y - desde;
        auto coloque = [&](Pieza p) {
            Trazo t = std::move(p).Entero();
            t.r.translate(0, mover);
            if (Recorte(t, c.limite)) c.actual().trazos.push_back(std::move(t));
        };
        if (alto <= corte + 0.01 || (fresca && c.limite - c.y < 1.0)) {
            // The rest fits (or a page has no room at all: it is cut).
            for (Pieza& t : trazos) coloque(std::move(t));
            c.marque(c.y, std::min(c.limite, c.y + alto - desde));
            c.y = std::min(c.limite, c.y + alto - desde);
            return;
        }
        auto partido = [&](const Pieza& p) { return abajoDe(p) > corte + 0.01 && arribaDe(p) < corte - 0.01; };
        // A text that the cut halves (a wrapped one, or a cell grown
        // with its row): its box (background, border) becomes a box of
        // its own, drawn first, and the text holds its lines only, from
        // the top of its box, where the row starts.
        std::vector<Pieza> listos;
        listos.reserve(trazos.size() + 1);
        for (Pieza& p : trazos) {
            if (partido(p) && p.EsTexto()) {
                Trazo& t = p.t;
                if (t.conFondo || t.conBorde) {
                    Trazo caja = t;
                    caja.clase = Trazo::Clase::Rectangulo;
                    caja.texto.clear();
                    caja.fuente.clear();
                    listos.push_back({std::move(caja), nullptr, 0});
                    t.conFondo = t.conBorde = false;
                }
                p.Corte();
                const qsizetype n = p.Lineas();
                const double h = std::min(std::abs(t.r.height()), AltoLineas(n, t.letra, t.negrita, t.cursiva));
                t.r = QRectF(t.r.left(), arribaDe(p), t.r.width(), h);
                if (n > 1) t.ancho = -1;
            }
            listos.push_back(std::move(p));
        }
        // Where the next page goes on: at the first line or item that
        // does not fit here.
        double proximo = corte;
        for (const Pieza& p : listos) {
            if (!partido(p) || divisible(p)) continue;
            const Trazo& t = p.t;
            if (renglones(p)) {
                const qsizetype k = LineasQueCaben(t, corte);
                if (k >= 1) proximo = std::min(proximo, t.r.top() + static_cast<double>(k) * Metricas(t.letra, t.negrita, t.cursiva).lineSpacing());
                else if (!fresca || arribaDe(p) > desde + 0.01) proximo = std::min(proximo, arribaDe(p));
            } else if (!fresca || arribaDe(p) > desde + 0.01) {
                proximo = std::min(proximo, arribaDe(p));
            }
        }
        std::vector<Pieza> siguen;
        for (Pieza& p : listos) {
            Trazo& t = p.t;
            if (abajoDe(p) <= corte + 0.01) {
                coloque(std::move(p));
            } else if (arribaDe(p) >= corte - 0.01) {
                siguen.push_back(std::move(p));
            } else if (divisible(p)) {
                // Cut in two: the part above here, the rest from where
                // the next page goes on.
                Pieza resto = p;
                const double arriba = arribaDe(p), abajo = abajoDe(p), sigue = std::max(arriba, proximo);
                if (t.clase == Trazo::Clase::Linea) {
                    QPointF a = t.r.topLeft(), z = t.r.bottomRight();
                    if (a.y() > z.y()) std::swap(a, z);
                    auto en = [&](double y) { return QPointF(a.x() + (z.x() - a.x()) * (y - a.y()) / (z.y() - a.y()), y); };
                    t.r = QRectF(a, en(corte));
                    resto.t.r = QRectF(en(sigue), z);
                } else {
                    t.r = QRectF(QPointF(t.r.left(), arriba), QPointF(t.r.right(), corte));
                    resto.t.r = QRectF(QPointF(resto.t.r.left(), sigue), QPointF(resto.t.r.right(), abajo));
                }
                coloque(std::move(p));
                siguen.push_back(std::move(resto));
            } else if (renglones(p) && LineasQueCaben(t, corte) >= 1) {
                // The lines that fit here; the rest goes on from the next
                // line, the lines themselves left where they are.
                const qsizetype k = std::min(LineasQueCaben(t, corte), p.Lineas());
                const qsizetype n = p.Lineas();
                Pieza resto{t, p.lineas, p.desde + k};
                t.texto = p.Unidos(k);
                p.lineas.reset();
                FuenteDeLineas(t);
                t.r.setHeight(AltoLineas(k, t.letra, t.negrita, t.cursiva));
                resto.t.r = QRectF(resto.t.r.left(), resto.t.r.top() + static_cast<double>(k) * Metricas(t.letra, t.negrita, t.cursiva).lineSpacing(),
                                   resto.t.r.width(), AltoLineas(n - k, t.letra, t.negrita, t.cursiva));
                coloque(std::move(p));
                siguen.push_back(std::move(resto));
            } else if (fresca && arribaDe(p) <= desde + 0.01) {
                coloque(std::move(p));   // taller than a whole page: cut, with the mark
            } else {
                siguen.push_back(std::move(p));   // on the next page, whole
            }
        }
        c.marque(c.y, c.limite);
        trazos = std::move(siguen);
        desde = proximo;
        fresca = true;
        c.otraPagina();
    }
}

}  // namespace orv::reportes::medida
