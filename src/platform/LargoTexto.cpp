// LargoTexto.cpp — the one length rule of a project's text fields.
#include "LargoTexto.h"

namespace orv {

qsizetype LargoUtf16(QByteArrayView utf8) {
    qsizetype n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) ++n;   // a character starts here
        if (b >= 0xF0) ++n;            // beyond the first plane: two units
    }
    return n;
}

bool TextoExcedeMaximo(QByteArrayView utf8) {
    return utf8.size() > MaximoTextoCampo && LargoUtf16(utf8) > MaximoTextoCampo;
}

QString TextoLargoEn(const QString& quienTiene, const QString& campo, qsizetype largo) {
    return quienTiene + QStringLiteral(" un texto de %1 caracteres en %2: el máximo es %3.")
                            .arg(largo)
                            .arg(campo)
                            .arg(MaximoTextoCampo);
}

}  // namespace orv
