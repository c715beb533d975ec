// TablaPerdidas.cpp — the losses and pressures table (Spread3): one row per
// branch with flow, diameter, lengths, velocity, losses, the piezometric
// levels at both ends after the pressure-reducing valves, the height
// difference, the valve setting and the pressure available at the end node.
// The valve reductions and the critical node come from the analysis
// (CalculeValvulasNodoCritico); this table only shows them.
#include "TablasAnalisis.h"

#include "platform/RoundOrv.h"

#include <cmath>

namespace orv::analisis {

TablaResultados ColoquePerdidasPresiones(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                         int filaValvulaEditada, const AvisoProgreso& aviso) {
    const int n = m.NumeroRamales > 0 ? m.NumeroRamales : 0;
    TablaResultados t(15, n);
    if (n == 0) return t;
    detalle::ExigirTamanos(r.GastoProbable.Ultimo() == n && r.VelocidadAsumida.Ultimo() == n &&
                               r.LongitudEquivalenteRamal.Ultimo() == n && r.PerdidaUnitaria.Ultimo() == n &&
                               r.NodoInicioRamal.Ultimo() == n + 1 && r.NodoFinRamal.Ultimo() == n + 1 &&
                               r.NumeroNodoI.Ultimo() == n + 1 && r.NumeroNodoJ.Ultimo() == n + 1 &&
                               r.PresionNodo.Ultimo() == n + 1 && r.ReduccionAcumulada.Ultimo() == n + 1,
                           "Pérdidas y Presiones");
    // Every row marks its height and valve cells; the node labels are
    // mostly different.
    for (int c : {1, 2}) t.PreveaTextos(c, static_cast<std::size_t>(n));
    for (int c : {13, 14}) t.PreveaMarcas(c, static_cast<std::size_t>(n));
    EtiquetasConPulgadas pulgadas;

    for (int i = 1; i <= n; ++i) {
        const int nodoI = r.NodoInicioRamal(i);
        const int nodoJ = r.NodoFinRamal(i);
        const double pI = r.PresionNodo(nodoI);
        const double pJ = r.PresionNodo(nodoJ);
        const double rI = r.ReduccionAcumulada(nodoI);
        const double rJ = r.ReduccionAcumulada(nodoJ);
        const double disponible = pJ - rJ;
        const double longitudReal = m.LongitudReal(i);
        const double equivalente = r.LongitudEquivalenteRamal(i);
        // Height of the end node over the start node: negative on a falling
        // branch.  The level ahead keeps the sign, so that the two levels of
        // a branch differ by its loss (and its valve).
        const double dz = m.AlturaNodo(r.NumeroNodoJ(i)) - m.AlturaNodo(r.NumeroNodoI(i));
        const double diferencia = std::fabs(dz);

        t.PonerNumero(0, i, i);
        t.PonerTexto(1, i, m.NodoI(i));
        t.PonerTexto(2, i, m.NodoJ(i));
        t.PonerNumero(3, i, r.GastoProbable(i));
        t.PonerTexto(4, i, pulgadas.De(m.Predimensionado(i)));
        t.PonerNumero(5, i, longitudReal);
        t.PonerNumero(6, i, equivalente);
        t.PonerNumero(7, i, longitudReal + equivalente);
        t.PonerNumero(8, i, r.VelocidadAsumida(i));
        t.PonerNumero(9, i, r.PerdidaUnitaria(i));
        t.PonerNumero(10, i, RoundOrv((equivalente + longitudReal) * r.PerdidaUnitaria(i), 2));
        t.PonerNumero(11, i, RoundOrv(pI - rI, 2));
        t.PonerNumero(12, i, RoundOrv(dz + pJ - rJ, 2));

        if (diferencia != 0.0) {
            t.PonerNumero(13, i, diferencia);
            t.PonerFondo(13, i, ColorDiametroPerdidas);
            t.PonerContorno(13, i);
        } else {
            t.PonerTexto(13, i, QString());
            t.PonerFondo(13, i, ColorBlanco);
        }

        const double valvula = m.ValvulaR(i);
        if (valvula != 0.0) {
            t.PonerNumero(14, i, valvula);
            t.PonerFondo(14, i, ColorValvula);
            t.PonerContorno(14, i);
        } else {
            t.PonerTexto(14, i, QString());
            t.PonerFondo(14, i, ColorBlanco);
        }

        if (m.OpcionPresionM && disponible > m.PresionM) {
            t.PonerFondo(15, i, ColorPresionMaxima);
            t.PonerContorno(15, i);
        }
        if (nodoJ == r.NodoCritico) {
            t.PonerFondo(15, i, ColorNodoCritico);
            t.PonerContorno(15, i);
        }
        t.PonerNumero(15, i, disponible);
        AviseFila(aviso, i, n);
    }
    if (filaValvulaEditada >= 1 && filaValvulaEditada <= n) {
        t.columnaActiva = 14;
        t.filaActiva = filaValvulaEditada;
    }
    return t;
}

}  // namespace orv::analisis
