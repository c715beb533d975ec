// FilasBmp.cpp — a BMP's headers checked against its length, and its plain
// rows decoded one at a time to the image the toolkit's reader gives.
#include "FilasBmp.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orv {

RevisionBmp RevisarBmp(const QByteArray& inicio, qint64 largo) {
    RevisionBmp r;
    const qint64 leidos = qMin<qint64>(inicio.size(), largo);
    // The file header (14 bytes) and the size of the picture header.
    if (leidos < 18 || inicio[0] != 'B' || inicio[1] != 'M') return r;
    const auto* p = reinterpret_cast<const uchar*>(inicio.constData());
    const quint32 cabecera = qFromLittleEndian<quint32>(p + 14);
    if (cabecera != 12 && cabecera != 40 && cabecera != 52 && cabecera != 56 && cabecera != 64 && cabecera != 108 &&
        cabecera != 124)
        return r;
    r.Estado = EstadoBmp::Danado;
    const bool antigua = cabecera == 12;                 // the oldest header: 16-bit sizes
    const qint64 finCampos = antigua ? 26 : 14 + 24;    // through the compression's image size
    if (leidos < finCampos) return r;
    const quint32 inicioPixeles = qFromLittleEndian<quint32>(p + 10);
    qint64 ancho, altoFirmado;
    int planos, bits;
    quint32 compresion = 0, tamanoDatos = 0;
    if (antigua) {
        ancho = qFromLittleEndian<quint16>(p + 18);
        altoFirmado = qFromLittleEndian<quint16>(p + 20);
        planos = qFromLittleEndian<quint16>(p + 22);
        bits = qFromLittleEndian<quint16>(p + 24);
    } else {
        ancho = qFromLittleEndian<qint32>(p + 18);
        altoFirmado = qFromLittleEndian<qint32>(p + 22);
        planos = qFromLittleEndian<quint16>(p + 26);
        bits = qFromLittleEndian<quint16>(p + 28);
        compresion = qFromLittleEndian<quint32>(p + 30);
        tamanoDatos = qFromLittleEndian<quint32>(p + 34);
    }
    const qint64 alto = std::llabs(static_cast<long long>(altoFirmado));
    r.Ancho = ancho;
    r.Alto = alto;
    if (ancho <= 0 || alto <= 0 || planos != 1) return r;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return r;
    // 0 plain rows, 1 run lengths of bytes, 2 of nibbles, 3 plain rows under colour masks.
    const bool rle = compresion == 1 || compresion == 2;
    if (compresion > 3 || (compresion == 1 && bits != 8) || (compresion == 2 && bits != 4) ||
        (compresion == 3 && bits != 16 && bits != 32) || (rle && altoFirmado < 0))
        return r;
    if (ancho * alto > MaximoPixelesImagen) {
        r.Estado = EstadoBmp::DemasiadoGrande;
        return r;
    }
    // The pixel data start after the headers, the colour masks a plain
    // information header is followed by, and the palette of a picture of
    // 8 bits or fewer (its used colours, 3 bytes each under the oldest
    // header, 4 otherwise), and lie whole inside the file.
    qint64 inicioMinimo = 14 + static_cast<qint64>(cabecera);
    if (compresion == 3 && cabecera == 40) inicioMinimo += 12;
    if (bits <= 8) {
        const quint32 usados = !antigua && leidos >= 50 ? qFromLittleEndian<quint32>(p + 46) : 0;
        const qint64 colores = usados > 0 && usados < (1u << bits) ? usados : (1LL << bits);
        inicioMinimo += colores * (antigua ? 3 : 4);
    }
    if (inicioPixeles < inicioMinimo || inicioPixeles >= largo) return r;
    const qint64 datos = largo - inicioPixeles;
    if (rle) {
        if (tamanoDatos > datos) return r;
    } else {
        const qint64 fila = (ancho * bits + 31) / 32 * 4;
        if (fila * alto > datos) return r;
    }
    r.InicioPixeles = inicioPixeles;
    r.Rle = compresion == 1 ? 8 : compresion == 2 ? 4 : 0;
    r.Estado = EstadoBmp::Valido;
    return r;
}

