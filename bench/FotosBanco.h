// FotosBanco.h — the pictures the benches store for catalogue keys: a
// photograph-like picture (gradients and a caption) as BMP bytes, the one
// kind a project's picture tables hold (any other is judged no picture and
// never reaches a report).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace orv::banco {

// A photograph-like picture of `ancho` x `alto` for key `clave`, as a BMP file.
inline QByteArray Foto(int clave, int ancho = 1024, int alto = 768) {
    QImage i(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y) {
        auto* linea = reinterpret_cast<QRgb*>(i.scanLine(y));
        for (int x = 0; x < i.width(); ++x)
            linea[x] = qRgb((x / 4 + clave * 30) & 255, (y / 3 + x / 8) & 255, ((x * y) / 512 + clave * 17) & 255);
    }
    QPainter p(&i);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
    p.drawText(i.rect(), Qt::AlignCenter, QStringLiteral("PIEZA %1").arg(clave));
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.convertTo(QImage::Format_RGB888);
    i.save(&buf, "BMP");
    return b;
}

}  // namespace orv::banco
