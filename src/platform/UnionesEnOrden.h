// UnionesEnOrden.h — merged ranges kept in the order they were made, where
// a new range replaces the earlier ones it meets.  Fills merge row after
// row: while the ranges stand sorted by their first row, only the tail that
// starts within the tallest range's reach above a new one can meet it, so a
// fill of many merges costs in proportion to them, not to their square.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace orv {

class UnionesEnOrden {
public:
    // Takes out of `uniones` every range `seMeten(u)` says meets `nueva`
    // (first row `fila`, `alto` rows), then appends `nueva` when `agregar`.
    // `filaDe(u)` is a range's first row.
    template <class R, class FilaDe, class SeMeten>
    void Reemplace(std::vector<R>& uniones, const R& nueva, int fila, int alto, bool agregar, FilaDe filaDe,
                   SeMeten seMeten) {
        if (uniones.empty()) {
            ordenadas_ = true;
            altoMaximo_ = 0;
        }
        auto desde = uniones.begin();
        if (ordenadas_) {
            const int primeraFila = fila - altoMaximo_ + 1;
            desde = uniones.end();
            while (desde != uniones.begin() && filaDe(*std::prev(desde)) >= primeraFila) --desde;
        }
        uniones.erase(std::remove_if(desde, uniones.end(), seMeten), uniones.end());
        if (!agregar) return;
        if (!uniones.empty() && fila < filaDe(uniones.back())) ordenadas_ = false;
        uniones.push_back(nueva);
        altoMaximo_ = std::max(altoMaximo_, alto);
    }
    // Ranges moved or grown by other means: every one is looked at until
    // the list is emptied.
    void Desordene() { ordenadas_ = false; }

private:
    bool ordenadas_ = true;   // sorted by first row
    int altoMaximo_ = 0;      // no range is taller (an upper bound while sorted)
};

}  // namespace orv
