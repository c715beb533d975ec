// ValoresIniciales.cpp — the reset of the building project to new-project
// defaults, its resize to a new branch count and the heights of its nodes.
#include "ModeloProyecto.h"
#include "ResultadosAnalisis.h"

#include "platform/Entorno.h"

namespace orv {

// Returns the project to new-project defaults, fits its arrays to a branch count and derives node
// heights from floor elevations. The reset empties model and result arrays together, so no result
// array outlives the project it was computed from. For a resize the caller sets NumeroRamales
// first; the resize then sets NumeroNodos and the size of CotaPiso, and the height calculation
// reads both, so it has to come afterwards.
void ValoresIniciales(ModeloProyecto& m, ResultadosAnalisis& r) {
    // 1. texts
    m.NombreProyecto.clear();
    m.UbicacionProyecto.clear();
    m.ComentarioProyecto.clear();
    m.Cliente.clear();   // a new project has no client; the file keeps its own
    m.Calculista = ElEntorno().UsuarioPrograma;
    if (m.Calculista.isEmpty()) m.Calculista = NombreUsuarioSistema();
    // 2. date
    m.FechaProyecto = QDate::currentDate();
    // 3. options and values
    m.OpcionUsoPiezas = 0;
    m.OpcionPresionInicial = 0;
    m.Valor1 = 7.0;
    m.Valor2 = 0.0;
    m.Valor3 = 3.0;
    m.Velocidad = 1.2;
    m.OpcionDiametro = 0;
    m.DiametroMinimo = false;
    m.OpcionPerdidas = 0;
    m.CoeficienteC = 140.0;
    m.OpcionPresionM = false;
    m.PresionM = 0.0;
    // 4. counts
    m.NumeroRamales = 0;
    m.NumeroNodos = 0;
    // 5. model arrays
    m.NodoI.Borrar();
    m.NodoJ.Borrar();
    m.LongitudReal.Borrar();
    m.OpcionDiseno.Borrar();
    m.ValvulaR.Borrar();
    m.ComentarioRamales.Borrar();
    m.Predimensionado.Borrar();
    m.Reduccion.Borrar();
    m.NPiezas.Borrar();
    m.NConexiones.Borrar();
    m.FilaRamal.Borrar();
    m.ClavePieza.Borrar();
    m.NombrePieza.Borrar();
    m.UnidadesGastoPieza.Borrar();
    m.CantidadPieza.Borrar();
    m.ClaveConexion.Borrar();
    m.NombreConexion.Borrar();
    m.LongitudEquivalente.Borrar();
    m.CantidadConexion.Borrar();
    m.OpcionAutomatico.Borrar();
    m.NombreNodo.Borrar();
    m.CotaPiso.Borrar();
    m.AlturaNodo.Borrar();
    // 6. analysis results (scalars keep their values)
    r.Borrar();
    // 7. the project's recordset (the file stays held), and the arrays
    // stand for no file any more
    m.TablaProyecto.Cerrar();
    m.AperturaDelModelo = 0;
}

void ValoresIniciales() { ValoresIniciales(Proyecto(), Resultados()); }

void RedimensioneVariables(ModeloProyecto& m) {
    // The corrected count is written back to the model, so later readers of NumeroRamales see 0
    // and not the negative number.
    if (m.NumeroRamales < 0) m.NumeroRamales = 0;
    const int n = m.NumeroRamales;
    m.NodoI.RedimensionarPreservando(n);
    m.NodoJ.RedimensionarPreservando(n);
    m.LongitudReal.RedimensionarPreservando(n);
    m.OpcionDiseno.RedimensionarPreservando(n);
    m.ValvulaR.RedimensionarPreservando(n);
    m.ComentarioRamales.RedimensionarPreservando(n);
    m.Predimensionado.RedimensionarPreservando(n);
    m.Reduccion.RedimensionarPreservando(n);
    m.NPiezas.RedimensionarPreservando(n);
    m.NConexiones.RedimensionarPreservando(n);
    m.ClavePieza.RedimensionarPreservando(MaximoLineasRamal, n);
    m.NombrePieza.RedimensionarPreservando(MaximoLineasRamal, n);
    m.UnidadesGastoPieza.RedimensionarPreservando(MaximoLineasRamal, n);
    m.CantidadPieza.RedimensionarPreservando(MaximoLineasRamal, n);
    m.ClaveConexion.RedimensionarPreservando(MaximoLineasRamal, n);
    m.NombreConexion.RedimensionarPreservando(MaximoLineasRamal, n);
    m.LongitudEquivalente.RedimensionarPreservando(MaximoLineasRamal, n);
    m.CantidadConexion.RedimensionarPreservando(MaximoLineasRamal, n);
    m.OpcionAutomatico.RedimensionarPreservando(MaximoLineasRamal, n);
    // N branches have N + 1 nodes. With 32767 branches the sum, 32768, does not fit in 16 bits, so
    // the count stays at 32767.
    m.NumeroNodos = static_cast<std::int16_t>(n + 1 > 32767 ? 32767 : n + 1);
    // Sized from n and not from NumeroNodos, so the cap above does not shorten it.
    m.CotaPiso.RedimensionarPreservando(n + 1);
}

void RedimensioneVariables() { RedimensioneVariables(Proyecto()); }

void CalcularAlturasNodos(ModeloProyecto& m) {
    const int nodos = m.NumeroNodos;
    if (nodos < 1) return;
    // The array only grows here; after a project shrinks, entries above NumeroNodos keep their old
    // heights.
    if (m.AlturaNodo.Ultimo() < nodos) m.AlturaNodo.RedimensionarPreservando(nodos);
    const int nodoReferencia = m.OpcionPresionInicial >= 2 ? 2 : 1;
    double referencia = 0.0;
    for (int n = 1; n <= nodos; ++n) {
        const double cota = m.CotaPiso.Valido(n) ? m.CotaPiso[n] : 0.0;
        // The reference changes during the pass, so nodes before it are measured from 0. With
        // elevations 10, 12 and 15, reference node 1 gives heights 0, 2 and 5, while reference
        // node 2 gives 10, 0 and 3.
        if (n == nodoReferencia) referencia = cota;
        m.AlturaNodo[n] = cota - referencia;
    }
}

}  // namespace orv
