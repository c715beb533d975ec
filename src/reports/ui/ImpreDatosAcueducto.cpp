// ImpreDatosAcueducto.cpp — the town-network data report.
#include "ImpreDatosAcueducto.h"

#include "SalidaReporte.h"

#include "platform/Entorno.h"
#include "platform/ui/Ventanas.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/productores/DatosAcueductoReporte.h"

#include <QDir>

namespace orv {

using namespace reportes;

void ImprimirDatosProyecto(QWidget* pantalla, const QString& archivoRed) {
    const QString base = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Trabajo/Datos.mdb"));
    const EncabezadosSalida encabezados;
    try {
        {
            CursorEspera espera;
            CopieDatosAcueducto(base, archivoRed, ElEntorno().UsuarioPrograma);
        }
        // The caption of the preview is left as the last report set it.
        AbraReporte(QStringLiteral("ReportesACU"), PlantillaDatosAcueducto(), base, false);
        SalidaReporte(pantalla, encabezados);
    } catch (const ErrorReporte& e) {
        MuestreErrorReporte(e, encabezados.error);
    }
    PunteroNormal();
}

}  // namespace orv
