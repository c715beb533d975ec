// Reporte.cpp — an opened report template.
#include "Reporte.h"

#include "Composicion.h"
#include "Exportacion.h"

#include <algorithm>
#include <utility>

namespace orv::reportes {

std::unique_ptr<Reporte> Reporte::Abrir(const QString& ruta) {
    return std::make_unique<Reporte>(Plantilla::Leer(ruta));
}

Reporte::Reporte(std::shared_ptr<Plantilla> p) : plantilla_(std::move(p)) {
    ubicaciones_.resize(plantilla_->subreportes.size() + 1);
}

QString Reporte::UbicacionTabla(const QString& tabla) const {
    const auto it = ubicaciones_[0].find(tabla.toLower());
    return it == ubicaciones_[0].end() ? QString() : it->second;
}

void Reporte::UbicarTabla(const QString& tabla, const QString& base) {
    ubicaciones_[0][tabla.toLower()] = base;
    Olvide();
}

void Reporte::UbicarTablas(const QString& base) {
    for (const QString& t : plantilla_->Tablas()) ubicaciones_[0][t.toLower()] = base;
    Olvide();
}

void Reporte::UbicarSubreportes(const QString& base) {
    for (std::size_t i = 0; i < plantilla_->subreportes.size(); ++i)
        for (const QString& t : plantilla_->subreportes[i]->Tablas()) ubicaciones_[i + 1][t.toLower()] = base;
    Olvide();
}

void Reporte::Olvide() {
    previa_.reset();
    documento_.reset();
    datos_.reset();
}

// The rows of the tables, read once for the pages, the preview and the
// views of the groups.
const std::vector<DatosReporte>& Reporte::Datos(const AvisoProgreso& aviso) {
    if (!datos_) datos_ = LeaDatos(*plantilla_, ubicaciones_, aviso);
    return *datos_;
}

const Documento& Reporte::Paginas(const AvisoProgreso& aviso) {
    if (!documento_) {
        // Reading the tables, laying their rows out.
        const EtapasProgreso etapas(aviso, {1, 2});
        Datos(etapas.De(0));
        documento_ = Componga(*plantilla_, *datos_, nullptr, etapas.De(1));
        etapas.Termine();
    }
    return *documento_;
}

PaginasVista& Reporte::Previa(const AvisoProgreso& aviso) {
    if (!previa_) {
        // Reading the tables, laying their rows out once.
        const EtapasProgreso etapas(aviso, {1, 2});
        Datos(etapas.De(0));
        previa_ = std::make_unique<PaginasVista>(*plantilla_, *datos_, etapas.De(1));
        etapas.Termine();
    }
    return *previa_;
}

Documento Reporte::Vista(const GrupoDocumento& grupo) {
    return Componga(*plantilla_, Datos(), &grupo);
}

namespace {

// The pages of a report laid out anew on every walk from its data, read
// once: only the page at hand is held.  The page count the headers show
// comes from a first walk, made when a writer first asks for it.
class PaginasCompuestas final : public PaginasReporte {
public:
    PaginasCompuestas(const Plantilla& p, std::vector<DatosReporte> datos, AvisoProgreso avisoCuenta)
        : plantilla_(p), datos_(std::move(datos)), avisoCuenta_(std::move(avisoCuenta)) {}
    QString Titulo() const override { return plantilla_.titulo; }
    std::size_t Cuantas() override {
        if (!cuantas_) {
            // The pages are not known before they are counted, the rows
            // are: the count goes by the rows laid out.
            Avise(avisoCuenta_, 0, 1);
            cuantas_ = RecorraPaginas(
                plantilla_, datos_, 0, [](const Pagina&, std::size_t) { return true; }, &imagenes_, avisoCuenta_);
            Avise(avisoCuenta_, 1, 1);
        }
        return *cuantas_;
    }
    void Recorra(const std::function<bool(const Pagina&, std::size_t)>& cada) override {
        RecorraPaginas(plantilla_, datos_, Cuantas(), cada, &imagenes_);
    }
    // Lets the rows read and the pictures go, telling how far it has gone.
    void Suelte(const AvisoProgreso& aviso) {
        imagenes_ = {};
        qint64 total = 0, hechas = 0;
        for (const DatosReporte& d : datos_)
            for (const auto& t : d) total += static_cast<qint64>(t.second.filas.size());
        for (DatosReporte& d : datos_)
            for (auto& t : d)
                while (!t.second.filas.empty()) {
                    t.second.filas.pop_back();
                    AviseFila(aviso, ++hechas, total, 4096);
                }
        datos_.clear();
    }

private:
    const Plantilla& plantilla_;
    std::vector<DatosReporte> datos_;
    AvisoProgreso avisoCuenta_;
    std::optional<std::size_t> cuantas_;
    ImagenesReporte imagenes_;   // decoded once for every walk
};

}  // namespace

namespace {

// An export's bar: the writing of the file (nineteen twentieths), then its
// flush to disk (seconds for a large file on a busy disk).  What the writer says without a measure (0 of 0: a bar
// that moves by itself) is passed on as it is.
class PartesEscritura {
public:
    explicit PartesEscritura(AvisoProgreso aviso) : aviso_(std::move(aviso)) {}
    AvisoProgreso De(int parte) const {
        if (!aviso_) return {};
        return [this, parte](qint64 hecho, qint64 total) {
            if (total <= 0) {
                aviso_(0, 0);
                return;
            }
            const qint64 inicio = parte == 0 ? 0 : kEscritura;
            const qint64 peso = parte == 0 ? kEscritura : kTotal - kEscritura;
            aviso_(inicio + peso * std::clamp<qint64>(hecho, 0, total) / total, kTotal);
        };
    }
    void Termine() const { Avise(aviso_, kTotal, kTotal); }

private:
    static constexpr qint64 kTotal = 20000;
    static constexpr qint64 kEscritura = 19000;
    AvisoProgreso aviso_;
};

}  // namespace

void Reporte::Exportar(int formato, const QString& archivo, const AvisoProgreso& aviso) {
    // The pages the preview holds are written as they are; otherwise the
    // report is laid out page by page as the file is written, never whole.
    if (documento_ || previa_) {
        const PartesEscritura partes(aviso);
        if (documento_) ExporteDocumento(*documento_, formato, archivo, partes.De(0), partes.De(1));
        else ExporteDocumento(*previa_, formato, archivo, partes.De(0), partes.De(1));
        partes.Termine();
        return;
    }
    // Reading the tables, counting the pages, writing them (most of the
    // time, as each page is laid out again and written), and letting the
    // rows read go.
    const EtapasProgreso etapas(aviso, {1, 2, 8, 1});
    {
        PaginasCompuestas paginas(*plantilla_, LeaDatos(*plantilla_, ubicaciones_, etapas.De(0)), etapas.De(1));
        const PartesEscritura partes(etapas.De(2));
        ExporteDocumento(paginas, formato, archivo, partes.De(0), partes.De(1));
        partes.Termine();
        paginas.Suelte(etapas.De(3));
    }
    etapas.Termine();
}

std::size_t Reporte::PaginasHechas() const {
    return (documento_ ? documento_->paginas.size() : 0) + (previa_ ? previa_->Desplegadas() : 0);
}

void Reporte::Suelte(const AvisoProgreso& aviso) {
    if (documento_) {
        // The last page first: each goes with its strokes and pictures.
        std::vector<Pagina>& paginas = documento_->paginas;
        const auto n = static_cast<qint64>(paginas.size());
        while (!paginas.empty()) {
            paginas.pop_back();
            AviseFila(aviso, n - static_cast<qint64>(paginas.size()), n + 1, 8);
        }
    }
    Olvide();
    Avise(aviso, 1, 1);
}

}  // namespace orv::reportes
