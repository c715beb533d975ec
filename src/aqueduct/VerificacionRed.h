// VerificacionRed.h — the tramo check and the node rebuild of the network
// data screen, without the screen: each returns what the screen shows.
#pragma once

#include "ModeloAcueducto.h"
#include "NumeracionNodos.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orv {

// What VerifiqueRamales found.  ErrorRamales is 1 at the first fault; Columna
// and Fila are the tramo grid cell to make active (columns 1 start label,
// 2 end label, 3 length, 4 diameter; the row is the tramo).  A data fault
// only beeps (Beep); a disconnected tramo also shows Mensaje under
// Encabezado, caption Titulo, one accept button, icon 2.  A check that
// passes may still carry Aviso, a notice that refuses nothing (a tank or
// pump level below its node's ground, AvisoNivelesBajoTerreno).
struct ResultadoVerificacion {
    std::uint8_t ErrorRamales = 0;
    int Columna = 0;
    int Fila = 0;
    bool Beep = false;
    QString Mensaje;
    QString Encabezado;
    QString Titulo;
    QString Aviso;
    QString AvisoCotas;   // the part of Aviso that names the nodes without ground elevation
};

// Checks that every tramo has both labels, a length and a diameter (not 0),
// and that every tramo is connected to tramo 1 through shared nodes.  The
// model is not changed except for the numbering it rebuilds.  A check that
// passes carries the notices of AvisoNivelesBajoTerreno and
// AvisoCotasVacias, in that order.
ResultadoVerificacion VerifiqueRamales(ModeloAcueducto& m = ElAcueducto());

// The notice of the nodes whose ground elevation was never given
// (CotaTerrenoVacia): their pressure would be reckoned from a ground of
// 0 m.  Empty when there is none.  Reads the node list as it stands.
QString AvisoCotasVacias(const ModeloAcueducto& m);

// What a numbering did to node data that the user did not ask for, in
// words: the nodes whose data were dropped (with the data) and the nodes
// that are new without data while the label they replaced stays in other
// tramos.  Renames that carried their data say nothing.  Empty when there
// is nothing to tell.
QString AvisoCambiosNodos(const ModeloAcueducto& m, const CambiosNodos& c);

// The notice of the nodes whose "Cota Tanque/Bomba" (m) lies below their own
// "Cota Terreno" (m): such a node is solved as a tank or pump of that level,
// which is seldom what was meant (a ground elevation typed into the wrong
// column).  Empty when there is none.  Reads the node list as it stands.
QString AvisoNivelesBajoTerreno(const ModeloAcueducto& m);

// What the check found, in words, for a screen that has no tramo grid to
// point at: the disconnected-tramo message, or "El Tramo 3 ( A -  ) no tiene
// Nodo Final ( J )..." for a data fault; empty when the check passed.
QString DescripcionFalloRamales(const ModeloAcueducto& m, const ResultadoVerificacion& r);

// One row of the node grid: label, average consumption (l/s), ground
// elevation (m), pump or tank level (m; empty text when not above 0), tramos
// at the node and their list.
struct FilaNodo {
    QString Nombre;
    double Consumo = 0;
    double CotaTerreno = 0;
    bool SinCotaTerreno = false;  // never given: the grid shows an empty cell
    QString NivelBombaEstanque;   // empty, or the level as a number text
    double NivelNumero = 0;       // the level itself
    int Conexiones = 0;
    QString Descripcion;
};

struct ResultadoNodos {
    int NodosAntes = 0;           // node count before the rebuild
    int NodosDespues = 0;         // node count after it
    std::vector<FilaNodo> Filas;  // Filas[k - 1] is node k
    QString Error;                // empty unless the numbering was refused
    QString Aviso;                // AvisoCambiosNodos of the rebuild; empty when none
};

// Rebuilds the node list from the tramo labels (node data follow their
// labels, and renamed labels: NumeracionNodos.h), the connection lists and,
// with OpcionConsumo 1, the demands; and returns the rows of the node grid.
// Does not raise DatosAcueductoModificados.
ResultadoNodos RecalculeNodos(ModeloAcueducto& m = ElAcueducto());

}  // namespace orv
