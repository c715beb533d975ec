// Spread.h — the grid widget every table of the program is built on.
//
// Cells are addressed by (column, row) from 1; column 0 holds the row
// headers and row 0 the (upper) column-header row; FilaEncabezado + 1 is the
// lower header row when the grid shows two.  In range operations -1 means
// every row or every column.  Values, formats and sizes live in a
// ModeloSpread; this widget paints them itself (no item per cell), edits one
// cell at a time with an in-place editor and raises the grid's events as Qt
// signals, in this order:
//   - a left press: MouseDown, then (when the active cell moves) Change for a
//     pending edit, LeaveCell, then Click; MouseUp on release;
//   - a keyboard move or Enter: Change for the edited cell, then LeaveCell;
//   - SetActiveCell raises LeaveCell before it returns;
//   - Change reports the user's edits only, never a program's writes.
//
// Units: a column width is counted in characters: pixels = round(width ×
// advance of "0" in the grid's font) + 6 pixels of cell margin (0 stays 0).
// A row height is counted in points: pixels = round(height × logical dpi /
// 72).  Mouse positions in the mouse events are in twips (1440 per inch at
// the logical dpi, 15 per pixel at 96 dpi).
#pragma once

#include "ModeloSpread.h"
#include "TiposSpread.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <cstdint>
#include <vector>

class QLineEdit;
class QComboBox;

namespace orv {

struct NumeroTecleado;

class Spread : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Spread(QWidget* padre = nullptr);
    ~Spread() override;

    ModeloSpread* Modelo() { return modelo_; }
    const ModeloSpread* Modelo() const { return modelo_; }

    // --- rows, columns, headers and sizes ----------------------------------------
    int MaxRows() const { return modelo_->MaxFilas(); }
    void SetMaxRows(int filas);
    int MaxCols() const { return modelo_->MaxCols(); }
    void SetMaxCols(int cols);
    int ColHeaderRows() const { return modelo_->FilasEncabezado(); }
    void SetColHeaderRows(int filas);          // 0, 1 or 2
    bool RowHeadersShow() const { return encFilasVisibles_; }
    void SetRowHeadersShow(bool si);
    void SetRowHeaderNumbers(bool si);         // numbers where no text was written
    int ColsFrozen() const { return colsCongeladas_; }
    void SetColsFrozen(int n);
    double ColWidth(int col) const { return modelo_->AnchoColumna(col); }
    void SetColWidth(int col, double ancho);   // -1: every column
    double RowHeight(int fila) const { return modelo_->AltoFila(fila); }
    void SetRowHeight(int fila, double alto);  // -1: every data row; 0: upper header row
    bool ColHidden(int col) const { return modelo_->ColumnaOculta(col); }
    void SetColHidden(int col, bool oculta);
    // The column is drawn at least as wide as the widest text of its data
    // cells, so that every one (a node label) shows whole, however it was
    // written; ColWidth stays the width set.
    bool ColWidthFitsText(int col) const { return modelo_->AnchoSegunTexto(col); }
    void SetColWidthFitsText(int col, bool si);
    // The column's data texts wrap onto lines within it once it is
    // `anchoMaximo` pixels wide (a column that fits its texts grows no
    // wider): at word boundaries, anywhere in a word longer than the line.
    // 0: one line a text.  AjusteAltosFilas then makes the rows tall
    // enough for their lines.
    void SetColWrapsText(int col, int anchoMaximo);
    int ColWrapWidth(int col) const;
    // The lines the cell shows at its column's present width: its text's
    // own lines, each wrapped where its column wraps.
    QStringList LineasMostradas(int col, int fila) const;
    // Every data row as tall as the lines of its wrapped cells, and never
    // lower than the rows' own height.
    void AjusteAltosFilas();
    int ColWidthPixels(int col) const;
    int RowHeightPixels(int fila) const;

