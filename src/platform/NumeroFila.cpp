// NumeroFila.cpp — the Numero of a row of a numbered table, read and checked.
#include "NumeroFila.h"

#include "Entorno.h"
#include "Textos.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {

namespace {

// Every whole number up to this magnitude is exact in a double.
constexpr long long kMaximoNumero = 9007199254740992LL;   // 2^53

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool LeerTexto(const QString& t, long long& n) {
    qsizetype a = 0, b = t.size();
    while (a < b && EsBlanco(t[a])) ++a;
    while (b > a && EsBlanco(t[b - 1])) --b;
    qsizetype p = a;
    bool negativo = false;
    if (p < b && (t[p] == QLatin1Char('+') || t[p] == QLatin1Char('-'))) negativo = t[p++] == QLatin1Char('-');
    const qsizetype digitos = p;
    while (p < b && t[p] >= QLatin1Char('0') && t[p] <= QLatin1Char('9')) ++p;
    if (p == digitos) return false;
    const QByteArray cifras = t.mid(digitos, p - digitos).toLatin1();
    if (p < b) {
        if (t[p] != QLatin1Char('.')) return false;
        for (++p; p < b; ++p)
            if (t[p] != QLatin1Char('0')) return false;
    }
    long long v = 0;
    const auto [fin, ec] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), v);
    if (ec != std::errc() || fin != cifras.data() + cifras.size() || v > kMaximoNumero) return false;
    n = negativo ? -v : v;
    return true;
}

QString ComoSeMuestra(const Valor& v) {
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(datos binarios)");
    QString t;
    if (v.typeId() == QMetaType::Double)
        t = QLocale::c().toString(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), ElEntorno().SeparadorDecimal);
    else
        t = v.toString();
    return CeldaCitada(t);
}

}  // namespace

bool LeerNumeroFila(const Valor& v, NumeroFila& numero) {
    numero = NumeroFila{};
    if (EsNulo(v)) return true;
    long long n = 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        n = v.toLongLong();
        if (n < -kMaximoNumero || n > kMaximoNumero) return false;
        break;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > static_cast<double>(kMaximoNumero)) return false;
        n = static_cast<long long>(d);
        break;
    }
    case QMetaType::QString:
        if (!LeerTexto(v.toString(), n)) return false;
        break;
    default:
        return false;
    }
    numero.ConNumero = true;
    numero.Numero = n;
    return true;
}

bool LeerNumeroFila(const Sentencia& q, int columna, NumeroFila& numero) {
    if (double d; columna >= 0 && q.EsNumero(columna, d)) {
        // Below 2^53 an integer cell is exact as a double, and a real
        // cell is taken when it has no fraction: the rule above.
        if (std::fabs(d) < static_cast<double>(kMaximoNumero) && d == std::floor(d)) {
            numero.ConNumero = true;
            numero.Numero = static_cast<long long>(d);
            return true;
        }
    }
    return LeerNumeroFila(columna >= 0 ? q.Columna(columna) : Valor(), numero);
}

std::vector<int> OrdenDeFilas(const std::vector<NumeroFila>& claves) {
    std::vector<int> orden(claves.size());
    for (std::size_t r = 0; r < orden.size(); ++r) orden[r] = static_cast<int>(r);
    // Rows written in the order of their numbers (as the program writes
    // them) are in order already.
    if (std::is_sorted(claves.begin(), claves.end(), NumeroAntes)) return orden;
    std::stable_sort(orden.begin(), orden.end(), [&claves](int a, int b) {
        return NumeroAntes(claves[static_cast<std::size_t>(a)], claves[static_cast<std::size_t>(b)]);
    });
    return orden;
}

bool NumeroAntes(const NumeroFila& x, const NumeroFila& y) {
    if (x.ConNumero != y.ConNumero) return !x.ConNumero;
    return x.ConNumero && x.Numero < y.Numero;
}

QString ExpresionNumeroFila(const QString& columna) {
    // A text the rule takes is digits with a sign, zero decimals and spaces
    // or tabs around: the engine's own conversion reads it to the same whole
    // number once the blanks are gone.
    return QStringLiteral("(CASE typeof(%1) WHEN 'text' THEN CAST(TRIM(%1, ' ' || char(9)) AS NUMERIC) "
                          "WHEN 'real' THEN CAST(%1 AS INTEGER) ELSE %1 END)")
        .arg(columna);
}

QString SinIdentificadorDeFilas(const QString& tabla) {
    return QStringLiteral("La Tabla %1 no tiene Identificador de Filas.").arg(tabla);
}

QString NumeroNoEnteroEn(const QString& quien, const Valor& celda) {
    return quien + QStringLiteral(" tiene un valor que no es un número entero:\nNúmero = ") + ComoSeMuestra(celda);
}

QString ColumnaIdFila(Conexion& c, const QString& tabla) {
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT * FROM ") + Citar(tabla)))
        return QString();
    for (const char* nombre : {"rowid", "_rowid_", "oid"}) {
        const QString n = QLatin1String(nombre);
        if (q.IndiceColumna(n) >= 0) continue;
        Sentencia id;
        if (id.Preparar(c, QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(n, Citar(tabla))))
            return n;
        return QString();   // a table without row ids
    }
    return QString();
}

}  // namespace orv
