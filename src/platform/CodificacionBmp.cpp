// CodificacionBmp.cpp — pictures written as the BMP bytes the program keeps (24 bits a pixel),
// and the bytes already in that form told apart without decoding them.
#include "DecodificacionImagen.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace orv {

namespace {

// The headers CodifiqueBmp writes before the rows of a picture of 32 bits a
// pixel: file header then information header, 24 bits a pixel, bottom row
// first.  `d` holds LargoCabeceraBmp24 bytes.
constexpr qint64 LargoCabeceraBmp24 = 14 + 40;
qint64 LargoFilaBmp24(qint64 ancho) { return (ancho * 24 + 31) / 32 * 4; }
void EscribaCabeceraBmp24(qint64 ancho, qint64 alto, qint32 puntosX, qint32 puntosY, uchar* d) {
    const qint64 fila = LargoFilaBmp24(ancho);
    const qint64 inicio = LargoCabeceraBmp24;
    const qint64 total = inicio + fila * alto;
    std::memset(d, 0, static_cast<std::size_t>(inicio));
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(total), d + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(inicio), d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(static_cast<qint32>(ancho), d + 18);
    qToLittleEndian<qint32>(static_cast<qint32>(alto), d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    qToLittleEndian<quint32>(static_cast<quint32>(fila * alto), d + 34);
    qToLittleEndian<qint32>(puntosX, d + 38);
    qToLittleEndian<qint32>(puntosY, d + 42);
}

// True when `b` is what CodifiqueBmp makes of the picture it holds, judged
// by its bytes alone: rows of 24 bits a pixel, bottom row first, zero
// padding, the very headers CodifiqueBmp writes for its size and
// resolution, and nothing past the rows.  Such bytes decode to points of
// 32 bits with the resolution of their headers, which encoding gives back.
bool EnFormaDeCodifiqueBmp(const QByteArray& b) {
    if (!CabeceraComoCodifiqueBmp(b, b.size())) return false;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const qint64 ancho = qFromLittleEndian<qint32>(d + 18), alto = qFromLittleEndian<qint32>(d + 22);
    const qint64 fila = LargoFilaBmp24(ancho);
    const qint64 relleno = fila - 3 * ancho;
    for (qint64 y = 0; relleno > 0 && y < alto; ++y) {
        const uchar* q = d + LargoCabeceraBmp24 + fila * y + (fila - relleno);
        for (qint64 k = 0; k < relleno; ++k)
            if (q[k] != 0) return false;
    }
    return true;
}

}  // namespace

bool CabeceraComoCodifiqueBmp(const QByteArray& inicio, qint64 largo) {
    if (inicio.size() < LargoCabeceraBmp24) return false;
    const auto* d = reinterpret_cast<const uchar*>(inicio.constData());
    const qint64 ancho = qFromLittleEndian<qint32>(d + 18), alto = qFromLittleEndian<qint32>(d + 22);
    const qint32 puntosX = qFromLittleEndian<qint32>(d + 38), puntosY = qFromLittleEndian<qint32>(d + 42);
    if (ancho <= 0 || alto <= 0 || puntosX <= 0 || puntosY <= 0) return false;
    if (largo != LargoCabeceraBmp24 + LargoFilaBmp24(ancho) * alto) return false;
    uchar cabecera[LargoCabeceraBmp24];
    EscribaCabeceraBmp24(ancho, alto, puntosX, puntosY, cabecera);
    return std::memcmp(cabecera, d, sizeof cabecera) == 0;
}

QByteArray CodifiqueBmp(const QImage& imagen) {
    if (imagen.isNull()) return QByteArray();
    QImage img = imagen;
    switch (img.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32: break;
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
        case QImage::Format_Alpha8:
        case QImage::Format_Grayscale8: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "BMP")) return QByteArray();
            return bytes;
        }
        default:
            img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            if (img.isNull()) return QByteArray();
    }
    // Headers, then rows of blue, green, red bytes padded to four bytes,
    // bottom row first.
    const qint64 ancho = img.width(), alto = img.height();
    const qint64 fila = LargoFilaBmp24(ancho);
    const qint64 inicio = LargoCabeceraBmp24;
    const qint64 total = inicio + fila * alto;
    if (total > std::numeric_limits<qint32>::max()) return QByteArray();
    QByteArray bytes(static_cast<qsizetype>(total), Qt::Uninitialized);
    auto* d = reinterpret_cast<uchar*>(bytes.data());
    EscribaCabeceraBmp24(ancho, alto, img.dotsPerMeterX() ? img.dotsPerMeterX() : 2834,
                         img.dotsPerMeterY() ? img.dotsPerMeterY() : 2834, d);
    for (qint64 y = 0; y < alto; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(img.constScanLine(static_cast<int>(alto - 1 - y)));
        uchar* q = d + inicio + fila * y;
        for (qint64 x = 0; x < ancho; ++x) {
            *q++ = static_cast<uchar>(qBlue(p[x]));
            *q++ = static_cast<uchar>(qGreen(p[x]));
            *q++ = static_cast<uchar>(qRed(p[x]));
        }
        std::memset(q, 0, static_cast<std::size_t>(fila - ancho * 3));
    }
    return bytes;
}

FotoGuardada ComoCodifiqueBmp(const FotoGuardada& foto) {
    const QByteArray& b = foto.Bytes();
    // Already in that form: handed over without decoding (its headers
    // checked as for any BMP, so that a refused picture is not written).
    if (EnFormaDeCodifiqueBmp(b) && RevisarBmp(b.left(LargoCabecerasBmp), b.size()).Estado == EstadoBmp::Valido)
        return foto;
    const QImage img = foto.Imagen();
    if (img.isNull()) return {};
    const QByteArray escritas = CodifiqueBmp(img);
    return escritas.isEmpty() ? FotoGuardada() : FotoGuardada::Escrita(escritas, img);
}

}  // namespace orv