    // --- values ---------------------------------------------------------------
    void SetText(int col, int fila, const QString& texto);
    QString GetText(int col, int fila) const;          // the text the cell shows
    void SetFloat(int col, int fila, double valor);    // non-finite values are refused
    bool GetFloat(int col, int fila, double* valor) const;
    void SetInteger(int col, int fila, long long valor);
    // A whole column of data rows at once, from a table kept in the grid's
    // own slots (ValorCelda) with its distinct texts: the cells read as if
    // each had been set with SetText or SetFloat.  Refused (false, nothing
    // taken) where a cell could not take them so: a column already holding
    // values, or texts for a column that reads texts as numbers.
    bool TomeColumna(int col, FilasDensas<ValorCelda>& valores, TextosDistintos& textos);
    void SetPicture(int col, int fila, const QImage& imagen);
    // A stored picture: the cell keeps its bytes and asks the decoded
    // pictures kept under their one bound for the image whenever it is
    // drawn or read, so a screen of large pictures holds none of its own.
    void SetPicture(int col, int fila, const FotoGuardada& foto);
    // Makes now the copy of a stored picture that drawing its cell uses,
    // while its image is at hand (a screen setting many large pictures
    // whose images cannot all stay kept at once).
    void PreparePicture(int col, int fila);
    // A picture left where it is stored: read, off the interface thread,
    // when its cell is drawn, and drawn when it arrives (the cell keeps only
    // its drawing).  GetPicture reads it whole, now.
    void SetPicture(int col, int fila, const FotoDiferida& foto);
    FotoDiferida GetDeferredPicture(int col, int fila) const;   // empty unless set so
    QImage GetPicture(int col, int fila) const;
    FotoGuardada GetStoredPicture(int col, int fila) const;   // empty unless set as stored
    void ClearRange(int c1, int f1, int c2, int f2, bool soloDatos = true);

    // --- cell types and looks on a range (-1: every row / column) ---------------
    void SetTypeEdit(int c1, int f1, int c2, int f2, const CeldaTexto& t = {});
    void SetTypeNumber(int c1, int f1, int c2, int f2, const CeldaNumero& n);
    void SetTypeCheckBox(int c1, int f1, int c2, int f2);
    void SetTypeComboBox(int c1, int f1, int c2, int f2, const QString& itemsConTabuladores);
    void SetTypePicture(int c1, int f1, int c2, int f2);
    void SetLock(int c1, int f1, int c2, int f2, bool bloqueada);
    void SetBackColor(int c1, int f1, int c2, int f2, const QColor& color);
    void SetForeColor(int c1, int f1, int c2, int f2, const QColor& color);
    void SetCellFont(int c1, int f1, int c2, int f2, const QFont& fuente);
    void SetHAlign(int c1, int f1, int c2, int f2, int codigo);   // 0 left, 1 right, 2 centre
    void SetVAlign(int c1, int f1, int c2, int f2, int codigo);   // 0 top, 1 bottom, 2 centre
    // Border types: 1 left, 2 right, 4 top, 8 bottom of every cell; 16 the
    // outline of the block.  Styles: 0 none, 1 solid, 2 dashed, 3 dotted.
    void SetCellBorder(int c1, int f1, int c2, int f2, int tipo, const QColor& color, int estilo);

    TipoCelda CellType(int col, int fila) const { return modelo_->Tipo(col, fila); }
    CeldaNumero TypeNumber(int col, int fila) const { return modelo_->Fuente(col, fila, AtrTipo).numero; }
    // What the number cell (col, fila) makes of `texto` typed into it: the
    // value it takes, or its refusal with the message the cell gives (range,
    // decimals, ambiguity).  Block fills read their answer by this rule, so
    // that a fill takes exactly what a typed cell takes.
    NumeroTecleado RevisarTecleo(int col, int fila, const QString& texto) const;
    CeldaTexto TypeEdit(int col, int fila) const { return modelo_->Fuente(col, fila, AtrTipo).texto; }
    QStringList TypeComboBoxItems(int col, int fila) const { return modelo_->Fuente(col, fila, AtrTipo).lista; }
    bool Lock(int col, int fila) const { return modelo_->Fuente(col, fila, AtrBloqueo).bloqueada; }
    QColor BackColor(int col, int fila) const { return modelo_->Fuente(col, fila, AtrFondo).fondo; }
    QColor ForeColor(int col, int fila) const { return modelo_->Fuente(col, fila, AtrColorTexto).colorTexto; }
    QFont CellFont(int col, int fila) const;
    int HAlign(int col, int fila) const { return modelo_->Fuente(col, fila, AtrAlinH).alinH; }
    int VAlign(int col, int fila) const { return modelo_->Fuente(col, fila, AtrAlinV).alinV; }
    Borde CellBorder(int col, int fila, int lado) const;   // lado: LadoBorde

    // Separators of the number cells; taken from ElEntorno() when built.
    void SetSeparators(QChar decimal, QChar miles);

