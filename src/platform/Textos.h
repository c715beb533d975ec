// Textos.h — small text helpers shared by the building and town-network code,
// and the one place where the reasons of failures are put in Spanish: every
// message that tells why something failed takes its reason from here, never
// from the system's, Qt's or the database engine's own (English) texts.
#pragma once

#include <QFileInfo>
#include <QLatin1Char>
#include <QString>
#include <QStringList>

class QFileDevice;
class QImageReader;
class QImageWriter;

namespace orv {

// ---- reasons of failures ----
// The reason of a failed system call (an errno value), as a clause that
// follows a colon: "no queda espacio en el disco", "el disco es de solo
// lectura"; an error without a text of its own is named by its number.
QString TextoErrorSistema(int numero);
// A failed save's message, followed, when a file stood under the name
// (`existia`), by "El archivo existente no se ha modificado.": every file
// of the program is written beside its target and put in its place whole,
// so a failure leaves the old one as it was.
QString ConArchivoConservado(const QString& mensaje, bool existia);
// The reason of a failed operation on a Qt file (QFile, QSaveFile): the
// system's error that Qt met, else the kind of operation that failed.
QString TextoErrorArchivo(const QFileDevice& archivo);
// The reason a picture could not be written or read.
QString TextoErrorImagen(const QImageWriter& escritor);
QString TextoErrorImagen(const QImageReader& lector);
// "El archivo fue movido o eliminado desde que se abrió.": a file a model
// or a connection was reading is no longer under its name.
QString TextoMovidoOEliminado();
// The user's reason for a result code of the database engine (primary or
// extended), a sentence: "El archivo está bloqueado por otro programa."
QString MotivoCodigoBaseDatos(int codigo);
// What the engine said beyond that reason, in Spanish: its text when it
// names something (a table, a field, a file) with what it names, else what
// the extended code adds; followed by the system's error (`errorSistema`,
// an errno value, 0 when none) of a failure to open, read or write the
// disk.  Empty when the reason says it all.
QString DetalleBaseDatos(int codigo, const QString& textoMotor, int errorSistema = 0);
// A failure's message: its reason alone.  The number the failure carries
// (the engine's result code, a system error, one of the program's own) may
// name it in a heading ("Error 13"), never after the reason: "El disco está
// lleno.", not "El disco está lleno. 13".
inline QString MensajeFalla(const QString& motivo) { return motivo.trimmed(); }
// "de" before a thing named with its article, as Spanish writes it: "el
// proyecto" -> "del proyecto", "la red" -> "de la red".
inline QString DeArticulo(const QString& nombre) {
    const QString t = nombre.trimmed();
    if (t.startsWith(QLatin1String("el "), Qt::CaseInsensitive)) return QStringLiteral("del ") + t.mid(3);
    return QStringLiteral("de ") + t;
}
// A reason as a sentence of its own: "no queda espacio en el disco" ->
// "No queda espacio en el disco.".
inline QString ComoOracion(const QString& motivo) {
    QString r = motivo.trimmed();
    if (r.isEmpty()) return r;
    r[0] = r[0].toUpper();
    if (!r.endsWith(QLatin1Char('.')) && !r.endsWith(QLatin1Char('!')) && !r.endsWith(QLatin1Char('?')))
        r += QLatin1Char('.');
    return r;
}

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

// A text as a message shows it, so that every character can be seen: a tab
// is written \t, a line feed \n, a carriage return \r, a backslash \\, and
// any other control, format or separator character but the plain space (a
// no-break space, a zero-width space, a line separator...) as \u and its
// four hexadecimal digits (\U and eight beyond the first plane).
inline QString TextoVisible(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        char32_t u = c.unicode();
        qsizetype unidades = 1;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, s[i + 1]);
            unidades = 2;
        }
        switch (u) {
        case U'\t': r += QStringLiteral("\\t"); continue;
        case U'\n': r += QStringLiteral("\\n"); continue;
        case U'\r': r += QStringLiteral("\\r"); continue;
        case U'\\': r += QStringLiteral("\\\\"); continue;
        case U' ': r += c; continue;
        default: break;
        }
        switch (QChar::category(u)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            r += (u > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u")) +
                 QString::number(static_cast<uint>(u), 16).rightJustified(u > 0xFFFF ? 8 : 4, QLatin1Char('0')).toUpper();
            break;
        default:
            r += s.mid(i, unidades);
            break;
        }
        i += unidades - 1;
    }
    return r;
}

// "«12,5»": a text of a file's cell as a message quotes it, its first 20
// characters (then "...") written with TextoVisible.
inline QString CeldaCitada(const QString& s) {
    const bool largo = s.size() > 20;
    return QStringLiteral("«") + TextoVisible(largo ? s.left(20) : s) + (largo ? QStringLiteral("...") : QString()) +
           QStringLiteral("»");
}

}  // namespace orv
