// LibroExcel.h — the small workbook layer every spreadsheet writer of the
// program is written against.  It offers the operations the writers need on
// a sheet (values, whole-table blocks, merged cells, number formats, fonts,
// fills from the program's palette, borders, row heights, column widths,
// frozen panes, hyperlinks inside the workbook, hidden gridlines) and saves
// the workbook as an .xlsx file through libxlsxwriter.
//
// A sheet keeps its styles as runs of rows down each column (a shared table
// of styles), so the writers may format ranges of any length in any order,
// as they would on a live spreadsheet, at the cost of the runs only.  Its
// values are the cells written one by one and the value tables placed as
// blocks: a block is read from its source (the results tables) only when a
// value is asked for and at the save, which writes the rows strictly in
// order (libxlsxwriter's constant-memory mode).  So a sheet of a million
// rows stays small in memory from its making to its saving.  Its plain rows
// (numbers, blanks and texts with nothing to escape) go straight into the
// library's working file of the sheet, byte for byte as the library would
// write them (hojaxlsx::FilasDirectas); every other row through the library.
//
// The save never touches the user's existing file until the new workbook is
// complete: it is written to a temporary file in the same folder and then
// renamed over the target.  Links no Qt Widgets.
//
// Addresses are the spreadsheet's own ("B10", "C10:L10"); rows and columns
// in the numeric calls are numbered from 1 (A = 1).
#pragma once

#include "platform/Progreso.h"
#include "platform/UnionesEnOrden.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct lxw_workbook;
struct lxw_format;

namespace orv::excel {

// ---- palette ----------------------------------------------------------------------------------

// The workbook palette: the program's own entries (11, 12, 41..55) and the
// spreadsheet's standard colours for the rest, as 0xRRGGBB.
std::uint32_t ColorPaleta(int indice);

// The program's own palette entries in the spreadsheet's colour form
// (R + 256 G + 65536 B), in the order they are set.
struct EntradaPaleta {
    int indice;
    std::int32_t valor;
};
const std::vector<EntradaPaleta>& PaletaPrograma();

// ---- addresses ---------------------------------------------------------------------------------

struct Rango {
    int fila1 = 1, col1 = 1, fila2 = 1, col2 = 1;
    bool Valido() const { return fila1 >= 1 && col1 >= 1 && fila2 >= fila1 && col2 >= col1; }
};

// "C10:L10", "B4" or "A:A"-free forms; throws std::invalid_argument on a bad text.
Rango LeaRango(const QString& direccion);
QString Direccion(int fila, int col);          // (10, 3) -> "C10"
QString LetraColumna(int col);                 // 3 -> "C"

// ---- styles ------------------------------------------------------------------------------------

enum class AlineacionH : std::uint8_t { General, Izquierda, Centro, Derecha };
enum class AlineacionV : std::uint8_t { Abajo, Centro, Arriba };

inline constexpr int ColorAutomatico = -1;   // no palette entry: the spreadsheet's own colour

// Edges of one cell.
enum Borde : std::uint8_t { BordeIzquierdo = 1, BordeArriba = 2, BordeAbajo = 4, BordeDerecho = 8 };

struct Estilo {
    float tamano = 9;                 // points; the font is always Arial
    bool negrita = false;
    bool subrayado = false;
    std::int8_t colorLetra = ColorAutomatico;   // palette index
    std::int8_t relleno = ColorAutomatico;      // palette index, -1 none
    AlineacionH alinH = AlineacionH::General;
    AlineacionV alinV = AlineacionV::Abajo;
    bool ajustar = false;             // wrap text
    bool bloqueada = false;           // the sheets unlock every cell
    std::uint8_t bordes = 0;          // Borde bits
    std::uint16_t formato = 0;        // number format (0 General), see FormatoNumero
    bool operator==(const Estilo&) const = default;
};

// The libxlsxwriter format of a style (`patron` its number format), added to `wb`.
lxw_format* AgregueFormato(lxw_workbook* wb, const Estilo& e, const QString& patron);

// ---- sheets ------------------------------------------------------------------------------------

class LibroExcel;

// One cell value of a value table: empty, a number or a text.
struct Valor {
    enum class Clase : std::uint8_t { Vacio, Numero, Texto };
    Clase clase = Clase::Vacio;
    double numero = 0;
    QString texto;
    static Valor Numero(double v) { return {Clase::Numero, v, {}}; }
    static Valor Texto(const QString& t) { return {Clase::Texto, 0, t}; }
};

// A table of values placed in a sheet as a block and read from wherever it
// lives when the sheet needs a value (0-based rows and columns); it must
// answer the same value each time it is asked.
class FuenteValores {
public:
    virtual ~FuenteValores() = default;
    virtual int Filas() const = 0;
    virtual int Columnas() const = 0;
    virtual Valor En(int fila, int col) const = 0;
};

// A two-dimensional table of values written in one block (row-major).
struct TablaValores {
    int filas = 0, columnas = 0;
    std::vector<Valor> celdas;
    void Redimensionar(int f, int c) { filas = f; columnas = c; celdas.assign(std::size_t(f) * c, Valor{}); }
    Valor& En(int f, int c) { return celdas[std::size_t(f) * columnas + c]; }   // 0-based
    const Valor& En(int f, int c) const { return celdas[std::size_t(f) * columnas + c]; }
};

class HojaExcel {
public:
    const QString& Nombre() const { return nombre_; }
    void Renombre(const QString& nombre) { nombre_ = nombre; }