    // --- joined cells ---------------------------------------------------------
    bool AddCellSpan(int col, int fila, int nCols, int nFilas);
    // Room for `n` more joins, taken at once by a fill that knows how many
    // it adds (rather than grown and copied on the way).
    void ReserveCellSpans(int n);
    void RemoveCellSpan(int col, int fila);
    bool GetCellSpan(int col, int fila, Union* u) const;

    // --- row operations (the row count stays: rows passing the end are lost) --
    bool InsertRows(int fila, int n);
    bool DeleteRows(int fila, int n);
    bool MoveRowRange(int desde, int hasta, int destino);   // the source rows end empty
    bool SwapRowRange(int desde, int hasta, int destino);
    bool SortRows(int desde, int hasta, int colClave, bool ascendente = true);

    // --- active cell, selection and behaviour -----------------------------------
    int ActiveCol() const { return activaCol_; }
    int ActiveRow() const { return activaFila_; }
    void SetActiveCell(int col, int fila);
    void SetSelection(int c1, int f1, int c2, int f2);
    bool GetSelection(int* c1, int* f1, int* c2, int* f2) const;
    void ClearSelection();
    // 0 cell editing, 1 read-only, 2 row mode, 3 single-row selection.
    int OperationMode() const { return modo_; }
    void SetOperationMode(int modo);
    // 0 none; bits: 1 columns, 2 rows, 4 blocks, 8 all (4 blocks, 5 columns and blocks).
    int SelectBlockOptions() const { return opcionesBloque_; }
    void SetSelectBlockOptions(int opciones);
    // After Enter: 0 stays, 1 up, 2 down, 3 left, 4 right, 5 next cell.
    int EditEnterAction() const { return accionEnter_; }
    void SetEditEnterAction(int accion);
    // How the active cell is marked: 0 not, 1 thin frame, 2 bold frame.
    int ActiveCellHighlight() const { return resalte_; }
    void SetActiveCellHighlight(int estilo);
    bool ReDraw() const { return redibujo_; }
    void SetReDraw(bool si);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool si);
    QSize ContentSize() const;                 // rows and columns in pixels, with frame
    bool IsEditing() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }
    void StartEdit();                          // opens the editor on the active cell
    // Ends the edit in progress as a move of the active cell ends it: what
    // was typed reaches the cell, or is refused with its message.
    void TermineEdicion();
    void ShowCell(int col, int fila);          // scrolls so the cell is in view
    int TopRow() const { return primeraFila_; }
    int LeftCol() const { return primeraCol_; }   // first scrolling column in view
    void SetTopRow(int fila);
    void SetLeftCol(int col);
    // The cell's rectangle in viewport pixels (empty when out of view).
    QRect CellRect(int col, int fila) const;
    // The cell at a viewport point; false outside every cell.
    bool CellAt(const QPoint& p, int* col, int* fila) const;

    QSize sizeHint() const override;

