// LecturaImagen.h — reading a picture file chosen by the user (BMP or JPEG,
// any letter case of the extension) for a catalogue entry.
//
// The file is judged by its content, not its name, and read by the one rule
// for BMP and JPEG bytes that every stored picture follows too
// (platform/DecodificacionImagen.h): a file that is not a BMP or JPEG
// picture, one above MaximoPixelesImagen, a damaged BMP and a JPEG cut
// short or reported corrupt are refused, each with its reason in Spanish.
#pragma once

#include "platform/DecodificacionImagen.h"

#include <QImage>
#include <QString>

namespace orv {

// True for the extensions the capture offers: .bmp, .jpg and .jpeg, any case.
bool ExtensionDeImagen(const QString& ruta);

// The picture of the file, or a null image with the reason in `error`.
QImage LeaImagenArchivo(const QString& ruta, QString* error);

}  // namespace orv
