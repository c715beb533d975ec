// Formatos.h — numbers and dates as the screens show and read them.
//
// Numbers are shown in the style "#,##0.00": thousands grouped, at least one
// integer digit, a fixed count of decimals, rounded with RoundOrv, with the
// locale's separators taken at start-up (ElEntorno().SeparadorDecimal and
// SeparadorMiles).  Typed numbers are read with the same separators and are
// refused, never guessed, when they do not fit that pattern.  Dates are
// "dd/MM/yyyy" text and are read day first.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include <cstdint>

namespace orv {

// Number with `decimales` decimals (0..15), thousands grouped when `agrupar`,
// with the given separators.  NaN and infinities give an empty text.
QString FormatearNumero(double valor, int decimales, QChar separadorDecimal,
                        QChar separadorMiles, bool agrupar = true);
// The same with the locale's separators.
QString FormatearNumero(double valor, int decimales = 2, bool agrupar = true);

// A value a message quotes that has no fixed decimals of its own (a height
// that went astray, a tolerance, a value beyond a field): up to `cifras`
// significant digits, with the given decimal separator, no grouping, in
// exponent form when very large or very small ("1,5e+20").  NaN and
// infinities give "(no es un número)".
QString FormatearCifras(double valor, int cifras, QChar separadorDecimal);
// The same with the locale's decimal separator.
QString FormatearCifras(double valor, int cifras = 6);

// Number with a pattern of the style "#,##0.00", "0.0000", "#,##0" or "0":
// a comma in the integer part asks for grouping, the zeros after the point
// give the decimals.  Other patterns fall back to "#,##0.00".
QString FormatearPatron(double valor, const QString& patron, QChar separadorDecimal,
                        QChar separadorMiles);
QString FormatearPatron(double valor, const QString& patron);

// The decimals a pattern of that style shows ("#,##0.000": 3, "#,##0": 0);
// -1 for any other pattern (an empty one, "General"), under which a cell
// shows its value as it is.
int DecimalesDePatron(const QString& patron);

// The value a number cell holds so that a spreadsheet shows it as the
// reports and screens print it with `decimales` decimals (FormatearNumero):
// rounded by RoundOrv, never a negative zero.  A spreadsheet rounds the
// value it is given by its own rule, so a value left a hair below a half
// (3.8274999999999997 for 1.531 x 2.5) would show 3,828 where the report
// prints 3,827.  With `decimales` below 0, and for what is not finite, the
// value as it is.
double NumeroComoSeMuestra(double valor, int decimales);

// The number that the text FormatearNumero(valor, decimales, ...) reads back
// as through LeerNumero with the same separators, told without making the
// text: the value rounded as it is printed (the double nearest the printed
// decimals), never a negative zero.  False for what is not finite and for a
// value too large for its printed decimals to hold it exactly: the text must
// be read then.
bool NumeroDelTextoMostrado(double valor, int decimales, double& leido);

// Reads a number typed with the given separators: blanks around it, an
// optional sign, digits with the thousands separator only between groups of
// three ("1,234.5" or "1234.5", not "1,5" or "12,34") and never after a first
// group that starts with 0 (no locale writes "0,125"), an optional decimal
// part and an optional exponent ("1.5E3").  Returns false, leaving `valor`
// as it was, for anything else, an empty text included, and for results that
// are not finite.
bool LeerNumero(const QString& texto, double& valor, QChar separadorDecimal,
                QChar separadorMiles);
bool LeerNumero(const QString& texto, double& valor);

// What a text holds by the pattern of LeerNumero, without the C library's
// locale.  A text of the pattern is a Numero, or lies beyond the doubles:
// Enorme (1e400, 400 nines) or Diminuto (a non-zero text that would read as
// 0, 1e-400); a text of only zeros is the Numero 0.  `decimales` counts the
// decimals the text carries, trailing zeros not counted ("1,50" has 1,
// "125e-2" has 2, "0.1000000000000000000001" has 22).
struct LecturaNumero {
    enum class Clase { NoNumero, Numero, Enorme, Diminuto };
    Clase clase = Clase::NoNumero;
    double valor = 0.0;     // when Numero; never negative zero
    bool negativo = false;  // the sign typed (meaningful beyond NoNumero)
    long decimales = 0;
};
LecturaNumero AnalizarNumero(const QString& texto, QChar separadorDecimal, QChar separadorMiles);

// The program's own text of a number, as it writes it into boxes, cells and
// limits: the locale's form (LeerNumero), or, where the decimal separator is
// not the point, the form with a point ("1.5" is one and a half under a
// decimal comma).  The one reading of such texts.
LecturaNumero LeerTextoPropio(const QString& texto, QChar separadorDecimal, QChar separadorMiles);
bool LeerNumeroPropio(const QString& texto, double& valor, QChar separadorDecimal, QChar separadorMiles);

// Reads a number the user typed, the one rule of every number box, number
// cell and input box: the locale's form (LeerNumero) or, where the decimal
// separator is not the point, the program's own form with a point ("1.5" is
// one and a half under a decimal comma).  A text that reads as two different
// numbers is refused, never guessed: one grouped by a thousands separator
// "." or "," that is also a number with that separator as the decimal point
// ("1.500" under a decimal comma: 1500 or 1,5; "1,500" under a decimal
// point).  Then `motivo`, when given, receives the message that shows both
// readings and how to type each; for a text that is simply no number it is
// left empty.  Returns false, leaving `valor` as it was, on a refusal.
bool LeerNumeroTecleado(const QString& texto, double& valor, QChar separadorDecimal,
                        QChar separadorMiles, QString* motivo = nullptr);
bool LeerNumeroTecleado(const QString& texto, double& valor, QString* motivo = nullptr);
// The same, telling what the text holds (LecturaNumero); an ambiguous text
// is a NoNumero with `motivo` filled.
LecturaNumero AnalizarNumeroTecleado(const QString& texto, QChar separadorDecimal, QChar separadorMiles,
                                     QString* motivo = nullptr);

// What a typed number comes to: its value, or why it is refused.
struct NumeroTecleado {
    bool Valido = false;
    double Valor = 0.0;
    QString Mensaje;   // the refusal, in the user's words (empty when valid)
    bool NoEsNumero = false;   // refused because the text reads as no number at all
};

// Reads `texto` as a number of a box or cell that holds minimo..maximo with
// `decimales` places (below 0: any), by the rule for typed numbers
// (LeerNumeroTecleado): the locale's form first, with the thousands separator
// only between groups of three ("1,5" is no number where the comma groups
// thousands); then the program's own form with a point; a text that reads as
// two different numbers ("1.500" under a decimal comma) is refused with a
// message that shows both.  The decimals are counted in the text as typed
// ("0.1000000000000000000001" has more than 2), a number beyond the doubles
// is refused as out of range, and a non-zero text that would read as 0 is
// refused.  `tecleado` false: a text the program wrote itself (a box's own
// formatted value), read as written (LeerTextoPropio), "1.500" as 1500 under
// a decimal comma, for the program never means 1,5 by it.  An empty text is
// not a number here: callers decide what it means.
NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales,
                                     QChar separadorDecimal, QChar separadorMiles, bool tecleado = true);
