// TrabajoResultados.cpp — refilling Trabajo.mdb for the building results
// reports.
#include "TrabajoResultados.h"

#include "platform/BaseDatos.h"
#include "platform/Formatos.h"
#include "reports/motor/ErrorReporte.h"
#include "RellenoTrabajo.h"

#include <cmath>
#include <vector>

namespace orv::reportes {

// Turns the text grids of the building results, with some values from the project and the
// analysis, into the rows the report templates print. TablasResultados names the work tables an
// option needs, and LleneTrabajoResultados fills those through one Relleno that is confirmed at
// the end. Cells are text, so numeric columns pass through NumeroCelda, while labels and diameters
// are copied as shown. In the two grids listed in branch blocks, InicioBloques has to run before
// RamalBloques, and EnlaceBloque uses the results of both. Asking for the cover changes the
// template but not the tables, which depend on the option alone.
QString PlantillaResultados(const OpcionesResultados& o) {
    if (o.portada) return QStringLiteral("Portada.rpt");
    switch (o.opcion) {
        case 1: return QStringLiteral("UnidadesGasto.rpt");
        case 2: return QStringLiteral("LongitudesEquivalentes.rpt");
        case 3: return QStringLiteral("PerdidasPresiones.rpt");
        case 5: return QStringLiteral("Predimensionado.rpt");
        default: return QStringLiteral("Resultado.rpt");
    }
}

// Option 5 also needs ImprePresiones, besides its own table, while option 6 takes the first three
// grids and leaves ImprePredimensionado out. Any other option, 4 included, yields DatosGenerales
// alone. LleneTrabajoResultados looks these names up as text, so a name changed here must change
// there too.
QStringList TablasResultados(const OpcionesResultados& o) {
    QStringList t{QStringLiteral("DatosGenerales")};
    if (o.opcion == 1 || o.opcion == 6) t << QStringLiteral("ImpreUnidadesGasto");
    if (o.opcion == 2 || o.opcion == 6) t << QStringLiteral("ImpreLongitudesEquivalentes");
    if (o.opcion == 3 || o.opcion == 5 || o.opcion == 6) t << QStringLiteral("ImprePresiones");
    if (o.opcion == 5) t << QStringLiteral("ImprePredimensionado");
    return t;
}

// A blank cell and one that does not parse both count as 0, so callers cannot tell them from a
// real zero. With a comma as decimal separator, " 12,5 " gives 12.5.
double NumeroCelda(const QString& texto, const Entorno& e) {
    double v = 0.0;
    const QString t = texto.trimmed();
    if (t.isEmpty() || !LeerNumero(t, v, e.SeparadorDecimal, e.SeparadorMiles)) return 0.0;
    return v;
}

namespace {

// The whole-number part of a grid cell (0 when blank).
long long Entero(double v) { return static_cast<long long>(std::trunc(v)); }

// The branch that ends at the critical node (its row in the losses grid);
// 0 when none does.
int RamalCritico(const ResultadosAnalisis& r) {
    // Without this test, a critical node of 0 could match a branch whose end node is also 0.
    if (r.NodoCritico <= 0) return 0;
    // The lowest branch number wins if several end at the node.
    for (int k = 1; k <= r.NodoFinRamal.Ultimo(); ++k)
        if (r.NodoFinRamal.Valido(k) && r.NodoFinRamal(k) == r.NodoCritico) return k;
    return 0;
}

// The first row of the block of every row of a grid listed in branch
// blocks (labels in columns 1 and 2 on a block's first row); index 0 unused.
std::vector<int> InicioBloques(const RejillaTexto& g) {
    // One slot more than there are rows, so that the vector is indexed directly by the grid's row
    // number.
    std::vector<int> inicio(static_cast<std::size_t>(g.Filas()) + 1, 1);
    for (int f = 1; f <= g.Filas(); ++f) {
        // Either label alone is enough to open a block.
        const bool etiquetas = !g.Celda(1, f).isEmpty() || !g.Celda(2, f).isEmpty();
        // Row 1 opens a block even without labels, so the look back at f - 1 never reaches the
        // unused slot 0. With labels on rows 1 and 4 of a five-row grid, the starts are 1, 1, 1,
        // 4, 4.
        inicio[static_cast<std::size_t>(f)] = etiquetas || f == 1 ? f : inicio[static_cast<std::size_t>(f) - 1];
    }
    return inicio;
}

// The branch of every row of such a grid: the number its block shows in
// column 9 (on one of its rows, the last); 0 for a block that shows none.
// Index 0 unused.
std::vector<long long> RamalBloques(const RejillaTexto& g, const std::vector<int>& inicios, const Entorno& e) {
    std::vector<long long> ramal(static_cast<std::size_t>(g.Filas()) + 1, 0);
    long long actual = 0;
    // Walks upwards because the number stands at the foot of its block and has to reach the rows
    // above it. If rows 1 to 3 form a block with 7 on row 3, and rows 4 and 5 a block with no
    // number, the result is 7, 7, 7, 0, 0.
    for (int f = g.Filas(); f >= 1; --f) {
        if (!g.Celda(9, f).trimmed().isEmpty()) actual = Entero(NumeroCelda(g.Celda(9, f), e));
        ramal[static_cast<std::size_t>(f)] = actual;
        // Done after the row is stored, so the block's first row still gets its number. Without
        // the reset, a block with no number would take the one of the block below it.
        if (inicios[static_cast<std::size_t>(f)] == f) actual = 0;   // the block before starts afresh
    }
    return ramal;
}

// The printing aids of such a row, bound from parameter `n`: the branch
// number where the grid shows it (column 9), the block's two labels,
// whether the row starts the block, and the block's branch number.
void EnlaceBloque(Sentencia& s, int n, const RejillaTexto& g, const std::vector<int>& inicios,
                  const std::vector<long long>& ramales, int fila, const Entorno& e) {
    // The grid shows the labels only on the block's first row; reading them from there repeats
    // them on every row written. Five consecutive parameters are used, n to n + 4, so a table
    // calling this with 11 must have its five block columns at 11 to 15.
    const int inicio = inicios[static_cast<std::size_t>(fila)];
    s.EnlazarEntero(n, Entero(NumeroCelda(g.Celda(9, fila), e)));
    s.EnlazarTexto(n + 1, g.Celda(1, inicio));
    s.EnlazarTexto(n + 2, g.Celda(2, inicio));
    s.EnlazarEntero(n + 3, inicio == fila ? 1 : 0);
    s.EnlazarEntero(n + 4, ramales[static_cast<std::size_t>(fila)]);
}

// The pressure at the critical node as the losses table shows it: after the
// pressure-reducing valves, column 15 of the branch that ends there.
double PresionCritica(const FuenteResultados& fuente, const ResultadosAnalisis& r, const Entorno& e) {
    const int k = RamalCritico(r);
    // The losses grid has one row per branch, so the branch number is also the row. The displayed
    // cell comes first so that the general data agree with the printed table, to the same
    // rounding.
    if (k >= 1 && k <= fuente.presiones.Filas()) return NumeroCelda(fuente.presiones.Celda(15, k), e);
    // Used when the grid has no row for the branch, for instance when it was left empty.
    if (k >= 1 && r.PresionDisponible.Valido(k)) return r.PresionDisponible(k);
    // Last resort, when no branch ends at the critical node or its available pressure is not held.
    // The accumulated valve reduction is taken off here: 22.0 at the node less 5.0 gives 17.0.
    return Elemento(r.PresionNodo, r.NodoCritico) - Elemento(r.ReduccionAcumulada, r.NodoCritico);
}

}  // namespace

// The order is tied to EnlaceEncabezadoProyecto, which binds these six as parameters 1 to 6. A
// table that adds columns of its own must put them after these and number them from 7.
QStringList CamposEncabezadoProyecto() {
    return {QStringLiteral("Proyecto"), QStringLiteral("Ubicacion"), QStringLiteral("Calculista"), QStringLiteral("Fecha"),
            QStringLiteral("Comentario"), QStringLiteral("Empresa")};
}

// Binds parameters 1 to 6 in the order of CamposEncabezadoProyecto; a field added to one must be
// added to the other, and the numbers that follow in each table moved up. The Empresa column
// receives UsuarioPrograma.
void EnlaceEncabezadoProyecto(Sentencia& s, const ModeloProyecto& m, const Entorno& e) {
    s.EnlazarTexto(1, m.NombreProyecto);
    s.EnlazarTexto(2, m.UbicacionProyecto);
    s.EnlazarTexto(3, m.Calculista);
    s.EnlazarTexto(4, TextoFecha(m.FechaProyecto));
    s.EnlazarTexto(5, m.ComentarioProyecto);
    s.EnlazarTexto(6, e.UsuarioPrograma);
}

// The grids, `m` and `r` should belong to the same calculation, because the rows mix them:
// critical marks come from `r`, limits and branch count from `m`, and figures from the cells.
void LleneTrabajoResultados(const QString& base, const OpcionesResultados& o, const FuenteResultados& fuente,
                            const ModeloProyecto& m, const ResultadosAnalisis& r, const Entorno& e) {
    Relleno w(base);
    const QStringList tablas = TablasResultados(o);

    w.Tabla(QStringLiteral("DatosGenerales"),
            CamposEncabezadoProyecto() +
                QStringList{QStringLiteral("FormatoColor"), QStringLiteral("Titulo1"), QStringLiteral("Titulo2"),
                            QStringLiteral("Version"), QStringLiteral("AlturaTanque"), QStringLiteral("OpcionPresionInicial"),
                            QStringLiteral("Valor1"), QStringLiteral("Valor2"), QStringLiteral("Valor3"),
                            QStringLiteral("PresionMinima"), QStringLiteral("Caudal"), QStringLiteral("NodoDesfaborable"),
                            QStringLiteral("Monto1")},
            1, [&](Sentencia& s, int) {
                EnlaceEncabezadoProyecto(s, m, e);
                s.EnlazarEntero(7, o.color ? 1 : 0);
                s.EnlazarTexto(8, o.titulo1.trimmed());
                s.EnlazarTexto(9, o.titulo2.trimmed());
                s.EnlazarTexto(10, e.TextoEdicion);
                // The tank height arrives as the text shown, so a blank box is written as 0.
                s.EnlazarReal(11, NumeroCelda(fuente.alturaTanque, e));
                s.EnlazarEntero(12, m.OpcionPresionInicial);
                s.EnlazarReal(13, m.Valor1);
                s.EnlazarReal(14, m.Valor2);
                s.EnlazarReal(15, m.Valor3);
                // The general pressure and flow are those of branch 1: the node pressure where it
                // starts and its probable flow. Node 0 stands in when branch 1 is not held.
                const int inicio = r.NodoInicioRamal.Valido(1) ? r.NodoInicioRamal(1) : 0;
                s.EnlazarReal(16, Elemento(r.PresionNodo, inicio));
                s.EnlazarReal(17, Elemento(r.GastoProbable, 1));
                s.EnlazarTexto(18, r.NombreNodoCritico);
                s.EnlazarReal(19, PresionCritica(fuente, r, e));
            });

    if (tablas.contains(QStringLiteral("ImpreUnidadesGasto"))) {
        const RejillaTexto& g = fuente.unidades;
        const std::vector<int> inicios = InicioBloques(g);
        const std::vector<long long> ramales = RamalBloques(g, inicios, e);
        // Here column 1 feeds Nodoj and column 2 NodoI, the reverse of the equivalent-lengths
        // table. The RamalNodoj and RamalNodoI columns are swapped in the same way, which lets
        // EnlaceBloque serve both tables.
        w.Tabla(QStringLiteral("ImpreUnidadesGasto"),
                {QStringLiteral("Numero"), QStringLiteral("Nodoj"), QStringLiteral("NodoI"), QStringLiteral("Descripcion"),
                 QStringLiteral("Cantidad"), QStringLiteral("PorPieza"), QStringLiteral("SubTotal"), QStringLiteral("Total"),
                 QStringLiteral("Gasto"), QStringLiteral("Final"), QStringLiteral("Ramal"), QStringLiteral("RamalNodoj"),
                 QStringLiteral("RamalNodoI"), QStringLiteral("Inicio"), QStringLiteral("NumeroRamal")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarTexto(4, g.Celda(3, f));
                    // The quantity is cut to its whole part, not rounded: 2.7 is stored as 2.
                    s.EnlazarEntero(5, Entero(NumeroCelda(g.Celda(4, f), e)));
                    s.EnlazarReal(6, NumeroCelda(g.Celda(5, f), e));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarReal(8, NumeroCelda(g.Celda(7, f), e));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    const QString ramal = g.Celda(9, f);
                    // Final is 1 only on a row that shows a branch number above 1: a 2 gives 1,
                    // while a 1 or a blank cell gives 0.
                    s.EnlazarEntero(10, !ramal.isEmpty() && Entero(NumeroCelda(ramal, e)) > 1 ? 1 : 0);
                    EnlaceBloque(s, 11, g, inicios, ramales, f, e);
                });
    }
    if (tablas.contains(QStringLiteral("ImpreLongitudesEquivalentes"))) {
        const RejillaTexto& g = fuente.longitudes;
        const std::vector<int> inicios = InicioBloques(g);
        const std::vector<long long> ramales = RamalBloques(g, inicios, e);
        w.Tabla(QStringLiteral("ImpreLongitudesEquivalentes"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("Descripcion"),
                 QStringLiteral("Diametro"), QStringLiteral("Cantidad"), QStringLiteral("PorPieza"), QStringLiteral("SubTotal"),
                 QStringLiteral("Total"), QStringLiteral("Final"), QStringLiteral("Ramal"), QStringLiteral("RamalNodoI"),
                 QStringLiteral("RamalNodoj"), QStringLiteral("Inicio"), QStringLiteral("NumeroRamal")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarTexto(4, g.Celda(3, f));
                    // The diameter is stored as the text displayed, with no conversion to a
                    // number.
                    s.EnlazarTexto(5, g.Celda(4, f));
                    s.EnlazarReal(6, NumeroCelda(g.Celda(5, f), e));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarReal(8, NumeroCelda(g.Celda(7, f), e));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    const QString ramal = g.Celda(9, f);
                    // Final works the other way round from the fixture-units table: with 12
                    // branches, a row showing 11 gets 1 and one showing 12 gets 0. The empty test
                    // is needed here, since a blank cell would read as 0 and pass as lower than
                    // the branch count.
                    s.EnlazarEntero(10, !ramal.isEmpty() && Entero(NumeroCelda(ramal, e)) < m.NumeroRamales ? 1 : 0);
                    EnlaceBloque(s, 11, g, inicios, ramales, f, e);
                });
    }
    if (tablas.contains(QStringLiteral("ImprePresiones"))) {
        const RejillaTexto& g = fuente.presiones;
        // Looked up once, outside the row callback, as it is the same for the whole table.
        const int ramalCritico = RamalCritico(r);
        w.Tabla(QStringLiteral("ImprePresiones"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("Caudal"),
                 QStringLiteral("Diametro"), QStringLiteral("longitudReal"), QStringLiteral("LongitudEquivalente"),
                 QStringLiteral("LongitudTotal"), QStringLiteral("Velocidad"), QStringLiteral("PerdidaUnitaria"),
                 QStringLiteral("PerdidaTotal"), QStringLiteral("CotaP_Atras"), QStringLiteral("CotaP_Adelante"),
                 QStringLiteral("RestaCotas"), QStringLiteral("ValvulaR"), QStringLiteral("CargaDisponible"),
                 QStringLiteral("Critico"), QStringLiteral("Negativa"), QStringLiteral("PresionAlta")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarReal(4, NumeroCelda(g.Celda(3, f), e));
                    s.EnlazarTexto(5, g.Celda(4, f));
                    // Grid columns 5 to 15 map to parameters 6 to 16, one ahead because parameter
                    // 1 is the row number. The run goes from longitudReal to CargaDisponible, so a
                    // column inserted among them shifts all that follow.
                    for (int c = 5; c <= 15; ++c) s.EnlazarReal(c + 1, NumeroCelda(g.Celda(c, f), e));
                    // The marks of the table: one row per branch, branch f.
                    const double presion = NumeroCelda(g.Celda(15, f), e);
                    // A RamalCritico of 0 matches no row, as rows count from 1, so the table then
                    // carries no critical mark.
                    s.EnlazarEntero(17, f == ramalCritico ? 1 : 0);
                    s.EnlazarEntero(18, presion < 0.0 ? 1 : 0);
                    // Marked only when the project has the limit switched on, and only strictly
                    // above it: with PresionM at 50, a pressure of 50 gives 0 and 50.1 gives 1.
                    s.EnlazarEntero(19, m.OpcionPresionM && presion > m.PresionM ? 1 : 0);
                });
    }
    if (tablas.contains(QStringLiteral("ImprePredimensionado"))) {
        const RejillaTexto& g = fuente.predimensionado;
        // This grid is copied row by row, with no block columns: grid column c goes to parameter c
        // + 1, and the last parameter is a mark derived from two cells.
        w.Tabla(QStringLiteral("ImprePredimensionado"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("UnidadesGasto"),
                 QStringLiteral("Caudal"), QStringLiteral("DiametroTeorico"), QStringLiteral("VelocidadTeorica"),
                 QStringLiteral("DiametroAsumido"), QStringLiteral("VelocidadAsumida"), QStringLiteral("Comentario"),
                 QStringLiteral("DiametroCambiado")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarReal(4, NumeroCelda(g.Celda(3, f), e));
                    s.EnlazarReal(5, NumeroCelda(g.Celda(4, f), e));
                    s.EnlazarTexto(6, g.Celda(5, f));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarTexto(8, g.Celda(7, f));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    s.EnlazarTexto(10, g.Celda(9, f));
                    // Compares the theoretical and assumed diameters as text, so any difference in
                    // writing counts as a change, while two blank cells give 0.
                    s.EnlazarEntero(11, g.Celda(5, f) != g.Celda(7, f) ? 1 : 0);
                });
    }
    // Closes the transaction for however many tables the option needed. An exception thrown
    // earlier skips this line, and the tables keep their former rows.
    w.Confirmar();
}

}  // namespace orv::reportes
