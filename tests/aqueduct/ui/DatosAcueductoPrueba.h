// DatosAcueductoPrueba.h — the fixture of the network data screen tests:
// a data folder of its own with a copy of Maturin's network loaded, the
// dialog script and the screens' shared state reset around each test.
#pragma once

#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"

#include <QString>

#include <gtest/gtest.h>

namespace orv::pruebas {

using orv::pruebas::ReinicieGuion;

class DatosAcueductoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        PantallasAcu().EdicionDesdeAnalisis = 0;
        ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
        m = &CargueRed(ruta);
    }
    void TearDown() override {
        ElAcueducto() = ModeloAcueducto{};
        ReinicieGuion();
    }
    // The user typed `texto` into a cell of a grid.
    static void Teclee(Spread& s, int col, int fila, const QString& texto) {
        s.SetText(col, fila, texto);
        emit s.Change(col, fila);
    }
    int Preguntas(const QString& encabezado) const {
        int n = 0;
        for (const Pregunta& p : Guion().Preguntas) n += p.Encabezado == encabezado;
        return n;
    }
    CarpetaRedes carpeta;
    QString ruta;
    ModeloAcueducto* m = nullptr;
};

}  // namespace orv::pruebas
