// LecturaImagen.h — reading a picture file chosen by the user (BMP or JPEG,
// any letter case of the extension) for a catalogue entry.
//
// The file's header is read first: a file that is not a BMP or JPEG
// picture, or one above MaximoPixelesImagen, is refused before anything is
// decoded; a JPEG without its end marker (a truncated file) and a picture
// that does not decode are refused too.  Each refusal comes with its reason
// in Spanish.
#pragma once

#include <QImage>
#include <QString>

namespace orv {

inline constexpr qint64 MaximoPixelesImagen = 64LL * 1000 * 1000;

// Width and height a BMP file's header declares, read from the file's first
// bytes (at least 26) before anything is decoded: the oldest header keeps
// 16-bit sizes, the later ones 32-bit sizes with the height negative for
// rows stored top down.  False when the bytes are too short or not a BMP file.
bool MedidaCabeceraBmp(const QByteArray& inicio, qint64* ancho, qint64* alto);

// True for the extensions the capture offers: .bmp, .jpg and .jpeg, any case.
bool ExtensionDeImagen(const QString& ruta);

// The picture of the file, or a null image with the reason in `error`.
QImage LeaImagenArchivo(const QString& ruta, QString* error);

}  // namespace orv
