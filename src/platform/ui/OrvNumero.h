// OrvNumero.h — number boxes bound to values: OrvDouble (decimals) and
// OrvLong (whole numbers).
//
// The box shows its value with the locale's separators read at start-up
// (Entorno::SeparadorDecimal / SeparadorMiles).  Every change the user makes
// is stored at once into the bound variable (Vincular) and announced with
// Cambio().  Text that is not a number, or lies outside Minimo..Maximo,
// never reaches the variable: it keeps the last good value, and the box
// shows that value again when it loses the focus.  NaN and infinities are
// refused.
#pragma once

#include <QLineEdit>

#include <cstdint>

namespace orv {

class OrvNumeroBase : public QLineEdit {
    Q_OBJECT
public:
    explicit OrvNumeroBase(QWidget* padre, int decimales);

    double Minimo = -9999999999.99;
    double Maximo = 9999999999.99;
    int Decimales() const { return decimales_; }
    void FijarDecimales(int d);

    double ValorNumero() const { return valor_; }
    // Sets the value from the program (clamped; shown formatted).
    void FijarValorNumero(double v);

    // Parses a text written with the program's separators; false when it is
    // no finite number.  Thousands separators are ignored.
    static bool Interpretar(const QString& texto, double& valor);
    // "#,##0.00"-style text of a value with the program's separators.
    static QString Formatear(double v, int decimales, bool miles = true);

signals:
    void Cambio(double valor);

protected:
    virtual void Almacenar(double v) = 0;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void AlEditar(const QString& t);
    int decimales_;
    double valor_ = 0.0;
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
    std::int32_t Valor() const { return static_cast<std::int32_t>(ValorNumero()); }
    void FijarValor(std::int32_t v) { FijarValorNumero(v); }

protected:
    void Almacenar(double v) override { if (variable_) *variable_ = static_cast<std::int32_t>(v); }

private:
    std::int32_t* variable_ = nullptr;
};

}  // namespace orv
