// Arreglos.h — the model's arrays.  Every array is indexed from 1; index 0
// exists and holds nothing.  An "erased" array has no elements at all.
#pragma once

#include <cstddef>
#include <deque>
#include <type_traits>
#include <vector>

namespace orv {

// One-dimensional array with bounds 0..ultimo.
template <class T>
class Arreglo {
public:
    Arreglo() = default;
    explicit Arreglo(int ultimo) { Redimensionar(ultimo); }

    // ReDim: a fresh array 0..ultimo (ultimo < 0 erases it).
    void Redimensionar(int ultimo) {
        v_.assign(ultimo >= 0 ? static_cast<std::size_t>(ultimo) + 1 : 0, T{});
    }
    // ReDim Preserve: keeps the contents of the indices that remain.
    void RedimensionarPreservando(int ultimo) {
        v_.resize(ultimo >= 0 ? static_cast<std::size_t>(ultimo) + 1 : 0, T{});
    }
    void Borrar() { v_.clear(); v_.shrink_to_fit(); }

    bool Vacio() const { return v_.empty(); }
    int Ultimo() const { return static_cast<int>(v_.size()) - 1; }   // -1 when erased
    bool Valido(int i) const { return i >= 0 && i <= Ultimo(); }

    T& operator()(int i) { return v_.at(static_cast<std::size_t>(i)); }
    const T& operator()(int i) const { return v_.at(static_cast<std::size_t>(i)); }
    T& operator[](int i) { return v_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return v_[static_cast<std::size_t>(i)]; }

    std::vector<T>& Datos() { return v_; }
    const std::vector<T>& Datos() const { return v_; }

private:
    std::vector<T> v_;
};

// Two-dimensional array (k, i) with bounds 0..ultimoK by 0..ultimoI; the
// fixture and fitting lines of the branches (k = position, i = branch).
template <class T>
class Arreglo2 {
public:
    void Redimensionar(int ultimoK, int ultimoI) {
        nk_ = ultimoK >= 0 ? ultimoK + 1 : 0;
        ni_ = ultimoI >= 0 ? ultimoI + 1 : 0;
        v_.assign(static_cast<std::size_t>(nk_) * static_cast<std::size_t>(ni_), T{});
    }
    // Keeps (k, i) for the indices that remain.
    void RedimensionarPreservando(int ultimoK, int ultimoI) {
        const int nk = ultimoK >= 0 ? ultimoK + 1 : 0;
        const int ni = ultimoI >= 0 ? ultimoI + 1 : 0;
        if (nk == nk_) {  // storage is branch-major: a plain resize keeps it
            v_.resize(static_cast<std::size_t>(nk) * static_cast<std::size_t>(ni), T{});
            ni_ = ni;
            return;
        }
        Almacen n(static_cast<std::size_t>(nk) * static_cast<std::size_t>(ni), T{});
        for (int i = 0; i < ni && i < ni_; ++i)
            for (int k = 0; k < nk && k < nk_; ++k)
                n[static_cast<std::size_t>(i) * nk + k] = std::move(v_[static_cast<std::size_t>(i) * nk_ + k]);
        v_.swap(n);
        nk_ = nk;
        ni_ = ni;
    }
    void Borrar() { v_.clear(); v_.shrink_to_fit(); nk_ = ni_ = 0; }

    bool Vacio() const { return v_.empty(); }
    int UltimoK() const { return nk_ - 1; }
    int UltimoI() const { return ni_ - 1; }
    bool Valido(int k, int i) const { return k >= 0 && k < nk_ && i >= 0 && i < ni_; }

    T& operator()(int k, int i) { return v_.at(Indice(k, i)); }
    const T& operator()(int k, int i) const { return v_.at(Indice(k, i)); }

private:
    std::size_t Indice(int k, int i) const {
        if (!Valido(k, i)) return v_.size();  // makes at() throw
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(nk_) + static_cast<std::size_t>(k);
    }
    // std::vector<bool> hands out proxies, not bool&: flags live in a deque.
    using Almacen = std::conditional_t<std::is_same_v<T, bool>, std::deque<T>, std::vector<T>>;
    Almacen v_;
    int nk_ = 0, ni_ = 0;
};

// Element i of an array, or T{} when i lies outside its bounds (an erased
// or short array reads as empty values).
template <class T>
T ValorEn(const Arreglo<T>& a, int i) {
    return a.Valido(i) ? a[i] : T{};
}

template <class T>
T ValorEn(const Arreglo2<T>& a, int k, int i) {
    return a.Valido(k, i) ? a(k, i) : T{};
}

}  // namespace orv
