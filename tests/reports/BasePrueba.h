// BasePrueba.h — a small work database and template for the engine tests:
// DatosGenerales (one row) and Filas (Numero, Nombre, Valor, Final).
#pragma once

#include "platform/BaseDatos.h"
#include "reports/motor/Plantilla.h"
#include "reports/motor/Reporte.h"

#include <QFile>
#include <QString>

#include <memory>

namespace orv::pruebas {

// Creates the database at `ruta` with `filas` rows: Nombre "Fila n", Valor
// n * 1.5 (row 2 holds 0), Final on every fifth row.
inline bool CreeBase(const QString& ruta, int filas, bool color = true) {
    // Tables left by an earlier run would make the CREATE TABLE statements below fail, so the file
    // starts from nothing.
    QFile::remove(ruta);
    // The temporary QFile closes at the end of this statement, before the connection opens the
    // same path.
    if (!QFile(ruta).open(QIODevice::WriteOnly)) return false;   // an empty file is an empty database
    orv::Conexion c;
    if (!c.Abrir(ruta)) return false;
    // The chain stops at the first statement that fails, and a false `ok` then keeps the row loop
    // from running.
    bool ok = c.Ejecutar(QStringLiteral("CREATE TABLE DatosGenerales (Proyecto TEXT, FormatoColor INTEGER, Fecha TEXT)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Nombre TEXT, Valor REAL, Final INTEGER)")) &&
              c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales VALUES (?1, ?2, ?3)"),
                         {QStringLiteral("Edificio Ñandú – Camión"), color ? 1 : 0, QStringLiteral("14/12/2026")});
    c.IniciarTransaccion();
    // Row 5 is stored as "Fila 5", 7.5, 1; row 2 gets 0, the value its template cell meets with
    // cero=blanco.
    for (int i = filas; i >= 1 && ok; --i)   // stored backwards: the report orders them
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?3, ?4)"),
                        {i, QStringLiteral("Fila %1").arg(i), i == 2 ? 0.0 : i * 1.5, i % 5 == 0 ? 1 : 0});
    // A failed insert skips the commit; with `filas` 0 the table stays empty and the result is
    // still true.
    return ok && c.ConfirmarTransaccion();
}

// The table and field names here must match the columns CreeBase creates, so a change to one needs
// the other.
inline const char* PlantillaPrueba() {
    // Heading and detail cells share their edges, 0 to 60, 60 to 260 and 260 to 340, hence the 340
    // width of the line and the closing text.
    return "reporte titulo=\"Prueba de Reporte\" orientacion=vertical\n"
           "color campo=DatosGenerales.FormatoColor\n"
           "seccion encabezado\n"
           "rect x=0 y=0 w=540 h=20 fondo=#375270\n"
           "texto x=0 y=2 w=540 h=16 letra=12 negrita alinea=centro color=#FFFFFF | PRUEBA: {DatosGenerales.Proyecto}\n"
           "texto x=0 y=22 w=540 h=12 alinea=derecha | Fecha: {DatosGenerales.Fecha}\n"
           "seccion pie\n"
           "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
           "seccion inicio\n"
           "texto x=0 y=0 w=540 h=20 | Inicio del reporte\n"
           "tabla Filas orden=Numero\n"
           "cabecera alto=14\n"
           "texto x=0 w=60 h=14 negrita | Número\n"
           "texto x=60 w=200 h=14 negrita | Descripción\n"
           "texto x=260 w=80 h=14 negrita alinea=derecha | Valor (m)\n"
           "detalle alto=12\n"
           "texto x=0 w=60 h=12 | {Numero}\n"
           "texto x=60 w=200 h=12 | {Nombre}\n"
           "texto x=260 w=80 h=12 alinea=derecha cero=blanco | {Valor:#,##0.00}\n"
           "linea x=0 y=12 w=340 si=Final color=#C8D4E0\n"
           "cierre alto=16\n"
           "texto x=0 w=340 h=16 | Fin de la tabla\n"
           "fin\n";
}

inline std::unique_ptr<orv::reportes::Reporte> ReportePrueba(const QString& base) {
    auto r = std::make_unique<orv::reportes::Reporte>(
        orv::reportes::Plantilla::LeerTexto(QString::fromUtf8(PlantillaPrueba()), QStringLiteral("Prueba.rpt"), QString()));
    // The template names its tables but no database file, so the path is given here.
    r->UbicarTablas(base);
    return r;
}

}  // namespace orv::pruebas
