// Reporte.cpp — an opened report template.
#include "Reporte.h"

#include "Composicion.h"
#include "Exportacion.h"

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
    documento_.reset();
    datos_.reset();
}

void Reporte::UbicarTablas(const QString& base) {
    for (const QString& t : plantilla_->Tablas()) ubicaciones_[0][t.toLower()] = base;
    documento_.reset();
    datos_.reset();
}

void Reporte::UbicarSubreportes(const QString& base) {
    for (std::size_t i = 0; i < plantilla_->subreportes.size(); ++i)
        for (const QString& t : plantilla_->subreportes[i]->Tablas()) ubicaciones_[i + 1][t.toLower()] = base;
    documento_.reset();
    datos_.reset();
}

const Documento& Reporte::Paginas() {
    if (!documento_) {
        datos_ = LeaDatos(*plantilla_, ubicaciones_);
        documento_ = Componga(*plantilla_, *datos_);
    }
    return *documento_;
}

Documento Reporte::Vista(const GrupoDocumento& grupo) {
    Paginas();
    return Componga(*plantilla_, *datos_, &grupo);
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
            Avise(avisoCuenta_, 0, 0);
            cuantas_ = RecorraPaginas(
                plantilla_, datos_, 0,
                [this](const Pagina&, std::size_t k) {
                    // Nothing tells the count yet: the bar moves with each page.
                    if ((k & 63) == 0) Avise(avisoCuenta_, static_cast<qint64>(k), static_cast<qint64>(k) * 2 + 128);
                    return true;
                },
                &imagenes_);
            Avise(avisoCuenta_, 1, 1);
        }
        return *cuantas_;
    }
    void Recorra(const std::function<bool(const Pagina&, std::size_t)>& cada) override {
        RecorraPaginas(plantilla_, datos_, Cuantas(), cada, &imagenes_);
    }

private:
    const Plantilla& plantilla_;
    std::vector<DatosReporte> datos_;
    AvisoProgreso avisoCuenta_;
    std::optional<std::size_t> cuantas_;
    ImagenesReporte imagenes_;   // decoded once for every walk
};

}  // namespace

void Reporte::Exportar(int formato, const QString& archivo, const AvisoProgreso& aviso) {
    // The pages the preview holds are written as they are; otherwise the
    // report is laid out page by page as the file is written, never whole.
    if (documento_) {
        ExporteDocumento(*documento_, formato, archivo, aviso);
        return;
    }
    // Reading the tables, counting the pages, writing them.
    const EtapasProgreso etapas(aviso, {1, 1, 4});
    PaginasCompuestas paginas(*plantilla_, LeaDatos(*plantilla_, ubicaciones_, etapas.De(0)), etapas.De(1));
    ExporteDocumento(paginas, formato, archivo, etapas.De(2));
}

}  // namespace orv::reportes
