// FilasDispersas.h — row-keyed storage that follows the grid's row
// operations: a sparse map (formats, pictures, heights, texts of a few
// rows) and the values of a column, kept by row while few and in a slot
// per row once many.  Both
// shift their rows on insertion and deletion, and hand out or take back a
// range of rows for moves and swaps.  Keys below 1 (header rows) never move.
#pragma once

#include "platform/BloquesFilas.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

template <typename T, typename Reparto = std::allocator<std::pair<const int, T>>>
class FilasDispersas {
public:
    using Mapa = std::map<int, T, std::less<int>, Reparto>;

    FilasDispersas() = default;
    // The rows' entries taken from `reparto` (a grid's room for them).
    explicit FilasDispersas(const Reparto& reparto) : m_(reparto) {}

    T* Buscar(int fila) {
        auto it = m_.find(fila);
        return it == m_.end() ? nullptr : &it->second;
    }
    const T* Buscar(int fila) const {
        auto it = m_.find(fila);
        return it == m_.end() ? nullptr : &it->second;
    }
    T& operator[](int fila) { return m_[fila]; }
    void Borrar(int fila) { m_.erase(fila); }
    bool Vacio() const { return m_.empty(); }
    void Limpiar() { m_.clear(); }
    Mapa& Mapa_() { return m_; }
    const Mapa& Mapa_() const { return m_; }

    // Rows from `en` on move down by n.
    void Insertar(int en, int n) {
        if (n <= 0) return;
        auto it = m_.lower_bound(std::max(en, 1));
        std::vector<std::pair<int, T>> mover;
        while (it != m_.end()) {
            mover.emplace_back(it->first + n, std::move(it->second));
            it = m_.erase(it);
        }
        for (auto& p : mover) m_.emplace(p.first, std::move(p.second));
    }

    // Rows en..en+n-1 go; the rows below move up by n.
    void Eliminar(int en, int n) {
        if (n <= 0) return;
        en = std::max(en, 1);
        auto it = m_.lower_bound(en);
        std::vector<std::pair<int, T>> mover;
        while (it != m_.end()) {
            if (it->first >= en + n) mover.emplace_back(it->first - n, std::move(it->second));
            it = m_.erase(it);
        }
        for (auto& p : mover) m_.emplace(p.first, std::move(p.second));
    }

    // Drops every row above `ultima`.
    void Truncar(int ultima) { m_.erase(m_.upper_bound(std::max(ultima, 0)), m_.end()); }

    // Takes rows desde..hasta out, keyed by their offset from `desde`.
    std::vector<std::pair<int, T>> Extraer(int desde, int hasta) {
        std::vector<std::pair<int, T>> r;
        auto it = m_.lower_bound(desde);
        while (it != m_.end() && it->first <= hasta) {
            r.emplace_back(it->first - desde, std::move(it->second));
            it = m_.erase(it);
        }
        return r;
    }
    // Puts rows taken out by Extraer back at `destino` (replacing what is there).
    void Poner(int destino, std::vector<std::pair<int, T>>&& filas) {
        for (auto& p : filas) m_.insert_or_assign(destino + p.first, std::move(p.second));
    }

private:
    Mapa m_;
};

