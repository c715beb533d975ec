// ReportePiezasPantallas.h — the fixtures report reached through the screens
// as the user reaches it, scripted: the data screen "Modificar" shows, its
// "Piezas Sanitarias" (the first branch's fixtures), their "Reporte", where
// `enReporte` sets the report screen and presses its buttons; then
// "Retorno" and the data screen closed.  The script is set before the
// command that shows the data screen.
#pragma once

#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/EntradasRamales.h"
#include "platform/ui/Dialogos.h"
#include "reports/ui/ImpreGeneral.h"

#include <QPushButton>
#include <QTest>

#include <functional>

namespace orv::pruebas {

inline void GuionReportePiezas(const std::function<void(ImpreGeneral* reporte)>& enReporte) {
    Guion().AlMostrar([enReporte](QWidget* w) {
        auto* datos = qobject_cast<DatosRamales*>(w);
        if (!datos) return;
        Guion().AlMostrar([enReporte](QWidget* w) {
            auto* piezas = dynamic_cast<PantallaEntradasRamal*>(w);
            if (!piezas) return;
            Guion().AlMostrar([enReporte](QWidget* w) {
                if (auto* reporte = dynamic_cast<ImpreGeneral*>(w)) enReporte(reporte);
            });
            QTest::mouseClick(piezas->LSButton9, Qt::LeftButton);   // "Reporte"
            QTest::mouseClick(piezas->LSButton1, Qt::LeftButton);   // "Retorno"
        });
        QTest::mouseClick(datos->LSButton3, Qt::LeftButton);        // "Piezas Sanitarias"
        datos->close();
    });
}

}  // namespace orv::pruebas
