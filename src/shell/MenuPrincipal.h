// MenuPrincipal.h — the main window and start-up object of the program.
//
// Constructing it runs the load: program folder, separators, the command
// table in building mode, the data folder with its sub-folders, restored
// templates and reset work databases, the catalogue connection, the
// configuration and wallpaper, the help file, and the window's place
// (maximised over a centred 95 % x 90 % normal size).  Show it with show();
// redraw stays frozen until its first activation.
//
// Other modules reach it for: the command registry (TablaComandos.h), the
// tools (SSActiveToolBars1: enable ID_M1_SalvarComo after New/Open...), the
// building caption (EscribaTituloEdificacion) and the wallpaper.
#pragma once

#include <QLocale>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>
#include "platform/ui/Pantalla.h"
#include "store/ui/TituloSeguido.h"

class QFrame;
class QMenuBar;
class QToolBar;

namespace orv {

class OrvPicture;
class OrvTabN;
class OrvToolTip;
class RegistroHerramientas;

struct ParametrosArranque {
    QString RutaPrograma;        // folder of the executable
    QString CarpetaBase;         // per-user data location ($XDG_DATA_HOME)
    QString CarpetaDocumentos;   // the fallback: the documents folder
    QLocale Localidad;           // the user's locale (separators)
    // The values of the running program.
    static ParametrosArranque DelSistema();
};

class MenuPrincipal : public VentanaPrincipal {
    Q_OBJECT
public:
    explicit MenuPrincipal(const ParametrosArranque& parametros, QWidget* padre = nullptr);
    ~MenuPrincipal() override;

    // ---- controls ----
    RegistroHerramientas* SSActiveToolBars1;
    QMenuBar* Menu1;
    QToolBar* ToolBar1;
    OrvTabN* Tab1;
    QWidget* Panel1;
    OrvPicture* Image1;
    QFrame* LSLine1;
    OrvToolTip* Tip1;

    // ---- window state ----
    std::uint8_t CargandoPantalla = 0;
    std::uint8_t PrimeraActivacion = 0;   // 1 once the first activation released the redraw
    std::uint8_t SalidaConEscape = 0;
    std::uint8_t ImagenColocada = 0;
    QString ArchivoTapiz;                 // the window's copy of the wallpaper path

    // ---- public procedures ----
    void InicioMenu();
    void ResizePantalla();
    void ColoqueImagen();
    void EscribaTituloEdificacion();
    static QString TituloEdificacion();
    // Writes the caption naming `archivo` in `forma`; from then on the
    // caption follows the file's name in that form (another file of the
    // same kind made current by any screen, or none).
    void SigaArchivo(const ArchivoAbierto& archivo, FormaTitulo forma);
    void ExploradorWindows();
    void ManualPrograma();
    void VerEjemplos();
    void RepararArchivos();
    void RespaldarProyectos();
    void TemasAyuda();
    void ConfigurarPrograma();
    void AcercaDe();

    // The click handler of SSActiveToolBars1.
    void ToolClick(const QString& id);
    // The click handler of Tab1 (tab 1 or 2).
    void Tab1Click(int tab);
    // Runs a procedure of the command table by name.
    void EjecuteProcedimiento(const QString& procedimiento);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Keys taken by the window's controls (arrows on the tab strip, ...)
    // clear the Escape flag too.
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load(const ParametrosArranque& p);
    void Form_Activate();
    void Form_Resize();
    void CreeControles();
    void LeaConfiguracion();
    void ColoqueVentana();
    void AbraDocumento(const QString& ruta, const QString& texto, const QString& encabezado);
    friend class AreaPrincipal;
    std::vector<std::unique_ptr<TituloSeguido>> titulos_;   // one per kind of file
};

}  // namespace orv
