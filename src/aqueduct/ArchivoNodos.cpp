// ArchivoNodos.cpp — records of Nodos.Dat, Windows-1252 text.
#include "ArchivoNodos.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace orv {

namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252 (0 where the byte is unused).
constexpr char16_t kAlto1252[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

// Characters below 0x80 and from 0xA0 to 0xFF keep their own value as the byte; the others are
// looked up in kAlto1252, where the index plus 0x80 is the byte: U+0152 stands at index 12 and
// gives 0x8C. The controls U+0080 to U+009F are not in the table, so they end as '?'.
char ByteWindows1252(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kAlto1252[i] != 0 && kAlto1252[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QByteArray CodifiqueWindows1252(const QString& s) {
    QByteArray r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Stepping over the low half leaves `c` holding the high one, so the pair adds a single
        // '?' below; an unpaired half also adds one.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;  // one character
        r.append(c.isSurrogate() ? '?' : ByteWindows1252(c.unicode()));
    }
    return r;
}

// The inverse of CodifiqueWindows1252 except for what the code page lacks: an unused byte such as
// 0x81 becomes U+FFFD, which would be encoded back as '?'.
QString DecodifiqueWindows1252(const char* bytes, int largo) {
    QString r;
    r.reserve(largo);
    for (int i = 0; i < largo; ++i) {
        // Plain char may be signed, and a byte from 0x80 up would then be negative and miss the
        // range test.
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t u = b;
        if (b >= 0x80 && b <= 0x9F) u = kAlto1252[b - 0x80] ? kAlto1252[b - 0x80] : char16_t(0xFFFD);
        r.append(QChar(u));
    }
    return r;
}

namespace {

// Writes the record of `nombre` (node `numero`) into the 24 bytes at `r`:
// the label's first 20 characters (a surrogate pair is one character, as
// one '?'), padded with blanks, then the number and two zero bytes.
void EscribaRegistroNodo(char* r, const QString& nombre, std::int16_t numero) {
    // `largo` counts bytes written and `i` UTF-16 units read; they part after a surrogate pair, so
    // the limit is tested on `largo`.
    int largo = 0;
    for (qsizetype i = 0; i < nombre.size() && largo < LargoNombreRegistroNodo; ++i) {
        const QChar c = nombre[i];
        if (c.isHighSurrogate() && i + 1 < nombre.size() && nombre[i + 1].isLowSurrogate()) ++i;  // one character
        r[largo++] = c.isSurrogate() ? '?' : ByteWindows1252(c.unicode());
    }
    std::fill(r + largo, r + LargoNombreRegistroNodo, ' ');
    const auto n = static_cast<std::uint16_t>(numero);
    // Low byte first whatever the machine's own order: 300 (0x012C) is stored as 0x2C, 0x01.
    r[20] = static_cast<char>(n & 0xFF);
    r[21] = static_cast<char>((n >> 8) & 0xFF);
    r[22] = '\0';
    r[23] = '\0';
}

}  // namespace

QByteArray CodifiqueRegistroNodo(const QString& nombre, std::int16_t numero) {
    // The buffer can start uninitialized because EscribaRegistroNodo fills all 24 bytes, padding
    // and zeros included.
    QByteArray r(LargoRegistroNodo, Qt::Uninitialized);
    EscribaRegistroNodo(r.data(), nombre, numero);
    return r;
}

std::vector<RegistroNodo> DecodifiqueRegistrosNodos(const QByteArray& datos) {
    std::vector<RegistroNodo> r;
    // Whole division drops a partial tail: 50 bytes give 2 records.
    const int registros = static_cast<int>(datos.size()) / LargoRegistroNodo;
    r.reserve(static_cast<std::size_t>(registros));
    for (int k = 0; k < registros; ++k) {
        const char* p = datos.constData() + static_cast<std::ptrdiff_t>(k) * LargoRegistroNodo;
        RegistroNodo reg;
        // Blanks that belonged to the end of the label are trimmed with the padding, and an
        // all-blank field gives an empty name.
        int largo = LargoNombreRegistroNodo;
        while (largo > 0 && p[largo - 1] == ' ') --largo;
        reg.Nombre = DecodifiqueWindows1252(p, largo);
        // Read as unsigned so that a low byte such as 0xC8 is not sign-extended over the high byte
        // in the OR.
        const auto b = reinterpret_cast<const unsigned char*>(p);
        reg.Numero = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[20] | (b[21] << 8)));
        reg.Libre = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[22] | (b[23] << 8)));
        r.push_back(std::move(reg));
    }
    return r;
}

bool EscribaArchivoNodos(const QString& ruta, const std::vector<QString>& nombres) {
    // RutaArchivoNodos gives an empty path when no folder is set.
    if (ruta.isEmpty()) return false;
    QByteArray datos(static_cast<qsizetype>(nombres.size()) * LargoRegistroNodo, Qt::Uninitialized);
    for (std::size_t k = 0; k < nombres.size(); ++k)
        EscribaRegistroNodo(datos.data() + k * LargoRegistroNodo, nombres[k], static_cast<std::int16_t>(k + 1));
    // A work file, written again at every numbering: it takes its name
    // whole, but nothing waits for the disk.
    return ReemplaceContenido(ruta, datos, nullptr, Vaciado::Borrador);
}

std::vector<RegistroNodo> LeaArchivoNodos(const QString& ruta) {
    QFile f(ruta);
    // A file that cannot be opened and one without a whole record give the same empty result.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return DecodifiqueRegistrosNodos(f.readAll());
}

QString RutaArchivoNodos() {
    // Only the path is built here; whether the folder exists is not checked.
    const Entorno& e = ElEntorno();
    if (!e.DirectorioDatos.isEmpty())
        return QDir(e.DirectorioDatos).filePath(QStringLiteral("Trabajo/Nodos.Dat"));
    if (!e.DirectorioTemporales.isEmpty())
        return QDir(e.DirectorioTemporales).filePath(QStringLiteral("Nodos.Dat"));
    return {};
}

}  // namespace orv
