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

bool MedidaCabeceraBmp(const QByteArray& inicio, qint64* ancho, qint64* alto) {
    // File header (14 bytes) and at least the size of the picture header.
    if (inicio.size() < 26 || inicio[0] != 'B' || inicio[1] != 'M') return false;
    const auto* p = reinterpret_cast<const uchar*>(inicio.constData());
    if (qFromLittleEndian<quint32>(p + 14) == 12) {   // the oldest header: 16-bit sizes
        *ancho = qFromLittleEndian<quint16>(p + 18);
        *alto = qFromLittleEndian<quint16>(p + 20);
    } else {
        *ancho = qFromLittleEndian<qint32>(p + 18);
        *alto = std::llabs(static_cast<long long>(qFromLittleEndian<qint32>(p + 22)));
    }
    return true;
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
    qint64 ancho = lector.size().width(), alto = lector.size().height();
    if (!jpeg) {
        // The bitmap's own header, as the reader may refuse a size it finds too large.
        archivo.seek(0);
        MedidaCabeceraBmp(archivo.read(26), &ancho, &alto);
        archivo.seek(0);
    }
    if (ancho <= 0 || alto <= 0) return falla(QStringLiteral("La imagen está dañada y no se puede leer."));
    if (ancho * alto > MaximoPixelesImagen) {
        return falla(QStringLiteral("La imagen es demasiado grande: %1 x %2 puntos (el máximo es de %3 millones de puntos).")
                         .arg(ancho)
                         .arg(alto)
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
