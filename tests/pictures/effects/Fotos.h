// Fotos.h — small pictures for the effect tests, written top row first as
// (red, green, blue), and a synthetic photograph.
#pragma once

#include "pictures/effects/Pixeles.h"

#include <QImage>
#include <QPainter>
#include <QLinearGradient>
#include <QRadialGradient>

#include <initializer_list>
#include <tuple>
#include <vector>

namespace orv::pruebas {

struct RGB {
    int r, g, b;
    bool operator==(const RGB&) const = default;
};

// A picture of W x H pixels given row by row from the top.
inline QImage Imagen(int W, int H, std::initializer_list<RGB> pixeles) {
    QImage img(W, H, QImage::Format_RGB32);
    int i = 0;
    for (const RGB& p : pixeles) {
        img.setPixel(i % W, i / W, qRgb(p.r, p.g, p.b));
        ++i;
    }
    return img;
}
inline QImage Gris(int W, int H, std::initializer_list<int> valores) {
    QImage img(W, H, QImage::Format_RGB32);
    int i = 0;
    for (int v : valores) {
        img.setPixel(i % W, i / W, qRgb(v, v, v));
        ++i;
    }
    return img;
}
inline QImage Uniforme(int W, int H, RGB c) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(qRgb(c.r, c.g, c.b));
    return img;
}
// The pixels of a picture, row by row from the top.
inline std::vector<RGB> Pixeles(const QImage& img) {
    std::vector<RGB> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            v.push_back({qRed(c), qGreen(c), qBlue(c)});
        }
    return v;
}
inline std::vector<int> Grises(const QImage& img) {
    std::vector<int> v;
    for (const RGB& p : Pixeles(img)) v.push_back(p.g);
    return v;
}
inline efectos::BufferPixeles Buffer(const QImage& img) { return efectos::DesdeImagen(img); }

// A "photograph": sky, sun, hills, a house with a window and a tree, drawn
// with gradients and a little noise, so every effect has smooth areas, edges,
// colours and grain.
inline QImage FotoSintetica(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(W / 320.0, H / 240.0);
    QLinearGradient cielo(0, 0, 0, 150);
    cielo.setColorAt(0, QColor(40, 90, 200));
    cielo.setColorAt(1, QColor(190, 220, 250));
    p.fillRect(QRectF(0, 0, 320, 240), cielo);
    QRadialGradient sol(250, 50, 30);
    sol.setColorAt(0, QColor(255, 250, 200));
    sol.setColorAt(1, QColor(255, 200, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(sol);
    p.drawEllipse(QPointF(250, 50), 26, 26);
    QLinearGradient pasto(0, 140, 0, 240);
    pasto.setColorAt(0, QColor(90, 170, 60));
    pasto.setColorAt(1, QColor(30, 90, 30));
    p.setBrush(pasto);
    p.drawEllipse(QRectF(-80, 130, 300, 180));
    p.drawEllipse(QRectF(120, 150, 320, 160));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(60, 120, 90, 70));
    p.setBrush(QColor(120, 40, 30));
    p.drawPolygon(QPolygonF({QPointF(50, 122), QPointF(105, 80), QPointF(160, 122)}));
    p.setBrush(QColor(250, 230, 120));
    p.drawRect(QRectF(75, 135, 25, 22));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(115, 145, 20, 45));
    p.setBrush(QColor(110, 80, 40));
    p.drawRect(QRectF(222, 130, 10, 50));
    p.setBrush(QColor(40, 130, 50));
    p.drawEllipse(QPointF(227, 120), 26, 30);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(40, 45), 18, 8);
    p.drawEllipse(QPointF(60, 40), 20, 10);
    p.end();
    // A little sensor noise, fixed by the pixel's position, as in a real photograph.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            const int d = static_cast<int>(h % 21u) - 10;
            const QRgb c = img.pixel(x, y);
            img.setPixel(x, y, qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255)));
        }
    return img;
}

// Noise: every channel of every pixel an independent value 0..255, fixed by the seed.
inline QImage Ruido(int W, int H, unsigned semilla) {
    QImage img(W, H, QImage::Format_RGB32);
    unsigned h = semilla * 2654435761u + 1u;
    auto siguiente = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<int>(h >> 8 & 0xFF);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int r = siguiente(), g = siguiente(), b = siguiente();
            img.setPixel(x, y, qRgb(r, g, b));
        }
    return img;
}

}  // namespace orv::pruebas
