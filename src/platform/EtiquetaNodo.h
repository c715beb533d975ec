// EtiquetaNodo.h — the one rule of a node label, for the building network
// and the town network alike: what a label may hold, how a typed one is
// taken, and the message that refuses one.  Every cell that takes a label,
// the save and the load use it, each kind of network with its own limits.
#pragma once

#include <QChar>
#include <QString>

namespace orv {

struct ReglaEtiqueta {
    int Maximo;         // longest label, in characters, blanks around it not counted
    bool Mayusculas;    // typed letters are kept in upper case
    const char* Elemento;   // what holds two labels: "Ramal", "Tramo"
};

// A building branch's node: at most 20 characters, typed in upper case.
inline constexpr ReglaEtiqueta EtiquetaEdificio{20, true, "Ramal"};
// A town tramo's node: at most 255 characters, letter case kept (a and A
// are two nodes).
inline constexpr ReglaEtiqueta EtiquetaAcueducto{255, false, "Tramo"};

// A character no label may hold: a control character (tab, line feed,
// carriage return...) or a line or paragraph separator, which the grids,
// the reports and the work files could not show or keep as one line.
bool CaracterDeControl(QChar ch);

// True when `etiqueta` is one line of at most `regla.Maximo` characters
// (blanks around it not counted) with no control character in it.
bool EtiquetaValida(const QString& etiqueta, const ReglaEtiqueta& regla);

// A typed or pasted label as the model keeps it: without the white space
// around it, in upper case where the rule asks for it.  Whether it is valid
// is EtiquetaValida's to say.
QString EtiquetaTecleada(const QString& texto, const ReglaEtiqueta& regla);

// The refusal of a typed label: "La Etiqueta del Nodo ( I ) del Ramal 2 no
// es Válida: ..." (`inicio`: the start node, else the end node), under the
// heading TituloEtiquetaNoValida.
QString MensajeEtiquetaNoValida(const ReglaEtiqueta& regla, bool inicio, int fila);
QString TituloEtiquetaNoValida();

// Why a label of a file breaks the rule, after `quien` ("El Ramal 3, en su
// Nodo Inicial ( I ),"): its length, or its control characters with the
// label quoted so that they can be seen.  Empty for a valid label.
QString FalloEtiqueta(const QString& quien, const QString& etiqueta, const ReglaEtiqueta& regla);
// "El Ramal 3, en su Nodo Inicial ( I )," (`inicio`), or "..., en su Nodo
// Final ( J ),".
QString QuienTieneEtiqueta(const ReglaEtiqueta& regla, long long fila, bool inicio);
// "<quien> tiene una etiqueta de 300 caracteres: el máximo es 255."
QString EtiquetaLarga(const QString& quien, long long largo, const ReglaEtiqueta& regla);

}  // namespace orv
