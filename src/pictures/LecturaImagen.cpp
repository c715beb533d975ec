// LecturaImagen.cpp — picture files chosen for a capture.
#include "LecturaImagen.h"

#include <QFile>
#include <QFileInfo>

namespace orv {

// Opens a chosen picture file and hands it to the decoder that fits its content, while a separate
// check judges a name by its extension alone.
bool ExtensionDeImagen(const QString& ruta) {
    const QString ext = QFileInfo(ruta).suffix().toLower();
    return ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

QImage LeaImagenArchivo(const QString& ruta, QString* error) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se puede abrir el archivo.");
        return QImage();
    }
    // The extension plays no part here: a BMP named foto.jpg still goes to LeaBmp.
    switch (FormatoDe(archivo)) {
        case FormatoImagen::Bmp: return LeaBmp(archivo, error);
        case FormatoImagen::Jpeg: return LeaJpeg(archivo, error);
        case FormatoImagen::Otro: break;
    }
    // Only Otro gets here; the decoders receive `error` to give their own reasons.
    if (error) *error = QStringLiteral("El archivo no es una imagen BMP o JPG.");
    return QImage();
}

}  // namespace orv
