// AnalisisRed.h — the results screen of a building water network.
//
// Shown modally by the main window's analysis command on the loaded
// project.  Loading runs the whole calculation chain and fills four grids,
// one per tab: pre-sizing (Spread4), fixture units (Spread1), equivalent
// lengths (Spread2), losses and pressures (Spread3).  Under the elevated-tank
// option a frame shows the tank height with two recalculation buttons.  The
// user changes assumed diameters (Spread4 column 7) and valve settings
// (Spread3 column 14) in place; each change goes at once into the project
// file and the dependent tables are recalculated.
//
// The calculation and the table contents are headless
// (building/analysis/tablas); this class holds the controls, the loading
// sequence and the event handlers.
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ui/TituloSeguido.h"

#include "building/analysis/tablas/ComandosAnalisis.h"

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace orv {

class OrvDouble;
class OrvTabN;
class OrvToolTip;
class Spread;

class AnalisisRed : public PantallaModal {
    Q_OBJECT
public:
    explicit AnalisisRed(QWidget* padre = nullptr);
    ~AnalisisRed() override;

    // ---- controls ----
    OrvTabN* Tab1;
    Spread* Spread4;   // tab 1, pre-sizing
    Spread* Spread1;   // tab 2, fixture units
    Spread* Spread2;   // tab 3, equivalent lengths
    Spread* Spread3;   // tab 4, losses and pressures
    QGroupBox* Frame3;
    QFrame* PanelT;
    QLabel* LSLabel1;
    OrvDouble* Double1;
    QPushButton* LSButton6;   // "Calcular Pérdidas"
    QPushButton* LSButton7;   // "Calcular la Altura"
    QFrame* Panel1;
    QPushButton* LSButton5;   // "Abrir"
    QPushButton* LSButton11;  // "Editar Datos"
    QPushButton* LSButton2;   // "Diámetros"
    QPushButton* LSButton8;   // "Listado"
    QPushButton* LSButton9;   // "Comentarios"
    QPushButton* LSButton4;   // "Exportar a Excel"
    QPushButton* LSButton3;   // "Reportes"
    QPushButton* LSButton1;   // "Retorno"
    QFrame* Panel2;
    QLabel* LSLabel2;
    QLabel* SSPanel1;
    OrvToolTip* Tip1;
    QFrame* Panel21;
    QGroupBox* OwlFrame1;
    QProgressBar* ProgressBar1;
    QLabel* LabelP;
    QPushButton* LSButton10;  // "Cancelar" of the export progress

    // ---- screen state ----
    std::uint8_t CargandoPantalla = 0;
    std::uint8_t PantallaActivada = 0;
    std::int16_t TabActual = 0;
    std::int32_t FilaValvulaEditada = 0;
    std::uint8_t SaltoColumnaFija = 0;
    Arreglo<std::int16_t> FilasPiezasRamal;      // rows of each branch in Spread1
    Arreglo<std::int16_t> FilasConexionesRamal;  // rows of each branch in Spread2

    // ---- public procedures ----
    void ConfigurarSpread();
    void ColoquePredimensionado();
    void Predimensionado_Asumido();
    void ColoqueUnidadesGasto();
    void ColoqueLongitudEquivalente();
    void ColoquePerdidasPresiones();
    void RefrescaPantalla();
    void ExportarPantallaExcel(const QString& archivo);
    void InicializarToolTips();

    // ---- commands (the buttons' click handlers) ----
    void Retorno();              // LSButton1
    void Diametros();            // LSButton2
    void Reportes();             // LSButton3
    void ExportarExcel();        // LSButton4
    void Abrir();                // LSButton5
    void CalcularPerdidas();     // LSButton6
    void CalcularAltura();       // LSButton7
    void Listado();              // LSButton8
    void Comentarios();          // LSButton9
    void EditarDatos();          // LSButton11
    void Tab1Click(int tab);

    // The grid of a tab (1..4); nullptr for another number.
    Spread* GridDeTab(int tab) const;
    // True while the grids show results of the project as it is in the file.
    bool AnalisisVigente() const { return vigente_; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int resultado) override;

private:
    void CreeControles();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void ConecteEventos();
    // The window's smallest size: every control of RefrescaPantalla whole.
    void FijeTamanoMinimo();
    void AnchoParaLasTablas();

    // Runs the chain and fills the four grids; on an error shows it and
    // leaves the grids empty.  Returns true on success.
    bool Analice();
    void VacieGrids();
    void MuestreTanque();
    // Buttons that need branches and results; without branches Diámetros,
    // Listado and Reportes are hidden (`ocultarSinRamales`) or disabled.
    void EstadoBotones(bool ocultarSinRamales);
    void DevuelvaFoco(int tab);
    void AvisoNoDisponible(const QString& encabezado);

    // grid events
    void AlCambiarValvula(int col, int fila);
    void AlCambiarDiametro(int col, int fila);
    void AlGanarFoco(Spread* grid);
    void AlPerderFoco(Spread* grid);

    bool vigente_ = false;
    TituloSeguido titulo_{*this, Proyecto().Archivo, FormaTitulo::Resultados};
};

// The results screen's caption for a project title.
QString TituloAnalisisRed(const QString& tituloArchivo);

}  // namespace orv
