// Progreso.h — how a long step of calculation or file work says how far it
// has gone, without knowing who shows it: `hecho` of `total` units (total
// 0 when unknown).  An empty callback is allowed and costs nothing.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace orv {

using AvisoProgreso = std::function<void(qint64 hecho, qint64 total)>;

inline void Avise(const AvisoProgreso& aviso, qint64 hecho, qint64 total) {
    if (aviso) aviso(hecho, total);
}

// Rows of a long loop: reports row `hecho` of `total` every `cada` rows
// only (and the last one), so that a loop over a million rows pays a test
// and a division per row at most.
inline void AviseFila(const AvisoProgreso& aviso, qint64 hecho, qint64 total, qint64 cada = 512) {
    if (aviso && (hecho % cada == 0 || hecho == total)) aviso(hecho, total);
}

// A step made of stages of known relative weights: each stage's own
// progress (hecho of total inside it) becomes a part of the whole, so the
// bar moves forward from the first stage to the last and never back.
class EtapasProgreso {
public:
    EtapasProgreso(AvisoProgreso aviso, std::initializer_list<int> pesos) : aviso_(std::move(aviso)) {
        inicio_.reserve(pesos.size() + 1);
        qint64 suma = 0;
        for (int p : pesos) {
            inicio_.push_back(suma);
            suma += p > 0 ? p : 0;
        }
        inicio_.push_back(suma);
    }

    int Etapas() const { return static_cast<int>(inicio_.size()) - 1; }

    // Stage `etapa` (0-based) has done `hecho` of `total` (total 0: just begun).
    void Avance(int etapa, qint64 hecho = 0, qint64 total = 0) const {
        if (!aviso_ || etapa < 0 || etapa >= Etapas()) return;
        const qint64 peso = (inicio_[etapa + 1] - inicio_[etapa]) * Escala;
        qint64 dentro = 0;
        if (total > 0) dentro = peso * std::clamp<qint64>(hecho, 0, total) / total;
        aviso_(inicio_[etapa] * Escala + dentro, inicio_.back() * Escala);
    }

    // Every stage done.
    void Termine() const {
        if (aviso_) aviso_(inicio_.back() * Escala, inicio_.back() * Escala);
    }

    // The callback a stage's own work reports through (empty when nobody
    // listens, so that the work skips its reports).
    AvisoProgreso De(int etapa) const {
        if (!aviso_) return {};
        return [this, etapa](qint64 hecho, qint64 total) { Avance(etapa, hecho, total); };
    }

private:
    static constexpr qint64 Escala = 1000;
    AvisoProgreso aviso_;
    std::vector<qint64> inicio_;   // start of each stage, and the sum of the weights last
};

}  // namespace orv