signals:
    void Change(int col, int fila);
    void Click(int col, int fila);
    void DblClick(int col, int fila);
    void LeaveCell(int col, int fila, int colNueva, int filaNueva, bool* cancelar);
    void BlockSelected(int col, int fila, int col2, int fila2);
    void ButtonClicked(int col, int fila, bool presionado);
    void RightClick(int tipoClic, int col, int fila, int x, int y);
    void MouseDown(int boton, int mayus, double x, double y);
    void MouseMove(int boton, int mayus, double x, double y);
    void MouseUp(int boton, int mayus, double x, double y);
    void KeyDown(int* codigoTecla, int mayus);
    void GotFocus();
    void LostFocus();
    void EditMode(int col, int fila, int modo, bool huboCambio);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    friend class PintorSpread;

    // geometry
    int AnchoEncabezadoFilas() const;
    int AltoEncabezados() const;
    int AnchoCongeladas() const;
    int XColumna(int col) const;               // left edge in viewport pixels
    int YFila(int fila) const;                 // top edge (data and header rows)
    void ActualizarBarras();
    // The vertical bar steps one row at a time, and through a row taller
    // than the view in steps of an ordinary row's height, so that every
    // part of it can be brought into view.
    void MidaFilasAltas(int altoVista);
    int PasoDeFila(int fila) const;            // the bar's value with `fila` on top
    int PasosDentro(int fila) const;           // its further steps inside a tall row
    bool CabeSinBarras(const QSize& vista) const;   // every row and column within `vista`
    void FilaDePaso(int paso, int* fila, int* desplazamiento) const;
    void TomePaso(int paso);                   // primeraFila_ and desplazY_ from the bar
    long long YDePaso(int paso) const;         // pixels of the rows above the view there
    // The bar moved by `pasos` steps (negative: up), as the wheel moves it.
    void DesliceFilas(int pasos);
    void ActualizarUnidades();
    void Refrescar();
    void AjustarTamano();
    // What a column that fits its texts needs in pixels (0 when it does not
    // fit them), worked out again only when its texts or fonts change.
    int AnchoTextosPixels(int col) const;
    // A text of column `col` changed: one refresh soon after, when the
    // column fits its texts (its width may have grown).
    void TextoCambiado(int col);

    // behaviour
    bool Editable(int col, int fila) const;
    bool MoverActiva(int col, int fila, bool porUsuario);
    void MoverPorTecla(int dc, int df);
    void AplicarEnter();
    void ConfirmarEdicion(bool* aceptada = nullptr);
    void CancelarEdicion();
    void AbrirEditor(const QString* textoInicial);
    void CerrarEditor();
    NumeroTecleado ValidarNumero(const QString& texto, const CeldaNumero& n) const;
    void AlternarCasilla(int col, int fila);
    void FocoCambiado(QWidget* antes, QWidget* ahora);
    int Mayusculas(Qt::KeyboardModifiers m) const;
    double ATwipsX(double px) const;
    double ATwipsY(double px) const;
    void FijarFormato(int c1, int f1, int c2, int f2, const Formato& f);

    ModeloSpread* modelo_ = nullptr;
    int colsCongeladas_ = 0;
    bool encFilasVisibles_ = true;
    int activaCol_ = 1;
    int activaFila_ = 1;
    unsigned movimientos_ = 0;                 // counts moves of the active cell
    int primeraFila_ = 1;
    int desplazY_ = 0;                         // pixels of primeraFila_ scrolled above the view
    struct FilaAlta {
        int fila;
        int pasos;                             // its steps past the first
    };
    std::vector<FilaAlta> filasAltas_;         // rows taller than the view, in order
    int altoVista_ = 0;                        // the view's height under the headers
    int pasoAlto_ = 1;                         // pixels a step inside a tall row
    int primeraCol_ = 1;
    bool haySeleccion_ = false;
    int selC1_ = 0, selF1_ = 0, selC2_ = 0, selF2_ = 0;
    int anclaCol_ = 0, anclaFila_ = 0;
    bool arrastrando_ = false;
    bool seleccionColumnas_ = false;
    int modo_ = 0;
    int opcionesBloque_ = 0;
    int accionEnter_ = 0;
    int resalte_ = 2;
    bool redibujo_ = true;
    bool autoSize_ = false;
    bool tieneFoco_ = false;
    struct AnchoTextos {
        uint64_t version = ~uint64_t{0};   // VersionTextos measured; none yet
        int px = 0;
    };
    mutable std::vector<AnchoTextos> anchosTexto_;   // by column
    std::vector<int> envolver_;                      // by column: SetColWrapsText
    bool refrescoPendiente_ = false;
    double pxPorCaracter_ = 7.0;
    double dpiY_ = 96.0;
    double dpiX_ = 96.0;
    QPointer<QWidget> editor_;
    int edCol_ = 0, edFila_ = 0;
    QString textoAlAbrir_;
    bool cerrandoEditor_ = false;
    QMetaObject::Connection conexionFoco_;
};

// The lines `texto` takes within `ancho` pixels of `fuente`: its own lines,
// each broken at word boundaries, anywhere in a word longer than the line.
QStringList LineasEnvueltas(const QString& texto, const QFont& fuente, qreal ancho);

// Windows key code of a Qt key (arrows 37-40, Enter 13, Escape 27, ...), as
// the KeyDown event reports it; 0 for keys without one.
int CodigoTeclaWindows(int teclaQt);

// Ends the edits in progress in `ventana`, as a screen must before it
// closes or asks to save, so that nothing typed is lost: the number box
// being typed in takes its value or refuses it with its message, then
// every grid ends its edit.  False when the box refused what was typed
// (the screen stays as it is, the box with its text).
bool TermineEdiciones(QWidget* ventana);

}  // namespace orv
