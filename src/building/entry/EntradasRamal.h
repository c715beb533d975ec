// EntradasRamal.h — the fixtures and the fittings of one branch, as the two
// entry screens of a branch read and write them: catalogue look-ups by key,
// the copy between the model's position arrays and the rows of a screen,
// and the limits of keys, quantities and positions.
//
// The two kinds of entry are twins: fixtures (Piezas: fixture units, table
// ImgPiezas) and fittings (Conexiones: equivalent length in metres, table
// ImgConexiones).  ClaseEntrada chooses one.  Headless: no Qt Widgets.
#pragma once

#include "store/GeneralADO.h"
#include "store/ModeloProyecto.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

enum class ClaseEntrada { Piezas, Conexiones };

// Fixture 21 is a connected sub-branch (its name is typed); fitting 12 is
// the special fitting (name and length typed); fittings below 12 are
// automatic: the analysis supplies their length.
inline constexpr int ClaveSubRamal = 21;
inline constexpr int ClaveConexionEspecial = 12;
inline constexpr int PrimeraClaveNoAutomatica = 12;

// Keys and quantities are 16-bit fields of the model and of the file.
inline constexpr int MaximoEntero16 = 32767;

// The text of the length cell of an automatic fitting.
inline const QString TextoAutomatico = QStringLiteral("Automático");

// One entry position of a branch.  Key 0 is an empty position.
struct EntradaRamal {
    int clave = 0;
    QString nombre;
    double valor = 0.0;        // fixture units, or equivalent length (m)
    int cantidad = 0;
    bool automatico = false;   // fittings only
    bool operator==(const EntradaRamal&) const = default;
};

// A catalogue entry as the screens place it.
struct EntradaCatalogo {
    int clave = 0;
    QString nombre;
    double valor = 0.0;        // units for the project's use option, or length (m)
    bool automatico = false;   // fittings with a key below 12
};

// The position count of a branch (0..30), 0 for a branch outside the model.
int NumeroEntradas(const ModeloProyecto& m, ClaseEntrada clase, int ramal);

// The positions 1..NumeroEntradas of the branch.
std::vector<EntradaRamal> EntradasDelRamal(const ModeloProyecto& m, ClaseEntrada clase, int ramal);

// Writes the positions of the branch and its count.  Refuses (false,
// nothing written) a branch outside 1..N or more than 30 positions.  An
// entry with a key below 1 is stored as an empty position; keys and
// quantities are held within 0..32767 (the screens refuse larger values
// before they get here); a fitting below key 12 is automatic and stores a
// length of 0.  Positions above the new count keep what they held.
bool GuardeEntradasRamal(ModeloProyecto& m, ClaseEntrada clase, int ramal, const std::vector<EntradaRamal>& e);

// Fixture units of a catalogue fixture by the use option: 0 PrivadoTotal,
// 1 PrivadoFriaCaliente, 2 PublicoTotal, 3 PublicoFriaCaliente; the name of
// the field, empty for any other option (units 0).
QString CampoUnidades(int opcionUsoPiezas);

// The catalogue recordset of the class (TablaPiezas or TablaConexiones).
Recordset& TablaCatalogo(EstadoBasesDatos& bd, ClaseEntrada clase);

// Looks the key up in the catalogue recordset: moves it to its first record
// and searches "ClavePieza=k" / "ClaveConexion=k".  On success the record
// found stays current (its picture can be read); otherwise the recordset is
// back on its first record.
std::optional<EntradaCatalogo> BusqueEnCatalogo(EstadoBasesDatos& bd, ClaseEntrada clase, int clave,
                                                int opcionUsoPiezas);

// The branch list's entry count as typed: within 0..30, the positions the
// model holds per branch.
inline constexpr int MaximoEntradasTecleadas = MaximoLineasRamal;

}  // namespace orv
