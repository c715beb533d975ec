// frmVisualizarImagen.h — the picture viewer "Registro Fotográfico": shows
// the picture handed over by the capture dialog in a scrollable viewport,
// fitted or zoomed (0.1 to 2.0 in steps of 0.02, repeating every 50 ms while
// a zoom button is held), takes a picture pasted from the clipboard, and
// selects an area of the displayed picture: a rubber band drawn with an
// inverting outline becomes a tinted selection box (4:3, or 147 x 117 when
// the copy size is fixed) with corner handles; the box can be moved and
// resized; "Capturar Área" copies the area and closes the window, and in
// delete mode "Eliminar Área" paints it white on the displayed picture.
//
// The window draws with QPainter on its own buffers: `PicBack` holds the
// picture at natural size, `PicMain` shows it at the displayed size (only
// the exposed part is scaled on each paint, so a zoom step does not rescale
// the whole picture), and the box renders only its own area.
//
// The held picture is the window's own: a resize lays the view out again
// (unfitted, factor 1.0) but keeps the picture shown, pasted ones included.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QVector>

#include <array>
#include <optional>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class OrvHScroll;
class OrvVScroll;
class OrvToolTip;
class frmVisualizarImagen;

// The main picture box: the held picture at the displayed size, the white
// areas painted in delete mode and the rubber band's inverting outline.
class SuperficieImagen : public QWidget {
    Q_OBJECT
public:
    explicit SuperficieImagen(frmVisualizarImagen* visor, QWidget* padre);
    // The displayed pixels under `zona` (picture and white areas).
    QImage Pixeles(const QRect& zona) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    frmVisualizarImagen* visor_;
    // The whole picture as displayed at a zoom of a half or less, kept so
    // that each repaint (the band follows every mouse move) copies from it
    // instead of averaging the full-size pixels again.
    mutable QImage reducida_;
    mutable qint64 reducidaDe_ = 0;     // cache key of the picture last drawn
    mutable QSize tamanoPedido_;        // the size it was last drawn at
};

// The selection box and the corner handles: drawn from the box's rendered
// image; presses and moves go to the window.
class CajaSeleccion : public QWidget {
    Q_OBJECT
public:
    CajaSeleccion(frmVisualizarImagen* visor, int esquina, QWidget* padre);
    QImage Dibujo;   // the rendered box (the selection box only)
    int Esquina;     // -1 the box, 0..3 a corner handle

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    frmVisualizarImagen* visor_;
};

class frmVisualizarImagen : public PantallaModal {
    Q_OBJECT
public:
    explicit frmVisualizarImagen(const QImage& foto, QWidget* padre = nullptr);

    // Opens the viewer modally on `foto`; the copied area when the user
    // ended with "Capturar Área", nothing otherwise.
    static std::optional<QImage> Visualizar(const QImage& foto, QWidget* padre = nullptr);

    // The overlay colour (0 red, 1 yellow, 2 green), kept for the run.
    static int ColorSeleccion;

    QGroupBox* Frame1;
    QWidget* Panel2;
    QCheckBox* ChkFit;                     // "Ajustar la Imagen a la Pantalla"
    std::array<QPushButton*, 3> ButtonZ;   // reset, zoom in, zoom out
    QLabel* lblWidth;
    QLabel* lblHeight;
    QCheckBox* Check1;                     // "Fijar el Tamaño Mínimo de la Copia"
    QFrame* Container;
    QWidget* PicFondo;                     // the viewport
    SuperficieImagen* PicMain;             // the displayed picture
    CajaSeleccion* PicView;                // the selection box
    std::array<CajaSeleccion*, 4> LM;      // corner handles
    OrvVScroll* VScroll1;
    OrvHScroll* HScroll1;
    QWidget* Panel1;
    QPushButton* OrvButton1;               // "Clipboard"
    QPushButton* Command2;                 // "Capturar Área"
    QPushButton* OrvButton2;               // "Eliminar Área"
    QPushButton* Command1;                 // close
    QWidget* Panel3;
    QRadioButton* Option3;                 // "Rojo"
    QRadioButton* Option4;                 // "Amarillo"
    QRadioButton* Option5;                 // "Verde"
    QWidget* Panel4;
    QCheckBox* Check2;                     // "Eliminar Área en la Imagen"
    QTimer* Timer1;                        // zoom auto-repeat
    OrvToolTip* Tip1;

    // State of the view.
    double FactorZoom = 1.0;
    bool AjustarImagen = false;
    double AnchoBase = 0, AltoBase = 0;
    int SentidoZoom = 0;                   // 1 in, 2 out
    int AnchoFoto = 0, AltoFoto = 0;
    QImage PicBack;                        // the held picture at natural size
    QVector<QRect> AreasEliminadas;        // white areas on the displayed picture
    std::optional<QImage> AreaCapturada;   // the result of "Capturar Área"

    // Selection state (displayed pixels).
    bool BandaIniciada = false;
    float XInicial = 0, YInicial = 0, XFinal = 0, YFinal = 0;
    QPoint Agarre;
    QRect Caja{18, 20, 0, 0};              // the selection box's rectangle

    void ColoquePantalla();                // lays out the held picture again
    void VerifiqueFitImage();              // the layout of the displayed picture
    void ColoqueLM(bool mostrar);
    void DrawRegionRectangle(bool conservar);

    void PulsarZoom(int indice);           // a press on ButtonZ(indice)
    void SoltarZoom();
    void TicZoom();
    void CambiarAjuste();                  // ChkFit click
    void Desplazar();                      // a scroll bar moved
    void Pegar();                          // "Clipboard" or Control+V
    void FijarTamano();                    // Check1 click
    void CambiarModo();                    // Check2 click
    void ElegirColor(int color);           // Option3..5 click
    void CapturarArea();
    void EliminarArea();

    // Mouse handling of the picture, the box and the handles (displayed pixels).
    void BandaPulsar(QPointF p);
    void BandaMover(QPointF p);
    void BandaSoltar();
    void CajaPulsar(QPoint p);
    void CajaMover(QPoint p);
    void CajaSoltar();
    void EsquinaPulsar(int esquina, QPoint p);
    void EsquinaMover(int esquina, QPoint p);
    void EsquinaSoltar();

    QRect RectanguloBanda() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void RedimensionarVista();   // the window (and so the viewport) was resized
    void CentrarPicMain();
    void MostrarTamano();
    QRect bandaDibujada_;
};

}  // namespace orv
