// ModeloProyecto.h — the building project in memory: general data, branches,
// the fixture and fitting lines of each branch, and the nodes.
//
// N = NumeroRamales.  Node 1 is the start of branch 1; the end of branch i is
// node i + 1.  Lengths, elevations and pressure heads in metres (of water),
// velocities in m/s.
#pragma once

#include "platform/Arreglos.h"

#include "ArchivoAbierto.h"

#include "platform/BaseDatos.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace orv {

// The largest magnitude a number of the project holds (its number cells
// take no more, and a file holding more is refused).
inline constexpr double MaximoValorProyecto = 9999999999.99;

// Positions per branch for fixture and fitting lines (0..30, 0 unused).
inline constexpr int MaximoLineasRamal = 30;

struct ModeloProyecto {
    // ---- general data ----
    QString NombreProyecto;
    QString UbicacionProyecto;
    QString Calculista;
    QString Cliente;
    QString ComentarioProyecto;
    QDate FechaProyecto;
    std::uint8_t OpcionUsoPiezas = 0;       // 0..3
    std::uint8_t OpcionPresionInicial = 0;  // 0 computed, 1 given, 2 elevated tank
    double Valor1 = 7.0;                    // m
    double Valor2 = 0.0;                    // m
    double Valor3 = 3.0;                    // m
    double Velocidad = 1.2;                 // m/s
    std::uint8_t OpcionDiametro = 0;        // 0 nearest, 1 upper, 2 lower
    bool DiametroMinimo = false;            // 3/4" as the smallest
    std::uint8_t OpcionPerdidas = 0;        // 0, 1 Hunter; 2 Hazen-Williams
    double CoeficienteC = 140.0;
    bool OpcionPresionM = false;
    double PresionM = 0.0;                  // m
    std::int16_t NumeroRamales = 0;
    std::int16_t NumeroNodos = 0;

    // ---- per branch, 0..N (NodoI/NodoJ 0..N+1 after a load) ----
    Arreglo<QString> NodoI;
    Arreglo<QString> NodoJ;
    Arreglo<double> LongitudReal;           // m
    Arreglo<std::uint8_t> OpcionDiseno;     // 0 tank fixtures, 1 flush valve
    Arreglo<double> ValvulaR;               // m
    Arreglo<QString> ComentarioRamales;
    Arreglo<QString> Predimensionado;       // assumed nominal diameter label
    Arreglo<QString> Reduccion;             // reducer text at the branch start
    Arreglo<std::int16_t> NPiezas;          // 0..30
    Arreglo<std::int16_t> NConexiones;      // 0..30
    // The row id of branch i's row of DatosRamales in the file, as the last
    // load or save found it; every later read or write of the
    // branch's row in the file goes by it.
    Arreglo<long long> FilaRamal;

    // ---- fixture and fitting lines (k, i): 0..30 by 0..N ----
    Arreglo2<std::int16_t> ClavePieza;
    Arreglo2<QString> NombrePieza;
    Arreglo2<double> UnidadesGastoPieza;
    Arreglo2<std::int16_t> CantidadPieza;
    Arreglo2<std::int16_t> ClaveConexion;
    Arreglo2<QString> NombreConexion;
    Arreglo2<double> LongitudEquivalente;   // m
    Arreglo2<std::int16_t> CantidadConexion;
    Arreglo2<bool> OpcionAutomatico;

    // ---- per node, 0..N+1 ----
    Arreglo<QString> NombreNodo;
    Arreglo<double> CotaPiso;               // m
    Arreglo<double> AlturaNodo;             // m above the reference node

    // ---- the open project file ----
    // Its path, title, the connection that holds it and its fingerprint: a
    // save never writes over a file another program changed since
    // (ArchivoAbierto.h, ArchivoProyecto.h).
    ArchivoAbierto Archivo;
    Recordset TablaProyecto;
    // The opening of the held connection (Conexion::Apertura) through which
    // the arrays were last read from the file or written into it; 0 once
    // they are reset.
    std::uint64_t AperturaDelModelo = 0;

    bool ProyectoModificado = false;
};

// Whether the program holds the project whole in memory: the arrays are
// those last read from the file held or written into it, and no edit is
// pending.  A file another program cut is then written anew from them.
bool ModeloRetenido(const ModeloProyecto& modelo);

// The program's one building project.
ModeloProyecto& Proyecto();

struct ResultadosAnalisis;

// Reset to new-project defaults: empty texts (Calculista = UsuarioPrograma),
// today's date, the default options and values, N = 0, every model array and
// every analysis result array erased, the project recordset closed.
// ProyectoModificado and the project's file (Archivo: its name, title and
// the held connection) are left as they were: the file stays held while it
// is current, so that Save As still has it whole when another program moves
// or deletes it.  Never fails.
void ValoresIniciales(ModeloProyecto& modelo, ResultadosAnalisis& resultados);
void ValoresIniciales();   // on Proyecto() and Resultados()

// Re-dimensions the model to the branch count NumeroRamales (N, negative
// counts as 0), keeping the contents of the indices that remain: the
// per-branch arrays (NodoI and NodoJ included) to 0..N, the fixture and
// fitting arrays to 0..30 by 0..N; NumeroNodos = N + 1 and CotaPiso to
// 0..N+1.  NombreNodo and AlturaNodo are not touched.
void RedimensioneVariables(ModeloProyecto& modelo);
void RedimensioneVariables();   // on Proyecto()

// Heights of the nodes above the reference node: the floor elevation of
// node 1, or of node 2 when OpcionPresionInicial >= 2 (the elevated tank);
// before the reference node is reached the reference counts as 0.  Fills
// AlturaNodo(1..NumeroNodos) from CotaPiso (entries outside the arrays count
// as 0).
void CalcularAlturasNodos(ModeloProyecto& modelo);

}  // namespace orv
