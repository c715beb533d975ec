// ModeloProyecto.cpp — the building project in memory.
#include "ModeloProyecto.h"
#include "ResultadosAnalisis.h"

namespace orv {

// Keeps the program's one project model and its one set of analysis results, each built on first
// use, and empties or checks them on request.
ModeloProyecto& Proyecto() {
    static ModeloProyecto m;
    return m;
}

ResultadosAnalisis& Resultados() {
    static ResultadosAnalisis r;
    return r;
}

// Empties array by array, so an array added to the results must be added here too, or old values
// outlive the clearing.
void ResultadosAnalisis::Borrar() {
    NumeroNodoI.Borrar();
    NumeroNodoJ.Borrar();
    NodoConectado.Borrar();
    UnidadesGastoPropias.Borrar();
    UnidadesGastoNodo.Borrar();
    UnidadesGastoRamal.Borrar();
    TipoGasto.Borrar();
    GastoProbable.Borrar();
    DiametroTeorico.Borrar();
    DiametroTeoricoTexto.Borrar();
    VelocidadTeorica.Borrar();
    DiametroAsumido.Borrar();
    VelocidadAsumida.Borrar();
    LongitudConexionRamal.Borrar();
    LongitudEquivalenteRamal.Borrar();
    LongitudReduccion.Borrar();
    RamalAnterior.Borrar();
    TextoReduccion.Borrar();
    NodoInicioRamal.Borrar();
    NodoFinRamal.Borrar();
    PresionNodo.Borrar();
    PresionFinalRamal.Borrar();
    PerdidaUnitaria.Borrar();
    PerdidaRamal.Borrar();
    ReduccionAcumulada.Borrar();
    PresionDisponible.Borrar();
}

// True only when the model has no pending changes and Archivo recognises the opening it was loaded
// from.
bool ModeloRetenido(const ModeloProyecto& m) {
    return !m.ProyectoModificado && m.Archivo.ModeloDeEsta(m.AperturaDelModelo);
}

}  // namespace orv
