// Ventanas.h — window services the screens share: geometry in twips, the
// busy cursor, the window-update lock, controls' tags and colour values as
// the configuration stores them.
#pragma once

#include "platform/Progreso.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <memory>

class QHBoxLayout;
class QProgressBar;
class QProgressDialog;
class QPushButton;

class QWidget;

namespace orv {

// ---- twips: 1440 per inch at the screen's logical DPI (15 per pixel at 96 dpi) ----
double TwipsPorPixel();
int Px(double twips);            // twips -> pixels, rounded
double Tw(int pixeles);          // pixels -> twips
QRect RectTwips(double izquierda, double arriba, double ancho, double alto);
void ColoqueTwips(QWidget* w, double izquierda, double arriba, double ancho, double alto);
double AnchoTwips(const QWidget* w);
double AltoTwips(const QWidget* w);
// The available screen area (the display of the screen sizing helpers).
QRect Pantalla();

// ---- window titles ----
// The outer width (pixels) a window needs for its title to show whole in
// the desktop's title bar: the title measured with the application's font in
// bold (title bars draw it so, at that size or smaller) plus room for the
// bar's icon and buttons; never wider than the screen.
int AnchoParaTitulo(const QString& titulo);
// Raises the window's minimum width (and a smaller maximum) to what its
// title needs, and never below what its layout needs for its controls; a
// window already wide enough is left alone.
void AnchoSegunTitulo(QWidget* ventana);

// ---- smallest size ----
// Raises the minimum of a window laid out by its layout to the smallest
// size at which every control shows whole: the layout's minimum, and the
// height its word-wrapped texts need at that width, which the layout's own
// minimum leaves out.
void MinimoSegunCapa(QWidget* ventana);
// A control that now needs `ancho` pixels (a grid whose columns grew with
// the texts shown): that is its minimum, and its window grows with it, up
// to the screen, though the window's own minimum (for its title) was set
// before and its layout no longer raises it.
void AnchoMinimoControl(QWidget* control, int ancho);

// ---- busy cursor ----
// Shows the hourglass while alive and restores the previous pointer.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
// The default arrow again: drops every busy cursor still set.
void PunteroNormal();

// ---- the keyboard after a dialog ----
// Notes the window that has the keyboard and the control in it that has
// the focus; when it ends, that window (if still shown) has them again.  A
// modal dialog that closes may leave the keyboard with another window or
// none, so that the next key (Escape) would reach nothing until a click.
class TecladoDevuelto {
public:
    TecladoDevuelto();
    ~TecladoDevuelto();
    TecladoDevuelto(const TecladoDevuelto&) = delete;
    TecladoDevuelto& operator=(const TecladoDevuelto&) = delete;

private:
    QPointer<QWidget> ventana_, foco_;
};

// ---- long steps ----
// Paints what waits to be painted (the windows a closed dialog uncovered, a
// panel's new text) and lets timers run, at most every few hundredths of a
// second unless `ahora`; the user's input waits until the step is over.
// A long step calls it as it goes, through its progress.
void AtiendaPintura(bool ahora = false);

// What the user sees of a progress bar: the length of its drawn part, in
// pixels at the bar's own width, and its text (empty when hidden); a busy
// bar (no range) draws no length and no text.  A step's bar moves, for the
// eye, only when one of them changes.
struct VistaBarra {
    bool ocupada = false;
    int largo = 0;
    QString texto;
    bool operator==(const VistaBarra&) const = default;
};
VistaBarra VistaDeBarra(const QProgressBar* barra);

// The text of a bar at `valor` of `escala`: its per cent, with tenths on a
// scale of a thousand ("73,4%", the locale's decimal separator), hundredths
// on one of ten thousand or more ("73,42%").
QString TextoAvance(int valor, int escala);

// A progress bar that shows a long step's reports (AvisoProgreso): `hecho`
// of `total` on the bar's scale (0 to `escala`), or a busy bar when the
// total is not known (0).  It moves at most every tenth of a second, unless
// `ahora`, and then lets the windows repaint (AtiendaPintura), so that a step
// that reports every few hundred rows spends next to nothing on it.  Its
// text is TextoAvance: each step of the scale shows.
class AvanceEnBarra {
public:
    // A long step's bar keeps ten thousand steps: a step of a few hundred
    // pages, each of a few pictures, shows each picture written.
    explicit AvanceEnBarra(QProgressBar* barra, int escala = 10000) : barra_(barra), escala_(escala) {}
    void Muestre(qint64 hecho, qint64 total, bool ahora = false);
    // The callback a step reports through (the bar must outlive it).
    AvisoProgreso Aviso();

private:
    QProgressBar* barra_;
    int escala_ = 10000;
    QElapsedTimer reloj_;   // since the bar last moved
};

// A long step whose work runs on a thread of its own while the windows
// keep painting (the work uses nothing the interface thread uses
// meanwhile).  The work reports through Aviso() (what is done of the
// total) and Paso() (where the step it begins will end), from its thread;
// `muestre` hears it on the interface thread, at most ten times a second.
// While a step runs on with no report (a deletion of many rows, one large
// row, a commit: one call into the engine), what is shown creeps towards
// the step's end, a ten-thousandth of the total at least four times a second,
// without reaching it; once there is no room left, the total is given as
// 0 (a busy bar).
class TrabajoEnFondo {
public:
    explicit TrabajoEnFondo(std::function<void(qint64 hecho, qint64 total)> muestre);
    ~TrabajoEnFondo();
    TrabajoEnFondo(const TrabajoEnFondo&) = delete;
    TrabajoEnFondo& operator=(const TrabajoEnFondo&) = delete;

