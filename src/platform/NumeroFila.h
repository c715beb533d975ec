// NumeroFila.h — the Numero of a row of a numbered table: the branches and
// nodes of a project (DatosRamales, DatosNodos), the tramos and nodes of a
// network (Tramos, Nodos).  One rule for both kinds of file says whether a
// cell is a whole number, what it is worth and where it puts its row.
#pragma once

#include "BaseDatos.h"

#include <QString>

#include <vector>

namespace orv {

// The key of a row: no number (Null) or a whole number.
struct NumeroFila {
    bool ConNumero = false;
    long long Numero = 0;
};

// Reads a Numero cell.  Taken: Null (no number), an integer, a real without
// fraction, or a text that is a whole number written with ASCII digits, an
// optional sign, optional trailing zero decimals ("2.0", "2.") and optional
// spaces or tabs around it (" 2", "+2").  Refused (false): a fraction, an
// exponent ("1e1"), hexadecimal, an empty text, other blanks (a no-break
// space) or digits of other scripts, bytes, and any magnitude beyond 2^53.
bool LeerNumeroFila(const Valor& celda, NumeroFila& numero);
// The same rule on column `columna` of the row `q` stands on: a number
// cell is read without making a Valor of it.
bool LeerNumeroFila(const Sentencia& q, int columna, NumeroFila& numero);

// The rows, given in the order they were written, in the order of their
// Numero: rows without a number first, then by value; rows of equal number
// keep the order they were written in.  Entry i - 1 of the result is the
// written place (0-based) of row i.
std::vector<int> OrdenDeFilas(const std::vector<NumeroFila>& claves);

// The order OrdenDeFilas puts two keys in: true when a row keyed `a` goes
// before a row keyed `b`; false for equal keys (those rows keep the order
// they were written in).
bool NumeroAntes(const NumeroFila& a, const NumeroFila& b);

// A row's Numero as an SQL expression worth the value LeerNumeroFila reads
// from every cell it takes (Null stays Null), for the queries that group or
// join rows by it.
QString ExpresionNumeroFila(const QString& columna = QStringLiteral("Numero"));

// The message that refuses a row whose Numero is no whole number:
// "<quien> tiene un valor que no es un número entero:\nNúmero = «x»", the
// cell quoted as CeldaCitada shows a text (platform/Textos.h).
QString NumeroNoEnteroEn(const QString& quien, const Valor& celda);

// "La Tabla <tabla> no tiene Identificador de Filas.": the reason a file
// whose numbered table has no row ids (ColumnaIdFila below) is refused.
QString SinIdentificadorDeFilas(const QString& tabla);

// The name under which the rows of `tabla` give their row id ("rowid",
// "_rowid_" or "oid", the first no column of the table hides); empty when
// the table has none (a table without row ids, or every name taken).
QString ColumnaIdFila(Conexion& c, const QString& tabla);

}  // namespace orv
