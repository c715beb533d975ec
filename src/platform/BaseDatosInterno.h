// BaseDatosInterno.h — what the connection, the recordset and the prepared
// statement share: the state of an open handle (its statement cache and its
// work budget), the engine's messages in Spanish, the binding and reading of
// values, and the connection's own data.  Only the database layer's files
// include it.
#pragma once

#include "Acompanantes.h"
#include "ArchivosTemporales.h"
#include "BaseDatos.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::detalle {

// Statements kept prepared per connection; past this size the cache starts again.
constexpr std::size_t kMaximoCache = 256;

// The engine calls the watch of a connection after every this many virtual
// machine instructions.  A statement may run kAvisosPorDefecto calls (about
// 2,000 million instructions, tens of seconds): far more than any statement
// of the program takes on the largest project, and a bound for a file whose
// views or queries would never end.
constexpr int kInstruccionesPorAviso = 1000;
constexpr long long kAvisosPorDefecto = 2'000'000;

struct PasosConsulta {
    long long avisos = 0;
    long long limite = kAvisosPorDefecto;
    std::function<void(long long)> latido;   // hears the work of a long statement
};

// The reason of the engine's failure `codigo` on `db`, in Spanish: by its
// extended code, the engine's text (`texto` when given, else its last
// message) and the system's error it met on the disk.
inline QString Mensaje(sqlite3* db, int codigo, const char* texto = nullptr) {
    // A file beside the database the engine was refused: its reason names it.
    if (FalloDeAcceso(codigo))
        if (QString ajeno = TomeAcompananteRechazado(); !ajeno.isEmpty()) return ajeno;
    const QString motor = QString::fromUtf8(texto ? texto : db ? sqlite3_errmsg(db) : sqlite3_errstr(codigo));
    int extendido = codigo;
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (codigo & 0xff)) extendido = sqlite3_extended_errcode(db);
    int sistema = db ? sqlite3_system_errno(db) : 0;
    // A write the engine could not finish while committing leaves the
    // system's error with the file alone.
    if (db && sistema == 0 && (codigo & 0xff) == SQLITE_IOERR)
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &sistema);
    // A journal the engine could not make on a disk with no room for
    // another file: the engine tries it again read-only, and the system's
    // error left is that the journal does not exist.  The disk says why.
    if (db && sistema == ENOENT && (codigo & 0xff) == SQLITE_CANTOPEN)
        if (const char* archivo = sqlite3_db_filename(db, "main");
            archivo && *archivo && DiscoSinSitio(QFile::decodeName(archivo)))
            sistema = ENOSPC;
    return MotivoBaseDatos(extendido, motor, sistema);
}

// Called by the engine every kInstruccionesPorAviso instructions of a
// statement: past the budget the statement is interrupted.
inline int VigilarPasos(void* contexto) {
    auto* pasos = static_cast<PasosConsulta*>(contexto);
    if (pasos->latido && (pasos->avisos & 15) == 0) pasos->latido(pasos->avisos * kInstruccionesPorAviso);
    return ++pasos->avisos > pasos->limite ? 1 : 0;
}

// Removes [..], "..", `..` around an identifier written in a system SQL text.
inline QString SinComillas(QString s) {
    s = s.trimmed();
    if (s.size() >= 2) {
        const QChar a = s.front(), z = s.back();
        if ((a == QLatin1Char('[') && z == QLatin1Char(']')) ||
            (a == QLatin1Char('`') && z == QLatin1Char('`'))) {
            return s.mid(1, s.size() - 2);
        }
        if (a == QLatin1Char('"') && z == QLatin1Char('"')) {
            QString r = s.mid(1, s.size() - 2);
            r.replace(QLatin1String("\"\""), QLatin1String("\""));
            return r;
        }
    }
    return s;
}

