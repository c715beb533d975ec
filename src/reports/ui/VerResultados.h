// VerResultados.h — the report preview screen: the report open in the
// shared state shown page by page on Letter paper, with its print, export,
// exported-reports folder and return buttons.
#pragma once

#include <QDialog>

#include <memory>
#include "platform/ui/Pantalla.h"

class QFrame;
class QGroupBox;
class QPrinter;
class QPushButton;

namespace orv {

class OrvToolTip;
class VisorReporte;

class VerResultados : public PantallaModal {
    Q_OBJECT
public:
    explicit VerResultados(QWidget* padre = nullptr);
    ~VerResultados() override;

    VisorReporte* CRViewer1;
    QGroupBox* Frame3;          // "Reportes"
    QFrame* OrvPanel1;
    QPushButton* Button1;       // Imprimir
    QPushButton* Button2;       // Exportar
    QPushButton* Button3;       // Directorio
    QPushButton* btoRetorno;    // Retorno
    QFrame* LSPanel1;
    QPushButton* LSButton5;     // Cerrar la Vista Actual
    OrvToolTip* Tip1;

    void InicializarToolTips();
    void Imprimir();
    void Exportar();
    void Directorio();

    // The printer the print dialog works on (tests point it at a file).
    QPrinter& Impresora();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Disponga();
    std::unique_ptr<QPrinter> impresora_;
    bool cargando_ = true;
    bool activada_ = false;
};

}  // namespace orv
