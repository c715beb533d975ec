// CompatibilidadNodos.h — the checks of the branch table that the data
// screen runs on request: blank node labels, and the numbering of the
// branches as a tree fed from node 1.  They only read the model.
#pragma once

#include "store/ModeloProyecto.h"

#include <QString>

#include <optional>

namespace orv {

// A cell of the branch grid: column 1 start label, 2 end label; row = branch.
struct CeldaRamal {
    int columna = 0;
    int fila = 0;
    friend bool operator==(const CeldaRamal&, const CeldaRamal&) = default;
};

// The first branch with a blank start label (column 1) or, failing that, a
// blank end label (column 2); nothing when every label is filled.
std::optional<CeldaRamal> BuscarNodoSinNombre(const ModeloProyecto& m);

struct FallaNumeracion {
    CeldaRamal celda;   // where the cursor goes
    QString mensaje;    // the text shown to the user
};

// First rule: the two ends of a branch differ (branches 1..N).  Second rule:
// every branch after the first starts at a node that an earlier branch ends
// at.  The first fault found is returned; nothing when the table passes.
// Labels are compared exactly: case and inner blanks count.
std::optional<FallaNumeracion> VerificarNumeracionNodos(const ModeloProyecto& m);

// Texts of the check.
inline const QString TituloNumeracion = QStringLiteral("Numeración de los Ramales...");
inline const QString TituloProyectoMiravel = QStringLiteral("Proyecto de Miravel");
inline const QString MensajeNumeracionCorrecta =
    QStringLiteral("¡No se Encontraron Errores en la Numeración de los Ramales!");

}  // namespace orv
