// EntradasRamales.h — the frame shared by the two twin screens that edit
// the entries of one branch: PiezasRamales (sanitary fixtures, each worth
// fixture units) and ConexionesRamales (fittings, each worth an equivalent
// length in metres).
//
// Left, the branch list Spread2 (one row per branch: its two node labels
// and its entry count, the only column typed into); right, the entries
// grid Spread1 of the branch at the list's active row (key, picture,
// description, units or length, quantity).  The grid is a view over the
// project model: every completed change ends in SalvarRamal, which copies
// the grid into the branch's position arrays and rewrites the project's
// pictures of the keys on the branch; showing another branch only refills
// the grid (ColoquePantalla).  The project file's branch data are written
// only when the user saves the project.
//
// Split over: EntradasRamales.cpp (load, grid set-up, showing and saving a
// branch, delete-all, catalogue button, grid events, layout, closing),
// EntradasRamalesColocar.cpp (quick-add buttons, typed keys, delete),
// EntradasRamalesNavegar.cpp (row moves, branch list, stepping, search,
// print) and EntradasRamalesImagenes.cpp (picture tables, enlarged picture).
#pragma once

#include "building/entry/EntradasRamal.h"
#include "building/entry/ImagenesProyecto.h"
#include "catalogue/CapturaCatalogo.h"
#include "store/ModeloProyecto.h"
#include "store/ui/TituloSeguido.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <vector>
#include "platform/ui/Pantalla.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace orv {

class DatosRamales;
class FotoAmpliada;
class OrvPicture;
class OrvToolTip;
class Spread;

// What tells the two screens apart.
struct TextosEntradas {
    ClaseEntrada Clase = ClaseEntrada::Piezas;
    QString Marco;                       // frame caption
    QString EncabezadoValor;             // column 4 of Spread1
    QString EncabezadoCuenta;            // column 3 of Spread2
    double AltoEncabezado = 25;
    double AnchoDescripcion = 36.5;
    QString BotonEliminarTodo, BotonCatalogo, BotonImagenes;
    struct Rapido { int Clave; QString Titulo, Texto; };
    std::vector<Rapido> Rapidos;         // the quick-add buttons, by index
    int ClaveNombre = ClaveSubRamal;     // the key whose name is typed
    // Messages (texts as the screen shows them).
    QString EliminarTodoPrefijo, EliminarTodoPregunta, EliminarTodoTitulo;
    QString NoExistePrefijo, NoExisteSufijo, NoExisteTituloBoton, NoExisteTituloTecleada;
    QString ReemplazarPrefijo, ReemplazarPor, ReemplazarTitulo;
    QString NombreBotonPrompt, NombreBotonTitulo, NombreTecleadaPrompt, NombreTecleadaTitulo;
    QString EliminarPrefijo, EliminarSufijo, EliminarPregunta, EliminarTitulo;
    QString ActualizarPregunta, ActualizarTitulo;
    QString MenuCatalogo, MenuEliminar;
    QStringList TipsPasos;               // LSButton5, LSButton6, LSButton8, LSButton9 (title|text)
    QString TipImagenes;
};

class PantallaEntradasRamal : public PantallaModal, public DestinoCapturaCatalogo {
    Q_OBJECT
public:
    // `datos`: the project data screen that opened this one, kept in step
    // (its branch grid row, branch button and preview); may be null.
    PantallaEntradasRamal(const TextosEntradas& textos, DatosRamales* datos, QWidget* padre = nullptr);
    ~PantallaEntradasRamal() override;

    // ---- controls ----
    QGroupBox* LSFrame1;
    Spread* Spread1;          // entries of the branch
    Spread* Spread2;          // branch list
    QLabel* LSLabel1;         // start node of the branch
    QLabel* LSLabel2;         // end node
    std::vector<QPushButton*> Button1;   // quick-add buttons
    QPushButton* LSButton1;   // Retorno
    QPushButton* LSButton2;   // delete all
    QPushButton* LSButton3;   // catalogue
    QPushButton* LSButton4;   // pictures from the catalogue
    QPushButton* LSButton5;   // next branch (Baja)
    QPushButton* LSButton6;   // previous branch (Sube)
    QPushButton* LSButton7;   // delete the selected entry
    QPushButton* LSButton8;   // "Ramal n": search
    QPushButton* LSButton9;   // Reporte
    QPushButton* BtoM1;       // to the first position
    QPushButton* BtoM2;       // up
    QPushButton* BtoM3;       // down
    QPushButton* BtoM4;       // to the last position
    QWidget* LSPanel2;        // button panel
    QWidget* LSPanel3;        // step buttons
    QWidget* LSPanel4;        // row moves
    OrvPicture* Picture1;     // enlarged picture
    QTimer* Timer1;           // delay of the enlarged picture (200 ms)
    QTimer* Timer2;           // auto-repeat of the step buttons
    QMenu* MenuPieza;         // pop-up menu of the entries grid
    QAction* ID_Pieza_BD;
    QAction* ID_Pieza_Eliminar;
    OrvToolTip* Tip1;

