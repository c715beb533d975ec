#include "BaseDatosCatalogo.h"

#include "platform/Entorno.h"

namespace orv {

void AbrirBaseCatalogo(EstadoBasesDatos& e, const QString& ruta) { AbrirBase(e.BaseCatalogo, ruta); }
void AbrirBaseCatalogo(const QString& ruta) { AbrirBaseCatalogo(BasesDatos(), ruta); }

void AbrirTablaPiezas(EstadoBasesDatos& e) {
    AbrirTabla(e.BaseCatalogo, e.TablaPiezas, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza"));
    if (e.TablaPiezas.RecordCount() > 0) e.TablaPiezas.MoveFirst();
}
void AbrirTablaPiezas() { AbrirTablaPiezas(BasesDatos()); }

void AbrirTablaConexiones(EstadoBasesDatos& e) {
    AbrirTabla(e.BaseCatalogo, e.TablaConexiones,
               QStringLiteral("SELECT * FROM Conexiones ORDER BY ClaveConexion"));
    if (e.TablaConexiones.RecordCount() > 0) e.TablaConexiones.MoveFirst();
}
void AbrirTablaConexiones() { AbrirTablaConexiones(BasesDatos()); }

void AbrirBaseTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirBase(e.BaseTrabajo, directorioDatos + QStringLiteral("/Trabajo/Trabajo.mdb"));
}
void AbrirBaseTrabajo() { AbrirBaseTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

void AbrirBaseProyectoTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirBase(e.BaseProyectoTrabajo, directorioDatos + QStringLiteral("/Trabajo/Proyecto.mdb"));
}
void AbrirBaseProyectoTrabajo() { AbrirBaseProyectoTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

}  // namespace orv