namespace {

// A colour mask's value is taken down to its lowest set bit.
int CorrimientoDe(quint32 mascara) {
    int corrimiento = 0;
    for (; mascara != 0 && (mascara & 1) == 0; mascara >>= 1) ++corrimiento;
    return corrimiento;
}

// The colour of a point of 16 bits or more at `o`.
inline QRgb ColorEnMascaras(const FormaFilas& f, const uchar* o) {
    quint32 c = o[0] | (quint32{o[1]} << 8);
    if (f.bits > 16) c |= quint32{o[2]} << 16;
    if (f.bits > 24) c |= quint32{o[3]} << 24;
    auto canal = [&](int k) { return static_cast<int>((((c & f.mascara[k]) >> f.corrimiento[k]) * f.factor[k]) & 0xff); };
    return qRgba(canal(0), canal(1), canal(2), f.alfa ? canal(3) : 0xff);
}

// The colour of point x of a row of 8 bits or fewer (an index beyond the
// palette: black).
inline QRgb ColorEnPaleta(const FormaFilas& f, const uchar* o, int x) {
    int indice;
    if (f.bits == 8) indice = o[x];
    else if (f.bits == 4) indice = (x & 1) ? (o[x >> 1] & 0x0f) : (o[x >> 1] >> 4);
    else indice = (o[x >> 3] >> (7 - (x & 7))) & 1;
    return indice < f.paleta.size() ? f.paleta[indice] : qRgb(0, 0, 0);
}

inline QRgb ColorDe(const FormaFilas& f, const uchar* o, int x) {
    if (f.bits <= 8) return ColorEnPaleta(f, o, x);
    if (f.ordenComun) {
        const uchar* p = o + static_cast<qint64>(x) * (f.bits / 8);
        return qRgb(p[2], p[1], p[0]);
    }
    return ColorEnMascaras(f, o + static_cast<qint64>(x) * (f.bits / 8));
}

QImage::Format FormatoDe(const FormaFilas& f) {
    if (f.bits == 1) return QImage::Format_Mono;
    if (f.bits <= 8) return QImage::Format_Indexed8;
    return f.alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// A picture of two colours whose first is the darker is held with its
// points inverted and its two colours swapped, as the toolkit holds it.
bool InviertaBits(const FormaFilas& f) {
    return f.bits == 1 && f.paleta.size() == 2 && qGray(f.paleta[0]) < qGray(f.paleta[1]);
}

}  // namespace

FormaFilas FormaFilasDe(const uchar* d, qint64 n, qint64 largo, const RevisionBmp& r) {
    FormaFilas f;
    if (r.Estado != EstadoBmp::Valido || r.Rle != 0 || n < 54 || largo < 54) return f;
    const quint32 cabecera = qFromLittleEndian<quint32>(d + 14);
    const int bits = qFromLittleEndian<quint16>(d + 28);
    const quint32 compresion = qFromLittleEndian<quint32>(d + 30);
    if (cabecera != 40 && cabecera != 108 && cabecera != 124) return f;
    // The masks follow the common header, or are fields of the larger ones
    // (with the alpha one): at the same place either way.
    const bool conMascaras = compresion == 3;
    const bool cabeceraMayor = cabecera >= 108;
    if ((conMascaras && n < 66) || (cabeceraMayor && n < 70)) return f;
    quint32 mascara[4] = {};
    if (conMascaras || cabeceraMayor)
        for (int k = 0; k < (cabeceraMayor ? 4 : 3); ++k) mascara[k] = qFromLittleEndian<quint32>(d + 54 + 4 * k);
    f.alfa = (conMascaras || (compresion == 0 && bits == 32 && mascara[3] == 0xff000000u)) && mascara[3] != 0;
    if (bits <= 8) {
        const quint32 usados = qFromLittleEndian<quint32>(d + 46);
        const qint64 colores = usados != 0 ? usados : (1LL << bits);
        if (colores < 1 || colores > 256) return f;
        f.inicioPaleta = 14 + static_cast<qint64>(cabecera);
        f.colores = static_cast<int>(colores);
        if (f.inicioPaleta + 4 * colores > r.InicioPixeles) return f;
    } else if (conMascaras) {
        // A mask of every bit is no colour the toolkit reads.
        for (int k = 0; k < 4; ++k)
            if (mascara[k] == 0xffffffffu) return f;
    } else {
        const quint32 alfa = mascara[3];
        if (bits == 16) {
            mascara[0] = 0x7c00;
            mascara[1] = 0x03e0;
            mascara[2] = 0x001f;
        } else {
            mascara[0] = 0x00ff0000;
            mascara[1] = 0x0000ff00;
            mascara[2] = 0x000000ff;
        }
        mascara[3] = f.alfa ? alfa : 0;
        f.ordenComun = bits != 16 && !f.alfa;
    }
    if (bits > 8) {
        for (int k = 0; k < 4; ++k) {
            f.mascara[k] = mascara[k];
            f.corrimiento[k] = CorrimientoDe(mascara[k]);
            f.factor[k] = static_cast<quint32>(256 / ((qint64{mascara[k]} >> f.corrimiento[k]) + 1));
        }
    }
    const qint64 fila = (static_cast<qint64>(r.Ancho) * bits + 31) / 32 * 4;
    if (r.InicioPixeles + fila * static_cast<qint64>(r.Alto) > largo) return f;
    f.fila = fila;
    f.bits = bits;
    f.abajoArriba = qFromLittleEndian<qint32>(d + 22) >= 0;
    f.puntosMetroX = qFromLittleEndian<qint32>(d + 38);
    f.puntosMetroY = qFromLittleEndian<qint32>(d + 42);
    return f;
}

qint64 LargoPaleta(const FormaFilas& f) { return f.bits <= 8 ? 4 * static_cast<qint64>(f.colores) : 0; }

void ConPaleta(FormaFilas& f, const uchar* bytes) {
    f.paleta.resize(f.colores);
    for (int i = 0; i < f.colores; ++i, bytes += 4) f.paleta[i] = qRgb(bytes[2], bytes[1], bytes[0]);
}

qint64 InicioFila(const RevisionBmp& r, const FormaFilas& f, int y) {
    const qint64 enArchivo = f.abajoArriba ? r.Alto - 1 - y : y;
    return r.InicioPixeles + f.fila * enArchivo;
}

QImage FilasEnteras(const RevisionBmp& r, const FormaFilas& f, const FilaBmp& filaEn, const AvisoProgreso& aviso) {
    const int ancho = static_cast<int>(r.Ancho), alto = static_cast<int>(r.Alto);
    QImage imagen(ancho, alto, FormatoDe(f));
    if (imagen.isNull()) return QImage();
    const bool invertida = InviertaBits(f);
    if (f.bits <= 8) {
        QList<QRgb> colores = f.paleta;
        if (invertida) std::swap(colores[0], colores[1]);
        // A point of one bit names two colours: the toolkit's image keeps
        // room for every colour the palette says it holds, those past the
        // second left empty.
        if (f.bits == 1)
            for (qsizetype i = 2; i < colores.size(); ++i) colores[i] = 0;
        imagen.setColorTable(colores);
    }
    const qint64 porFila = std::min<qint64>(f.fila, imagen.bytesPerLine());
    for (int k = 0; k < alto; ++k) {
        // In the order the rows lie in the file.
        const int y = f.abajoArriba ? alto - 1 - k : k;
        const uchar* o = filaEn(y);
        if (!o) return QImage();
        uchar* q = imagen.scanLine(y);
        if (f.bits == 1 || f.bits == 8) {
            std::memcpy(q, o, static_cast<std::size_t>(porFila));
            if (invertida)
                for (qint64 i = 0; i < porFila; ++i) q[i] = static_cast<uchar>(~q[i]);
        } else if (f.bits == 4) {
            std::memset(q, 0, static_cast<std::size_t>(imagen.bytesPerLine()));
            for (int x = 0; x < ancho; ++x) q[x] = static_cast<uchar>((x & 1) ? (o[x >> 1] & 0x0f) : (o[x >> 1] >> 4));
        } else {
            auto* p = reinterpret_cast<QRgb*>(q);
            const int paso = f.bits / 8;
            if (f.ordenComun)
                for (int x = 0; x < ancho; ++x, o += paso) p[x] = qRgb(o[2], o[1], o[0]);
            else
                for (int x = 0; x < ancho; ++x, o += paso) p[x] = ColorEnMascaras(f, o);
        }
        AviseFila(aviso, k + 1, alto, 256);
    }
    imagen.setDotsPerMeterX(f.puntosMetroX);
    imagen.setDotsPerMeterY(f.puntosMetroY);
    return imagen;
}

QImage Ajustada(const QImage& imagen, QSize caja) {
    if (imagen.isNull() || !caja.isValid() || caja.isEmpty()) return imagen;
    if (imagen.width() <= caja.width() && imagen.height() <= caja.height()) return imagen;
    return imagen.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage FilasReducidas(const RevisionBmp& r, const FormaFilas& f, QSize caja, const FilaBmp& filaEn,
                      const AvisoProgreso& aviso) {
    const int ancho = static_cast<int>(r.Ancho), alto = static_cast<int>(r.Alto);
    const QSize destino = QSize(ancho, alto).scaled(caja, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const int factor = std::max(1, std::min(ancho / (2 * destino.width()), alto / (2 * destino.height())));
    const int anchoR = (ancho + factor - 1) / factor, altoR = (alto + factor - 1) / factor;
    QImage reducida(anchoR, altoR, f.alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (reducida.isNull()) return QImage();
    for (int k = 0; k < altoR; ++k) {
        // In the order the rows lie in the file, so that a reader walking a
        // stored blob goes forward; the middle row of each band, its middle
        // point of each block.
        const int yr = f.abajoArriba ? altoR - 1 - k : k;
        const uchar* o = filaEn(std::min(alto - 1, yr * factor + factor / 2));
        if (!o) return QImage();
        auto* q = reinterpret_cast<QRgb*>(reducida.scanLine(yr));
        for (int xr = 0; xr < anchoR; ++xr) q[xr] = ColorDe(f, o, std::min(ancho - 1, xr * factor + factor / 2));
        AviseFila(aviso, k + 1, altoR, kFilasPorAviso);
    }
    return Ajustada(reducida, caja);
}

}  // namespace orv
