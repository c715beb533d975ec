// Valvulas.cpp — pressure-reducing valves and the critical node.
//
// A valve on a branch (its setting ValvulaR, m of water; 0 = none) lowers
// the pressure of the branch's end node and of every node below it by its
// setting.  One pass in branch order carries the settings down the tree
// (every start node is the source or the end of an earlier branch).  The
// pressure available at the end of branch i is then
//     A(i) = PresionNodo(end) - ReduccionAcumulada(end)   (m),
// and the critical node is the end node with the lowest A (the first branch
// wins ties).  This is what the losses-and-pressures table shows.

#include "Analisis.h"

namespace orv {

void CalculeValvulasNodoCritico(const ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.ReduccionAcumulada.Redimensionar(N + 1);
    r.PresionDisponible.Redimensionar(N);
    if (N < 1 || r.NodoInicioRamal.Ultimo() < N + 1 || r.PresionNodo.Ultimo() < N + 1) return;

    for (int i = 1; i <= N; ++i) {
        const double valvula = m.ValvulaR.Valido(i) ? m.ValvulaR(i) : 0.0;
        r.ReduccionAcumulada(r.NodoFinRamal(i)) = valvula + r.ReduccionAcumulada(r.NodoInicioRamal(i));
    }
    int k = 1;
    for (int i = 1; i <= N; ++i) {
        const int fin = r.NodoFinRamal(i);
        r.PresionDisponible(i) = r.PresionNodo(fin) - r.ReduccionAcumulada(fin);
        if (r.PresionDisponible(i) < r.PresionDisponible(k)) k = i;
    }
    r.NodoCritico = r.NodoFinRamal(k);
    r.NombreNodoCritico = m.NodoJ(k);
}

void CalculeValvulasNodoCritico() { CalculeValvulasNodoCritico(Proyecto(), Resultados()); }

}  // namespace orv