// The room of a column's slots: a long column's slots are written row
// after row from the first, so its room starts on the system's large
// pages (ReserveBloque).
template <typename T>
struct EspacioFilas {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;
    EspacioFilas() = default;
    template <typename U>
    EspacioFilas(const EspacioFilas<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ReserveBloque(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { LibereBloque(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const EspacioFilas<U>&) const noexcept { return true; }
};

// Per-row values of one column.  A column holding values on few of its
// rows keeps them as a list sorted by row (a row and its value each); once
// that list would cost more than a slot per row, or a value lands out of
// row order in a long list, the column turns into one slot per row, grown
// only as far as rows are written.  Rows without a value read as absent.
template <typename T>
class FilasDensas {
public:
    // The value stored for `fila`, or nullptr.
    T* Buscar(int fila) {
        if (densa_) return fila >= 0 && fila < Tamano() ? &v_[static_cast<size_t>(fila)] : nullptr;
        const size_t i = Posicion(fila);
        return i < filas_.size() && filas_[i] == fila ? &v_[i] : nullptr;
    }
    const T* Buscar(int fila) const { return const_cast<FilasDensas*>(this)->Buscar(fila); }
    bool Densa() const { return densa_; }

    // The value of row `fila`, made (as T{}) when absent.
    T& Celda(int fila) {
        if (densa_) {
            if (fila >= Tamano()) {
                if (static_cast<size_t>(fila) >= v_.capacity())
                    v_.reserve(std::max({static_cast<size_t>(fila) + 1, v_.capacity() * 2, Previstas(fila)}));
                // A column filled row after row gets its next slot: one
                // slot made in place costs less than a resize each time.
                if (fila == Tamano()) return v_.emplace_back();
                v_.resize(static_cast<size_t>(fila) + 1);
            }
            return v_[static_cast<size_t>(fila)];
        }
        if (filas_.empty() || filas_.back() < fila) {
            if (CuestaMasQueDensa(filas_.size() + 1, fila)) {
                HacerDensa();
                return Celda(fila);
            }
            filas_.push_back(fila);
            v_.emplace_back();
            return v_.back();
        }
        const size_t i = Posicion(fila);
        if (filas_[i] == fila) return v_[i];
        // Values out of row order: a short list takes them in place, a long
        // one turns into slots rather than shifting its tail each time.
        if (filas_.size() >= MaximoDesordenado || CuestaMasQueDensa(filas_.size() + 1, filas_.back())) {
            HacerDensa();
            return Celda(fila);
        }
        filas_.insert(filas_.begin() + static_cast<std::ptrdiff_t>(i), fila);
        return *v_.insert(v_.begin() + static_cast<std::ptrdiff_t>(i), T{});
    }
    // The slot of row `fila`, made (as T{}), when it is the next row of a
    // column holding a slot per row and there is room for it (a column
    // filled row after row); else nullptr, and Celda makes it.
    T* Siguiente(int fila) {
        if (!densa_ || fila != Tamano() || v_.size() == v_.capacity()) return nullptr;
        return &v_.emplace_back();
    }
    void Reservar(int filas) { if (densa_ && filas > 0) v_.reserve(static_cast<size_t>(filas) + 1); }
    // The rows the column is known to end with: once it holds a slot per
    // row, its slots are made that far at once instead of doubling.
    void Prevea(int filas) { previstas_ = std::max(filas, 0); }

    // Calls f(fila, valor) for every stored row in desde..hasta, in order.
    template <typename F>
    void Recorrer(int desde, int hasta, F&& f) const {
        const_cast<FilasDensas*>(this)->Recorrer(desde, hasta, [&](int r, T& x) { f(r, static_cast<const T&>(x)); });
    }
    template <typename F>
    void Recorrer(int desde, int hasta, F&& f) {
        if (densa_) {
            for (int r = std::max(desde, 0); r <= hasta && r < Tamano(); ++r) f(r, v_[static_cast<size_t>(r)]);
            return;
        }
        for (size_t i = Posicion(desde); i < filas_.size() && filas_[i] <= hasta; ++i) f(filas_[i], v_[i]);
    }

    void Insertar(int en, int n) {
        if (n <= 0) return;
        if (densa_) {
            if (en >= Tamano()) return;
            v_.insert(v_.begin() + en, static_cast<size_t>(n), T{});
            return;
        }
        for (size_t i = Posicion(en); i < filas_.size(); ++i) filas_[i] += n;
    }
    void Eliminar(int en, int n) {
        if (n <= 0) return;
        if (densa_) {
            if (en >= Tamano()) return;
            const int fin = std::min(Tamano(), en + n);
            v_.erase(v_.begin() + en, v_.begin() + fin);
            return;
        }
        const size_t a = Posicion(en), b = Posicion(en + n);
        filas_.erase(filas_.begin() + static_cast<std::ptrdiff_t>(a), filas_.begin() + static_cast<std::ptrdiff_t>(b));
        v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(a), v_.begin() + static_cast<std::ptrdiff_t>(b));
        for (size_t i = a; i < filas_.size(); ++i) filas_[i] -= n;
    }
    // Drops every row above `ultima`; room far beyond what is left goes back.
    void Truncar(int ultima) {
        if (densa_) {
            if (ultima + 1 < Tamano()) v_.resize(static_cast<size_t>(std::max(ultima, -1) + 1));
        } else {
            const size_t i = Posicion(ultima + 1);
            filas_.resize(i);
            v_.resize(i);
            Ajustar(filas_);
        }
        Ajustar(v_);
    }
    std::vector<T> Extraer(int desde, int hasta) {
        std::vector<T> r(static_cast<size_t>(hasta - desde + 1));
        Recorrer(desde, hasta, [&](int f, T& x) {
            r[static_cast<size_t>(f - desde)] = std::move(x);
            x = T{};
        });
        if (!densa_) {   // the emptied rows leave the list
            const size_t a = Posicion(desde), b = Posicion(hasta + 1);
            filas_.erase(filas_.begin() + static_cast<std::ptrdiff_t>(a), filas_.begin() + static_cast<std::ptrdiff_t>(b));
            v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(a), v_.begin() + static_cast<std::ptrdiff_t>(b));
        }
        return r;
    }
    void Poner(int destino, std::vector<T>&& filas) {
        for (size_t i = 0; i < filas.size(); ++i) {
            const int f = destino + static_cast<int>(i);
            if (!(filas[i] == T{}) || Buscar(f)) Celda(f) = std::move(filas[i]);
        }
    }
    // Gives back the room grown beyond the rows held (a column filled row
    // after row may have grown to nearly twice its rows).  Only room worth
    // a copy goes: a short column edited row by row is not copied each time.
    void AjustarCapacidad() {
        auto ajustar = [](auto& v) {
            const size_t sobra = v.capacity() - v.size();
            if (sobra > v.size() / 8 && sobra * sizeof(v[0]) > 256 * 1024) v.shrink_to_fit();
        };
        ajustar(v_);
        ajustar(filas_);
    }
    void Limpiar() {
        Huecos().swap(v_);
        std::vector<int>().swap(filas_);
        densa_ = false;
    }

private:
    static constexpr size_t MaximoDesordenado = 4096;

    int Tamano() const { return static_cast<int>(v_.size()); }
    template <typename V>
    static void Ajustar(V& v) {
        if (v.capacity() > 2 * v.size() + 1024) v.shrink_to_fit();
    }
    size_t Posicion(int fila) const {
        return static_cast<size_t>(std::lower_bound(filas_.begin(), filas_.end(), fila) - filas_.begin());
    }
    static bool CuestaMasQueDensa(size_t valores, int ultimaFila) {
        return valores * (sizeof(int) + sizeof(T)) > (static_cast<size_t>(std::max(ultimaFila, 0)) + 1) * sizeof(T);
    }
    // Room for the rows foreseen when row `fila` is within them.
    size_t Previstas(int fila) const {
        return fila < previstas_ ? static_cast<size_t>(previstas_) + 1 : 0;
    }
    void HacerDensa() {
        Huecos d;
        d.reserve(Previstas(filas_.empty() ? 0 : filas_.back()));
        d.resize(filas_.empty() ? 0 : static_cast<size_t>(filas_.back()) + 1);
        for (size_t i = 0; i < filas_.size(); ++i) d[static_cast<size_t>(filas_[i])] = std::move(v_[i]);
        v_.swap(d);
        std::vector<int>().swap(filas_);
        densa_ = true;
    }

    bool densa_ = false;
    int previstas_ = 0;        // rows foreseen (Prevea), 0 when unknown
    using Huecos = std::vector<T, EspacioFilas<T>>;
    Huecos v_;                  // by row when dense, else alongside filas_
    std::vector<int> filas_;   // the rows holding a value, sorted (while not dense)
};

}  // namespace orv
