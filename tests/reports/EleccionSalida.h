// EleccionSalida.h — the scripted answer of the output choice in the report
// screens' tests: an option picked and accepted, with the file the save
// dialog is to give.
#pragma once

#include "platform/ui/Dialogos.h"
#include "reports/ui/OpcionExportar.h"

#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <gtest/gtest.h>

namespace orv::pruebas {

inline void ElijaSalida(QRadioButton* orv::OpcionExportar::*opcion, const QString& archivo = {}) {
    if (!archivo.isEmpty()) orv::Guion().Archivo(archivo);
    orv::Guion().AlMostrar([opcion](QWidget* w) {
        auto* o = qobject_cast<orv::OpcionExportar*>(w);
        ASSERT_TRUE(o);
        (o->*opcion)->click();
        o->LSButton8->click();
    });
}

// PDF into `archivo`, then "No" to opening it.
inline void ElijaPdf(const QString& archivo) {
    ElijaSalida(&orv::OpcionExportar::Option1, archivo);
    orv::Guion().Mensaje(0);
}

}  // namespace orv::pruebas
