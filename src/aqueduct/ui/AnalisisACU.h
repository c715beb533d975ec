// AnalisisACU.h — the results screen of a town network.
//
// Opened modally by the main window's analysis command on the loaded
// network.  Loading solves the average-demand case and fills the tramo grid
// (Spread1, page 1) and the node grid (Spread2, page 2); the case list
// solves another case; "Corregir" reverses the tramos with negative flow in
// the file and solves again; "Editar" opens the data screen and solves again
// when it saved; "Abrir" reads and solves another network.  A network
// without a pump or tank, or a failed calculation, empties the grids, shows
// one message and closes the screen.  A calculation that did not converge
// shows its warning; its results are shown.
//
// AnalisisACU.cpp holds the screen and its commands, AnalisisACUGrids.cpp
// the set-up and the fills of the two grids.
#pragma once

#include "store/ui/TituloSeguido.h"

#include "aqueduct/ModeloAcueducto.h"

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace orv {

class OrvTabN;
class OrvToolTip;
class Spread;

class AnalisisACU : public PantallaModal {
    Q_OBJECT
public:
    explicit AnalisisACU(QWidget* padre = nullptr, ModeloAcueducto& modelo = ElAcueducto());
    ~AnalisisACU() override;

    // ---- controls ----
    OrvTabN* Tab1;
    QWidget* Panel4;
    QLabel* OwlLabel1;        // "Caso de Demanda:"
    QComboBox* Combo1;
    QPushButton* LRamal;      // "Ramal n": tramo search
    QLabel* LNodo;            // label of the current node
    Spread* Spread1;          // tramo results
    Spread* Spread2;          // node results
    QWidget* Panel1;
    QPushButton* LSButton5;   // Abrir
    QPushButton* LSButton2;   // Editar
    QPushButton* LSButton1;   // Corregir
    QPushButton* LSButton4;   // workbook export (picture only)
    QPushButton* LSButton8;   // Imprimir
    QPushButton* LSButton3;   // Retorno
    OrvToolTip* Tip1;

    // ---- screen state ----
    std::uint8_t CargandoPantalla = 0;
    std::uint8_t PantallaActivada = 0;
    std::uint8_t ExisteFuente = 0;

    // ---- public procedures ----
    void ConfigurarSpread();
    void LLeneCombo();
    void VerificaTanque();
    void ColoquePantalla();
    void InicializarToolTips();

    // ---- commands ----
    void CambioCaso(int indice);   // Combo1
    void BuscarRamal();            // LRamal
    void Corregir();               // LSButton1
    void Editar();                 // LSButton2
    void Abrir();                  // LSButton5
    void Imprimir();               // LSButton8
    void ExportarExcel();          // LSButton4
    void Tab1Click(int pagina);
    // The closing checks: without a source or after a failed calculation
    // the grids are emptied, the message shown and the screen closed.
    // Returns false when the screen is closing.
    bool ChequeosCierre();
    bool Cerrando() const { return cerrando_; }
    ModeloAcueducto& Modelo() { return m_; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeControles();
    void ConecteEventos();
    void Form_Load();
    void Form_Activate();
    // Clear the error, check for a source, solve, fill.
    void SecuenciaAnalisis();
    // Solve the current case and fill the grids; false on failure.
    bool Calcule();
    void VacieGrids();
    void MuestreAviso();
    void FalloCalculo();
    void FocoPagina();
    void AlGanarFoco(Spread* s);
    void AlPerderFoco(Spread* s);

    ModeloAcueducto& m_;
    bool cerrando_ = false;
    QString aviso_;            // warning of the last calculation, not shown yet
    TituloSeguido titulo_{*this, m_.Archivo, FormaTitulo::RedesZuruvodera};
};

// The screen's caption for a network title.
QString TituloAnalisisACU(const QString& tituloArchivo);

}  // namespace orv
