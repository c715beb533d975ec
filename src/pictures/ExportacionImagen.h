// ExportacionImagen.h — writing a picture to a file the user chose, as a
// JPEG (quality 10 to 100) or a BMP file.
//
// The picture is written to a temporary file beside the target and renamed
// over it only once the whole file is written; the file is then read back
// and checked (its format and size).  A failure — a folder that cannot be
// written, a full disk, a name that cannot be a file — leaves any earlier
// file of that name as it was and is reported with its reason; success is
// only claimed for a file that reads back.
#pragma once

#include <QImage>
#include <QString>

namespace orv {

enum class FormatoExportacion { Jpeg, Bmp };

inline constexpr int CalidadMinimaJpeg = 10;
inline constexpr int CalidadMaximaJpeg = 100;
inline constexpr int CalidadJpegInicial = 85;

// The longest side a JPEG file can hold, in pixels.
inline constexpr int MaximoLadoJpeg = 65500;
bool CabeEnJpeg(QSize tamano);
QString TextoNoCabeEnJpeg(QSize tamano);

// The path with the format's extension: kept when the name already ends in
// it (".jpg" or ".jpeg" for JPEG, ".bmp" for a bitmap, any case), otherwise
// appended, so the name always tells the format the file holds.
QString RutaConExtension(const QString& ruta, FormatoExportacion formato);

// Writes the picture; `calidad` (clamped to 10..100) matters for JPEG only.
// False with the reason in `error` (Spanish) when nothing usable was written;
// a picture too large for a JPEG is refused before anything is written.
bool ExporteImagen(const QImage& imagen, const QString& ruta, FormatoExportacion formato, int calidad,
                   QString* error);

}  // namespace orv
