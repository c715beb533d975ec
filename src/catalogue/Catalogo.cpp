// Catalogo.cpp — tables, keys, the file check and the picture cache of the
// fixture and fitting catalogue.
#include "Catalogo.h"

#include "platform/BaseDatos.h"
#include "platform/HuellaArchivo.h"
#include "platform/Textos.h"

#include <QFile>

#include <sqlite3.h>

#include <cmath>

#include <sys/stat.h>

namespace orv {

// Describes the two catalogue tables, checks an opened catalogue against that description, watches
// its file on disk and serves its pictures. The table check, the key reading and the range count
// take their table and field names from Definicion, whose two records are built once and shared by
// reference. The file probes tell whether the file was replaced, is busy or is gone; the message
// functions word the result and ReabraCatalogo opens the file again. Pictures go out either
// decoded, directly or through CacheFotos, or as a FotoDiferida that holds only the place to read
// from.
const DefinicionCatalogo& Definicion(TablaCatalogo t) {
    static const DefinicionCatalogo piezas{
        QStringLiteral("Piezas"), QStringLiteral("ClavePieza"), QStringLiteral("NombrePieza"),
        {QStringLiteral("ClavePieza"), QStringLiteral("NombrePieza"), QStringLiteral("PrivadoTotal"),
         QStringLiteral("PrivadoFriaCaliente"), QStringLiteral("PublicoTotal"),
         QStringLiteral("PublicoFriaCaliente"), QStringLiteral("ExisteFoto"), QStringLiteral("Foto")},
        21, 21};
    static const DefinicionCatalogo conexiones{
        QStringLiteral("Conexiones"), QStringLiteral("ClaveConexion"), QStringLiteral("NombreConexion"),
        {QStringLiteral("ClaveConexion"), QStringLiteral("NombreConexion"), QStringLiteral("LongitudEquivalente"),
         QStringLiteral("Automatico"), QStringLiteral("ExisteFoto"), QStringLiteral("Foto")},
        12, 11};
    return t == TablaCatalogo::Piezas ? piezas : conexiones;
}

// Takes a double so that a fraction is refused instead of cut: 7.0 passes the whole-number test,
// 7.5 does not.
bool ClaveEnRango(double clave) {
    return std::isfinite(clave) && clave == std::trunc(clave) && clave >= ClaveMinima && clave <= ClaveMaxima;
}

// Returns 0 for a null, a text that is no number, a fraction, a negative or a value above
// ClaveMaxima. A stored 0 gives the same result, so 0 means "no usable key" and not which case it
// was.
int ClaveDelRegistro(const Recordset& tabla, TablaCatalogo t) {
    const Valor v = tabla.Campo(Definicion(t).CampoClave);
    if (EsNulo(v)) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::trunc(d) || d < 0 || d > ClaveMaxima) return 0;
    return static_cast<int>(d);
}

QString NombreNormalizado(const QString& nombre) {
    // Capitals come before the cut because they can lengthen a text ("ß" becomes "SS"), and the
    // limit must hold for the final form. The second trim removes a space that the cut may leave
    // at the end.
    return nombre.trimmed().toUpper().left(LargoNombre).trimmed();
}

Recordset& TablaDe(EstadoBasesDatos& e, TablaCatalogo t) {
    return t == TablaCatalogo::Piezas ? e.TablaPiezas : e.TablaConexiones;
}

QString AbrirTablaCatalogo(EstadoBasesDatos& e, TablaCatalogo t) {
    return t == TablaCatalogo::Piezas ? AbrirTablaPiezas(e) : AbrirTablaConexiones(e);
}

