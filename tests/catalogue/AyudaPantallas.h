// AyudaPantallas.h — support of the catalogue screen tests: the catalogue
// fixture with the dialog script reset around each test, and a small
// capture destination standing in for a branch screen.
#pragma once

#include "AyudaCatalogo.h"

#include "catalogue/CapturaCatalogo.h"
#include "platform/ui/Dialogos.h"

#include "PruebasUi.h"

#include <vector>

namespace orv::pruebas {

class DestinoFalso : public DestinoCapturaCatalogo {
public:
    bool Ocupada = false;
    QString Descripcion;
    std::vector<int> Claves;   // every key placed
    bool FilaActivaOcupada() const override { return Ocupada; }
    QString DescripcionFilaActiva() const override { return Descripcion; }
    void ColoqueEntradaCatalogo(int clave) override { Claves.push_back(clave); }
};

class PantallaPrueba : public CatalogoPrueba {
protected:
    void SetUp() override {
        CatalogoPrueba::SetUp();
        ReinicieGuion();
        Abra();
    }
    void TearDown() override {
        ReinicieGuion();
        CatalogoPrueba::TearDown();
    }
    // The messages asked so far, as their texts.
    static QStringList Textos() {
        QStringList t;
        for (const Pregunta& p : Guion().Preguntas) t << p.Texto;
        return t;
    }
};

}  // namespace orv::pruebas
