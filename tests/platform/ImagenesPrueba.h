// ImagenesPrueba.h — pictures for the tests of the picture decoders: the
// bytes of a picture file written by the toolkit, and a picture whose every
// point differs from its neighbours.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace orv::pruebas {

// The whole bytes of `img` saved in `formato` ("BMP", "JPG", "PNG").
inline QByteArray Bytes(const QImage& img, const char* formato) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

// A w x h picture graded in red across, green down and blue by x * y.
inline QImage Degradado(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 256));
    return img;
}

// The 54 bytes of headers of an 8-bit run-length BMP of ancho x alto
// points whose pixel data start after a palette of 256 colours (the
// palette and the runs are the caller's to append).
inline QByteArray CabeceraBmpRle8(int ancho, int alto) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    auto* p = reinterpret_cast<uchar*>(b.data());
    qToLittleEndian<quint32>(54 + 4 * 256, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(ancho, p + 18);
    qToLittleEndian<qint32>(alto, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(8, p + 28);
    qToLittleEndian<quint32>(1, p + 30);
    return b;
}

}  // namespace orv::pruebas
