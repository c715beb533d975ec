// ErrorReporte.h — the report engine's errors: a number and a Spanish
// description, shown by the producers as "Error Número: " / "Descripción: ".
#pragma once

#include <QString>

#include <stdexcept>

namespace orv::reportes {

// Numbers of the engine's errors.
enum CodigoError : int {
    ErrorArchivoReporte = 501,    // template missing or unreadable
    ErrorFormatoReporte = 502,    // a line of the template is not understood
    ErrorBaseDatos = 503,         // a work database cannot be opened or read
    ErrorTablaReporte = 504,      // a table of the template is not there
    ErrorUbicacionTabla = 505,    // a table that was never pointed at a database
    ErrorEscrituraArchivo = 506,  // an export target cannot be written
    ErrorRellenoTablas = 507,     // a work table cannot be refilled
};

class ErrorReporte : public std::runtime_error {
public:
    ErrorReporte(int numero, const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}
    int Numero() const { return numero_; }
    const QString& Descripcion() const { return descripcion_; }
    // "Error Número: n" + line feed + "Descripción: text".
    QString Mensaje() const {
        return QStringLiteral("Error Número: ") + QString::number(numero_) + QLatin1Char('\n') +
               QStringLiteral("Descripción: ") + descripcion_;
    }

private:
    int numero_;
    QString descripcion_;
};

}  // namespace orv::reportes
