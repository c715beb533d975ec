// OrvNumero.cpp — number boxes bound to values, and the rule for typed numbers.
#include "OrvNumero.h"

#include "Dialogos.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

// Takes a number from text to bound variable and back. Typed text passes through RevisarTexto,
// which yields either a value or a refusal message; OrvNumeroBase keeps the accepted value, and
// the derived boxes copy it to their variable in Almacenar. Each user edit goes through AlEditar,
// which updates the value but leaves the text alone, while Confirmar ends the edit on Enter or
// loss of focus and rewrites the text. valorAnterior_ is the value both fall back to, so it moves
// only when a value is confirmed or set by the program.
MostradorAvisoNumero mostradorAviso = nullptr;

QString Citado(const QString& texto) { return TextoCitado(texto); }

// The rule of a box or cell.  `tecleado` is false for a text the program
// wrote itself (a box's own formatted value): that one is read as written,
// "1.500" as 1500 under a decimal comma, for the program never means 1,5 by it.
NumeroTecleado RevisarTexto(const QString& texto, double minimo, double maximo, int decimales, QChar separadorDecimal,
                       QChar separadorMiles, bool tecleado) {
    NumeroTecleado r;
    const QString anterior = QStringLiteral("\nSe Conserva el Valor Anterior.");
    double v = 0.0;
    QString motivo;
    bool ok = false;
    if (tecleado) {
        ok = LeerNumeroTecleado(texto, v, separadorDecimal, separadorMiles, &motivo);
    } else {
        ok = LeerNumero(texto, v, separadorDecimal, separadorMiles);
        // Only the program's own text gets this second reading with a point, and only where the
        // locale's decimal separator is another character.
        if (!ok && separadorDecimal != QLatin1Char('.')) ok = LeerNumero(texto, v, QLatin1Char('.'), QChar());
    }
    // A reason given by the reader goes out as it stands and leaves NoEsNumero false, so this test
    // has to precede the general "no es un Número" one.
    if (!motivo.isEmpty()) {
        r.Mensaje = motivo + anterior;
        return r;
    }
    if (!ok || !std::isfinite(v)) {
        r.NoEsNumero = true;
        r.Mensaje = Citado(texto) + QStringLiteral(" no es un Número.\nEl Separador Decimal es \"") +
                    QString(separadorDecimal) + QStringLiteral("\".") + anterior;
        return r;
    }
    if (v == 0.0) v = 0.0;   // no negative zero
    // A box of any decimals passes -1, so the limits in the message are then written with 0
    // decimals.
    const int d = std::max(decimales, 0);
    if (v < minimo || v > maximo) {
        r.Mensaje = QStringLiteral("El Número ") + Citado(texto) + QStringLiteral(" está Fuera de Rango:\nDebe estar entre ") +
                    FormatearNumero(minimo, d, separadorDecimal, separadorMiles) + QStringLiteral(" y ") +
                    FormatearNumero(maximo, d, separadorDecimal, separadorMiles) + QStringLiteral(".") + anterior;
        return r;
    }
    // The value is compared, not the digits typed: in a box of one decimal under a decimal comma,
    // "2,50" is 2.5 and passes, while "2,55" changes when rounded and is refused.
    if (decimales >= 0 && RoundOrv(v, decimales) != v) {
        r.Mensaje = QStringLiteral("El Número ") + Citado(texto) +
                    (decimales == 0 ? QStringLiteral(" debe ser Entero.")
                                    : QStringLiteral(" tiene más de %1 Decimal%2.")
                                          .arg(decimales)
                                          .arg(decimales == 1 ? QString() : QStringLiteral("es"))) +
                    anterior;
        return r;
    }
    r.Valido = true;
    r.Valor = v;
    return r;
}

}  // namespace

NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales,
                                     QChar separadorDecimal, QChar separadorMiles) {
    return RevisarTexto(texto, minimo, maximo, decimales, separadorDecimal, separadorMiles, true);
}

NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales) {
    const Entorno& e = ElEntorno();
    return RevisarNumeroTecleado(texto, minimo, maximo, decimales, e.SeparadorDecimal, e.SeparadorMiles);
}

