// TextoEnCelda.cpp — the one limit of a text in a workbook's cell.
#include "TextoEnCelda.h"

namespace orv::libro {

qsizetype CaracteresDeMasEnCelda(QByteArrayView utf8) {
    if (utf8.size() <= MaximoCaracteresCelda) return 0;
    qsizetype caracteres = 0;
    for (const char c : utf8) caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return caracteres > MaximoCaracteresCelda ? caracteres : 0;
}

QString TextoNoCabeEnCelda(qsizetype caracteres) {
    return QStringLiteral("Un texto de %1 caracteres no cabe entero en una celda de la hoja de cálculo: "
                          "una celda guarda a lo más %2.")
        .arg(caracteres)
        .arg(MaximoCaracteresCelda);
}

}  // namespace orv::libro
