// ComposicionReparto.cpp — a band taller than a page's body over the pages.
#include "ComposicionReparto.h"
#include "ComposicionMedida.h"

#include <algorithm>
#include <cmath>

namespace orv::reportes::medida {

void RepartaBanda(std::vector<Trazo> trazos, double alto, bool fresca, const CuerpoEnCurso& c) {
    auto arribaDe = [](const Trazo& t) { return std::min(t.r.top(), t.r.bottom()); };
    auto abajoDe = [](const Trazo& t) { return std::max(t.r.top(), t.r.bottom()); };
    auto divisible = [](const Trazo& t) {
        return t.clase == Trazo::Clase::Rectangulo || t.clase == Trazo::Clase::Linea ||
               (t.clase == Trazo::Clase::Texto && t.texto.isEmpty());
    };
    auto renglones = [](const Trazo& t) { return t.clase == Trazo::Clase::Texto && t.texto.contains(QLatin1Char('\n')); };
    double desde = 0;   // the band's y at the top of this page's piece
    while (true) {
        const double corte = desde + (c.limite - c.y);
        const double mover = c.y - desde;
        auto coloque = [&](Trazo t) {
            t.r.translate(0, mover);
            if (Recorte(t, c.limite)) c.actual().trazos.push_back(std::move(t));
        };
        if (alto <= corte + 0.01 || (fresca && c.limite - c.y < 1.0)) {
            // The rest fits (or a page has no room at all: it is cut).
            for (Trazo& t : trazos) coloque(std::move(t));
            c.marque(c.y, std::min(c.limite, c.y + alto - desde));
            c.y = std::min(c.limite, c.y + alto - desde);
            return;
        }
        auto partido = [&](const Trazo& t) { return abajoDe(t) > corte + 0.01 && arribaDe(t) < corte - 0.01; };
        // A text that the cut halves (a wrapped one, or a cell grown
        // with its row): its box (background, border) becomes a box of
        // its own, drawn first, and the text holds its lines only, from
        // the top of its box, where the row starts.
        std::vector<Trazo> listos;
        listos.reserve(trazos.size());
        for (Trazo& t : trazos) {
            if (partido(t) && t.clase == Trazo::Clase::Texto && !t.texto.isEmpty()) {
                const qsizetype n = t.texto.count(QLatin1Char('\n')) + 1;
                if (t.conFondo || t.conBorde) {
                    Trazo caja = t;
                    caja.clase = Trazo::Clase::Rectangulo;
                    caja.texto.clear();
                    listos.push_back(std::move(caja));
                    t.conFondo = t.conBorde = false;
                }
                const double h = std::min(std::abs(t.r.height()), AltoLineas(n, t.letra, t.negrita, t.cursiva));
                t.r = QRectF(t.r.left(), arribaDe(t), t.r.width(), h);
                if (n > 1) t.ancho = -1;
            }
            listos.push_back(std::move(t));
        }
        // Where the next page goes on: at the first line or item that
        // does not fit here.
        double proximo = corte;
        for (const Trazo& t : listos) {
            if (!partido(t) || divisible(t)) continue;
            if (renglones(t)) {
                const qsizetype k = LineasQueCaben(t, corte);
                if (k >= 1) proximo = std::min(proximo, t.r.top() + static_cast<double>(k) * Metricas(t.letra, t.negrita, t.cursiva).lineSpacing());
                else if (!fresca || arribaDe(t) > desde + 0.01) proximo = std::min(proximo, arribaDe(t));
            } else if (!fresca || arribaDe(t) > desde + 0.01) {
                proximo = std::min(proximo, arribaDe(t));
            }
        }
        std::vector<Trazo> siguen;
        for (Trazo& t : listos) {
            if (abajoDe(t) <= corte + 0.01) {
                coloque(std::move(t));
            } else if (arribaDe(t) >= corte - 0.01) {
                siguen.push_back(std::move(t));
            } else if (divisible(t)) {
                // Cut in two: the part above here, the rest from where
                // the next page goes on.
                Trazo resto = t;
                const double arriba = arribaDe(t), abajo = abajoDe(t), sigue = std::max(arriba, proximo);
                if (t.clase == Trazo::Clase::Linea) {
                    QPointF a = t.r.topLeft(), z = t.r.bottomRight();
                    if (a.y() > z.y()) std::swap(a, z);
                    auto en = [&](double y) { return QPointF(a.x() + (z.x() - a.x()) * (y - a.y()) / (z.y() - a.y()), y); };
                    t.r = QRectF(a, en(corte));
                    resto.r = QRectF(en(sigue), z);
                } else {
                    t.r = QRectF(QPointF(t.r.left(), arriba), QPointF(t.r.right(), corte));
                    resto.r = QRectF(QPointF(resto.r.left(), sigue), QPointF(resto.r.right(), abajo));
                }
                coloque(std::move(t));
                siguen.push_back(std::move(resto));
            } else if (renglones(t) && LineasQueCaben(t, corte) >= 1) {
                const QStringList lineas = t.texto.split(QLatin1Char('\n'));
                const qsizetype k = LineasQueCaben(t, corte);
                Trazo resto = t;
                t.texto = lineas.mid(0, k).join(QLatin1Char('\n'));
                FuenteDeLineas(t);
                t.r.setHeight(AltoLineas(k, t.letra, t.negrita, t.cursiva));
                resto.texto = lineas.mid(k).join(QLatin1Char('\n'));
                FuenteDeLineas(resto);
                resto.r = QRectF(resto.r.left(), resto.r.top() + static_cast<double>(k) * Metricas(t.letra, t.negrita, t.cursiva).lineSpacing(),
                                 resto.r.width(), AltoLineas(lineas.size() - k, t.letra, t.negrita, t.cursiva));
                coloque(std::move(t));
                siguen.push_back(std::move(resto));
            } else if (fresca && arribaDe(t) <= desde + 0.01) {
                coloque(std::move(t));   // taller than a whole page: cut, with the mark
            } else {
                siguen.push_back(std::move(t));   // on the next page, whole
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
