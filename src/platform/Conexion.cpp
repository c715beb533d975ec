// Conexion.cpp — a connection to one database file: opened defensively,
// statements run one at a time, transactions and savepoints, and the checks
// on a file that comes from someone else.
#include "Acompanantes.h"
#include "ArchivosTemporales.h"
#include "BaseDatosInterno.h"
#include "Textos.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>

namespace orv {

// Opens one SQLite file, runs SQL on it, nests transactions, copies rows, reads blobs piece by
// piece and looks for views and triggers in files from elsewhere. Abrir has to succeed first: it
// stores the handle in a fresh Estado only after the file's header has been read, and the other
// operations refuse or return an empty result while there is none. Error text, code, nesting depth
// and attached files live in Impl, while the handle, statement cache and step counter live in
// Estado. Opening, running and transaction failures are left for UltimoError and UltimoCodigo; the
// blob readers report only through their results.
QString MotivoBaseDatos(int codigo, const QString& textoMotor, int errorSistema) {
    const QString motivo = MotivoCodigoBaseDatos(codigo);
    const QString detalle = DetalleBaseDatos(codigo, textoMotor, errorSistema);
    if (detalle.isEmpty()) return motivo;
    return motivo + QStringLiteral("\nDetalle: ") + detalle;
}

// An empty result means a regular file; otherwise it is the reason to show. QFileInfo follows
// links, so a link to a regular file passes and a link whose target is gone reads as not found.
QString ArchivoNoRegular(const QString& ruta) {
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.exists()) return QStringLiteral("No se encuentra el archivo: ") + ruta;
    if (info.isFile()) return QString();
    // The overload taking an error code does not throw; a type that cannot be determined falls to
    // the default text below.
    std::error_code ec;
    const auto tipo = std::filesystem::status(std::filesystem::path(ruta.toStdU16String()), ec).type();
    QString es;
    switch (tipo) {
    case std::filesystem::file_type::directory: es = QStringLiteral("es una carpeta"); break;
    case std::filesystem::file_type::fifo: es = QStringLiteral("es una tubería (FIFO)"); break;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: es = QStringLiteral("es un dispositivo"); break;
    case std::filesystem::file_type::socket: es = QStringLiteral("es un socket"); break;
    default: es = QStringLiteral("no es un archivo de datos"); break;
    }
    return QStringLiteral("No es un archivo regular: %1 %2.").arg(ruta, es);
}

