// OrvNumero.cpp — number boxes bound to values.
#include "OrvNumero.h"

#include "platform/Entorno.h"
#include "platform/RoundOrv.h"

#include <cmath>
#include <limits>

namespace orv {

OrvNumeroBase::OrvNumeroBase(QWidget* padre, int decimales) : QLineEdit(padre), decimales_(qBound(0, decimales, 10)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(Formatear(0.0, decimales_));
    connect(this, &QLineEdit::textEdited, this, &OrvNumeroBase::AlEditar);
}

void OrvNumeroBase::FijarDecimales(int d) {
    decimales_ = qBound(0, d, 10);
    setText(Formatear(valor_, decimales_));
}

bool OrvNumeroBase::Interpretar(const QString& texto, double& valor) {
    const Entorno& e = ElEntorno();
    QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = 0.0;
        return true;
    }
    if (e.SeparadorMiles != e.SeparadorDecimal) t.remove(e.SeparadorMiles);
    t.replace(e.SeparadorDecimal, QLatin1Char('.'));
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+'))) return false;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

QString OrvNumeroBase::Formatear(double v, int decimales, bool miles) {
    const Entorno& e = ElEntorno();
    if (!std::isfinite(v)) v = 0.0;
    QString t = QString::number(RoundOrv(v, decimales), 'f', decimales);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    QString entero = t.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = t.section(QLatin1Char('.'), 1, 1);
    if (miles) {
        for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, e.SeparadorMiles);
    }
    QString r = (negativo ? QStringLiteral("-") : QString()) + entero;
    if (decimales > 0) r += e.SeparadorDecimal + fraccion;
    return r;
}

void OrvNumeroBase::FijarValorNumero(double v) {
    if (!std::isfinite(v)) v = 0.0;
    v = qBound(Minimo, v, Maximo);
    if (decimales_ == 0) v = std::round(v);
    valor_ = v;
    Almacenar(v);
    setText(Formatear(v, decimales_));
}

void OrvNumeroBase::AlEditar(const QString& t) {
    double v = 0.0;
    if (!Interpretar(t, v)) return;
    if (v < Minimo || v > Maximo) return;
    if (decimales_ == 0) v = std::trunc(v);
    valor_ = v;
    Almacenar(v);
    emit Cambio(v);
}

void OrvNumeroBase::focusOutEvent(QFocusEvent* e) {
    setText(Formatear(valor_, decimales_));
    QLineEdit::focusOutEvent(e);
}

void OrvDouble::Vincular(double* variable) {
    variable_ = variable;
    if (variable_) FijarValorNumero(*variable_);
}

OrvLong::OrvLong(QWidget* padre) : OrvNumeroBase(padre, 0) {
    Minimo = std::numeric_limits<std::int32_t>::min();
    Maximo = std::numeric_limits<std::int32_t>::max();
}

void OrvLong::Vincular(std::int32_t* variable) {
    variable_ = variable;
    if (variable_) FijarValorNumero(*variable_);
}

}  // namespace orv
