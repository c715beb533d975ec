// ModeloAcueducto.h — the town network (acueducto) in memory.
//
// A network is a list of tramos (pipe sections), each joining two labelled
// nodes.  The nodes are the distinct labels at the tramo ends, numbered in
// order of first appearance (NumeracionNodos.h).  Every array is indexed
// from 1; index 0 exists and holds nothing.
//
// Units, as stored in the model:
//   lengths, elevations, levels and heads ....... metres
//   tramo diameters .............................. metres, millimetres or
//                                                  inches (OpcionDiametroAcu)
//   demands and flows in the model and results ... litres per second
//   demands and flows inside the solver .......... cubic metres per second
//   velocities ................................... metres per second
//
// One instance lives for the whole run (ElAcueducto()); tests build their own.
#pragma once

#include "platform/Textos.h"

#include "platform/Arreglos.h"
#include "platform/HuellaArchivo.h"
#include "store/ArchivoAbierto.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace orv {

// Upper band of the symmetric system, rows 0..N by columns 0..AnchoBanda:
// (r, 1) is the diagonal of row r, (r, d + 1) the coefficient between rows r
// and r + d.  Stored row by row.
class MatrizBandaAcu {
public:
    void Redimensionar(int ultimaFila, int ultimaColumna) {
        nf_ = ultimaFila >= 0 ? ultimaFila + 1 : 0;
        nc_ = ultimaColumna >= 0 ? ultimaColumna + 1 : 0;
        v_.assign(static_cast<std::size_t>(nf_) * static_cast<std::size_t>(nc_), 0.0);
    }
    void Borrar() { v_.clear(); v_.shrink_to_fit(); nf_ = nc_ = 0; }
    bool Vacio() const { return v_.empty(); }
    int UltimaFila() const { return nf_ - 1; }
    int UltimaColumna() const { return nc_ - 1; }
    double& operator()(int r, int c) { return v_[static_cast<std::size_t>(r) * nc_ + c]; }
    double operator()(int r, int c) const { return v_[static_cast<std::size_t>(r) * nc_ + c]; }

private:
    std::vector<double> v_;
    int nf_ = 0, nc_ = 0;
};

struct ModeloAcueducto {
    // ---- general values of the network ----
    QString ProyectoAcueducto;
    QString UbicacionAcueducto;
    QString CalculistaAcueducto;
    QString ClienteAcueducto;            // kept in a table of the program's own (ClienteRed.h)
    QDate FechaAcueducto;
    QString ComentarioAcueducto;
    std::uint8_t OpcionConsumo = 1;      // 1 demand per tramo (split to its ends), 2 per node
    std::uint8_t OpcionDiametroAcu = 1;  // diameters in 1 metres, 2 millimetres, 3 inches
    std::int16_t CoeficienteCAcu = 100;  // Hazen-Williams C proposed for new tramos
    std::uint8_t CasoPorcentaje = 1;     // 1 lengths + DeltaPorcentaje %, 2 real lengths
    double DeltaPorcentaje = 5.0;        // per cent added for minor losses
    double FactorQMax = 2.5;             // maximum-demand factor
    double FactorIncendio = 1.8;         // fire-demand factor
    double LitrosIncendio = 16.0;        // fire flow, l/s, added at one node
    std::int16_t NumeroTramos = 0;
    std::int16_t NumeroNodosAcu = 0;
    bool DatosAcueductoModificados = false;

    // ---- the network file ----
    // Its full path, title, the connection that holds it and its
    // fingerprint: a save never writes over a file another program changed
    // since (store/ArchivoAbierto.h, ArchivoAcueducto.h).  Copies of the
    // model share the held file.
    ArchivoAbierto Archivo;
    // The opening of the held connection (Conexion::Apertura) through which
    // the model was last read from the file or written into it; 0 once its
    // arrays are erased.
    std::uint64_t AperturaDelModelo = 0;

    // ---- tramos, 0..NumeroTramos ----
    Arreglo<QString> InicioTramo;        // label of the start node I
    Arreglo<QString> FinalTramo;         // label of the end node J
    Arreglo<double> LongitudTramo;       // real length, m
    Arreglo<double> DiametroTramo;       // inner diameter, unit of OpcionDiametroAcu
    Arreglo<std::int16_t> CoeficienteCTramo;  // Hazen-Williams C
    Arreglo<double> DemandaTramo;        // average demand, l/s (OpcionConsumo 1)

