// ImagenesPrueba.h — pictures for the tests of the picture decoders: the
// bytes of a picture file written by the toolkit, and a picture whose every
// point differs from its neighbours.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <initializer_list>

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

// The form of a BMP written by BmpDeForma: bits a point, the size of its
// information header (40, 108 or 124), colour masks (compression 3) or
// plain rows, the masks (after the common header, or in the larger one),
// the row order and the colours of its palette (8 bits or fewer; 0: all
// 1 << bits of them, said as 0 in the header; more than its points can
// name is allowed, as other programs write it).
struct FormaBmp {
    int bits = 32;
    int cabecera = 40;
    bool conMascaras = false;
    quint32 mascaras[4] = {};   // red, green, blue, alpha
    bool deArribaAbajo = false;
    int colores = 0;
};

inline FormaBmp Forma(int bits, int cabecera, bool conMascaras, std::initializer_list<quint32> mascaras,
                      bool deArribaAbajo = false, int colores = 0) {
    FormaBmp f;
    f.bits = bits;
    f.cabecera = cabecera;
    f.conMascaras = conMascaras;
    int k = 0;
    for (quint32 m : mascaras) f.mascaras[k++] = m;
    f.deArribaAbajo = deArribaAbajo;
    f.colores = colores;
    return f;
}

// The bytes of a BMP of the form `f` holding `img`: each colour put into
// its mask's bits (alpha from a varying value), the bits outside the masks
// holding a varying value the reader must ignore; under a palette, each
// point the index of a colour of its own palette chosen from its colour.
inline QByteArray BmpDeForma(const QImage& img, const FormaBmp& f) {
    const int w = img.width(), h = img.height();
    const qint64 fila = (qint64{w} * f.bits + 31) / 32 * 4;
    const int colores = f.bits <= 8 ? (f.colores > 0 ? f.colores : 1 << f.bits) : 0;
    const qint64 mascarasAparte = f.conMascaras && f.cabecera == 40 ? 12 : 0;
    const qint64 inicio = 14 + f.cabecera + mascarasAparte + 4 * qint64{colores};
    QByteArray b(static_cast<qsizetype>(inicio + fila * h), '\0');
    auto* p = reinterpret_cast<uchar*>(b.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(b.size()), p + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(inicio), p + 10);
    qToLittleEndian<quint32>(static_cast<quint32>(f.cabecera), p + 14);
    qToLittleEndian<qint32>(w, p + 18);
    qToLittleEndian<qint32>(f.deArribaAbajo ? -h : h, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(static_cast<quint16>(f.bits), p + 28);
    qToLittleEndian<quint32>(f.conMascaras ? 3 : 0, p + 30);
    qToLittleEndian<quint32>(static_cast<quint32>(fila * h), p + 34);
    qToLittleEndian<qint32>(3780, p + 38);
    qToLittleEndian<qint32>(2835, p + 42);
    qToLittleEndian<quint32>(static_cast<quint32>(f.colores), p + 46);
    if (f.cabecera >= 108 || f.conMascaras)
        for (int k = 0; k < (f.cabecera >= 108 ? 4 : 3); ++k) qToLittleEndian<quint32>(f.mascaras[k], p + 54 + 4 * k);
    if (f.cabecera >= 108) qToLittleEndian<quint32>(0x73524742, p + 70);   // sRGB
    uchar* paleta = p + 14 + f.cabecera;
    for (int i = 0; i < colores; ++i) {
        paleta[4 * i] = static_cast<uchar>(i * 37);
        paleta[4 * i + 1] = static_cast<uchar>(255 - i * 11);
        paleta[4 * i + 2] = static_cast<uchar>(i * 91 + 5);
    }
    // Plain rows: the usual colour order (an alpha mask of the larger
    // headers over the fourth byte).
    quint32 cod[4] = {f.mascaras[0], f.mascaras[1], f.mascaras[2], f.mascaras[3]};
    if (!f.conMascaras) {
        const bool de16 = f.bits == 16;
        cod[0] = de16 ? 0x7c00 : 0xff0000;
        cod[1] = de16 ? 0x03e0 : 0xff00;
        cod[2] = de16 ? 0x001f : 0xff;
        cod[3] = f.bits == 32 ? f.mascaras[3] : 0;
    }
    // Each mask's value from an 8-bit one: its highest bits in the mask's
    // place (its lowest bit and its width found once).
    int bajo[4] = {}, ancho[4] = {};
    for (int k = 0; k < 4; ++k) {
        const quint32 m = cod[k];
        if (m == 0) continue;
        while (!((m >> bajo[k]) & 1)) ++bajo[k];
        while (bajo[k] + ancho[k] < 32 && ((m >> (bajo[k] + ancho[k])) & 1)) ++ancho[k];
    }
    auto enMascara = [&](int k, int valor) -> quint32 {
        if (cod[k] == 0) return 0;
        const quint32 v = ancho[k] >= 8 ? quint32(valor) << (ancho[k] - 8) : quint32(valor) >> (8 - ancho[k]);
        return (v << bajo[k]) & cod[k];
    };
    quint32 todas = 0;
    for (quint32 m : cod) todas |= m;
    for (int y = 0; y < h; ++y) {
        const QRgb* o = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* q = p + inicio + fila * (f.deArribaAbajo ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const int r = qRed(o[x]), g = qGreen(o[x]), a = (x * 7 + y * 3) & 0xff, bl = qBlue(o[x]);
            if (f.bits <= 8) {
                const int i = (r / 16 + g / 8 + bl / 4 + x) % std::min(colores, 1 << f.bits);
                if (f.bits == 8) q[x] = static_cast<uchar>(i);
                else if (f.bits == 4) q[x / 2] |= static_cast<uchar>(x % 2 ? i : i << 4);
                else q[x / 8] |= static_cast<uchar>(i << (7 - x % 8));
                continue;
            }
            const quint32 resto = static_cast<quint32>(x * 2654435761u + y * 40503u);
            const quint32 c = enMascara(0, r) | enMascara(1, g) | enMascara(2, bl) | enMascara(3, a) | (resto & ~todas);
            for (int k = 0; k < f.bits / 8; ++k) q[qint64{x} * (f.bits / 8) + k] = static_cast<uchar>(c >> (8 * k));
        }
    }
    return b;
}

}  // namespace orv::pruebas
