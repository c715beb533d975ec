// Computos.h — the material take-off screen: fixtures, fittings, reducers
// and pipes of the current project, from its file as saved
// (building/analysis/ComputosMateriales.h), on four tabs.
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ui/TituloSeguido.h"

#include "building/analysis/ComputosMateriales.h"

#include <QDialog>

#include <functional>
#include "platform/ui/Pantalla.h"

class QPushButton;

namespace orv {

class OrvTabN;
class OrvToolTip;
class Spread;

class Computos : public PantallaModal {
    Q_OBJECT
public:
    explicit Computos(QWidget* padre = nullptr);

    OrvTabN* Tab1;
    Spread* Spread1;   // fixtures
    Spread* Spread2;   // fittings
    Spread* Spread3;   // reducers
    Spread* Spread4;   // pipes
    QWidget* LSPanel1;
    QPushButton* LSButton1;   // Retorno
    QPushButton* LSButton2;   // Reportes
    QPushButton* LSButton5;   // Abrir
    OrvToolTip* Tip1;

    int TabMostrado = 1;
    // The lists of the project listed, read once per project.
    ComputosProyecto Datos;
    // Rewrites the main window's caption after "Abrir" (set by the opener).
    std::function<void()> TituloPrincipal;

    void ConfigurarSpread();
    void CalculeComputosPiezas();
    void CalculeComputosConexiones();
    void CalculeComputosReducciones();
    void CalculeComputosTuberias();
    void AbrirProyecto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Llene(Spread* s, const std::vector<FilaComputo>& filas, bool longitud);
    // Names the project once "Abrir" opened one.
    TituloSeguido titulo_{*this, Proyecto().Archivo, FormaTitulo::Computos};
};

// The main window's "TanqueHidroneumatico" and "ComputosRed", and the
// results screen's "Listado".
void RegistreComandosTanqueComputos();

}  // namespace orv
