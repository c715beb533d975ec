// DatosAcueducto.h — the data screen of a town network: general data (page
// 1), the tramo grid (page 2) and the node grid (page 3), changed only by
// "Anterior" and "Siguiente".
//
// The screen edits the network model (ElAcueducto()) in memory and raises
// DatosAcueductoModificados at every edit; the network file is rewritten
// only by "Salvar" or by "Sí" to the save question.  "No" to that question
// reads the model back from the file, so that nothing of the dropped edits
// reaches a later save or analysis.
//
// Split over two sources: DatosAcueducto.cpp (controls, pages, buttons,
// opening another network, leaving) and DatosAcueductoGrids.cpp (the two
// grids: set-up, fills, edits, block fills, insert and delete, the check
// and the node rebuild).
#pragma once

#include "store/ui/TituloSeguido.h"

#include "aqueduct/ModeloAcueducto.h"
#include "aqueduct/RangosAcueducto.h"

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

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

class DatosAcueducto : public PantallaModal {
    Q_OBJECT
public:
    explicit DatosAcueducto(QWidget* padre = nullptr, ModeloAcueducto& modelo = ElAcueducto());

    // ---- pages and panels ----
    OrvTabN* Tab1;
    QGroupBox* Frame1;   // "Datos Generales del Proyecto"
    QGroupBox* Frame2;   // "Datos Generales de los Ramales"
    QGroupBox* Frame3;   // "Datos Generales de los Nodos"
    QWidget* Panel1;     // Anterior / Siguiente
    QWidget* Panel2;     // command buttons

    // ---- general data (page 1) ----
    QLineEdit* Text1;    // Proyecto
    QLineEdit* Text2;    // Calculista
    QLineEdit* Text3;    // Cliente
    QLineEdit* Text4;    // Comentario
    QDateEdit* Date1;
    QPushButton* Fecha;
    QRadioButton* Option1;   // Consumo por Tramo
    QRadioButton* Option2;   // Consumo por Nodo
    QRadioButton* Option3;   // Diámetro en Metros
    QRadioButton* Option4;   // Diámetro en Milímetros
    QRadioButton* Option5;   // Diámetro en Pulgadas
    OrvLong* Long1;          // Coeficiente C
    QPushButton* LSButton1;  // Hazen-Williams table
    QRadioButton* Option6;   // Como Porcentaje de la Longitud (%):
    QRadioButton* Option7;   // No Tomar Longitud Equivalente
    OrvDouble* Double1;      // DeltaPorcentaje
    OrvDouble* Double2;      // FactorQMax
    OrvDouble* Double3;      // FactorIncendio
    OrvDouble* Double4;      // LitrosIncendio

    // ---- tramos (page 2) and nodes (page 3) ----
    OrvLong* Long2;          // Número Total de Ramales
    Spread* Spread1;
    Spread* Spread2;

    // ---- buttons ----
    QPushButton* Posterior;   // "Anterior"
    QPushButton* Siguiente;
    QPushButton* LSButton3;   // Retorno
    QPushButton* LSButton8;   // Reportes
    QPushButton* LSButton2;   // Salvar
    QPushButton* OrvButton1;  // Longitudes
    QPushButton* LSButton9;   // Compatibilidad
    QPushButton* LSButton10;  // Eliminar
    QPushButton* LSButton11;  // Insertar
    QPushButton* LSButton5;   // Abrir
    OrvToolTip* Tip1;

    // ---- screen state ----
    std::uint8_t CantidadTramosCambiada = 0;
    std::uint8_t ErrorRamales = 0;
    int Pagina() const { return pagina_; }

    // ---- public procedures ----
    void ConfigurarSpread();
    void ColoquePantalla();
    void ColoqueDatosRamales();
    void ActualizeTramos();
    void InsertarTramo(std::int32_t& posicion);
    // The tramo check; its notice names the nodes without ground elevation
    // unless `nombrarCotasVacias` is false ("Siguiente" on the way to them).
    void VerifiqueRamales(bool nombrarCotasVacias = true);
    void RecalculeNodos();

    // ---- commands, as the buttons run them ----
    void BotonSiguiente();
    void BotonAnterior();
    bool Salvar();               // "Salvar"; false when the file could not be written
    void Reportes();
    void Compatibilidad();
    void Eliminar();
    void Insertar();
    void Longitudes();
    void CoeficientesHW();
    void BotonCalendario();
    void AbrirOtraRed();         // "Abrir"
    void AplicarNumeroTramos();  // the count typed in Long2
    void BloqueSeleccionado(Spread* grid, int c1, int f1, int c2, int f2);

    // Puts a length fixed elsewhere (the coordinates dialog) into tramo
    // `tramo`: grid column 3, LongitudTramo, and the modified flag.  False,
    // and nothing changes, when the length lies outside the length's rule.
    bool FijeLongitudTramo(int tramo, double longitud);
    ModeloAcueducto& Modelo() { return m_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreeControles();
    void CreeGenerales(QWidget* pagina);
    void ConecteEventos();
    void Form_Load();
    void MostrarPagina(int n);
    void Modificado();
    void AvisoError(const QString& texto, const QString& encabezado);
    // The one save question of the screen, asked by closing and by "Abrir":
    // false when the user cancelled or the save failed; *descartado true
    // when the user answered "No".
    bool PreguntaSalvar(bool* descartado = nullptr);
    // "No" on closing: the model is read again from the file.
    void VuelvaAlArchivo();
    void LleneNodos();
    // The last column of the node grid takes the width its other columns leave.
    void AjusteColumnaNodos();
    void LleneFilaTramo(int i);
    void LleneFilaNodo(int k);
    // The consumption option's lock and hidden column and the diameter
    // unit in the tramo heading, from the model's options.
    void AplicarOpcionesGrids();
    // The range rule's message for a refused value of `campo`.
    void AvisoFueraDeRango(CampoAcu campo, double v);
    // A cell edit outside its field's rule: refused with the message and the
    // row refilled from the model (true), or let through (false).
    bool RechaceFueraDeRango(Spread* grid, int col, int fila, CampoAcu campo);
    // A label typed in tramo column 1 or 2 that the network cannot keep
    // (EtiquetaValida): refused with its message and the row refilled
    // from the model (true), or let through (false).
    bool RechaceEtiqueta(int col, int fila);
    void CambioCeldaTramo(int col, int fila);
    void CambioCeldaNodo(int col, int fila);
    void CambioCoeficienteGeneral();
    void AlGanarFoco(Spread* grid);
    void AlPerderFoco(Spread* grid);
    void MenuTramos(int col, int fila);

    ModeloAcueducto& m_;
    int pagina_ = 1;
    bool llenando_ = false;     // fills from the program raise nothing
    bool cerrando_ = false;
    std::int32_t coeficiente_ = 100;
    std::int32_t numeroTramos_ = 0;
    TituloSeguido titulo_{*this, m_.Archivo, FormaTitulo::RedesZuruvodera};
};

// The screen's caption for a network title.
QString TituloDatosAcueducto(const QString& tituloArchivo);

// Heading of the message that tells what a label change did to node data.
inline const QString EncabezadoDatosNodos = QStringLiteral("Datos de los Nodos...");

// The offer when a write finds the network's file moved, deleted or changed
// by another program (store/ui/ArchivoAjeno.h): the network as the model
// holds it written whole under the name chosen (SalvarProyectoAcueductoComo),
// which is the current network from then on.  True when saved.
bool SalveRedConOtroNombre(QWidget* padre, ModeloAcueducto& m, const QString& motivo);

}  // namespace orv