    // ---- screen state ----
    std::uint8_t CargandoPantalla = 0;
    std::uint8_t SalvarPendiente = 0;
    std::uint8_t FotoPreparada = 0;
    std::uint8_t RetrocederRamal = 0;
    bool BotonPresionado = false;
    float PunteroX = 0, PunteroY = 0;   // twips over the entries grid

    // ---- public procedures ----
    void ColoquePantalla(int ramal);
    void SalvarRamal();
    void RefrescaSpread();
    void VerifiqueImagenesProyecto();
    void LleneRamales();
    ClaseEntrada Clase() const { return t_.Clase; }
    const TextosEntradas& Textos() const { return t_; }

    // ---- commands, as the buttons run them ----
    void BotonRapido(int indice);
    void EliminarEntrada();        // LSButton7
    void EliminarTodo();           // LSButton2
    void AbrirCatalogo();          // LSButton3
    void ActualizarImagenes();     // LSButton4
    void PasoRamal(bool siguiente);   // one step of LSButton5 / LSButton6
    void BuscarRamal();            // LSButton8
    void Imprimir();               // LSButton9
    // Commits a cell being typed and a pending save into the model.
    void ConfirmeEdicion();

    // ---- catalogue capture ----
    bool FilaActivaOcupada() const override;
    QString DescripcionFilaActiva() const override;
    void ColoqueEntradaCatalogo(int clave) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreeControles();
    void Conecte();
    void Form_Load();
    void Form_Unload();
    void ConfigureSpreads();
    // The branch list as wide as its columns, the node labels whole.
    void AjusteAnchoLista();
    void ColoqueCeldaValor(int fila, bool automatico, double valor);
    void ColoqueFoto(int fila, int clave);
    void VacieFila(int fila);
    void ColoqueFilaCatalogo(int fila, const EntradaCatalogo& e, const QString& nombre);
    void CambioEntrada(int col, int fila);
    void CambioCuenta(int col, int fila);
    void CambioRamal(int fila, int filaNueva);
    void ClicEntrada(int col, int fila);
    void MenuEntrada(int col, int fila);
    void MoverFilas(int tipo);
    void IrARamal(int ramal);
    void ColoqueFotoRow(int clave);
    void AbraTablaImagenes();
    // The picture shown for a key, where it lies: the project's own, else
    // the catalogue's (empty when neither has one).  A project picture that
    // cannot be read is not replaced by the catalogue's: the row then shows none.
    FotoDiferida FotoDeClave(int clave) const;
    // True when `foto` is the catalogue's picture standing in for a key
    // the project has no picture of (as FotoDeClave gave it).
    bool EsFotoSustituta(const FotoDiferida& foto) const;
    void ColoqueIconosRapidos();
    // The key cell as it stood before the edit being committed.
    void RestaureClave(int fila);
    void Aviso(const QString& texto, const QString& titulo);
    bool Pregunta(const QString& texto, const QString& titulo);
    // Every write of the screen into the project's file, through the held
    // file's one write in place: into a file another program moved,
    // deleted, cut, replaced or changed nothing is written; the project is
    // offered under another name, as its save offers it, and `escriba`
    // writes there once it is saved.  False with the reason in `error`,
    // empty when the user answered the offer with "No" (nothing more to say).
    bool EscribaEnProyecto(const ArchivoAbierto::Llenado& escriba, QString& error, bool transaccionPropia = false);
    int ClaveFila(int fila) const;
    void MarqueClavesAusentes();
    void LeaClavesCatalogo();
    int RamalMostrado() const;

    TextosEntradas t_;
    QPointer<DatosRamales> datos_;
    Recordset TablaImagenesRamal;
    FotosTabla fotos_;
    FotosTabla fotosCatalogo_;   // the catalogue's pictures, read with its keys
    // The catalogue's pictures handed out as stand-ins (by their Id).
    mutable QSet<quint64> sustitutas_;
    // The enlarged picture and the pointer at the press that asked for it;
    // the quick-add icons' requests.
    FotoAmpliada* ampliada_ = nullptr;
    float clicX_ = 0, clicY_ = 0;
    std::vector<std::shared_ptr<PedidoFoto>> pedidosIconos_;
    // Places the enlarged picture beside the point of the click that asked for it.
    void PongaFoto();
    QSet<int> clavesCatalogo_;   // keys of the catalogue, read at load
    // The key cell's text when its editor opened, and the pending save then.
    struct ClaveEditada {
        int fila = 0;
        QString texto;
        std::uint8_t pendiente = 0;
    } claveEditada_;
    bool avisoFotos_ = false;
    // Whether the screen said once that the project's pictures cannot be
    // shown: the file under the project's name is no longer the one held.
    bool avisoArchivoAjeno_ = false;
    void AvisoSiFotoInalcanzable(int fila, int clave);
    bool descargada_ = false;
    TituloSeguido titulo_{*this, Proyecto().Archivo, FormaTitulo::EdificacionAbierta};
};

// Shows the screen modally over the data screen for Entrada().RamalActual.
void MostrarEntradasRamal(PantallaEntradasRamal& pantalla);

}  // namespace orv
