// BaseNueva.cpp — a database file written whole from a template.
#include "BaseNueva.h"

#include "ArchivosTemporales.h"

#include <QFile>

namespace orv {

namespace {

// The temporary file beside `destino` made whole by `base`, filled by
// `llenar` through a connection, then put in the place of `destino`.
bool EscribaBase(const std::function<bool(ArchivoTemporal& temporal, QString& motivo)>& base, const QString& destino,
                 const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    ArchivoTemporal temporal(destino);
    if (!temporal.Abierto()) return falla(temporal.Error());
    {
        QString motivo;
        if (!base(temporal, motivo)) return falla(motivo.isEmpty() ? TextoEscrituraIncompleta() : motivo);
    }
    {
        Conexion c;
        if (!c.Abrir(temporal.Ruta())) return falla(c.UltimoError());
        QString motivo;
        if (!llenar(c, motivo)) return falla(motivo.isEmpty() ? TextoEscrituraIncompleta() : motivo);
    }
    if (!temporal.Reemplace()) return falla(temporal.Error());
    return true;
}

}  // namespace

bool EscribaBaseNueva(const QString& plantilla, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    QFile origen(plantilla);
    if (!origen.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se encuentra la plantilla ") + plantilla;
        return false;
    }
    const QByteArray bytes = origen.readAll();
    origen.close();
    return EscribaBase(
        [&bytes](ArchivoTemporal& temporal, QString& motivo) {
            QFile& archivo = temporal.Archivo();
            archivo.write(bytes);
            if (!temporal.EscrituraCompleta()) {
                motivo = temporal.Error();
                return false;
            }
            archivo.close();
            return true;
        },
        destino, llenar, error);
}

bool EscribaBaseNueva(const std::function<bool(const QString& temporal, QString& motivo)>& base, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    return EscribaBase([&base](ArchivoTemporal& temporal, QString& motivo) { return base(temporal.Ruta(), motivo); },
                       destino, llenar, error);
}

}  // namespace orv
