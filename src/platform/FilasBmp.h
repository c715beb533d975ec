// FilasBmp.h — a BMP decoded here straight from its bytes, one row at a
// time, to the very image the toolkit's reader gives for the same bytes:
// plain rows of 1, 4 or 8 bits under a palette, of 16, 24 or 32 bits under
// the usual colour order or under colour masks (those a common information
// header is followed by, or those of the larger headers, an alpha mask
// included).  Rows are asked for one at a time, so that a picture can be
// read where it lies without its bytes held whole, and fitted into a box
// taking only the rows its reduction needs.  Run lengths, the oldest
// headers and anything the toolkit reads otherwise are left to it.
#pragma once

#include "DecodificacionImagen.h"
#include "Progreso.h"

#include <QImage>
#include <QList>

#include <functional>

namespace orv {

// What the headers of such a BMP say about its rows.
struct FormaFilas {
    qint64 fila = 0;          // bytes of one row (padded to 4 bytes); 0: not this kind
    int bits = 0;             // bits a point: 1, 4, 8, 16, 24 or 32
    bool abajoArriba = true;  // rows stored bottom-up (a positive height)
    qint32 puntosMetroX = 0, puntosMetroY = 0;
    // Points of 16 bits or more: each colour's mask, its shift down to its
    // lowest bit and the factor that brings its values to 8 bits (256 over
    // the values it holds, in whole numbers: a mask of more than 8 bits
    // gives 0, as the toolkit reads it).
    bool ordenComun = false;  // 24 or 32 bits, blue-green-red bytes, no alpha: read as they lie
    bool alfa = false;        // the alpha mask counts: the image has transparency
    quint32 mascara[4] = {};  // red, green, blue, alpha
    int corrimiento[4] = {};
    quint32 factor[4] = {};
    // Points of 8 bits or fewer: the palette, where it lies in the file and
    // its colours once read (ConPaleta).
    qint64 inicioPaleta = 0;
    int colores = 0;
    QList<QRgb> paleta;
};

// `d`: the file's first `n` bytes (LargoCabecerasBmp of them are enough);
// `largo`: the file's whole length, which must hold every row and the
// palette.  `r` is RevisarBmp's judgement of those bytes.
FormaFilas FormaFilasDe(const uchar* d, qint64 n, qint64 largo, const RevisionBmp& r);

// Bytes of the palette of `f` (0 for points of 16 bits or more).
qint64 LargoPaleta(const FormaFilas& f);
// Takes the palette's colours from its bytes (LargoPaleta of them).
void ConPaleta(FormaFilas& f, const uchar* bytes);

// The place in the file of row y (from the top).
qint64 InicioFila(const RevisionBmp& r, const FormaFilas& f, int y);

// The bytes of row y (from the top), or nullptr when they cannot be read.
using FilaBmp = std::function<const uchar*(int y)>;

// Rows of the picture told through `aviso` every this many rows read.
inline constexpr int kFilasPorAviso = 8;

// The whole picture, in the format the toolkit's reader gives it (32 bits a
// point with or without alpha, 8 bits or 1 bit under its palette), its
// rows asked for in the order they lie in the file and told through
// `aviso` every few rows.  A null image when a row cannot be read.
QImage FilasEnteras(const RevisionBmp& r, const FormaFilas& f, const FilaBmp& filaEn, const AvisoProgreso& aviso);

// The same picture fitted into `caja` as it is read: one point in k of
// every k-th row (k the largest whole factor that leaves the picture at
// least twice the box; the rows between are never asked for), then the
// small picture reduced smoothly to the box.  The whole picture is never
// held.  The rows read are told through `aviso`.
QImage FilasReducidas(const RevisionBmp& r, const FormaFilas& f, QSize caja, const FilaBmp& filaEn,
                      const AvisoProgreso& aviso);

// The picture fitted into `caja` (in proportion), never enlarged.
QImage Ajustada(const QImage& imagen, QSize caja);

}  // namespace orv
