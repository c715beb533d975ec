// AvancePaginas.h — how far a writer that goes page by page has gone, in
// finer steps than its pages: what costs most in writing a page of a photo
// report is its pictures (drawn, packed, encoded), so each page's share is
// divided among its pictures, and each picture written moves the step on.
#pragma once

#include "Documento.h"
#include "platform/Progreso.h"

#include <algorithm>

namespace orv::reportes {

class AvancePaginas {
public:
    // `total`: the writer's whole in pages (a writer that walks the pages
    // twice counts them twice).
    AvancePaginas(const AvisoProgreso& aviso, qint64 total) : aviso_(aviso), total_(std::max<qint64>(total, 1)) {}

    // The page at `indice` (of the total) begins: its pictures counted.
    void Pagina(qint64 indice, const Pagina& pg) {
        if (!aviso_) return;
        indice_ = indice;
        hechas_ = 0;
        imagenes_ = static_cast<qint64>(std::count_if(pg.trazos.begin(), pg.trazos.end(), [](const Trazo& t) {
            return t.clase == Trazo::Clase::Imagen && !t.imagen.isNull();
        }));
    }
    // One of the page's pictures written.
    void Imagen() {
        if (!aviso_ || hechas_ >= imagenes_) return;
        ++hechas_;
        aviso_(indice_ * kPartes + kPartes * hechas_ / (imagenes_ + 1), total_ * kPartes);
    }

private:
    static constexpr qint64 kPartes = 1024;
    AvisoProgreso aviso_;
    qint64 total_;
    qint64 indice_ = 0, hechas_ = 0, imagenes_ = 0;
};

}  // namespace orv::reportes
