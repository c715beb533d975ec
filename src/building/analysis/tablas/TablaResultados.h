// TablaResultados.h — what one fill of a results grid writes: the rows, the
// cells with their texts, numbers and single-cell colours, the cells joined
// down a column and the separating lines.  The fills of the four tables of
// the results screen produce one of these from the model and the results;
// the screen hands it to its grid.  Links no Qt Widgets.
//
// Storage follows what the results are, not a cell object per cell: each
// column keeps an 8-byte slot per written cell in the grid's own slots
// (ValorCelda: the number itself, or a text's index among the column's
// distinct texts, or a tag for an emptied cell), as a list by row while the
// column has values on few rows and as a slot per row once it has many; the
// colours and outlines of single cells are kept per column as a short list
// of marked rows.  A million-row table of numbers costs 8 bytes a cell, a
// mostly empty column only its values, and a grid takes a column as it
// stands (EntregueColumna).
#pragma once

#include "platform/TextosDistintos.h"
#include "platform/grid/FilasDispersas.h"
#include "platform/grid/ValorCelda.h"

#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace orv::analisis {

// Colours of the results screen (red, green, blue).
inline constexpr QRgb ColorBlanco = qRgb(255, 255, 255);
inline constexpr QRgb ColorNegro = qRgb(0, 0, 0);
inline constexpr QRgb ColorRojo = qRgb(255, 0, 0);
inline constexpr QRgb ColorNodos = qRgb(255, 244, 214);         // node columns
inline constexpr QRgb ColorDiametro = qRgb(236, 241, 226);      // diameter columns
inline constexpr QRgb ColorDiametroPerdidas = qRgb(228, 235, 214);
inline constexpr QRgb ColorTotales = qRgb(251, 225, 225);       // totals, changed diameter
inline constexpr QRgb ColorValvula = qRgb(225, 217, 242);
inline constexpr QRgb ColorPresionMaxima = qRgb(252, 225, 205);
inline constexpr QRgb ColorNodoCritico = qRgb(250, 216, 216);
inline constexpr QRgb ColorBorde = qRgb(132, 163, 193);
inline constexpr QRgb ColorBordeSuave = qRgb(158, 182, 206);

// One cell as a fill wrote it (read back from the table).
struct CeldaTabla {
    enum class Clase : std::uint8_t { NoEscrita, Texto, Numero };
    Clase clase = Clase::NoEscrita;
    double numero = 0.0;       // Clase::Numero
    QString texto;             // Clase::Texto (an empty text empties the cell)
    bool conFondo = false;     // background of this cell only
    QRgb fondo = ColorBlanco;
    bool conLetra = false;     // text colour of this cell only
    QRgb letra = ColorNegro;
    bool contorno = false;     // solid outline around the cell (ColorBorde)

    bool Escrita() const { return clase != Clase::NoEscrita; }
};

// The colours and outline a fill set on one cell of a column.
struct MarcaCelda {
    enum Bandera : std::uint8_t { ConFondo = 1, ConLetra = 2, Contorno = 4 };
    int fila = 0;
    std::uint8_t banderas = 0;
    QRgb fondo = ColorBlanco;
    QRgb letra = ColorNegro;
};

// Cells of one column joined over `filas` rows starting at `fila`.
struct UnionCeldas {
    int columna = 0;
    int fila = 0;
    int filas = 0;
};

// A solid line along one row edge from column c1 to column c2.
struct LineaFila {
    enum class Lado : std::uint8_t { Arriba, Abajo };
    int fila = 0;
    int columna1 = 0;
    int columna2 = 0;
    Lado lado = Lado::Abajo;
    QRgb color = ColorBorde;
};

// The complete contents of a grid after one fill.  Rows and columns are
// numbered from 1; column 0 is the row header.  A refill replaces the grid's
// contents entirely: cells not written here are empty and keep the column's
// own format and colour.
class TablaResultados {
public:
    TablaResultados() = default;
    TablaResultados(int columnas, int filas) { Redimensionar(columnas, filas); }

    void Redimensionar(int columnas, int filas);
    int Columnas() const { return columnas_; }
    int Filas() const { return filas_; }

    // Cell (columna 0..Columnas, fila 1..Filas); std::out_of_range outside.
    CeldaTabla En(int columna, int fila) const;
    CeldaTabla::Clase Clase(int columna, int fila) const;
    // The number of a Clase::Numero cell (0 for any other).
    double Numero(int columna, int fila) const;
    // The text of a Clase::Texto cell (empty for any other).
    QString Texto(int columna, int fila) const;

    // A fill writes its columns row after row: a cell on the row after a
    // column's last takes its new slot at once.
    void PonerTexto(int columna, int fila, const QString& texto) {
        if (ValorCelda* b = Siguiente(columna, fila))
            *b = texto.isEmpty() ? ValorCelda::DeBits(EtiquetaVacia)
                                 : ValorCelda::DeTexto(cols_[static_cast<std::size_t>(columna)].textos.Tomar(texto));
        else
            PonerTextoEn(columna, fila, texto);
    }
    void PonerNumero(int columna, int fila, double numero) {
        if (ValorCelda* b = Siguiente(columna, fila)) *b = DeNumero(numero);
        else PonerNumeroEn(columna, fila, numero);
    }
    // A number when it is above 0, else an emptied cell.
    void PonerNumeroPositivo(int columna, int fila, double numero) {
        if (numero > 0.0) PonerNumero(columna, fila, numero);
        else PonerTexto(columna, fila, QString());
    }

