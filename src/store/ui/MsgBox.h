// MsgBox.h — the program's message box: MostrarMensaje and its window
// frmMsgBox.
//
//   MsgBox().Mensaje = "¿Desea Salir?";
//   MsgBox().RespuestaMensaje = MostrarMensaje(MsgBox().Mensaje, "Salir...",
//                                              "Proyecto de Miravel", 1, 0, 2);
//
// Button sets: 0 "Aceptar" (answer 0); 1 "Sí" (1) and "No" (0); 2 "Sí" (1),
// "No" (0) and "Cancelar" (2).  Escape answers 0 in set 0 and 2 in set 2 and
// is ignored in set 1; sets 1 and 2 have no close box.  Icons: 0
// information, 1 question, 2 warning, 3 error, 4 the system logo, 5 the
// caller's picture; anything else shows none.
//
// Every call goes through the dialog seam (platform/ui/Dialogos.h): a test
// answers with Guion().Mensaje(b) or Guion().EscapeMensaje(), and the
// question (text, heading, caption, set, default button, icon) is recorded
// in Guion().Preguntas.
#pragma once

#include "platform/ui/Dialogos.h"

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include "platform/ui/Pantalla.h"

class QLabel;
class QPushButton;
class QFrame;

namespace orv {

// Shared state of the message box, and the callers' text and answer.
struct ModuloMsgBox {
    int BotonInicialMensaje = 0;  // 0 Button1, 1 Button2, 2 Button3 get the focus
    int ResultadoMensaje = 0;     // the answer of the last call
    int ModoEscapeMensaje = 0;    // Escape: 0 answers 0, 2 answers 2, 1 nothing
    QString Mensaje;              // where callers build their text
    int RespuestaMensaje = 0;     // where callers keep the answer of a question
};
ModuloMsgBox& MsgBox();

// The layout of one call, in twips (pure arithmetic, see MostrarMensaje).
struct DisposicionMensaje {
    double AnchoVentana = 0;   // outer width
    double AltoVentana = 0;    // outer height
    double AnchoTexto = 0;     // message area
    double AltoTexto = 0;
    bool Ajustado = false;     // the message wraps within the capped width
    double ArribaBotones = 0;
    double IzquierdaBoton1 = 0, IzquierdaBoton2 = 0, IzquierdaBoton3 = 0;
};

inline constexpr double AnchoBotonMensaje = 1275;
inline constexpr double AltoBotonMensaje = 495;
inline constexpr double MaximoAnchoMensaje = 10500;

// anchoEncabezado: the heading at 14 point; anchoMensaje/altoMensaje: the
// message at 10 point (widest line, all lines); altoAjustado: the height of
// the message wrapped at 9600 twips (used when the width is capped);
// anchoTitulo: the window width its caption needs (AnchoParaTitulo, in
// twips), a minimum like that of the button set, the screen's width at most.
DisposicionMensaje CalculeDisposicionMensaje(double anchoEncabezado, double anchoMensaje, double altoMensaje,
                                             double altoAjustado, int botones, double anchoTitulo = 0);

// The message as it shows in a capped window: its lines wrapped at the
// 9600-twip message area (at 10 point), long words broken at the edge.
QStringList LineasAjustadasMensaje(const QString& mensaje);

// Measures the texts with the window's font (Arial) and lays the call out.
// With a caption, the window is also wide enough for it.
DisposicionMensaje MidaMensaje(const QString& mensaje, const QString& encabezado, int botones,
                               const QString& titulo = QString());

// The trimmed caption, or "Orv-Caja de Mensajes" when it is blank.
QString TituloMensaje(const QString& titulo);

// The stock pictures 0..4 (drawn by the program).
QPixmap IconoMensaje(int icono);

int MostrarMensaje(const QString& mensaje, const QString& encabezado, const QString& titulo, int botones,
                   int botonInicial, int icono, const QPixmap& foto = QPixmap());

// The notice of a command or button that this version does not offer yet:
// "Esta Opción no está Disponible en esta Versión del Programa." under the
// given heading (by default "Opción no Disponible...") and caption.
void AvisoOpcionNoDisponible(const QString& encabezado = QStringLiteral("Opción no Disponible..."),
                             const QString& titulo = QStringLiteral("Proyecto de Miravel"));

// Opens a document with the desktop's program. When nothing opens it, the
// user is told: no program is installed for that kind of file, with the
// file's full path; a file that is not there is told with `faltante`
// followed by its path (when `faltante` is given). The desktop's program
// that is still running when the wait for it ends and fails afterwards is
// told the same way, when it fails. Returns whether it opened (as far as
// the wait could tell).
bool AbraDocumentoOAvise(const QString& ruta, const QString& encabezado,
                         const QString& titulo = QStringLiteral("Proyecto de Miravel"),
                         const QString& faltante = QString());

// The file that a save dialog's answer `elegido` names (its Ruta, with the
// extension of its type: see PedirArchivoGuardar).  When the extension made
// the name of an existing file after the dialog's own question, the user is
// asked before it is replaced, as the dialog asks about a name typed in
// full: "El Archivo x ya Existe.\n¿Desea Reemplazarlo?" under `encabezado`
// and `titulo`.  std::nullopt when the answer is not "Sí".
std::optional<QString> ConfirmeNombreGuardado(const ArchivoGuardado& elegido, const QString& encabezado,
                                              const QString& titulo = QStringLiteral("Proyecto de Miravel"));

// The name of a file to write, asked in the save dialog (PedirArchivoGuardar
// with `tituloDialogo`, `filtro` and `carpeta`) until one is taken: the
// absolute path, std::nullopt when the user cancels.  A name `rehusado`
// gives a text for is refused before any question about replacing it: the
// dialog shown says the text and stays open; an answer of the script is told
// the text under `encabezado` and `titulo` and asked again.  A file that the
// extension named is asked about as ConfirmeNombreGuardado does.
std::optional<QString> PidaNombreGuardado(QWidget* padre, const QString& tituloDialogo, const QString& filtro,
                                          const QString& carpeta, const QString& encabezado, const QString& titulo,
                                          const NombreRehusado& rehusado = {});

class frmMsgBox : public PantallaModal {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* padre = nullptr);

    QFrame* Panel1;
    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Text1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    void Preparar(const QString& mensaje, const QString& encabezado, const QString& titulo, int botones,
                  int botonInicial, int icono, const QPixmap& foto);
    const DisposicionMensaje& Disposicion() const { return disp_; }
    int Botones() const { return botones_; }
    // Takes the Close entry off: no close box, closing is refused.
    void QuiteBotonCerrar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    void reject() override;

private:
    void Responder(int r);
    DisposicionMensaje disp_;
    int botones_ = 0;
    bool activada_ = false;
    bool sinCerrar_ = false;
};

}  // namespace orv
