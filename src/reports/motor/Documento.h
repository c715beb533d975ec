// Documento.h — a laid-out report: Letter pages holding positioned texts,
// lines and boxes, in points (1/72 inch) from the page's top-left corner.
// The preview, the printer and the PDF paint it (Pintura.h); the HTML, RTF
// and spreadsheet writers read its texts row by row (Exportacion.h).
#pragma once

#include "Plantilla.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace orv::reportes {

// Letter paper in points, and the printable area's margin.
inline constexpr double AnchoCarta = 612.0;
inline constexpr double AltoCarta = 792.0;
inline constexpr double MargenHoja = 36.0;
// The family every report is printed with.
inline constexpr const char* FamiliaReportes = "DejaVu Sans";

struct Trazo {
    enum class Clase : unsigned char { Texto, Linea, Rectangulo, Imagen };
    enum class Zona : unsigned char { Encabezado, Cuerpo, Pie };
    Clase clase = Clase::Texto;
    Zona zona = Zona::Cuerpo;
    Alineacion alinea = Alineacion::Izquierda;
    bool negrita = false;
    bool cursiva = false;
    bool conFondo = false;
    bool conBorde = false;
    bool esNumero = false;   // the text shows one number field
    float letra = 9;
    float grosor = 0.5f;
    float ancho = -1;        // width of a one-line text in points (-1: not measured)
    int decimales = -1;      // of that number's pattern; -1 stored form
    bool repetido = false;   // a table's header repeated on a following page
    QRgb color = qRgb(0, 0, 0);
    QRgb fondo = qRgb(255, 255, 255);
    QRgb borde = qRgb(0, 0, 0);
    QRectF r;                // a line runs from r.topLeft() to r.bottomRight()
    double valor = 0;        // the number, when esNumero
    QString texto;           // lines of a wrapped text joined by '\n'
    // The field's own text a wrapped text's lines were laid out from (its
    // words whole, without the continuation marks and the line breaks the
    // layout put in); empty when `texto` is the text itself.  The
    // spreadsheet's cells hold it; the pages keep the lines.
    QString fuente;
    // The text with its fields whole where the template prints at most so
    // many characters of a field (a long name cut with the mark on the
    // page); empty otherwise.  The spreadsheet's cell holds it.
    QString entero;
    QString patron;          // the number's pattern ("#,##0.00"); empty: stored form
    QImage imagen;           // a picture, fitted in r keeping its proportions
};

struct Pagina {
    bool horizontal = false;
    std::vector<Trazo> trazos;
    double Ancho() const { return horizontal ? AltoCarta : AnchoCarta; }
    double Alto() const { return horizontal ? AnchoCarta : AltoCarta; }
};

// A group of a table's rows (consecutive rows with the same value of the
// table's group field) and where it was laid out.  The preview opens a view
// of the group alone when one of its places is clicked.
struct GrupoDocumento {
    int plantilla = 0;   // 0 the report, n its n-th subreport
    int tabla = 0;       // of that template's tables, from 0
    int primera = 0;     // its first and last row, from 0, in the table's order
    int ultima = 0;
    QString campo;       // the group field
    QString clave;       // its value as printed
    QString rotulo;      // what the group is called before its value
    struct Zona {
        int pagina = 0;  // from 0
        QRectF r;        // points
    };
    std::vector<Zona> zonas;
    // Its name, e.g. "Ramal 3".
    QString Nombre() const {
        return (rotulo.isEmpty() ? campo : rotulo) + QLatin1Char(' ') +
               (clave.isEmpty() ? QStringLiteral("(vacío)") : clave);
    }
};

struct Documento {
    QString titulo;
    std::vector<Pagina> paginas;
    std::vector<GrupoDocumento> grupos;   // of the tables that group their rows
};

// A report's pages as the writers read them: in order, one at a time, as
// many times over as a writer needs.  A laid-out Documento is one; a report
// exported without its preview is laid out again on each walk, so that only
// the page at hand is ever held, however long the report.
class PaginasReporte {
public:
    virtual ~PaginasReporte() = default;
    virtual QString Titulo() const = 0;
    virtual std::size_t Cuantas() = 0;
    // Hands every page to `cada` in order (k from 0) while it returns true.
    virtual void Recorra(const std::function<bool(const Pagina& pagina, std::size_t k)>& cada) = 0;
};

// Pages shown one at a time, in any order (the preview's): `Una(k)` gives
// page k laid out.  The reference is sure to stay valid, and to show page
// k, until another page is asked for; a kind may keep it longer and says
// so (PaginasVista: while the page is among the last few asked for;
// PaginasDeDocumento: as long as the document).
class PaginasVisibles : public PaginasReporte {
public:
    virtual const Pagina& Una(std::size_t k) = 0;
    // The groups of rows and where they lie (GrupoDocumento).
    virtual const std::vector<GrupoDocumento>& Grupos() const = 0;
    void Recorra(const std::function<bool(const Pagina&, std::size_t)>& cada) override {
        const std::size_t n = Cuantas();
        for (std::size_t k = 0; k < n; ++k)
            if (!cada(Una(k), k)) return;
    }
};

// The pages of a document held in memory (a group's view).
class PaginasDeDocumento final : public PaginasVisibles {
public:
    explicit PaginasDeDocumento(const Documento& doc) : doc_(doc) {}
    QString Titulo() const override { return doc_.titulo; }
    std::size_t Cuantas() override { return doc_.paginas.size(); }
    const Pagina& Una(std::size_t k) override { return doc_.paginas[k]; }
    const std::vector<GrupoDocumento>& Grupos() const override { return doc_.grupos; }

private:
    const Documento& doc_;
};

}  // namespace orv::reportes