    // ---- values ----
    void Escriba(const QString& celda, const QString& texto);
    void Escriba(const QString& celda, double numero);
    void EscribaValor(int fila, int col, const Valor& v);
    // The `largo` characters of `texto` from `desde` at the cell, as
    // EscribaValor writes that part: the sheet keeps the text itself
    // (shared, not copied) and where the part lies in it, so that a long
    // text parted down the rows of a column is held once.
    void EscribaParte(int fila, int col, const QString& texto, qsizetype desde, qsizetype largo);
    // The whole table at `celda`: its row 0, column 0 at that cell (a copy
    // of it); `aviso` hears it placed.
    void EscribaBloque(const QString& celda, const TablaValores& t, const AvisoProgreso& aviso = {});
    // The table of `fuente` at `celda`, read from it when its values are
    // needed (the source is kept alive by the sheet).
    void EscribaBloque(const QString& celda, std::shared_ptr<const FuenteValores> fuente);
    // A formula at the cell, `valor` the text it gives (as the workbook
    // keeps it, and as ValorDe answers it).
    void EscribaFormula(int fila, int col, const std::string& formula, const QString& valor);
    Valor ValorDe(int fila, int col) const;
    // The merged ranges, in the order they were merged.
    const std::vector<Rango>& Uniones() const { return uniones_; }
    // The text a cell holds (a number in its shortest form), empty when none.
    QString TextoDe(int fila, int col) const;

    // ---- layout ----
    void Combine(const QString& rango);   // keeps the top-left value
    void Separe(int fila, int col);       // the merge starting at the cell undone
    void AltoFila(int fila, double puntos);
    // `n` rows put in after row `fila`, empty and of its styles (its top
    // edges on the first of them only, its bottom edges moved to the last),
    // the rows below moved down with everything on them; a merged range
    // over row `fila` and the next grows over the new rows.
    void InserteFilas(int fila, int n);
    // The same at many places at once (row, rows put in after it), in one
    // pass over the sheet.
    void InserteFilas(std::vector<std::pair<int, int>> lugares);
    void AltoFilas(double puntos) { altoNormal_ = puntos; }   // every row
    void AnchoColumna(int col, double caracteres);
    void AnchoColumnas(const QString& columnas, double caracteres);   // "E:I" or "E"
    void OculteCuadricula() { cuadriculaOculta_ = true; }
    void InmovilicePaneles(const QString& celda);   // rows above and columns left stay
    void Seleccione(const QString& celda);

