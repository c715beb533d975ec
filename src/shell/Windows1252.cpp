// Windows1252.cpp — the Windows-1252 code page: Latin-1 with printable
// characters in 0x80..0x9F.
#include "Windows1252.h"

namespace orv {

namespace {
// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// read as the control characters of the same number and are written back
// as those bytes.
constexpr char16_t Tabla[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}  // namespace

QString DecodifiqueWindows1252(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            s += Tabla[b - 0x80] ? QChar(Tabla[b - 0x80]) : QChar(b);
        } else {
            s += QChar(b);
        }
    }
    return s;
}

QByteArray CodifiqueWindows1252(const QString& texto, bool* ok) {
    QByteArray r;
    r.reserve(texto.size());
    bool bien = true;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += static_cast<char>(u);
            continue;
        }
        int encontrado = -1;
        for (int i = 0; i < 32; ++i) {
            if (Tabla[i] && Tabla[i] == u) encontrado = i;
        }
        if (encontrado < 0 && u >= 0x80 && u <= 0x9F && !Tabla[u - 0x80]) encontrado = u - 0x80;
        if (encontrado >= 0) {
            r += static_cast<char>(0x80 + encontrado);
        } else {
            r += '?';
            bien = false;
        }
    }
    if (ok) *ok = bien;
    return r;
}

}  // namespace orv
