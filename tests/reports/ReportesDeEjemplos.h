// ReportesDeEjemplos.h — every report of a building project and of a town
// network laid out as the producers lay them out, headless: the results
// reports from the results tables as their grids show them, the project
// data reports from the project file, the town results of each demand
// case and the town data report.  The tests export them in each format.
#pragma once

#include "ApoyoReportes.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/DatosAcueductoReporte.h"
#include "reports/productores/ReportesGenerales.h"
#include "reports/productores/ResultadosAcueducto.h"
#include "reports/productores/TrabajoResultados.h"
#include "reports/spreadsheet/GridExcel.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orv::pruebas {

// The example building projects and town networks the program ships
// (templates of Imagen/).
inline const char* const EjemplosEdificio[] = {"Vivienda con Tanque Hidroneumatico", "Vivienda con Tanque Elevado",
                                               "Edificio_MontantePH", "Edificio_GeneralesConserjeria",
                                               "Edificio_ApartamentoTipo"};
inline const char* const RedesEjemplo[] = {"Maturin", "Varsen"};

// A report ready to be exported, and a short name of it for file names.
using CadaReporte = std::function<void(const QString& nombre, orv::reportes::Reporte& r)>;

inline std::unique_ptr<orv::reportes::Reporte> ReporteDe(const QString& carpeta, const QString& plantilla, const QString& base,
                                                         bool subreportes) {
    auto r = orv::reportes::Reporte::Abrir(QStringLiteral(ORV_PROGRAM_DIR "/") + carpeta + QLatin1Char('/') + plantilla);
    r->UbicarTablas(base);
    if (subreportes) r->UbicarSubreportes(base);
    return r;
}

// The building results workbook's data of the project file `ruta`, as
// "Exportar a Excel" takes them (its tables read and analysed); false when
// the analysis did not complete.
inline bool DatosLibroDeProyecto(const QString& ruta, orv::DatosLibroEdificacion& d) {
    orv::ModeloProyecto m;
    orv::ResultadosAnalisis r;
    m.Archivo.Ruta = ruta;
    orv::AbrirBaseProyecto(m);
    orv::LeerProyecto(m);
    const bool bien = orv::DatosDeProyecto(m, r, d);
    m.Archivo.Cierre();
    return bien;
}

// A grid as the producers read it, from the results workbook's grid (the
// results screen's texts).
inline orv::reportes::RejillaTexto RejillaDeGrid(const orv::GridExcel& g) {
    return {[&g] { return g.Filas(); }, [&g](int c, int f) { return g.Texto(c, f); }};
}

// The building project `proyecto` analysed: its five results reports
// (fixture units, equivalent lengths, losses, pre-sizing and all tables),
// laid out from the work database `trabajo` (a copy of Trabajo.orv), then
// its three project data reports from `datos` (a copy of
// ProyectoReportes.orv).  `libro`, when given, receives the analysis as
// the results workbook takes it.
inline void ReportesEdificio(const QString& proyecto, const QString& trabajo, const QString& datos, const QString& nombre,
                             const CadaReporte& cada, orv::DatosLibroEdificacion* libro = nullptr) {
    using namespace orv::reportes;
    orv::ModeloProyecto m;
    orv::ResultadosAnalisis r;
    m.Archivo.Ruta = proyecto;
    orv::AbrirBaseProyecto(m);
    orv::LeerProyecto(m);
    orv::DatosLibroEdificacion d;
    ASSERT_TRUE(orv::DatosDeProyecto(m, r, d)) << nombre.toStdString();
    m.Archivo.Base().Cerrar();
    const FuenteResultados fuente{RejillaDeGrid(d.UnidadesGasto), RejillaDeGrid(d.LongitudesEquivalentes),
                                  RejillaDeGrid(d.PerdidasPresiones), RejillaDeGrid(d.Predimensionado),
                                  orv::FormatearNumero(d.AlturaTanque, 2)};
    for (int opcion : {1, 2, 3, 5, 6}) {
        OpcionesResultados o;
        o.opcion = opcion;
        LleneTrabajoResultados(trabajo, o, fuente, m, r, orv::ElEntorno());
        auto rep = ReporteDe(QStringLiteral("Reportes"), PlantillaResultados(o), trabajo, opcion == 6);
        cada(nombre + QLatin1Char('-') + QFileInfo(PlantillaResultados(o)).completeBaseName(), *rep);
    }
    for (int tipo : {5, 6, 7}) {
        OpcionesGenerales o;
        o.tipo = tipo;
        o.imagenes = false;
        o.titulo = TituloGeneral(tipo);
        LleneProyecto(datos, o, proyecto, orv::ElEntorno());
        auto rep = ReporteDe(QStringLiteral("Reportes"), PlantillaGeneral(tipo, false), datos, true);
        cada(nombre + QLatin1Char('-') + QFileInfo(PlantillaGeneral(tipo, false)).completeBaseName(), *rep);
    }
    if (libro) *libro = std::move(d);
}

// The town network file `red` solved for each demand case: its five
// results reports of each case from `resultados` (a copy of
// Resultados.orv), then its data report from `datos` (a copy of
// Malla.orv).  `caso`, when given, hears each solved case first.
inline void ReportesRed(const QString& red, const QString& resultados, const QString& datos, const QString& nombre,
                        const CadaReporte& cada,
                        const std::function<void(const orv::ModeloAcueducto&)>& caso = {}) {
    using namespace orv::reportes;
    for (int k = 1; k <= 3; ++k) {
        orv::ModeloAcueducto m;
        m.Archivo.Ruta = red;
        ASSERT_TRUE(orv::LeerProyectoAcueducto(m).Correcto) << red.toStdString();
        m.CasoDemanda = static_cast<std::uint8_t>(k);
        ASSERT_TRUE(orv::CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        if (caso) caso(m);
        LleneResultadosAcueducto(resultados, true, m, orv::ElEntorno());
        for (int opcion : {1, 2, 3, 5, 6}) {
            auto rep = ReporteDe(QStringLiteral("ReportesACU"), PlantillaAcueducto(opcion), resultados, opcion == 1 || opcion == 6);
            cada(QStringLiteral("%1-caso%2-%3").arg(nombre).arg(k).arg(QFileInfo(PlantillaAcueducto(opcion)).completeBaseName()),
                 *rep);
        }
    }
    CopieDatosAcueducto(datos, red, orv::ElEntorno().UsuarioPrograma);
    auto rep = ReporteDe(QStringLiteral("ReportesACU"), PlantillaDatosAcueducto(), datos, false);
    cada(nombre + QStringLiteral("-ArchivoDatos"), *rep);
}

}  // namespace orv::pruebas
