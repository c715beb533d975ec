// Textos.h — small text helpers shared by the building and town-network code.
#pragma once

#include <QFileInfo>
#include <QLatin1Char>
#include <QString>
#include <QStringList>

namespace orv {

// The text without the blanks (spaces only) around it, as labels read from a
// file are compared: Trim of the desktop runtime, which leaves tabs alone.
inline QString QuiteBlancos(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

// The file name as the user typed it when its extension (any case) is one of
// `aceptadas`, otherwise with `.ext` added (a trailing dot is not doubled):
// a saved file always carries the extension of what it holds.
inline QString ConExtensionDe(const QString& ruta, const QStringList& aceptadas, const QString& ext) {
    if (aceptadas.contains(QFileInfo(ruta).suffix().toLower())) return ruta;
    QString r = ruta;
    if (r.endsWith(QLatin1Char('.'))) r.chop(1);
    return r + QLatin1Char('.') + ext;
}

}  // namespace orv
