// IndiceEtiquetas.h — hashed look-up of the end labels of the branches.
//
// Feeding branches and start nodes are found by label: "the first earlier
// branch whose end label is this one".  The index keeps, for every end label
// added so far, the first branch that ends there, in an open-addressing
// table of branch numbers (the labels themselves stay in the model), so
// that each look-up costs a hash and usually one comparison of labels.
#pragma once

#include "store/ModeloProyecto.h"

#include <QHashFunctions>
#include <QString>

#include <vector>

namespace orv {

class IndiceEtiquetas {
public:
    // An index for the end labels NodoJ(1..N) of the model, empty at first.
    explicit IndiceEtiquetas(const ModeloProyecto& m) : m_(m) {
        std::size_t capacidad = 16;
        while (capacidad < 2 * static_cast<std::size_t>(m.NumeroRamales < 0 ? 0 : m.NumeroRamales)) capacidad *= 2;
        tabla_.assign(capacidad, 0);
        mascara_ = capacidad - 1;
    }

    // Adds the end label of branch `ramal` unless an earlier branch holds it.
    void Agregue(int ramal) {
        const QString& etiqueta = m_.NodoJ(ramal);
        for (std::size_t p = qHash(etiqueta) & mascara_;; p = (p + 1) & mascara_) {
            if (tabla_[p] == 0) { tabla_[p] = ramal; return; }
            if (m_.NodoJ(tabla_[p]) == etiqueta) return;
        }
    }

    // The first added branch ending at `etiqueta`; 0 when none.
    int Busque(const QString& etiqueta) const {
        for (std::size_t p = qHash(etiqueta) & mascara_;; p = (p + 1) & mascara_) {
            if (tabla_[p] == 0) return 0;
            if (m_.NodoJ(tabla_[p]) == etiqueta) return tabla_[p];
        }
    }

private:
    const ModeloProyecto& m_;
    std::vector<int> tabla_;
    std::size_t mascara_ = 0;
};

}  // namespace orv
