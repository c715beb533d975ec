// PaginasVista.h — the pages of the preview: the report laid out once, page
// by page as the exports lay it out, each page kept packed (a stroke in a
// few bytes: its style, column and repeated text as numbers of tables kept
// once) and laid out again from those bytes when it is shown.  The packed
// pages are kept deflated, PaginasPorBloque pages to a block (pages alike
// deflate together far better than one by one), the blocks deflated on a
// thread of their own while the walk goes on: a page shown inflates its
// block alone, in well under a millisecond.  Only the few pages shown last
// are held laid out, however long the report: the preview of the largest
// project takes no more memory than its exports take, and any page comes
// back in a few milliseconds.  The pages are asked for from one thread at
// a time (the block inflated last is kept for the pages beside it).
//
// A page is packed without its header and footer, which show the page
// count, not known until the walk ends; they are placed when the page is
// unpacked (CierrePagina), as the exports place them.  Each picture is
// decoded once per key during the walk (ImagenesReporte) and kept once,
// whatever number of pages show it.
#pragma once

#include "Composicion.h"
#include "Documento.h"
#include "Plantilla.h"

#include "platform/Progreso.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace orv::reportes {

class PaginasVista final : public PaginasVisibles {
public:
    // Lays the report out from its rows (kept by the caller while these
    // pages live), the rows laid out told through `aviso`.
    PaginasVista(const Plantilla& p, const std::vector<DatosReporte>& datos, const AvisoProgreso& aviso = {});

    QString Titulo() const override { return plantilla_.titulo; }
    std::size_t Cuantas() override { return paquetes_.size(); }
    // Page k laid out.  The page is held, and the reference stays valid and
    // shows page k, until PaginasRecordadas other pages have been asked for
    // after it (the least recently asked is let go first) or these pages
    // die: asking for a page held again never moves it.
    const Pagina& Una(std::size_t k) override;
    // Every page in order (printing, exporting), leaving the pages shown
    // held as they are: what Una gave stays valid.
    void Recorra(const std::function<bool(const Pagina&, std::size_t)>& cada) override;
    const std::vector<GrupoDocumento>& Grupos() const override { return grupos_; }

    // Pages held laid out now (the ones shown last).
    std::size_t Desplegadas() const { return desplegadas_.size(); }
    // Bytes the packed pages take, deflated, with what tells where each lies.
    std::size_t BytesGuardados() const { return bytes_; }
    // Bytes of the packed pages before they were deflated.
    std::size_t BytesEmpaquetados() const { return empaquetados_; }

    // How many laid-out pages are kept at once.
    static constexpr std::size_t PaginasRecordadas = 3;
    // How many packed pages are deflated together.
    static constexpr std::size_t PaginasPorBloque = 128;

private:
    struct Desplegada {
        std::size_t k = 0;
        Pagina pagina;
    };
    void Despliegue(std::size_t k, Pagina& pg);
    // Deflates the pages packed in `abierto` as one block.
    void SelleBloque(std::string& abierto);
    // The block of packed pages inflated.
    const QByteArray& Inflado(std::size_t bloque);
    const Plantilla& plantilla_;
    const std::vector<DatosReporte>& datos_;
    struct Bloque {
        std::size_t trozo, inicio, largo;   // the deflated bytes in trozos_
    };
    std::vector<std::vector<char>> trozos_;  // large stretches of deflated blocks
    std::vector<Bloque> bloques_;
    // The length of each page's body, packed: block k / PaginasPorBloque
    // holds page k after the pages before it there (grown without copies).
    std::deque<std::uint32_t> paquetes_;
    QByteArray inflado_;                     // the block inflated last
    std::size_t bloqueInflado_ = 0;          // its number, plus one; 0 none
    std::vector<int> plantillas_;             // the template of each page
    std::vector<GrupoDocumento> grupos_;
    std::vector<Trazo> estilos_;              // what strokes share, but their place and text
    std::vector<std::pair<double, double>> columnas_;   // x and width of the strokes
    std::vector<QImage> imagenes_;            // each picture once
    std::vector<QString> fuentes_;            // each wrapped field's own text once
    // Repeated texts, their widths and numbers, one after the other, and
    // where each begins (the last, where the table ends).
    std::vector<char> conocidos_;
    std::vector<std::uint32_t> inicioConocidos_;
    // The last shown first; a list, so that a page held never moves.
    std::list<Desplegada> desplegadas_;
    std::size_t bytes_ = 0;          // of the deflated blocks and where they lie
    std::size_t empaquetados_ = 0;   // of the packed pages, not deflated
};

}  // namespace orv::reportes
