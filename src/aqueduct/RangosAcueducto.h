// RangosAcueducto.h — the one range rule of every number of a town network.
//
// Each field has its limits and its decimals here, and every place that
// takes a value uses them: the number cells of the data screen (their
// limits), the block fills from a column heading, the general-data boxes,
// the lengths from coordinates, the network file's save and its load.  So
// what the screens accept is saved, and what is saved opens again.
//
// Elevations and levels are kept to +/-99,999.99 m: the solver measures the
// heads from the lowest ground elevation and looks for the node of lowest
// pressure below 1,000,000 m, so within these limits every node can be it.
#pragma once

#include "ModeloAcueducto.h"

#include "platform/EtiquetaNodo.h"
#include "platform/RangoCampo.h"

#include <QString>

#include <cstdint>

namespace orv {

enum class CampoAcu {
    Longitud,            // tramo length, m
    Diametro,            // tramo diameter, unit of OpcionDiametroAcu
    CoeficienteC,        // Hazen-Williams C of a tramo and the default C
    Demanda,             // average demand of a tramo, l/s
    ConsumoMedio,        // average demand of a node, l/s
    CotaTerreno,         // ground elevation of a node, m
    CotaBombaEstanque,   // pump or tank level of a node, m (0: none)
    DeltaPorcentaje,     // per cent of the length for minor losses
    FactorQMax,          // maximum-demand factor
    FactorIncendio,      // fire-demand factor
    LitrosIncendio,      // fire flow, l/s
};

const RangoCampo& RangoAcu(CampoAcu campo);

// True when v is a finite number that, at the field's decimals, lies within
// its limits.
bool DentroDeRango(CampoAcu campo, double v);

// "Coeficiente C = 70,000" ... the reason a value is refused, with the
// field's limits, in the locale's form.
QString MensajeFueraDeRango(CampoAcu campo, double v);

// "<quienTiene> un valor fuera de rango:", a line feed and the field's rule
// with the value.
QString FueraDeRangoEn(const QString& quienTiene, CampoAcu campo, double v);

// "Los Datos Generales tienen", "El Tramo 7 ( A - B ) tiene", "El Nodo 3 ( N3 ) tiene":
// who holds a refused value, for FueraDeRangoEn.
QString GeneralesTienen();
QString TramoTiene(int i, const QString& inicio, const QString& fin);
QString NodoTiene(int k, const QString& nombre);

// Longest node label, in characters, without the blanks around it.
inline constexpr int MaximoEtiquetaAcu = EtiquetaAcueducto.Maximo;

// The label rule of a town node (EtiquetaNodo.h): one line of at most
// MaximoEtiquetaAcu characters (blanks around it not counted) with no
// control character in it.
inline bool EtiquetaValida(const QString& etiqueta) { return EtiquetaValida(etiqueta, EtiquetaAcueducto); }

// The default C of the general data: 0 (none given; the data screen shows
// 100) or a C of the C rule.
bool CoeficienteGeneralValido(double c);

// The first general text longer than the text rule (LargoTexto.h), or
// number of the network in memory outside its field's rule (the general
// values, then tramo by tramo, then node by node), described for the user; empty when every value fits.  What the save refuses and the
// solver will not work on.
QString ValorFueraDeRango(const ModeloAcueducto& m);

// With the demand given per tramo, each node takes half the demand of every
// tramo that meets there (DistribuyaConsumoNodos).  The first tramo from
// `desde` to `hasta` with an end whose total would leave the node demand's
// rule, described for the user (the tramo, the node and the total); empty
// when every total fits or the demand is given per node.
QString ConsumoNodoFueraDeRango(const ModeloAcueducto& m, int desde, int hasta);

// The Hazen-Williams C as the model keeps it (16 bits): the value rounded to
// the nearest whole number (halves to the even one); false when it is no
// number or lies outside the C rule (above 0, at most 32,767).
bool CoeficienteDesdeNumero(double valor, std::int16_t& c);

}  // namespace orv
