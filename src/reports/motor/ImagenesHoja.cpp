// ImagenesHoja.cpp — the pictures of the report's workbook: their files,
// their placements and the sheet's drawing.
#include "ImagenesHoja.h"

#include "ExportacionFlujo.h"
#include "platform/libro/HojaXlsxwriter.h"

#include "platform/ArchivosTemporales.h"
#include "platform/libro/RevisionLibro.h"
#include "platform/libro/ZipCompleto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace orv::reportes {

namespace {

// How far in from its cell's top-left corner a picture lies, in pixels.
constexpr int Dentro = 2;
// The resolution of every picture file: Png() writes them at 96 dots per
// inch, 3,780 dots a metre.
constexpr int PuntosPorMetro = 3780;

constexpr std::string_view CabezaDibujo =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
constexpr std::string_view ColaDibujo = "</xdr:wsDr>";

// The drawing's text, written straight into one buffer: a drawing holds a
// placement for every picture of the report, hundreds of thousands of them.
class TextoDibujo {
public:
    TextoDibujo& operator<<(std::string_view t) {
        b_.append(t);
        return *this;
    }
    TextoDibujo& operator<<(const char* t) { return *this << std::string_view(t); }
    TextoDibujo& operator<<(std::uint64_t n) {
        char cifras[24];
        const auto r = std::to_chars(cifras, cifras + sizeof cifras, n);
        b_.append(cifras, static_cast<std::size_t>(r.ptr - cifras));
        return *this;
    }
    TextoDibujo& operator<<(const QByteArray& t) {
        b_.append(t.constData(), static_cast<std::size_t>(t.size()));
        return *this;
    }
    std::size_t Largo() const { return b_.size(); }
    const char* Datos() const { return b_.data(); }
    void Vacie() { b_.clear(); }
    void Reserve(std::size_t n) { b_.reserve(n); }

private:
    std::string b_;
};

void Celda(TextoDibujo& b, std::uint32_t columna, std::uint64_t dentroColumna, std::uint32_t fila, std::uint64_t dentroFila) {
    b << "<xdr:col>" << std::uint64_t{columna} << "</xdr:col><xdr:colOff>" << dentroColumna << "</xdr:colOff><xdr:row>"
      << std::uint64_t{fila} << "</xdr:row><xdr:rowOff>" << dentroFila << "</xdr:rowOff>";
}

// The n-th picture of the drawing (from 1), where `a` places it, showing
// the picture related as `relacion`, described by its file's name `nombre`
// (letters, digits and a dot: nothing to escape).
void Anclaje(TextoDibujo& b, const hojaxlsx::Ancla& a, std::size_t n, const QByteArray& relacion, const QByteArray& nombre) {
    b << "<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from>";
    Celda(b, a.columnaDesde, a.dentroColumnaDesde, a.filaDesde, a.dentroFilaDesde);
    b << "</xdr:from><xdr:to>";
    Celda(b, a.columnaHasta, a.dentroColumnaHasta, a.filaHasta, a.dentroFilaHasta);
    b << "</xdr:to><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" << std::uint64_t{n + 1} << "\" name=\"Picture "
      << std::uint64_t{n} << "\" descr=\"" << nombre
      << "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>"
         "<a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:embed=\""
      << relacion << "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"" << a.x
      << "\" y=\"" << a.y << "\"/><a:ext cx=\"" << a.ancho << "\" cy=\"" << a.alto
      << "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>"
         "</xdr:twoCellAnchor>";
}

}  // namespace

ImagenesHoja::ImagenesHoja(bool propio) : propio_(propio) {}

ImagenesHoja::~ImagenesHoja() = default;