// Returns an empty string when the table can be used, otherwise the message to show. The checks go
// from the outside in: open base, a real table of that name, then its fields.
QString VerifiqueTablaCatalogo(const Conexion& base, TablaCatalogo t) {
    const DefinicionCatalogo& d = Definicion(t);
    const QString archivo = QStringLiteral("BD_Piezas_Conexiones.mdb");
    if (!base.EstaAbierta()) {
        return QStringLiteral("No se pudo abrir la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
               (base.Ruta().isEmpty() ? archivo : base.Ruta()) + QLatin1Char('\n') +
               (base.UltimoError().isEmpty() ? QStringLiteral("El archivo no existe o no es una Base de Datos válida.")
                                             : base.UltimoError());
    }
    // Preparar takes a connection that is not const; the statements run here only read.
    auto& conexion = const_cast<Conexion&>(base);
    Sentencia s;
    // The table itself, and anything that would run when it is written.
    if (!s.Preparar(conexion, QStringLiteral("SELECT type FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE "
                                             "AND type IN ('table', 'view', 'trigger')"))) {
        return QStringLiteral("No se pudo leer la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
               s.UltimoError();
    }
    // In sqlite_master a trigger's tbl_name is the table it belongs to, so this finds triggers on
    // the table as well as a view bearing its name. Either one sets `otra` and the table is
    // refused.
    s.EnlazarTexto(1, d.Tabla);
    bool tabla = false, otra = false;
    while (s.Siguiente()) {
        if (s.Columna(0).toString() == QLatin1String("table"))
            tabla = true;
        else
            otra = true;
    }
    // The loop ends in the same way at the last row and on an error, so the error text has to be
    // looked at before `tabla` and `otra` mean anything.
    if (!s.UltimoError().isEmpty()) {
        return QStringLiteral("No se pudo leer la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
               s.UltimoError();
    }
    if (!tabla || otra) {
        return QStringLiteral("La Base de Datos de Piezas y Conexiones no tiene la Tabla ") + d.Tabla +
               QStringLiteral(" o no es una tabla válida.") + QLatin1Char('\n') + base.Ruta();
    }
    if (!s.Preparar(conexion, QStringLiteral("SELECT name FROM pragma_table_info(?1)"))) {
        return QStringLiteral("No se pudo leer la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
               s.UltimoError();
    }
    s.EnlazarTexto(1, d.Tabla);
    QStringList campos;
    while (s.Siguiente()) campos << s.Columna(0).toString().toLower();
    // Names are compared in lower case, since SQLite ignores case in column names. All the missing
    // fields are gathered so that one message lists them together.
    QStringList faltan;
    for (const QString& c : d.Campos)
        if (!campos.contains(c.toLower())) faltan << c;
    if (!faltan.isEmpty()) {
        return QStringLiteral("A la Tabla ") + d.Tabla + QStringLiteral(" le faltan los Campos: ") +
               faltan.join(QStringLiteral(", ")) + QLatin1Char('\n') + base.Ruta();
    }
    return QString();
}

bool ArchivoReemplazado(const Conexion& base) { return OtroArchivoBajoSuNombre(base); }

bool ArchivoOcupado(const Conexion& base) {
    // False also covers a base that is not open and a file that cannot be opened: only a lock held
    // elsewhere counts as busy.
    if (!base.EstaAbierta()) return false;
    // A connection of its own, which waits for no lock: the write lock is
    // asked for and given back at once.
    sqlite3* db = nullptr;
    const QByteArray ruta = base.Ruta().toUtf8();
    // Without the CREATE flag a missing file is an error and no empty database is made. The handle
    // is closed on failure too, because SQLite normally hands one back even then.
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // BEGIN IMMEDIATE asks for the write lock straight away, where a plain BEGIN would wait until
    // the first write. As the lock is given back below, the answer describes this moment only.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    // The low byte is the primary code, so extended codes count as well: 261, a busy during
    // recovery, gives 261 & 255 = 5, which is SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

namespace {
// Nothing under the name, not even a link.
bool NadaEn(const QString& ruta) {
    struct stat st{};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) != 0;
}
}  // namespace

// A base with no path has no file to miss, so it is not reported as moved.
bool CatalogoMovidoOEliminado(const Conexion& base) { return !base.Ruta().isEmpty() && NadaEn(base.Ruta()); }

void ReabraCatalogo(EstadoBasesDatos& e, const QString& otra) {
    // The path is copied and the open tables are noted before anything closes, as both are read
    // from the state that changes below. The recordsets close before the base is opened again, and
    // only those that were open come back.
    const QString ruta = otra.isEmpty() ? e.BaseCatalogo.Ruta() : otra;
    const bool piezas = e.TablaPiezas.EstaAbierto(), conexiones = e.TablaConexiones.EstaAbierto();
    e.TablaPiezas.Cerrar();
    e.TablaConexiones.Cerrar();
    AbrirBaseCatalogo(e, ruta);
    if (piezas) AbrirTablaPiezas(e);
    if (conexiones) AbrirTablaConexiones(e);
}

// Looks at the disk when called, so the text fits what is under the name at that moment. The
// second text announces a reopening that is not done here but by ReabraCatalogo.
QString MensajeArchivoReemplazado(const QString& ruta) {
    // Nothing under its name now: there is no file to open again.
    if (NadaEn(ruta))
        return QStringLiteral("Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') + ruta + QLatin1Char('\n') +
               TextoMovidoOEliminado() + QStringLiteral(" No se escribió nada en él.");
    return QStringLiteral("Otro programa reemplazó el archivo de la Base de Datos de Piezas y Conexiones") +
           QLatin1Char('\n') + ruta + QLatin1Char('\n') +
           QStringLiteral("mientras estaba abierto: no se escribió nada en él. Se abre de nuevo el archivo que "
                          "está ahora en su lugar.");
}

QString MensajeArchivoOcupado(const QString& ruta) {
    return QStringLiteral("La Base de Datos de Piezas y Conexiones está ocupada por otro programa:") +
           QLatin1Char('\n') + ruta + QLatin1Char('\n') +
           QStringLiteral("Intente de nuevo cuando ese programa termine de usarla.");
}

// Counts the records whose key ClaveDelRegistro would turn into 0 for being unusable; a stored 0
// is not counted.
int ClavesFueraDeRango(const Recordset& tabla, TablaCatalogo t) {
    const int k = tabla.IndiceCampo(Definicion(t).CampoClave);
    if (k < 0 || tabla.RecordCount() == 0) return 0;
    // The walk moves the caller's recordset, despite the const parameter, and puts it back on its
    // record at the end.
    auto& r = const_cast<Recordset&>(tabla);
    const int antes = r.AbsolutePosition();
    int malas = 0;
    for (int n = 1; n <= r.RecordCount(); ++n) {
        r.SetAbsolutePosition(n);
        const Valor v = r.Campo(k);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (EsNulo(v) || !ok || !std::isfinite(d) || d != std::trunc(d) || d < 0 || d > ClaveMaxima) ++malas;
    }
    if (antes > 0) r.SetAbsolutePosition(antes);
    return malas;
}

// ---- pictures ----

QImage DecodifiqueFoto(const QByteArray& bytes) {
    // The same rule as a BMP file chosen for a capture.
    return LeaBmp(bytes, nullptr);
}

namespace {
bool TieneFoto(const Recordset& tabla) {
    const Valor existe = tabla.Campo(QStringLiteral("ExisteFoto"));
    if (EsNulo(existe) || !existe.toBool()) return false;
    // A field longer than any picture is not read.
    if (tabla.LargoCampo(tabla.IndiceCampo(QStringLiteral("Foto"))) > MaximoBytesFoto()) return false;
    const Valor foto = tabla.Campo(QStringLiteral("Foto"));
    return !EsNulo(foto) && foto.typeId() == QMetaType::QByteArray;
}
}  // namespace

// Positions count from 1. Each refusal returns an empty FotoDiferida, and success returns only the
// location: the picture's bytes are neither read nor decoded here. `segunExisteFoto` decides
// whether the ExisteFoto field must also say yes.
FotoDiferida FotoDeRegistro(const Recordset& tabla, int posicion, bool segunExisteFoto) {
    if (posicion < 1 || posicion > tabla.RecordCount()) return {};
    const int cFoto = tabla.IndiceCampo(QStringLiteral("Foto"));
    if (cFoto < 0) return {};
    // Read without moving the recordset: an editor may stand on it with an
    // edit pending.
    if (tabla.LargoCampo(posicion, cFoto) == -1) return {};
    if (segunExisteFoto) {
        const Valor existe = tabla.LectorCampo(posicion, tabla.IndiceCampo(QStringLiteral("ExisteFoto")))();
        if (EsNulo(existe) || !existe.toBool()) return {};
    }
    const UbicacionFoto u = UbicacionEn(tabla, posicion);
    if (u.tabla.isEmpty() || u.fila == 0) return {};
    return FotoDiferida(u);
}

// Decodes the current record's picture on every call; the overload with a cache decodes only when
// it has to.
QImage FotoDelRegistro(const Recordset& tabla) {
    if (!TieneFoto(tabla)) return QImage();
    return DecodifiqueFoto(tabla.Campo(QStringLiteral("Foto")).toByteArray());
}

QImage FotoDelRegistro(const Recordset& tabla, TablaCatalogo t, CacheFotos& cache) {
    if (!TieneFoto(tabla)) return QImage();
    // Records without a usable key all share slot 0 of the cache. They still get their own
    // pictures, because the cache compares the bytes before it trusts a slot.
    return cache.Foto(ClaveDelRegistro(tabla, t), tabla.Campo(QStringLiteral("Foto")).toByteArray());
}

FotoGuardada CacheFotos::Busque(int clave, const QByteArray& bytes, QImage* imagen) {
    auto it = fotos_.find(clave);
    // The same bytes as the last time (equal content after a new reading).
    if (it != fotos_.end() && it->MismosBytes(bytes)) {
        // Works on a copy that borrows the caller's bytes, so the entry in the cache stays without
        // any. Imagen may have to decode again, and the counter goes up only when it did.
        FotoGuardada foto = *it;
        foto.CompartaBytes(bytes);
        bool decodificada = false;
        *imagen = foto.Imagen(nullptr, &decodificada);
        if (decodificada) ++decodificadas_;
        return foto;
    }
    ++decodificadas_;
    FotoGuardada foto(bytes);
    *imagen = foto.Imagen();
    // Kept by its identity only: the bytes are the caller's.
    fotos_.insert(clave, foto.SinBytes());
    return foto;
}

QImage CacheFotos::Foto(int clave, const QByteArray& bytes) {
    QImage imagen;
    Busque(clave, bytes, &imagen);
    return imagen;
}

FotoGuardada CacheFotos::Guardada(int clave, const QByteArray& bytes) {
    QImage imagen;
    FotoGuardada foto = Busque(clave, bytes, &imagen);
    // Bytes that give no image come back as an empty FotoGuardada, so a caller never holds a
    // picture that cannot be shown.
    return imagen.isNull() ? FotoGuardada() : foto;
}

void CacheFotos::Olvidar(int clave) { fotos_.remove(clave); }

void CacheFotos::Vaciar() {
    fotos_.clear();
    decodificadas_ = 0;
}

EstadoCatalogo& Catalogo() {
    // Built on the first call and shared by all callers for the rest of the run.
    static EstadoCatalogo estado;
    return estado;
}

}  // namespace orv
