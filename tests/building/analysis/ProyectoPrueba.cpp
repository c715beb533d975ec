// ProyectoPrueba.cpp — hand-made building projects for the tests.
#include "ProyectoPrueba.h"

#include "platform/BaseDatos.h"
#include "store/ArchivoProyecto.h"

#include <QFileInfo>

#include <QFile>

using namespace orv;

namespace orv::pruebas {

// A chain of n branches has n + 1 nodes, so node arrays get n + 1 places and branch arrays at
// least n. Fixture and fitting arrays are indexed (line, branch), with 30 lines for each branch.
// Indices start at 1 throughout.
ModeloProyecto Modelo(int n) {
    ModeloProyecto m;
    m.NumeroRamales = static_cast<std::int16_t>(n);
    m.NumeroNodos = static_cast<std::int16_t>(n + 1);
    for (auto* a : {&m.NodoI, &m.NodoJ, &m.ComentarioRamales, &m.Predimensionado, &m.Reduccion})
        a->Redimensionar(n + 1);
    m.LongitudReal.Redimensionar(n);
    m.ValvulaR.Redimensionar(n);
    m.OpcionDiseno.Redimensionar(n);
    m.NPiezas.Redimensionar(n);
    m.NConexiones.Redimensionar(n);
    m.ClavePieza.Redimensionar(30, n);
    m.NombrePieza.Redimensionar(30, n);
    m.UnidadesGastoPieza.Redimensionar(30, n);
    m.CantidadPieza.Redimensionar(30, n);
    m.ClaveConexion.Redimensionar(30, n);
    m.NombreConexion.Redimensionar(30, n);
    m.LongitudEquivalente.Redimensionar(30, n);
    m.CantidadConexion.Redimensionar(30, n);
    m.OpcionAutomatico.Redimensionar(30, n);
    m.NombreNodo.Redimensionar(n + 1);
    m.CotaPiso.Redimensionar(n + 1);
    m.AlturaNodo.Redimensionar(n + 1);
    for (int i = 1; i <= n; ++i) {
        // Branch 3 becomes C-D, its start being the end label of branch 2. Labels stay within A to
        // Z up to n = 25.
        m.NodoI(i) = QString(QChar('A' + i - 1));
        m.NodoJ(i) = QString(QChar('A' + i));
        m.Predimensionado(i) = QStringLiteral("3/4");
    }
    return m;
}

ResultadosAnalisis Resultados(int n) {
    ResultadosAnalisis r;
    for (auto* a : {&r.UnidadesGastoRamal, &r.GastoProbable, &r.DiametroTeorico, &r.VelocidadTeorica,
                    &r.DiametroAsumido, &r.VelocidadAsumida, &r.LongitudEquivalenteRamal, &r.LongitudReduccion,
                    &r.PerdidaUnitaria, &r.PerdidaRamal, &r.PresionDisponible})
        a->Redimensionar(n);
    r.DiametroTeoricoTexto.Redimensionar(n);
    r.RamalAnterior.Redimensionar(n);
    r.LongitudConexionRamal.Redimensionar(30, n);
    // Sized by nodes, not branches: the pressure of the last node, n + 1, must have a place too.
    for (auto* a : {&r.NumeroNodoI, &r.NumeroNodoJ, &r.NodoInicioRamal, &r.NodoFinRamal}) a->Redimensionar(n + 1);
    for (auto* a : {&r.PresionNodo, &r.PresionFinalRamal, &r.ReduccionAcumulada}) a->Redimensionar(n + 1);
    for (int i = 1; i <= n; ++i) {
        // With n = 3, branch 3 runs from node 3 to node 4 and follows branch 2. Branch 1 gets 0 as
        // its previous branch, meaning none.
        r.NumeroNodoI(i) = r.NodoInicioRamal(i) = static_cast<std::int16_t>(i);
        r.NumeroNodoJ(i) = r.NodoFinRamal(i) = static_cast<std::int16_t>(i + 1);
        r.DiametroTeoricoTexto(i) = QStringLiteral("3/4");
        r.RamalAnterior(i) = static_cast<std::int16_t>(i - 1);
    }
    return r;
}

// Branch i must already exist in the arrays sized by Modelo. Valve, comment and fittings are left
// alone, and with 0 units so are the fixture arrays.
void Ramal(ModeloProyecto& m, int i, const char* nodoI, const char* nodoJ, double longitud, double unidades) {
    m.NodoI(i) = QString::fromUtf8(nodoI);
    m.NodoJ(i) = QString::fromUtf8(nodoJ);
    m.LongitudReal(i) = longitud;
    // Drops the "3/4" that Modelo assigned, so that the analysis can fill the empty label with the
    // theoretical diameter.
    m.Predimensionado(i).clear();
    if (unidades > 0) {
        m.NPiezas(i) = 1;
        m.ClavePieza(1, i) = 1;
        m.NombrePieza(1, i) = QStringLiteral("LAVAMANOS");
        m.CantidadPieza(1, i) = 1;
        m.UnidadesGastoPieza(1, i) = unidades;
    }
}

bool CrearArchivo(ModeloProyecto& m, const QString& ruta) {
    // QFile::copy does not overwrite, so a file left at this path would make the copy fail.
    QFile::remove(ruta);
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta)) return false;
    // The copy takes on the template's permissions; a read-only template would otherwise give a
    // project that cannot be written.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    m.Archivo.Base().Cerrar();
    if (!m.Archivo.Base().Abrir(ruta)) return false;
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        const Valor etiqueta = m.Predimensionado(i).isEmpty() ? Valor() : Valor(m.Predimensionado(i));
        if (!m.Archivo.Base().Ejecutar(
                QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal, ValvulaR, Comentario, "
                               "Predimensionado, NPiezas, NConexiones) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
                {Valor(i), Valor(m.NodoI(i)), Valor(m.NodoJ(i)), Valor(m.LongitudReal(i)), Valor(m.ValvulaR(i)),
                 Valor(m.ComentarioRamales(i)), etiqueta, Valor(int(m.NPiezas(i))), Valor(int(m.NConexiones(i)))}))
            return false;
    }
    // Each branch's row, as a load would have found it.
    m.FilaRamal.Redimensionar(m.NumeroRamales);
    // The rowids are read back and matched through Numero, so the order in which the rows arrive
    // does not matter.
    Sentencia q;
    if (!q.Preparar(m.Archivo.Base(), QStringLiteral("SELECT rowid, Numero FROM DatosRamales"))) return false;
    while (q.Siguiente()) {
        const int i = static_cast<int>(q.Columna(1).toLongLong());
        if (m.FilaRamal.Valido(i)) m.FilaRamal(i) = q.Columna(0).toLongLong();
    }
    return true;
}

