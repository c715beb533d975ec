// FormatosCeldas.cpp — the grid's table of cell formats and a column's runs
// of (row, format) pairs.
#include "FormatosCeldas.h"

namespace orv {

// Keeps the formats of grid cells in a shared, use-counted table and, for a column, the sorted
// (row, index) pairs that point into it. A lookup picks a run by its first row in primeras_ and
// then searches inside that run. Changes over a range go through Reescriba: Copie takes the old
// pairs out, Reemplace writes the new ones, and the old uses are given back last. Reemplace and
// Desplace leave the use counts alone, so their callers must balance them. trozos_ and primeras_
// change together, and no run may stay empty between calls.
uint32_t TablaFormatos::Agregue(Formato f) {
    auto formato = std::make_unique<const Formato>(std::move(f));
    if (!libres_.empty()) {
        const uint32_t i = libres_.back();
        libres_.pop_back();
        e_[i] = Entrada{std::move(formato), 1};
        return i;
    }
    e_.push_back(Entrada{std::move(formato), 1});
    return static_cast<uint32_t>(e_.size() - 1);
}

// The emptied entry stays in e_ so that the indexes held by other cells keep their meaning;
// Agregue hands the freed index out again.
void TablaFormatos::Libere(uint32_t i) {
    e_[i].formato.reset();
    libres_.push_back(i);
}

FormatosCeldas::FormatosCeldas(FormatosCeldas&& o) noexcept
    : tabla_(o.tabla_), trozos_(std::move(o.trozos_)), primeras_(std::move(o.primeras_)),
      movimientos_(o.movimientos_) {
    // The uses now belong to this column; were the pairs left in `o`, its destructor would give
    // them back a second time.
    o.trozos_.clear();
    o.primeras_.clear();
}

FormatosCeldas& FormatosCeldas::operator=(FormatosCeldas&& o) noexcept {
    if (this != &o) {
        // Must come before tabla_ changes, as the old pairs' uses go back to the table they were
        // taken from.
        Limpiar();
        tabla_ = o.tabla_;
        trozos_ = std::move(o.trozos_);
        primeras_ = std::move(o.primeras_);
        movimientos_ = o.movimientos_;
        o.trozos_.clear();
        o.primeras_.clear();
    }
    return *this;
}

namespace {
// Two orders because lower_bound passes (pair, row) and upper_bound passes (row, pair).
bool PorFila(const FilaFormato& p, int fila) { return p.fila < fila; }
bool FilaAntes(int fila, const FilaFormato& p) { return fila < p.fila; }
}  // namespace

// With first rows {1, 2000, 5000}, row 2500 gives run 1. A row before the first run gives run 0,
// where it would be inserted.
std::size_t FormatosCeldas::TrozoDe(int fila) const {
    const auto it = std::upper_bound(primeras_.begin(), primeras_.end(), fila);
    return it == primeras_.begin() ? 0 : static_cast<std::size_t>(it - primeras_.begin()) - 1;
}

FormatosCeldas::Lugar FormatosCeldas::Donde(int fila, bool pasada) const {
    if (trozos_.empty()) return {};
    Lugar l{TrozoDe(fila), 0};
    const auto& v = trozos_[l.t];
    l.i = static_cast<std::size_t>((pasada ? std::upper_bound(v.begin(), v.end(), fila, FilaAntes)
                                           : std::lower_bound(v.begin(), v.end(), fila, PorFila)) -
                                   v.begin());
    // The end of a run is given as the start of the next one, so a place past the end occurs only
    // in the last run.
    if (l.i == v.size() && l.t + 1 < trozos_.size()) l = {l.t + 1, 0};
    return l;
}

const uint32_t* FormatosCeldas::Buscar(int fila) const {
    if (trozos_.empty()) return nullptr;
    const auto& v = trozos_[TrozoDe(fila)];
    const auto it = std::lower_bound(v.begin(), v.end(), fila, PorFila);
    return it != v.end() && it->fila == fila ? &it->formato : nullptr;
}

// Half-open: the pair at b is left out, and b.i == 0 takes nothing from run b.t.
std::vector<FilaFormato> FormatosCeldas::Copie(Lugar a, Lugar b) {
    std::vector<FilaFormato> r;
    for (std::size_t t = a.t; t < trozos_.size() && t <= b.t; ++t) {
        const auto& v = trozos_[t];
        const std::size_t i = t == a.t ? a.i : 0, fin = t == b.t ? b.i : v.size();
        if (i < fin) r.insert(r.end(), v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(fin));
    }
    movimientos_ += r.size();
    return r;
}

void FormatosCeldas::Reemplace(Lugar a, Lugar b, const std::vector<FilaFormato>& nuevas) {
    using D = std::ptrdiff_t;
    if (trozos_.empty()) {
        if (nuevas.empty()) return;
        a = b = {};
        trozos_.emplace_back();
        primeras_.push_back(nuevas.front().fila);
    }
    // The place after the last pair replaced, as the end of its run.
    std::size_t t2 = b.t, i2 = b.i;
    // Moves an end at the start of a run back to the end of the run before, so a run that loses
    // nothing is not rebuilt. With a = {0, 1000}, b = {1, 0} and 1024 pairs in run 0, the end
    // becomes {0, 1024} and 24 pairs are replaced.
    if (i2 == 0 && t2 > a.t) i2 = trozos_[--t2].size();
    const std::size_t t1 = a.t, i1 = a.i;
    if (t1 == t2) {
        auto& v = trozos_[t1];
        const std::size_t quitadas = i2 - i1, queda = v.size() - quitadas + nuevas.size();
        // An empty run would break the front() and back() calls made on runs elsewhere.
        if (queda == 0) {
            trozos_.erase(trozos_.begin() + static_cast<D>(t1));
            primeras_.erase(primeras_.begin() + static_cast<D>(t1));
            return;
        }
        if (queda <= kTrozo) {   // within its run
            // Overwrites the pairs both sides have, then erases or inserts the difference: 5 pairs
            // replaced by 8 means 5 overwritten and 3 inserted.
            const std::size_t comunes = std::min(quitadas, nuevas.size());
            std::copy(nuevas.begin(), nuevas.begin() + static_cast<D>(comunes), v.begin() + static_cast<D>(i1));
            if (quitadas > comunes)
                v.erase(v.begin() + static_cast<D>(i1 + comunes), v.begin() + static_cast<D>(i2));
            else
                v.insert(v.begin() + static_cast<D>(i2), nuevas.begin() + static_cast<D>(comunes), nuevas.end());
            // The tail counts only when it shifted. In a run of 100, replacing 5 pairs at place 10
            // by 8 costs 8 + 85 = 93.
            movimientos_ += nuevas.size() + (quitadas != nuevas.size() ? v.size() - i1 - nuevas.size() : 0);
            primeras_[t1] = v.front().fila;
            return;
        }
    }
    // The runs t1..t2 made again from what stays of them and the new pairs.
    std::vector<FilaFormato> todas;
    todas.reserve(i1 + nuevas.size() + (trozos_[t2].size() - i2));
    todas.insert(todas.end(), trozos_[t1].begin(), trozos_[t1].begin() + static_cast<D>(i1));
    todas.insert(todas.end(), nuevas.begin(), nuevas.end());
    todas.insert(todas.end(), trozos_[t2].begin() + static_cast<D>(i2), trozos_[t2].end());
    std::vector<std::vector<FilaFormato>> piezas;
    // Rounded up: 2500 pairs make 3 runs, of 1024, 1024 and 452.
    piezas.reserve((todas.size() + kTrozo - 1) / kTrozo);
    for (std::size_t s = 0; s < todas.size(); s += kTrozo)
        piezas.emplace_back(todas.begin() + static_cast<D>(s),
                            todas.begin() + static_cast<D>(std::min(todas.size(), s + kTrozo)));
    // Each pair is copied twice, into `todas` and then into its piece.
    movimientos_ += 2 * todas.size();
    const std::size_t antes = t2 - t1 + 1, comunes = std::min(antes, piezas.size());
    for (std::size_t k = 0; k < comunes; ++k) {
        trozos_[t1 + k] = std::move(piezas[k]);
        primeras_[t1 + k] = trozos_[t1 + k].front().fila;
    }
    if (antes > comunes) {
        trozos_.erase(trozos_.begin() + static_cast<D>(t1 + comunes), trozos_.begin() + static_cast<D>(t2 + 1));
        primeras_.erase(primeras_.begin() + static_cast<D>(t1 + comunes), primeras_.begin() + static_cast<D>(t2 + 1));
    } else if (piezas.size() > comunes) {
        const auto en = static_cast<D>(t1 + comunes);
        std::vector<int> mas;
        // First rows are read before the pieces are moved from below.
        for (std::size_t k = comunes; k < piezas.size(); ++k) mas.push_back(piezas[k].front().fila);
        trozos_.insert(trozos_.begin() + en, std::make_move_iterator(piezas.begin() + static_cast<D>(comunes)),
                       std::make_move_iterator(piezas.end()));
        primeras_.insert(primeras_.begin() + en, mas.begin(), mas.end());
    }
}

// Needs at least two pairs, so that neither half is empty; a full run of 1024 becomes two of 512.
// The last insertion may reallocate trozos_, so references to runs taken before the call are no
// longer valid.
void FormatosCeldas::Parta(std::size_t t) {
    auto& v = trozos_[t];
    const auto mitad = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::vector<FilaFormato> segunda(mitad, v.end());
    v.erase(mitad, v.end());
    movimientos_ += segunda.size();
    primeras_.insert(primeras_.begin() + static_cast<std::ptrdiff_t>(t + 1), segunda.front().fila);
    trozos_.insert(trozos_.begin() + static_cast<std::ptrdiff_t>(t + 1), std::move(segunda));
}

void FormatosCeldas::Fijar(int fila, uint32_t formato) {
    // Taken before the old use is given back: setting again a format with a single use goes 1, 2,
    // 1 and never reaches 0, which would release it.
    tabla_->Retenga(formato);
    ++movimientos_;
    // A fill setting cells row after row adds past the last one.
    if (trozos_.empty() || trozos_.back().back().fila < fila) {
        if (trozos_.empty() || trozos_.back().size() >= kTrozo) {
            trozos_.emplace_back();
            // Once a column holds a full run, a run filled row after row fills too.
            if (trozos_.size() > 1) trozos_.back().reserve(kTrozo);
            primeras_.push_back(fila);
        }
        trozos_.back().push_back({fila, formato});
        return;
    }
    std::size_t t = TrozoDe(fila);
    auto* v = &trozos_[t];
    auto it = std::lower_bound(v->begin(), v->end(), fila, PorFila);
    if (it != v->end() && it->fila == fila) {
        const uint32_t antes = it->formato;
        it->formato = formato;
        tabla_->Suelte(antes);
        return;
    }
    if (v->size() >= kTrozo) {   // a full run splits first
        Parta(t);
        // The row belongs to the second half when it is not before that half's first row.
        if (fila >= primeras_[t + 1]) ++t;
        v = &trozos_[t];
        it = std::lower_bound(v->begin(), v->end(), fila, PorFila);
    }
    movimientos_ += static_cast<uint64_t>(v->end() - it);
    v->insert(it, {fila, formato});
    // Changes when the row comes before all others and lands at the front of run 0.
    primeras_[t] = v->front().fila;
}

void FormatosCeldas::Borrar(int desde, int hasta) {
    Reescriba(desde, hasta, [](const std::vector<FilaFormato>&, std::vector<FilaFormato>&) {});
}

// Keeps the row order only if, for a negative n, the rows moved into are already empty; Eliminar
// sees to that.
void FormatosCeldas::Desplace(int desde, int n) {
    if (trozos_.empty() || n == 0) return;
    const Lugar a = Inferior(desde);
    for (std::size_t t = a.t, i = a.i; t < trozos_.size(); ++t, i = 0) {
        auto& v = trozos_[t];
        for (; i < v.size(); ++i) v[i].fila += n;
        movimientos_ += v.size();
        if (!v.empty()) primeras_[t] = v.front().fila;
    }
}

void FormatosCeldas::Insertar(int en, int n) {
    if (n <= 0) return;
    Desplace(std::max(en, 1), n);
}

void FormatosCeldas::Eliminar(int en, int n) {
    if (n <= 0) return;
    en = std::max(en, 1);
    // Computed in 64 bits so that a huge n stops at the last int instead of overflowing.
    const int hasta = static_cast<int>(std::min<int64_t>(int64_t{en} + n - 1, std::numeric_limits<int>::max()));
    // Erase first, then shift: with en = 5 and n = 3, rows 5 to 7 go and row 8 becomes 5, which
    // must be free by then.
    Borrar(en, hasta);
    if (hasta < std::numeric_limits<int>::max()) Desplace(hasta + 1, -n);
}

void FormatosCeldas::Truncar(int ultima) {
    ultima = std::max(ultima, 0);
    // No row can lie above this, and ultima + 1 would overflow.
    if (ultima == std::numeric_limits<int>::max()) return;
    Borrar(ultima + 1, std::numeric_limits<int>::max());
}

// Also run by the destructor, so the table must outlive its columns. The swaps release the memory,
// which clear() would keep.
void FormatosCeldas::Limpiar() {
    for (const auto& v : trozos_)
        for (const FilaFormato& p : v) tabla_->Suelte(p.formato);
    std::vector<std::vector<FilaFormato>>().swap(trozos_);
    std::vector<int>().swap(primeras_);
}

FormatosExtraidos FormatosCeldas::Extraer(int desde, int hasta) {
    FormatosExtraidos e;
    e.tabla = tabla_;
    if (desde > hasta) return e;
    const Lugar a = Inferior(desde), b = Superior(hasta);
    const std::vector<FilaFormato> sacadas = Copie(a, b);
    // The pairs leave without Suelte: their uses pass to `e`, whose destructor gives them back
    // unless Poner takes them.
    Reemplace(a, b, {});
    e.filas.reserve(sacadas.size());
    for (const FilaFormato& p : sacadas) e.filas.emplace_back(p.fila - desde, p.formato);
    return e;
}

// The indexes must come from this column's table, and offsets must not repeat. Rows between the
// offsets that have no pair in `e` keep their format: putting offsets 0 and 2 at row 20 replaces
// rows 20 and 22 and leaves 21.
void FormatosCeldas::Poner(int destino, FormatosExtraidos&& e) {
    if (e.filas.empty()) return;
    auto& filas = e.filas;
    if (!std::is_sorted(filas.begin(), filas.end()))
        std::sort(filas.begin(), filas.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Reescriba(destino + filas.front().first, destino + filas.back().first,
              [&](const std::vector<FilaFormato>& viejas, std::vector<FilaFormato>& nuevas) {
                  nuevas.reserve(viejas.size() + filas.size());
                  std::size_t i = 0;
                  for (const auto& [desplazada, formato] : filas) {
                      const int fila = destino + desplazada;
                      for (; i < viejas.size() && viejas[i].fila < fila; ++i) {
                          // Reescriba gives back one use of each old pair afterwards, so a pair
                          // that stays needs another; a replaced one gets none.
                          tabla_->Retenga(viejas[i].formato);
                          nuevas.push_back(viejas[i]);
                      }
                      if (i < viejas.size() && viejas[i].fila == fila) ++i;   // replaced
                      nuevas.push_back({fila, formato});   // its use comes with it
                  }
                  for (; i < viejas.size(); ++i) {
                      tabla_->Retenga(viejas[i].formato);
                      nuevas.push_back(viejas[i]);
                  }
                  // Emptied so that the destructor of `e` does not give back uses the column now
                  // holds.
                  filas.clear();
              });
}

}  // namespace orv
