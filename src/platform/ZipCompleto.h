// ZipCompleto.h — whether a zip file (a workbook) holds every byte it says
// it holds: its closing directory record where it belongs, and each part
// whole.  Libraries that write through files of their own may not tell of
// a write that fell short (a full disk or temporary folder, a file size
// limit), so a file is read back before it takes the place of the user's.
// Links no Qt Widgets.
#pragma once

#include <QString>

namespace orv {

// True when `ruta` is a complete zip file: the central directory ends
// right where its closing record begins; every part it lists is stored or
// deflated, inflates whole to its stated size with its stated CRC; and
// every XML part (".xml", ".rels") ends with its root element's closing
// tag (or is that one element, closed in itself).
bool ZipCompleto(const QString& ruta);

}  // namespace orv
