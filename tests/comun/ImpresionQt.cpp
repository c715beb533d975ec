// ImpresionQt.cpp — Qt's texts as a failing check prints them.
#include "ImpresionQt.h"

#include <algorithm>
#include <sstream>

namespace {

// Bytes as a quoted text: printable ASCII and UTF-8 as they are, the rest
// escaped; a long one cut, its size said.
void Comillas(const QByteArray& b, std::ostream& os, qsizetype tope = 4000) {
    os << '"';
    const qsizetype n = std::min(b.size(), tope);
    for (qsizetype i = 0; i < n; ++i) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative, pass
        // the `c < 0x20` test and index `hex` below zero.
        const auto c = static_cast<unsigned char>(b[i]);
        if (c == '"' || c == '\\') os << '\\' << static_cast<char>(c);
        else if (c == '\n') os << "\\n";
        else if (c == '\t') os << "\\t";
        else if (c == '\r') os << "\\r";
        else if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789ABCDEF";
            // High half first: byte 0x1B gives hex[1] and hex[11], printed as \x1B.
            os << "\\x" << hex[c >> 4] << hex[c & 15];
        } else {
            os << static_cast<char>(c);
        }
    }
    os << '"';
    if (n < b.size()) os << "... (" << b.size() << " bytes)";
}

}  // namespace

void PrintTo(const QString& texto, std::ostream* os) {
    // A null text and an empty one print differently, QString() against "", though operator==
    // holds them equal.
    if (texto.isNull()) *os << "QString()";
    else Comillas(texto.toUtf8(), *os);
}

void PrintTo(const QStringList& lista, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(lista[i], os);
    }
    *os << '}';
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    if (bytes.isNull()) *os << "QByteArray()";
    else Comillas(bytes, *os);
}

void PrintTo(const QVariant& valor, std::ostream* os) {
    // Returns before typeName(), which is a null pointer for an invalid variant and must not be
    // streamed.
    if (!valor.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << valor.typeName() << ' ';
    // These two types go to their own overloads: toString() would decode the bytes as UTF-8, and
    // gives an empty text for a list unless it has exactly one element.
    if (valor.userType() == QMetaType::QByteArray) PrintTo(valor.toByteArray(), os);
    else if (valor.userType() == QMetaType::QStringList) PrintTo(valor.toStringList(), os);
    else PrintTo(valor.toString(), os);
}

namespace orv::pruebas {

std::string PrimeraDiferencia(const QByteArray& a, const QByteArray& b) {
    if (a == b) return {};
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i]) ++i;
    qsizetype linea = 1, inicioLinea = 0;
    for (qsizetype k = 0; k < i; ++k)
        if (a[k] == '\n') {
            ++linea;
            inicioLinea = k + 1;
        }
    // Up to 40 bytes before the difference and 40 from it on: i = 100 shows bytes 60 to 139, i =
    // 10 shows 0 to 49. mid() clips at the end, so a text that is a prefix of the other shows only
    // its tail.
    const qsizetype desde = std::max<qsizetype>(0, i - 40);
    std::ostringstream os;
    os << "first difference at byte " << i << " (line " << linea << ", column " << i - inicioLinea + 1 << "): ";
    Comillas(a.mid(desde, i - desde + 40), os);
    os << " against ";
    Comillas(b.mid(desde, i - desde + 40), os);
    os << "; sizes " << a.size() << " and " << b.size();
    return os.str();
}

std::string DiferenciaPartes(const Partes& a, const Partes& b) {
    std::ostringstream os;
    for (const auto& [nombre, bytes] : a)
        if (!b.count(nombre)) os << "part " << nombre << " only in the first\n";
    for (const auto& [nombre, bytes] : b)
        if (!a.count(nombre)) os << "part " << nombre << " only in the second\n";
    for (const auto& [nombre, bytes] : a) {
        const auto otra = b.find(nombre);
        // A part missing from `b` was already told above.
        if (otra == b.end() || otra->second == bytes) continue;
        os << "part " << nombre << ": " << PrimeraDiferencia(bytes, otra->second) << '\n';
        break;
    }
    return os.str();
}

}  // namespace orv::pruebas
