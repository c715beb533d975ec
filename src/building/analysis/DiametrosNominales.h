// DiametrosNominales.h — the fourteen nominal pipe diameters of a building
// network, from 1/2 to 12 inches: nominal size (in), label, inner diameter
// in metres (pre-sizing) and in centimetres (losses).  A size or a label is
// matched exactly.
#pragma once

#include "platform/Textos.h"

#include <QString>

namespace orv {

inline constexpr int NumeroDiametros = 14;

struct DiametroNominal {
    double Nominal;        // in
    const char* Etiqueta;  // "1/2" .. "12", no inch mark
    double InteriorM;      // m
    double InteriorCm;     // cm
};

// 1-based: DiametrosNominales[1] is 1/2", [14] is 12"; [0] holds nothing.
extern const DiametroNominal DiametrosNominales[NumeroDiametros + 1];

// Position 1..14 of a nominal size or of a label; 0 when none matches.
int IndiceDiametro(double nominal);
int IndiceEtiqueta(const QString& etiqueta);
// The label of size n (1..14) as one shared text, made once for the whole
// program (every branch of a size holds the same text); empty otherwise.
const QString& EtiquetaDiametro(int n);

}  // namespace orv
