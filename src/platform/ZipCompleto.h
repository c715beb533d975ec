// ZipCompleto.h — zip files (workbooks) read back and mended: whether one
// holds every byte it says it holds (its closing directory record where it
// belongs, and each part whole), one part's bytes, and one part written
// anew.  Libraries that write through files of their own may not tell of a
// write that fell short (a full disk or temporary folder, a file size
// limit), so a file is read back before it takes the place of the user's.
// Links no Qt Widgets.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// Where bytes go, a piece at a time; false when they could not.
using Salida = std::function<bool(const char* bytes, std::size_t n)>;

// True when `ruta` is a complete zip file: the central directory ends
// right where its closing record begins; every part it lists is stored or
// deflated, inflates whole to its stated size with its stated CRC; and
// every XML part (".xml", ".rels") ends with its root element's closing
// tag (or is that one element, closed in itself).
bool ZipCompleto(const QString& ruta);

// The bytes of the part `nombre` of the zip file `ruta`, whole and checked
// as ZipCompleto checks them; nothing when it has no such part or it does
// not read whole.
std::optional<QByteArray> LeaParteZip(const QString& ruta, const std::string& nombre);

// Writes into `destino` (the same file, emptied first) the zip file
// `origen` with its part `nombre` holding what `escriba` gives through its
// Salida (deflated as it comes, however long, never whole in memory) and
// every other part copied as it stands.  False when `origen` is no zip
// read here or has no such part, a write fails or the part would need
// zip64: `destino` is then no file to keep.
bool ReemplaceParteZip(const QString& origen, const QString& destino, const std::string& nombre,
                       const std::function<bool(const Salida& salida)>& escriba);

}  // namespace orv
