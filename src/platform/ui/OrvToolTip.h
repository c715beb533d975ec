// OrvToolTip.h — the tool-tip control of a screen: tips with a bold title
// above their text, in the colours, size and style of the configuration.
//
// Controls are registered with AgregarHerramienta(control, texto, titulo).
// When the pointer rests on a registered control the tip shows in its own
// small window: below the control, centred on it when Centrado, otherwise
// at the pointer; style 0 is the traditional rectangle, style 1 the
// rounded balloon.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace orv {

class OrvToolTip : public QObject {
    Q_OBJECT
public:
    struct Registro {
        QPointer<QWidget> Control;
        QString Texto;
        QString Titulo;
        int Bandera = 0;
    };

    explicit OrvToolTip(QWidget* pantalla);
    ~OrvToolTip() override;

    bool Centrado = false;
    int Estilo = 1;                      // 0 traditional, 1 balloon
    QColor ColorLetra = Qt::black;
    QColor ColorFondo = QColor(0xFF, 0xFF, 0xEA);
    int TamanoLetra = 10;                // points

    void AgregarHerramienta(QWidget* control, const QString& texto, const QString& titulo, int bandera = 0);
    void LimpiarHerramientas();
    const std::vector<Registro>& Registros() const { return registros_; }
    const Registro* RegistroDe(const QWidget* control) const;

    // Shows the tip of a registered control now (as when the pointer rests on it).
    void Mostrar(QWidget* control, const QPoint& global);
    void Ocultar();
    QWidget* Ventana() const;   // the tip window, nullptr before the first tip

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<Registro> registros_;
    QPointer<QWidget> ventana_;
    QLabel* etiqueta_ = nullptr;
};

}  // namespace orv
