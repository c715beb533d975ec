// AnalisisEjemplo.h — the building results screen opened on one of the
// program's example projects (copied into a test data folder), for the
// report tests that start from the screen's "Reportes" button.
#pragma once

#include "ApoyoReportes.h"
#include "PruebasUi.h"

#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/productores/TrabajoResultados.h"
#include "store/ModeloProyecto.h"

#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace orv::pruebas {

// Copies Imagen/<ejemplo>.orv to Proyectos/<ejemplo>.plm in `dir`, makes it
// the open project, opens the results screen on it, runs `prueba` there and
// closes the screen.  Returns the project file.
inline QString AnalisisEjemplo(const CarpetaDatos& dir, const char* ejemplo, const std::function<void(orv::AnalisisRed&)>& prueba) {
    const QString ruta = dir.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"),
                                   QStringLiteral("Proyectos/") + QString::fromUtf8(ejemplo) + QStringLiteral(".plm"));
    orv::Proyecto().Archivo.Ruta = ruta;
    orv::Proyecto().Archivo.Titulo = QFileInfo(ruta).fileName();
    bool mostrada = false;
    orv::Guion().AlMostrar([&](QWidget* w) {
        auto* p = qobject_cast<orv::AnalisisRed*>(w);
        ASSERT_TRUE(p);
        mostrada = true;
        orv::pruebas::Procese();
        prueba(*p);
        p->LSButton1->click();
    });
    EXPECT_TRUE(orv::EjecuteResultadosAnalisis(nullptr, {}));
    EXPECT_TRUE(mostrada);
    return ruta;
}

// A results grid of the screen as the report producer reads it.
inline orv::reportes::RejillaTexto RejillaDe(const orv::Spread* s) {
    return {[s] { return s->MaxRows(); }, [s](int c, int f) { return s->GetText(c, f); }};
}

// A test data folder with the work database, results and report state reset
// before and after each test, for tests that open the results screen on an
// example project.
class PruebaResultadosEjemplo : public ::testing::Test {
protected:
    void SetUp() override {
        orv::pruebas::ReinicieGuion();
        ASSERT_TRUE(dir_.Valida());
        orv::ElEntorno().SeparadorDecimal = QLatin1Char('.');
        orv::ElEntorno().SeparadorMiles = QLatin1Char(',');
        trabajo_ = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
        orv::EstadoResultados() = orv::EstadoAnalisisRed{};
        orv::reportes::ElEstadoReportes() = {};
    }
    void TearDown() override {
        orv::Proyecto().Archivo.Base().Cerrar();
        orv::EstadoResultados() = orv::EstadoAnalisisRed{};
        orv::reportes::ElEstadoReportes() = {};
        orv::pruebas::ReinicieGuion();
    }

    // Opens the results screen on an example project and runs `prueba` on it.
    QString Analisis(const char* ejemplo, const std::function<void(orv::AnalisisRed&)>& prueba) {
        return AnalisisEjemplo(dir_, ejemplo, prueba);
    }

    CarpetaDatos dir_{"Trabajo", "ReportesExportados", "Proyectos"};
    QString trabajo_;
};

}  // namespace orv::pruebas
