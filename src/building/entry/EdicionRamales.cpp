// EdicionRamales.cpp — resizing, inserting and deleting branches of the model.
#include "EdicionRamales.h"

#include <algorithm>

#include <utility>

namespace orv {

namespace {

// Edits the branch table by shifting parallel arrays. The two ParaCada helpers list the arrays
// that move with a branch, and copying and emptying go through them, so a new per-branch field
// must join a list or it stays behind at its old position. Insertion enlarges the arrays before
// shifting, while deletion shifts before shrinking them. Floor elevations are shifted apart,
// because they are indexed by node.
template <class T>
void MoverPosicion(Arreglo2<T>& a, int destino, int origen) {
    for (int k = 0; k <= MaximoLineasRamal; ++k) a(k, destino) = a(k, origen);
}

template <class T>
void VaciarPosicion(Arreglo2<T>& a, int i) {
    for (int k = 0; k <= MaximoLineasRamal; ++k) a(k, i) = T{};
}

// Applies f to every per-branch array (one dimension).
template <class F>
void ParaCadaArregloRamal(ModeloProyecto& m, F&& f) {
    f(m.NodoI);
    f(m.NodoJ);
    f(m.LongitudReal);
    f(m.OpcionDiseno);
    f(m.ValvulaR);
    f(m.ComentarioRamales);
    f(m.Predimensionado);
    f(m.Reduccion);
    f(m.NPiezas);
    f(m.NConexiones);
}

template <class F>
void ParaCadaArregloLineas(ModeloProyecto& m, F&& f) {
    f(m.ClavePieza);
    f(m.NombrePieza);
    f(m.UnidadesGastoPieza);
    f(m.CantidadPieza);
    f(m.ClaveConexion);
    f(m.NombreConexion);
    f(m.LongitudEquivalente);
    f(m.CantidadConexion);
    f(m.OpcionAutomatico);
}

// The arrays hold at least 0..N (and CotaPiso 0..N+1) before any shifting:
// a project loaded without node rows has no CotaPiso at all.
bool DimensionesCompletas(const ModeloProyecto& m) {
    const int n = m.NumeroRamales;
    return m.NodoI.Ultimo() == n && m.NodoJ.Ultimo() == n && m.LongitudReal.Ultimo() == n &&
           m.OpcionDiseno.Ultimo() == n && m.ValvulaR.Ultimo() == n &&
           m.ComentarioRamales.Ultimo() == n && m.Predimensionado.Ultimo() == n &&
           m.Reduccion.Ultimo() == n && m.NPiezas.Ultimo() == n && m.NConexiones.Ultimo() == n &&
           m.ClavePieza.UltimoI() == n && m.ClavePieza.UltimoK() == MaximoLineasRamal &&
           m.CotaPiso.Ultimo() == n + 1;
}

}  // namespace

void CopiarRamal(ModeloProyecto& m, int destino, int origen) {
    if (destino == origen) return;
    ParaCadaArregloRamal(m, [destino, origen](auto& a) { a(destino) = a(origen); });
    ParaCadaArregloLineas(m, [destino, origen](auto& a) { MoverPosicion(a, destino, origen); });
}

void VaciarRamal(ModeloProyecto& m, int k) {
    ParaCadaArregloRamal(m, [k](auto& a) {
        using T = std::decay_t<decltype(a(k))>;
        // The decay drops the reference that a(k) may return, so T{} is a fresh value: zero or an
        // empty text.
        a(k) = T{};
    });
    ParaCadaArregloLineas(m, [k](auto& a) { VaciarPosicion(a, k); });
}

bool InsertarRamalModelo(ModeloProyecto& m, int k) {
    const int n = m.NumeroRamales;
    if (k < 1 || k > n || n >= MaximoRamales) return false;
    if (!DimensionesCompletas(m)) RedimensioneVariables(m);

    // The limit above keeps n + 1 within 32766, so this count and the node count one above it both
    // fit in 16 bits.
    m.NumeroRamales = static_cast<std::int16_t>(n + 1);
    RedimensioneVariables(m);  // NumeroNodos = N + 2 now
    // From the top down, so that each branch is read before it is overwritten. With 4 branches and
    // k = 2, 4 goes to 5, 3 to 4 and 2 to 3.
    for (int i = m.NumeroRamales; i >= k + 1; --i) CopiarRamal(m, i, i - 1);
    VaciarRamal(m, k);
    // In the same case the elevations of nodes 3 to 5 move to 4 to 6, and node 3, the end of the
    // new branch, is free for the 0.
    for (int nodo = m.NumeroNodos; nodo >= k + 2; --nodo) m.CotaPiso(nodo) = m.CotaPiso(nodo - 1);
    m.CotaPiso(k + 1) = 0.0;
    return true;
}

bool EliminarRamalModelo(ModeloProyecto& m, int k) {
    const int n = m.NumeroRamales;
    if (k < 1 || k > n) return false;
    if (!DimensionesCompletas(m)) RedimensioneVariables(m);

    // Upward this time, since each position takes the one after it; the last branch stays
    // duplicated until the resize.
    for (int i = k; i <= n - 1; ++i) CopiarRamal(m, i, i + 1);
    // Needs the old node count, so it comes before the resize: deleting branch 2 of 4 moves nodes
    // 4 and 5 to 3 and 4.
    for (int nodo = k + 1; nodo <= m.NumeroNodos - 1; ++nodo) m.CotaPiso(nodo) = m.CotaPiso(nodo + 1);
    m.NumeroRamales = static_cast<std::int16_t>(n - 1);
    RedimensioneVariables(m);
    return true;
}

void ConstruirNodos(ModeloProyecto& m) {
    const int n = m.NumeroRamales < 0 ? 0 : m.NumeroRamales;
    m.NumeroNodos = static_cast<std::int16_t>(n + 1);
    m.NombreNodo.Redimensionar(n + 1);
    if (n >= 1 && m.NodoI.Valido(1)) m.NombreNodo(1) = m.NodoI(1);
    for (int i = 1; i <= n; ++i)
        if (m.NodoJ.Valido(i)) m.NombreNodo(i + 1) = m.NodoJ(i);
    // Grown only when too short, and with its contents kept: unlike the names, elevations cannot
    // be rebuilt from the branches.
    if (m.CotaPiso.Ultimo() < n + 1) m.CotaPiso.RedimensionarPreservando(n + 1);
}

int RamalesConDatosDesde(const ModeloProyecto& m, int quedan) {
    auto texto = [](const Arreglo<QString>& a, int i) { return a.Valido(i) && !a[i].trimmed().isEmpty(); };
    auto numero = [](const auto& a, int i) { return a.Valido(i) && a[i] != 0; };
    int n = 0;
    for (int i = std::max(quedan, 0) + 1; i <= m.NumeroRamales; ++i) {
        // One filled field is enough. Texts of blanks and zeros count as empty, and the elevation
        // is the one of the end node, so node 1 is never looked at.
        const bool datos = texto(m.NodoI, i) || texto(m.NodoJ, i) || texto(m.ComentarioRamales, i) ||
                           texto(m.Predimensionado, i) || texto(m.Reduccion, i) || numero(m.LongitudReal, i) ||
                           numero(m.ValvulaR, i) || numero(m.OpcionDiseno, i) || numero(m.NPiezas, i) ||
                           numero(m.NConexiones, i) || numero(m.CotaPiso, i + 1);
        if (datos) ++n;
    }
    return n;
}

}  // namespace orv
