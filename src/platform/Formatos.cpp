// Formatos.cpp — numbers and dates as the screens show and read them.
#include "Formatos.h"

#include <vector>

#include "Entorno.h"
#include "RoundOrv.h"
#include "Textos.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orv {

namespace {

// Used both to trim the ends of a typed number and to match a blank thousands separator, so a
// no-break space pasted along with a number is treated like a plain one in both places.
bool EsBlanco(QChar c) {
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007);
}

// A thousands separator of the locale that is a kind of blank also matches
// the other blanks users type (plain space, no-break space).
bool EsSeparadorMiles(QChar c, QChar miles) {
    // The exact match serves separators such as the point, the comma or an apostrophe; the looser
    // match below applies only when the locale's own separator is a blank.
    if (c == miles) return true;
    return EsBlanco(miles) && EsBlanco(c);
}

}  // namespace

// Rounds first, writes the absolute value in the C form with a point, then splits that text at the
// point and rebuilds it with the given separators. With "." for thousands and "," for decimals,
// 1234567.891 at 2 decimals becomes "1234567.89" and then "1.234.567,89".
QString FormatearNumero(double valor, int decimales, QChar separadorDecimal,
                        QChar separadorMiles, bool agrupar) {
    if (!std::isfinite(valor)) return QString();
    if (decimales < 0) decimales = 0;
    // NumeroComoSeMuestra and NumeroDelTextoMostrado apply the same ceiling of 15 and must change
    // together with this one, or they would no longer describe the text printed here.
    if (decimales > 15) decimales = 15;
    // RoundOrv decides the last decimal; the 'f' conversion after it only writes out a value that
    // is already rounded, so ties do not depend on Qt's rounding.
    const double r = RoundOrv(valor, decimales);
    QString t = QString::number(std::fabs(r), 'f', decimales);
    // The sign comes from the rounded value, not from `valor`: a small negative number that rounds
    // to zero is printed without a minus.
    const bool negativo = r < 0.0;
    const int punto = t.indexOf(QLatin1Char('.'));
    QString entera = punto >= 0 ? t.left(punto) : t;
    const QString fraccion = punto >= 0 ? t.mid(punto + 1) : QString();
    // Grouping is dropped when both separators are the same character, since nobody could then
    // tell a group from the decimals, and when the thousands separator is the null character.
    if (agrupar && separadorMiles != separadorDecimal && !separadorMiles.isNull()) {
        QString g;
        const int n = entera.size();
        for (int i = 0; i < n; ++i) {
            // A separator goes in wherever the count of digits still to write is a multiple of 3.
            // For the 7 digits of "1234567" that is at i = 1 (6 left) and i = 4 (3 left); `i > 0`
            // keeps one from leading a text of 3 or 6 digits.
            if (i > 0 && (n - i) % 3 == 0) g += separadorMiles;
            g += entera[i];
        }
        entera = g;
    }
    QString s;
    if (negativo) s += QLatin1Char('-');
    s += entera;
    if (decimales > 0) {
        s += separadorDecimal;
        s += fraccion;
    }
    return s;
}

QString FormatearNumero(double valor, int decimales, bool agrupar) {
    const Entorno& e = ElEntorno();
    return FormatearNumero(valor, decimales, e.SeparadorDecimal, e.SeparadorMiles, agrupar);
}

// The digit count is held to 1..17, and 17 significant digits are enough to tell any two doubles
// apart. The 'g' form drops trailing zeros and picks the exponent form by size: 1234567 at 6
// digits gives "1.23457e+06", whose point is then replaced by the given separator.
QString FormatearCifras(double valor, int cifras, QChar separadorDecimal) {
    if (!std::isfinite(valor)) return QStringLiteral("(no es un número)");
    if (valor == 0.0) valor = 0.0;   // no "-0"
    // QString::number writes the C form whatever the C library's locale.
    return QString::number(valor, 'g', std::clamp(cifras, 1, 17)).replace(QLatin1Char('.'), separadorDecimal);
}

QString FormatearCifras(double valor, int cifras) {
    return FormatearCifras(valor, cifras, ElEntorno().SeparadorDecimal);
}