// One pointer serves the whole program; installing nullptr brings back the plain message window.
void InstalarMostradorAvisoNumero(MostradorAvisoNumero mostrador) { mostradorAviso = mostrador; }

void AvisarNumeroRechazado(const QString& mensaje) {
    const QString encabezado = QStringLiteral("Error en el Número...");
    const QString titulo = QStringLiteral("Proyecto de Miravel");
    if (mostradorAviso) {
        mostradorAviso(mensaje, encabezado, titulo);
        return;
    }
    Pregunta p;
    p.Clase = ClaseDialogo::Mensaje;
    p.Texto = mensaje;
    p.Encabezado = encabezado;
    p.Titulo = titulo;
    p.Icono = 2;
    // The lambda borrows the local strings by reference, so it can only run while this call is
    // still in progress.
    Preguntar(p, [&] {
        QMessageBox caja(QMessageBox::Warning, titulo, mensaje, QMessageBox::Ok);
        caja.setText(encabezado);
        caja.setInformativeText(mensaje);
        caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
        caja.exec();
        Respuesta x;
        x.Aceptada = true;
        return x;
    });
}

// ---- the box ----

OrvNumeroBase::OrvNumeroBase(QWidget* padre, int decimales) : QLineEdit(padre), decimales_(qBound(-1, decimales, 10)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Written with setText because FijarValorNumero would call Almacenar, which is still pure
    // virtual while the base is being constructed.
    setText(Formatear(0.0, decimales_));
    // textEdited fires for the user's edits and not for setText, so the formatting done here never
    // comes back through AlEditar.
    connect(this, &QLineEdit::textEdited, this, &OrvNumeroBase::AlEditar);
}

void OrvNumeroBase::FijarDecimales(int d) {
    decimales_ = qBound(-1, d, 10);
    if (!vacia_) setText(Formatear(valor_, decimales_));
}

// Applies the rule for typed numbers over the full range of double with any decimals, so an
// ambiguous text also gives false. `valor` is left untouched on failure.
bool OrvNumeroBase::Interpretar(const QString& texto, double& valor) {
    if (texto.trimmed().isEmpty()) {
        valor = 0.0;
        return true;
    }
    const NumeroTecleado n = RevisarNumeroTecleado(texto, -std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::max(), -1);
    if (!n.Valido) return false;
    valor = n.Valor;
    return true;
}

QString OrvNumeroBase::Formatear(double v, int decimales, bool miles) {
    const Entorno& e = ElEntorno();
    if (!std::isfinite(v)) v = 0.0;
    // Below 0 decimals: the value as typed, in its shortest text.
    QString t = decimales < 0 ? QString::number(v, 'f', QLocale::FloatingPointShortest)
                              : QString::number(RoundOrv(v, decimales), 'f', decimales);
    // The sign comes off before grouping; otherwise -123456, seven characters with its sign, would
    // also get a separator right after the minus.
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    QString entero = t.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = t.section(QLatin1Char('.'), 1, 1);
    if (miles) {
        // Works from the right so that earlier positions stay valid: 1234567 is split at 4 and
        // then at 1, giving 1, 234 and 567.
        for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, e.SeparadorMiles);
    }
    QString r = (negativo ? QStringLiteral("-") : QString()) + entero;
    if (decimales > 0 || (decimales < 0 && !fraccion.isEmpty())) r += e.SeparadorDecimal + fraccion;
    return r;
}

// The value and the bound variable are both updated before Cambio goes out, so a slot reads the
// new value from either. Storing happens even without a change; the signal does not.
void OrvNumeroBase::Poner(double v) {
    const bool cambio = v != valor_;
    valor_ = v;
    Almacenar(v);
    if (cambio) emit Cambio(v);
}

// Bypasses Poner, so a value set by the program is stored in the bound variable without emitting
// Cambio. It also becomes the value that a refused edit returns to.
void OrvNumeroBase::FijarValorNumero(double v) {
    if (!std::isfinite(v)) v = 0.0;
    v = qBound(Minimo, v, Maximo);
    if (decimales_ == 0) v = std::round(v);
    valor_ = v;
    valorAnterior_ = v;
    vacia_ = false;
    Almacenar(v);
    setText(Formatear(v, decimales_));
}

