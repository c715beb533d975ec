// CaminoImagen.h — the folder of the last captured picture: kept for the run
// in EstadoFotos::CaminoImagen and in record 3 of the fixed-record file
// DirectorioDatos + "/CaminoImagen.orv" (records of 128 bytes; record 3 holds
// a 16-bit little-endian byte count and then the path, at most 126 bytes).
//
// The path is written in Windows-1252 when it can be, otherwise as UTF-8 in
// the same record; on reading, bytes that are valid UTF-8 and not plain
// ASCII are read as UTF-8, anything else as Windows-1252.  Every length read
// from the file is bounded by the record.  Records 1 and 2, and the bytes of
// record 3 after the path, are kept as the file held them.
#pragma once

#include <QString>

namespace orv {

struct EstadoFotos {
    QString CaminoImagen;   // folder of the last capture in this run; empty at start
};
EstadoFotos& Fotos();

inline constexpr int LongitudRegistroCamino = 128;
inline constexpr int MaximoBytesCamino = LongitudRegistroCamino - 2;

QString ArchivoCaminoImagen();   // DirectorioDatos + "/CaminoImagen.orv"

// Record 3 of the file: empty when the file or the record is missing or its
// count does not fit the record.
QString LeaCaminoImagen(const QString& archivo);
// Writes record 3, creating the file when missing.  False with the reason
// (Spanish) when the path takes more than 126 bytes or the file cannot be
// written; the file is then left as it was.
bool EscribaCaminoImagen(const QString& archivo, const QString& carpeta, QString* error);

}  // namespace orv
