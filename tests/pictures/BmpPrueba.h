// BmpPrueba.h — BMP files built byte by byte for the tests of the picture
// readers (the file reader of a capture and the catalogue's decoder).
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace orv::pruebas {

// A whole BMP file of a uniform picture: `bits` 16 or 24, no compression,
// rows padded to four bytes; only the headers without `datos`.
inline QByteArray BmpUniforme(int ancho, int alto, int bits, bool datos = true) {
    const qint64 fila = (static_cast<qint64>(ancho) * bits + 31) / 32 * 4;
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    auto* p = reinterpret_cast<uchar*>(b.data());
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(ancho, p + 18);
    qToLittleEndian<qint32>(alto, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), p + 28);
    if (datos) b.append(QByteArray(fila * alto, '\x5A'));
    return b;
}

}  // namespace orv::pruebas
