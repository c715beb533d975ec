// SistemaBanda.cpp — band elimination of the node-head system, exactly as
// the system has always done it: forward reduction row by row, a zero pivot
// replaced by 1E-20, then back substitution.
//
// A(r, 1) is the diagonal of row r and A(r, d + 1) the coefficient between
// rows r and r + d (conductances, m^3/s per m); B flows (m^3/s) in, heads
// (m) out.
#include "SistemaBanda.h"

#include <algorithm>

namespace orv {

int ResuelvaSistemaBanda(MatrizBandaAcu& A, Arreglo<double>& B, int N, int W, int Factorizar) {
    int ceros = 0;
    if (N < 1) return 0;
    // Forward reduction.
    for (int n = 1; n <= N - 1; ++n) {
        const int L = std::min(N - n + 1, W);
        for (int l = 2; l <= L; ++l) {
            const int i = n + l - 1;
            if (Factorizar != 0) {
                if (A(n, 1) == 0) {
                    A(n, 1) = PivoteMinimo;
                    ++ceros;
                }
                const double C = A(n, l) / A(n, 1);
                int j = 1;
                for (int k = l; k <= L; ++k, ++j) A(i, j) = A(i, j) - C * A(n, k);
                A(n, l) = C;
            }
            B[i] = B[i] - A(n, l) * B[n];
        }
    }
    if (A(N, 1) == 0) {
        A(N, 1) = PivoteMinimo;
        ++ceros;
    }
    B[N] = B[N] / A(N, 1);
    // Back substitution.
    for (int m = 1; m <= N - 1; ++m) {
        const int n = N - m;
        if (A(n, 1) == 0) ++ceros;  // only with a band of width 1: nothing replaced it
        B[n] = B[n] / A(n, 1);
        const int L = std::min(N - n + 1, W);
        for (int l = 2; l <= L; ++l) {
            const int i = n + l - 1;
            B[n] = B[n] - A(n, l) * B[i];
        }
    }
    return ceros;
}

int ResuelvaSistemaBanda(int n, int factorizar, ModeloAcueducto& m) {
    return ResuelvaSistemaBanda(m.MatrizBanda, m.VectorTerminos, n, m.AnchoBanda, factorizar);
}

}  // namespace orv
