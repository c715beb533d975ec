// SistemaPerfil.cpp — the band elimination of SistemaBanda.cpp on the column
// profile (skyline) of the node-head matrix.
//
// Row n of the reduction touches only the "front" of pivot n: the columns
// c > n whose profile starts at or above row n.  Every other column holds an
// exact zero in row n, so the band elimination only subtracts zeros there:
// those steps are left out and nothing else changes.  Each remaining value
// gets the same operations, with the same operands, as in the band
// elimination; the back substitution adds its terms in the same order.
// Memory grows with the profile, not with nodes x band width.
//
// Coefficients in m^3/s per m, right-hand side in m^3/s, solution in m.
#include "SistemaBanda.h"

#include <algorithm>

namespace orv {

void MatrizPerfil::Arme(int n, const std::vector<int>& extremos) {
    n_ = std::max(n, 0);
    primera_.assign(static_cast<std::size_t>(n_) + 1, 0);
    for (int j = 0; j <= n_; ++j) primera_[static_cast<std::size_t>(j)] = j;
    for (std::size_t t = 0; t + 1 < extremos.size(); t += 2) {
        const int a = extremos[t], b = extremos[t + 1];
        if (a < 1 || b < 1 || a > n_ || b > n_) continue;
        const int lo = std::min(a, b), hi = std::max(a, b);
        int& p = primera_[static_cast<std::size_t>(hi)];
        p = std::min(p, lo);
    }
    base_.assign(static_cast<std::size_t>(n_) + 1, 0);
    std::ptrdiff_t desplazamiento = 0;
    for (int j = 1; j <= n_; ++j) {
        base_[static_cast<std::size_t>(j)] = desplazamiento - primera_[static_cast<std::size_t>(j)];
        desplazamiento += j - primera_[static_cast<std::size_t>(j)] + 1;
    }
    valores_.assign(static_cast<std::size_t>(desplazamiento), 0.0);

    // Columns grouped by their first row (ascending within each group).
    inicioPrimera_.assign(static_cast<std::size_t>(n_) + 2, 0);
    for (int c = 1; c <= n_; ++c)
        if (primera_[static_cast<std::size_t>(c)] < c) ++inicioPrimera_[static_cast<std::size_t>(primera_[static_cast<std::size_t>(c)]) + 1];
    for (int r = 1; r <= n_; ++r) inicioPrimera_[static_cast<std::size_t>(r) + 1] += inicioPrimera_[static_cast<std::size_t>(r)];
    porPrimera_.assign(static_cast<std::size_t>(inicioPrimera_[static_cast<std::size_t>(n_) + 1]), 0);
    std::vector<int> lleno(inicioPrimera_.begin(), inicioPrimera_.end());
    for (int c = 1; c <= n_; ++c) {
        const int p = primera_[static_cast<std::size_t>(c)];
        if (p < c) porPrimera_[static_cast<std::size_t>(lleno[static_cast<std::size_t>(p)]++)] = c;
    }
}

void MatrizPerfil::Anule() { std::fill(valores_.begin(), valores_.end(), 0.0); }

int MatrizPerfil::AnchoMaximo() const {
    int w = n_ > 0 ? 1 : 0;
    for (int j = 1; j <= n_; ++j) w = std::max(w, j - primera_[static_cast<std::size_t>(j)] + 1);
    return w;
}

namespace {

// y[k] := y[k] - x[k] * a, element by element (no reassociation).
inline void RestePorEscalar(double* __restrict y, const double* __restrict x, double a, int cuantos) {
    for (int k = 0; k < cuantos; ++k) y[k] = y[k] - x[k] * a;
}

}  // namespace

// Built twice, for processors with and without AVX2, and chosen at load
// time: the same operations in the same order, only wider registers.
__attribute__((target_clones("avx2", "default")))
int MatrizPerfil::Resuelva(Arreglo<double>& B, int ancho, int factorizar) {
    const int N = n_;
    int ceros = 0;
    if (N < 1) return 0;
    std::vector<int> frente;        // the front of the pivot, ascending
    std::vector<int> nuevo;
    std::vector<double> fila, multiplicador;
    std::vector<int> tramoInicio;   // runs of consecutive rows in the front
    std::vector<int> tramoLargo;
    auto grupo = [&](int r) {
        return std::pair(porPrimera_.begin() + inicioPrimera_[static_cast<std::size_t>(r)],
                         porPrimera_.begin() + inicioPrimera_[static_cast<std::size_t>(r) + 1]);
    };

    // Forward reduction.
    for (int n = 1; n <= N - 1; ++n) {
        if (!frente.empty() && frente.front() == n) frente.erase(frente.begin());
        auto [g0, g1] = grupo(n);
        if (g0 != g1 && (frente.empty() || *g0 > frente.back())) {
            frente.insert(frente.end(), g0, g1);  // the usual case: new columns lie beyond the front
        } else if (g0 != g1) {
            nuevo.clear();
            std::merge(frente.begin(), frente.end(), g0, g1, std::back_inserter(nuevo));
            frente.swap(nuevo);
        }
        if (factorizar != 0 && ancho >= 2 && (*this)(n, n) == 0) {
            (*this)(n, n) = PivoteMinimo;
            ++ceros;
        }
        const int f = static_cast<int>(frente.size());
        if (f == 0) continue;
        if (factorizar != 0) {
            const double d = (*this)(n, n);
            fila.resize(static_cast<std::size_t>(f));
            multiplicador.resize(static_cast<std::size_t>(f));
            tramoInicio.clear();
            tramoLargo.clear();
            for (int p = 0; p < f; ++p) {
                const int c = frente[static_cast<std::size_t>(p)];
                fila[static_cast<std::size_t>(p)] = (*this)(n, c);
                multiplicador[static_cast<std::size_t>(p)] = fila[static_cast<std::size_t>(p)] / d;
                if (p > 0 && frente[static_cast<std::size_t>(p) - 1] == c - 1)
                    ++tramoLargo.back();
                else {
                    tramoInicio.push_back(p);
                    tramoLargo.push_back(1);
                }
            }
            // Row i = frente[q] loses multiplicador[q] x row n, in columns
            // c = frente[p] >= i; column by column here, each value once.
            const int corridas = static_cast<int>(tramoInicio.size());
            for (int p = 0; p < f; ++p) {
                const double a = fila[static_cast<std::size_t>(p)];
                if (a == 0) continue;  // subtracts exact zeros only
                double* columna = valores_.data() + base_[static_cast<std::size_t>(frente[static_cast<std::size_t>(p)])];
                for (int s = 0; s < corridas; ++s) {
                    const int q0 = tramoInicio[static_cast<std::size_t>(s)];
                    if (q0 > p) break;
                    const int q1 = std::min(q0 + tramoLargo[static_cast<std::size_t>(s)] - 1, p);
                    RestePorEscalar(columna + frente[static_cast<std::size_t>(q0)],
                                    multiplicador.data() + q0, a, q1 - q0 + 1);
                }
            }
            for (int p = 0; p < f; ++p) (*this)(n, frente[static_cast<std::size_t>(p)]) = multiplicador[static_cast<std::size_t>(p)];
        }
        const double bn = B[n];
        for (int p = 0; p < f; ++p) {
            const int i = frente[static_cast<std::size_t>(p)];
            B[i] = B[i] - (*this)(n, i) * bn;
        }
    }
    if ((*this)(N, N) == 0) {
        (*this)(N, N) = PivoteMinimo;
        ++ceros;
    }
    B[N] = B[N] / (*this)(N, N);

    // Back substitution; the front goes back from pivot N - 1 to pivot 1.
    for (int n = N - 1; n >= 1; --n) {
        if ((*this)(n, n) == 0) ++ceros;
        B[n] = B[n] / (*this)(n, n);
        for (int c : frente) B[n] = B[n] - (*this)(n, c) * B[c];
        // Front of pivot n - 1: without the columns that start at row n,
        // with column n when it starts above row n.
        auto [g0, g1] = grupo(n);
        if (g0 != g1)
            frente.erase(std::remove_if(frente.begin(), frente.end(),
                                        [&](int c) { return primera_[static_cast<std::size_t>(c)] == n; }),
                         frente.end());
        if (primera_[static_cast<std::size_t>(n)] < n) frente.insert(frente.begin(), n);
    }
    return ceros;
}

}  // namespace orv