namespace {

// A pattern "[#,]*0+(.0+)?": its decimals and whether it groups thousands;
// false for any other text.
bool LeaPatron(const QString& patron, int& decimales, bool& agrupar) {
    const QString p = patron.trimmed();
    qsizetype i = 0;
    agrupar = false;
    while (i < p.size() && (p[i] == QLatin1Char('#') || p[i] == QLatin1Char(','))) agrupar |= p[i++] == QLatin1Char(',');
    // Marks where the zeros begin, so that the check below can demand at least one: "#,###" has
    // none and is refused.
    const qsizetype ceros = i;
    while (i < p.size() && p[i] == QLatin1Char('0')) ++i;
    if (i == ceros) return false;
    decimales = 0;
    // After the integer zeros only a point followed by one or more zeros may come, up to the end
    // of the text. "0." and "0.0#" are therefore refused.
    if (i < p.size()) {
        if (p[i] != QLatin1Char('.')) return false;
        ++i;
        while (i < p.size() && p[i] == QLatin1Char('0')) ++i, ++decimales;
        if (decimales == 0 || i < p.size()) return false;
    }
    return true;
}

}  // namespace

QString FormatearPatron(double valor, const QString& patron, QChar separadorDecimal,
                        QChar separadorMiles) {
    int decimales = 2;
    bool agrupar = true;
    // LeaPatron may already have written to its outputs when it fails: "0.000%" leaves 3 decimals
    // and no grouping behind. Both values are therefore set again here rather than trusted to keep
    // their initial ones.
    if (!LeaPatron(patron, decimales, agrupar)) {
        decimales = 2;
        agrupar = true;
    }
    return FormatearNumero(valor, decimales, separadorDecimal, separadorMiles, agrupar);
}

int DecimalesDePatron(const QString& patron) {
    int decimales = 0;
    bool agrupar = false;
    return LeaPatron(patron, decimales, agrupar) ? decimales : -1;
}

double NumeroComoSeMuestra(double valor, int decimales) {
    if (decimales < 0 || !std::isfinite(valor)) return valor;
    // As FormatearNumero rounds what it prints.
    return RoundOrv(valor, std::min(decimales, 15));
}

