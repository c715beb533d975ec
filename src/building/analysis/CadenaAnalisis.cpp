// CadenaAnalisis.cpp — the calculation chain without the project file.
//
// The same steps as EjecuteAnalisis (ArchivoAnalisis.cpp) with the assumed
// labels taken from the model (as loaded from the file) and nothing
// written: for tests, benchmarks and callers that keep the file closed.

#include "Analisis.h"

namespace orv {

EstadoAnalisis EjecuteAnalisisSinArchivo(ModeloProyecto& m, ResultadosAnalisis& r) {
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();
    if (EstadoAnalisis e = VerifiqueNumeracionRamales(m, r); !e) return e;
    if (EstadoAnalisis e = CalculeGastosProbables(m, r); !e) return e;
    if (EstadoAnalisis e = CalculePredimensionado(m, r); !e) return e;
    Arreglo<QString> etiquetas(m.NumeroRamales);
    for (int i = 1; i <= m.NumeroRamales; ++i)
        if (m.Predimensionado.Valido(i)) etiquetas(i) = m.Predimensionado(i);
    Arreglo<std::uint8_t> escribir;
    AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
    CalculeLongitudesEquivalentesSinArchivo(m, r);
    if (EstadoAnalisis e = CalculePerdidasPresiones(m, r); !e) return e;
    CalculeValvulasNodoCritico(m, r);
    return EstadoAnalisis::Bien();
}

}  // namespace orv

namespace orv {

EstadoAnalisis RecalculePresiones(ModeloProyecto& m, ResultadosAnalisis& r) {
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();
    if (EstadoAnalisis e = CalculePerdidasPresiones(m, r); !e) return e;
    CalculeValvulasNodoCritico(m, r);
    return EstadoAnalisis::Bien();
}

}  // namespace orv
