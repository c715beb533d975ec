// Tablas.h — weight and threshold tables with the bounds they are written
// with: a table bajo..alto and a square matrix (bajo..alto, bajo..alto),
// such as the spatial kernel (-10..10, -10..10).
#pragma once

#include <cstddef>
#include <vector>

namespace orv::efectos {

template <class T>
class Tabla {
public:
    Tabla() = default;
    Tabla(int bajo, int alto) { Dimensionar(bajo, alto); }
    // A fresh table bajo..alto, every entry T{} (alto < bajo empties it).
    void Dimensionar(int bajo, int alto) {
        bajo_ = bajo;
        v_.assign(alto >= bajo ? static_cast<std::size_t>(alto - bajo + 1) : 0, T{});
    }
    bool Vacia() const { return v_.empty(); }
    int Bajo() const { return bajo_; }
    int Alto() const { return bajo_ + static_cast<int>(v_.size()) - 1; }
    T& operator()(int i) { return v_[static_cast<std::size_t>(i - bajo_)]; }
    const T& operator()(int i) const { return v_[static_cast<std::size_t>(i - bajo_)]; }
    std::vector<T>& Datos() { return v_; }
    const std::vector<T>& Datos() const { return v_; }

private:
    int bajo_ = 0;
    std::vector<T> v_;
};

template <class T>
class Matriz {
public:
    Matriz() = default;
    Matriz(int bajo, int alto) { Dimensionar(bajo, alto); }
    void Dimensionar(int bajo, int alto) {
        bajo_ = bajo;
        n_ = alto >= bajo ? alto - bajo + 1 : 0;
        v_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), T{});
    }
    bool Vacia() const { return v_.empty(); }
    int Bajo() const { return bajo_; }
    int Alto() const { return bajo_ + n_ - 1; }
    T& operator()(int i, int j) { return v_[Indice(i, j)]; }
    const T& operator()(int i, int j) const { return v_[Indice(i, j)]; }

private:
    std::size_t Indice(int i, int j) const {
        return static_cast<std::size_t>(i - bajo_) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(j - bajo_);
    }
    int bajo_ = 0;
    int n_ = 0;
    std::vector<T> v_;
};

}  // namespace orv::efectos
