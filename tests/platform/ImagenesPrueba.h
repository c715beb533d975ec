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

// The bytes of a BMP of 32 bits a point (plain rows, the common
// information header), as other programs write one: the fourth byte of each
// point holds no colour (here a varying value the reader must ignore).
// Rows top-down when `deArribaAbajo`.
inline QByteArray Bmp32(const QImage& img, bool deArribaAbajo = false) {
    const int w = img.width(), h = img.height();
    const qint64 fila = qint64{w} * 4;
    QByteArray b(static_cast<qsizetype>(54 + fila * h), '\0');
    auto* p = reinterpret_cast<uchar*>(b.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(b.size()), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(w, p + 18);
    qToLittleEndian<qint32>(deArribaAbajo ? -h : h, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(32, p + 28);
    qToLittleEndian<qint32>(2835, p + 38);
    qToLittleEndian<qint32>(2835, p + 42);
    for (int y = 0; y < h; ++y) {
        const QRgb* o = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* q = p + 54 + fila * (deArribaAbajo ? y : h - 1 - y);
        for (int x = 0; x < w; ++x, q += 4) {
            q[0] = static_cast<uchar>(qBlue(o[x]));
            q[1] = static_cast<uchar>(qGreen(o[x]));
            q[2] = static_cast<uchar>(qRed(o[x]));
            q[3] = static_cast<uchar>((x * 13 + y) & 0xff);
        }
    }
    return b;
}

}  // namespace orv::pruebas
