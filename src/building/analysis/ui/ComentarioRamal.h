// ComentarioRamal.h — the window "Comentario del Ramal": reads and edits
// the comment of one branch and steps from branch to branch with a scroll
// bar.  Every saved comment goes at once into the model, the project file
// (DatosRamales.Comentario) and the comment column of the results screen's
// pre-sizing grid.  Opened by the results screen's "Comentarios" with
// EstadoResultados().RamalComentario set to the branch of its active row.
#pragma once

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class OrvToolTip;
class OrvVScroll;

class ComentarioRamal : public PantallaModal {
    Q_OBJECT
public:
    explicit ComentarioRamal(QWidget* padre = nullptr);

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* SSPanel1;
    OrvVScroll* VScroll1;
    QPushButton* LSButton1;   // "Fijar"
    QPushButton* LSButton2;   // "Quitar"
    QPushButton* LSButton3;   // "Retorno"
    OrvToolTip* Tip1;

    std::uint8_t ComentarioModificado = 0;

    // Shows the branch of the scroll bar: its number and its comment.
    void ColoquePantalla();
    // Saves the text box as the comment of RamalComentario.
    void SalvarComentario();

    void Fijar();
    void Quitar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AlTerminarEdicion();
    void AntesDeCambiar(int nuevo, bool& cancelar);
    // Saves a typed comment not yet saved (whatever is about to change the branch).
    void GuardePendiente();
    void AlCambiar(int valor);
    void AlArrastrar(int valor);
};

}  // namespace orv