const ImagenesHoja::Archivo* ImagenesHoja::ArchivoDe(const QImage& imagen, std::uint32_t* indice) {
    const auto it = porClave_.find(imagen.cacheKey());
    if (it != porClave_.end()) {
        *indice = it->second;
        return &archivos_[it->second];
    }
    if (!carpeta_) {
        carpeta_ = std::make_unique<CarpetaImagenes>(ArchivoTrabajoLibro());
        // The report's pictures, in a folder every account may look into:
        // for this account's eyes only.
        if (carpeta_->Abierta())
            QFile::setPermissions(carpeta_->Ruta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!carpeta_->Abierta()) return nullptr;
    const QString nombre = QStringLiteral("imagen%1.png").arg(archivos_.size() + 1, 3, 10, QLatin1Char('0'));
    const QString ruta = QDir(carpeta_->Ruta()).filePath(nombre);
    const QByteArray png = flujo::Png(imagen);
    QFile img(ruta);
    if (!img.open(QIODevice::WriteOnly | QIODevice::NewOnly) || img.write(png) != png.size() || !img.flush()) return nullptr;
    // The library stores a content once, under the relation of the first
    // file that brought it.
    const QByteArray suma = QCryptographicHash::hash(png, QCryptographicHash::Md5);
    auto relacion = relaciones_.find(suma);
    if (relacion == relaciones_.end()) {
        relacion = relaciones_.emplace(suma, static_cast<std::uint32_t>(relaciones_.size() + 1)).first;
        entregar_.push_back(static_cast<std::uint32_t>(archivos_.size()));
    }
    *indice = static_cast<std::uint32_t>(archivos_.size());
    porClave_.emplace(imagen.cacheKey(), *indice);
    archivos_.push_back({QFile::encodeName(ruta), nombre.toUtf8(), relacion->second});
    return &archivos_.back();
}

bool ImagenesHoja::Coloque(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QImage& imagen, QSizeF tam) {
    std::uint32_t indice = 0;
    const Archivo* archivo = ArchivoDe(imagen, &indice);
    if (!archivo) {
        // Its folder lies in the temporary folder.
        motivo_ = MotivoCierreLibro(LXW_ERROR_CREATING_TMPFILE);
        return false;
    }
    const double escalaX = tam.width() * 96.0 / 72.0 / imagen.width();
    const double escalaY = tam.height() * 96.0 / 72.0 / imagen.height();
    if (!propio_) {
        lxw_image_options o{};
        o.x_offset = Dentro;
        o.y_offset = Dentro;
        o.x_scale = escalaX;
        o.y_scale = escalaY;
        o.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        const lxw_error e = worksheet_insert_image_opt(hoja, fila, columna, archivo->ruta.constData(), &o);
        if (e != LXW_NO_ERROR) motivo_ = MotivoCierreLibro(e);
        return e == LXW_NO_ERROR;
    }
    // A picture at one size in one column is placed alike on every row.
    const auto clave = std::make_tuple(indice, columna, std::llround(tam.width() * 100), std::llround(tam.height() * 100));
    auto modelo = modelos_.find(clave);
    if (modelo == modelos_.end()) {
        modelo = modelos_.emplace(clave, static_cast<std::uint32_t>(listaModelos_.size())).first;
        listaModelos_.push_back({columna, indice, hojaxlsx::PixelesImagen(imagen.width(), escalaX, PuntosPorMetro),
                                 hojaxlsx::PixelesImagen(imagen.height(), escalaY, PuntosPorMetro)});
    }
    colocadas_.push_back({fila, modelo->second});
    return true;
}

bool ImagenesHoja::Entregue(lxw_worksheet* hoja) const {
    // Where the library places them does not matter: its drawing is
    // written anew.
    for (const std::uint32_t i : entregar_)
        if (worksheet_insert_image(hoja, 0, 0, archivos_[i].ruta.constData()) != LXW_NO_ERROR) return false;
    return true;
}

bool ImagenesHoja::EscribaDibujo(const QString& origen, const QString& destino, const std::vector<double>& anchos,
                                 const std::function<double(lxw_row_t)>& alto, FallaZip* falla) const {
    auto pixelesColumna = [&anchos](std::uint32_t c) { return hojaxlsx::PixelesColumna(c < anchos.size() ? anchos[c] : -1.0); };
    auto pixelesFila = [&alto](std::uint32_t f) { return hojaxlsx::PixelesFila(alto(f)); };
    // The left edge of each column, in pixels.
    std::vector<std::uint64_t> izquierda(1, 0);
    for (std::uint32_t c = 0; c < anchos.size(); ++c) izquierda.push_back(izquierda.back() + pixelesColumna(c));
    return ReemplaceParteZip(origen, destino, hojaxlsx::ParteDibujo(), [&](const Salida& salida) {
        TextoDibujo b;
        b.Reserve((1 << 20) + 4096);
        b << CabezaDibujo;
        // Each file's relation, named once.
        std::vector<QByteArray> relaciones;
        for (const Archivo& a : archivos_) relaciones.push_back(hojaxlsx::RelacionImagen(a.relacion));
        // The top edge of a row, added up as the placements go down the
        // sheet (in the order of their rows).
        lxw_row_t fila = 0;
        std::uint64_t arriba = 0;
        for (std::size_t k = 0; k < colocadas_.size(); ++k) {
            const Colocacion& c = colocadas_[k];
            const Modelo& m = listaModelos_[c.modelo];
            const Archivo& a = archivos_[m.archivo];
            if (c.fila < fila) {
                fila = 0;
                arriba = 0;
            }
            for (; fila < c.fila; ++fila) arriba += pixelesFila(fila);
            const std::uint64_t x = m.columna < anchos.size()
                                        ? izquierda[m.columna]
                                        : izquierda.back() + (m.columna - anchos.size()) * pixelesColumna(m.columna);
            const hojaxlsx::Ancla ancla =
                hojaxlsx::Coloque(m.columna, c.fila, x, arriba, Dentro, Dentro, m.ancho, m.alto, pixelesColumna, pixelesFila);
            Anclaje(b, ancla, k + 1, relaciones[m.archivo], a.nombre);
            if (b.Largo() > (1u << 20)) {
                if (!salida(b.Datos(), b.Largo())) return false;
                b.Vacie();
            }
        }
        b << ColaDibujo;
        return salida(b.Datos(), b.Largo());
    }, falla);
}

}  // namespace orv::reportes
