// TextosPartidos.h — a text the pages run on over several pages, told from
// its pieces: the spreadsheet holds it whole in the row of its first piece,
// and the rest of its pieces make no rows of their own.
#pragma once

#include "Documento.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace orv::reportes {

class TextosPartidos {
public:
    // The texts of `pg` (their places in pg.trazos, in order) that go on
    // from a text the page before left unfinished: a piece of the body
    // with the same field's text (Trazo::fuente) in the same box, that no
    // text of the page's body stands above.  Pages are given in order,
    // from the first.
    std::vector<std::size_t> Siga(const Pagina& pg);

private:
    bool Inacabado(const Trazo& t);
    QString fuente_, simple_;   // the last field's text seen, and it made simple
    struct Abierto {
        QString fuente;
        double izquierda = 0, ancho = 0;
    };
    std::vector<Abierto> abiertos_;   // the unfinished texts of the page before
};

}  // namespace orv::reportes