// The same with the locale's separators.
NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales);

// The user's text as a message quotes it: trimmed, in double quotes, a very
// long text cut after 37 characters with "...", every character one cannot
// see written out (TextoVisible, platform/Textos.h).
QString TextoCitado(const QString& texto);

// Reads a whole number within [minimo, maximo] (a decimal part of zeros is
// accepted).  Returns false, leaving `valor` as it was, when the text is not
// a number, has a fraction or lies outside the range: nothing wraps.
bool LeerEntero(const QString& texto, std::int64_t& valor, std::int64_t minimo,
                std::int64_t maximo, QChar separadorDecimal, QChar separadorMiles);
bool LeerEntero(const QString& texto, std::int64_t& valor, std::int64_t minimo,
                std::int64_t maximo);

// Outcome of reading a whole number typed by the user.
struct EnteroLeido {
    bool valido = false;     // a whole number within [minimo, maximo]
    std::int64_t valor = 0;  // the number read (meaningful when numero)
    bool numero = false;     // the text is a whole number at all
    QString mensaje;         // why it was refused (empty when valido)
};

// Reads a whole number typed with the locale's separators (or the ones
// given); refuses text that is not a whole number and a number outside
// [minimo, maximo], with a message that names `campo`.
EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar separadorDecimal, QChar separadorMiles);
EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo);

// "<campo> debe estar entre <minimo> y <maximo>...", the refusal of a number
// outside its range.
QString MensajeFueraDeRango(const QString& campo, std::int64_t minimo, std::int64_t maximo);

// True when `a` goes before `b` in Spanish alphabetical order, the same on
// every machine (whatever locale is installed): letters compare without case
// or accent first (Á as A, Ü as U), Ñ is a letter of its own between N and
// O; then the accented form, then the case, decide.
bool AntesEnEspanol(const QString& a, const QString& b);

// "dd/MM/yyyy"; an invalid date gives an empty text.
QString TextoFecha(const QDate& fecha);

// Reads a date day first: day, month and year separated by "/", "-" or "."
// (one or two digits for day and month; four digits for the year, or two,
// 00..29 meaning 2000..2029 and 30..99 meaning 1930..1999).  A time of day
// after a blank is ignored.  Anything else gives an invalid QDate, so the
// caller keeps its default.
QDate LeerFecha(const QString& texto);

}  // namespace orv