    // ---- appearance of ranges ----
    void AlineeH(const QString& rango, AlineacionH a);
    void AlineeV(const QString& rango, AlineacionV a);
    void Centre(const QString& rango);              // both ways
    void Ajuste(const QString& rango, bool si = true);
    void Bloquee(const QString& rango, bool si = true);
    void Fuente(const QString& rango, double tamano, bool negrita = false);
    void Tamano(const QString& rango, double tamano);
    void Negrita(const QString& rango, bool si = true);
    void Subraye(const QString& rango, bool si = true);
    void ColorLetra(const QString& rango, int indicePaleta);
    void Relleno(const QString& rango, int indicePaleta);
    void FormatoNumero(const QString& rango, const QString& formato);
    // Thin continuous lines in automatic colour on the chosen edges of the
    // range; the inside lines separate its rows or its columns.  Edges not
    // chosen are left as they are.
    void ColoqueBordes(const QString& rango, bool izquierda, bool arriba, bool derecha, bool abajo,
                       bool horizontalesInteriores, bool verticalesInteriores);
    void Caja(const QString& rango) { ColoqueBordes(rango, true, true, true, true, false, false); }
    void LineaAbajo(const QString& rango) { ColoqueBordes(rango, false, false, false, true, false, false); }

    // ---- printing ----
    // Landscape pages, `ancho` pages wide and `alto` tall (0: as many as
    // needed), rows `primera`..`ultima` repeated atop every page, and the
    // part of the sheet printed (empty: all).
    void PaginaHorizontal() { horizontal_ = true; }
    void AjusteAPaginas(int ancho, int alto) { ajusteAncho_ = ancho, ajusteAlto_ = alto; }
    void RepitaFilas(int primera, int ultima) { repetirDesde_ = primera, repetirHasta_ = ultima; }
    void AreaImpresion(const QString& rango) { area_ = LeaRango(rango); }
    // Columns `primera`..`ultima` printed again at the left of every page.
    void RepitaColumnas(int primera, int ultima) { repetirColDesde_ = primera, repetirColHasta_ = ultima; }
    // A print at `porciento` of its size, its pages broken before each of
    // `columnas` (no fitting to pages).
    void EscalaConSaltos(int porciento, std::vector<int> columnas) {
        escala_ = porciento, saltos_ = std::move(columnas), ajusteAncho_ = ajusteAlto_ = -1;
    }
    const Rango& Area() const { return area_; }
    // A column's width (characters), the default one when none was set.
    double AnchoDe(int col) const;
    // A row's height, points.
    double AltoDe(int fila) const;
    // The smallest letter of the styles of columns col1..col2, points.
    double LetraMenor(int col1, int col2) const;

    // A link to a place of this workbook ("'INDICE GENERAL'!B9") on a cell,
    // shown with `texto`.
    void Hipervinculo(const QString& celda, const QString& subDireccion, const QString& texto);
    // The row of the first link made on this sheet (0: none).
    int FilaPrimerVinculo() const { return vinculos_.empty() ? 0 : vinculos_.front().fila; }
    LibroExcel& Libro() const { return *libro_; }

    const Estilo& EstiloDe(int fila, int col) const;

private:
    friend class LibroExcel;
    friend class EscritorLibro;
    explicit HojaExcel(LibroExcel* libro, const QString& nombre) : libro_(libro), nombre_(nombre) {}

    // A value written on its own (an empty one hides a block's value).
    struct Celda {
        Valor::Clase clase = Valor::Clase::Vacio;
        std::uint32_t texto = 0;       // 1-based index into textos_ (0: none)
        double numero = 0;
        // The part of the text the cell holds (EscribaParte): its start and
        // its length, Entero for the whole text.
        static constexpr std::uint32_t Entero = 0xFFFFFFFFu;
        std::uint32_t desde = 0, largo = Entero;
    };
    struct Bloque {
        Rango r;
        std::shared_ptr<const FuenteValores> fuente;
        int desde = 0;   // the source's row at r.fila1 (a block parted by rows put in)
    };
    struct Vinculo {
        int fila, col;
        QString destino, texto;
        // The place of the sheet `hoja` the link goes to ("'HOJA'!C12"), or
        // none (a range with fila1 0).
        Rango DestinoEn(const QString& hoja) const;
    };
    // Row-major key of a cell.
    static std::uint64_t Clave(int fila, int col) { return (std::uint64_t(fila) << 14) | std::uint64_t(col - 1); }
    static void Compruebe(int fila, int col);
    Valor Lea(const Celda& c) const;
    // The text a text cell holds, as it lies in the sheet's texts.
    QStringView TextoEn(const Celda& c) const;
    void Ponga(int fila, int col, const Valor& v, qsizetype desde, qsizetype largo);
    // The style of a cell from its column's runs.
    std::uint32_t EstiloEn(int fila, int col) const;
    template <class F> void ModifiqueRango(const Rango& r, F cambio);
    // The last row the save writes (a cell, a style or a row height), 0 when none.
    int UltimaFila() const;
    int UltimaColumna() const;