void OrvNumeroBase::Vaciar() {
    FijarValorNumero(0.0);
    // Set after FijarValorNumero, which clears the flag.
    vacia_ = true;
    setText(QString());
}

NumeroTecleado OrvNumeroBase::Revisar(const QString& t) const {
    if (t.trimmed().isEmpty()) {   // an emptied box holds 0
        NumeroTecleado n;
        n.Valido = Minimo <= 0.0 && 0.0 <= Maximo;
        // When 0 lies outside the limits, reviewing "0" supplies the ordinary out-of-range message
        // for the blank box.
        if (!n.Valido) n = RevisarNumeroTecleado(QStringLiteral("0"), Minimo, Maximo, decimales_);
        return n;
    }
    // The box's own text, untouched since the program wrote it, is read as
    // written; only what the user typed meets the rule for typed numbers.
    const Entorno& e = ElEntorno();
    return RevisarTexto(t, Minimo, Maximo, decimales_, e.SeparadorDecimal, e.SeparadorMiles, isModified());
}

// Runs at each user edit, so a half-typed number must not disturb the user: the text stays and no
// message shows. In a box with Minimo 10 that held 50, typing 25 gives 50 after the "2" and 25
// after the "5".
void OrvNumeroBase::AlEditar(const QString& t) {
    vacia_ = false;
    const NumeroTecleado n = Revisar(t);
    Poner(n.Valido ? n.Valor : valorAnterior_);
}

bool OrvNumeroBase::Confirmar() {
    // The message can take the focus from the box and lead back here; the flag keeps that from
    // raising a second message.
    if (confirmando_) return true;
    // Without this exit, just passing through a box blanked by Vaciar would fill it with a
    // formatted 0.
    if (vacia_ && text().trimmed().isEmpty()) return true;   // emptied by the program, untouched
    const NumeroTecleado n = Revisar(text());
    if (n.Valido) {
        Poner(n.Valor);
        valorAnterior_ = n.Valor;
        // setText also clears the modified flag, so the formatted text is later read as the
        // program's own and "1.500" is not taken as ambiguous.
        setText(Formatear(n.Valor, decimales_));
        return true;
    }
    // Refused: the previous value comes back before the message shows, so
    // that the box holds a value of its own while the message is open.
    confirmando_ = true;
    Poner(valorAnterior_);
    setText(Formatear(valorAnterior_, decimales_));
    AvisarNumeroRechazado(n.Mensaje);
    confirmando_ = false;
    return false;
}

// The result of Confirmar is ignored here: a refusal restores the value but does not hold the
// focus.
void OrvNumeroBase::focusOutEvent(QFocusEvent* e) {
    // Another window taking the activation (a message box, another program)
    // does not end the edit; the next move of the focus or Enter does.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) Confirmar();
    QLineEdit::focusOutEvent(e);
}

void OrvNumeroBase::keyPressEvent(QKeyEvent* e) {
    // Confirmar runs only for Enter. When it refuses, the key never reaches QLineEdit, so
    // returnPressed is not emitted, and accepting the event keeps it from the parent widgets.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !Confirmar()) {
        e->accept();   // refused: Enter does nothing more
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Keeps the bare pointer, so the variable must outlive the binding; nullptr ends it and leaves the
// box's value as it was. Binding also writes back: a variable beyond Maximo is itself set to
// Maximo.
void OrvDouble::Vincular(double* variable) {
    variable_ = variable;
    if (variable_) FijarValorNumero(*variable_);
}

OrvLong::OrvLong(QWidget* padre) : OrvNumeroBase(padre, 0) {
    Minimo = std::numeric_limits<std::int32_t>::min();
    Maximo = std::numeric_limits<std::int32_t>::max();
}

// Limits the value before the cast, since converting an out-of-range double to an integer is
// undefined: 3000000000 gives 2147483647. The negated comparison also sends NaN to the lower end.
std::int32_t OrvLong::A32(double v) {
    if (!(v >= std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

void OrvLong::Vincular(std::int32_t* variable) {
    variable_ = variable;
    if (variable_) FijarValorNumero(*variable_);
}

}  // namespace orv
