// SistemaBanda.h — the symmetric system of the node heads, solved by Gauss
// elimination on its upper band (ResuelvaSistemaBanda), or by the same
// elimination on its column profile (skyline) for large networks
// (MatrizPerfil).  Both give the same numbers bit for bit: the profile only
// leaves out the steps that subtract an exact zero.
//
// Coefficients are conductances in m^3/s per metre of head; the right-hand
// side holds flows in m^3/s and becomes the heads in metres.
#pragma once

#include "ModeloAcueducto.h"

#include <cstddef>
#include <vector>

namespace orv {

// Replaces a zero pivot, as the elimination always has.
inline constexpr double PivoteMinimo = 1E-20;

// Band elimination as the system has always done it, rows 1..n, band width
// `ancho`; A is overwritten by its reduction, B by the solution.  With
// `factorizar` 0 the matrix is taken as already reduced.  Returns the number
// of zero pivots met (each replaced by 1E-20 where the elimination replaces it).
int ResuelvaSistemaBanda(MatrizBandaAcu& A, Arreglo<double>& B, int n, int ancho, int factorizar);

// The same on the model's MatrizBanda, VectorTerminos and AnchoBanda.
int ResuelvaSistemaBanda(int n, int factorizar, ModeloAcueducto& m = ElAcueducto());

// Upper triangle of a symmetric matrix of order N kept by columns, column j
// from its first non-zero row Primera(j) down to the diagonal.  The
// elimination fills nothing outside this profile.
class MatrizPerfil {
public:
    // Profile of a network: one coupling per pair (extremos[2t], extremos[2t+1]),
    // node numbers 1..n (pairs with a 0 end are skipped).
    void Arme(int n, const std::vector<int>& extremos);
    void Anule();                                   // every stored value := 0

    int Orden() const { return n_; }
    int Primera(int j) const { return primera_[static_cast<std::size_t>(j)]; }
    std::size_t Elementos() const { return valores_.size(); }
    int AnchoMaximo() const;                         // largest j - Primera(j) + 1

    // (i, j) with Primera(j) <= i <= j.
    double& operator()(int i, int j) { return valores_[static_cast<std::size_t>(base_[static_cast<std::size_t>(j)] + i)]; }
    double operator()(int i, int j) const { return valores_[static_cast<std::size_t>(base_[static_cast<std::size_t>(j)] + i)]; }

    // Solves in place (B: rows 1..n, becomes the solution) with the steps of
    // ResuelvaSistemaBanda in the same order.  Returns the zero pivots met.
    int Resuelva(Arreglo<double>& B, int ancho, int factorizar);

private:
    int n_ = 0;
    std::vector<int> primera_;            // 0..n
    std::vector<std::ptrdiff_t> base_;    // (i, j) at valores_[base_[j] + i]
    std::vector<double> valores_;
    std::vector<int> porPrimera_;         // columns grouped by their first row
    std::vector<int> inicioPrimera_;      // 1..n+1 offsets into porPrimera_
};

}  // namespace orv