bool NumeroDelTextoMostrado(double valor, int decimales, double& leido) {
    if (!std::isfinite(valor)) return false;
    decimales = std::clamp(decimales, 0, 15);   // as FormatearNumero
    // RoundOrv gives the double nearest the printed decimals D.  Below
    // 2^51 / 10^d a double lies less than half a unit of its last printed
    // decimal from D, so it prints as D again, and D reads back as that
    // same double.
    static constexpr double Potencias[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double r = RoundOrv(valor, decimales);
    // With 2 decimals the bound is 2^51 / 100, about 2.25e13. The negated comparison also refuses
    // a product that overflows to infinity, and `leido` is left untouched on every refusal.
    if (!(std::fabs(r) * Potencias[decimales] < 0x1p51)) return false;
    // Negative zero compares equal to 0.0, so this replaces it with the positive one, as reading
    // the printed text would give.
    leido = r == 0.0 ? 0.0 : r;
    return true;
}

QString FormatearPatron(double valor, const QString& patron) {
    const Entorno& e = ElEntorno();
    return FormatearPatron(valor, patron, e.SeparadorDecimal, e.SeparadorMiles);
}

// Walks the text once, left to right: sign, integer part, fraction, exponent, and then requires
// that nothing is left over. Each early `return r` leaves `clase` at NoNumero, though `negativo`
// may already be set by then, so callers must look at `clase` first.
LecturaNumero AnalizarNumero(const QString& texto, QChar separadorDecimal, QChar separadorMiles) {
    LecturaNumero r;
    // Trim every kind of blank at both ends.
    int a = 0, z = static_cast<int>(texto.size());
    while (a < z && EsBlanco(texto[a])) ++a;
    while (z > a && EsBlanco(texto[z - 1])) --z;
    if (a >= z) return r;
    // Without a usable thousands separator no grouping is accepted at all. LeerTextoPropio relies
    // on this when it passes a null QChar for its second reading.
    const bool hayMiles = !separadorMiles.isNull() && separadorMiles != separadorDecimal;

    // Kept as characters instead of being summed into a double, so that the count of decimals sees
    // every digit typed, even those a double cannot hold.
    std::string entera, fraccion;   // the digits as typed
    int i = a;
    if (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')) {
        r.negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    // integer part, with optional grouping
    int grupo = 0;
    // `grupo` counts the digits since the start or the last separator, and `agrupado` tells
    // whether a separator has been seen. Until then the integer part may have any length, as in
    // "1234567".
    bool agrupado = false;
    const bool empiezaConCero = i < z && texto[i] == QLatin1Char('0');
    while (i < z) {
        const QChar c = texto[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            entera += static_cast<char>(c.unicode());
            ++grupo;
            // With "." for thousands, "1.2345" is refused at its fourth digit after the separator.
            if (agrupado && grupo > 3) return r;
            ++i;
        } else if (hayMiles && EsSeparadorMiles(c, separadorMiles) && c != separadorDecimal) {
            // first group 1..3 digits, every later group exactly 3
            if (entera.empty()) return r;
            // Once a separator appears, the digits before it must be a proper first group:
            // "1234.567" is refused with "." for thousands.
            if (!agrupado && grupo > 3) return r;
            if (empiezaConCero) return r;   // "0.125" is no thousands group
            if (agrupado && grupo != 3) return r;
            agrupado = true;
            grupo = 0;
            ++i;
        } else {
            // Any other character ends the integer part. It must then be the decimal separator or
            // the start of an exponent, or the check for leftovers refuses the text.
            break;
        }
    }
    // The last group has no separator after it to trigger the check in the loop, so it is tested
    // here: "1.23" and "1.234." are both refused with "." for thousands.
    if (agrupado && grupo != 3) return r;
    // Digits may be missing on one side of the decimal separator: "5," and ",5" are both numbers.
    // A separator with none on either side is refused just after.
    if (i < z && texto[i] == separadorDecimal) {
        ++i;
        while (i < z && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9')) {
            fraccion += static_cast<char>(texto[i].unicode());
            ++i;
        }
    }
    if (entera.empty() && fraccion.empty()) return r;
    // The exponent, held within bounds far beyond any double (10^±100000).
    long exponente = 0;
    if (i < z && (texto[i] == QLatin1Char('e') || texto[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegativo = false;
        if (i < z && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-'))) {
            expNegativo = texto[i] == QLatin1Char('-');
            ++i;
        }
        int digitosExp = 0;
        while (i < z && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9')) {
            // Digits past the bound are still consumed, so the text stays well formed, but no
            // longer added. The value cannot exceed 999999, which keeps a very long exponent from
            // overflowing the `long`.
            if (exponente < 100000) exponente = exponente * 10 + (texto[i].unicode() - u'0');
            ++digitosExp;
            ++i;
        }
        // An "e" with no digits after it, as in "1e" or "1e+", makes the whole text no number.
        if (digitosExp == 0) return r;
        if (expNegativo) exponente = -exponente;
    }
    // Anything unread refuses the text, such as a unit in "12 kg" or a second decimal separator.
    if (i != z) return r;

    // What the text carries: its significant digits and the decimals they
    // reach, trailing zeros not counted ("1,50" has 1, "125e-2" has 2).
    const std::string digitos = entera + fraccion;
    const std::size_t ultimo = digitos.find_last_not_of('0');
    if (ultimo == std::string::npos) {   // all zeros: 0 whatever the exponent
        r.clase = LecturaNumero::Clase::Numero;
        r.valor = 0.0;                    // no negative zero
        r.negativo = false;
        return r;
    }
    // Trailing zeros are counted across the joined digits, so they can reach into the integer
    // part; the maximum with 0 covers that. "1500" gives 0 - 2 = -2, hence 0 decimals, while
    // "12,300e-1" gives 3 - 2 + 1 = 2, matching its value 1.23.
    const long cerosFinales = static_cast<long>(digitos.size() - 1 - ultimo);
    r.decimales = std::max(0L, static_cast<long>(fraccion.size()) - cerosFinales - exponente);

    // Read without the C library's locale: the C form "[-]digits.digits e exp".
    std::string limpio;
    // Only a minus is copied, because std::from_chars does not accept a leading plus.
    if (r.negativo) limpio += '-';
    limpio += entera.empty() ? std::string("0") : entera;
    if (!fraccion.empty()) limpio += '.' + fraccion;
    if (exponente != 0) limpio += 'e' + std::to_string(exponente);
    double v = 0.0;
    const auto leido = std::from_chars(limpio.data(), limpio.data() + limpio.size(), v);
    // A digit other than 0 is certain at this point, so a result of 0 can only mean the number was
    // too small for a double. It is left to the classification below instead of passing as a real
    // zero.
    if (leido.ec == std::errc() && leido.ptr == limpio.data() + limpio.size() && std::isfinite(v) && v != 0.0) {
        r.clase = LecturaNumero::Clase::Numero;
        r.valor = v;
        return r;
    }
    // Beyond the doubles: too large, or so small that it would read as 0.
    // The place of the first significant digit decides which.
    const std::size_t primero = digitos.find_first_not_of('0');
    // `orden` is the power of ten of the first significant digit. "0,001e400" gives 1 - 1 - 3 +
    // 400 = 396 + 1 = 397, so Enorme; "1e-400" gives -400, so Diminuto. Its sign is enough, since
    // numbers that fit a double have already returned.
    const long orden = static_cast<long>(entera.size()) - 1 - static_cast<long>(primero) + exponente;
    r.clase = orden >= 0 ? LecturaNumero::Clase::Enorme : LecturaNumero::Clase::Diminuto;
    return r;
}

// Enorme and Diminuto count as failures here too; a caller that must tell them from a text that is
// no number needs AnalizarNumero.
bool LeerNumero(const QString& texto, double& valor, QChar separadorDecimal,
                QChar separadorMiles) {
    const LecturaNumero l = AnalizarNumero(texto, separadorDecimal, separadorMiles);
    if (l.clase != LecturaNumero::Clase::Numero) return false;
    valor = l.valor;
    return true;
}

LecturaNumero LeerTextoPropio(const QString& texto, QChar separadorDecimal, QChar separadorMiles) {
    const LecturaNumero local = AnalizarNumero(texto, separadorDecimal, separadorMiles);
    // The second reading is tried only when the first finds no number at all. A number beyond the
    // doubles in the locale's form is returned as such, and "1.500" with "." for thousands stays
    // 1500; only a text like "1.5" gets to the point form.
    if (local.clase != LecturaNumero::Clase::NoNumero || separadorDecimal == QLatin1Char('.')) return local;
    return AnalizarNumero(texto, QLatin1Char('.'), QChar());
}

bool LeerNumeroPropio(const QString& texto, double& valor, QChar separadorDecimal, QChar separadorMiles) {
    const LecturaNumero l = LeerTextoPropio(texto, separadorDecimal, separadorMiles);
    if (l.clase != LecturaNumero::Clase::Numero) return false;
    valor = l.valor;
    return true;
}

bool LeerNumero(const QString& texto, double& valor) {
    const Entorno& e = ElEntorno();
    return LeerNumero(texto, valor, e.SeparadorDecimal, e.SeparadorMiles);
}

// Texts of up to 40 UTF-16 units are quoted whole. In a longer one, 37 units plus the three dots
// make 40 again, before TextoVisible writes out what cannot be seen.
QString TextoCitado(const QString& texto) {
    const QString t = texto.trimmed();
    // The start never ends in the first half of a character beyond the
    // first plane.
    const qsizetype inicio = t.size() > 40 && t.at(36).isHighSurrogate() ? 36 : 37;
    return QStringLiteral("\"") + TextoVisible(t.size() > 40 ? t.left(inicio) : t) +
           (t.size() > 40 ? QStringLiteral("...") : QString()) + QStringLiteral("\"");
}

namespace {

// How to type each reading of an ambiguous text, which holds exactly one
// separator `miles` and no decimal separator: without the separator, and
// with the decimal separator in its place and no trailing zeros.
QString FormaAgrupada(const QString& t, QChar miles) {
    QString r = t;
    r.remove(miles);
    return r;
}

// Swaps the separator, then cuts the zeros at the end of the fraction: "1.500" becomes "1,500" and
// then "1,5". In "1.000" every decimal is a zero, so the separator goes as well and "1" remains.
QString FormaDecimal(const QString& t, QChar decimal, QChar miles) {
    QString r = t;
    // Relies on `miles` being in the text, since the position is used as an index unchecked. The
    // caller guarantees it: without a separator both readings would be equal and no message would
    // be built.
    const int punto = static_cast<int>(r.indexOf(miles));
    r[punto] = decimal;
    int finFraccion = punto + 1;
    while (finFraccion < r.size() && r[finFraccion].isDigit()) ++finFraccion;
    int corte = finFraccion;
    while (corte > punto + 1 && r[corte - 1] == QLatin1Char('0')) --corte;
    if (corte == punto + 1) --corte;   // nothing left after the separator
    // Only the zeros are removed, so an exponent after them survives: "1.500e3" becomes "1,5e3".
    r.remove(corte, finFraccion - corte);
    return r;
}

// Called only with a point or a comma; any other character would be named as a comma.
QString NombreSeparador(QChar c) {
    return c == QLatin1Char('.') ? QStringLiteral("el Punto") : QStringLiteral("la Coma");
}

}  // namespace

LecturaNumero AnalizarNumeroTecleado(const QString& texto, QChar separadorDecimal, QChar separadorMiles,
                                     QString* motivo) {
    // Cleared at the start so that a non-empty `motivo` afterwards means an ambiguous text and
    // nothing else. RevisarNumeroTecleado depends on this.
    if (motivo) motivo->clear();
    // Only a point or a comma is read as a decimal point by anyone; a blank
    // or an apostrophe that groups thousands leaves no doubt.
    const bool separadorDudoso = (separadorMiles == QLatin1Char('.') || separadorMiles == QLatin1Char(',')) &&
                                 separadorMiles != separadorDecimal;
    double agrupado = 0.0, decimal = 0.0;
    // The text is read twice, the second time with the thousands separator acting as the decimal
    // one and no grouping. "1500" gives the same number both ways, and "1.234.567" or "1.500,25"
    // fail the second reading, so none of them is in doubt.
    if (separadorDudoso && LeerNumero(texto, agrupado, separadorDecimal, separadorMiles) &&
        LeerNumero(texto, decimal, separadorMiles, QChar()) && agrupado != decimal) {
        if (motivo) {
            int a = 0, z = static_cast<int>(texto.size());
            while (a < z && EsBlanco(texto[a])) ++a;
            while (z > a && EsBlanco(texto[z - 1])) --z;
            const QString t = texto.mid(a, z - a);
            const QString comoMiles = FormaAgrupada(t, separadorMiles);
            const QString comoDecimal = FormaDecimal(t, separadorDecimal, separadorMiles);
            const QString nombre = NombreSeparador(separadorMiles);
            *motivo = QStringLiteral("El Número ") + TextoCitado(t) + QStringLiteral(" es Ambiguo:\n") + comoMiles +
                      QStringLiteral(" si ") + nombre + QStringLiteral(" separa los Miles, o ") + comoDecimal +
                      QStringLiteral(" si ") + nombre + QStringLiteral(" marca los Decimales.\nEscriba \"") +
                      comoMiles + QStringLiteral("\" para ") + comoMiles + QStringLiteral(", o \"") + comoDecimal +
                      QStringLiteral("\" para ") + comoDecimal + QStringLiteral(".");
        }
        // A default result is a NoNumero, so callers that ignore `motivo` still refuse the text.
        return LecturaNumero();
    }
    return LeerTextoPropio(texto, separadorDecimal, separadorMiles);
}

bool LeerNumeroTecleado(const QString& texto, double& valor, QChar separadorDecimal,
                        QChar separadorMiles, QString* motivo) {
    const LecturaNumero l = AnalizarNumeroTecleado(texto, separadorDecimal, separadorMiles, motivo);
    if (l.clase != LecturaNumero::Clase::Numero) return false;
    valor = l.valor;
    return true;
}

bool LeerNumeroTecleado(const QString& texto, double& valor, QString* motivo) {
    const Entorno& e = ElEntorno();
    return LeerNumeroTecleado(texto, valor, e.SeparadorDecimal, e.SeparadorMiles, motivo);
}

// The checks run in a fixed order: ambiguous, no number, out of range, too many decimals, too
// small. The first that fails writes the message, and `Valor` is set only when all have passed.
NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales,
                                     QChar separadorDecimal, QChar separadorMiles, bool tecleado) {
    NumeroTecleado r;
    const QString anterior = QStringLiteral("\nSe Conserva el Valor Anterior.");
    QString motivo;
    const LecturaNumero l = tecleado ? AnalizarNumeroTecleado(texto, separadorDecimal, separadorMiles, &motivo)
                                     : LeerTextoPropio(texto, separadorDecimal, separadorMiles);
    // Must come before the test for NoNumero, because an ambiguous text has that class too.
    // `NoEsNumero` stays false here, which lets the caller tell the two refusals apart.
    if (!motivo.isEmpty()) {
        r.Mensaje = motivo + anterior;
        return r;
    }
    if (l.clase == LecturaNumero::Clase::NoNumero) {
        r.NoEsNumero = true;
        r.Mensaje = TextoCitado(texto) + QStringLiteral(" no es un Número.\nEl Separador Decimal es \"") +
                    QString(separadorDecimal) + QStringLiteral("\".") + anterior;
        return r;
    }
    // Serves only to print the limits. A negative `decimales` means any count is accepted, and the
    // limits are then shown with none.
    const int d = std::max(decimales, 0);
    const double v = l.valor;
    // Enorme is tested by its class because its `valor` is still 0, which could lie within the
    // limits. Diminuto passes this test and is refused further down.
    const bool fuera = l.clase == LecturaNumero::Clase::Enorme ||
                       (l.clase == LecturaNumero::Clase::Numero && (v < minimo || v > maximo));
    if (fuera) {
        r.Mensaje = QStringLiteral("El Número ") + TextoCitado(texto) + QStringLiteral(" está Fuera de Rango:\nDebe estar entre ") +
                    FormatearNumero(minimo, d, separadorDecimal, separadorMiles) + QStringLiteral(" y ") +
                    FormatearNumero(maximo, d, separadorDecimal, separadorMiles) + QStringLiteral(".") + anterior;
        return r;
    }
    // The decimals typed decide, not those of the double they read as: a
    // text with more of them is refused, never rounded.
    if (decimales >= 0 && (l.clase == LecturaNumero::Clase::Diminuto || l.decimales > decimales ||
                           RoundOrv(v, decimales) != v)) {
        // A Diminuto gets this message as well whenever `decimales` is 0 or more, since a number
        // that small needs more decimals than the box holds.
        r.Mensaje = QStringLiteral("El Número ") + TextoCitado(texto) +
                    (decimales == 0 ? QStringLiteral(" debe ser Entero.")
                                    : QStringLiteral(" tiene más de %1 Decimal%2.")
                                          .arg(decimales)
                                          .arg(decimales == 1 ? QString() : QStringLiteral("es"))) +
                    anterior;
        return r;
    }
    // Reached only when any count of decimals is accepted, for otherwise the check above has
    // already refused the text.
    if (l.clase == LecturaNumero::Clase::Diminuto) {
        r.Mensaje = QStringLiteral("El Número ") + TextoCitado(texto) +
                    QStringLiteral(" es demasiado Pequeño:\nNo se distingue de 0.") + anterior;
        return r;
    }
    r.Valido = true;
    r.Valor = v;
    return r;
}

NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales) {
    const Entorno& e = ElEntorno();
    return RevisarNumeroTecleado(texto, minimo, maximo, decimales, e.SeparadorDecimal, e.SeparadorMiles);
}

bool LeerEntero(const QString& texto, std::int64_t& valor, std::int64_t minimo,
                std::int64_t maximo, QChar separadorDecimal, QChar separadorMiles) {
    double v = 0.0;
    if (!LeerNumero(texto, v, separadorDecimal, separadorMiles)) return false;
    // Compares the value, not the text, so "3,00" and "1,5e3" are accepted as whole numbers.
    if (v != std::floor(v)) return false;
    // 2^63 is exactly representable; anything at or beyond it cannot be held.
    if (v >= 9223372036854775808.0 || v < -9223372036854775808.0) return false;
    // Converting a double outside the 64-bit range is undefined in C++, so this cast must stay
    // after the bounds check.
    const auto n = static_cast<std::int64_t>(v);
    if (n < minimo || n > maximo) return false;
    valor = n;
    return true;
}

bool LeerEntero(const QString& texto, std::int64_t& valor, std::int64_t minimo,
                std::int64_t maximo) {
    const Entorno& e = ElEntorno();
    return LeerEntero(texto, valor, minimo, maximo, e.SeparadorDecimal, e.SeparadorMiles);
}

// The limits are written as plain digits, without thousands separators, unlike those in the
// messages of RevisarNumeroTecleado.
QString MensajeFueraDeRango(const QString& campo, std::int64_t minimo, std::int64_t maximo) {
    return campo + QStringLiteral(" debe estar entre ") + QString::number(minimo) + QStringLiteral(" y ") +
           QString::number(maximo) + QStringLiteral("...");
}

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar separadorDecimal, QChar separadorMiles) {
    EnteroLeido r;
    const LecturaNumero l = AnalizarNumero(texto, separadorDecimal, separadorMiles);
    // An Enorme becomes an infinity of its sign. Infinity equals its own floor, so it passes the
    // whole-number test below and then takes the 64-bit limit on its side.
    const double v = l.clase == LecturaNumero::Clase::Enorme
                         ? (l.negativo ? -std::numeric_limits<double>::infinity()
                                       : std::numeric_limits<double>::infinity())
                         : l.valor;
    if (l.clase == LecturaNumero::Clase::NoNumero || l.clase == LecturaNumero::Clase::Diminuto ||
        v != std::floor(v)) {
        r.mensaje = campo + QStringLiteral(" debe ser un Número Entero...");
        return r;
    }
    // `numero` and `valor` are filled in before the range is checked, so a caller can still see
    // what was read when the number is refused for its range.
    r.numero = true;
    // Beyond 64 bits, and beyond the doubles, the number is still out of
    // range, never wrapped.
    if (v >= 9223372036854775807.0) r.valor = INT64_MAX;
    else if (v <= -9223372036854775808.0) r.valor = INT64_MIN;
    else r.valor = static_cast<std::int64_t>(v);
    if (r.valor < minimo || r.valor > maximo) {
        r.mensaje = MensajeFueraDeRango(campo, minimo, maximo);
        return r;
    }
    r.valido = true;
    return r;
}

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo) {
    const Entorno& e = ElEntorno();
    return LeerEnteroAcotado(texto, minimo, maximo, campo, e.SeparadorDecimal, e.SeparadorMiles);
}

