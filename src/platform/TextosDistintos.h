// TextosDistintos.h — the texts of one column of a grid or a results table,
// each distinct text kept once with the number of cells holding it, so that
// a million cells showing thirty fixture names cost thirty strings.  A cell keeps the index of its
// entry; an entry goes when its last cell lets it go, and its index is
// used again.  Texts are found by an open-addressed table of indexes
// (4 bytes a slot, at most half full).
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv {

class TextosDistintos {
public:
    // The entry of `t`, made when new, held by one cell more.
    uint32_t Tomar(const QString& t) {
        // Characters an entry in use shares are its own (shared characters
        // are never changed in place), so the text is that entry's.
        uint32_t* par = &recientes_[2 * Reciente(t)];
        for (int v = 0; v < 2; ++v) {
            const uint32_t r = par[v];
            if (r == 0) continue;
            Entrada& e = entradas_[r - 1];
            if (e.usos && e.texto.constData() == t.constData() && e.texto.size() == t.size() && !t.isEmpty()) {
                ++e.usos;
                if (v) std::swap(par[0], par[1]);
                return r - 1;
            }
        }
        return Busque(t, par);
    }
    // Room for `distintos` texts at once (a column about to take that many
    // different texts grows its list and table once instead of doubling).
    void Prevea(std::size_t distintos);
    // One cell less holds entry `i`.
    void Soltar(uint32_t i);
    const QString& Texto(uint32_t i) const { return entradas_[i].texto; }
    // No cell holds a text.
    bool Vacio() const { return enUso_ == 0; }
    std::size_t Distintos() const { return enUso_; }
    void Limpiar();
    // Changes whenever a text joins or leaves the list (never to a value
    // another list had), so that what is worked out from the texts can be
    // kept until then; 0 for a list that never held one.
    uint64_t Version() const { return version_; }
    // Calls f(text) once for every distinct text held.
    template <class F>
    void ParaCada(F&& f) const {
        for (const Entrada& e : entradas_)
            if (e.usos) f(e.texto);
    }

private:
    struct Entrada {
        QString texto;
        uint32_t usos = 0;    // 0: a free entry
        uint32_t hash = 0;
    };
    std::size_t Mascara() const { return tabla_.size() - 1; }
    // The two entries last found for texts whose characters lie where a
    // text's do (entry + 1, 0: none; the latest first): a text sharing an
    // entry's characters is that entry's text, found without hashing it (a
    // fill hands the same few shared names to thousands of cells, row
    // after row in turn).  The pair of a text's characters, of 128.
    static std::size_t Reciente(const QString& t) {
        const std::uint64_t p = reinterpret_cast<std::uintptr_t>(t.constData());
        return static_cast<std::size_t>((p * 0x9E3779B97F4A7C15ULL) >> 57);
    }
    // Tomar of a text not found by where its characters lie; `par` its
    // pair of recent entries.
    uint32_t Busque(const QString& t, uint32_t* par);
    std::size_t Hueco(uint32_t hash) const;   // the first empty slot of its run
    void Crecer(std::size_t huecos);

    std::vector<Entrada> entradas_;
    std::vector<uint32_t> libres_;   // free entries
    std::vector<uint32_t> tabla_;    // entry + 1, 0 for an empty slot; a power of two long
    uint32_t recientes_[256] = {};
    std::size_t enUso_ = 0;
    uint64_t version_ = 0;
};

// Texts made from a pair of short texts (a size's label with its inch
// mark, a reducer between two sizes) that a long list shows again and
// again: each is made once for its pair and handed out again, one shared
// text for every row that shows it.  A pair is matched by its texts' own
// characters first (texts handed around share them), else by value (a
// null text and an empty one are the same text).
class TextosPorPar {
public:
    // The text of (a, b): hacer(a, b) the first time the pair is met.
    template <class F>
    QString De(const QString& a, const QString& b, F&& hacer) {
        if (ultimo_ < hechos_.size() && Igual(hechos_[ultimo_], a, b)) return hechos_[ultimo_].texto;
        for (std::size_t i = 0; i < hechos_.size(); ++i)
            if (Mismos(hechos_[i], a, b)) return hechos_[ultimo_ = i].texto;
        for (std::size_t i = 0; i < hechos_.size(); ++i)
            if (hechos_[i].a == a && hechos_[i].b == b) return hechos_[ultimo_ = i].texto;
        QString t = hacer(a, b);
        // Pairs beyond a few hundred are made each time: a list of labels
        // that long is no longer a few sizes met again.
        if (hechos_.size() < MaximoPares) {
            hechos_.push_back(Hecho{a, b, t});
            ultimo_ = hechos_.size() - 1;
        }
        return t;
    }

private:
    static constexpr std::size_t MaximoPares = 256;
    struct Hecho {
        QString a, b, texto;
    };
    static bool Mismo(const QString& x, const QString& y) {
        return x.size() == y.size() && (x.constData() == y.constData() || x.isEmpty());
    }
    static bool Mismos(const Hecho& h, const QString& a, const QString& b) { return Mismo(h.a, a) && Mismo(h.b, b); }
    static bool Igual(const Hecho& h, const QString& a, const QString& b) {
        return Mismos(h, a, b) || (h.a == a && h.b == b);
    }
    std::vector<Hecho> hechos_;
    std::size_t ultimo_ = 0;
};

}  // namespace orv