bool FalloDeAcceso(int codigo) {
    // The low byte is the primary code, so extended codes count as their family: SQLITE_IOERR_READ
    // is 266, and 266 & 0xff gives 10, SQLITE_IOERR. Codes about the content, such as
    // SQLITE_CORRUPT or SQLITE_NOTADB, give false.
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

Conexion::Conexion() : d(std::make_unique<Impl>()) {}
Conexion::~Conexion() { Cerrar(); }
// The source is left with the new, closed Impl, never with a null one, because methods such as
// Ejecutar reach through d without testing it.
Conexion::Conexion(Conexion&& o) noexcept : d(std::make_unique<Impl>()) { d.swap(o.d); }
Conexion& Conexion::operator=(Conexion&& o) noexcept {
    if (this != &o) {
        // Closed before the swap, so an unfinished transaction here is rolled back now and does
        // not travel to the other object.
        Cerrar();
        d.swap(o.d);
    }
    return *this;
}

bool Conexion::Abrir(const QString& ruta) {
    Cerrar();
    // The step limit and the heartbeat belong to this object, so LimitarPasos and AlTrabajar must
    // be called again after each Abrir.
    d->estado = std::make_shared<Estado>();
    d->ruta = ruta;
    d->error.clear();
    d->codigo = 0;
    if (const QString noRegular = ArchivoNoRegular(ruta); !noRegular.isEmpty()) {
        d->Fallo(SQLITE_CANTOPEN, noRegular);
        return false;
    }
    // A journal, log or shared-memory file beside it that is not the
    // user's is never used, not even looked into; the engine's own opens
    // of those names are guarded the same way for as long as it runs.
    VigileAcompanantes();
    TomeAcompananteRechazado();
    if (const QString ajeno = AcompananteAjeno(ruta); !ajeno.isEmpty()) {
        d->Fallo(SQLITE_CANTOPEN, ajeno);
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray r = ruta.toUtf8();
    // A file protected against writing is read only, whoever runs the
    // program (the administrator too): every write through the connection
    // is refused, as every other writer of the program refuses it.
    const int modo = ProtegidoContraEscritura(ruta) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // One thread uses a connection: no locking inside the engine.
    int rc = sqlite3_open_v2(r.constData(), &db, modo | SQLITE_OPEN_NOMUTEX, nullptr);
    // The engine may hand back a handle even when opening fails: its message is read first, then
    // the handle is closed.
    if (rc != SQLITE_OK) {
        d->Fallo(rc, Mensaje(db, rc));
        if (db) sqlite3_close_v2(db);
        return false;
    }
    // Set before the file's schema is read. SQL can then no longer damage the file's internal
    // structures on purpose, functions and virtual tables not marked harmless cannot be used from
    // its views and triggers, and extensions cannot be loaded.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A lock held by another connection is waited for up to two seconds before SQLITE_BUSY comes
    // back.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_progress_handler(db, kInstruccionesPorAviso, VigilarPasos, d->estado->pasos.get());
    char* msg = nullptr;
    // The second statement makes the engine read the header: a file that is
    // not a database fails here.
    rc = sqlite3_exec(db, "PRAGMA trusted_schema=OFF; SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // Mensaje reads msg, so it has to run before the text is freed and the handle closed.
        d->Fallo(rc, Mensaje(db, rc, msg));
        sqlite3_free(msg);
        sqlite3_close_v2(db);
        return false;
    }
    d->estado->db = db;
    // Shared by all connections and raised before use: the first opening is 1, reopening the same
    // file gives a new number, and 0 is left to mean closed in Apertura.
    static std::atomic<std::uint64_t> aperturas{0};
    d->estado->apertura = ++aperturas;
    return true;
}

// May be called on a connection never opened or already closed. The path and the last error are
// kept, so they can still be asked for afterwards.
void Conexion::Cerrar() {
    if (!d) return;
    if (d->estado && d->estado->db) {
        if (!sqlite3_get_autocommit(d->estado->db))
            sqlite3_exec(d->estado->db, "ROLLBACK", nullptr, nullptr, nullptr);
        d->estado->Cerrar();
    }
    d->adjuntas.clear();
    d->profundidad = 0;
}

bool Conexion::EstaAbierta() const { return d && d->estado && d->estado->db; }
QString Conexion::Ruta() const { return d ? d->ruta : QString(); }
std::uint64_t Conexion::Apertura() const { return EstaAbierta() ? d->estado->apertura : 0; }
QString Conexion::UltimoError() const { return d ? d->error : QString(); }
int Conexion::UltimoCodigo() const { return d ? d->codigo : 0; }
sqlite3* Conexion::Manejador() const { return d && d->estado ? d->estado->db : nullptr; }
long long Conexion::FilasCambiadas() const {
    sqlite3* db = Manejador();
    return db ? static_cast<long long>(sqlite3_changes64(db)) : 0;
}

bool Conexion::Ejecutar(const QString& sql) {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    d->error.clear();
    d->codigo = 0;
    return d->EjecutarTexto(sql);
}

// Fewer values than parameters is allowed: the rest are NULL, since bindings are cleared after
// each use. More values than parameters fails with SQLITE_RANGE before anything runs.
bool Conexion::Ejecutar(const QString& sql, const std::vector<Valor>& parametros) {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    d->error.clear();
    d->codigo = 0;
    sqlite3_stmt* s = d->estado->Preparar(sql.toStdString(), d->error);
    // Preparar leaves only text in d->error, so a general code is set here to go with it.
    if (!s) { d->codigo = SQLITE_ERROR; return false; }
    const int n = sqlite3_bind_parameter_count(s);
    if (static_cast<int>(parametros.size()) > n) {
        d->Fallo(SQLITE_RANGE, QStringLiteral("Hay más valores que parámetros"));
        return false;
    }
    for (int i = 0; i < static_cast<int>(parametros.size()); ++i) {
        // SQLite numbers parameters from 1, the vector from 0.
        const int rc = Enlazar(s, i + 1, parametros[static_cast<std::size_t>(i)]);
        if (rc != SQLITE_OK) {
            d->Fallo(rc);
            sqlite3_clear_bindings(s);
            return false;
        }
    }
    int rc;
    // Rows are dropped, but the statement must be stepped to its end for all its work to be done.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
    const bool ok = rc == SQLITE_DONE;
    if (!ok) d->Fallo(rc);
    sqlite3_reset(s);
    // A reset keeps the bound values; clearing them frees large ones and keeps them out of the
    // statement's next run.
    sqlite3_clear_bindings(s);
    d->SoltarAdjuntas();
    // The SQL may itself have been a COMMIT or ROLLBACK, or the engine may have rolled back after
    // a failure such as a full disk; the depth must not outlive the transaction.
    if (sqlite3_get_autocommit(d->db())) d->profundidad = 0;
    return ok;
}

// Calls nest: the first runs BEGIN IMMEDIATE (depth 1), the second SAVEPOINT orv_2 (depth 2), the
// third SAVEPOINT orv_3. IMMEDIATE takes the write lock at once, so a busy file is found here and
// not halfway through the work.
bool Conexion::IniciarTransaccion() {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        if (!d->EjecutarSimple("BEGIN IMMEDIATE")) return false;
        d->profundidad = 1;
        return true;
    }
    const QByteArray sql = QStringLiteral("SAVEPOINT orv_%1").arg(d->profundidad + 1).toUtf8();
    if (!d->EjecutarSimple(sql.constData())) return false;
    ++d->profundidad;
    return true;
}

// Ends only the innermost level: at depth 2 it releases orv_2, and nothing is permanent until the
// outer COMMIT. When the engine refuses, the depth stays as it was, so the caller can try again or
// undo.
bool Conexion::ConfirmarTransaccion() {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    // Also reached when the engine has already rolled everything back by itself: the caller must
    // not believe its changes were kept.
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        d->Fallo(SQLITE_MISUSE, QStringLiteral("No hay una transacción en curso"));
        return false;
    }
    bool ok;
    if (d->profundidad > 1) {
        const QByteArray sql = QStringLiteral("RELEASE orv_%1").arg(d->profundidad).toUtf8();
        ok = d->EjecutarSimple(sql.constData());
        if (ok) --d->profundidad;
    } else {
        ok = d->EjecutarSimple("COMMIT");
        if (ok) d->profundidad = 0;
    }
    d->SoltarAdjuntas();
    return ok;
}

