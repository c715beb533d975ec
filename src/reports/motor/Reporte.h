// Reporte.h — an opened report template: its tables pointed at the work
// databases, laid out on Letter pages on demand, and exported.
//
//   auto r = Reporte::Abrir(RutaPrograma + "/Reportes/UnidadesGasto.rpt");
//   r->UbicarTablas(DirectorioDatos + "/Trabajo/Trabajo.mdb");
//   r->UbicarSubreportes(...);              // templates with subreports
//   r->Exportar(SalidaPdf, archivo);        // or Previa() for the preview
//
// Every call may throw ErrorReporte.
#pragma once

#include "Composicion.h"
#include "Documento.h"
#include "PaginasVista.h"
#include "Plantilla.h"

#include "platform/Progreso.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orv::reportes {

class Reporte {
public:
    static std::unique_ptr<Reporte> Abrir(const QString& ruta);
    explicit Reporte(std::shared_ptr<Plantilla> p);

    const Plantilla& Diseno() const { return *plantilla_; }
    QString Nombre() const { return plantilla_->nombre; }
    QString Titulo() const { return plantilla_->titulo; }

    // The tables of the report (not of its subreports) and where each is read.
    QStringList Tablas() const { return plantilla_->Tablas(); }
    QString UbicacionTabla(const QString& tabla) const;
    void UbicarTabla(const QString& tabla, const QString& base);
    // Every table of the report reads `base`.
    void UbicarTablas(const QString& base);
    // Every table of every subreport reads `base`.
    void UbicarSubreportes(const QString& base);
    int NumeroSubreportes() const { return static_cast<int>(plantilla_->subreportes.size()); }

    // Reads the tables and lays the report out (once; later calls give the
    // same pages).  The paper is always Letter.  The rows read, then the
    // rows laid out, are reported through `aviso`.
    const Documento& Paginas(const AvisoProgreso& aviso = {});
    // The preview's pages: the report laid out once, page by page as the
    // exports do, each page kept packed and laid out again when shown, so
    // that a report of any length is previewed in about the memory its
    // export takes (later calls give the same pages).  The rows read, then
    // the rows laid out, are reported through `aviso`.
    PaginasVista& Previa(const AvisoProgreso& aviso = {});
    // The pages held laid out: all of Paginas(), the few the preview shows.
    std::size_t PaginasHechas() const;
    // Lets the pages and the rows go, the pages one by one, telling how far
    // it has gone through `aviso` (the pages of a long report take seconds
    // to give back).  The next Paginas() reads the tables again.
    void Suelte(const AvisoProgreso& aviso = {});
    // Forgets the pages, so the next call reads the tables again.
    void Refrescar() { Olvide(); }
    // The view of one group of the pages (a group of Paginas().grupos):
    // its rows alone, laid out from the data the pages were made of.
    Documento Vista(const GrupoDocumento& grupo);

    // Writes the file in the format (1 PDF, 2 HTML, 3 .xlsx, 4 RTF),
    // reporting its progress through `aviso`: the pages already laid out
    // (Paginas(), or the preview's pages), or else the report laid out page
    // by page as it is written, so that no more than a page is held however
    // long it is.
    void Exportar(int formato, const QString& archivo, const AvisoProgreso& aviso = {});

private:
    std::shared_ptr<Plantilla> plantilla_;
    std::vector<std::map<QString, QString>> ubicaciones_;   // main, then subreports
    std::optional<Documento> documento_;
    std::optional<std::vector<DatosReporte>> datos_;
    std::unique_ptr<PaginasVista> previa_;   // reads datos_: goes first
    void Olvide();
    const std::vector<DatosReporte>& Datos(const AvisoProgreso& aviso = {});
};

}  // namespace orv::reportes
