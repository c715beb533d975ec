// frmEfectoImagenOrv.h — the image effects window: the user retouches the
// picture received from the capture dialog with four colour sliders and
// eight effect buttons, may restore or export it, and fixes the result.
//
// The window keeps the picture in four places: ImageF (the received picture,
// never changed), Picture1 (the effects picture: effect buttons and both
// effect lists work on it, so effects gather), Picture2 (the adjustment
// picture: the received picture through the four sliders, rebuilt at every
// slider change) and the picture view Picture3 (what is on screen: the
// latest result of either path).  Every place holds the picture at the size
// it was received (the loaded picture, not a thumbnail): the effects run on
// it, "Fijar" hands it back and "Exportar" writes it at that size; only the
// view draws it scaled.  "Fijar" and "Exportar" both take what is on screen.
//
// Caller's protocol:
//
//     QImage resultado;
//     if (orv::EjecuteEfectos(this, recibida, resultado)) ... take resultado ...
#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QFrame;

namespace orv {

class OrvHScroll;
class OrvPicture;
class OrvToolTip;

class ProgresoEspera;
namespace efectos { class AvisoPorFilas; }

// While alive: an effect being run from a window.  On a picture large
// enough for the effect to take a while (two megapixels or more), the
// progress dialog "Aplicando el efecto..." over the window, with its bar fed
// by the rows of the effect's passes (efectos::AvisoPorFilas), so that it
// shows its step and bar and repaints while the effect runs (a smaller one
// has the busy cursor only).  When it ends, the room the effect's buffers
// took goes back to the system, so that a sitting of effects holds no more
// than the pictures the window shows.
class ProgresoDeEfecto {
public:
    ProgresoDeEfecto(const QImage& imagen, QWidget* ventana);
    ~ProgresoDeEfecto();
    ProgresoDeEfecto(const ProgresoDeEfecto&) = delete;
    ProgresoDeEfecto& operator=(const ProgresoDeEfecto&) = delete;
    // The progress dialog; null on a small picture.
    ProgresoEspera* Espera() const { return espera_.get(); }

private:
    std::unique_ptr<ProgresoEspera> espera_;
    std::unique_ptr<efectos::AvisoPorFilas> filas_;   // goes first, before the dialog
};

// The effect on `imagen` run over `ventana`, held for as long as it runs.
std::unique_ptr<ProgresoDeEfecto> ProgresoEfecto(const QImage& imagen, QWidget* ventana);

class frmEfectoImagenOrv : public PantallaModal {
    Q_OBJECT
public:
    explicit frmEfectoImagenOrv(const QImage& imagenEfecto, QWidget* padre = nullptr);

    // ---- the pictures ----
    QImage ImageF;     // the received picture
    QImage Picture1;   // the effects picture
    QImage Picture2;   // the adjustment picture

    // ---- controls ----
    QGroupBox* OrvFrame1;
    OrvPicture* Picture3;
    QFrame* Shape1;
    QGroupBox* Frame2;
    QLabel* OrvLabel1;
    QLabel* OrvLabel2;
    QLabel* OrvLabel3;
    QLabel* OrvLabel4;
    OrvHScroll* HScrollST;   // saturation
    OrvHScroll* HScrollBG;   // brightness
    OrvHScroll* HScrollCT;   // contrast
    OrvHScroll* HScrollSH;   // sharpening
    std::array<QPushButton*, 4> ButtonR{};
    QPushButton* OrvButton1;    // "Billateral"
    QPushButton* OrvButton7;    // "Gris Escala"
    QPushButton* OrvButton10;   // "Imagen 3D"
    QPushButton* OrvButton5;    // "RGB Efectos"
    QPushButton* OrvButton3;    // "Cartoonize"
    QPushButton* OrvButton4;    // "Drawing"
    QPushButton* OrvButton9;    // "Film Noir"
    QPushButton* OrvButton11;   // "Dithering"
    QPushButton* OrvButton2;    // "Reestablece"
    QPushButton* OrvButton8;    // "Exportar"
    QPushButton* Command2;      // "Fijar"
    QPushButton* Button2;       // cancel
    OrvToolTip* Tip1;

    // True only when "Fijar" closed the window; then ImagenEfecto is the result.
    bool DialogoAceptado = false;
    QImage ImagenEfecto;

    // Recomputes the adjustment picture from the received one and shows it.
    void EjecuteEfecto();
    void InicializarToolTips();
    // Puts a picture on screen (the effect lists use it too).
    void MuestrePantalla(const QImage& imagen);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ApliqueEfecto(QImage (*efecto)(const QImage&));
    void Reestablecer();
    void Exportar();
    void Fijar();
    void AbrirRGB();
    void AbrirDithering();
    void ColoqueMarco();

    QWidget* areaVista_;   // the grey area the picture view is fitted into
};

// Opens the window modally on `recibida`; true when the user fixed the
// result, which is then in `resultado` (left untouched otherwise).
bool EjecuteEfectos(QWidget* padre, const QImage& recibida, QImage& resultado);

// The picture export dialog belongs to the capture tool; the program plugs
// it in here.  It receives the window and the picture to export.  Until one
// is plugged in, "Exportar" shows the program's "not available" notice.
using ExportadorFoto = std::function<void(QWidget* padre, const QImage& imagen)>;
void FijarExportadorFoto(ExportadorFoto exportador);

}  // namespace orv
