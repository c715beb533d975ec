// TablasPropias.cpp — the program's own tables made in the shape it writes.
#include "TablasPropias.h"

#include "BaseDatosInterno.h"

namespace orv {

// Builds the CREATE TABLE text first and uses it twice: to compare with the SQL that sqlite_master
// keeps for that name, and to make the table when they differ. A match returns without touching
// the file.
bool AsegureTablaPropia(Conexion& c, const QString& tabla, const QString& columnas, QString& error) {
    const QString crear = QStringLiteral("CREATE TABLE ") + Citar(tabla) + QStringLiteral(" (") + columnas + QLatin1Char(')');
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"))) {
        error = q.UltimoError();
        return false;
    }
    q.Enlazar(1, tabla);
    bool hay = false;
    bool suya = false;
    while (q.Siguiente()) {
        hay = true;
        suya = q.Columna(0).toString() == QLatin1String("table") && detalle::MismoTextoSql(q.Columna(1).toString(), crear);
    }
    // A read that fails ends the loop too; without this test it would pass for a missing table.
    if (!q.UltimoError().isEmpty()) {
        error = q.UltimoError();
        return false;
    }
    q.Liberar();
    if (suya) return true;
    if ((hay && !c.Ejecutar(QStringLiteral("DROP TABLE ") + Citar(tabla))) || !c.Ejecutar(crear)) {
        error = c.UltimoError();
        return false;
    }
    return true;
}

}  // namespace orv
