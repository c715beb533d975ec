// VisorReporte.h — the report viewer of the preview screen: one page at a
// time, painted by the reports' painter path at the chosen zoom, with page
// navigation (first, previous, next, last; Page Up / Page Down) and zoom.
// A click on a group of rows (a table that groups its rows, e.g. one
// branch's block) opens a further view of that group alone; the views are
// numbered from 1 (the main view), each with its tab.
#pragma once

#include "reports/motor/Documento.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTabBar;
class QToolButton;

namespace orv {

class HojaReporte;

class VisorReporte : public QWidget {
    Q_OBJECT
public:
    explicit VisorReporte(QWidget* padre = nullptr);

    // The pages shown (kept by the caller while shown) as the main view;
    // any sub-view is closed.  Only the page shown is asked for.
    void MostrarPaginas(reportes::PaginasVisibles* paginas);
    // The same for a document held whole.
    void MostrarDocumento(const reportes::Documento* doc);
    // Makes the view of a group; without it, or when it gives nothing, a
    // click on a group opens nothing.
    using FuenteVistas = std::function<std::optional<reportes::Documento>(const reportes::GrupoDocumento&)>;
    void FijarFuenteVistas(FuenteVistas fuente) { fuente_ = std::move(fuente); }
    // Views: 1 the main one, then the sub-views in the order opened.
    int NumeroVistas() const { return static_cast<int>(vistas_.size()); }
    int VistaActual() const { return actual_ + 1; }
    void MostrarVista(int n);
    void CerrarVista(int n);
    // The group under a point of the page shown (widget coordinates of Hoja).
    const reportes::GrupoDocumento* GrupoEn(const QPoint& punto) const;
    int PaginaActual() const { return pagina_; }   // 1-based; 0 without pages
    int NumeroPaginas() const;
    void IrAPagina(int n);
    // Zoom in percent; 0 fits the page width, -1 the whole page.
    void FijarZoom(int porcentaje);
    int Zoom() const { return zoom_; }
    // Pixels per point of the page as painted now.
    double Escala();
    // Room kept free at the right of the page (for a floating button frame).
    void FijarMargenDerecho(int pixeles);

    QToolButton* BotonPrimera;
    QToolButton* BotonAnterior;
    QToolButton* BotonSiguiente;
    QToolButton* BotonUltima;
    QLabel* EtiquetaPagina;
    // The page box: a page number typed and Enter shows that page (held
    // to the first and the last).
    QLabel* EtiquetaIrA;
    QLineEdit* CajaPagina;
    QComboBox* ComboZoom;
    QTabBar* PestanasVistas;
    QScrollArea* Area;
    QWidget* Lienzo;   // inside the scroll area, holds the page
    HojaReporte* Hoja;

signals:
    void PaginaCambiada(int pagina);
    // The view shown changed from `anterior` to `actual` (1 the main view).
    void VistaCambiada(int anterior, int actual);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    struct Vista {
        reportes::PaginasVisibles* paginas = nullptr;
        std::unique_ptr<reportes::Documento> propio;   // a sub-view's pages
        std::unique_ptr<reportes::PaginasVisibles> propias;
        int pagina = 0;
    };
    void Actualice();
    void Muestre(std::unique_ptr<reportes::PaginasVisibles> propias, reportes::PaginasVisibles* paginas);
    // The page shown, laid out; none when it cannot be (told once).
    const reportes::Pagina* PaginaMostrada();
    void CambieVista(int indice);
    // The page typed in the page box, shown; the box emptied.
    void IrAPaginaEscrita();
    void AbraGrupo(const reportes::GrupoDocumento& g);
    std::vector<Vista> vistas_;
    int actual_ = 0;
    FuenteVistas fuente_;
    reportes::PaginasVisibles* doc_ = nullptr;
    int pagina_ = 0;
    bool avisado_ = false;   // told already that a page could not be laid out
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
