// TanqueHidroneumatico.h — the hydropneumatic tank of a building and its pump.
//
//   DatosHidroneumatico.cpp  the tank inputs (shared for the whole run) and
//                            their pre-fill from the building calculation
//   TablaPeerless.cpp        Peerless consumption factors (l/min per fixture)
//   DimensionadoHidro.cpp    pump flow, volumes, pressure ratio and powers
//
// Units: flows in l/s, volumes in litres, pressures as heads in metres of
// water (gauge; +10 m makes them absolute), powers in hp.
//
// The inputs are never stored in the project file and ValoresIniciales does
// not reset them.  The sizing refuses, with a Spanish message, every input
// that would make a formula undefined or give a tank that cannot work: no
// NaN, infinity or negative volume ever reaches a screen.
#pragma once

#include "Analisis.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orv {

struct DatosHidroneumatico {
    std::int16_t MetodoHidro = 1;      // 1 % of the max. flow, 2 daily allowance, 3 fixtures x Peerless
    double PorcentajeHidro = 0;        // %            (method 1)
    double CaudalMaximoHidro = 0;      // l/s          (method 1)
    double DotacionHidro = 0;          // litres/day   (method 2)
    std::int64_t NumeroPiezasHidro = 0;   // fixtures  (method 3; summed wide, never wraps)
    double FactorPeerlees = 0;         // l/min per fixture (method 3)
    double PresionMinimaHidro = 0;     // m
    double PresionMaximaHidro = 0;     // m
    double ArranquesHidro = 0;         // starts/hour
    double SuccionHidro = 0;           // m
    std::int16_t TipoTanqueHidro = 1;  // 1 vertical, 2 horizontal
    // The project file the flow, fixtures and pressures above belong to
    // (empty: no project).  Values of another project are never shown.
    QString ProyectoHidro;
};
// The program's one set of tank inputs.
DatosHidroneumatico& Hidro();

// What the screen sets every time it opens (and after "Abrir"): method 1,
// 50 %, 6 starts per hour, 3 m suction, vertical tank.
void ValoresInicialesHidro(DatosHidroneumatico& h);

// Fixtures of the project that the pump serves: the quantities of every
// fixture line of every branch whose key is above 0 and not 21 (the
// sub-branch line), summed without wrapping.
std::int64_t CuentePiezasHidro(const ModeloProyecto& m);

// Which of the project's values the pre-fill could compute.
struct PrellenadoHecho {
    bool Caudal = false;      // CaudalMaximoHidro
    bool Piezas = false;      // NumeroPiezasHidro
    bool Presiones = false;   // PresionMinimaHidro and PresionMaximaHidro
};

// The pre-fill of a project whose initial pressure is computed: runs the
// calculation chain (writing to the file what the chain writes) and sets
// CaudalMaximoHidro = flow of branch 1, NumeroPiezasHidro, PresionMinimaHidro
// = pressure at the start of branch 1 and PresionMaximaHidro = that + 14 m.
// `numeracion` receives the numbering check's message, if any: the pre-fill
// goes on after it (a branch that is not connected leaves the rest
// computable).  A later step that fails stops the pre-fill and is returned.
// Every value it could not compute is 0 and left out of `hecho`, so that no
// value of another project stays; a project without branches computes none.
// The values then belong to the project (ProyectoHidro).
EstadoAnalisis PrellenadoHidro(ModeloProyecto& m, ResultadosAnalisis& r, DatosHidroneumatico& h,
                               EstadoAnalisis* numeracion = nullptr, PrellenadoHecho* hecho = nullptr);

// The project's values when no pre-fill runs: those of another project (or
// of no project) are cleared to 0; true when they were.
bool OlvideOtroProyectoHidro(const ModeloProyecto& m, DatosHidroneumatico& h);

// ---- Peerless table ----
inline constexpr int ClasesPeerless = 6;
inline constexpr int RangosPeerless = 7;
const std::array<QString, ClasesPeerless>& ClasesEdificioPeerless();
const std::array<QString, RangosPeerless>& RangosPiezasPeerless();
// Factor (l/min per fixture) of class 1..6 and range 1..7.
double FactorPeerless(int clase, int rango);

// ---- Sizing ----
// The tank's K of TipoTanqueHidro: 0.10 vertical (1), 0.054 horizontal
// (anything else).  The sizing, the screen's captions and the report use it.
inline constexpr double CoeficienteKHidro(int tipoTanque) { return tipoTanque == 1 ? 0.10 : 0.054; }

struct ResultadoHidro {
    double QB = 0;                 // l/s
    double CoeficienteK = 0;
    double VolumenUtil = 0;        // l
    double RelacionPresiones = 0;
    double VolumenTotal = 0;       // l
    double VolumenMinimo = 0;      // l
    double VolumenMaximo = 0;      // l
    double PotenciaBomba = 0;      // hp
    double PotenciaMotor = 0;      // hp
    double PorcentajeUtil = 0;     // % of VolumenTotal
    double PorcentajeMaximo = 0;   // % of VolumenTotal
};

// How the results screen shows a volume and a percentage; the limits are
// judged on these shown values.
inline constexpr int DecimalesHidro = 2;

// Pump flow by the method; an error for an unknown method or a flow that is
// not above zero.
EstadoAnalisis CalculeCaudalBombeo(const DatosHidroneumatico& h, double& QB);
// Every result from QB (the procedure Analisis of the results screen).
EstadoAnalisis AnalisisHidro(const DatosHidroneumatico& h, ResultadoHidro& s);
// Both, as the results screen runs them when it opens.  On an error `s`
// holds zeros.
EstadoAnalisis DimensioneHidro(const DatosHidroneumatico& h, ResultadoHidro& s);

}  // namespace orv