void Conexion::DeshacerTransaccion() {
    if (!EstaAbierta()) return;
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        d->SoltarAdjuntas();
        return;
    }
    if (d->profundidad > 1) {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing, so RELEASE must
        // follow. At depth 3 both name orv_3 and the depth becomes 2, the outer levels untouched.
        const QByteArray sql = QStringLiteral("ROLLBACK TO orv_%1; RELEASE orv_%1").arg(d->profundidad).toUtf8();
        d->EjecutarSimple(sql.constData());
        --d->profundidad;
    } else {
        // Statements of the cache must not hold the transaction open.
        for (auto& par : d->estado->cache) sqlite3_reset(par.second);
        d->EjecutarSimple("ROLLBACK");
        d->profundidad = 0;
    }
    d->SoltarAdjuntas();
}

bool Conexion::EnTransaccion() const {
    // Asks the engine and not the depth, so a transaction begun with a plain BEGIN through
    // Ejecutar counts too.
    return EstaAbierta() && !sqlite3_get_autocommit(d->db());
}

void Conexion::LimitarPasos(long long instrucciones) {
    if (!d || !d->estado) return;
    // The limit is counted in calls of the progress handler: two and a half intervals' worth
    // becomes 2, less than one interval becomes 1, and zero or a negative number restores the
    // default.
    d->estado->pasos->limite =
        instrucciones > 0 ? std::max<long long>(1, instrucciones / kInstruccionesPorAviso) : kAvisosPorDefecto;
}

void Conexion::AlTrabajar(std::function<void(long long)> latido) {
    if (d && d->estado) d->estado->pasos->latido = std::move(latido);
}

