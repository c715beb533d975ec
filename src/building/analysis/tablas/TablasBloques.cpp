// TablasBloques.cpp — the fixture-units table (Spread1) and the
// equivalent-lengths table (Spread2): one block of rows per branch, one row
// per fixture or fitting position, node cells joined over the block.
#include "TablasAnalisis.h"

#include "platform/RoundOrv.h"

#include <algorithm>

namespace orv::analisis {

namespace {

// Number of keyed positions among 1..cuenta of branch i (at least 1: a
// branch without entries still gets its row).
template <class Claves>
int PosicionesConClave(const Claves& claves, int cuenta, int i) {
    // The bound is the smaller of the branch's count and the highest position the key array holds,
    // so k never runs past the array even when the count is larger.
    const int ultimo = std::min<int>(cuenta, claves.UltimoK());
    int c = 0;
    // A position whose key is zero or negative is not counted: keys 5, 0, 7 over three positions
    // give 2, and three zeros fall through to the minimum of 1.
    for (int k = 1; k <= ultimo; ++k)
        if (claves(k, i) > 0) ++c;
    return c > 0 ? c : 1;
}

}  // namespace

// Two passes over the branches: the first counts rows so that the table is sized once, the second
// writes them. Writing goes from the last branch to the first, and from the last position to the
// first inside each block. With 2 rows for branch 1 and 3 for branch 2, branch 2 takes rows 1 to 3
// and branch 1 rows 4 and 5; filasRamal stays indexed by branch, not by that order.
TablaBloques ColoqueUnidadesGasto(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                  const AvisoProgreso& aviso) {
    const int n = m.NumeroRamales > 0 ? m.NumeroRamales : 0;
    TablaBloques b;
    b.filasRamal.Redimensionar(n);
    if (n == 0) {
        b.tabla.Redimensionar(9, 0);
        return b;
    }
    // The loops below index these results by branch number, so their last index must be n before
    // anything is read.
    detalle::ExigirTamanos(r.UnidadesGastoRamal.Ultimo() == n && r.GastoProbable.Ultimo() == n,
                           "Unidades de Gasto");

    int filas = 0, unidos = 0;
    for (int i = 1; i <= n; ++i) {
        const int c = PosicionesConClave(m.ClavePieza, m.NPiezas(i), i);
        b.filasRamal(i) = static_cast<std::int16_t>(c);
        filas += c;
        if (c > 1) ++unidos;
    }
    TablaResultados& t = b.tabla;
    t.Redimensionar(9, filas);
    // Two joins for each block of several rows, a line under each block,
    // node labels mostly different.
    t.uniones.reserve(2 * static_cast<std::size_t>(unidos));
    t.lineas.reserve(static_cast<std::size_t>(n));
    for (int c : {1, 2}) t.PreveaTextos(c, static_cast<std::size_t>(n));

    int fila = 1;
    for (int i = n; i >= 1; --i) {
        const int c = b.filasRamal(i);
        if (c > 1) {
            // A join is column, first row and number of rows. It is recorded before fila moves,
            // while fila is still the block's first row.
            t.uniones.push_back({1, fila, c});
            t.uniones.push_back({2, fila, c});
        }
        for (int j = c; j >= 1; --j) {
            // j counts down, so j == c is the block's top row, the one whose text a joined cell
            // starts from.
            if (j == c) {
                t.PonerTexto(1, fila, m.NodoJ(i));
                t.PonerTexto(2, fila, m.NodoI(i));
            }
            const int cantidad = m.CantidadPieza(j, i);
            const double unidades = m.UnidadesGastoPieza(j, i);
            t.PonerTexto(3, fila, m.NombrePieza(j, i));
            t.PonerNumeroPositivo(4, fila, cantidad);
            t.PonerNumeroPositivo(5, fila, unidades);
            t.PonerNumeroPositivo(6, fila, RoundOrv(cantidad * unidades, 2));
            // j == 1 is the block's bottom row: it carries the branch totals and the closing line.
            if (j == 1) {
                t.PonerNumeroPositivo(7, fila, r.UnidadesGastoRamal(i));
                t.PonerNumero(8, fila, r.GastoProbable(i));
                t.PonerNumero(9, fila, i);
                t.lineas.push_back({fila, 3, 9, LineaFila::Lado::Abajo, ColorBorde});
            }
            ++fila;
        }
        // i counts down while progress must go up: with n = 5, branch 5 reports 1 and branch 1
        // reports 5.
        AviseFila(aviso, n - i + 1, n);
    }
    return b;
}

// Same two passes as the fixture table, but here branches and positions are written in ascending
// order, and a branch with a reducer length above zero gets one more row at the end of its block.
TablaBloques ColoqueLongitudEquivalente(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                        const AvisoProgreso& aviso) {
    const int n = m.NumeroRamales > 0 ? m.NumeroRamales : 0;
    TablaBloques b;
    b.filasRamal.Redimensionar(n);
    if (n == 0) {
        b.tabla.Redimensionar(9, 0);
        return b;
    }
    detalle::ExigirTamanos(r.LongitudReduccion.Ultimo() == n && r.RamalAnterior.Ultimo() == n &&
                               r.LongitudConexionRamal.UltimoI() == n,
                           "Longitudes Equivalentes");

    int filas = 0, unidos = 0;
    for (int i = 1; i <= n; ++i) {
        // The reducer row is included in the count: three keyed fittings and a reducer give 4
        // rows.
        const int c = PosicionesConClave(m.ClaveConexion, m.NConexiones(i), i) + (r.LongitudReduccion(i) > 0.0 ? 1 : 0);
        b.filasRamal(i) = static_cast<std::int16_t>(c);
        filas += c;
        if (c > 1) ++unidos;
    }
    TablaResultados& t = b.tabla;
    t.Redimensionar(9, filas);
    // Three joins for each block of several rows, a line over each block
    // but the first, node labels mostly different; the few sizes' labels
    // and reducer texts made once each.
    t.uniones.reserve(3 * static_cast<std::size_t>(unidos));
    t.lineas.reserve(static_cast<std::size_t>(n));
    for (int c : {1, 2}) t.PreveaTextos(c, static_cast<std::size_t>(n));
    EtiquetasConPulgadas pulgadas;
    TextosPorPar reducciones;

    int fila = 1;
    for (int i = 1; i <= n; ++i) {
        // The reducer row is taken off again to get the fitting positions. c starts from that
        // figure and grows by one when the reducer row is written, which brings it back to the
        // counted size.
        const int c0 = b.filasRamal(i) - (r.LongitudReduccion(i) > 0.0 ? 1 : 0);
        int c = c0;
        double total = 0.0;
        for (int j = 1; j <= c0; ++j) {
            if (j == 1) {
                t.PonerTexto(1, fila, m.NodoI(i));
                t.PonerTexto(2, fila, m.NodoJ(i));
                t.PonerTexto(4, fila, pulgadas.De(m.Predimensionado(i)));
            }
            const int cantidad = m.CantidadConexion(j, i);
            const double longitud = r.LongitudConexionRamal(j, i);
            t.PonerTexto(3, fila, m.NombreConexion(j, i));
            t.PonerNumeroPositivo(5, fila, cantidad);
            t.PonerNumeroPositivo(6, fila, longitud);
            const double s = RoundOrv(cantidad * longitud, 2);
            t.PonerNumeroPositivo(7, fila, s);
            // The total adds the rounded products that go into column 7, not the raw ones, so it
            // agrees with the rows above it.
            total += s;
            if (j == c0) {
                const double reduccion = r.LongitudReduccion(i);
                if (reduccion > 0.0) {
                    // Moving fila here, inside the last fitting's pass, makes the total and the
                    // branch number below land on the reducer row, which is then the last of the
                    // block.
                    ++fila;
                    ++c;
                    const int anterior = r.RamalAnterior(i);
                    // The previous branch's number may lie outside the array; the starting size is
                    // then an empty text instead of a read out of range.
                    const QString desde = m.Predimensionado.Valido(anterior) ? m.Predimensionado(anterior) : QString();
                    t.PonerTexto(3, fila,
                                 reducciones.De(desde, m.Predimensionado(i), [&](const QString& a, const QString& h) {
                                     return QStringLiteral("REDUCCIÓN DE ") + pulgadas.De(a) +
                                            QStringLiteral("  a  ") + pulgadas.De(h);
                                 }));
                    t.PonerNumero(7, fila, reduccion);
                }
                total += reduccion;
                t.PonerNumero(8, fila, total);
                t.PonerNumero(9, fila, i);
            }
            ++fila;
        }
        if (c > 1) {
            // fila is already past the block, so its first row is fila - c: a block of 3 that
            // began at row 5 leaves fila at 8, and 8 - 3 = 5.
            t.uniones.push_back({1, fila - c, c});
            t.uniones.push_back({2, fila - c, c});
            t.uniones.push_back({4, fila - c, c});
        }
        b.filasRamal(i) = static_cast<std::int16_t>(c);
        // fila is now the first row of the next block. After the last branch it is one more than
        // the table's rows, and no line is added.
        if (fila <= t.Filas()) t.lineas.push_back({fila, 3, 9, LineaFila::Lado::Arriba, ColorBorde});
        AviseFila(aviso, i, n);
    }
    return b;
}

}  // namespace orv::analisis
