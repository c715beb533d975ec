// TablaResultados.h — what one fill of a results grid writes: the rows, the
// cells with their texts, numbers and single-cell colours, the cells joined
// down a column and the separating lines.  The fills of the four tables of
// the results screen produce one of these from the model and the results;
// the screen hands it to its grid.  Links no Qt Widgets.
#pragma once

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

// One cell written by a fill.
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

    // Cell (columna 0..Columnas, fila 1..Filas).
    CeldaTabla& En(int columna, int fila);
    const CeldaTabla& En(int columna, int fila) const;

    void PonerTexto(int columna, int fila, const QString& texto);
    void PonerNumero(int columna, int fila, double numero);
    // A number when it is above 0, else an emptied cell.
    void PonerNumeroPositivo(int columna, int fila, double numero);

    std::vector<UnionCeldas> uniones;
    std::vector<LineaFila> lineas;

    // Cell that becomes active after the fill (0 = leave it alone).
    int columnaActiva = 0;
    int filaActiva = 0;

private:
    int columnas_ = 0;
    int filas_ = 0;
    std::vector<CeldaTabla> celdas_;
};

// A diameter label as shown on screen: the label followed by the inch mark.
QString ConPulgadas(const QString& etiqueta);

}  // namespace orv::analisis
