// NombreHoja.cpp — the name of the report workbook's sheet, made from the
// report's title.
#include "NombreHoja.h"

#include <QStringList>
#include <QStringView>

namespace orv::reportes {

// Turns a title into a sheet name in two stages: forbidden characters and outer apostrophes go
// first, then a title over the limit is cut at a word and stripped of joining words at its end. A
// title that fits returns before the second stage, so it may still end in one.
QString NombreHoja(QString titulo) {
    for (QChar& c : titulo)
        if (QStringView(u"[]:*?/\\").contains(c)) c = QLatin1Char(' ');
    // Runs after the replacement, so that the blanks it made are trimmed and merged before the
    // length is judged.
    titulo = titulo.simplified();
    // A name may not start or end with an apostrophe.
    while (titulo.startsWith(QLatin1Char('\''))) titulo.remove(0, 1);
    while (titulo.endsWith(QLatin1Char('\''))) titulo.chop(1);
    constexpr qsizetype Largo = 31;
    if (titulo.size() <= Largo) return titulo;
    qsizetype corte = Largo;
    // A blank just past the limit means the 31 characters already end on a whole word. "Resultados
    // del Análisis y Diseño Final" has an "o" there, so it is cut at the blank at 25.
    if (titulo.at(Largo) != QLatin1Char(' ')) {
        const qsizetype blanco = titulo.lastIndexOf(QLatin1Char(' '), Largo - 1);
        if (blanco > 0) corte = blanco;
    }
    if (titulo.at(corte - 1).isHighSurrogate()) --corte;
    titulo.truncate(corte);
    static const QStringList enlaces{QStringLiteral("y"),   QStringLiteral("e"),    QStringLiteral("o"),    QStringLiteral("u"),
                                     QStringLiteral("ni"),  QStringLiteral("de"),   QStringLiteral("del"),  QStringLiteral("la"),
                                     QStringLiteral("las"), QStringLiteral("el"),   QStringLiteral("los"),  QStringLiteral("lo"),
                                     QStringLiteral("un"),  QStringLiteral("una"),  QStringLiteral("en"),   QStringLiteral("a"),
                                     QStringLiteral("al"),  QStringLiteral("con"),  QStringLiteral("por"),  QStringLiteral("para"),
                                     QStringLiteral("sin"), QStringLiteral("sobre"), QStringLiteral("entre"), QStringLiteral("que"),
                                     QStringLiteral("-"),   QStringLiteral(","),    QStringLiteral(";")};
    // Repeats because dropping one word may bare another: "Piezas en los" loses "los", then "en".
    for (;;) {
        while (titulo.endsWith(QLatin1Char(' ')) || titulo.endsWith(QLatin1Char(',')) || titulo.endsWith(QLatin1Char(';')) ||
               titulo.endsWith(QLatin1Char('-')))
            titulo.chop(1);
        const qsizetype blanco = titulo.lastIndexOf(QLatin1Char(' '));
        // The last word left is kept, even a joining one.
        if (blanco <= 0 || !enlaces.contains(titulo.mid(blanco + 1), Qt::CaseInsensitive)) break;
        titulo.truncate(blanco);
    }
    return titulo;
}

}  // namespace orv::reportes
