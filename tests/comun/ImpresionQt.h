// ImpresionQt.h — what a failing check prints of Qt's texts: the text
// itself (a QString, a QStringList, a QByteArray, a QVariant), not its
// bytes; and where two texts or files first differ.  Every test program
// takes this header (its library puts it before every source).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <ostream>
#include <string>

void PrintTo(const QString& texto, std::ostream* os);
void PrintTo(const QStringList& lista, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(const QVariant& valor, std::ostream* os);

namespace orv::pruebas {

// Where `a` and `b` first differ: the byte, its line and column, a little
// of each around it, and both sizes; empty when they are the same.
std::string PrimeraDiferencia(const QByteArray& a, const QByteArray& b);

// The parts of a file (a zip's parts, a database's tables), by name.
using Partes = std::map<std::string, QByteArray>;

// Which parts one of `a` and `b` holds and the other lacks, and the first
// part that differs with its first difference; empty when they are the
// same.
std::string DiferenciaPartes(const Partes& a, const Partes& b);

}  // namespace orv::pruebas
