// BaseNueva.cpp — a database file written whole from a template.
#include "BaseNueva.h"

#include "ArchivosTemporales.h"

#include <QFile>

namespace orv {

bool EscribaBaseNueva(const QString& plantilla, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    QFile origen(plantilla);
    if (!origen.open(QIODevice::ReadOnly)) return falla(QStringLiteral("No se encuentra la plantilla ") + plantilla);
    const QByteArray bytes = origen.readAll();
    origen.close();
    ArchivoTemporal temporal(destino);
    if (!temporal.Abierto()) return falla(temporal.Error());
    QFile& archivo = temporal.Archivo();
    archivo.write(bytes);
    if (!temporal.EscrituraCompleta()) return falla(temporal.Error());
    archivo.close();
    {
        Conexion c;
        if (!c.Abrir(temporal.Ruta())) return falla(c.UltimoError());
        QString motivo;
        if (!llenar(c, motivo)) return falla(motivo.isEmpty() ? TextoEscrituraIncompleta() : motivo);
    }
    if (!temporal.Reemplace()) return falla(temporal.Error());
    return true;
}

}  // namespace orv
