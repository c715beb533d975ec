// BaseDatosCatalogo.cpp — the program's fixed connections: the catalogue and its recordsets.
#include "BaseDatosCatalogo.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/LargoTexto.h"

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

namespace {

// "La Pieza de Clave 7 \"LAVAMANOS...\" de la Tabla Piezas tiene": the
// entry of the row `q` stands on, by its key when it is a number and by the
// start of its name when it is a text.
QString EntradaTiene(const Sentencia& q, bool piezas, int kClave, int kNombre) {
    QString quien = piezas ? QStringLiteral("La Pieza") : QStringLiteral("La Conexión");
    if (kClave >= 0 && q.EsNumero(kClave)) quien += QStringLiteral(" de Clave ") + q.Columna(kClave).toString();
    if (kNombre >= 0 && q.EsTexto(kNombre)) {
        // Only the start of the bytes is made a text.
        const QByteArrayView u = q.Utf8(kNombre);
        quien += QLatin1Char(' ') + TextoCitado(QString::fromUtf8(u.first(qMin<qsizetype>(u.size(), 240))));
    }
    return quien + QStringLiteral(" de la Tabla ") + (piezas ? QStringLiteral("Piezas") : QStringLiteral("Conexiones")) +
           QStringLiteral(" tiene");
}

}  // namespace

QString TextoLargoEnCatalogo(Conexion& c, bool piezas) {
    const QString tabla = piezas ? QStringLiteral("Piezas") : QStringLiteral("Conexiones");
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT name FROM pragma_table_info(?1)"))) return QString();
    q.EnlazarTexto(1, tabla);
    QStringList columnas;
    while (q.Siguiente()) {
        const QString nombre = q.Columna(0).toString();
        if (nombre.compare(QLatin1String("Foto"), Qt::CaseInsensitive) == 0) continue;
        columnas << Citar(nombre);
    }
    if (columnas.isEmpty() || !q.Preparar(c, QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" FROM ") + Citar(tabla)))
        return QString();
    const int kClave = q.IndiceColumna(piezas ? QStringLiteral("ClavePieza") : QStringLiteral("ClaveConexion"));
    const int kNombre = q.IndiceColumna(piezas ? QStringLiteral("NombrePieza") : QStringLiteral("NombreConexion"));
    while (q.Siguiente())
        for (int k = 0; k < q.Columnas(); ++k)
            if (q.EsTexto(k) && TextoExcedeMaximo(q.Utf8(k)))
                return QStringLiteral("La Tabla ") + tabla +
                       QStringLiteral(" de la Base de Datos de Piezas y Conexiones no se puede leer:") +
                       QLatin1Char('\n') +
                       TextoLargoEn(EntradaTiene(q, piezas, kClave, kNombre), q.NombreColumna(k), LargoUtf16(q.Utf8(k))) +
                       QLatin1Char('\n') + c.Ruta() + QLatin1Char('\n') +
                       QStringLiteral("El archivo no se modificó: corrija ese texto con el programa que lo escribió.");
    return QString();
}

// Each entry is named by its key as well as by its row: a row that another
// program gave to another entry is never read, written or deleted as the
// entry read.
QString AbrirTablaCatalogo(Conexion& c, Recordset& tabla, bool piezas) {
    tabla.Cerrar();
    if (QString largo = TextoLargoEnCatalogo(c, piezas); !largo.isEmpty()) return largo;
    if (piezas)
        tabla.Abrir(c, QStringLiteral("SELECT * FROM Piezas ORDER BY ClavePieza"), CamposEnArchivo(), QStringLiteral("ClavePieza"));
    else
        tabla.Abrir(c, QStringLiteral("SELECT * FROM Conexiones ORDER BY ClaveConexion"), CamposEnArchivo(),
                    QStringLiteral("ClaveConexion"));
    return QString();
}

QString AbrirTablaPiezas(EstadoBasesDatos& e) {
    QString largo = AbrirTablaCatalogo(e.BaseCatalogo, e.TablaPiezas, true);
    if (e.TablaPiezas.RecordCount() > 0) e.TablaPiezas.MoveFirst();
    return largo;
}
QString AbrirTablaPiezas() { return AbrirTablaPiezas(BasesDatos()); }

QString AbrirTablaConexiones(EstadoBasesDatos& e) {
    QString largo = AbrirTablaCatalogo(e.BaseCatalogo, e.TablaConexiones, false);
    if (e.TablaConexiones.RecordCount() > 0) e.TablaConexiones.MoveFirst();
    return largo;
}
QString AbrirTablaConexiones() { return AbrirTablaConexiones(BasesDatos()); }

void AbrirBaseTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirSoloTablas(e.BaseTrabajo, directorioDatos + QStringLiteral("/Trabajo/Trabajo.mdb"), {});
}
void AbrirBaseTrabajo() { AbrirBaseTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

void AbrirBaseProyectoTrabajo(EstadoBasesDatos& e, const QString& directorioDatos) {
    AbrirSoloTablas(e.BaseProyectoTrabajo, directorioDatos + QStringLiteral("/Trabajo/Proyecto.mdb"), {});
}
void AbrirBaseProyectoTrabajo() { AbrirBaseProyectoTrabajo(BasesDatos(), ElEntorno().DirectorioDatos); }

}  // namespace orv
