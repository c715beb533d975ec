// LecturaImagen.cpp — picture files checked before and after decoding.
#include "LecturaImagen.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace orv {

bool ExtensionDeImagen(const QString& ruta) {
    const QString ext = QFileInfo(ruta).suffix().toLower();
    return ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

QImage LeaImagenArchivo(const QString& ruta, QString* error) {
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return QImage();
    };
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return falla(QStringLiteral("No se puede abrir el archivo."));
    QImageReader lector(&archivo);
    lector.setDecideFormatFromContent(true);
    const QByteArray formato = lector.format().toLower();
    const bool jpeg = formato == "jpeg" || formato == "jpg";
    if (!jpeg && formato != "bmp") return falla(QStringLiteral("El archivo no es una imagen BMP o JPG."));
    if (jpeg) {
        // A whole JPEG ends with its end-of-image marker (perhaps followed by padding).
        const qint64 n = archivo.size();
        archivo.seek(qMax<qint64>(0, n - 4096));
        const QByteArray cola = archivo.read(4096);
        archivo.seek(0);
        if (!cola.contains("\xFF\xD9")) return falla(QStringLiteral("La imagen JPG está incompleta (el archivo está cortado)."));
    }
    QSize tamano = lector.size();
    if (!jpeg) {
        // The bitmap's own header, as the reader may refuse a size it finds too large.
        archivo.seek(0);
        const QByteArray cabecera = archivo.read(26);
        archivo.seek(0);
        if (cabecera.size() == 26) {
            const auto* p = reinterpret_cast<const uchar*>(cabecera.constData());
            if (qFromLittleEndian<quint32>(p + 14) == 12)
                tamano = QSize(qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20));
            else
                tamano = QSize(qFromLittleEndian<qint32>(p + 18), std::abs(qFromLittleEndian<qint32>(p + 22)));
        }
    }
    if (!tamano.isValid() || tamano.isEmpty()) return falla(QStringLiteral("La imagen está dañada y no se puede leer."));
    if (static_cast<qint64>(tamano.width()) * tamano.height() > MaximoPixelesImagen) {
        return falla(QStringLiteral("La imagen es demasiado grande: %1 x %2 puntos (el máximo es de %3 millones de puntos).")
                         .arg(tamano.width())
                         .arg(tamano.height())
                         .arg(MaximoPixelesImagen / 1000000));
    }
    QImage imagen;
    archivo.seek(0);
    QImageReader decodificador(&archivo, jpeg ? QByteArray("jpeg") : QByteArray("bmp"));
    if (!decodificador.read(&imagen) || imagen.isNull())
        return falla(QStringLiteral("La imagen está dañada y no se puede leer."));
    return imagen;
}

}  // namespace orv