    // ---- nodes, 0..NumeroNodosAcu, in numbering order ----
    Arreglo<QString> NombreNodoAcu;      // label
    Arreglo<double> ConsumoMedioNodo;    // average demand, l/s
    Arreglo<double> CotaTerrenoNodo;     // ground elevation, m
    Arreglo<double> CotaBombaEstanqueNodo;  // pump or tank water level, m (> 0: a source)
    // 1: the node's ground elevation was never given (it then holds 0 and
    // is stored as an empty cell).  A missing element, or an elevation other
    // than 0, counts as given (CotaTerrenoVacia).
    Arreglo<std::uint8_t> SinCotaTerrenoNodo;
    // The label whose tramo end was retyped into this node while that label
    // stayed in other tramos: when it leaves the last of them, its data come
    // here, unless this node has data of its own (NumeracionNodos.h).  The
    // network file keeps it (OrigenesNodos.h), so that this holds in a later
    // sitting as in this one.
    Arreglo<QString> OrigenNodoAcu;

    // ---- derived from the tramos by the numbering ----
    Arreglo2<QString> NodosTramo;        // (tramo, end 1..2): copies of the end labels
    Arreglo2<std::int16_t> NumeroNodoTramo;  // (tramo, end 1..2): node numbers of the ends
    Arreglo<std::int16_t> NumeroConexionesNodo;  // tramo ends at each node
    Arreglo<QString> DescripcionNodo;    // "A-B,  A-C" list of the tramos at each node

    // ---- solver: demand case and working values ----
    std::uint8_t CasoDemanda = 1;        // 1 average, 2 maximum, 3 fire
    Arreglo<double> LongitudCalculo;     // calculation length of each tramo, m
    Arreglo<double> ConductanciaTramo;   // Hazen-Williams conductance K, m^3/s per m^0.54
    std::int16_t NumeroFuentes = 0;
    Arreglo<double> CotaFuente;          // water level of each source, m
    Arreglo<std::int16_t> NodoFuente;    // node number of each source
    double CotaMinima = 0.0;             // lowest ground elevation: datum of the heads, m
    std::int16_t AnchoBanda = 1;         // 1 + largest |I - J| over the tramos
    MatrizBandaAcu MatrizBanda;          // only filled when UsarMatrizBanda is set
    Arreglo<double> VectorTerminos;      // right-hand side; heads; net inflows
    bool UsarMatrizBanda = false;        // solve with the full band instead of the profile
    int IteracionesRealizadas = 0;       // iterations of the last pass

    // ---- solver results ----
    Arreglo<double> CaudalTramo;         // l/s, positive from I to J
    Arreglo<double> VelocidadTramo;      // m/s, signed like the flow
    Arreglo<double> PerdidaTramo;        // head of I minus head of J, m
    Arreglo<double> CotaPiezometrica;    // piezometric level, m
    Arreglo<double> CaudalNodo;          // net inflow, l/s (at a source: its own demand)
    Arreglo<double> DemandaNodo;         // demand of the case, m^3/s
    std::int16_t NodoPresionMinima = 0;  // node of lowest pressure (0: none)
    std::int16_t NodoPresionMaxima = 0;  // node of highest pressure (0: none)
    std::uint8_t ErrorCalculo = 0;       // 1 after a failed calculation; cleared by callers
    QString MensajeErrorCalculo;         // why the last calculation failed (Spanish)
    QString AvisoCalculo;                // warning of the last calculation (Spanish), empty
                                         // when it met the tolerance; results still shown
};

// The model of the running program.
ModeloAcueducto& ElAcueducto();

// The general values of a new network (the calculist is the program's user
// and the date today's).
void AsigneValoresRedNueva(ModeloAcueducto& m, const QString& usuario);

// Erases every tramo and node array (the network commands do it before a load).
void BorreArreglosAcueducto(ModeloAcueducto& m);

// Whether the program holds the network whole in memory: the model is the
// one last read from the file held or written into it, and no edit is
// pending.  A file another program cut is then written anew from it.
bool RedRetenida(const ModeloAcueducto& m);

// Erases the solver's arrays (the analysis command does it before a load).
void BorreResultadosAcueducto(ModeloAcueducto& m);

// Sizes the tramo arrays to NumeroTramos (0..NumeroTramos), keeping their contents.
void AjusteTramos(ModeloAcueducto& m);

// Node k's ground elevation was never given: its flag is up and it holds 0.
bool CotaTerrenoVacia(const ModeloAcueducto& m, int k);

// Node k's ground elevation, m, as typed, filled or read: given from then on.
void FijeCotaTerreno(ModeloAcueducto& m, int k, double cota);

// Node k's ground elevation emptied (an emptied cell): 0, and not given.
void VacieCotaTerreno(ModeloAcueducto& m, int k);

// Node k carries data of its own: a ground elevation given, a pump or tank
// level above 0, or (demands per node) a demand other than 0.
bool NodoConDatos(const ModeloAcueducto& m, int k);


}  // namespace orv
