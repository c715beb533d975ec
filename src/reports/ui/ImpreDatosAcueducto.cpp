// ImpreDatosAcueducto.cpp — the town-network data report.
#include "ImpreDatosAcueducto.h"

#include "SalidaReporte.h"

#include "platform/Entorno.h"
#include "platform/ui/Ventanas.h"
#include "reports/productores/DatosAcueductoReporte.h"

#include <QDir>

namespace orv {

using namespace reportes;

void ImprimirDatosProyecto(QWidget* pantalla, const QString& archivoRed) {
    const QString base = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Trabajo/Datos.mdb"));
    ProduzcaReporte(pantalla, [&] {
        {
            CursorEspera espera;
            CopieDatosAcueducto(base, archivoRed, ElEntorno().UsuarioPrograma);
        }
        // The caption of the preview is left as the last report set it.
        AbraReporte(QStringLiteral("ReportesACU"), PlantillaDatosAcueducto(), base, false);
    });
}

}  // namespace orv
