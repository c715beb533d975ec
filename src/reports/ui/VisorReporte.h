// VisorReporte.h — the report viewer of the preview screen: one page at a
// time, painted by the reports' painter path at the chosen zoom, with page
// navigation (first, previous, next, last; Page Up / Page Down) and zoom.
#pragma once

#include "reports/motor/Documento.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace orv {

class HojaReporte;

class VisorReporte : public QWidget {
    Q_OBJECT
public:
    explicit VisorReporte(QWidget* padre = nullptr);

    // The document shown (kept by the caller while shown).
    void MostrarDocumento(const reportes::Documento* doc);
    int PaginaActual() const { return pagina_; }   // 1-based; 0 without pages
    int NumeroPaginas() const;
    void IrAPagina(int n);
    // Zoom in percent; 0 fits the page width, -1 the whole page.
    void FijarZoom(int porcentaje);
    int Zoom() const { return zoom_; }
    // Pixels per point of the page as painted now.
    double Escala() const;
    // Room kept free at the right of the page (for a floating button frame).
    void FijarMargenDerecho(int pixeles);

    QToolButton* BotonPrimera;
    QToolButton* BotonAnterior;
    QToolButton* BotonSiguiente;
    QToolButton* BotonUltima;
    QLabel* EtiquetaPagina;
    QComboBox* ComboZoom;
    QScrollArea* Area;
    QWidget* Lienzo;   // inside the scroll area, holds the page
    HojaReporte* Hoja;

signals:
    void PaginaCambiada(int pagina);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Actualice();
    const reportes::Documento* doc_ = nullptr;
    int pagina_ = 0;
    int zoom_ = 0;
    int margenDerecho_ = 0;
};

// The page itself.
class HojaReporte : public QWidget {
    Q_OBJECT
public:
    explicit HojaReporte(QWidget* padre = nullptr) : QWidget(padre) {}
    const reportes::Pagina* pagina = nullptr;
    double escala = 1.0;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace orv
