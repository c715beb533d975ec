// ResultadosAcueducto.cpp — refilling Resultados.mdb for the town-network
// results reports.
#include "ResultadosAcueducto.h"

#include "RellenoTrabajo.h"

#include "aqueduct/EdicionAcueducto.h"
#include "platform/Formatos.h"

namespace orv::reportes {

// Refills the three work tables of the town-network reports from a solved model, and picks the
// template that prints them. Generales gets a single row, Tramos one per tramo and Nodos one per
// node, all through the same Relleno, with Confirmar as the closing step. Each row is bound by
// position: the first name in a table's column list is parameter 1, so the names and the numbers
// have to change together. Some columns are worked out while binding, such as unit loss and
// pressure. Option 1, like any number outside 2 to 6, gets the template with all tables.
QString PlantillaAcueducto(int opcion) {
    switch (opcion) {
        case 2: return QStringLiteral("ResultadosTramos.rpt");
        case 3: return QStringLiteral("ResultadosNodos.rpt");
        case 4: return QStringLiteral("Portada.rpt");
        case 5: return QStringLiteral("ResultadosTramosD.rpt");
        case 6: return QStringLiteral("ResultadosTodoD.rpt");
        default: return QStringLiteral("ResultadosTodo.rpt");
    }
}

namespace {

// "0.00" with the locale's decimal separator.
QString DosDecimales(double v, const Entorno& e) {
    return FormatearNumero(v, 2, e.SeparadorDecimal, QChar(), false);
}

// An index the array does not accept gives T{}, which is 0 for an integer and a null string for a
// QString. A row can therefore still be bound when an array is shorter than the tramo or node
// count.
template <class T>
T Dato(const Arreglo<T>& a, int i) {
    return a.Valido(i) ? a(i) : T{};
}

}  // namespace

// Factors go out with two decimals: a FactorQMax of 2.5 under a comma locale reads "Caso: Q Máximo
// = 2,50 Consumo Medio ". The null string of the default branch is what the caller turns into a
// NULL column.
QString LineaCasoDemanda(const ModeloAcueducto& m, const Entorno& e) {
    switch (m.CasoDemanda) {
        case 1: return QStringLiteral("Caso: ConsumoMedio");
        case 2: return QStringLiteral("Caso: Q Máximo = ") + DosDecimales(m.FactorQMax, e) + QStringLiteral(" Consumo Medio ");
        case 3:
            return QStringLiteral("Caso: Q Incendio = ") + DosDecimales(m.FactorIncendio, e) +
                   QStringLiteral(" Consumo Medio +  ") + DosDecimales(m.LitrosIncendio, e) + QStringLiteral(" ") +
                   QStringLiteral(" Litros");
        default: return {};
    }
}

// The divisor is the calculation length, not the real one. A loss of 1.5 over 300 gives 1.5 * 1000
// / 300 = 5 m/km; the zero test keeps an unset length from dividing by zero.
double PerdidaUnitaria(const ModeloAcueducto& m, int t) {
    const double l = Elemento(m.LongitudCalculo, t);
    return l != 0.0 ? Elemento(m.PerdidaTramo, t) * 1000.0 / l : 0.0;
}

void LleneResultadosAcueducto(const QString& base, bool color, const ModeloAcueducto& m, const Entorno& e) {
    Relleno w(base);
    w.Tabla(QStringLiteral("Generales"),
            {QStringLiteral("Proyecto"), QStringLiteral("Ubicacion"), QStringLiteral("Calculista"), QStringLiteral("Fecha"),
             QStringLiteral("Usuario"), QStringLiteral("Version"), QStringLiteral("NumeroTramos"), QStringLiteral("Color"),
             QStringLiteral("Minimo"), QStringLiteral("Maximo"), QStringLiteral("Caso"), QStringLiteral("UnidadDiametro")},
            1, [&](Sentencia& s, int) {
                s.EnlazarTexto(1, m.ProyectoAcueducto);
                s.EnlazarTexto(2, m.UbicacionAcueducto);
                s.EnlazarTexto(3, m.CalculistaAcueducto);
                s.EnlazarTexto(4, TextoFecha(m.FechaAcueducto));
                s.EnlazarTexto(5, e.UsuarioPrograma);
                s.EnlazarTexto(6, e.TextoEdicion);
                s.EnlazarEntero(7, m.NumeroTramos);
                s.EnlazarEntero(8, color ? 1 : 0);
                s.EnlazarReal(9, m.NodoPresionMinima);
                s.EnlazarEntero(10, m.NodoPresionMaxima);
                const QString caso = LineaCasoDemanda(m, e);
                // Tests isNull, not isEmpty, because null is the mark LineaCasoDemanda returns for
                // an unknown case.
                if (caso.isNull()) s.EnlazarNulo(11);
                else s.EnlazarTexto(11, caso);
                // The diameters are printed in the network's unit, named in their heading.
                s.EnlazarTexto(12, UnidadDiametroAcu(m.OpcionDiametroAcu));
            });
    // The row number t is both the printed Numero and the index into the model's arrays. The max
    // keeps a negative count from being passed as a number of rows.
    w.Tabla(QStringLiteral("Tramos"),
            {QStringLiteral("Numero"), QStringLiteral("NodoInicial"), QStringLiteral("NodoFinal"), QStringLiteral("longitudReal"),
             QStringLiteral("LongitudCalculo"), QStringLiteral("Diametro"), QStringLiteral("FactorC"), QStringLiteral("Caudal"),
             QStringLiteral("Velocidad"), QStringLiteral("Perdidas"), QStringLiteral("HF")},
            std::max<int>(0, m.NumeroTramos), [&](Sentencia& s, int t) {
                s.EnlazarEntero(1, t);
                s.EnlazarTexto(2, Dato(m.InicioTramo, t));
                s.EnlazarTexto(3, Dato(m.FinalTramo, t));
                s.EnlazarReal(4, Elemento(m.LongitudTramo, t));
                s.EnlazarReal(5, Elemento(m.LongitudCalculo, t));
                s.EnlazarReal(6, Elemento(m.DiametroTramo, t));
                s.EnlazarEntero(7, Dato(m.CoeficienteCTramo, t));
                // A flow the grid leaves blank is written as 0, which the
                // templates print blank too.
                const double caudal = Elemento(m.CaudalTramo, t);
                s.EnlazarReal(8, CaudalEnBlanco(caudal) ? 0.0 : caudal);
                s.EnlazarReal(9, Elemento(m.VelocidadTramo, t));
                s.EnlazarReal(10, Elemento(m.PerdidaTramo, t));
                s.EnlazarReal(11, PerdidaUnitaria(m, t));
            });
    w.Tabla(QStringLiteral("Nodos"),
            {QStringLiteral("Numero"), QStringLiteral("Nodo"), QStringLiteral("CotaTerreno"), QStringLiteral("DemandaReal"),
             QStringLiteral("DemandaCalculo"), QStringLiteral("CotaPiezometrica"), QStringLiteral("Presion"),
             QStringLiteral("TramosConectados"), QStringLiteral("NombreTramos")},
            std::max<int>(0, m.NumeroNodosAcu), [&](Sentencia& s, int n) {
                s.EnlazarEntero(1, n);
                s.EnlazarTexto(2, Dato(m.NombreNodoAcu, n));
                s.EnlazarReal(3, Elemento(m.CotaTerrenoNodo, n));
                // Only the real demand is scaled here: a DemandaNodo of 0.002 is written as 2.
                // CaudalNodo in the next column goes out exactly as the model holds it.
                s.EnlazarReal(4, Elemento(m.DemandaNodo, n) * 1000.0);
                s.EnlazarReal(5, Elemento(m.CaudalNodo, n));
                s.EnlazarReal(6, Elemento(m.CotaPiezometrica, n));
                // Pressure is derived, not read from the model: a piezometric level of 125.0 over
                // ground at 98.5 gives 26.5. The sign is kept, so a level below ground prints as
                // negative.
                s.EnlazarReal(7, Elemento(m.CotaPiezometrica, n) - Elemento(m.CotaTerrenoNodo, n));
                s.EnlazarEntero(8, Dato(m.NumeroConexionesNodo, n));
                s.EnlazarTexto(9, Dato(m.DescripcionNodo, n).trimmed());
            });
    // Must stay after the last Tabla, since the three tables are replaced together or not at all.
    w.Confirmar();
}

}  // namespace orv::reportes
