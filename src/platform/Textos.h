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

// A typed file name without the blanks around it (leading and trailing
// white space of its last part; a folder typed before it stays as it is):
// "Casa " and " Casa" name the file "Casa".  A name of blanks alone is
// left as it is.
inline QString NombreSinBlancos(const QString& ruta) {
    const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
    const QString nombre = ruta.mid(barra + 1);
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty() || limpio == nombre) return ruta;
    return ruta.left(barra + 1) + limpio;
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
