// BaseDatosCatalogo.cpp — the program's fixed connections: the catalogue and its recordsets.
#include "BaseDatosCatalogo.h"

#include "platform/Entorno.h"

namespace orv {

namespace {

// A fixed database of the data folder is read only through real tables: a
// file with views or triggers under the names used (any name for the work
// databases) is left closed, as a file that cannot be opened.
void AbrirSoloTablas(Conexion& c, const QString& ruta, const QStringList& tablas) {
    AbrirBase(c, ruta);
    if (c.EstaAbierta() && !c.SoloTablasPropias(tablas)) c.Cerrar();
}

// The pictures of the entries stay in the file: the recordsets know which
// entries have one, and a picture is read when it is asked for.
const QStringList& CamposEnArchivo() {
    static const QStringList campos{QStringLiteral("Foto")};
    return campos;
}

}  // namespace

void AbrirBaseCatalogo(EstadoBasesDatos& e, const QString& ruta) {
    AbrirSoloTablas(e.BaseCatalogo, ruta, {QStringLiteral("Piezas"), QStringLiteral("Conexiones")});
}
void AbrirBaseCatalogo(const QString& ruta) { AbrirBaseCatalogo(BasesDatos(), ruta); }

// Each entry is named by its key as well as by its row: a row that another
// program gave to another entry is never read, written or deleted as the
// entry read.
void AbrirTablaCatalogo(Conexion& c, Recordset& tabla, bool piezas) {
    if (piezas)
        tabla.Abrir(c, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza"), CamposEnArchivo(), QStringLiteral("ClavePieza"));
    else
        tabla.Abrir(c, QStringLiteral("SELECT * FROM Conexiones ORDER BY ClaveConexion"), CamposEnArchivo(),
                    QStringLiteral("ClaveConexion"));
}

void AbrirTablaPiezas(EstadoBasesDatos& e) {
    AbrirTablaCatalogo(e.BaseCatalogo, e.TablaPiezas, true);
    if (e.TablaPiezas.RecordCount() > 0) e.TablaPiezas.MoveFirst();
}
void AbrirTablaPiezas() { AbrirTablaPiezas(BasesDatos()); }

void AbrirTablaConexiones(EstadoBasesDatos& e) {
    AbrirTablaCatalogo(e.BaseCatalogo, e.TablaConexiones, false);
    if (e.TablaConexiones.RecordCount() > 0) e.TablaConexiones.MoveFirst();
}
void AbrirTablaConexiones() { AbrirTablaConexiones(BasesDatos()); }

void AbrirBaseTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirSoloTablas(e.BaseTrabajo, directorioDatos + QStringLiteral("/Trabajo/Trabajo.mdb"), {});
}
void AbrirBaseTrabajo() { AbrirBaseTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

void AbrirBaseProyectoTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirSoloTablas(e.BaseProyectoTrabajo, directorioDatos + QStringLiteral("/Trabajo/Proyecto.mdb"), {});
}
void AbrirBaseProyectoTrabajo() { AbrirBaseProyectoTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

}  // namespace orv
