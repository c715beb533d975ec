// OrvNumero.h — number boxes bound to values: OrvDouble (decimals) and
// OrvLong (whole numbers), and the one rule by which a typed number is
// taken or refused, shared with the grid's number cells.
//
// The box shows its value with the locale's separators read at start-up
// (Entorno::SeparadorDecimal / SeparadorMiles).  While the user types, the
// bound variable (Vincular) holds the value of the text when the text is a
// value of the box, and otherwise the value the box had before the edit;
// every change is announced with Cambio().  The edit ends with Enter or
// when the box loses the focus: a text that is not a value of the box (not
// a number, outside Minimo..Maximo, more decimals than the box shows) is
// refused with a message and the previous value comes back.  A box never
// turns one number into another.  NaN and infinities are refused.
#pragma once

#include <QLineEdit>

#include <cstdint>

namespace orv {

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
// message that shows both.  An empty text is not a number here: callers
// decide what it means.
NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales,
                                     QChar separadorDecimal, QChar separadorMiles);
// The same with the locale's separators.
NumeroTecleado RevisarNumeroTecleado(const QString& texto, double minimo, double maximo, int decimales);

// Tells the user that a typed number was refused (the program's message
// box, through the dialog seam; heading "Error en el Número...").
void AvisarNumeroRechazado(const QString& mensaje);

// How the refusal is shown.  The program's message box installs itself
// here; until then a plain message window is used (also through the seam).
using MostradorAvisoNumero = void (*)(const QString& mensaje, const QString& encabezado, const QString& titulo);
void InstalarMostradorAvisoNumero(MostradorAvisoNumero mostrador);

class OrvNumeroBase : public QLineEdit {
    Q_OBJECT
public:
    // `decimales` below 0: a box of any decimals, which shows its value as
    // typed (coordinates, whose decimals are the survey's).
    explicit OrvNumeroBase(QWidget* padre, int decimales);

    double Minimo = -9999999999.99;
    double Maximo = 9999999999.99;
    int Decimales() const { return decimales_; }
    void FijarDecimales(int d);

    double ValorNumero() const { return valor_; }
    // Sets the value from the program (clamped; shown formatted).
    void FijarValorNumero(double v);
    // Shows nothing: there is no value to show.  The value is 0.
    void Vaciar();
    bool Vacia() const { return vacia_; }

    // Ends the edit: takes the typed text, or refuses it with the message
    // and brings the previous value back.  False when refused.
    bool Confirmar();

    // Parses a text written with the program's separators; false when it is
    // no finite number.  An empty text reads as 0.
    static bool Interpretar(const QString& texto, double& valor);
    // "#,##0.00"-style text of a value with the program's separators;
    // decimales below 0: the value's shortest text, with its separators.
    static QString Formatear(double v, int decimales, bool miles = true);

signals:
    void Cambio(double valor);

protected:
    virtual void Almacenar(double v) = 0;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AlEditar(const QString& t);
    void Poner(double v);   // the value, stored and announced; the text is left as it is
    NumeroTecleado Revisar(const QString& t) const;
    int decimales_;
    double valor_ = 0.0;
    double valorAnterior_ = 0.0;   // the value before the edit in course
    bool vacia_ = false;
    bool confirmando_ = false;
};

class OrvDouble : public OrvNumeroBase {
    Q_OBJECT
public:
    explicit OrvDouble(QWidget* padre = nullptr, int decimales = 2) : OrvNumeroBase(padre, decimales) {}
    void Vincular(double* variable);   // the box takes the variable's value
    double Valor() const { return ValorNumero(); }
    void FijarValor(double v) { FijarValorNumero(v); }

protected:
    void Almacenar(double v) override { if (variable_) *variable_ = v; }

private:
    double* variable_ = nullptr;
};

class OrvLong : public OrvNumeroBase {
    Q_OBJECT
public:
    explicit OrvLong(QWidget* padre = nullptr);
    void Vincular(std::int32_t* variable);
    // The value as a 32-bit number (a box whose limits reach beyond gives
    // the nearest end; ValorNumero holds the exact value).
    std::int32_t Valor() const { return A32(ValorNumero()); }
    void FijarValor(std::int32_t v) { FijarValorNumero(v); }

protected:
    void Almacenar(double v) override { if (variable_) *variable_ = A32(v); }

private:
    static std::int32_t A32(double v);
    std::int32_t* variable_ = nullptr;
};

}  // namespace orv
