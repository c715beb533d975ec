// ModeloSpread.h — the grid's data: values, pictures, formats, joined cells
// and sizes of every cell, stored compactly so that a million rows of
// numbers fit in a few bytes per cell.
//
// Storage:
//  - per column 8-byte values: a number, a quiet NaN for an empty cell, or
//    for a text cell a NaN carrying the index of its text in the column's
//    list of distinct texts (counted, so that freed entries are reused); a
//    column with values on few rows keeps them in a list by row, a fuller
//    one a slot per row grown only as far as it is written, so that a
//    column pays for its values, at most 8 bytes a row, and for each
//    distinct text once (ValorCelda.h); a column's data rows may be taken
//    whole from a table kept in the same slots (TomeColumna); header texts
//    live in a sparse map;
//  - pictures in a sparse map by row: a picture as it was set, or a stored
//    picture (its bytes) decoded through the kept pictures when read;
//  - formats as overrides carrying only the attributes set on them, at four
//    levels (grid, column, row, cell; the most specific wins) and set so
//    that a later setting over a larger range replaces earlier ones inside;
//    a cell's own format is shared, unchanged, by every cell one setting
//    reached (a line along a row is one format, not one per cell) and by
//    the cells of later settings equal to it (a colour set cell by cell
//    down a column is one format; so is a like line under each of many
//    rows, its border stamp given again, OrdenDeBorde), and copied only
//    when a later setting changes some of those cells; the formats live
//    once in the grid's table of them and a column keeps its cells' as
//    (row, format) pairs in row order, 8 bytes a cell (FormatosCeldas.h);
//  - header cells are stored under the rows FilaEncabezado and
//    FilaEncabezado + 1, which row operations never move.
//
// It is also a QAbstractTableModel (data rows and columns from 1 shown as
// 0-based indexes), so that other views or exporters can read it.
#pragma once

#include "FilasDispersas.h"
#include "FormatosCeldas.h"
#include "platform/TextosDistintos.h"
#include "platform/UnionesEnOrden.h"
#include "TiposSpread.h"
#include "ValorCelda.h"
#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"

