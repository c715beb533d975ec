// TextosDistintos.cpp — distinct texts of a column and their table.
#include "TextosDistintos.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>
#include <utility>

namespace orv {

namespace {

// One count for every list, so that a version is never met twice.
uint64_t NuevaVersion() {
    static std::atomic<uint64_t> contador{0};
    return ++contador;
}

}  // namespace

uint32_t TextosDistintos::Busque(const QString& t, uint32_t* par) {
    const auto recuerde = [par](uint32_t r) {
        if (par[0] != r) {
            par[1] = par[0];
            par[0] = r;
        }
    };
    const uint32_t h = static_cast<uint32_t>(qHash(t));
    if (!tabla_.empty()) {
        for (std::size_t p = h & Mascara(); tabla_[p]; p = (p + 1) & Mascara()) {
            Entrada& e = entradas_[tabla_[p] - 1];
            if (e.hash == h && e.texto == t) {
                ++e.usos;
                recuerde(tabla_[p]);
                return tabla_[p] - 1;
            }
        }
    }
    if ((enUso_ + 1) * 2 > tabla_.size()) Crecer(std::max<std::size_t>(64, tabla_.size() * 2));
    uint32_t i;
    if (!libres_.empty()) {
        i = libres_.back();
        libres_.pop_back();
    } else {
        i = static_cast<uint32_t>(entradas_.size());
        entradas_.emplace_back();
    }
    entradas_[i] = Entrada{t, 1, h};
    tabla_[Hueco(h)] = i + 1;
    recuerde(i + 1);
    ++enUso_;
    version_ = NuevaVersion();
    return i;
}

void TextosDistintos::Soltar(uint32_t i) {
    Entrada& e = entradas_[i];
    if (--e.usos > 0) return;
    // Out of the table: the slot is emptied and the later slots of its run
    // that may sit there move back (no marks of removed entries remain).
    std::size_t vacio = e.hash & Mascara();
    while (tabla_[vacio] != i + 1) vacio = (vacio + 1) & Mascara();
    for (std::size_t j = (vacio + 1) & Mascara(); tabla_[j]; j = (j + 1) & Mascara()) {
        const std::size_t casa = entradas_[tabla_[j] - 1].hash & Mascara();
        // The entry at j stays if its home lies cyclically in (vacio, j].
        const bool queda = vacio <= j ? (vacio < casa && casa <= j) : (vacio < casa || casa <= j);
        if (queda) continue;
        tabla_[vacio] = tabla_[j];
        vacio = j;
    }
    tabla_[vacio] = 0;
    e.texto = QString();
    libres_.push_back(i);
    --enUso_;
    version_ = NuevaVersion();
}

void TextosDistintos::Limpiar() {
    std::vector<Entrada>().swap(entradas_);
    std::vector<uint32_t>().swap(libres_);
    std::vector<uint32_t>().swap(tabla_);
    std::fill(std::begin(recientes_), std::end(recientes_), 0u);
    enUso_ = 0;
    version_ = NuevaVersion();
}

std::size_t TextosDistintos::Hueco(uint32_t hash) const {
    std::size_t p = hash & Mascara();
    while (tabla_[p]) p = (p + 1) & Mascara();
    return p;
}

void TextosDistintos::Prevea(std::size_t distintos) {
    if (distintos > entradas_.size()) entradas_.reserve(distintos);
    std::size_t huecos = 64;
    while (huecos < distintos * 2) huecos *= 2;
    if (huecos > tabla_.size()) Crecer(huecos);
}

void TextosDistintos::Crecer(std::size_t huecos) {
    std::vector<uint32_t> anterior(huecos, 0);
    anterior.swap(tabla_);
    for (uint32_t i = 0; i < entradas_.size(); ++i)
        if (entradas_[i].usos) tabla_[Hueco(entradas_[i].hash)] = i + 1;
}

}  // namespace orv
