// Textos.h — small text helpers shared by the building and town-network code.
#pragma once

#include <QLatin1Char>
#include <QString>

namespace orv {

// The text without the blanks (spaces only) around it, as labels read from a
// file are compared: Trim of the desktop runtime, which leaves tabs alone.
inline QString QuiteBlancos(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

}  // namespace orv
