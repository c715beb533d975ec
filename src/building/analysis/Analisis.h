// Analisis.h — the calculation of a building water-supply network.
//
// The chain runs in a fixed order on the project model (ModeloProyecto) and
// keeps every result in ResultadosAnalisis:
//
//   1. VerifiqueNumeracionRamales    branch numbering, node numbers
//   2. CalculeGastosProbables        fixture units and probable flows (l/s)
//   3. CalculePredimensionado        theoretical diameters and velocities
//   4. Predimensionado_Asumido       assumed diameters (project file)
//   5. CalculeLongitudesEquivalentes fittings and reducers (project file)
//   6. CalculePerdidasPresiones      losses, node pressures, tank height
//   7. CalculeValvulasNodoCritico    pressure-reducing valves, critical node
//
// Every procedure has two forms: one on a model and results passed in (tests,
// benchmarks) and one on the program's globals Proyecto() / Resultados().
// The steps that touch the project file use the model's open connection
// Archivo.Base(); each of their batches of writes runs in one transaction.
//
// Nothing here shows a window: a step that has something to tell the user
// returns it in an EstadoAnalisis (text, heading, caption, buttons, icon) that
// the calling screen hands to MostrarMensaje.  A step that returns an error
// has stopped; the chain does not go on after it.
//
// Units: flows in l/s, lengths, heights and pressure heads in metres (of
// water), velocities in m/s, nominal diameters in inches, inner diameters in
// metres (centimetres in the losses step, as its formulas are written).
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace orv {

// A message for MostrarMensaje: lines joined by a line feed, a heading that
// ends in "...", the window caption, button set 0 (Aceptar), default button 0
// and icon 2 (warning).
struct MensajeAnalisis {
    QString Texto;
    QString Encabezado;
    QString Titulo = QStringLiteral("Proyecto de Miravel");
    int Botones = 0;
    int BotonInicial = 0;
    int Icono = 2;
};

// What a step tells its caller: Correcto, or an error with its message.
struct EstadoAnalisis {
    bool Correcto = true;
    MensajeAnalisis Mensaje;

    explicit operator bool() const { return Correcto; }
    static EstadoAnalisis Bien() { return {}; }
    static EstadoAnalisis Error(QString texto, QString encabezado,
                                QString titulo = QStringLiteral("Proyecto de Miravel"));
};

// ---- 1. Branch numbering (Numeracion.cpp) ----------------------------------
// Checks the branch table (equal labels, disconnected start nodes), builds
// NumeroNodoI / NumeroNodoJ and sets ErrorNumeracion.  A reported violation
// or a trapped failure comes back as an error.
EstadoAnalisis VerifiqueNumeracionRamales(const ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis VerifiqueNumeracionRamales();

// Node numbers of the branch starts: node 1 is the source (start of branch
// 1), the end of branch i is node i + 1, and branch j starts at the node
// whose label it names: the end of the first earlier branch ending at that
// label, else node 1 when it is the source label, else node j.
// inicio is re-dimensioned 0..N+1.  Labels compared exactly; hashed look-up.
void NumereNodosInicio(const ModeloProyecto& m, Arreglo<std::int16_t>& inicio);

// ---- 2. Probable flows (GastosProbables.cpp) -------------------------------
EstadoAnalisis CalculeGastosProbables(const ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis CalculeGastosProbables();
// a0 + a1 U + ... + a6 U^6 into r.ResultadoPolinomio (order of the sums kept).
void EvaluePolinomio(ResultadosAnalisis& r, double U, double a0, double a1, double a2,
                     double a3, double a4, double a5, double a6);
// Probable flow (l/s, 2 decimals) of a branch carrying U fixture units.
// tipoGasto 1 fixtures with tank, 2 fixtures with flush valve.
double GastoProbableUnidades(double U, int tipoGasto, bool diametroMinimo);

// ---- 3. Pre-sizing (Predimensionado.cpp) -----------------------------------
EstadoAnalisis CalculePredimensionado(const ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis CalculePredimensionado();
// One interval of the diameter table: nominal sizes nlo/nhi (in), inner
// diameters dlo/dhi (m), D the computed diameter (m).
void SeleccioneDiametro(const ModeloProyecto& m, ResultadosAnalisis& r, int ramal, double D,
                        double nlo, double nhi, double dlo, double dhi, bool& encontrado);
// selector 0: theoretical size -> label and velocity; else assumed size ->
// model label Predimensionado and VelocidadAsumida.
void CalculeVelocidadDiametro(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, int selector);
// selector 1: label Predimensionado -> DiametroAsumido, falling back to the
// theoretical size and label; selector 0: DiametroTeoricoTexto -> DiametroTeorico.
void ConviertaDiametro(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, int selector);
// Velocity (m/s, 2 decimals) of the selected size; labels untouched.
void RecalculeVelocidad(ResultadosAnalisis& r, int ramal, int selector);

// ---- Writes into the project file (ArchivoAnalisis.cpp) --------------------
// Writes `campo` (Comentario, ValvulaR, Predimensionado or Reduccion) of
// each branch's own row of DatosRamales (FilaRamal), one transaction for
// all (GuardarCampoRamales).  A file moved, deleted or changed by another
// program since it was read is never written: the values go into the model
// and OfertaOtroNombreAnalisis() offers the whole project under another
// name; when it is not saved there the model keeps its values as before and
// the refusal comes back (with no text when the offer was shown).
EstadoAnalisis EscribaCamposRamales(ModeloProyecto& m, const QString& campo,
                                    const std::vector<std::pair<int, Valor>>& valores);
// The offer of the screens on the project (unset: the refusal is told):
// true when the project was saved whole under another name.
std::function<bool(ModeloProyecto& m, const QString& motivo)>& OfertaOtroNombreAnalisis();

// ---- 4. Assumed diameters (DiametroAsumido.cpp) ----------------------------
// Reads DatosRamales.Predimensionado, each branch from its own row (FilaRamal), through the model's
// connection; a Null or blank field takes the theoretical label, written
// back into the file (one transaction).
EstadoAnalisis Predimensionado_Asumido(ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis Predimensionado_Asumido();
// The same step without a file: etiquetas(i) is the stored label of branch
// i (a null QString for Null); returns in escribir(i) true where the
// theoretical label has to be written back.  Labels beyond the list fall
// back to the theoretical size without a write.
void AsigneDiametrosAsumidos(ModeloProyecto& m, ResultadosAnalisis& r,
                             const Arreglo<QString>& etiquetas, Arreglo<std::uint8_t>& escribir);

// ---- 5. Equivalent lengths and reducers (LongitudesEquivalentes.cpp) -------
// Computes, then writes TextoReduccion into DatosRamales.Reduccion.
EstadoAnalisis CalculeLongitudesEquivalentes(ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis CalculeLongitudesEquivalentes();
// The calculation alone: LongitudConexionRamal, LongitudEquivalenteRamal,
// LongitudReduccion, RamalAnterior and TextoReduccion.
void CalculeLongitudesEquivalentesSinArchivo(const ModeloProyecto& m, ResultadosAnalisis& r);
// Reducer at the start of branch i, R = DiametroAsumido(i) / DiametroAsumido
// of the feeding branch RamalAnterior(i): writes LongitudReduccion(i) (m, 2
// decimals) and adds it to LongitudEquivalenteRamal(i).  An enlargement
// (R > 1) is given the length of the reduction between the same two sizes.
void CalculeLongitudReduccion(ResultadosAnalisis& r, double R, int ramal);
// The fitted polynomial alone: equivalent length (m, unrounded) of a
// reduction to the nominal size D (in) with diameter ratio R (< 1).
double LongitudReduccionPolinomio(double R, double D);
// Equivalent length (m) of one automatic fitting (keys 1..11) on a nominal
// size (in); 0 for another key or size.
double LongitudConexionTabla(int clave, double nominal);
// The reducer text "REDUCCIÓN DE  1"  a  3/4"".
QString TextoReduccionEtiquetas(const QString& desde, const QString& hasta);

// ---- 6. Losses and pressures (PerdidasPresiones.cpp) -----------------------
EstadoAnalisis CalculePerdidasPresiones(ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis CalculePerdidasPresiones();
// Unit head loss J (m/m, unrounded) of Q l/s in a pipe of inner diameter d
// (cm) and nominal size (in), by OpcionPerdidas 0, 1 or 2.
double PerdidaUnitariaFormula(int opcionPerdidas, double Q, double dcm, double nominal, double C);
// Elevated tank: pressures for a tank height H (m) typed by the user,
// keeping the losses of the last calculation (the "Calcular Pérdidas"
// command).  Rewrites LongitudReal(1), AlturaNodo of the source,
// PerdidaRamal(1), PresionInicial, PresionNodo and PresionFinalRamal.
EstadoAnalisis CalculePresionesAlturaTanque(ModeloProyecto& m, ResultadosAnalisis& r, double H);
EstadoAnalisis CalculePresionesAlturaTanque(double H);

// ---- 7. Valves and critical node (Valvulas.cpp) ----------------------------
// ReduccionAcumulada, PresionDisponible, NodoCritico and NombreNodoCritico.
void CalculeValvulasNodoCritico(const ModeloProyecto& m, ResultadosAnalisis& r);
void CalculeValvulasNodoCritico();

// ---- The chain (CadenaAnalisis.cpp) ----------------------------------------
// Steps 1 to 7 on a project with at least one branch; stops at the first error.
EstadoAnalisis EjecuteAnalisis(ModeloProyecto& m, ResultadosAnalisis& r);
EstadoAnalisis EjecuteAnalisis();
// Steps 1 to 3 and 5 to 7 with the assumed diameters given in memory (the
// stored labels, Null where none) and no file: benchmarks and tests.
EstadoAnalisis EjecuteAnalisisSinArchivo(ModeloProyecto& m, ResultadosAnalisis& r);
// After a change of assumed diameters: steps 5 to 7.
EstadoAnalisis RecalculeDesdeLongitudes(ModeloProyecto& m, ResultadosAnalisis& r);
// After a change of valve settings: steps 6 and 7.
EstadoAnalisis RecalculePresiones(ModeloProyecto& m, ResultadosAnalisis& r);

}  // namespace orv
