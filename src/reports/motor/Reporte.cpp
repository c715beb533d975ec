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

void Reporte::Exportar(int formato, const QString& archivo, const AvisoProgreso& aviso) {
    ExporteDocumento(Paginas(), formato, archivo, aviso);
}

}  // namespace orv::reportes
