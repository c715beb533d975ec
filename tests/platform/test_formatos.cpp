/*
 * Checks the conversions between values and the text shown or typed for them: numbers formatted by
 * decimals or pattern, numbers and dates read back, typed entries judged against limits, and
 * halves rounded. Most tests pass the decimal and thousands separators with each call, so their
 * results do not hang on the environment. Two tests change state shared by the whole process, one
 * the environment's separators and one the C locale, and each puts the old values back at its end.
 * Where a reader writes to an output variable, the tests often preset it to a marker value, so
 * that a refusal which still writes something is noticed.
 */
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace orv;

namespace {
// Calls take the decimal mark first and the thousands mark second, so swapping this pair with
// kComa switches between 1,234.50 and 1.234,50.
const QChar kPunto = QLatin1Char('.');
const QChar kComa = QLatin1Char(',');
}  // namespace

TEST(Formatos, NumberWithGrouping) {
    EXPECT_EQ(FormatearNumero(0.0, 2, kPunto, kComa), QStringLiteral("0.00"));
    EXPECT_EQ(FormatearNumero(1234567.891, 2, kPunto, kComa), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(FormatearNumero(-1234.5, 2, kPunto, kComa), QStringLiteral("-1,234.50"));
    EXPECT_EQ(FormatearNumero(1234567.891, 2, kComa, kPunto), QStringLiteral("1.234.567,89"));
    // Rounding has to come before grouping: the carry turns three whole digits into four, and a
    // separator placed on the unrounded 999 would be missing from 1,000.00.
    EXPECT_EQ(FormatearNumero(999.995, 2, kPunto, kComa), QStringLiteral("1,000.00"));
    // The double nearest 2.675 lies slightly below it, so rounding the exact binary value would
    // give 2.67. The expected 2.68 comes from rounding the decimal text 2.675, with the half going
    // away from zero.
    EXPECT_EQ(FormatearNumero(2.675, 2, kPunto, kComa), QStringLiteral("2.68"));
    EXPECT_EQ(FormatearNumero(-0.001, 2, kPunto, kComa), QStringLiteral("0.00"));   // no "-0.00"
    EXPECT_EQ(FormatearNumero(0.12345, 4, kPunto, kComa), QStringLiteral("0.1235"));
    EXPECT_EQ(FormatearNumero(123456.0, 0, kPunto, kComa), QStringLiteral("123,456"));
    // The last argument turns grouping off; the decimals are still padded to two.
    EXPECT_EQ(FormatearNumero(123456.5, 2, kPunto, kComa, false), QStringLiteral("123456.50"));
    EXPECT_EQ(FormatearNumero(9999999999.99, 2, kPunto, kComa), QStringLiteral("9,999,999,999.99"));
    // U+00A0 is the no-break space, used here as the thousands mark. Three whole digits need no
    // group, so it must not appear, while 1000 in the next check does get it.
    EXPECT_EQ(FormatearNumero(100.0, 2, kComa, QChar(0x00A0)), QStringLiteral("100,00"));
    EXPECT_EQ(FormatearNumero(1000.0, 2, kComa, QChar(0x00A0)), QString("1") + QChar(0x00A0) + "000,00");
    // NaN and infinity have no digits to show and give an empty text, not a word such as "nan".
    EXPECT_TRUE(FormatearNumero(std::numeric_limits<double>::quiet_NaN(), 2, kPunto, kComa).isEmpty());
    EXPECT_TRUE(FormatearNumero(std::numeric_limits<double>::infinity(), 2, kPunto, kComa).isEmpty());
}

// The comma and point inside a pattern are fixed notation for grouping and decimals; the marks
// that are printed come from the arguments. A pattern without "#,##" prints no groups, and the
// half in 1234.5 rounds up to 1235 when no decimals are asked for.
TEST(Formatos, Pattern) {
    EXPECT_EQ(FormatearPatron(1234.5, QStringLiteral("#,##0.00"), kPunto, kComa), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatearPatron(1234.5, QStringLiteral("0.0000"), kPunto, kComa), QStringLiteral("1234.5000"));
    EXPECT_EQ(FormatearPatron(1234.5, QStringLiteral("#,##0"), kPunto, kComa), QStringLiteral("1,235"));
    EXPECT_EQ(FormatearPatron(1234.5, QStringLiteral("0"), kPunto, kComa), QStringLiteral("1235"));
    // A pattern that is not recognised falls back to grouping with two decimals instead of failing
    // or giving an empty text.
    EXPECT_EQ(FormatearPatron(1234.5, QStringLiteral("raro"), kPunto, kComa), QStringLiteral("1,234.50"));
}

// A number cell holds the value its pattern shows as the reports print it:
// a product left a hair below a half (1.531 x 2.5 is 3.8274999999999997)
// is held as the 3.827 the report prints, which a spreadsheet shows as
// such, not as the 3.8275 its sixteen digits would read (shown 3,828).
TEST(Formatos, NumberCellAsShown) {
    // One row gives a pattern, the decimals it should yield, a raw value and the value its cell
    // should hold. A count of -1 means the pattern fixes no decimals, and such rows expect the
    // value back unchanged.
    struct Caso {
        const char* patron;
        int decimales;
        double valor;
        double celda;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Caso casos[] = {
        {"#,##0.000", 3, 1.531 * 2.5, 3.827},
        {"#,##0.000", 3, 0.573 * 2.5, 1.432},
        {"0.000", 3, 1.347 * 2.5, 3.367},
        {"#,##0.00", 2, 2.675, 2.68},         // judged on its shortest text
        {"#,##0.00", 2, -0.004, 0.0},         // no negative zero
        {"#,##0", 0, 1234.5, 1235.0},
        {"0", 0, -2.5, -3.0},
        {"General", -1, 1.531 * 2.5, 1.531 * 2.5},   // shown as it is
        {"", -1, 0.1 + 0.2, 0.1 + 0.2},
        {"0.0%", -1, 0.125, 0.125},
        {"#,##0.", -1, 1.5, 1.5},
        {"#,##0.00", 2, nan, nan},
    };
    for (const Caso& c : casos) {
        const QString patron = QString::fromLatin1(c.patron);
        EXPECT_EQ(DecimalesDePatron(patron), c.decimales) << c.patron;
        // The decimals come from the pattern itself, so this checks the two functions as a chain.
        // With "General" the first returns -1 and the second must then leave 1.531 * 2.5 alone,
        // without rounding it.
        const double celda = NumeroComoSeMuestra(c.valor, DecimalesDePatron(patron));
        // NaN never equals itself, so the equality check below would fail even on the right
        // result.
        if (std::isnan(c.celda)) {
            EXPECT_TRUE(std::isnan(celda)) << c.patron;
            continue;
        }
        // The comparison is exact on purpose: a cell one bit away from 3.827 could show other
        // digits in a spreadsheet.
        EXPECT_EQ(celda, c.celda) << c.patron << " " << c.valor;
        // -0.0 compares equal to 0.0, so the check above cannot tell them apart; the sign bit can.
        // The row with -0.004 at two decimals is the one that rounds to zero from below.
        EXPECT_FALSE(std::signbit(celda) && celda == 0.0) << c.patron;
        // The cell's value printed with the pattern is the report's text.
        if (c.decimales >= 0) {
            // Rounding an already rounded value must change nothing: 3.8274999999999997 and its
            // cell value 3.827 both print as 3,827.
            EXPECT_EQ(FormatearPatron(celda, patron, kComa, kPunto), FormatearPatron(c.valor, patron, kComa, kPunto)) << c.patron;
        }
    }
}

// A workbook takes a grid's number cell as the value its shown text reads
// back as; the value told without the text must be that one, bit for bit,
// under every pair of separators, wherever it is told at all.
TEST(Formatos, ShownNumberToldWithoutItsText) {
    // NumeroDelTextoMostrado is given no separators, so its single answer must agree with the text
    // round trip under all of these pairs, including a null thousands mark and a comma in both
    // roles.
    const std::pair<QChar, QChar> separadores[] = {
        {kComa, kPunto}, {kPunto, kComa}, {kComa, QChar(0x00A0)}, {kPunto, QChar()}, {kComa, kComa}};
    // Hand-picked edges: both zeros, values that round to zero, halves, carries such as 999.995,
    // and sizes at which a double runs out of decimals. 4503599627370495 is 2^52 - 1, and the last
    // entry is the largest finite double.
    std::vector<double> valores = {0.0,       -0.0,       0.004,        -0.004,      0.005,     -0.005,
                                   2.675,     1.531 * 2.5, 0.1 + 0.2,   999.995,     -999.995,  1234567.891,
                                   9.5,       -2.5,       1e-300,       5e-16,       0.45,      1.0005,
                                   123456789.125, 9999999999.99, 4503599627370495.0, 1e15, 1e16, -1e20,
                                   1.7976931348623157e308};
    // Halves at every decimal place and plain values of every magnitude.
    std::uint64_t semilla = 0x9E3779B97F4A7C15ull;
    // A xorshift generator that keeps its state in semilla, captured by reference so that each
    // call moves it on. The fixed seed gives the same values on every run, which makes a failure
    // repeatable. The state must not be zero, since shifts and xors of zero stay zero.
    auto azar = [&semilla] {
        semilla ^= semilla << 13;
        semilla ^= semilla >> 7;
        semilla ^= semilla << 17;
        return semilla;
    };
    for (int i = 0; i < 4000; ++i) {
        // orden runs from -20 to 19, so base is a whole number below 10^8 scaled by a power of ten
        // between -28 and 11.
        const int orden = static_cast<int>(azar() % 40) - 20;
        const int d = static_cast<int>(azar() % 16);
        const double base = static_cast<double>(azar() % 100000000) * std::pow(10.0, orden - 8);
        // Odd rounds take the negative value, which covers both signs evenly.
        valores.push_back((i & 1) ? -base : base);
        // Builds a value that sits on a half just after decimal place d. With d = 2 and a draw of
        // 267 it is 2.67 + 0.005, that is 2.675, up to the error of the double arithmetic.
        valores.push_back(static_cast<double>(azar() % 2000000) / std::pow(10.0, d) + 0.5 / std::pow(10.0, d));
    }
    int dichos = 0;
    // Five separator pairs, twenty decimal counts, 8025 values and grouping on or off make
    // 1,605,000 combinations. The counts start at -2 and end at 17 so that negative and very large
    // requests are covered too.
    for (const auto& [decimal, miles] : separadores)
        for (int d = -2; d <= 17; ++d)
            for (const double x : valores)
                for (const bool agrupar : {true, false}) {
                    double leido = 0, directo = 0;
                    const QString texto = FormatearNumero(x, d, decimal, miles, agrupar);
                    const bool lee = LeerNumero(texto, leido, decimal, miles);
                    // Refusing is allowed, and the caller then has to go through the text. Only a
                    // value that is actually told must match, so the result of the reading is not
                    // judged before this point.
                    if (!NumeroDelTextoMostrado(x, d, directo)) continue;
                    ++dichos;
                    ASSERT_TRUE(lee) << texto.toStdString();
                    // Comparing the bytes also separates 0.0 from -0.0, which == would accept as
                    // equal. ASSERT stops at the first mismatch, so one defect does not print a
                    // message for each of the many combinations.
                    ASSERT_EQ(std::memcmp(&leido, &directo, sizeof leido), 0)
                        << texto.toStdString() << " " << x << " " << d << " " << directo;
                }
    // Told for the values a grid holds (not only refused).
    double v = 0;
    EXPECT_TRUE(NumeroDelTextoMostrado(1234567.891, 2, v));
    EXPECT_EQ(v, 1234567.89);
    EXPECT_TRUE(NumeroDelTextoMostrado(-0.004, 2, v));
    EXPECT_FALSE(std::signbit(v));
    EXPECT_TRUE(NumeroDelTextoMostrado(1.531 * 2.5, 3, v));
    EXPECT_EQ(v, 3.827);
    EXPECT_FALSE(NumeroDelTextoMostrado(std::numeric_limits<double>::infinity(), 2, v));
    EXPECT_FALSE(NumeroDelTextoMostrado(std::numeric_limits<double>::quiet_NaN(), 2, v));
    // A finite value can be refused as well: 1e20 is too large to be told without its text.
    EXPECT_FALSE(NumeroDelTextoMostrado(1e20, 2, v));
    // Without this floor the loop would pass even if every value were refused, since refusals skip
    // the checks.
    EXPECT_GT(dichos, 100000);
}

TEST(Formatos, UsesTheLocaleSeparators) {
    Entorno& e = ElEntorno();
    // These copies are needed because e refers to the shared environment object. The checks below
    // are EXPECT, which carry on after a failure, so the restoring lines at the end are still
    // reached; an ASSERT would return early and leave later tests with changed separators.
    const QChar d = e.SeparadorDecimal, m = e.SeparadorMiles;
    e.SeparadorDecimal = kComa;
    e.SeparadorMiles = kPunto;
    // The short form takes its separators from the environment and defaults to two decimals with
    // grouping.
    EXPECT_EQ(FormatearNumero(1234.5), QStringLiteral("1.234,50"));
    double v = 0;
    EXPECT_TRUE(LeerNumero(QStringLiteral("1.234,5"), v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_FALSE(LeerNumero(QStringLiteral("1.5"), v));   // not 15
    e.SeparadorDecimal = d;
    e.SeparadorMiles = m;
}

// Accepted forms: blanks around the number, a plus sign, digits missing on one side of the decimal
// mark, an exponent, and groups that are either absent or complete.
TEST(Formatos, ReadNumber) {
    double v = -7;
    EXPECT_TRUE(LeerNumero(QStringLiteral("  1,234.5 "), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(LeerNumero(QStringLiteral("1234.5"), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(LeerNumero(QStringLiteral("-0.25"), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, -0.25);
    EXPECT_TRUE(LeerNumero(QStringLiteral("+.5"), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(LeerNumero(QStringLiteral("3."), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 3.0);
    EXPECT_TRUE(LeerNumero(QStringLiteral("1.5E3"), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 1500.0);
    EXPECT_TRUE(LeerNumero(QStringLiteral("1,234,567"), v, kPunto, kComa));
    EXPECT_DOUBLE_EQ(v, 1234567.0);
    EXPECT_TRUE(LeerNumero(QStringLiteral("1.234,5"), v, kComa, kPunto));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    // A typed "-0" is read as positive zero, so no minus sign can later show up in front of a
    // zero.
    EXPECT_TRUE(LeerNumero(QStringLiteral("-0"), v, kPunto, kComa));
    EXPECT_FALSE(std::signbit(v));
    EXPECT_TRUE(LeerNumero(QString("1") + QChar(0x00A0) + "234,5", v, kComa, QChar(0x00A0)));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    // When the thousands mark is a no-break space, an ordinary blank is taken as one too.
    EXPECT_TRUE(LeerNumero(QStringLiteral("1 234,5"), v, kComa, QChar(0x00A0)));
    EXPECT_DOUBLE_EQ(v, 1234.5);

    // A refused text must leave the output untouched; the check inside the loop compares with this
    // value after each one.
    v = 42;
    // Groups must have exactly three digits, which rules out "12,34" and "1,2345". Forms that C's
    // strtod accepts, such as "0x10", "inf" and "nan", are refused here, and so is "1e999", which
    // overflows a double.
    for (const char* malo : {"", "   ", "-", ".", "1,5", "12,34", "1,2345", ",123", "1,,234", "1.2.3",
                             "abc", "1a", "1e", "1e+", "0x10", "1e999", "inf", "nan", "--1", "1 2",
                             "1,234.5.6", "1.5"}) {
        // "1.5" is a valid number when the point is the decimal mark, so it is tried with the
        // separators swapped, where it is a group of one digit.
        if (QString::fromLatin1(malo) == QLatin1String("1.5")) {
            EXPECT_FALSE(LeerNumero(QString::fromLatin1(malo), v, kComa, kPunto)) << malo;
        } else {
            EXPECT_FALSE(LeerNumero(QString::fromLatin1(malo), v, kPunto, kComa)) << malo;
        }
        EXPECT_EQ(v, 42) << malo;
    }
}

// No locale writes a thousands group after a first group that starts with 0.
TEST(Formatos, NoThousandsGroupAfterALeadingZero) {
    struct Caso { const char* texto; char dec, miles; bool ok; double valor; };
    // The first digit decides: with a point for thousands "10.125" is 10125, but "0.125" is
    // refused, and is not reread as a decimal either. With the point as decimal mark the same
    // "0.125" is simply 0.125.
    const Caso casos[] = {
        {"0.125", ',', '.', false, 0}, {"-0.125", ',', '.', false, 0}, {"00.125", ',', '.', false, 0},
        {"012.345", ',', '.', false, 0}, {"0.125,5", ',', '.', false, 0}, {"0,125", '.', ',', false, 0},
        {"0,125.5", '.', ',', false, 0}, {"10.125", ',', '.', true, 10125}, {"0,125", ',', '.', true, 0.125},
        {"0.125", '.', ',', true, 0.125}, {"100,125.5", '.', ',', true, 100125.5},
    };
    for (const Caso& c : casos) {
        double v = 42;
        EXPECT_EQ(LeerNumero(QString::fromLatin1(c.texto), v, QLatin1Char(c.dec), QLatin1Char(c.miles)), c.ok)
            << c.texto;
        EXPECT_EQ(v, c.ok ? c.valor : 42) << c.texto;
    }
}

// The rule of every box and cell for typed numbers, under both kinds of
// separators: each text is taken with its value, or refused; a text that
// reads as two numbers is refused with both readings and how to type each.
// Decimals are counted in the text as typed, and a text beyond the doubles
// is refused for what it is: too large (out of range) or too small (never
// taken as 0).
TEST(Formatos, TypedNumbersAreTakenOrRefusedNeverGuessed) {
    // The two readings are set only in rows where the text is ambiguous; null there means no
    // ambiguity message is expected. The last two fields have defaults, so most rows leave them
    // out.
    struct Caso {
        const char* texto;
        char dec, miles;
        bool ok;
        double valor;
        const char* comoMiles;     // readings named by the refusal (ambiguous texts)
        const char* comoDecimal;
        int decimales = -1;        // of the box (below 0: any)
        const char* rechazo = nullptr;   // what the box's refusal says
    };
    // This is 10^-401, far below the smallest positive double, so plain parsing would give 0. The
    // strings are named variables because the table keeps only their c_str() pointers, which must
    // stay valid through the loop.
    const std::string cerosYUno = "0." + std::string(400, '0') + "1";
    const std::string cerosYUnoComa = "0," + std::string(400, '0') + "1";
    const std::string nueves(400, '9');
    const char* const masDeDos = "tiene más de 2 Decimales.";
    const char* const fueraDeRango = "está Fuera de Rango:";
    // A text is ambiguous when its only mark is the thousands mark, a point or comma, with one
    // group of three digits after a first group not starting with 0: "1.500" is, "1.50" and
    // "0.125" are not. Decimals are counted after applying the exponent: "1,255e1" is 12.55 and
    // fits a box of 2, "1,2555e1" is 12.555 and does not. "1,0000000000000001" would become
    // exactly 1 as a double, so only the text can reveal its extra decimals.
    const Caso casos[] = {
        // decimal comma, thousands point
        {"0.125", ',', '.', true, 0.125, nullptr, nullptr},   // the point form; never 125
        {"-0.125", ',', '.', true, -0.125, nullptr, nullptr},
        {"0,125", ',', '.', true, 0.125, nullptr, nullptr},
        {"1,5", ',', '.', true, 1.5, nullptr, nullptr},
        {"1.5", ',', '.', true, 1.5, nullptr, nullptr},
        {"1.50", ',', '.', true, 1.5, nullptr, nullptr},
        {"1.2345", ',', '.', true, 1.2345, nullptr, nullptr},
        {"1500", ',', '.', true, 1500, nullptr, nullptr},
        {"1.500,25", ',', '.', true, 1500.25, nullptr, nullptr},
        {"1.500,", ',', '.', true, 1500, nullptr, nullptr},
        {"12.345.678", ',', '.', true, 12345678, nullptr, nullptr},
        {" 1.234.567,5 ", ',', '.', true, 1234567.5, nullptr, nullptr},
        {"1.500", ',', '.', false, 0, "1500", "1,5"},
        {"1.000", ',', '.', false, 0, "1000", "1"},
        {"-1.500", ',', '.', false, 0, "-1500", "-1,5"},
        {"999.999", ',', '.', false, 0, "999999", "999,999"},
        {"1.250E3", ',', '.', false, 0, "1250E3", "1,25E3"},
        {"0.125,5", ',', '.', false, 0, nullptr, nullptr},
        {"1.234.5", ',', '.', false, 0, nullptr, nullptr},
        {"1,5.0", ',', '.', false, 0, nullptr, nullptr},
        {"abc", ',', '.', false, 0, nullptr, nullptr},
        // decimal point, thousands comma
        {"0,125", '.', ',', false, 0, nullptr, nullptr},
        {"0.125", '.', ',', true, 0.125, nullptr, nullptr},
        {"1.5", '.', ',', true, 1.5, nullptr, nullptr},
        {"1.500", '.', ',', true, 1.5, nullptr, nullptr},
        {"1500", '.', ',', true, 1500, nullptr, nullptr},
        {"1,500.25", '.', ',', true, 1500.25, nullptr, nullptr},
        {"12,345,678", '.', ',', true, 12345678, nullptr, nullptr},
        {"1,5", '.', ',', false, 0, nullptr, nullptr},
        {"1,500", '.', ',', false, 0, "1500", "1.5"},
        {"1,000", '.', ',', false, 0, "1000", "1"},
        // thousands grouped by a blank or an apostrophe: nobody reads those as a decimal point
        {"1 500", ',', ' ', true, 1500, nullptr, nullptr},
        {"1.500", ',', ' ', true, 1.5, nullptr, nullptr},
        {"1'500", '.', '\'', true, 1500, nullptr, nullptr},
        // decimals as typed, in a box of 2
        {"0.125", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"0,125", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"0.1000000000000000000001", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"0.1000000000000000000001", '.', ',', false, 0, nullptr, nullptr, 2, masDeDos},
        {"1,0000000000000001", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"1.0000000000000001", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"1,2555e1", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"1e-400", ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {cerosYUno.c_str(), ',', '.', false, 0, nullptr, nullptr, 2, masDeDos},
        {"0,12", ',', '.', true, 0.12, nullptr, nullptr, 2},
        {"1,5000000", ',', '.', true, 1.5, nullptr, nullptr, 2},   // trailing zeros add no decimals
        {"125e-2", ',', '.', true, 1.25, nullptr, nullptr, 2},
        {"1,255e1", ',', '.', true, 12.55, nullptr, nullptr, 2},
        {"2,00", ',', '.', true, 2, nullptr, nullptr, 0},
        {"0e400", ',', '.', true, 0, nullptr, nullptr, 2},
        // non-zero texts that would read as 0, in a box of any decimals
        {"1e-400", ',', '.', false, 0, nullptr, nullptr, -1, "es demasiado Pequeño"},
        {"-1e-400", '.', ',', false, 0, nullptr, nullptr, -1, "es demasiado Pequeño"},
        {cerosYUno.c_str(), ',', '.', false, 0, nullptr, nullptr, -1, "es demasiado Pequeño"},
        {cerosYUnoComa.c_str(), ',', '.', false, 0, nullptr, nullptr, -1, "es demasiado Pequeño"},
        {cerosYUno.c_str(), '.', ',', false, 0, nullptr, nullptr, -1, "es demasiado Pequeño"},
        // beyond the doubles: out of range, not "no es un Número"
        {nueves.c_str(), ',', '.', false, 0, nullptr, nullptr, -1, fueraDeRango},
        {nueves.c_str(), '.', ',', false, 0, nullptr, nullptr, 2, fueraDeRango},
        {"1e400", ',', '.', false, 0, nullptr, nullptr, 2, fueraDeRango},
        {"-1E400", '.', ',', false, 0, nullptr, nullptr, -1, fueraDeRango},
        {"1e99999999999999999999", ',', '.', false, 0, nullptr, nullptr, -1, fueraDeRango},
        {"1.000.000.000.000", ',', '.', false, 0, nullptr, nullptr, 2, fueraDeRango},
    };
    for (const Caso& c : casos) {
        double v = 42;
        // Starts non-empty so that the later checks prove the call clears an old reason when it
        // has none to give.
        QString motivo = QStringLiteral("x");
        const QString texto = QString::fromLatin1(c.texto);
        // The box accepts plus or minus 9999999999.99, so "1.000.000.000.000" is a readable number
        // that still fails on range.
        const NumeroTecleado n = RevisarNumeroTecleado(texto, -9999999999.99, 9999999999.99, c.decimales,
                                                       QLatin1Char(c.dec), QLatin1Char(c.miles));
        EXPECT_EQ(n.Valido, c.ok) << c.texto << ": " << n.Mensaje.toStdString();
        if (c.ok) {
            EXPECT_EQ(n.Valor, c.valor) << c.texto;
        }
        EXPECT_EQ(n.Mensaje.isEmpty(), c.ok) << c.texto;
        // Only the start of the message is compared: the quoted entry followed by the cause.
        // Whatever follows, such as the limits after the colon, is left open here.
        if (c.rechazo) {
            EXPECT_TRUE(n.Mensaje.startsWith(QStringLiteral("El Número ") + TextoCitado(texto) + QLatin1Char(' ') +
                                             QString::fromUtf8(c.rechazo)))
                << c.texto << ": " << n.Mensaje.toStdString();
        }
        if (c.decimales >= 0) continue;   // the bare reading knows no decimals
        EXPECT_EQ(LeerNumeroTecleado(texto, v, QLatin1Char(c.dec), QLatin1Char(c.miles), &motivo), c.ok) << c.texto;
        EXPECT_EQ(v, c.ok ? c.valor : 42) << c.texto;
        if (c.comoMiles) {
            const QString miles = QString::fromLatin1(c.comoMiles), decimal = QString::fromLatin1(c.comoDecimal);
            EXPECT_TRUE(motivo.startsWith(QStringLiteral("El Número \"%1\" es Ambiguo:").arg(texto.trimmed())))
                << motivo.toStdString();
            // The two-argument arg() fills both placeholders in one pass, each at its two places.
            // For "1.250E3" the text asks for "1250E3" or "1,25E3": the exponent is kept and the
            // trailing zero of the decimal reading is dropped.
            EXPECT_TRUE(motivo.contains(QStringLiteral("Escriba \"%1\" para %1, o \"%2\" para %2.").arg(miles, decimal)))
                << c.texto << ": " << motivo.toStdString();
        } else {
            // The bare reading gives a reason only for ambiguity. For "abc" as for "1e400" it
            // returns false with an empty reason, and the wording for those comes from
            // RevisarNumeroTecleado.
            EXPECT_TRUE(motivo.isEmpty()) << c.texto << ": " << motivo.toStdString();
        }
    }
    // The whole message, in the words the boxes use.
    double v = 0;
    QString motivo;
    // The message names the mark that caused the doubt, Punto here and Coma in the swapped case,
    // and writes the decimal reading with the decimal mark in force.
    EXPECT_FALSE(LeerNumeroTecleado(QStringLiteral("1.500"), v, kComa, kPunto, &motivo));
    EXPECT_EQ(motivo, QStringLiteral("El Número \"1.500\" es Ambiguo:\n1500 si el Punto separa los Miles, o 1,5 si el "
                                     "Punto marca los Decimales.\nEscriba \"1500\" para 1500, o \"1,5\" para 1,5."));
    EXPECT_FALSE(LeerNumeroTecleado(QStringLiteral("1,500"), v, kPunto, kComa, &motivo));
    EXPECT_EQ(motivo, QStringLiteral("El Número \"1,500\" es Ambiguo:\n1500 si la Coma separa los Miles, o 1.5 si la "
                                     "Coma marca los Decimales.\nEscriba \"1500\" para 1500, o \"1.5\" para 1.5."));
}

TEST(Formatos, ReadWholeNumberNeverWraps) {
    std::int64_t n = 5;
    EXPECT_TRUE(LeerEntero(QStringLiteral("32,767"), n, -32768, 32767, kPunto, kComa));
    EXPECT_EQ(n, 32767);
    // Decimals are allowed as long as they are all zero; "1.5" further down is refused instead of
    // being rounded.
    EXPECT_TRUE(LeerEntero(QStringLiteral("12.00"), n, -32768, 32767, kPunto, kComa));
    EXPECT_EQ(n, 12);
    // Set once for the five refusals below; the single check at the end shows that none of them
    // wrote to n.
    n = 5;
    EXPECT_FALSE(LeerEntero(QStringLiteral("32768"), n, -32768, 32767, kPunto, kComa));
    EXPECT_FALSE(LeerEntero(QStringLiteral("-32769"), n, -32768, 32767, kPunto, kComa));
    EXPECT_FALSE(LeerEntero(QStringLiteral("1.5"), n, -32768, 32767, kPunto, kComa));
    // The bounds are the whole 64-bit range, so only the reader's own overflow check can refuse
    // this text; converting such a double to an integer would be undefined behaviour.
    EXPECT_FALSE(LeerEntero(QStringLiteral("99999999999999999999"), n, INT64_MIN, INT64_MAX, kPunto, kComa));
    EXPECT_FALSE(LeerEntero(QStringLiteral("x"), n, 0, 10, kPunto, kComa));
    EXPECT_EQ(n, 5);
}

TEST(Formatos, BoundedWholeNumbers) {
    struct Caso { const char* texto; std::int64_t min, max; bool valido; std::int64_t valor; };
    // The value is filled in even on refusal. A whole number outside the bounds comes back as
    // typed, one beyond 64 bits comes back as the nearest end of the range, and a text that is no
    // whole number gives 0. A caller must therefore look at valido before using valor.
    const Caso casos[] = {
        {"12", 0, 32767, true, 12},
        {"  7 ", 0, 32767, true, 7},
        {"32767", 0, 32767, true, 32767},
        {"32768", 0, 32767, false, 32768},      // never wrapped to -32768
        {"65537", 0, 32767, false, 65537},      // never wrapped to 1
        {"32.767", 0, 32767, true, 32767},      // thousands separator '.'
        {"12,0", 0, 32767, true, 12},           // decimal comma, no fraction
        {"-1", 0, 32767, false, -1},
        {"abc", 0, 32767, false, 0},
        {"", 0, 32767, false, 0},
        {"1,5", 0, 32767, false, 0},            // a fraction is no whole number
        {"3.27", 0, 32767, false, 0},           // misplaced grouping
        {"99999999999999999999999", 0, 32767, false, INT64_MAX},
        {"1e400", 0, 32767, false, INT64_MAX},                  // beyond the doubles: still out of range
        {"-1e400", 0, 32767, false, INT64_MIN},
        {"1e-400", 0, 32767, false, 0},                         // no whole number, never 0
    };
    for (const auto& c : casos) {
        const auto r = LeerEnteroAcotado(QString::fromUtf8(c.texto), c.min, c.max,
                                         QStringLiteral("La Cantidad"), QLatin1Char(','),
                                         QLatin1Char('.'));
        EXPECT_EQ(r.valido, c.valido) << c.texto;
        EXPECT_EQ(r.valor, c.valor) << c.texto;
        // A message is present exactly when the number is refused.
        EXPECT_EQ(r.mensaje.isEmpty(), c.valido) << c.texto;
    }
}

TEST(Formatos, Dates) {
    EXPECT_EQ(TextoFecha(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // An invalid date is shown as an empty text, and an empty text reads back as an invalid date.
    EXPECT_EQ(TextoFecha(QDate()), QString());
    EXPECT_EQ(LeerFecha(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));   // day first
    EXPECT_EQ(LeerFecha(QStringLiteral("5/3/2024")), QDate(2024, 3, 5));
    EXPECT_EQ(LeerFecha(QStringLiteral(" 31-12-1999 ")), QDate(1999, 12, 31));
    // Two-digit years are placed in a century: 24 becomes 2024, while 95 in the next check becomes
    // 1995.
    EXPECT_EQ(LeerFecha(QStringLiteral("05.03.24")), QDate(2024, 3, 5));
    EXPECT_EQ(LeerFecha(QStringLiteral("05/03/95")), QDate(1995, 3, 5));
    // A time after the date is accepted and dropped, though a stray letter straight after the year
    // is refused below.
    EXPECT_EQ(LeerFecha(QStringLiteral("05/03/2024 10:15:00")), QDate(2024, 3, 5));
    EXPECT_EQ(LeerFecha(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    // Refused here are days that do not exist, such as 29 February in a common year, year-first
    // order, a missing year, a three-digit year and two different separators in one date.
    for (const char* malo : {"", "29/02/2023", "13/13/2024", "00/01/2024", "2024-03-05", "05/03",
                             "05/03-2024", "ayer", "05/03/2024x", "32/01/2024", "5/3/202"})
        EXPECT_FALSE(LeerFecha(QString::fromLatin1(malo)).isValid()) << malo;
}

// Typed numbers and roundings at an exact half come out the same whatever
// locale the C library holds: the program reads and writes its numbers
// without it.  Run under C and under Spanish (decimal comma), switched here.
TEST(Formatos, NumbersReadAndRoundTheSameUnderEveryLocale) {
    struct Tecleado { const char* texto; char dec, miles; double valor; };
    const Tecleado tecleados[] = {
        {"1,5", ',', '.', 1.5},       {"3,5", ',', '.', 3.5},        {"2,00", ',', '.', 2.0},
        {"1.5", ',', '.', 1.5},       {"0.125", ',', '.', 0.125},    {"1.234,5", ',', '.', 1234.5},
        {"-2,675", ',', '.', -2.675}, {"1,5E3", ',', '.', 1500.0},   {"1.5", '.', ',', 1.5},
        {"1,234.5", '.', ',', 1234.5}, {"-0.125", '.', ',', -0.125}, {"2.5e-3", '.', ',', 0.0025},
    };
    struct Mitad { double x; int d; double esperado; };
    // Some entries are exact ties in binary, such as 0.125 and 12.5; others, such as 1.005 and
    // 2.675, are stored slightly below the half. Both kinds must round away from zero, so -12.5
    // gives -13, where rounding to even would give -12.
    const Mitad mitades[] = {
        {2.675, 2, 2.68},   {0.125, 2, 0.13},   {1.45, 1, 1.5},     {12.5, 0, 13.0},
        {-2.675, 2, -2.68}, {-0.125, 2, -0.13}, {-1.45, 1, -1.5},   {-12.5, 0, -13.0},
        {1.005, 2, 1.01},   {0.5, 0, 1.0},      {5.19755, 4, 5.1976}, {1e-7 * 5, 6, 1e-6},
    };
    // A null second argument only asks for the current locale. The answer is copied into a string
    // because later setlocale calls may overwrite the buffer it points to.
    const std::string previo = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "es_VE.UTF-8"}) {
        // setlocale returns null and changes nothing when the machine lacks the locale, so this
        // test needs es_VE.UTF-8 installed. Without the check the second round would quietly
        // repeat the first under C.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (const Tecleado& t : tecleados) {
            double v = 42;
            EXPECT_TRUE(LeerNumeroTecleado(QString::fromLatin1(t.texto), v, QLatin1Char(t.dec), QLatin1Char(t.miles)))
                << locale << ": " << t.texto;
            EXPECT_EQ(v, t.valor) << locale << ": " << t.texto;
        }
        for (const Mitad& m : mitades) {
            EXPECT_EQ(RoundOrv(m.x, m.d), m.esperado) << locale << ": " << m.x << " a " << m.d;
            // Both rounding functions are held to the same table, so a change to one that makes
            // them disagree on a half shows up here.
            EXPECT_EQ(RoundOrvPorTexto(m.x, m.d), m.esperado) << locale << ": " << m.x << " a " << m.d;
        }
        // Under the Spanish locale the C library itself would write a decimal comma; the expected
        // text must come from the arguments alone and be the same in both rounds.
        EXPECT_EQ(FormatearNumero(2.675, 2, kComa, kPunto), QStringLiteral("2,68")) << locale;
        EXPECT_EQ(FormatearNumero(-12.5, 0, kComa, kPunto), QStringLiteral("-13")) << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, previo.c_str());
}
