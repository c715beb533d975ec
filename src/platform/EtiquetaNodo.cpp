// EtiquetaNodo.cpp — the one rule of a node label (see EtiquetaNodo.h).
#include "EtiquetaNodo.h"

#include "Textos.h"

#include <algorithm>

namespace orv {

// Judged by Unicode category, one UTF-16 unit at a time, so invisible format characters such as a
// zero-width joiner pass.
bool CaracterDeControl(QChar ch) {
    const QChar::Category c = ch.category();
    return c == QChar::Other_Control || c == QChar::Separator_Line || c == QChar::Separator_Paragraph;
}

bool EtiquetaValida(const QString& etiqueta, const ReglaEtiqueta& regla) {
    // Only the length is taken without the surrounding blanks; the search below covers the label
    // as given, so a tab at either end still refuses it.
    if (QuiteBlancos(etiqueta).size() > regla.Maximo) return false;
    return std::none_of(etiqueta.begin(), etiqueta.end(), CaracterDeControl);
}

// Upper case can lengthen a text ("ß" becomes "SS"), so the length has to be checked on this
// result, not on what was typed.
QString EtiquetaTecleada(const QString& texto, const ReglaEtiqueta& regla) {
    const QString t = texto.trimmed();
    return regla.Mayusculas ? t.toUpper() : t;
}

QString MensajeEtiquetaNoValida(const ReglaEtiqueta& regla, bool inicio, int fila) {
    // The first call fills %1 and %2 together; the row and the limit then take the lowest markers
    // left, %3 and %4, so their order matters.
    return QStringLiteral("La Etiqueta del Nodo %1 del %2 %3 no es Válida:\n"
                          "una Etiqueta no lleva Tabuladores, Saltos de Línea ni otros Caracteres de Control,\n"
                          "y tiene a lo más %4 Caracteres...")
        .arg(inicio ? QStringLiteral("( I )") : QStringLiteral("( J )"), QLatin1String(regla.Elemento))
        .arg(fila)
        .arg(regla.Maximo);
}

QString TituloEtiquetaNoValida() { return QStringLiteral("Etiqueta no Válida..."); }

QString QuienTieneEtiqueta(const ReglaEtiqueta& regla, long long fila, bool inicio) {
    return QStringLiteral("El %1 %2, en su Nodo %3,")
        .arg(QLatin1String(regla.Elemento))
        .arg(fila)
        .arg(inicio ? QStringLiteral("Inicial ( I )") : QStringLiteral("Final ( J )"));
}

QString EtiquetaLarga(const QString& quien, long long largo, const ReglaEtiqueta& regla) {
    return QStringLiteral("%1 tiene una etiqueta de %2 caracteres: el máximo es %3.").arg(quien).arg(largo).arg(regla.Maximo);
}

QString FalloEtiqueta(const QString& quien, const QString& etiqueta, const ReglaEtiqueta& regla) {
    if (EtiquetaValida(etiqueta, regla)) return QString();
    const QString limpia = QuiteBlancos(etiqueta);
    // Length is told first: a label both too long and with control characters gets only this
    // message.
    if (limpia.size() > regla.Maximo) return EtiquetaLarga(quien, limpia.size(), regla);
    // One call places both texts, so a "%2" inside the label is shown as written.
    return QStringLiteral("%1 tiene una etiqueta con caracteres de control (tabulador, salto de línea...): %2.\n"
                          "Una etiqueta es una sola línea de texto.")
        .arg(quien, CeldaCitada(limpia));
}

}  // namespace orv
