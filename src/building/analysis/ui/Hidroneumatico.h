// Hidroneumatico.h — the screens of the hydropneumatic tank: its data
// (Hidroneumatico), the Peerless factor table (Peerlees) and the sizing
// results (ResultadosHidro).  The calculation is headless, in
// building/analysis/TanqueHidroneumatico.h; these screens only show it.
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ui/TituloSeguido.h"

#include "building/analysis/TanqueHidroneumatico.h"

#include <QDialog>

#include <functional>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvDouble;
class OrvLong;
class OrvToolTip;
class Spread;

class Hidroneumatico : public PantallaModal {
    Q_OBJECT
public:
    explicit Hidroneumatico(QWidget* padre = nullptr);

    QRadioButton* Option1;   // method 1
    QRadioButton* Option2;   // method 2
    QRadioButton* Option3;   // method 3
    QRadioButton* Option4;   // vertical tank
    QRadioButton* Option5;   // horizontal tank
    OrvDouble* sidbEdit1;    // maximum probable flow (l/s)
    OrvLong* sidbEdit2;      // percentage
    OrvDouble* sidbEdit3;    // daily allowance (l/day)
    OrvLong* silgEdit1;      // number of fixtures
    OrvDouble* sidbEdit4;    // Peerless factor
    OrvDouble* sidbEdit5;    // minimum pressure (m)
    OrvDouble* sidbEdit6;    // maximum pressure (m)
    OrvDouble* sidbEdit7;    // starts per hour
    OrvDouble* sidbEdit8;    // suction height (m)
    QLabel* Label5;
    QLabel* Label8;
    QPushButton* LSButton5;  // Abrir
    QPushButton* LSButton2;  // Calcular
    QPushButton* LSButton3;  // Tabla de Peerles
    QPushButton* LSButton1;  // Retorno
    OrvToolTip* Tip1;

    // Rewrites the main window's caption after "Abrir" (set by the command).
    std::function<void()> TituloPrincipal;

    void Calcular();           // LSButton2
    void TablaPeerles();       // LSButton3
    void AbrirProyecto();      // LSButton5
    void MetodoSeleccionado(int metodo);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The project's flow, fixtures and pressures: the pre-fill, or those
    // the user typed for this project; what is not known stays empty.
    PrellenadoHecho ValoresDelProyecto();
    PrellenadoHecho Prellenado();
    void Muestre(const PrellenadoHecho& hecho);   // every box from the shared values
    void ValoresIniciales();   // method 1, 50 %, 6, 3 m, vertical
    // Names the project once "Abrir" opened one.
    TituloSeguido titulo_{*this, Proyecto().Archivo, FormaTitulo::ResultadosAbierto};
};

class Peerlees : public PantallaModal {
    Q_OBJECT
public:
    // `destino`: the factor box of the tank screen that "Capturar" fills.
    explicit Peerlees(OrvDouble* destino, QWidget* padre = nullptr);

    Spread* Spread1;
    QPushButton* LSButton2;   // Capturar Factor Consumo
    QPushButton* LSButton1;   // Retorno
    OrvToolTip* Tip1;

    void Capturar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    OrvDouble* destino_;
};

class ResultadosHidro : public PantallaModal {
    Q_OBJECT
public:
    explicit ResultadosHidro(QWidget* padre = nullptr);

    QGroupBox* LSFrame3;
    QLabel* LS1;
    QLabel* LS2;
    QLabel* LS3;
    QLabel* LS4;
    QLabel* LS5;
    QLabel* LS6;
    QLabel* LS7;
    QLabel* LS8;
    QLabel* LS9;
    QLabel* LS10;
    QPushButton* LSButton8;   // Imprimir
    QPushButton* LSButton1;   // Retorno
    OrvToolTip* Tip1;

    ResultadoHidro Resultado;
    EstadoAnalisis Estado;    // the sizing's verdict

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace orv
