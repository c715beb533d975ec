// ResultadosAnalisis.h — the results of the building analysis: numbering,
// fixture units and probable flows, diameters and velocities, equivalent
// lengths, losses and pressures.  Written by the calculation chain
// (building/analysis), erased by ValoresIniciales, read by the results
// screen, the tank screen, the reports and the workbook export.
#pragma once

#include "platform/Arreglos.h"

#include <QString>

#include <cstdint>

namespace orv {

struct ResultadosAnalisis {
    // numbering
    Arreglo<std::int16_t> NumeroNodoI;        // 0..N+1, node number of the branch start
    Arreglo<std::int16_t> NumeroNodoJ;        // 0..N+1, i + 1
    Arreglo<std::int16_t> NodoConectado;      // 0..N+1
    std::uint8_t ErrorNumeracion = 0;

    // fixture units and probable flows
    Arreglo<double> UnidadesGastoPropias;     // 0..N+1, working array
    Arreglo<double> UnidadesGastoNodo;        // 0..N+1, working array
    Arreglo<double> UnidadesGastoRamal;       // 0..N
    Arreglo<std::int16_t> TipoGasto;          // 0..N, 1 tank, 2 flush valve
    Arreglo<double> GastoProbable;            // 0..N, l/s, 2 decimals
    double ResultadoPolinomio = 0.0;          // l/s

    // diameters and velocities
    Arreglo<double> DiametroTeorico;          // 0..N, nominal inches
    Arreglo<QString> DiametroTeoricoTexto;    // 0..N, label
    Arreglo<double> VelocidadTeorica;         // 0..N, m/s, 2 decimals
    Arreglo<double> DiametroAsumido;          // 0..N, nominal inches
    Arreglo<double> VelocidadAsumida;         // 0..N, m/s, 2 decimals

    // equivalent lengths
    Arreglo2<double> LongitudConexionRamal;   // 0..30 by 0..N, m
    Arreglo<double> LongitudEquivalenteRamal; // 0..N, m
    Arreglo<double> LongitudReduccion;        // 0..N, m, 2 decimals
    Arreglo<std::int16_t> RamalAnterior;      // 0..N
    Arreglo<QString> TextoReduccion;          // 0..N, reducer text written into
                                              // DatosRamales.Reduccion (empty: Null)

    // losses and pressures
    Arreglo<std::int16_t> NodoInicioRamal;    // 0..N+1
    Arreglo<std::int16_t> NodoFinRamal;       // 0..N+1
    Arreglo<double> PresionNodo;              // 0..N+1, m
    Arreglo<double> PresionFinalRamal;        // 0..N+1, m
    Arreglo<double> PerdidaUnitaria;          // 0..N, m/m, 4 decimals
    Arreglo<double> PerdidaRamal;             // 0..N, m, 2 decimals
    double PresionInicial = 0.0;              // m
    std::int16_t NodoCritico = 0;
    QString NombreNodoCritico;

    // pressure-reducing valves (computed for the losses-and-pressures table)
    Arreglo<double> ReduccionAcumulada;       // 0..N+1, m, valve settings summed
                                              // from the source down to a node
    Arreglo<double> PresionDisponible;        // 0..N, m, pressure at the end node
                                              // of the branch after the valves

    // Erases every array; scalar results keep their values.
    void Borrar();
};

// The program's one set of building results.
ResultadosAnalisis& Resultados();

}  // namespace orv