    AvisoProgreso Aviso();
    std::function<void(qint64 hasta)> Paso();
    // Runs `trabajo` to its end on a thread of its own (on the calling
    // thread when no thread can be made), showing its progress and letting
    // the windows repaint meanwhile (AtiendaPintura); the user's input waits.
    // An exception of the work reaches the caller once the thread ended.
    void Ejecute(const std::function<void()>& trabajo);

    struct Estado;

private:
    std::function<void(qint64, qint64)> muestre_;
    std::shared_ptr<Estado> estado_;
};

// The window a long step started from, over which its progress shows: the
// window of `padre` when it is on screen, else the window the user is in
// (the active modal dialog or the active window); nullptr when none is
// on screen.
QWidget* VentanaVisibleDePaso(QWidget* padre);

// While alive: the busy cursor and a progress dialog centred on the window
// the step started from (VentanaVisibleDePaso: a screen still being built
// is not on screen yet, its opener is) that names the step ("Abriendo el
// proyecto...", "Analizando la red...", "Aplicando el efecto..."); the
// windows repaint whenever the step reports through Aviso() (AtiendaPintura),
// so the program never looks frozen.  The dialog has no cancel button and
// takes no input: the step always runs to its end.
class ProgresoEspera {
public:
    explicit ProgresoEspera(const QString& paso, QWidget* padre = nullptr);
    ~ProgresoEspera();
    ProgresoEspera(const ProgresoEspera&) = delete;
    ProgresoEspera& operator=(const ProgresoEspera&) = delete;

    // The callback the step's calculation reports through.
    AvisoProgreso Aviso();
    // The dialog itself (for tests and for a caption of its own).
    QProgressDialog* Dialogo() const { return dialogo_; }

private:
    CursorEspera cursor_;
    QPointer<QWidget> ventana_;   // the active window and focus before the dialog:
    QPointer<QWidget> foco_;      // they are given back when it goes
    QProgressDialog* dialogo_;
    QProgressBar* barra_;         // set directly: the dialog's own setValue would take input
    AvanceEnBarra avance_{nullptr};
};

// ---- window-update lock: one window at a time ----
// Stops painting `w` (releasing the window locked before); nullptr releases
// the lock and repaints the window that held it.
void BloquearVentana(QWidget* w);
QWidget* VentanaBloqueada();

// ---- tags: the designer's free text of a control ----
QString Etiqueta(const QWidget* w);
void AsignarEtiqueta(QWidget* w, const QString& tag);

// A command button of a screen: its caption, the tag that titles its tool-tip
// and the tool-tip text; Enter never presses it by default.
QPushButton* BotonConAyuda(QWidget* padre, const QString& texto, const QString& titulo,
                           const QString& ayuda);

// A row of command buttons centred under a screen's frame, in the order given.
QHBoxLayout* BotonesCentrados(std::initializer_list<QPushButton*> botones);

// ---- colours as stored: &H00BBGGRR, or a system colour with bit 31 set ----
QColor ColorDesdeValor(quint32 valor);
quint32 ValorDesdeColor(const QColor& c);

// Cuts every connection from a screen's own controls to the screen.  Called
// first in a screen's destructor: the base destructor then takes the
// controls down (a grid loses the focus as its window closes, a box ends its
// edit), and no slot of the half-destroyed screen may run on their signals.
void DesconecteControles(QObject* pantalla);

}  // namespace orv