// `blob`: how SQLite keeps a blob's bytes.  SQLITE_STATIC when `v` outlives
// the statement's step (it is used where it lies, without a copy of a
// large picture), else SQLITE_TRANSIENT.
inline int Enlazar(sqlite3_stmt* s, int i, const Valor& v, sqlite3_destructor_type blob = SQLITE_TRANSIENT) {
    if (EsNulo(v)) return sqlite3_bind_null(s, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(s, i, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(s, i, v.toDouble());
    case QMetaType::QByteArray: {
        // The bytes shared with `v` (no copy is made here).
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(s, i, b.constData(), static_cast<sqlite3_uint64>(b.size()), blob);
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
        return sqlite3_bind_text64(s, i, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case QMetaType::QDateTime: {
        const QByteArray t =
            v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toUtf8();
        return sqlite3_bind_text64(s, i, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(s, i, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

inline Valor LeerColumna(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return Valor(static_cast<qlonglong>(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return Valor(sqlite3_column_double(s, c));
    case SQLITE_TEXT:
        return Valor(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                       sqlite3_column_bytes(s, c)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(s, c);
        const int n = sqlite3_column_bytes(s, c);
        return Valor(p ? QByteArray(static_cast<const char*>(p), n) : QByteArray(""));
    }
    default:
        return Valor();
    }
}

// For "SELECT ... FROM T [alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]"
// gives T and the place just before FROM where a hidden rowid column can go
// (TablaUnica.cpp); false for any other text.
bool AnalizarTablaUnica(const QString& sql, QString& tabla, int& insercion);
// Whether two SQL texts say the same, word for word: spaces and comments
// aside, words and names compared without regard to case, a name quoted or
// not.
bool MismoTextoSql(const QString& a, const QString& b);

// State shared by a connection and its recordsets.
struct Estado {
    sqlite3* db = nullptr;
    std::uint64_t apertura = 0;   // Conexion::Apertura of this opening
    std::unordered_map<std::string, sqlite3_stmt*> cache;
    // Work budget of the statement that runs now; every call of this layer
    // into the engine starts a new one.
    std::unique_ptr<PasosConsulta> pasos = std::make_unique<PasosConsulta>();

    void NuevaConsulta() { pasos->avisos = 0; }

    ~Estado() { Cerrar(); }

    void VaciarCache() {
        for (auto& par : cache) sqlite3_finalize(par.second);
        cache.clear();
    }
    void Cerrar() {
        VaciarCache();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
    // A prepared statement from the cache, reset and without bindings.
    sqlite3_stmt* Preparar(const std::string& sql, QString& error) {
        if (!db) {
            error = QStringLiteral("La conexión no está abierta");
            return nullptr;
        }
        NuevaConsulta();
        auto it = cache.find(sql);
        if (it != cache.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        if (cache.size() >= kMaximoCache) VaciarCache();
        sqlite3_stmt* s = nullptr;
        const char* cola = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &s, &cola);
        if (rc != SQLITE_OK || !s) {
            error = rc != SQLITE_OK ? Mensaje(db, rc) : QStringLiteral("Sentencia vacía");
            if (s) sqlite3_finalize(s);
            return nullptr;
        }
        if (cola && *cola) {
            for (const char* p = cola; *p; ++p) {
                if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                    sqlite3_finalize(s);
                    error = QStringLiteral("Una sola sentencia por llamada");
                    return nullptr;
                }
            }
        }
        cache.emplace(sql, s);
        return s;
    }
};

}  // namespace orv::detalle

namespace orv {

using namespace detalle;

struct Conexion::Impl {
    std::shared_ptr<Estado> estado = std::make_shared<Estado>();
    QString ruta;
    QString error;
    int codigo = 0;                      // engine result code of the last failure
    int profundidad = 0;                 // transaction depth (savepoints beyond 1)
    std::map<QString, QString> adjuntas; // attached file path -> schema name
    int siguienteAdjunta = 0;

    sqlite3* db() const { return estado->db; }
    void Fallo(int rc) {
        codigo = rc;
        error = Mensaje(db(), rc);
    }
    void Fallo(int rc, const QString& texto) {
        codigo = rc;
        error = texto;
    }

    bool EjecutarSimple(const char* sql) {
        char* msg = nullptr;
        estado->NuevaConsulta();
        const int rc = sqlite3_exec(db(), sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            Fallo(rc, Mensaje(db(), rc, msg));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Files attached inside a transaction are detached once it has ended.
    void SoltarAdjuntas() {
        if (adjuntas.empty() || !db() || !sqlite3_get_autocommit(db())) return;
        for (auto it = adjuntas.begin(); it != adjuntas.end();) {
            const QByteArray sql = ("DETACH DATABASE " + Citar(it->second)).toUtf8();
            if (sqlite3_exec(db(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                it = adjuntas.erase(it);
            else
                ++it;
        }
    }

    bool EjecutarTexto(const QString& texto);
    bool InsertarDesdeArchivo(const QString& destino, const QString& origen, const QString& archivo);
};

}  // namespace orv