bool Conexion::CopieFilas(const QString& fuente, const std::vector<FilaCopia>& filas, const QString& tabla,
                          const QStringList& columnas, const QStringList& valores,
                          const std::function<void(std::size_t)>& alCopiar) {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    if (columnas.isEmpty() || columnas.size() != valores.size()) {
        d->Fallo(SQLITE_MISUSE, QStringLiteral("Las columnas y los valores de la copia no se corresponden"));
        return false;
    }
    if (filas.empty()) return true;
    // The rows as a JSON object walked in its order, each rowid a key whose
    // value is the row's mark (a key given twice is walked twice).  No
    // function may appear in the statement: one that might fail would make
    // the engine keep a statement journal, a second copy of every page the
    // statement writes over.
    QByteArray lista = "{";
    // Rows 5 (marked) and 3 (unmarked) give {"5":1,"3":0}.
    for (std::size_t k = 0; k < filas.size(); ++k) {
        if (k > 0) lista += ',';
        lista += '"' + QByteArray::number(filas[k].fila) + (filas[k].marca ? "\":1" : "\":0");
    }
    lista += '}';
    // SQLite keeps the table order of a CROSS JOIN, so the list is the outer loop and rows go in
    // in its order, each found by rowid. The keys are text; comparing them with rowid turns them
    // into numbers.
    const QString sql = QStringLiteral("INSERT INTO main.") + tabla + QStringLiteral(" (") +
                        columnas.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                        valores.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM (SELECT key AS fila, value AS marca FROM json_each(?1)) f "
                                       "CROSS JOIN ") +
                        fuente + QStringLiteral(" p ON p.rowid = f.fila");
    // Each row is heard through the engine's update hook once it is in.
    // An exception never crosses the engine: it is kept, the statement is
    // stopped at its next look at the clock of instructions, and it goes
    // on to the caller once the hook is gone.
    struct Oido {
        QByteArray tabla;
        const std::function<void(std::size_t)>* alCopiar;
        PasosConsulta* pasos;
        std::size_t copiadas = 0;
        std::exception_ptr excepcion;
    } oido{tabla.toUtf8(), &alCopiar, d->estado->pasos.get(), 0, {}};
    const auto oye = [](void* datos, int operacion, const char* base, const char* nombre, sqlite3_int64) {
        auto* o = static_cast<Oido*>(datos);
        // The hook also hears updates, deletes, other databases and rows that triggers put in
        // other tables; only inserts into the target count. After an exception further rows are
        // passed over, so the first one is kept.
        if (operacion != SQLITE_INSERT || !base || !nombre || std::strcmp(base, "main") != 0 ||
            sqlite3_stricmp(nombre, o->tabla.constData()) != 0 || o->excepcion)
            return;
        ++o->copiadas;
        if (!*o->alCopiar) return;
        try {
            (*o->alCopiar)(o->copiadas);
        } catch (...) {
            o->excepcion = std::current_exception();
            // Some instructions may still run before the handler's next call, and a short
            // statement may even finish.
            o->pasos->avisos = o->pasos->limite;
        }
    };
    struct Guarda {
        sqlite3* db;
        // The hook points at `oido` on this stack, so it must be gone on every way out, the
        // rethrow included.
        ~Guarda() { sqlite3_update_hook(db, nullptr, nullptr); }
    } guarda{d->db()};
    sqlite3_update_hook(d->db(), oye, &oido);
    const bool ok = Ejecutar(sql, {Valor(QString::fromLatin1(lista))});
    // Rethrown whatever `ok` says, as the statement may have completed before the stop took hold.
    if (oido.excepcion) std::rethrow_exception(oido.excepcion);
    return ok;
}