    LibroExcel* libro_;
    QString nombre_;
    std::map<std::uint64_t, Celda> celdas_;   // by Clave
    std::vector<Bloque> bloques_;             // a later one covers an earlier one
    // Per column (col-1): the first row of each run of rows of one style;
    // a run lasts until the next one begins, the last run is of style 0.
    std::vector<std::map<int, std::uint32_t>> estilos_;
    std::vector<QString> textos_;
    std::map<std::uint64_t, std::string> formulas_;   // by Clave; the cell holds the value
    std::vector<Rango> uniones_;              // in the order merged
    UnionesEnOrden ordenUniones_;
    std::vector<Vinculo> vinculos_;
    std::unordered_map<int, double> altos_;
    std::unordered_map<int, double> anchos_;
    double altoNormal_ = 15;
    bool cuadriculaOculta_ = false;
    int congeladaFila_ = 0, congeladaCol_ = 0;
    int seleccionFila_ = 1, seleccionCol_ = 1;
    bool horizontal_ = false;
    int ajusteAncho_ = -1, ajusteAlto_ = -1;   // -1: no fitting
    int repetirDesde_ = 0, repetirHasta_ = 0;
    Rango area_{0, 0, 0, 0};
    int repetirColDesde_ = 0, repetirColHasta_ = 0;
    int escala_ = 0;                  // 0: none set
    std::vector<int> saltos_;
};

// The outcome of a save.
// Numbers of the workbook errors shown to the user ("Error <número>").
enum ErrorLibro : int {
    ErrorSinMemoria = 7,         // not enough memory
    ErrorAplicacionLibro = 1004  // the workbook cannot be built or saved
};

struct ResultadoGuardar {
    bool Correcto = false;
    int Numero = 0;       // ErrorLibro
    QString Mensaje;      // why it failed, in Spanish, for the user
};

class LibroExcel {
public:
    LibroExcel();
    ~LibroExcel();
    LibroExcel(const LibroExcel&) = delete;
    LibroExcel& operator=(const LibroExcel&) = delete;

    // Sheets in workbook order.
    int CuentaHojas() const { return static_cast<int>(hojas_.size()); }
    HojaExcel& Hoja(int numero);              // 1-based
    HojaExcel& AgregueHoja(const QString& nombre);

    // Saves as `archivo` (.xlsx).  A workbook with no sheet gets one empty
    // default sheet.  The existing file of that name is replaced only once
    // the new one is complete; on failure it stays as it was and no
    // temporary file is left behind.
    //
    // `aviso`, when given, hears the save go, always on the calling thread:
    // the rows written (row `hecho` of the `total` rows of every sheet,
    // every few hundred rows), then, while the finished sheets are packed
    // into the file (seconds for a million rows, with no measure of how far
    // it has gone), (0, 0) every few hundredths of a second.  The packing
    // then runs on a thread of its own while the calling thread only waits
    // and reports, so that a window showing the progress keeps painting.
    ResultadoGuardar Guarde(const QString& archivo, const AvisoProgreso& aviso = {}) const;

    // ---- used by the sheets ----
    std::uint32_t Interne(const Estilo& e);
    const Estilo& EstiloN(std::uint32_t id) const { return estilos_[id]; }
    std::uint16_t Formato(const QString& patron);
    const QString& PatronFormato(std::uint16_t id) const { return formatos_[id]; }

private:
    struct HashEstilo {
        std::size_t operator()(const Estilo& e) const;
    };
    std::vector<std::unique_ptr<HojaExcel>> hojas_;
    std::vector<Estilo> estilos_;
    std::unordered_map<Estilo, std::uint32_t, HashEstilo> indiceEstilos_;
    std::vector<QString> formatos_;
};

}  // namespace orv::excel
