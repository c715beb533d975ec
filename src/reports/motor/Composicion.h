// Composicion.h — laying a template out on Letter pages with the rows of
// its tables.  Headless (QtGui only, for text measurement).
//
// The body runs from the page header band down to the page footer band:
// the report header band, then every table (its header band at the top of
// each page it runs on, one detail band per row, its closing band), then
// the report footer band; each subreport starts on a new page with its own
// page header and footer.  Texts too wide for their box are set in a
// smaller size (wrapping ones grow their band instead), so no column is cut.
#pragma once

#include "Documento.h"
#include "Plantilla.h"

#include "platform/BaseDatos.h"
#include "platform/Progreso.h"

#include <QImage>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orv::reportes {

// The rows of one table as read for a report.
struct TablaDatos {
    QStringList campos;
    std::vector<std::vector<Valor>> filas;
    int Indice(const QString& campo) const;   // case-insensitive, -1 when unknown
};

// Tables by name (lower case).
using DatosReporte = std::map<QString, TablaDatos>;

// A picture field of a row as read for a report: a blob left in its file,
// named by its file, table, field and rowid, with its length.  The rows of
// a report keep this, never the picture's bytes: they are read when the
// picture is decoded and fitted to its box, and let go then.
struct FotoEnArchivo {
    QString archivo, tabla, campo;
    qint64 fila = 0;
    qint64 largo = 0;
};

// The bytes of a picture field: its own bytes, or those of a picture left
// in its file, read now (empty when the file or its row no longer holds a
// blob of that length).  With `soloBmp`, only a BMP picture as the screens
// judge a stored one: anything else is empty, read no further than its
// headers.
QByteArray BytesDeFoto(const Valor& v, bool soloBmp);
// The picture of a picture field fitted into `maximo` by the rule of stored
// pictures (with `soloBmp`, only a BMP as the screens judge a stored one):
// its own bytes decoded, or a picture left in its file read there a piece at
// a time (LeaImagenGuardadaPorTramos: the largest BMP is never held whole),
// its progress told through `aviso`.  A null image for no picture.
QImage ImagenDeFoto(const Valor& v, QSize maximo, bool soloBmp, const AvisoProgreso& aviso = {});
// Whether a field holds a picture's bytes, here or left in its file.
bool EsFoto(const Valor& v);

// Reads every table of the template and of its subreports from the file
// each one was pointed at (`ubicaciones`: table name in lower case -> file,
// one map per template: the main one first, then the subreports in order).
// Throws ErrorReporte for a table without a file, a file that cannot be
// opened, a missing table or a missing field.  The rows read are reported
// through `aviso`, of all the tables hold.
std::vector<DatosReporte> LeaDatos(const Plantilla& p, const std::vector<std::map<QString, QString>>& ubicaciones,
                                   const AvisoProgreso& aviso = {});

// Lays the template out with its data (one DatosReporte per template, as
// LeaDatos gives them).  With `grupo`, only that group of rows, under its
// table's header and over its closing band, with the page header and
// footer: the view of one group.  The detail rows laid out are told
// through `avisoFilas`, of all the rows the tables hold.
Documento Componga(const Plantilla& p, const std::vector<DatosReporte>& datos, const GrupoDocumento* grupo = nullptr,
                   const AvisoProgreso& avisoFilas = {});

// The pictures of a report, each decoded and fitted to its box once and
// kept from one walk over the pages to the next: by element of the
// template and row of the picture's table.
struct ImagenesReporte {
    std::unordered_map<const Elemento*, std::unordered_map<std::size_t, QImage>> porElemento;
};

// What a walk over the pages learnt besides them; with `soloCuerpo` the
// pages are handed with their body alone, cut at the footer (a walk made
// before the count is known: CierrePagina places the rest).
struct RecorridoPaginas {
    bool soloCuerpo = false;
    std::vector<int> plantillas;            // of each page: 0 the report, n its n-th subreport
    std::vector<GrupoDocumento> grupos;     // as Componga gives them
};

// Lays the whole template out as Componga does, handing each page to
// `entregue` as soon as it is finished (header and footer in place) and
// keeping none: a report of any length in the memory of one page.  The
// headers and footers show `total` pages (the count of an earlier walk).
// The walk stops when `entregue` returns false.  Pictures joined by key
// are taken from and kept in `imagenes` when given.  The detail rows laid
// out are told through `avisoFilas`, as Componga does.  Returns the number
// of pages laid out; with `recorrido`, the rest the walk learnt is kept there.
std::size_t RecorraPaginas(const Plantilla& p, const std::vector<DatosReporte>& datos, std::size_t total,
                           const std::function<bool(const Pagina& pagina, std::size_t k)>& entregue,
                           ImagenesReporte* imagenes = nullptr, const AvisoProgreso& avisoFilas = {},
                           RecorridoPaginas* recorrido = nullptr);

// Places the page header and footer of page k (from 0) of `total` on `pg`,
// a page of template `plantilla` (0 the report, n its n-th subreport) that
// holds its body alone, as RecorraPaginas places them: a walk made before
// the count was known gives its pages their true headers this way.
void CierrePagina(const Plantilla& p, const std::vector<DatosReporte>& datos, int plantilla, std::size_t k,
                  std::size_t total, Pagina& pg);

// The program's line of the page footers ({programa} in a template): the
// product, the edition and the user's name, "Orv-Miravel 2024  ·  Ana
// Pérez" ("Orv-Zuruvodera 2024  ·  Ana Pérez" on the town networks'
// reports, whose templates name their product); an empty edition or user
// is left out, an empty product is "Orv-Miravel".
QString LineaPrograma(const QString& edicion, const QString& usuario, const QString& producto = {});
// Whether a text printed on a page is such a line.
bool EsLineaPrograma(const QString& texto);

// Width in points of a text in the report family.
double AnchoTexto(const QString& texto, double letra, bool negrita, bool cursiva = false);

}  // namespace orv::reportes
