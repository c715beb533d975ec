// ArchivoNodos.h — the numbering's work file Nodos.Dat.
//
// Fixed 24-byte records, record k (k = 1, 2, ...) at byte offset 24 (k - 1),
// one per node in numbering order:
//   bytes  0..19  label: its first 20 characters in Windows-1252, left-aligned,
//                 padded with blanks (a character outside the code page is '?')
//   bytes 20..21  node number, 16-bit signed, least significant byte first
//   bytes 22..23  a 16-bit integer that is never set: 0
// The numbering itself matches labels in memory (whole labels, by hash); the
// file keeps its layout for whoever reads it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orv {

inline constexpr int LargoRegistroNodo = 24;
inline constexpr int LargoNombreRegistroNodo = 20;

struct RegistroNodo {
    QString Nombre;          // up to 20 characters, trailing blanks removed on reading
    std::int16_t Numero = 0;
    std::int16_t Libre = 0;  // never set
};

// Text to and from Windows-1252.
QByteArray CodifiqueWindows1252(const QString& s);
QString DecodifiqueWindows1252(const char* bytes, int largo);

// One record of 24 bytes.
QByteArray CodifiqueRegistroNodo(const QString& nombre, std::int16_t numero);

// Reads the records of a file image; a trailing partial record is ignored and
// no length goes past its own record.
std::vector<RegistroNodo> DecodifiqueRegistrosNodos(const QByteArray& datos);

// Writes the whole file (replacing it) with one record per label (labels[0]
// is node 1).  Returns false when the file could not be written.
bool EscribaArchivoNodos(const QString& ruta, const std::vector<QString>& nombres);

// Reads the file; empty when it cannot be read.
std::vector<RegistroNodo> LeaArchivoNodos(const QString& ruta);

// The work file's path: "Trabajo/Nodos.Dat" under the data folder, or
// "Nodos.Dat" in the temporary folder when no data folder is set; empty
// when neither is set (the file is then not written).
QString RutaArchivoNodos();

}  // namespace orv