// The error text from SalvarProyecto is not passed on; callers learn only whether the save
// succeeded.
bool GuardarProyecto(ModeloProyecto& m, const QString& ruta) {
    QFile::remove(ruta);
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta)) return false;
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    m.Archivo.Ruta = ruta;
    m.Archivo.Titulo = QFileInfo(ruta).fileName();
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        // Node i + 1 takes the end label of branch i, even off a tee: a fourth branch B-E names
        // node 5 "E".
        m.NombreNodo(1) = m.NodoI(1);
        m.NombreNodo(i + 1) = m.NodoJ(i);
    }
    QString error;
    const bool ok = SalvarProyecto(m, &error);
    // Closed whether or not the save succeeded, so the model holds no connection to the file on
    // return.
    m.Archivo.Base().Cerrar();
    return ok;
}

// Reads through its own connection, so tests compare what reached the file rather than the model's
// memory.
QString CampoRamal(const QString& ruta, int ramal, const QString& campo) {
    Conexion c;
    if (!c.Abrir(ruta)) return QStringLiteral("<no file>");
    Recordset t;
    if (!t.Abrir(c, QStringLiteral("SELECT * FROM DatosRamales WHERE Numero = %1").arg(ramal)) || t.Eof())
        return QStringLiteral("<none>");
    const Valor v = t.Campo(campo);
    return EsNulo(v) ? QStringLiteral("<null>") : v.toString();
}

}  // namespace orv::pruebas
