// ExportacionImagen.cpp — verified picture writes (temporary file, rename,
// read back).
#include "ExportacionImagen.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Textos.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace orv {

// Turns a picture into a JPEG or BMP file and reports a failure as a Spanish text and a false
// result. ExporteImagen refuses bad arguments first, then encodes an opaque copy through an
// ArchivoTemporal made for the target, moves it into place and reads the target back. The order
// matters: the move waits until both the file and the encoder report success, and the reading
// needs the file under its final name. RutaConExtension is a separate step for the caller, since
// ExporteImagen uses the path as given.
bool CabeEnJpeg(QSize tamano) { return tamano.width() <= MaximoLadoJpeg && tamano.height() <= MaximoLadoJpeg; }

QString TextoNoCabeEnJpeg(QSize tamano) {
    return QStringLiteral("La imagen mide %1 x %2 puntos: el formato JPG no puede guardar una imagen de más de %3 "
                          "puntos de ancho o de alto.")
        .arg(tamano.width())
        .arg(tamano.height())
        .arg(MaximoLadoJpeg);
}

QString RutaConExtension(const QString& ruta, FormatoExportacion formato) {
    if (formato == FormatoExportacion::Jpeg)
        return ConExtensionDe(ruta, {QStringLiteral("jpg"), QStringLiteral("jpeg")}, QStringLiteral("jpg"));
    return ConExtensionDe(ruta, {QStringLiteral("bmp")}, QStringLiteral("bmp"));
}

bool ExporteImagen(const QImage& imagen, const QString& ruta, FormatoExportacion formato, int calidad,
                   QString* error) {
    // Lets a check store its reason and return false in one expression; a null `error` just drops
    // the text.
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    if (imagen.isNull()) return falla(QStringLiteral("No hay una imagen que exportar."));
    const QFileInfo destino(ruta);
    // A path that ends in a slash, such as "fotos/", has an empty file name and is refused here
    // too.
    if (ruta.trimmed().isEmpty() || destino.fileName().trimmed().isEmpty())
        return falla(QStringLiteral("Falta el nombre del archivo."));
    if (destino.isDir()) return falla(QStringLiteral("El nombre elegido es una carpeta."));
    // A side of 65500 passes and 65501 is refused; BMP skips this test.
    if (formato == FormatoExportacion::Jpeg && !CabeEnJpeg(imagen.size()))
        return falla(TextoNoCabeEnJpeg(imagen.size()) + QStringLiteral(" Expórtela como mapa de bits (BMP)."));
    const QByteArray formatoQt = formato == FormatoExportacion::Jpeg ? QByteArray("jpg") : QByteArray("bmp");

    ArchivoTemporal temporal(ruta);
    QFile& archivo = temporal.Archivo();
    if (temporal.Protegido()) return falla(temporal.Error());
    if (!temporal.Abierto() || !archivo.isOpen())
        return falla(QStringLiteral("No se puede escribir en la carpeta: ") +
                     (temporal.Abierto() ? TextoErrorArchivo(archivo) : temporal.Error()));
    QImageWriter escritor(&archivo, formatoQt);
    if (formato == FormatoExportacion::Jpeg)
        escritor.setQuality(std::clamp(calidad, CalidadMinimaJpeg, CalidadMaximaJpeg));
    // JPEG and BMP files hold no transparency: what is transparent becomes white.
    QImage opaca = imagen;
    if (opaca.hasAlphaChannel()) {
        opaca = QImage(imagen.size(), QImage::Format_RGB32);
        opaca.fill(Qt::white);
        // Premultiplied channels are already scaled by alpha, so blending over white takes only an
        // addition per channel.
        QImage fuente = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < fuente.height(); ++y) {
            const auto* f = reinterpret_cast<const QRgb*>(fuente.constScanLine(y));
            auto* d = reinterpret_cast<QRgb*>(opaca.scanLine(y));
            for (int x = 0; x < fuente.width(); ++x) {
                const int a = qAlpha(f[x]);
                // White contributes 255 - a, and a premultiplied channel is at most a, so the sum
                // stays within 255. Pure red at a = 128 is stored as 128, 0, 0 and becomes 255,
                // 127, 127.
                d[x] = qRgb(qRed(f[x]) + (255 - a), qGreen(f[x]) + (255 - a), qBlue(f[x]) + (255 - a));
            }
        }
    } else {
        opaca = imagen.convertToFormat(QImage::Format_RGB32);
    }
    // A write that did not reach the file is told with its reason (the
    // picture writer only knows that it failed).
    const bool escrita = escritor.write(opaca);
    // Tested before `escrita`, so when both fail the file's own reason is the one told.
    if (!temporal.EscrituraCompleta()) return falla(QStringLiteral("No se pudo escribir la imagen: ") + temporal.Error());
    if (!escrita) return falla(QStringLiteral("No se pudo escribir la imagen: ") + TextoErrorImagen(escritor));
    if (!temporal.Reemplace()) return falla(QStringLiteral("No se pudo completar el archivo: ") + temporal.Error());

    // What is on disk must read back as the picture written.
    QImageReader lector(ruta, formatoQt);
    if (!lector.canRead() || lector.size() != imagen.size())
        return falla(QStringLiteral("El archivo escrito no se puede leer: ") + TextoErrorImagen(lector));
    return true;
}

}  // namespace orv