    // Room at once for what a fill is about to write into a column: up to
    // `distintos` different texts, marks on `filas` rows.
    void PreveaTextos(int columna, std::size_t distintos);
    void PreveaMarcas(int columna, std::size_t filas);

    // Colours and outline of one cell.
    void PonerFondo(int columna, int fila, QRgb color);
    void PonerLetra(int columna, int fila, QRgb color);
    void PonerContorno(int columna, int fila);
    // The marked cells of a column, by row.
    const std::vector<MarcaCelda>& Marcas(int columna) const;
    // Calls f(fila, clase, numero, texto) for every written cell of a
    // column (0..Columnas), by row; `texto` is null but for Clase::Texto.
    template <typename F>
    void RecorrerColumna(int columna, F&& f) const {
        if (columna < 0 || columna > columnas_) return;
        const Columna& c = cols_[static_cast<std::size_t>(columna)];
        c.celdas.Recorrer(1, filas_, [&](int fila, const ValorCelda& r) {
            CeldaTabla::Clase clase;
            double numero;
            const QString* texto;
            if (Leer(c, r.Bits(), clase, numero, texto)) f(fila, clase, numero, texto);
        });
    }

    // Column `columna`'s written cells handed over as they stand:
    // tome(valores, textos) gets its slots (emptied cells and numbers that
    // are none read as empty cells, ValorCelda) and its distinct texts, and
    // returns whether it took them; a column taken is left unwritten.
    template <typename F>
    bool EntregueColumna(int columna, F&& tome) {
        if (columna < 0 || columna > columnas_) return false;
        Columna& c = cols_[static_cast<std::size_t>(columna)];
        return tome(c.celdas, c.textos);
    }

    std::vector<UnionCeldas> uniones;
    std::vector<LineaFila> lineas;

    // Cell that becomes active after the fill (0 = leave it alone).
    int columnaActiva = 0;
    int filaActiva = 0;

private:
    // A slot holds a number's bits (ValorCelda), a text's index under the
    // grid's text mark, or a tag in quiet NaNs no arithmetic produces.  A
    // slot never written holds ValorCelda's own NaN; a number whose bits
    // fall on a tag or on that NaN is kept under EtiquetaNaN (it is not a
    // number either way, and reads back as NaN).
    static constexpr std::uint64_t EtiquetaVacia = 0x7FFD'0000'0000'0001ULL;
    static constexpr std::uint64_t EtiquetaNaN = 0x7FFD'0000'0000'0002ULL;
    static bool EsEtiqueta(std::uint64_t b) {
        const std::uint64_t e = b & ValorCelda::MascaraMarca;
        return e == (EtiquetaVacia & ValorCelda::MascaraMarca) || e == ValorCelda::MarcaTexto ||
               b == ValorCelda{}.Bits();
    }
    static ValorCelda DeNumero(double v) {
        const ValorCelda x{v};
        return EsEtiqueta(x.Bits()) ? ValorCelda::DeBits(EtiquetaNaN) : x;
    }
    // The new slot of a cell on the row after its column's last, or nullptr.
    ValorCelda* Siguiente(int columna, int fila) {
        if (columna < 0 || columna > columnas_ || fila < 1 || fila > filas_) return nullptr;
        return cols_[static_cast<std::size_t>(columna)].celdas.Siguiente(fila);
    }
    void PonerTextoEn(int columna, int fila, const QString& texto);
    void PonerNumeroEn(int columna, int fila, double numero);
    static double DeBits(std::uint64_t b);
    static bool EsNumero(std::uint64_t b);

    struct Columna {
        FilasDensas<ValorCelda> celdas;      // the written cells
        TextosDistintos textos;              // the non-empty texts
        std::vector<MarcaCelda> marcas;      // sorted by row
    };
    Columna& Col(int columna, int fila);
    const Columna& Col(int columna, int fila) const;
    ValorCelda& Celda(int columna, int fila);
    std::uint64_t Guardada(int columna, int fila) const;
    MarcaCelda& Marca(int columna, int fila);
    // What a written slot holds; false for a slot never written.
    static bool Leer(const Columna& c, std::uint64_t b, CeldaTabla::Clase& clase, double& numero,
                     const QString*& texto);

    int columnas_ = 0;
    int filas_ = 0;
    std::vector<Columna> cols_;
};

// A diameter label as shown on screen: the label followed by the inch mark.
QString ConPulgadas(const QString& etiqueta);

// The labels of a fill with their inch marks, each made once (ConPulgadas).
class EtiquetasConPulgadas {
public:
    QString De(const QString& etiqueta) {
        return hechas_.De(etiqueta, QString(), [](const QString& e, const QString&) { return ConPulgadas(e); });
    }

private:
    TextosPorPar hechas_;
};

}  // namespace orv::analisis
