// BasePantallaAnalisis.h — what the tests of the network-analysis screen
// share: a clean dialog script, the data folder in a temporary one and no
// results kept from another test; and a project loaded as the analysis
// command loads it.
#pragma once

#include "PruebasUi.h"

#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "platform/Entorno.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orv::pruebas {

template <class Base = ::testing::Test>
class BasePantallaAnalisis : public Base {
protected:
    void SetUp() override {
        ReinicieGuion();
        ASSERT_TRUE(dir_.isValid());
        ElEntorno().DirectorioDatos = dir_.path();
        EstadoResultados() = EstadoAnalisisRed{};
    }
    void TearDown() override {
        Proyecto().Archivo.Base().Cerrar();
        EstadoResultados() = EstadoAnalisisRed{};
        ReinicieGuion();
    }

    // What the analysis command does before it shows the screen.
    static void CargueComoElComando(const QString& ruta) {
        ModeloProyecto& m = Proyecto();
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = QFileInfo(ruta).fileName();
        ValoresIniciales(m, Resultados());
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }

    QTemporaryDir dir_;
};

}  // namespace orv::pruebas
