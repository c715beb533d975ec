// DatosRamales.h — the data screen of a building project: the general data
// on tab 1 and the branch table on tab 2.
//
// Every control edits one variable of the project model (Proyecto()) at
// once and raises ProyectoModificado; the file is rewritten only by Salvar
// or by "Sí" to the save question.  The opener has reset the model and, for
// an existing file, loaded it and opened Archivo.Base(); Entrada().
// EdicionDesdeAnalisis is 1 exactly when the results screen opens it.
//
// Split over three sources: DatosRamales.cpp (controls, layout, tabs,
// opening and closing), DatosRamalesGenerales.cpp (general data, Salvar,
// Abrir) and DatosRamalesTabla.cpp (branch grid, branch count, search,
// insert/delete, node checks, the branch-tab buttons).
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ui/TituloSeguido.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class OrvDouble;
class OrvLong;
class OrvTabN;
class OrvToolTip;
class Spread;
class DatosRamales;
class VistaPiezasRamal;

// The fixtures and the fittings screens of Entrada().RamalActual, shown
// modally over the data screen (PiezasRamales.cpp, ConexionesRamales.cpp).
void MostrarPiezasRamales(DatosRamales& datos);
void MostrarConexionesRamales(DatosRamales& datos);

// The screens reached from the branch tab that other parts of the program
// provide.  Unset hooks leave their buttons without effect.
struct PantallasRamales {
    std::function<void(DatosRamales&)> Piezas = MostrarPiezasRamales;           // fixtures of Entrada().RamalActual
    std::function<void(DatosRamales&)> Conexiones = MostrarConexionesRamales;   // fittings of Entrada().RamalActual
    std::function<void(DatosRamales&)> Diseno;       // design option of ticked branches
    std::function<void(DatosRamales&)> Longitudes;   // branch lengths from coordinates
    std::function<void(DatosRamales&)> Reportes;     // project data report (kind 5)
};
PantallasRamales& PantallasDeRamales();

class DatosRamales : public PantallaModal {
    Q_OBJECT
public:
    explicit DatosRamales(QWidget* padre = nullptr);
    ~DatosRamales() override;

    // ---- tab strip, frames and panels ----
    OrvTabN* Tab1;
    QGroupBox* Frame1;   // "Datos Generales del Proyecto"
    QGroupBox* Frame2;   // "Datos Generales de los Ramales"
    QWidget* Panel1;     // button bar
    QWidget* Panel2;     // navigation

    // ---- general data (tab 1) ----
    QLineEdit* Text1;    // Proyecto
    QLineEdit* Text2;    // Calculista
    QLineEdit* Text3;    // Cliente
    QLineEdit* Text4;    // Comentario
    QDateEdit* Date1;
    QPushButton* Fecha;  // calendar button
    QGroupBox* FrameUso;
    QRadioButton* LSOption1;
    QRadioButton* LSOption2;
    QRadioButton* LSOption3;
    QRadioButton* LSOption4;
    QGroupBox* FramePresion;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    OrvDouble* Double1;
    OrvDouble* Double2;
    OrvDouble* Double3;
    QLabel* LabelP1;
    QLabel* LabelP2;
    QLabel* LabelP3;
    QGroupBox* FramePredimensionado;
    OrvDouble* Double4;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QCheckBox* Check1;
    QGroupBox* FramePerdidas;
    QRadioButton* Option8;
    QRadioButton* Option9;
    QRadioButton* Option7;
    OrvLong* Long1;
    QLabel* LSLabel2;
    QGroupBox* FramePresionMaxima;
    QCheckBox* Check2;
    OrvDouble* Double5;

    // ---- branch table (tab 2) ----
    OrvLong* Long2;          // "Número de Ramales:"
    QPushButton* LRamal;     // "Ramal ( n )": search
    Spread* Spread1;
    Spread* DMat;            // preview grid of the active branch
    VistaPiezasRamal* Vista = nullptr;   // its filling, docking and pop-up
    QPushButton* LSButton3;  // Piezas Sanitarias
    QPushButton* LSButton4;  // Conexiones
    QPushButton* LSButton6;  // Cotas Piso
    QPushButton* LSButton7;  // Diseño

    // ---- button bar and navigation ----
    QPushButton* LSButton2;   // Salvar
    QPushButton* LSButton8;   // Reportes
    QPushButton* LSButton1;   // Retorno
    QPushButton* OrvButton1;  // Longitudes
    QPushButton* LSButton5;   // Abrir
    QPushButton* LSButton11;  // Crear
    QPushButton* LSButton10;  // Eliminar
    QPushButton* LSButton9;   // Compatiblidad
    QPushButton* Posterior;   // Anterior
    QPushButton* Siguiente;
    QCheckBox* Check5;        // Gráficos
    OrvToolTip* Tip1;

    // ---- screen state ----
    std::uint8_t ErrorNodos = 0;
    std::uint8_t ErrorNumeracion = 0;
    std::uint8_t CambioNumeroRamales = 0;

    // ---- public procedures ----
    void ConfigurarSpread();
    void ColoquePantalla();
    void VerificaNodos();
    void NumeracionNodos();
    void ColoqueNPiezas();
    void ColoqueNConexiones();
    void ColoqueRamales();
    void ImprimirDatos();
    void EliminarRamal(int& fila);
    void InsertarRamal(int& fila);
    void ColoquePiezasTemp(int ramal);    // fills the preview only
    void RedimensioneVariables();
    void InicializarToolTips();

    // ---- commands, as the buttons run them ----
    bool Salvar();                 // Salvar; false when the file could not be written
    void AbrirOtroProyecto();      // Abrir
    void MostrarTab1();            // Anterior
    void MostrarTab2();            // Siguiente
    void BotonCompatibilidad();
    void BotonCrear();
    void BotonEliminar();
    void BotonBuscar();
    void BotonPiezas();
    void BotonConexiones();
    void BotonCotas();
    bool RamalesConNodos();
    void BotonDiseno();
    void BotonLongitudes();
    void AplicarNumeroRamales();   // the branch count typed in Long2

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void CreeControles();
    void CreeGenerales();
    void CreeRamales();
    void ConecteGenerales();
    void ConecteRamales();
    void Form_Load();
    void Acomodar();
    void AplicarHabilitacion();      // enabling rules of the general data
    void ColorCheck1();
    void Modificado();
    void BotonCalendario();
    // The one save question of the screen, asked by closing and by Abrir:
    // false when the user cancelled or the save failed.
    bool PreguntaSalvar();
    // Writes the model into the project file, through the offer to save
    // under another name when another program changed the file; false,
    // told, when nothing was saved.
    bool GuardeProyecto();
    // The screen's and the main window's captions name the current file.
    void PongaTituloPrincipal();
    void CambioCelda(int col, int fila);
    void AlDejarCelda(int col, int fila, int colNueva, int filaNueva);
    void AlDobleClic(int col, int fila);
    void ConfigureCeldaTanque(bool tanque);
    void LlenarTablaInicial();       // the load's own fill of the branch grid
    void LlenarFila(int i);
    void EscribaLRamal(int fila);
    // After the rows changed: the button (and the preview) follow the cursor's branch.
    void RamalActivoMostrado();

    bool llenando_ = false;          // fills from the program raise nothing
    bool cerrando_ = false;
    TituloSeguido titulo_{*this, Proyecto().Archivo, FormaTitulo::Edificacion};
};

}  // namespace orv