#include <QAbstractTableModel>
#include <QImage>

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace orv {

// A picture cell: a picture set as it stands, or a stored picture whose
// image is asked of the decoded pictures kept under their one bound when it
// is read (the cell holds its bytes, never the image).  A stored picture is
// drawn from its drawing at the size the cell shows it, made from the image
// when that size changes: a screen of large pictures draws again without
// decoding them again.
//
// A picture left where it is stored (FotoDiferida) is asked of its reader
// when the cell is drawn: the cell shows nothing (or its drawing at another
// size) until the picture arrives, decoded off the interface thread and
// already fitted to the cell; then only its drawing is kept.
struct ImagenCelda {
    QImage imagen;
    FotoGuardada foto;
    FotoDiferida diferida = {};
    mutable QImage vista = {};   // a stored picture as last drawn, into a box of cajaVista
    mutable QSize cajaVista = {};
    mutable bool leida = false;  // the answer for cajaVista came (vista null: no picture)
    mutable std::shared_ptr<PedidoFoto> pedido = {};
    mutable QSize cajaPedida = {};
    QImage Imagen() const {
        if (!diferida.Vacia()) return diferida.Imagen();
        return foto.Vacia() ? imagen : foto.Imagen();
    }
    ~ImagenCelda() {
        if (pedido) pedido->Retire();
    }
    ImagenCelda() = default;
    ImagenCelda(const QImage& i, const FotoGuardada& f, const FotoDiferida& d = {}) : imagen(i), foto(f), diferida(d) {}
    ImagenCelda(ImagenCelda&&) = default;
    ImagenCelda& operator=(ImagenCelda&& o) {
        if (pedido && pedido != o.pedido) pedido->Retire();
        imagen = std::move(o.imagen);
        foto = std::move(o.foto);
        diferida = std::move(o.diferida);
        vista = std::move(o.vista);
        cajaVista = o.cajaVista;
        leida = o.leida;
        pedido = std::move(o.pedido);
        cajaPedida = o.cajaPedida;
        return *this;
    }
    // A copy asks for its picture anew when it is drawn.
    ImagenCelda(const ImagenCelda& o)
        : imagen(o.imagen), foto(o.foto), diferida(o.diferida), vista(o.vista), cajaVista(o.cajaVista), leida(o.leida) {}
    ImagenCelda& operator=(const ImagenCelda& o) {
        if (this != &o) *this = ImagenCelda(o);
        return *this;
    }
};

class ModeloSpread : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloSpread(QObject* padre = nullptr);

    // --- size -----------------------------------------------------------------
    int MaxFilas() const { return maxFilas_; }
    int MaxCols() const { return maxCols_; }
    void FijarMaxFilas(int n);           // shrinking drops rows with everything on them
    void FijarMaxCols(int n);
    int FilasEncabezado() const { return filasEncabezado_; }
    void FijarFilasEncabezado(int n);    // 0, 1 or 2

    // True for a data cell (1..MaxCols, 1..MaxFilas), a row header (col 0) or
    // a header cell (rows FilaEncabezado, FilaEncabezado + 1 within the count).
    bool CeldaValida(int col, int fila) const {
        fila = FilaInterna(fila);
        if (col < 0 || col > maxCols_) return false;
        if (fila == FilaEncabezado || fila == FilaEncabezado + 1) return true;
        return fila >= 1 && fila <= maxFilas_;
    }
    // Row 0 addresses the upper header row.
    static int FilaInterna(int fila) { return fila == 0 ? FilaEncabezado : fila; }

    // --- values -----------------------------------------------------------------
    bool Numero(int col, int fila, double* v) const;
    QString TextoGuardado(int col, int fila) const;   // the raw text, empty for numbers
    bool Vacia(int col, int fila) const;
    void PonerNumero(int col, int fila, double v);    // v must be finite
    void PonerTexto(int col, int fila, const QString& t);
    void Vaciar(int col, int fila);
    QImage Imagen(int col, int fila) const;            // a stored picture is decoded now
    void PonerImagen(int col, int fila, const QImage& img);
    FotoGuardada Foto(int col, int fila) const;        // empty unless the cell holds a stored picture
    // What is drawn in a box of `caja` pixels (on a device of `escala`
    // pixels a point): a picture set as it stands, to be drawn scaled; a
    // stored one already at the size it is drawn.
    QImage ImagenParaDibujar(int col, int fila, const QSize& caja, qreal escala) const;
    void PonerFoto(int col, int fila, const FotoGuardada& foto);
    // A picture read where it is stored when its cell is drawn (empty: none).
    void PonerFotoDiferida(int col, int fila, const FotoDiferida& foto);
    FotoDiferida FotoDiferidaEn(int col, int fila) const;
    void ReservarFilas(int col, int filas);
    // The data rows of column `col` (1..) taken as they stand from a table
    // kept in the same slots: its slots and its distinct texts, whose counts
    // are its text cells.  Only a column whose data rows hold no value takes
    // them (false otherwise, and nothing is taken); rows past MaxRows are
    // dropped.  A slot that is no finite number and no text becomes an
    // empty cell, and -0 becomes 0, as PonerNumero keeps them.
    bool TomeColumna(int col, FilasDensas<ValorCelda>& valores, TextosDistintos& textos);
    // Some data cell of column `col` takes numbers only (a text written
    // there is read as a number).
    bool NumeroPosible(int col) const;

    // --- formats ----------------------------------------------------------------
    // The most specific format carrying `atributo` for the cell, or the grid's
    // defaults (data cells) / header defaults (headers).
    const Formato& Fuente(int col, int fila, uint32_t atributo) const;
    TipoCelda Tipo(int col, int fila) const { return Fuente(col, fila, AtrTipo).tipo; }
    // Sets the attributes `f.fijado` on the range; -1 means every row/column.
    void FijarFormato(int c1, int f1, int c2, int f2, const Formato& f);
    // The stamp of a border being set (on a shared edge the later stamp
    // wins).  A border drawn as the one stamped just before it (the same
    // colour and style) takes that stamp again: of two such borders meeting
    // it does not matter which is drawn, and to every other border they
    // stand in the same order, so a run of like lines (one per row of a
    // table) is one format shared by all its cells, not one format a line.
    uint32_t OrdenDeBorde(const QColor& color, uint8_t estilo);
    // The distinct formats the cells hold of their own (and the few lately
    // made, kept for like settings), and the (row, format) pairs written or
    // moved so far in keeping them: the work their settings cost.
    std::size_t FormatosPropios() const { return tablaFormatos_.EnUso(); }
    uint64_t MovimientosFormatos() const;

    // The text a cell shows: a number cell shows its formatted number, a
    // check box "1" or "0", a picture cell nothing.
    QString TextoMostrado(int col, int fila) const;
    // The number a data cell's shown text reads as under the grid's own
    // separators, without the text (NumeroDelTextoMostrado): false unless
    // the cell is a number cell holding a number that can be told so.
    bool NumeroMostrado(int col, int fila, double* v) const;
    QChar SeparadorDecimal() const { return sepDecimal_; }
    QChar SeparadorMiles() const { return sepMiles_; }
    void FijarSeparadores(QChar decimal, QChar miles);
    // Row headers without a text of their own show the row number (or nothing).
    bool NumerosEnFilas() const { return numerosEnFilas_; }
    void FijarNumerosEnFilas(bool si) { numerosEnFilas_ = si; }

    // --- sizes (the grid's units; the widget turns them into pixels) ----------
    double AnchoColumna(int col) const;
    void FijarAnchoColumna(int col, double ancho);    // col -1: every column
    bool ColumnaOculta(int col) const;
    void OcultarColumna(int col, bool oculta);
    // A column drawn at least as wide as its widest data text (the widget
    // measures the texts; the width set stays AnchoColumna).
    bool AnchoSegunTexto(int col) const;
    void FijarAnchoSegunTexto(int col, bool si);
    // The version of the column's distinct data texts (TextosDistintos::Version)
    // and a walk over them.
    uint64_t VersionTextos(int col) const;
    template <class F>
    void ParaCadaTexto(int col, F&& f) const {
        if (const Columna* c = Col(col)) c->textosFilas.ParaCada(f);
    }
    double AltoFila(int fila) const;                  // rows 0, FilaEncabezado(+1) or data
    void FijarAltoFila(int fila, double alto);        // -1: every data row
    bool AltosUniformes() const { return altos_.Vacio(); }
    double AltoPorDefecto() const { return altoDefecto_; }
    // The data rows with a height of their own, by row.
    const std::map<int, double>& AltosPropios() const { return altos_.Mapa_(); }

    // --- joined cells -------------------------------------------------------------
    bool AgregarUnion(int col, int fila, int nCols, int nFilas);
    void ReservarUniones(int n) {
        if (n > 0) uniones_.reserve(uniones_.size() + static_cast<size_t>(n));
    }
    void QuitarUnion(int col, int fila);
    const Union* UnionEn(int col, int fila) const;    // the join covering the cell
    const std::vector<Union>& Uniones() const { return uniones_; }

    // --- row operations (the row count stays; what passes the end is lost) ----
    bool InsertarFilas(int en, int n);
    bool EliminarFilas(int en, int n);
    bool MoverFilas(int desde, int hasta, int destino);
    bool IntercambiarFilas(int desde, int hasta, int destino);
    void LimpiarRango(int c1, int f1, int c2, int f2, bool soloDatos);
    bool OrdenarFilas(int f1, int f2, int colClave, bool ascendente);

    // Change notices are held back while the widget's redraw is frozen.
    // Turning them on again ends a batch of changes: the columns give back
    // the room they grew beyond their rows.
    void FijarAvisos(bool activos);
    void AvisarTodo();

signals:
    // The picture of a cell arrived from its reader: the cell is to be drawn again.
    void FotoLista(int col, int fila);

public:
    // QAbstractTableModel
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    struct Columna {
        explicit Columna(TablaFormatos& tabla) : formatos(tabla) {}
        FilasDensas<ValorCelda> valores;
        FilasDispersas<QString> textos;      // header rows only
        TextosDistintos textosFilas;         // texts of data rows (a text cell's slot carries its entry)
        FilasDispersas<ImagenCelda> imagenes;
        FormatosCeldas formatos;
        Formato formato;          // column-level overrides
        double ancho = 9.0;
        bool oculta = false;
        bool anchoSegunTexto = false;
    };
    struct FilasExtraidas;        // a range of rows taken out for a move or swap

    Columna* Col(int c) { return c >= 0 && c < static_cast<int>(cols_.size()) ? &cols_[static_cast<size_t>(c)] : nullptr; }
    const Columna* Col(int c) const { return c >= 0 && c < static_cast<int>(cols_.size()) ? &cols_[static_cast<size_t>(c)] : nullptr; }
    void Avisar(int col, int fila);
    void RecibaFoto(int col, quint64 id, QSize caja, qreal escala, const ResultadoFoto& r);
    // The drawings of pictures left where they are stored, by picture and
    // size, lately made: a cell given the same picture again (a branch shown
    // again, rows refilled) draws it without asking for it.
    struct ClaveMiniatura {
        quint64 id;
        QSize caja;
        qreal escala;
        bool operator<(const ClaveMiniatura& o) const {
            if (id != o.id) return id < o.id;
            if (caja.width() != o.caja.width()) return caja.width() < o.caja.width();
            if (caja.height() != o.caja.height()) return caja.height() < o.caja.height();
            return escala < o.escala;
        }
    };
    static constexpr std::size_t kMiniaturas = 512;
    mutable std::map<ClaveMiniatura, QImage> miniaturas_;
    void QuitarAtributos(Formato& f, uint32_t mascara);
    // One format for equal settings: a format equal in what it sets to one
    // lately made is that one (its index in the table, held by the few
    // lately made until others take their places).
    uint32_t Compartido(Formato f);
    // A cell's own format (Ninguno: none) with the attributes `mascara` of
    // `f` set on it, and with the attributes `mascara` taken off it.
    uint32_t Combinado(uint32_t actual, uint32_t f, uint32_t mascara);
    uint32_t SinAtributos(uint32_t actual, uint32_t mascara);
    void AplicarEnCelda(FormatosCeldas& formatos, int fila, uint32_t f, uint32_t mascara);
    // The cells of rows desde..hasta of a column lose the attributes `mascara`.
    void QuitarEnCeldas(FormatosCeldas& formatos, int desde, int hasta, uint32_t mascara);
    static void LiberarTexto(Columna& c, ValorCelda& v);
    static void LiberarFilas(Columna& c, int desde, int hasta);
    FilasExtraidas Extraer(int desde, int hasta);
    void Poner(int destino, FilasExtraidas&& e);
    void DesplazarUniones(int en, int n);

    // The cells' own formats, every column's (declared before the columns,
    // which give them back when they go).
    TablaFormatos tablaFormatos_;
    int maxFilas_ = 0;
    int maxCols_ = 0;
    int filasEncabezado_ = 1;
    std::vector<Columna> cols_;                 // 0 .. maxCols_
    FilasDispersas<Formato> formatosFila_;      // row-level overrides
    Formato formatoGrid_;                       // grid defaults of data cells
    Formato formatoEncabezado_;                 // defaults of header cells
    FilasDispersas<double> altos_;              // data rows with their own height
    double altoDefecto_ = 15.0;
    double altoEncabezado_[2] = {15.0, 15.0};
    std::array<uint32_t, 64> formatosRecientes_;   // by hash of what they set (Ninguno: none)
    std::vector<Union> uniones_;
    UnionesEnOrden ordenUniones_;
    QChar sepDecimal_;
    QChar sepMiles_;
    uint32_t orden_ = 0;                        // the last border stamp given
    QColor colorUltimoBorde_;                   // ... and the look it was given to
    uint8_t estiloUltimoBorde_ = SinBorde;
    bool avisos_ = true;
    bool numerosEnFilas_ = true;
};

}  // namespace orv
