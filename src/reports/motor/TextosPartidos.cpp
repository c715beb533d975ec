// TextosPartidos.cpp — the pieces of a text the pages run on.
#include "TextosPartidos.h"
#include "ComposicionMedida.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::reportes {

namespace {

// A text of the page's own body (not a table's header repeated there)
// laid out from a field's text.
bool DeCuerpo(const Trazo& t) {
    return t.clase == Trazo::Clase::Texto && t.zona == Trazo::Zona::Cuerpo && !t.repetido && !t.texto.isEmpty();
}

}  // namespace

std::vector<std::size_t> TextosPartidos::Siga(const Pagina& pg) {
    std::vector<std::size_t> siguen;
    double primera = std::numeric_limits<double>::max();   // the top of the page's first text
    for (const Trazo& t : pg.trazos)
        if (DeCuerpo(t)) primera = std::min(primera, t.r.normalized().top());
    std::vector<Abierto> nuevos;
    for (std::size_t i = 0; i < pg.trazos.size(); ++i) {
        const Trazo& t = pg.trazos[i];
        if (!DeCuerpo(t) || t.fuente.isEmpty()) continue;
        const QRectF r = t.r.normalized();
        const bool sigue = r.top() <= primera + 0.5 && std::any_of(abiertos_.begin(), abiertos_.end(), [&](const Abierto& a) {
                               return std::abs(a.izquierda - r.left()) < 0.5 && std::abs(a.ancho - r.width()) < 0.5 &&
                                      ((a.fuente.constData() == t.fuente.constData() && a.fuente.size() == t.fuente.size()) ||
                                       a.fuente == t.fuente);
                           });
        if (sigue) siguen.push_back(i);
        if (Inacabado(t)) nuevos.push_back({t.fuente, r.left(), r.width()});
    }
    abiertos_ = std::move(nuevos);
    return siguen;
}

// Its lines hold less than the field's text: the page cut it, or it goes
// on over the next page.  The field's text, the same on every page it runs
// on, is made simple once: each page goes over its own lines alone.
bool TextosPartidos::Inacabado(const Trazo& t) {
    if (t.fuente.isEmpty()) return false;
    if (t.fuente.constData() != fuente_.constData() || t.fuente.size() != fuente_.size()) {
        fuente_ = t.fuente;
        simple_ = t.fuente.simplified();
        medida::CuenteCaracteres(t.fuente.size());
    }
    const QString lineas = medida::Unidas(t.texto, simple_).simplified();
    medida::CuenteCaracteres(t.texto.size());
    return lineas != simple_;
}

}  // namespace orv::reportes
