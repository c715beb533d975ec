#include "Formatos.h"

#include <vector>

#include "Entorno.h"
#include "RoundOrv.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace orv {

namespace {

bool EsBlanco(QChar c) {
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007);
}

// A thousands separator of the locale that is a kind of blank also matches
// the other blanks users type (plain space, no-break space).
bool EsSeparadorMiles(QChar c, QChar miles) {
    if (c == miles) return true;
    return EsBlanco(miles) && EsBlanco(c);
}

}  // namespace

QString FormatearNumero(double valor, int decimales, QChar separadorDecimal,
                        QChar separadorMiles, bool agrupar) {
    if (!std::isfinite(valor)) return QString();
    if (decimales < 0) decimales = 0;
    if (decimales > 15) decimales = 15;
    const double r = RoundOrv(valor, decimales);
    QString t = QString::number(std::fabs(r), 'f', decimales);
    const bool negativo = r < 0.0;
    const int punto = t.indexOf(QLatin1Char('.'));
    QString entera = punto >= 0 ? t.left(punto) : t;
    const QString fraccion = punto >= 0 ? t.mid(punto + 1) : QString();
    if (agrupar && separadorMiles != separadorDecimal && !separadorMiles.isNull()) {
        QString g;
        const int n = entera.size();
        for (int i = 0; i < n; ++i) {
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

QString FormatearPatron(double valor, const QString& patron, QChar separadorDecimal,
                        QChar separadorMiles) {
    static const QRegularExpression re(QStringLiteral("^([#,]*)0+(?:\\.(0+))?$"));
    const QRegularExpressionMatch m = re.match(patron.trimmed());
    if (!m.hasMatch()) return FormatearNumero(valor, 2, separadorDecimal, separadorMiles, true);
    const bool agrupar = m.captured(1).contains(QLatin1Char(','));
    const int decimales = static_cast<int>(m.captured(2).size());
    return FormatearNumero(valor, decimales, separadorDecimal, separadorMiles, agrupar);
}

QString FormatearPatron(double valor, const QString& patron) {
    const Entorno& e = ElEntorno();
    return FormatearPatron(valor, patron, e.SeparadorDecimal, e.SeparadorMiles);
}

bool LeerNumero(const QString& texto, double& valor, QChar separadorDecimal,
                QChar separadorMiles) {
    // Trim every kind of blank at both ends.
    int a = 0, z = static_cast<int>(texto.size());
    while (a < z && EsBlanco(texto[a])) ++a;
    while (z > a && EsBlanco(texto[z - 1])) --z;
    if (a >= z) return false;
    const bool hayMiles = !separadorMiles.isNull() && separadorMiles != separadorDecimal;

    std::string limpio;   // "C" form for strtod: [-]digits[.digits][e[-]digits]
    int i = a;
    if (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')) {
        if (texto[i] == QLatin1Char('-')) limpio += '-';
        ++i;
    }
    // integer part, with optional grouping
    int digitosEnteros = 0, grupo = 0;
    bool agrupado = false;
    const bool empiezaConCero = i < z && texto[i] == QLatin1Char('0');
    while (i < z) {
        const QChar c = texto[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            limpio += static_cast<char>(c.unicode());
            ++digitosEnteros;
            ++grupo;
            if (agrupado && grupo > 3) return false;
            ++i;
        } else if (hayMiles && EsSeparadorMiles(c, separadorMiles) && c != separadorDecimal) {
            // first group 1..3 digits, every later group exactly 3
            if (digitosEnteros == 0) return false;
            if (!agrupado && grupo > 3) return false;
            if (empiezaConCero) return false;   // "0.125" is no thousands group
            if (agrupado && grupo != 3) return false;
            agrupado = true;
            grupo = 0;
            ++i;
        } else {
            break;
        }
    }
    if (agrupado && grupo != 3) return false;
    int digitosFraccion = 0;
    if (i < z && texto[i] == separadorDecimal) {
        limpio += '.';
        ++i;
        while (i < z && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9')) {
            limpio += static_cast<char>(texto[i].unicode());
            ++digitosFraccion;
            ++i;
        }
    }
    if (digitosEnteros == 0 && digitosFraccion == 0) return false;
    if (i < z && (texto[i] == QLatin1Char('e') || texto[i] == QLatin1Char('E'))) {
        limpio += 'e';
        ++i;
        if (i < z && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-'))) {
            if (texto[i] == QLatin1Char('-')) limpio += '-';
            ++i;
        }
        int digitosExp = 0;
        while (i < z && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9')) {
            limpio += static_cast<char>(texto[i].unicode());
            ++digitosExp;
            ++i;
        }
        if (digitosExp == 0) return false;
    }
    if (i != z) return false;
    char* fin = nullptr;
    const double v = std::strtod(limpio.c_str(), &fin);
    if (!fin || *fin != '\0' || !std::isfinite(v)) return false;
    valor = v == 0.0 ? 0.0 : v;   // no negative zero
    return true;
}

bool LeerNumero(const QString& texto, double& valor) {
    const Entorno& e = ElEntorno();
    return LeerNumero(texto, valor, e.SeparadorDecimal, e.SeparadorMiles);
}

QString TextoCitado(const QString& texto) {
    const QString t = texto.trimmed();
    return QStringLiteral("\"") + (t.size() > 40 ? t.left(37) + QStringLiteral("...") : t) + QStringLiteral("\"");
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

QString FormaDecimal(const QString& t, QChar decimal, QChar miles) {
    QString r = t;
    const int punto = static_cast<int>(r.indexOf(miles));
    r[punto] = decimal;
    int finFraccion = punto + 1;
    while (finFraccion < r.size() && r[finFraccion].isDigit()) ++finFraccion;
    int corte = finFraccion;
    while (corte > punto + 1 && r[corte - 1] == QLatin1Char('0')) --corte;
    if (corte == punto + 1) --corte;   // nothing left after the separator
    r.remove(corte, finFraccion - corte);
    return r;
}

QString NombreSeparador(QChar c) {
    return c == QLatin1Char('.') ? QStringLiteral("el Punto") : QStringLiteral("la Coma");
}

}  // namespace

bool LeerNumeroTecleado(const QString& texto, double& valor, QChar separadorDecimal,
                        QChar separadorMiles, QString* motivo) {
    if (motivo) motivo->clear();
    // Only a point or a comma is read as a decimal point by anyone; a blank
    // or an apostrophe that groups thousands leaves no doubt.
    const bool separadorDudoso = (separadorMiles == QLatin1Char('.') || separadorMiles == QLatin1Char(',')) &&
                                 separadorMiles != separadorDecimal;
    double agrupado = 0.0, decimal = 0.0;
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
        return false;
    }
    double v = 0.0;
    bool ok = LeerNumero(texto, v, separadorDecimal, separadorMiles);
    if (!ok && separadorDecimal != QLatin1Char('.')) ok = LeerNumero(texto, v, QLatin1Char('.'), QChar());
    if (!ok) return false;
    valor = v;
    return true;
}

bool LeerNumeroTecleado(const QString& texto, double& valor, QString* motivo) {
    const Entorno& e = ElEntorno();
    return LeerNumeroTecleado(texto, valor, e.SeparadorDecimal, e.SeparadorMiles, motivo);
}

bool LeerEntero(const QString& texto, std::int64_t& valor, std::int64_t minimo,
                std::int64_t maximo, QChar separadorDecimal, QChar separadorMiles) {
    double v = 0.0;
    if (!LeerNumero(texto, v, separadorDecimal, separadorMiles)) return false;
    if (v != std::floor(v)) return false;
    // 2^63 is exactly representable; anything at or beyond it cannot be held.
    if (v >= 9223372036854775808.0 || v < -9223372036854775808.0) return false;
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

QString MensajeFueraDeRango(const QString& campo, std::int64_t minimo, std::int64_t maximo) {
    return campo + QStringLiteral(" debe estar entre ") + QString::number(minimo) + QStringLiteral(" y ") +
           QString::number(maximo) + QStringLiteral("...");
}

EnteroLeido LeerEnteroAcotado(const QString& texto, std::int64_t minimo, std::int64_t maximo,
                              const QString& campo, QChar separadorDecimal, QChar separadorMiles) {
    EnteroLeido r;
    double v = 0.0;
    if (!LeerNumero(texto, v, separadorDecimal, separadorMiles) || v != std::floor(v)) {
        r.mensaje = campo + QStringLiteral(" debe ser un Número Entero...");
        return r;
    }
    r.numero = true;
    // Beyond 64 bits the number is still out of range, never wrapped.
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
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:[ T]+\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp]\\.?\\s*[Mm]\\.?)?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch()) return QDate();
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(3).toInt();
    int anio = m.captured(4).toInt();
    if (m.captured(4).size() == 2) anio += anio < 30 ? 2000 : 1900;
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
        if (mayuscula == QChar(0x00D1)) {   // Ñ
            pesos.push_back(static_cast<char32_t>(u'N') * 2 + 1);
            continue;
        }
        QChar base = mayuscula;
        if (mayuscula.decompositionTag() == QChar::Canonical) base = mayuscula.decomposition().at(0);
        pesos.push_back(static_cast<char32_t>(base.unicode()) * 2);
    }
    return pesos;
}

}  // namespace

bool AntesEnEspanol(const QString& a, const QString& b) {
    const std::vector<char32_t> pa = PesosEspanol(a), pb = PesosEspanol(b);
    if (pa != pb) return pa < pb;
    const int acentos = QString::compare(a.toUpper(), b.toUpper());
    if (acentos != 0) return acentos < 0;
    return QString::compare(a, b) < 0;
}

}  // namespace orv
