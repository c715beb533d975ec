// EdicionAcueducto.h — what the network screens do to the model, without the
// screens: the tramo count, inserting and deleting a tramo, the Hazen-Williams
// C as the model stores it, the texts of the demand cases, the source rule
// shared with the solver, and the reversal of the tramos with negative flow.
#pragma once

#include "ArchivoAcueducto.h"
#include "ModeloAcueducto.h"
#include "RangosAcueducto.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orv {

// A network has a source when some node's pump or tank level is above 0:
// the solver's rule, which the results screen uses for its check too.
bool ExisteFuenteAcu(const ModeloAcueducto& m);

// Most tramos a network holds (the count is a 16-bit number).
inline constexpr int MaximoTramosAcu = 32767;

// New tramo count: the tramos kept keep their values, added ones start empty;
// every tramo whose C is 0 takes cDefecto.  n outside 0..MaximoTramosAcu is clamped.
void CambieNumeroTramos(ModeloAcueducto& m, int n, std::int16_t cDefecto);

// Inserts an empty tramo (lengths, diameter and demand 0, C = cDefecto)
// before tramo `posicion` (1..NumeroTramos + 1).  False when it does not fit.
bool InserteTramo(ModeloAcueducto& m, int posicion, std::int16_t cDefecto);

// Deletes tramo `posicion`; the tramos below move up.  False when there is none.
bool EliminarTramo(ModeloAcueducto& m, int posicion);

// Unit of the tramo diameters for a header: "m", "mm" or "plg".
QString UnidadDiametroAcu(int opcionDiametro);

// The three entries of the demand-case list, with `decimal` as separator:
// "Qm = Consumo Medio", "Q Máximo = 2.50 x Qm", "Q Incendio = 1.80 Qm +  16.00  ".
QStringList TextosCasosDemanda(const ModeloAcueducto& m, QChar decimal);

// A tramo's flow (l/s) that rounds to 0.000 is shown blank: the results
// grid and the results reports apply this one rule.
bool CaudalEnBlanco(double caudal);

// Head loss per 1000 m of calculation length, rounded to 3 decimals; 0 when
// the calculation length is 0 or less.
double PerdidaPorMil(const ModeloAcueducto& m, int t);

// True when some tramo carries a negative flow (CaudalTramo below 0).
bool HayCaudalNegativo(const ModeloAcueducto& m);

struct ResultadoInversion {
    bool Correcto = true;
    int Invertidos = 0;
    QString Mensaje;          // why the file could not be written (Spanish)
    bool ModificadoPorOtro = false;   // refused: the file was moved, deleted or changed by another program
};

// Swaps the start and end labels of every tramo with negative flow, in the
// network file (the i-th row in the order of OrdenDeFilas, the row the
// load read as tramo i; in one transaction) and in the model.  A tramo
// without its row (none there, or one with other labels) keeps its direction.  When the file cannot be
// written nothing changes, neither the file nor the model.  The modified
// flag is not touched.  A file moved, deleted or changed by another program
// since it was read is never written (ModificadoPorOtro, the reason in
// Mensaje): the screen offers the network under another name.
ResultadoInversion InviertaTramosNegativos(ModeloAcueducto& m);

}  // namespace orv
