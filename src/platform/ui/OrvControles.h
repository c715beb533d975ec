// OrvControles.h — controls whose behaviour plain Qt widgets lack:
//
//  * OrvScroll: a scroll bar that announces a change before it happens
//    (AntesDeCambiar) so the screen can refuse it; Cambio follows.
//  * OrvTabN: a tab strip numbered from 1 with tabs that can be disabled.
//    Its client area lies below the tabs; children placed there stay
//    visible on every tab, unless a tab was given a page of its own.
//  * OrvPicture: a picture view with display modes (1 stretched keeping
//    proportions, 2 stretched, 3 natural size) and an effect index 0..27.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QTabBar;

namespace orv {

class OrvScroll : public QScrollBar {
    Q_OBJECT
public:
    explicit OrvScroll(Qt::Orientation o, QWidget* padre = nullptr);

signals:
    // The user is about to move the bar to `nuevo`; set `cancelar` to keep it where it is.
    void AntesDeCambiar(int nuevo, bool& cancelar);
    void Cambio(int valor);

private:
    void AlAccionar(int accion);
};

class OrvVScroll : public OrvScroll {
    Q_OBJECT
public:
    explicit OrvVScroll(QWidget* padre = nullptr) : OrvScroll(Qt::Vertical, padre) {}
};

class OrvHScroll : public OrvScroll {
    Q_OBJECT
public:
    explicit OrvHScroll(QWidget* padre = nullptr) : OrvScroll(Qt::Horizontal, padre) {}
};

class OrvTabN : public QWidget {
    Q_OBJECT
public:
    explicit OrvTabN(QWidget* padre = nullptr);

    // Adds a tab (numbered from 1 in order) with an optional page of its own.
    int AgregarPestana(const QString& titulo, QWidget* pagina = nullptr);
    int Pestanas() const;
    int Tab() const;                 // current tab, 1-based; 0 when there is none
    void FijarTab(int n);            // selects tab n (1-based) without a Click
    void HabilitarPestana(int n, bool habilitada);
    bool PestanaHabilitada(int n) const;
    QString TituloPestana(int n) const;
    QTabBar* Barra() const { return barra_; }
    // Height of the tab row in pixels: the client area starts below it.
    int AltoPestanas() const;
    // The tab row over the pages: at least as large as the largest page
    // needs for its controls, so that a screen laid out around the strip
    // keeps every page whole.
    QSize minimumSizeHint() const override;

signals:
    // The user selected tab n (1-based).
    void Click(int n);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Acomodar();
    QTabBar* barra_;
    QStackedWidget* paginas_;
    bool silencio_ = false;
};

class OrvPicture : public QWidget {
    Q_OBJECT
public:
    explicit OrvPicture(QWidget* padre = nullptr);
    ~OrvPicture() override;

    bool Cargar(const QString& ruta);     // false (and an empty view) when it cannot be read
    // The same picture read while the window that shows it is being built:
    // its size now, the whole on a thread of its own, taken when it is
    // first drawn or used.  When the system gives no thread: when it is
    // first drawn at its natural size, only the part drawn, and the whole
    // right after that paint or on the first use that needs it, whichever
    // comes first.  False (and an empty view) when its file names no
    // picture.
    bool CargarAlMostrar(const QString& ruta);
    void FijarImagen(const QImage& imagen);
    void Limpiar();
    QImage Imagen() const;
    bool Vacia() const;
    QSize TamanoNatural() const;          // the picture's size, without reading its pixels
    QString Ruta() const { return ruta_; }

    // 3: natural size (the view takes the picture's size); 2: stretched to
    // the view; 1: stretched keeping proportions (the view takes the
    // picture's size when the mode is set; a smaller size set afterwards
    // scales the picture down).
    int Modo() const { return modo_; }
    void FijarModo(int modo);

    static constexpr int MaximoEfecto = 27;
    int Efecto() const { return efecto_; }
    void FijarEfecto(int efecto);          // outside 0..27 becomes 0
    // The picture as drawn with the current effect.
    QImage ImagenConEfecto() const;
    static QImage AplicarEfecto(const QImage& imagen, int efecto);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    struct LecturaEntera;
    void Decodifique();
    void OlvideLectura();
    void PinteParte(QPainter& p, const QRect& zona);

    QImage imagen_;
    QImage efectoCache_;
    QString pendiente_;            // a file whose pixels are not read yet
    QSize tamanoPendiente_;
    QImage parte_;                 // the part of it drawn so far, and where
    QRect parteZona_;
    bool leerProgramado_ = false;
    std::unique_ptr<LecturaEntera> lectura_;   // the whole being read on its own thread
    QImage reducida_;              // the picture smoothed down to the view's size, for drawing
    qint64 reducidaDe_ = 0;        // cache key of the picture it was made from
    QString ruta_;
    int modo_ = 3;
    int efecto_ = 0;
};

}  // namespace orv
