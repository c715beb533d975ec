// Plantilla.h — the report templates (.rpt): plain text, one element per
// line, read into a Plantilla.
//
//   # comment
//   reporte titulo="Pérdidas y Presiones" orientacion=horizontal
//   color campo=DatosGenerales.FormatoColor      (false: printed in black)
//   programa edicion=DatosGenerales.Version usuario=DatosGenerales.Empresa
//                           the edition and the user's name that {programa}
//                           prints, from the report's data (when a field is
//                           not named or is empty, the running program's);
//                           producto=Orv-Zuruvodera names the product (the
//                           town networks' reports), else "Orv-Miravel"
//   seccion encabezado | pie | inicio | final   (page header and footer on
//                                                every page; report header
//                                                and footer once)
//   texto x=0 y=0 w=540 h=16 letra=14 negrita alinea=centro color=#375270 | Título {DatosGenerales.Proyecto}
//   linea x=0 y=20 w=540 [h=0] grosor=1 color=#375270
//   rect  x=0 y=0 w=540 h=20 fondo=#E4EBD6 [borde=#84A3C1]
//   imagen x=0 y=0 w=60 h=45 [borde=#84A3C1] | {Foto}   a picture field (the
//                                    bytes of a BMP/JPEG/PNG file), fitted in
//                                    its box keeping its proportions;
//                                    regla=bmp: only a BMP picture as the
//                                    screens judge a stored one (its headers
//                                    against its length), anything else none
//   tabla ImpreUnidadesGasto orden=Numero [grupo=NumeroRamal [rotulo=Ramal]]
//                           rows in a row with the same NumeroRamal form a
//                           group: a click on it in the preview opens a
//                           view of it alone, named "Ramal 3" (the rotulo,
//                           by default the field's name, and the value)
//   cabecera [alto=30]      header band, repeated on every page of the table
//   detalle  [alto=12]      one band per row of the table
//   cierre   [alto=..]      band after the last row
//   fin                     end of the table
//   subreporte UnidadesGasto.rpt     another template of the same folder,
//                                    started on a new page
//
// Coordinates are points (1/72 inch) inside the printable area of a Letter
// page; y is measured from the top of the element's band.  Texts hold
// fields in braces: {Tabla.Campo} (first row of that table), {Campo} (the
// row of a detail band), optionally with a number pattern {Campo:#,##0.00},
// and {pagina} / {paginas}.  Text attributes: letra (size in points),
// negrita, cursiva, alinea=izquierda|centro|derecha, ajuste (wrap inside w,
// the band grows; in the page header too, which then takes the room it
// needs on every page), largo=N (each field prints at most N characters,
// the rest cut with the mark "…"), cero=blanco (a cell whose fields are
// all 0 prints blank), color, fondo, borde, si=Campo | si=!Campo |
// si=Campo=valor (drawn only when the condition holds).  {programa} is the
// program's line of every page footer: the product, its edition and the
// user's name (LineaPrograma).
#pragma once

#include "ErrorReporte.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orv::reportes {

enum class Alineacion { Izquierda, Centro, Derecha };

// A field inside a text: {Tabla.Campo:patron}.
struct Marca {
    QString tabla;    // empty: the detail row's table
    QString campo;    // "pagina" / "paginas" for the page numbers, "programa"
    QString patron;   // number pattern, empty for the stored form
};

struct Elemento {
    enum class Clase { Texto, Linea, Rectangulo, Imagen };
    Clase clase = Clase::Texto;
    double x = 0, y = 0, w = 0, h = 0;   // points
    QString texto;                       // with its {marcas}; a picture: its one field
    double letra = 9;
    bool negrita = false;
    bool cursiva = false;
    Alineacion alinea = Alineacion::Izquierda;
    bool ajuste = false;
    int largo = 0;         // characters each field prints at most; 0: all
    bool ceroBlanco = false;
    bool conColor = false;
    QRgb color = qRgb(0, 0, 0);
    bool conFondo = false;
    QRgb fondo = qRgb(255, 255, 255);
    bool conBorde = false;
    QRgb borde = qRgb(0, 0, 0);
    double grosor = 0.5;
    // condition
    QString si;            // field, empty for none
    bool siNegado = false;
    bool siIgual = false;  // compare with siValor
    QString siValor;
    // A picture of another table joined by key: its field is read from the
    // row of that table whose field of this name equals the detail row's
    // (`clave=Clave`); empty: the field as it stands.
    QString clave;
    // `regla=bmp`: the field prints only when the screens would show it, a
    // BMP file whose headers agree with its length (JuzgueInicioFoto).
    bool soloBmp = false;
    int linea = 0;         // of the template, for messages
};

struct Banda {
    std::vector<Elemento> elementos;
    double alto = -1;      // -1: from its elements
    double Alto() const;
};

struct TablaPlantilla {
    QString nombre;
    QString orden;         // field to order by; empty: as stored
    QString grupo;         // field whose value groups consecutive rows; empty: none
    QString rotulo;        // what a group is called before its value; empty: the field's name
    Banda cabecera, detalle, cierre;
};

class Plantilla {
public:
    // Reads a template file.  Throws ErrorReporte (missing file, a line not
    // understood, a subreport missing).  Subreports are read from the same
    // folder, by file name only; a subreport has none of its own, and a
    // template that names itself, directly or through another, is refused
    // before it is read again.  One report reads at most 64 subreports and
    // 4 MB of template text in all; the line that would go past either is
    // refused (error 502) before its subreport is read.
    static std::shared_ptr<Plantilla> Leer(const QString& ruta);
    // Reads a template from text; `carpeta` is where its subreports lie.
    static std::shared_ptr<Plantilla> LeerTexto(const QString& texto, const QString& nombre,
                                                const QString& carpeta);

    QString nombre;        // file name
    QString titulo;
    bool horizontal = false;
    QString campoColor;    // "Tabla.Campo"
    QString campoEdicion;  // "Tabla.Campo" of the edition {programa} prints; empty: the program's
    QString campoUsuario;  // "Tabla.Campo" of the user's name {programa} prints; empty: the program's
    QString producto;      // the product {programa} names; empty: "Orv-Miravel"
    Banda encabezado, pie, inicio, final;
    std::vector<TablaPlantilla> tablas;
    std::vector<std::shared_ptr<Plantilla>> subreportes;

    // Every table the template reads (its detail tables and the tables of
    // its {Tabla.Campo} fields and colour switch), without subreports.
    QStringList Tablas() const;
};

// A text cut into its literal pieces and its fields, in order.
struct Pieza {
    bool esMarca = false;
    QString literal;   // when !esMarca
    Marca marca;       // when esMarca
};
// Splits a text at its braces.  A "{" opens a field that the next "}"
// closes; a "{" inside a field, a field left open or a "}" outside one makes
// the text malformed: the result is then empty and `falla` (when given) says
// what is wrong.
std::vector<Pieza> PiezasDe(const QString& texto, QString* falla = nullptr);

// The fields of a text, in order (none for a malformed text).
std::vector<Marca> MarcasDe(const QString& texto);

}  // namespace orv::reportes