QString TextoFecha(const QDate& fecha) {
    if (!fecha.isValid()) return QString();
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate LeerFecha(const QString& texto) {
    // The `\2` requires the second separator to repeat the first, so "1/2-2024" is refused. A time
    // is matched only by its shape, to let it be there, and its digits are never captured. Being
    // static, the expression is built once.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:[ T]+\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp]\\.?\\s*[Mm]\\.?)?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch()) return QDate();
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(3).toInt();
    int anio = m.captured(4).toInt();
    // The length of the text decides, not its value: "24" becomes 2024, while "0024" stays the
    // year 24.
    if (m.captured(4).size() == 2) anio += anio < 30 ? 2000 : 1900;
    // The pattern checks only the count of digits, so impossible dates such as 31/02/2024 are
    // stopped here.
    if (!QDate::isValid(anio, mes, dia)) return QDate();
    return QDate(anio, mes, dia);
}

namespace {

// The weight of a character in the first pass of the Spanish order: the
// letter without case or accent; Ñ between N and O.
std::vector<char32_t> PesosEspanol(const QString& t) {
    std::vector<char32_t> pesos;
    pesos.reserve(static_cast<std::size_t>(t.size()));
    for (QChar c : t) {
        const QChar mayuscula = c.toUpper();
        // Tested before the decomposition below, which would reduce Ñ to a plain N.
        if (mayuscula == QChar(0x00D1)) {   // Ñ
            // Weights are doubled to leave an odd number free between neighbours: N is 78 * 2 =
            // 156, Ñ is 157 and O is 79 * 2 = 158.
            pesos.push_back(static_cast<char32_t>(u'N') * 2 + 1);
            continue;
        }
        QChar base = mayuscula;
        // The first character of a canonical decomposition is the base letter, so Á weighs the
        // same as A.
        if (mayuscula.decompositionTag() == QChar::Canonical) base = mayuscula.decomposition().at(0);
        pesos.push_back(static_cast<char32_t>(base.unicode()) * 2);
    }
    return pesos;
}

}  // namespace

// Compares by three keys in turn, each used only when the one before ties. Two identical texts
// give false, as a comparison passed to std::sort must.
bool AntesEnEspanol(const QString& a, const QString& b) {
    const std::vector<char32_t> pa = PesosEspanol(a), pb = PesosEspanol(b);
    if (pa != pb) return pa < pb;
    // With case removed, the code units decide: "papa" goes before "papá" because A (0x41) is
    // below Á (0xC1).
    const int acentos = QString::compare(a.toUpper(), b.toUpper());
    if (acentos != 0) return acentos < 0;
    // Only case can differ by now, and capitals have the lower codes, so "Ana" goes before "ana".
    return QString::compare(a, b) < 0;
}

}  // namespace orv
