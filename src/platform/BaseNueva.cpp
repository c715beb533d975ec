// BaseNueva.cpp — a database file written whole from a template.
#include "BaseNueva.h"

#include "ArchivosTemporales.h"
#include "Textos.h"

#include <QDir>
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

bool EscribaPlantilla(const QString& plantilla, ArchivoTemporal& temporal, QString& motivo) {
    QFile origen(plantilla);
    if (!origen.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("No se puede leer la plantilla ") + QDir::toNativeSeparators(plantilla) + QStringLiteral(": ") +
                 TextoErrorArchivo(origen);
        return false;
    }
    const QByteArray bytes = origen.readAll();
    if (origen.error() != QFileDevice::NoError) {
        motivo = QStringLiteral("No se puede leer la plantilla ") + QDir::toNativeSeparators(plantilla) + QStringLiteral(": ") +
                 TextoErrorArchivo(origen);
        return false;
    }
    origen.close();
    // Whatever an earlier attempt left in the file goes first; the bytes
    // are then counted by the temporary file itself, so a write that falls
    // short is found however much of it the system took.
    QFile& archivo = temporal.Archivo();
    if (!archivo.isOpen() || !archivo.resize(0) || !archivo.seek(0)) {
        motivo = archivo.isOpen() ? TextoErrorArchivo(archivo) : temporal.Error();
        if (motivo.isEmpty()) motivo = TextoEscrituraIncompleta();
        return false;
    }
    archivo.write(bytes);
    if (!temporal.EscrituraCompleta()) {
        motivo = temporal.Error();
        return false;
    }
    archivo.close();
    return true;
}

bool EscribaBaseNueva(const QString& plantilla, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    return EscribaBase([&plantilla](ArchivoTemporal& temporal, QString& motivo) { return EscribaPlantilla(plantilla, temporal, motivo); },
                       destino, llenar, error);
}

bool EscribaBaseNueva(const std::function<bool(ArchivoTemporal& temporal, QString& motivo)>& base, const QString& destino,
                      const std::function<bool(Conexion& c, QString& motivo)>& llenar, QString* error) {
    return EscribaBase(base, destino, llenar, error);
}

}  // namespace orv
