// LargoTexto.h — the one length rule of a text field of a project file, for
// the building project and the town network alike: the general data's
// texts (project, calculist, client, location, date, comment), a branch's
// comment, pre-sizing and reducer texts, the names of its fixture and
// fitting lines.  Node labels keep their own rule (EtiquetaNodo.h).
//
// The limit is the longest text a grid's text cell takes and a workbook's
// cell holds whole (32,767 characters), so that every report and workbook
// of an accepted project carries each text whole, in seconds.  The loads
// refuse a longer text before it is read into the program, the saves never
// write one, and no box or cell of the screens takes more.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace orv {

// Longest text of a field, in characters (UTF-16 units, as a QString counts
// them).
inline constexpr int MaximoTextoCampo = 32000;

// Characters (UTF-16 units) of UTF-8 bytes, counted without making a text
// of them.
qsizetype LargoUtf16(QByteArrayView utf8);

// True when the UTF-8 bytes of a stored cell make a text longer than the
// rule (they are counted only when there are more bytes than characters
// allowed).
bool TextoExcedeMaximo(QByteArrayView utf8);
inline bool TextoExcedeMaximo(const QString& texto) { return texto.size() > MaximoTextoCampo; }

// "<quienTiene> un texto de 32001 caracteres en Comentario: el máximo es
// 32000." (`quienTiene`: "Los Datos Generales tienen", "El Ramal 3 ( A - B )
// tiene").
QString TextoLargoEn(const QString& quienTiene, const QString& campo, qsizetype largo);

}  // namespace orv
