// DatosAcueductoReporte.cpp — copying a network file into Datos.mdb for the
// town-network data report.
#include "DatosAcueductoReporte.h"

#include "RellenoTrabajo.h"

#include "platform/BaseDatos.h"

namespace orv::reportes {

namespace {

const QStringList& TablasRed() {
    static const QStringList t = {QStringLiteral("Generales"), QStringLiteral("Nodos"), QStringLiteral("Tramos")};
    return t;
}

// The network file is someone else's file: it is read only through real
// tables, so a view or a trigger under one of the names refuses it.
void ReviseArchivoRed(const QString& archivo) {
    const QString nombre = QDir::toNativeSeparators(archivo);
    if (!QFileInfo(archivo).isFile())
        Falla(QStringLiteral("No se encuentra el archivo del proyecto %1.").arg(nombre), {});
    Conexion red;
    if (!red.Abrir(archivo))
        Falla(QStringLiteral("No se puede leer el archivo del proyecto %1.").arg(nombre), red.UltimoError());
    QString motivo;
    if (!red.SoloTablasPropias(TablasRed(), &motivo))
        Falla(QStringLiteral("No se puede leer el archivo del proyecto %1.").arg(nombre), motivo);
}

}  // namespace

void CopieDatosAcueducto(const QString& base, const QString& archivoRed, const QString& usuario) {
    ReviseArchivoRed(archivoRed);
    Relleno w(base);
    for (const QString& t : TablasRed()) w.Vaciar(t);
    for (const QString& t : TablasRed()) w.CopiarDe(t, archivoRed);

    // A saved network has one general row; without it the report has no heading.
    Sentencia cuenta;
    if (!cuenta.Preparar(w.Base(), QStringLiteral("SELECT COUNT(*) FROM Generales")) || !cuenta.Siguiente())
        Falla(QStringLiteral("No se pueden leer los datos generales copiados."), cuenta.UltimoError());
    if (cuenta.Columna(0).toLongLong() < 1)
        Falla(QStringLiteral("El archivo del proyecto %1 no tiene datos generales.").arg(QDir::toNativeSeparators(archivoRed)),
              {});
    cuenta.Liberar();

    w.Ejecutar(QStringLiteral("UPDATE Generales SET Usuario = ?1 WHERE rowid = (SELECT MIN(rowid) FROM Generales)"),
               {usuario});
    w.Confirmar();
}

}  // namespace orv::reportes
