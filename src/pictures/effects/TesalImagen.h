// TesalImagen.h — the effect procedures of the image effects window: each
// takes the picture it works on and returns the processed picture.
//
// Pictures cross into pixel buffers (Pixeles.h) once on the way in and once
// on the way out; every procedure is deterministic and keeps no state, and
// a null picture comes back null.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orv::efectos {

// The four sliders: saturation -100..1024, brightness -255..255, contrast
// -100..100 and sharpening 0..100.  Colour first, then sharpening of the
// colour-adjusted picture; all four 0 gives the picture back unchanged.
QImage AjusteColores(const QImage& imagen, int saturacion, int brillo, int contraste, std::uint8_t afilado);
QImage EfectoBilateral(const QImage& imagen);
QImage EfectoCaricatura(const QImage& imagen);
QImage EfectoDibujoLapiz(const QImage& imagen);
QImage EfectoEscalaGrises(const QImage& imagen);
// Colour effect n, 1..111 (the rows of the RGB effect list).
QImage EfectoRGB(const QImage& imagen, int n);
QImage EfectoCineNegro(const QImage& imagen);
QImage EfectoImagen3D(const QImage& imagen);
// Method 1..13 of the dithering list, with the value of "Imagen a Color" and the method's level.
QImage EfectoDithering(const QImage& imagen, int metodo, std::uint8_t color, std::int16_t nivel);

// ---- the two effect lists ----
// The names of the 111 RGB effects, row 1 first.
const QStringList& NombresEfectosRGB();
// The 13 dithering methods, row 1 first, and the level that goes with each.
const QStringList& NombresDithering();
std::int16_t NivelDitheringDe(int metodo);   // 0 outside 1..13

}  // namespace orv::efectos
