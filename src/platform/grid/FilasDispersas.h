// FilasDispersas.h — row-keyed storage that follows the grid's row
// operations: a sparse map (formats, pictures, heights, texts of a few
// rows) and a dense, lazily grown vector (numbers of whole columns).  Both
// shift their rows on insertion and deletion, and hand out or take back a
// range of rows for moves and swaps.  Keys below 1 (header rows) never move.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace orv {

template <typename T>
class FilasDispersas {
public:
    using Mapa = std::map<int, T>;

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

// Dense per-row values of one column, grown only as far as rows are written.
template <typename T>
class FilasDensas {
public:
    std::vector<T>& Datos() { return v_; }
    const std::vector<T>& Datos() const { return v_; }
    int Tamano() const { return static_cast<int>(v_.size()); }
    bool Tiene(int fila) const { return fila >= 0 && fila < Tamano(); }

    // Makes room for row `fila` (index = row).
    T& Celda(int fila) {
        if (fila >= Tamano()) {
            if (static_cast<size_t>(fila) >= v_.capacity())
                v_.reserve(std::max<size_t>(static_cast<size_t>(fila) + 1, v_.capacity() * 2));
            v_.resize(static_cast<size_t>(fila) + 1);
        }
        return v_[static_cast<size_t>(fila)];
    }
    void Reservar(int filas) { if (filas > 0) v_.reserve(static_cast<size_t>(filas) + 1); }

    void Insertar(int en, int n) {
        if (n <= 0 || en >= Tamano()) return;
        v_.insert(v_.begin() + en, static_cast<size_t>(n), T{});
    }
    void Eliminar(int en, int n) {
        if (n <= 0 || en >= Tamano()) return;
        const int fin = std::min(Tamano(), en + n);
        v_.erase(v_.begin() + en, v_.begin() + fin);
    }
    void Truncar(int ultima) {
        if (ultima + 1 < Tamano()) v_.resize(static_cast<size_t>(ultima) + 1);
    }
    std::vector<T> Extraer(int desde, int hasta) {
        std::vector<T> r(static_cast<size_t>(hasta - desde + 1));
        for (int f = desde; f <= hasta && f < Tamano(); ++f) {
            r[static_cast<size_t>(f - desde)] = std::move(v_[static_cast<size_t>(f)]);
            v_[static_cast<size_t>(f)] = T{};
        }
        return r;
    }
    void Poner(int destino, std::vector<T>&& filas) {
        for (size_t i = 0; i < filas.size(); ++i) {
            const int f = destino + static_cast<int>(i);
            if (!(filas[i] == T{}) || Tiene(f)) Celda(f) = std::move(filas[i]);
        }
    }
    void Limpiar() { std::vector<T>().swap(v_); }

private:
    std::vector<T> v_;
};

}  // namespace orv
