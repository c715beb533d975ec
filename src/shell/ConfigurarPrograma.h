// ConfigurarPrograma.h — the settings screen "Configurar el Programa": the
// main window's wallpaper (picture, alignments, stretch, effect) and the
// look of the tool-tips.  Aceptar applies the wallpaper to the main window
// and writes Tapiz.orv; Cancelar and Escape write nothing and give back the
// shared values the screen changed.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace orv {

class MenuPrincipal;
class OrvPicture;
class OrvTabN;
class OrvToolTip;

// A label showing a colour as its fill; clicking it emits Click.
class EtiquetaColor : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetaColor(QWidget* padre = nullptr);
    std::uint32_t Relleno() const { return relleno_; }
    void FijarRelleno(std::uint32_t valor);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::uint32_t relleno_ = 0;
};

class ConfigurarPrograma : public PantallaModal {
    Q_OBJECT
public:
    explicit ConfigurarPrograma(MenuPrincipal* principal, QWidget* padre = nullptr);

    // ---- controls ----
    OrvTabN* Tab1;
    QPushButton* Abrir;
    QGroupBox* FrameVertical;
    QRadioButton *Option1, *Option2, *Option3;   // vertical: centred, top, bottom
    QGroupBox* FrameHorizontal;
    QRadioButton *Option5, *Option4, *Option6;   // horizontal: left, centred, right
    QCheckBox* Check1;
    QCheckBox* Check2;
    QSpinBox* Efecto;                            // effect index of the preview
    QWidget* MarcoMuestra;
    OrvPicture* Image1;
    OrvPicture* Image2;
    QComboBox* Combo1;
    EtiquetaColor* LSLabel1;                     // back colour
    EtiquetaColor* LSLabel2;                     // text colour
    EtiquetaColor *LSLabel3, *LSLabel4, *LSLabel5, *LSLabel6, *LSLabel7;
    QPushButton* LColor;
    QPushButton* OwlButton3;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QPushButton* OwlButton1;
    QPushButton* OwlButton2;
    QPushButton* Command6;                       // Aceptar
    QPushButton* Command5;                       // Cancelar
    OrvToolTip* Tip1;
    OrvToolTip* Tip2;

    // ---- screen state ----
    QString ArchivoTapiz;
    QString CarpetaTapiz;
    double AltoMuestra = 0;
    double AnchoMuestra = 0;
    std::uint8_t CargandoOpciones = 0;

    void ConfiguraToolTip();
    void AbrirToolTipC(OrvToolTip* tip);
    void AjusteImagenMuestra();

    // Handlers.
    void AbrirClick();
    void Check1Cambio();
    void LColorClick();
    void OwlButton3Click();
    void MuestraClick(EtiquetaColor* muestra);
    void OwlButton2Click();
    void Command6Click();   // Aceptar
    void Command5Click();   // Cancelar

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void CreeControles();
    void Form_Load();
    void Restaure();
    void CambioAyuda();

    MenuPrincipal* principal_;
    // Shared values as they were when the screen opened.
    std::int16_t alineacionV_ = 0, alineacionH_ = 0;
    std::uint8_t efecto_ = 0;
};

}  // namespace orv