// Reads the first bytes of a value without loading the rest. `largo` receives the full size:
// asking for 54 bytes of a 5000-byte value returns 54 and sets 5000. It stays -1 on failure, which
// tells a failure from an empty value.
QByteArray Conexion::InicioBlob(const QString& esquema, const QString& tabla, const QString& campo, qint64 fila,
                                int bytes, qint64* largo) {
    if (largo) *largo = -1;
    if (!EstaAbierta() || bytes < 0) return {};
    d->estado->NuevaConsulta();
    sqlite3_blob* blob = nullptr;
    // The 0 asks for read-only access. A missing row fails here, and so does a value that is
    // neither text nor blob, such as NULL or a number.
    if (sqlite3_blob_open(d->db(), esquema.toUtf8().constData(), tabla.toUtf8().constData(),
                          campo.toUtf8().constData(), fila, 0, &blob) != SQLITE_OK) {
        if (blob) sqlite3_blob_close(blob);
        return {};
    }
    const int n = sqlite3_blob_bytes(blob);
    QByteArray b(std::min(n, bytes), Qt::Uninitialized);
    const bool leido = sqlite3_blob_read(blob, b.data(), static_cast<int>(b.size()), 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    if (!leido) return {};
    if (largo) *largo = n;
    return b;
}

// Opens the value once and calls `lea` once with its size and a reader. True says only that the
// value was opened; whether each read worked is known from `leer`, which must not be kept after
// the call because the blob is then closed.
bool Conexion::LeaBlobPorTramos(
    const QString& esquema, const QString& tabla, const QString& campo, qint64 fila,
    const std::function<void(qint64 largo, const std::function<bool(qint64 desde, qint64 n, char* destino)>& leer)>& lea) {
    if (!EstaAbierta()) return false;
    d->estado->NuevaConsulta();
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(d->db(), esquema.toUtf8().constData(), tabla.toUtf8().constData(),
                          campo.toUtf8().constData(), fila, 0, &blob) != SQLITE_OK) {
        if (blob) sqlite3_blob_close(blob);
        return false;
    }
    const qint64 largo = sqlite3_blob_bytes(blob);
    const std::function<bool(qint64, qint64, char*)> leer = [blob, largo](qint64 desde, qint64 n, char* destino) {
        // With a size of 10, reading 3 bytes from 8 is refused, as 11 passes the end. The size
        // comes from an int, so accepted ranges fit the casts below.
        if (desde < 0 || n < 0 || desde + n > largo) return false;
        return n == 0 || sqlite3_blob_read(blob, destino, static_cast<int>(n), static_cast<int>(desde)) == SQLITE_OK;
    };
    struct Cierre {
        sqlite3_blob* b;
        // Closes the blob even when `lea` throws.
        ~Cierre() { sqlite3_blob_close(b); }
    } cierre{blob};
    lea(largo, leer);
    return true;
}

// False when a view stands under one of the names in `tablas`, when a trigger hangs on one of
// them, or when the check itself cannot be completed. An empty `esquema` looks at the main
// database.
bool Conexion::SoloTablasPropias(const QStringList& tablas, QString* motivo, const QString& esquema) {
    if (!EstaAbierta()) {
        if (motivo) *motivo = d->error.isEmpty() ? QStringLiteral("La conexión no está abierta") : d->error;
        return false;
    }
    // Views and triggers under the names of the program's tables (every
    // name of the file when no list is given).
    d->estado->NuevaConsulta();
    sqlite3_stmt* s = nullptr;
    const QByteArray consulta = ("SELECT type, name, tbl_name FROM " +
                                 (esquema.isEmpty() ? QString() : Citar(esquema) + QLatin1Char('.')) +
                                 "sqlite_master WHERE type IN ('view', 'trigger')")
                                    .toUtf8();
    int rc = sqlite3_prepare_v2(d->db(), consulta.constData(), -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        d->Fallo(rc);
        if (motivo) *motivo = d->error;
        return false;
    }
    auto propia = [&tablas](const QString& nombre) {
        if (tablas.isEmpty()) return true;
        // Compared without regard to case, as SQLite treats table names.
        for (const QString& t : tablas)
            if (t.compare(nombre, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString hallado;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        const QString tabla = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        if (tipo == QLatin1String("view") && propia(nombre)) {
            hallado = QStringLiteral("La tabla %1 del archivo es una vista, no una tabla.").arg(nombre);
            break;
        }
        // A trigger is judged by the table it acts on, not by its own name.
        if (tipo == QLatin1String("trigger") && propia(tabla)) {
            hallado = QStringLiteral("La tabla %1 del archivo tiene un disparador (%2) que cambiaría sus datos.")
                          .arg(tabla, nombre);
            break;
        }
    }
    // The loop ends with SQLITE_ROW when something was found and SQLITE_DONE when nothing was; any
    // other code means the list was not read whole, which counts as a refusal.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        d->Fallo(rc);
        hallado = d->error;
    }
    sqlite3_finalize(s);
    if (hallado.isEmpty()) return true;
    // Only a finding still needs recording: an engine failure has already been noted with its own
    // code.
    if (rc == SQLITE_ROW) d->Fallo(SQLITE_ERROR, hallado);
    if (motivo) *motivo = hallado;
    return false;
}

// Views do not count and case is ignored; only the main database is searched. A failed query also
// gives false, so false alone does not prove that the table is absent.
bool Conexion::ExisteTabla(const QString& tabla) const {
    if (!EstaAbierta()) return false;
    d->estado->NuevaConsulta();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(d->db(),
                           "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE",
                           -1, &s, nullptr) != SQLITE_OK)
        return false;
    const QByteArray t = SinComillas(tabla).toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
    const bool existe = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return existe;
}

}  // namespace orv
