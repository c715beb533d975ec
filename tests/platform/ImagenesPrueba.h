// ImagenesPrueba.h — pictures for the tests of the picture decoders: the
// bytes of a picture file written by the toolkit, and a picture whose every
// point differs from its neighbours.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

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

}  // namespace orv::pruebas
