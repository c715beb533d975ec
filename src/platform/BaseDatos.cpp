// BaseDatos.cpp — connections and recordsets over the SQLite C API.
//
// A connection owns an `Estado` (the sqlite3 handle and a cache of prepared
// statements) that its recordsets share: closing or reopening the connection
// closes the handle, and a recordset left on it keeps its snapshot but can no
// longer write.  A recordset reads its whole source into memory when it opens
// (a client-side static snapshot).  When the source is one table, the rowid of
// every snapshot row is kept as a hidden column, so that Update and Delete aim
// at the row that was read.
#include "BaseDatos.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace orv {

namespace {

// Statements kept prepared per connection; past this size the cache starts again.
constexpr std::size_t kMaximoCache = 256;

// The engine calls the watch of a connection after every this many virtual
// machine instructions.  A statement may run kAvisosPorDefecto calls (about
// 2,000 million instructions, tens of seconds): far more than any statement
// of the program takes on the largest project, and a bound for a file whose
// views or queries would never end.
constexpr int kInstruccionesPorAviso = 1000;
constexpr long long kAvisosPorDefecto = 2'000'000;

// The engine holds the address of this counter as the raw context of VigilarPasos, so the object
// must stay in one place while the handle is in use. Estado keeps it on the heap for that reason.
struct PasosConsulta {
    long long avisos = 0;
    long long limite = kAvisosPorDefecto;
};

// With a handle the detail is the engine's text for its latest failure, so this has to run before
// a reset, a finalize or another call on the same handle can replace it. Without a handle the
// detail comes from the code alone.
QString Mensaje(sqlite3* db, int codigo) {
    const QString detalle = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(codigo));
    return MotivoBaseDatos(codigo, detalle);
}

// Called by the engine every kInstruccionesPorAviso instructions of a
// statement: past the budget the statement is interrupted.
int VigilarPasos(void* contexto) {
    // A result other than zero makes the running step end with SQLITE_INTERRUPT. With a limit of
    // 3, calls 1 to 3 let the statement go on and the fourth stops it.
    auto* pasos = static_cast<PasosConsulta*>(contexto);
    return ++pasos->avisos > pasos->limite ? 1 : 0;
}

// "name" with inner quotes doubled: the only way identifiers enter SQL text.
QString Citar(const QString& identificador) {
    // A name such as a"b becomes "a""b", so a quote inside a name cannot end the identifier early.
    QString s = identificador;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Removes [..], "..", `..` around an identifier written in a system SQL text.
QString SinComillas(QString s) {
    // [Tabla 1] gives Tabla 1, and "a""b" gives a"b. Only double quotes have their inner pairs
    // undone; a text without a matching pair around it comes back merely trimmed.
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

// Binds a value by its Qt type and returns the engine's code. Parameters count from 1, and Null is
// tested first because a null value may still carry a type that would match a case below.
int Enlazar(sqlite3_stmt* s, int i, const Valor& v) {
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
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes during the call; the local array is
        // gone when this function returns, long before the statement is stepped. The same holds
        // for the texts below.
        return sqlite3_bind_blob64(s, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                   SQLITE_TRANSIENT);
    }
    // Dates are stored as text with the day first, so the engine's text order is not date order:
    // 02/01/2024 sorts before 31/12/2023. SQL that compares or orders such a column has to allow
    // for it.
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

// Reads by the type of the stored value, not by the declared type of the column. A Bool written by
// Enlazar therefore comes back as the integer 1 or 0, and a date as its text.
Valor LeerColumna(sqlite3_stmt* s, int c) {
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
        // The engine returns a null pointer for a blob of length zero. The empty but non-null
        // array keeps such a blob distinct from a Null field.
        return Valor(p ? QByteArray(static_cast<const char*>(p), n) : QByteArray(""));
    }
    default:
        return Valor();
    }
}

// ---- a small tokenizer of SQL texts, enough to recognise one-table SELECTs ----

struct Token {
    // Palabra also covers numbers and keywords, since the tokenizer does not tell them apart.
    // Identificador is a name that was quoted in one of the three styles, and Cadena a text in
    // single quotes.
    enum Tipo { Palabra, Identificador, Cadena, Simbolo } tipo;
    QString texto;   // words: as written; identifiers: without quotes
    // Half-open range in the SQL text, quotes included: in "SELECT a" the tokens span 0 to 6 and 7
    // to 8.
    int inicio = 0, fin = 0;
    // Both parentheses of a pair carry the outer level. In f(a) the levels are 0 for f, 0 for the
    // opening one, 1 for a and 0 for the closing one.
    int nivel = 0;   // parenthesis depth
};

// One pass from left to right that drops blanks and comments. A quoted text becomes a single
// token, so a FROM or a parenthesis inside it is not taken for syntax. A quote or block comment
// left open runs to the end of the text.
std::vector<Token> Tokenizar(const QString& sql) {
    std::vector<Token> t;
    int i = 0, nivel = 0;
    const int n = sql.size();
    // Digits count as word characters, so 10 is one word while 1.5 gives three tokens. Characters
    // from 0x80 up are accepted as SQLite accepts them in bare names, which lets accented names
    // stay whole.
    auto esPalabra = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c.unicode() >= 0x80;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int f = sql.indexOf(QLatin1String("*/"), i + 2);
            i = f < 0 ? n : f + 2;
            continue;
        }
        Token k;
        k.inicio = i;
        k.nivel = nivel;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString v;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == cierre) {
                    // A doubled quote stands for one quote character, so 'it''s' yields it's.
                    // Brackets have no such escape: the first ] closes the name.
                    if (cierre != QLatin1Char(']') && j + 1 < n && sql[j + 1] == cierre) {
                        v += cierre;
                        j += 2;
                        continue;
                    }
                    break;
                }
                v += sql[j++];
            }
            k.tipo = c == QLatin1Char('\'') ? Token::Cadena : Token::Identificador;
            k.texto = v;
            i = j < n ? j + 1 : n;
        } else if (esPalabra(c)) {
            int j = i;
            while (j < n && esPalabra(sql[j])) ++j;
            k.tipo = Token::Palabra;
            k.texto = sql.mid(i, j - i);
            i = j;
        } else {
            k.tipo = Token::Simbolo;
            k.texto = QString(c);
            ++i;
            if (c == QLatin1Char('(')) ++nivel;
            // The level is lowered before it is stored, which gives the closing parenthesis the
            // same level as its opening one.
            if (c == QLatin1Char(')')) { --nivel; k.nivel = nivel; }
        }
        k.fin = i;
        t.push_back(k);
    }
    return t;
}

// Only bare words match. A column quoted as "from" is an Identificador and cannot be mistaken for
// the clause.
bool EsPalabra(const Token& t, const char* palabra) {
    return t.tipo == Token::Palabra && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

// For "SELECT ... FROM T [alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]" gives
// T and the place just before FROM where a hidden rowid column can go.
bool AnalizarTablaUnica(const QString& sql, QString& tabla, int& insercion) {
    // A false result only means that the caller runs the query as written, without a rowid and so
    // read-only. `tabla` is set on success alone, but `insercion` may already have changed when a
    // later test fails. For "SELECT a FROM T" the place is 9, the position of FROM.
    const std::vector<Token> t = Tokenizar(sql);
    if (t.empty() || !EsPalabra(t[0], "SELECT")) return false;
    std::size_t i = 1;
    // With DISTINCT the added rowid would make each row different from the others and bring back
    // the duplicates that the query removes.
    if (i < t.size() && EsPalabra(t[i], "DISTINCT")) return false;
    // find FROM at depth 0
    for (; i < t.size(); ++i)
        if (t[i].nivel == 0 && EsPalabra(t[i], "FROM")) break;
    if (i >= t.size()) return false;
    // The search above stops at a FROM of level 0, so the one in a subquery among the result
    // columns, as in SELECT (SELECT x FROM y) FROM T, is passed over.
    insercion = t[i].inicio;   // after the last result column: ordinals keep their meaning
    ++i;
    // A symbol here is the opening parenthesis of a subquery, which has no table of its own to
    // write to.
    if (i >= t.size() || (t[i].tipo != Token::Palabra && t[i].tipo != Token::Identificador)) return false;
    QString nombre = t[i].texto;
    ++i;
    if (i + 1 < t.size() && t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(".")) {
        // Only main is accepted as a schema, because the caller looks the table up in the
        // sqlite_master of main. The same name in an attached file would be another table.
        if (nombre.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0) return false;
        if (t[i + 1].tipo != Token::Palabra && t[i + 1].tipo != Token::Identificador) return false;
        nombre = t[i + 1].texto;
        i += 2;
    }
    // A name followed by a parenthesis is a table-valued function, not a stored table.
    if (i < t.size() && t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String("(")) return false;
    static const char* const prohibidas[] = {"JOIN", "NATURAL", "LEFT", "RIGHT", "FULL", "INNER",
                                             "CROSS", "OUTER", "GROUP", "HAVING", "UNION",
                                             "INTERSECT", "EXCEPT", "WINDOW", "INDEXED",
                                             "VALUES"};
    // optional alias
    if (i < t.size() && EsPalabra(t[i], "AS")) i += 2;
    else if (i < t.size() && (t[i].tipo == Token::Identificador ||
                              (t[i].tipo == Token::Palabra && !EsPalabra(t[i], "WHERE") &&
                               !EsPalabra(t[i], "ORDER") && !EsPalabra(t[i], "LIMIT"))))
        ++i;
    // A second table ends the analysis here. In FROM A, B the comma is none of the accepted
    // tokens. In FROM A JOIN B the word JOIN was passed over as if it were an alias, and then B is
    // the token that fails.
    if (i < t.size() && !(EsPalabra(t[i], "WHERE") || EsPalabra(t[i], "ORDER") ||
                          EsPalabra(t[i], "LIMIT") ||
                          (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(";"))))
        return false;
    for (; i < t.size(); ++i) {
        // Words inside parentheses belong to subqueries or expressions. A GROUP BY or a UNION
        // there does not change which row of the outer table a result row stands for.
        if (t[i].nivel != 0) continue;
        if (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(",")) {
            // a comma at depth 0 after WHERE/ORDER is fine (ORDER BY a, b);
            // a comma right in the FROM list was rejected above.
            continue;
        }
        // At level 0 these words combine or group rows, as in WHERE a=1 GROUP BY b, so that a
        // result row no longer matches one row of the table and a rowid would aim a write at the
        // wrong place.
        for (const char* p : prohibidas)
            if (EsPalabra(t[i], p)) return false;
        if (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(";")) {
            // only blanks may follow
            if (i + 1 < t.size()) return false;
        }
    }
    tabla = nombre;
    return true;
}

// State shared by a connection and its recordsets.
struct Estado {
    // Null when the connection is closed. Recordsets and statements that share this object test it
    // before they step anything, which is how they learn of the closing.
    sqlite3* db = nullptr;
    // Keyed by the exact SQL text; the statements belong to this map. A pointer taken from it
    // holds only until the cache is emptied, so callers use it at once and ask again the next
    // time.
    std::unordered_map<std::string, sqlite3_stmt*> cache;
    // Work budget of the statement that runs now; every call of this layer
    // into the engine starts a new one.
    std::unique_ptr<PasosConsulta> pasos = std::make_unique<PasosConsulta>();

    // The counter is one per connection, not one per statement. Without this reset the work of
    // earlier statements would add up until a harmless one was interrupted.
    void NuevaConsulta() { pasos->avisos = 0; }

    ~Estado() { Cerrar(); }

    void VaciarCache() {
        for (auto& par : cache) sqlite3_finalize(par.second);
        cache.clear();
    }
    // The cached statements are finalized first. sqlite3_close_v2 then accepts that a Sentencia
    // still holds one of its own: the engine frees the handle when that last statement is
    // finalized. Clearing db makes a second call, such as the destructor's, do nothing.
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
        // The caller steps the statement right after this call, so the work budget starts here.
        NuevaConsulta();
        auto it = cache.find(sql);
        if (it != cache.end()) {
            // A statement may have been left in the middle of its rows or with values of an
            // earlier use. The engine refuses new bindings on a statement that is still running,
            // so the reset comes before the clearing.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        // With 256 texts held, the next new one finalizes the whole set. This keeps the
        // bookkeeping simple, and a text in frequent use is just prepared once more.
        if (cache.size() >= kMaximoCache) VaciarCache();
        sqlite3_stmt* s = nullptr;
        const char* cola = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &s, &cola);
        // An empty text, or one that holds only a comment, compiles without error and gives no
        // statement. Both cases have to be told apart for the message.
        if (rc != SQLITE_OK || !s) {
            error = rc != SQLITE_OK ? Mensaje(db, rc) : QStringLiteral("Sentencia vacía");
            if (s) sqlite3_finalize(s);
            return nullptr;
        }
        if (cola && *cola) {
            // Only blanks and semicolons may follow the statement. Even a comment after it counts
            // as further text here, unlike in EjecutarTexto, which compiles the rest to find out.
            for (const char* p = cola; *p; ++p) {
                if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                    sqlite3_finalize(s);
                    error = QStringLiteral("Una sola sentencia por llamada");
                    return nullptr;
                }
            }
        }
        // The statement enters the cache only after the check of the remaining text, so a refused
        // one is finalized above and no entry points at it.
        cache.emplace(sql, s);
        return s;
    }
};

}  // namespace

QString MotivoBaseDatos(int codigo, const QString& detalle) {
    QString motivo;
    // The low byte of an extended result code is its primary code. SQLITE_IOERR_READ is 266, that
    // is 10 + 256, and 266 & 0xff gives 10, SQLITE_IOERR. One case thus serves the whole family.
    switch (codigo & 0xff) {
    case SQLITE_READONLY: motivo = QStringLiteral("El archivo es de solo lectura: no se puede escribir en él."); break;
    case SQLITE_NOTADB: motivo = QStringLiteral("El archivo no es una base de datos."); break;
    case SQLITE_FULL: motivo = QStringLiteral("El disco está lleno."); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: motivo = QStringLiteral("El archivo está bloqueado por otro programa."); break;
    case SQLITE_CORRUPT: motivo = QStringLiteral("El archivo está dañado."); break;
    case SQLITE_CANTOPEN: motivo = QStringLiteral("No se puede abrir el archivo."); break;
    case SQLITE_IOERR: motivo = QStringLiteral("Error de lectura o escritura en el disco."); break;
    case SQLITE_PERM:
    case SQLITE_AUTH: motivo = QStringLiteral("No hay permiso para usar el archivo."); break;
    case SQLITE_NOMEM: motivo = QStringLiteral("No hay memoria suficiente."); break;
    case SQLITE_TOOBIG: motivo = QStringLiteral("Un valor del archivo es demasiado grande."); break;
    case SQLITE_INTERRUPT:
        motivo = QStringLiteral("La consulta exigía demasiado trabajo y se interrumpió.");
        break;
    case SQLITE_CONSTRAINT: motivo = QStringLiteral("Un dato no cumple una regla del archivo."); break;
    default: motivo = QStringLiteral("Error en la base de datos."); break;
    }
    if (detalle.isEmpty()) return motivo;
    return motivo + QStringLiteral("\nDetalle: ") + detalle;
}

// =========================== Conexion ===================================

struct Conexion::Impl {
    // Shared with the recordsets and statements opened from this connection, which may outlive it.
    // Closing acts on the object they all see.
    std::shared_ptr<Estado> estado = std::make_shared<Estado>();
    QString ruta;
    QString error;
    int codigo = 0;                      // engine result code of the last failure
    // 0 outside a transaction, 1 after BEGIN, 2 with the savepoint orv_2 open, and so on. The
    // engine's autocommit flag has the last word: where it reports no transaction, the methods put
    // this back to 0.
    int profundidad = 0;                 // transaction depth (savepoints beyond 1)
    std::map<QString, QString> adjuntas; // attached file path -> schema name
    // It only grows, so a new attachment does not collide with the schema name of one that is
    // still waiting to be detached.
    int siguienteAdjunta = 0;

    sqlite3* db() const { return estado->db; }
    // Takes the detail from the handle, so it must be called before the failed statement is reset
    // or finalized. The overload below is for a reason whose text is already made up.
    void Fallo(int rc) {
        codigo = rc;
        error = Mensaje(db(), rc);
    }
    void Fallo(int rc, const QString& texto) {
        codigo = rc;
        error = texto;
    }

    // sqlite3_exec runs as many statements as the text holds, which DeshacerTransaccion relies on
    // for its pair. It is therefore kept for SQL built in this class; a caller's text goes through
    // EjecutarTexto, which admits one.
    bool EjecutarSimple(const char* sql) {
        char* msg = nullptr;
        estado->NuevaConsulta();
        const int rc = sqlite3_exec(db(), sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            // The engine allocates this message and the caller must release it with sqlite3_free.
            // It may be missing, and then the handle's own text is used.
            Fallo(rc, msg ? MotivoBaseDatos(rc, QString::fromUtf8(msg)) : Mensaje(db(), rc));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Files attached inside a transaction are detached once it has ended.
    void SoltarAdjuntas() {
        // SQLite does not detach a file inside a transaction. A non-zero autocommit flag means
        // that none is open; otherwise the files stay in the map until a later call finds the
        // transaction ended.
        if (adjuntas.empty() || !db() || !sqlite3_get_autocommit(db())) return;
        for (auto it = adjuntas.begin(); it != adjuntas.end();) {
            // A failed DETACH, for example because a statement still reads the file, leaves the
            // entry in the map, so the file can be reused and the detach tried again.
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

Conexion::Conexion() : d(std::make_unique<Impl>()) {}
Conexion::~Conexion() { Cerrar(); }
// The swap leaves the source with a fresh empty Impl rather than a null one, so it can be opened
// again.
Conexion::Conexion(Conexion&& o) noexcept : d(std::make_unique<Impl>()) { d.swap(o.d); }
Conexion& Conexion::operator=(Conexion&& o) noexcept {
    if (this != &o) {
        // The connection held so far is closed first, with its open transaction rolled back. The
        // source then receives that closed state.
        Cerrar();
        d.swap(o.d);
    }
    return *this;
}

// Closes what was open before it looks at the new path, so a failed opening leaves the connection
// closed, not on the earlier file. The reason stays in UltimoError and UltimoCodigo.
bool Conexion::Abrir(const QString& ruta) {
    Cerrar();
    // A new Estado instead of the old one filled again: recordsets left over from the previous
    // file keep the old object, whose db is null, and so cannot write into the file opened now. A
    // limit set with LimitarPasos goes away with the old object.
    d->estado = std::make_shared<Estado>();
    d->ruta = ruta;
    d->error.clear();
    d->codigo = 0;
    const QFileInfo info(ruta);
    // The open flags below do not include creation, so a missing file would fail there as well.
    // This test gives a message that names the path.
    if (ruta.isEmpty() || !info.exists() || !info.isFile()) {
        d->Fallo(SQLITE_CANTOPEN, QStringLiteral("No se encuentra el archivo: ") + ruta);
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray r = ruta.toUtf8();
    // One thread uses a connection: no locking inside the engine.
    int rc = sqlite3_open_v2(r.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A write-protected file can pass this point, because the engine falls back to reading only.
    // The failure then appears at the first write, as SQLITE_READONLY.
    if (rc != SQLITE_OK) {
        d->Fallo(rc, Mensaje(db, rc));
        // The engine usually hands out a handle even when the opening fails, for the sake of its
        // error text. It must be closed all the same, after the message has been taken from it.
        if (db) sqlite3_close_v2(db);
        return false;
    }
    // Defensive mode refuses SQL that would damage the file directly, such as writes to the schema
    // table. With an untrusted schema, views and triggers stored in the file may only use
    // functions that the engine marks as innocuous. Both must be set before the first statement
    // runs.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A lock held by another program is waited for up to 2000 ms before SQLITE_BUSY is reported.
    sqlite3_busy_timeout(db, 2000);
    // The handler keeps a raw pointer to the counter. It stays valid because the Estado that will
    // own the handle owns the counter too. It is set before the query below, which is thus already
    // under the budget.
    sqlite3_progress_handler(db, kInstruccionesPorAviso, VigilarPasos, d->estado->pasos.get());
    char* msg = nullptr;
    // The second statement makes the engine read the header: a file that is
    // not a database fails here.
    rc = sqlite3_exec(db, "PRAGMA trusted_schema=OFF; SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        d->Fallo(rc, msg ? MotivoBaseDatos(rc, QString::fromUtf8(msg)) : Mensaje(db, rc));
        sqlite3_free(msg);
        sqlite3_close_v2(db);
        return false;
    }
    // The handle is published only now, so EstaAbierta stays false through each failure above, and
    // those paths close the local handle themselves.
    d->estado->db = db;
    return true;
}

// Work that was not confirmed is lost. The path and the last error are kept, so the caller can
// still ask for them after a failed opening.
void Conexion::Cerrar() {
    if (!d) return;
    if (d->estado && d->estado->db) {
        // The rollback has to be explicit. If a Sentencia still holds a statement,
        // sqlite3_close_v2 postpones the real closing, and the transaction with its locks would
        // stay open until that statement is released.
        if (!sqlite3_get_autocommit(d->estado->db))
            sqlite3_exec(d->estado->db, "ROLLBACK", nullptr, nullptr, nullptr);
        d->estado->Cerrar();
    }
    d->adjuntas.clear();
    d->profundidad = 0;
}

bool Conexion::EstaAbierta() const { return d && d->estado && d->estado->db; }
QString Conexion::Ruta() const { return d ? d->ruta : QString(); }
QString Conexion::UltimoError() const { return d ? d->error : QString(); }
int Conexion::UltimoCodigo() const { return d ? d->codigo : 0; }
// The handle still belongs to the connection: the pointer is invalid after Cerrar or another
// Abrir, and the receiver must not close it.
sqlite3* Conexion::Manejador() const { return d && d->estado ? d->estado->db : nullptr; }

// Carries out INSERT INTO destino SELECT * FROM origen IN 'archivo', a form SQLite lacks. The
// other file is attached under a schema name, the columns of both tables are matched by name, and
// a plain INSERT ... SELECT copies the rows.
bool Conexion::Impl::InsertarDesdeArchivo(const QString& destino, const QString& origen,
                                          const QString& archivo) {
    const QFileInfo info(archivo);
    if (!info.exists() || !info.isFile()) {
        Fallo(SQLITE_CANTOPEN, QStringLiteral("No se encuentra el archivo: ") + archivo);
        return false;
    }
    // The absolute path is the key, so a file given once by a relative and once by an absolute
    // path uses one attachment.
    const QString clave = info.absoluteFilePath();
    QString esquema;
    auto it = adjuntas.find(clave);
    // Found when an earlier insert of the same transaction attached the file, since it cannot be
    // detached until that transaction ends.
    if (it != adjuntas.end()) {
        esquema = it->second;
    } else {
        esquema = QStringLiteral("orv_externa%1").arg(++siguienteAdjunta);
        sqlite3_stmt* s = nullptr;
        // The file name travels as a bound value, so quotes in a path need no treatment. The
        // schema name is an identifier and is quoted instead.
        const QByteArray sql = ("ATTACH DATABASE ?1 AS " + Citar(esquema)).toUtf8();
        int rc = sqlite3_prepare_v2(db(), sql.constData(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray ruta = archivo.toUtf8();
            sqlite3_bind_text(s, 1, ruta.constData(), ruta.size(), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        // The failure is recorded before the finalize, which may change the text kept by the
        // handle. Finalizing a null statement, when the preparation itself failed, does nothing.
        if (rc != SQLITE_OK) Fallo(rc);
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return false;
        adjuntas.emplace(clave, esquema);
    }

    // Columns of both tables, matched by name.
    auto columnas = [this](const QString& tabla, const QString& esq, QStringList& salida) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db(), "SELECT name FROM pragma_table_info(?1, ?2)", -1, &s, nullptr);
        if (rc != SQLITE_OK) { Fallo(rc); return false; }
        const QByteArray t = tabla.toUtf8(), e = esq.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, e.constData(), e.size(), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            salida << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (rc != SQLITE_DONE) Fallo(rc);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    };
    QStringList deDestino, deOrigen;
    bool ok = columnas(destino, QStringLiteral("main"), deDestino) &&
              columnas(origen, esquema, deOrigen);
    if (ok && (deDestino.isEmpty() || deOrigen.isEmpty())) {
        Fallo(SQLITE_ERROR, QStringLiteral("No existe la tabla: ") + (deDestino.isEmpty() ? destino : origen));
        ok = false;
    }
    QStringList comunes;
    if (ok) {
        // The destination's spelling serves for both sides, as the engine ignores case in names.
        // With (Id, Nombre, Nota) and (id, nombre, Extra) the list is "Id", "Nombre": Nota gets
        // its default and Extra is left out.
        for (const QString& c : deDestino)
            for (const QString& o : deOrigen)
                if (c.compare(o, Qt::CaseInsensitive) == 0) { comunes << Citar(c); break; }
        if (comunes.isEmpty()) {
            Fallo(SQLITE_ERROR, QStringLiteral("Las tablas no tienen columnas en común"));
            ok = false;
        }
    }
    if (ok) {
        const QString lista = comunes.join(QLatin1String(", "));
        // The main prefix fixes the target to the connection's own file, as both files may have a
        // table of the same name.
        const QByteArray sql = ("INSERT INTO main." + Citar(destino) + " (" + lista + ") SELECT " +
                                lista + " FROM " + Citar(esquema) + "." + Citar(origen))
                                   .toUtf8();
        ok = EjecutarSimple(sql.constData());
    }
    // Reached on failure too, so that an attachment does not outlive its use. Inside a transaction
    // it leaves the file attached.
    SoltarAdjuntas();
    return ok;
}

// Takes a caller's text along one of three ways: the insert from another file, the DELETE * FROM
// form reduced to what SQLite accepts, or the text as it stands. The two patterns are tested at
// the start of the text, so the same words further on do not count.
bool Conexion::Impl::EjecutarTexto(const QString& texto) {
    static const QRegularExpression borrarTodo(
        QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    // Groups 1 and 2 are the tables, bare or quoted, and the file name lands in group 3 or 4
    // according to its kind of quote. Anything after the file name other than a semicolon makes
    // the text an ordinary statement.
    static const QRegularExpression insertarDesde(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|[^\\s\\[\"]+)\\s+"
                       "SELECT\\s+\\*\\s+FROM\\s+(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|[^\\s\\[\"]+)\\s+"
                       "IN\\s+(?:'((?:[^']|'')*)'|\"((?:[^\"]|\"\")*)\")\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);

    const QRegularExpressionMatch m = insertarDesde.match(texto);
    if (m.hasMatch()) {
        QString archivo = m.captured(3);
        // A start of -1 means that the single-quoted alternative took no part; an empty text alone
        // would not tell that from ''. Doubled quotes are then undone, so 'D''s.db' names the file
        // D's.db.
        if (m.capturedStart(3) >= 0) archivo.replace(QLatin1String("''"), QLatin1String("'"));
        else archivo = m.captured(4).replace(QLatin1String("\"\""), QLatin1String("\""));
        return InsertarDesdeArchivo(SinComillas(m.captured(1)), SinComillas(m.captured(2)), archivo);
    }
    QString sql = texto;
    const QRegularExpressionMatch b = borrarTodo.match(sql);
    // Only the matched head is replaced: DELETE * FROM T WHERE a=1 becomes DELETE FROM T WHERE
    // a=1.
    if (b.hasMatch()) sql.replace(0, b.capturedLength(), QStringLiteral("DELETE FROM "));

    // One statement per call: a text that holds a second statement is
    // refused before anything runs, so that nothing appended to a statement
    // can ride along with it.
    estado->NuevaConsulta();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* cola = nullptr;
    int rc = sqlite3_prepare_v2(db(), utf8.constData(), static_cast<int>(utf8.size()), &s, &cola);
    if (rc != SQLITE_OK) {
        Fallo(rc);
        return false;
    }
    if (cola && *cola) {
        sqlite3_stmt* resto = nullptr;
        // The rest is compiled, not run. Blanks and comments give SQLITE_OK without a statement
        // and are accepted; a statement or a syntax error leads to refusal before the first one
        // has been stepped.
        const int rcResto = sqlite3_prepare_v2(db(), cola, -1, &resto, nullptr);
        if (rcResto != SQLITE_OK || resto) {
            if (resto) sqlite3_finalize(resto);
            sqlite3_finalize(s);
            Fallo(SQLITE_ERROR, QStringLiteral("Una sola sentencia por llamada"));
            return false;
        }
    }
    bool ok = true;
    // A text with nothing but blanks or comments has no statement and counts as done, whereas
    // Preparar reports it as an error.
    if (s) {
        // Rows are thrown away, but the statement must still be stepped to its end: work that is
        // tied to a row not yet reached would otherwise be left out.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) {
            Fallo(rc);
            ok = false;
        }
        sqlite3_finalize(s);
    }
    SoltarAdjuntas();
    // The text may itself have been a COMMIT or ROLLBACK, and some errors make the engine roll
    // back on its own. The depth must not outlast the transaction.
    if (sqlite3_get_autocommit(db())) profundidad = 0;
    return ok;
}

bool Conexion::Ejecutar(const QString& sql) {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    d->error.clear();
    d->codigo = 0;
    return d->EjecutarTexto(sql);
}

// This way uses the statement cache and hands the SQL to the engine as written. The DELETE * FROM
// and IN 'file' forms are understood only by the overload without values.
bool Conexion::Ejecutar(const QString& sql, const std::vector<Valor>& parametros) {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    d->error.clear();
    d->codigo = 0;
    sqlite3_stmt* s = d->estado->Preparar(sql.toStdString(), d->error);
    // Preparar leaves only a text, so the code is set to the general SQLITE_ERROR here.
    if (!s) { d->codigo = SQLITE_ERROR; return false; }
    const int n = sqlite3_bind_parameter_count(s);
    // Fewer values than parameters are allowed: the rest stay Null, since Preparar cleared the
    // bindings. With three parameters and two values, ?3 is Null.
    if (static_cast<int>(parametros.size()) > n) {
        d->Fallo(SQLITE_RANGE, QStringLiteral("Hay más valores que parámetros"));
        return false;
    }
    for (int i = 0; i < static_cast<int>(parametros.size()); ++i) {
        const int rc = Enlazar(s, i + 1, parametros[static_cast<std::size_t>(i)]);
        if (rc != SQLITE_OK) {
            d->Fallo(rc);
            sqlite3_clear_bindings(s);
            return false;
        }
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
    const bool ok = rc == SQLITE_DONE;
    // The message is read before the reset below, and the reset comes before SoltarAdjuntas
    // because a statement still active on an attached file would keep it from being detached.
    if (!ok) d->Fallo(rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    d->SoltarAdjuntas();
    if (sqlite3_get_autocommit(d->db())) d->profundidad = 0;
    return ok;
}

// SQLite has no nested BEGIN, so a call inside a transaction opens a savepoint instead. The first
// call gives depth 1, the second creates orv_2 and gives depth 2. Each successful call needs its
// own ConfirmarTransaccion or DeshacerTransaccion.
bool Conexion::IniciarTransaccion() {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        // IMMEDIATE takes the write lock at once. If another program holds the file, the failure
        // comes here and not halfway through the changes.
        if (!d->EjecutarSimple("BEGIN IMMEDIATE")) return false;
        d->profundidad = 1;
        return true;
    }
    const QByteArray sql = QStringLiteral("SAVEPOINT orv_%1").arg(d->profundidad + 1).toUtf8();
    if (!d->EjecutarSimple(sql.constData())) return false;
    // The depth follows only after success, so the name used to release a savepoint is that of one
    // which exists.
    ++d->profundidad;
    return true;
}

bool Conexion::ConfirmarTransaccion() {
    if (!EstaAbierta()) { d->Fallo(SQLITE_MISUSE, QStringLiteral("La conexión no está abierta")); return false; }
    // The engine can end a transaction by itself, for example on a full disk. The caller then
    // learns here that there was nothing left to confirm.
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        d->Fallo(SQLITE_MISUSE, QStringLiteral("No hay una transacción en curso"));
        return false;
    }
    bool ok;
    if (d->profundidad > 1) {
        // Releasing a savepoint merges its changes into the level outside it. They reach the file
        // only with the outermost COMMIT and are still lost if that level is undone.
        const QByteArray sql = QStringLiteral("RELEASE orv_%1").arg(d->profundidad).toUtf8();
        ok = d->EjecutarSimple(sql.constData());
        if (ok) --d->profundidad;
    } else {
        // When COMMIT fails, for example because the file is busy, the transaction remains open
        // and the depth stays at 1, so the caller can try again or undo it.
        ok = d->EjecutarSimple("COMMIT");
        if (ok) d->profundidad = 0;
    }
    d->SoltarAdjuntas();
    return ok;
}

// Undoes the innermost level. The snapshots of open recordsets are memory and do not go back with
// it: they need a Requery to show the restored rows.
void Conexion::DeshacerTransaccion() {
    if (!EstaAbierta()) return;
    if (sqlite3_get_autocommit(d->db())) {
        d->profundidad = 0;
        d->SoltarAdjuntas();
        return;
    }
    if (d->profundidad > 1) {
        // ROLLBACK TO undoes the changes but leaves the savepoint on the engine's stack, so
        // RELEASE must follow. At depth 3 the text is ROLLBACK TO orv_3; RELEASE orv_3.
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
    return EstaAbierta() && !sqlite3_get_autocommit(d->db());
}

// Turns instructions into handler calls: 5,500,000 give 5,500 calls, and 500 give 1 rather than 0.
// Zero or a negative number restores the default. The limit lives in the Estado that Abrir
// replaces, so it has to be set after opening.
void Conexion::LimitarPasos(long long instrucciones) {
    if (!d || !d->estado) return;
    d->estado->pasos->limite =
        instrucciones > 0 ? std::max<long long>(1, instrucciones / kInstruccionesPorAviso) : kAvisosPorDefecto;
}

// Returns true only when the schema was read to the end without a match; a failure to read it
// gives false with its reason. An empty list means that any view or trigger of the file counts.
bool Conexion::SoloTablasPropias(const QStringList& tablas, QString* motivo) {
    if (!EstaAbierta()) {
        // After a failed Abrir the stored reason tells more than the plain fact that the
        // connection is closed.
        if (motivo) *motivo = d->error.isEmpty() ? QStringLiteral("La conexión no está abierta") : d->error;
        return false;
    }
    // Views and triggers under the names of the program's tables (every
    // name of the file when no list is given).
    d->estado->NuevaConsulta();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(d->db(), "SELECT type, name, tbl_name FROM sqlite_master "
                                         "WHERE type IN ('view', 'trigger')", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        d->Fallo(rc);
        if (motivo) *motivo = d->error;
        return false;
    }
    auto propia = [&tablas](const QString& nombre) {
        if (tablas.isEmpty()) return true;
        for (const QString& t : tablas)
            if (t.compare(nombre, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString hallado;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        const QString tabla = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        // A view is matched by its own name, a trigger by the table it acts on, since the
        // trigger's name says nothing about whose data it changes.
        if (tipo == QLatin1String("view") && propia(nombre)) {
            hallado = QStringLiteral("La tabla %1 del archivo es una vista, no una tabla.").arg(nombre);
            break;
        }
        if (tipo == QLatin1String("trigger") && propia(tabla)) {
            hallado = QStringLiteral("La tabla %1 del archivo tiene un disparador (%2) que cambiaría sus datos.")
                          .arg(tabla, nombre);
            break;
        }
    }
    // Both breaks above leave rc at SQLITE_ROW. That value therefore means a finding, SQLITE_DONE
    // a complete search, and anything else an engine failure.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        d->Fallo(rc);
        hallado = d->error;
    }
    sqlite3_finalize(s);
    if (hallado.isEmpty()) return true;
    if (rc == SQLITE_ROW) d->Fallo(SQLITE_ERROR, hallado);
    if (motivo) *motivo = hallado;
    return false;
}

// The name may come quoted. Views do not count as tables, and a failed query also reads as false
// without touching UltimoError.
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

// =========================== Recordset ==================================

struct Recordset::Impl {
    // In Ninguno the fields are read from the snapshot. In the other two modes they are read from
    // and written to `buffer`, until Guardar stores it or Cancelar drops it.
    enum class Modo { Ninguno, Editando, Agregando };

    std::shared_ptr<Estado> estado;           // the connection's handle, shared
    QString fuente;
    bool abierto = false;
    QString error;

    QStringList campos;                       // column names as the source gives them
    // When two columns share a name, the first keeps the entry; the later one can be reached only
    // by its number.
    QHash<QString, int> indice;               // lower-case name -> column
    // For SELECT a AS x FROM T the field is x and its origin is a. Reading uses the first name,
    // while the UPDATE and INSERT texts use the second.
    std::vector<QString> origen;              // column of the table, empty when not writable
    QString tabla;                            // the one table written, empty when read-only
    QString aliasRowid;                       // how the table's rowid is named
    // The snapshot in blocks of rows (no block ever moves once filled): the
    // first block holds kPrimerBloque rows, every later one kBloque rows.
    // `orden` maps the position of a row in the recordset to its place in
    // the blocks, so that deleting a row moves integers, not fields.
    static constexpr int kPrimerBloque = 16;
    static constexpr int kBloque = 1024;
    std::vector<std::unique_ptr<Valor[]>> bloques;
    std::size_t nc = 0;
    // Does not go down when a row is removed: the freed place stays unused, so the numbers in
    // `orden` keep pointing at the right rows.
    int guardadas = 0;                        // rows ever stored in the blocks
    std::vector<int> orden;                   // position -> stored row
    // Runs parallel to `orden`: an insertion or removal in one must be made in the other, or a
    // later write would hit a different record. Holds 0 when the source has no rowid.
    std::vector<sqlite3_int64> rowids;        // per position

    int actual = 0;                           // current row; -1 BOF, N() EOF
    // After a removal `actual` already points at the row that moved up. The flag keeps that row
    // from passing for the current one and lets the next MoveNext land on it.
    bool recienBorrado = false;               // current row was deleted; no move yet
    Modo modo = Modo::Ninguno;
    std::vector<Valor> buffer;
    // Marks the assigned fields. Only these enter the SQL, so fields the caller did not touch are
    // not written back from an old snapshot.
    std::vector<char> asignado;
    // SQL texts by the set of columns written, so the same combination gives the same text and is
    // found again in the statement cache.
    std::map<std::vector<int>, std::string> sqlInsertar, sqlActualizar;

    int N() const { return static_cast<int>(orden.size()); }
    // Row 15 is the last of the first block. Row 16 gives q = 0, the start of block 1; row 1039
    // gives q = 1023, its end; row 1040 gives q = 1024, the start of block 2.
    Valor* Guardada(int g) const {
        if (g < kPrimerBloque) return bloques[0].get() + static_cast<std::size_t>(g) * nc;
        const int q = g - kPrimerBloque;
        return bloques[static_cast<std::size_t>(q / kBloque + 1)].get() +
               static_cast<std::size_t>(q % kBloque) * nc;
    }
    Valor* Fila(int r) const { return Guardada(orden[static_cast<std::size_t>(r)]); }
    // A new row of Null fields at the end; its rowid is pushed by the caller.
    Valor* AgregarFila() {
        const int g = guardadas;
        // A new block is due when the next row is number 0, 16, 1040, 2064 and so on. Filled
        // blocks stay where they are, so growth does not move fields.
        if (g == 0 || g == kPrimerBloque || (g > kPrimerBloque && (g - kPrimerBloque) % kBloque == 0)) {
            const std::size_t filas = g == 0 ? kPrimerBloque : kBloque;
            bloques.push_back(std::make_unique<Valor[]>(filas * std::max<std::size_t>(nc, 1)));
        }
        ++guardadas;
        orden.push_back(g);
        return Guardada(g);
    }
    // Removes the row at position r; the later rows move up one position.
    void QuitarFila(int r) {
        // The stored row is looked up before `orden` loses its entry; afterwards r would mean the
        // next row. Its place in the block is emptied but not used again.
        Valor* f = Fila(r);
        for (std::size_t k = 0; k < nc; ++k) f[k] = Valor();   // frees its texts and blobs
        orden.erase(orden.begin() + r);
        rowids.erase(rowids.begin() + r);
    }
    void Vaciar() {
        bloques.clear();
        orden.clear();
        rowids.clear();
        guardadas = 0;
    }
    bool EnRegistro() const { return !recienBorrado && actual >= 0 && actual < N(); }

    bool Leer(const std::shared_ptr<Estado>& e, const QString& fuenteTexto);
    bool Guardar();
    void Cancelar() {
        modo = Modo::Ninguno;
        buffer.clear();
        asignado.clear();
    }
    // Pending edits are stored before a move, as the desktop engine did.
    void GuardarPendiente() {
        // A failed store does not stop the move: the edit is dropped and only UltimoError keeps
        // the reason. A caller who needs to know must call Update before moving.
        if (modo != Modo::Ninguno && !Guardar()) Cancelar();
    }
};

namespace {

// A name for the rowid that no column of the table takes.
QString AliasRowid(sqlite3* db, const QString& tabla) {
    // SQLite knows the rowid by three names, and a real column with one of them hides it. A table
    // that has a column rowid is therefore read through _rowid_. The result is empty when all
    // three are taken or the columns cannot be read.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &s, nullptr) != SQLITE_OK)
        return QString();
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
    QStringList nombres;
    while (sqlite3_step(s) == SQLITE_ROW)
        nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower();
    sqlite3_finalize(s);
    for (const char* a : {"rowid", "_rowid_", "oid"})
        if (!nombres.contains(QLatin1String(a))) return QString::fromLatin1(a);
    return QString();
}

// The table's name as the schema spells it, when it is a table of main.
QString NombreTabla(sqlite3* db, const QString& tabla) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE",
                           -1, &s, nullptr) != SQLITE_OK)
        return QString();
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
    QString r;
    if (sqlite3_step(s) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return r;
}

bool ExisteVista(sqlite3* db, const QString& nombre) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='view' AND name=?1 COLLATE NOCASE",
                           -1, &s, nullptr) != SQLITE_OK)
        return false;
    const QByteArray t = nombre.toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
    const bool r = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return r;
}

// Tells a bare or quoted table name from a query: Tramos and [Tabla 1] match, a text with a blank
// outside quotes does not. The Unicode option lets accented letters count as word characters.
bool EsNombreSimple(const QString& f) {
    static const QRegularExpression re(
        QStringLiteral("^(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`|[\\w$]+)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(f).hasMatch();
}

}  // namespace

// Works in three steps: it chooses the query, with a hidden rowid where possible; it works out
// which fields can be written; and it copies the rows into the blocks. The earlier contents are
// dropped first, so a failure does not leave old rows behind.
bool Recordset::Impl::Leer(const std::shared_ptr<Estado>& e, const QString& fuenteTexto) {
    abierto = false;
    estado = e;
    campos.clear();
    indice.clear();
    origen.clear();
    tabla.clear();
    aliasRowid.clear();
    Vaciar();
    nc = 0;
    sqlInsertar.clear();
    sqlActualizar.clear();
    actual = 0;
    recienBorrado = false;
    Cancelar();
    error.clear();

    sqlite3* db = estado ? estado->db : nullptr;
    if (!db) { error = QStringLiteral("La conexión no está abierta"); return false; }
    estado->NuevaConsulta();

    const QString f = fuenteTexto.trimmed();
    QString consulta;              // text actually prepared
    QString tablaCandidata;        // one table, when the rowid can be read
    bool conRowid = false;
    QString sinRowid;              // the same source without the rowid column

    if (EsNombreSimple(f)) {
        const QString nombre = SinComillas(f);
        const QString real = NombreTabla(db, nombre);
        if (!real.isEmpty()) {
            tablaCandidata = real;
            aliasRowid = AliasRowid(db, real);
            sinRowid = QStringLiteral("SELECT * FROM ") + Citar(real);
            if (!aliasRowid.isEmpty()) {
                // The rowid goes after the star so that the fields keep the numbers they have in
                // the table.
                consulta = QStringLiteral("SELECT *, ") + aliasRowid + QStringLiteral(" FROM ") + Citar(real);
                conRowid = true;
            } else {
                consulta = sinRowid;
            }
        } else if (ExisteVista(db, nombre)) {
            // A view opens without a rowid, so `tabla` stays empty and the recordset is read-only.
            consulta = QStringLiteral("SELECT * FROM ") + Citar(nombre);
        } else {
            error = QStringLiteral("No existe la tabla: ") + nombre;
            return false;
        }
    } else {
        sinRowid = consulta = f;
        QString t;
        int pos = 0;
        if (AnalizarTablaUnica(f, t, pos)) {
            const QString real = NombreTabla(db, t);
            if (!real.isEmpty()) {
                const QString alias = AliasRowid(db, real);
                if (!alias.isEmpty()) {
                    tablaCandidata = real;
                    aliasRowid = alias;
                    // For "SELECT a FROM T" with place 9 this gives "SELECT a , rowid FROM T". The
                    // rowid becomes the last column and the caller's columns keep their order.
                    consulta = f.left(pos) + QStringLiteral(", ") + alias + QLatin1Char(' ') + f.mid(pos);
                    conRowid = true;
                }
            }
        }
    }

    // Accepts exactly one statement that does not write. When it refuses, the statement is
    // finalized, *s is null and `error` holds the reason.
    auto preparar = [&](const QString& q, sqlite3_stmt** s) {
        const QByteArray u = q.toUtf8();
        const char* cola = nullptr;
        const int rc = sqlite3_prepare_v2(db, u.constData(), u.size(), s, &cola);
        if (rc != SQLITE_OK || !*s) {
            error = rc != SQLITE_OK ? Mensaje(db, rc) : QStringLiteral("Consulta vacía");
            if (*s) sqlite3_finalize(*s);
            *s = nullptr;
            return false;
        }
        for (const char* p = cola; p && *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                error = QStringLiteral("Una sola consulta por recordset");
                sqlite3_finalize(*s);
                *s = nullptr;
                return false;
            }
        }
        // The source is run just by being opened and again by each Requery, so an INSERT or DELETE
        // given as a source would take effect every time.
        if (!sqlite3_stmt_readonly(*s)) {
            error = QStringLiteral("La fuente de un recordset debe ser una consulta");
            sqlite3_finalize(*s);
            *s = nullptr;
            return false;
        }
        return true;
    };

    sqlite3_stmt* s = nullptr;
    if (!preparar(consulta, &s)) {
        // The text with the rowid can fail where the plain one works: a WITHOUT ROWID table has
        // none. The source is then opened without it, at the price of being read-only.
        if (!conRowid) return false;
        conRowid = false;
        tablaCandidata.clear();
        aliasRowid.clear();
        if (!preparar(sinRowid, &s)) return false;
    }

    const int total = sqlite3_column_count(s);
    const int ncampos = conRowid ? total - 1 : total;   // the rowid is the last column
    bool algunaEscribible = false;
    for (int col = 0; col < ncampos; ++col) {
        const QString nombre = QString::fromUtf8(sqlite3_column_name(s, col));
        const int k = static_cast<int>(campos.size());
        campos << nombre;
        const QString clave = nombre.toLower();
        if (!indice.contains(clave)) indice.insert(clave, k);
        QString o;
        if (conRowid) {
            // These three return null for an expression such as a+1, which has no column behind
            // it. They need an SQLite library built with SQLITE_ENABLE_COLUMN_METADATA.
            const char* tn = sqlite3_column_table_name(s, col);
            const char* dn = sqlite3_column_database_name(s, col);
            const char* on = sqlite3_column_origin_name(s, col);
            if (tn && dn && on && qstrcmp(dn, "main") == 0 &&
                QString::fromUtf8(tn).compare(tablaCandidata, Qt::CaseInsensitive) == 0) {
                o = QString::fromUtf8(on);
                algunaEscribible = true;
            }
        }
        origen.push_back(o);
    }
    // SELECT count(*) FROM T gets through the analysis as a one-table query, but its only field
    // has no origin. Such a result stays read-only.
    if (conRowid && algunaEscribible) tabla = tablaCandidata;

    nc = static_cast<std::size_t>(ncampos);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Valor* fila = AgregarFila();
        for (int col = 0; col < ncampos; ++col) fila[col] = LeerColumna(s, col);
        // Index ncampos is the hidden column, one past the last field. The push follows
        // AgregarFila directly so that `rowids` and `orden` stay the same length.
        rowids.push_back(conRowid ? sqlite3_column_int64(s, ncampos) : 0);
    }
    // An interruption or read error partway through discards the rows already copied: a partial
    // snapshot would look like a complete but shorter table.
    if (rc != SQLITE_DONE) {
        error = Mensaje(db, rc);
        sqlite3_finalize(s);
        Vaciar();
        campos.clear();
        indice.clear();
        origen.clear();
        tabla.clear();
        return false;
    }
    sqlite3_finalize(s);
    abierto = true;
    // With no rows, position 0 equals N(), so Eof and Bof are both true from the start.
    actual = 0;
    return true;
}

// Writes the pending record to the table and, only once that has worked, to the snapshot. When it
// returns false the mode and the buffer are untouched, so the caller can correct a field and try
// again, or cancel.
bool Recordset::Impl::Guardar() {
    if (modo == Modo::Ninguno) return true;
    if (!estado || !estado->db) { error = QStringLiteral("La conexión no está abierta"); return false; }
    if (tabla.isEmpty()) { error = QStringLiteral("El recordset es de solo lectura"); return false; }

    std::vector<int> cols;
    for (int k = 0; k < static_cast<int>(asignado.size()); ++k)
        if (asignado[static_cast<std::size_t>(k)]) cols.push_back(k);

    if (modo == Modo::Editando) {
        if (cols.empty()) { Cancelar(); return true; }
        if (!EnRegistro()) { error = QStringLiteral("No hay registro actual"); return false; }
        auto it = sqlActualizar.find(cols);
        if (it == sqlActualizar.end()) {
            // With fields a and b assigned the text is UPDATE "T" SET "a"=?1, "b"=?2 WHERE
            // rowid=?3. The rowid takes the number after the last field, which is where p stands
            // when the bindings are done.
            QString sql = QStringLiteral("UPDATE ") + Citar(tabla) + QStringLiteral(" SET ");
            int p = 1;
            for (int k : cols) {
                if (p > 1) sql += QStringLiteral(", ");
                sql += Citar(origen[static_cast<std::size_t>(k)]) + QStringLiteral("=?") + QString::number(p++);
            }
            sql += QStringLiteral(" WHERE ") + aliasRowid + QStringLiteral("=?") + QString::number(p);
            it = sqlActualizar.emplace(cols, sql.toStdString()).first;
        }
        sqlite3_stmt* s = estado->Preparar(it->second, error);
        if (!s) return false;
        int p = 1;
        for (int k : cols) Enlazar(s, p++, buffer[static_cast<std::size_t>(k)]);
        sqlite3_bind_int64(s, p, rowids[static_cast<std::size_t>(actual)]);
        const int rc = sqlite3_step(s);
        const bool ok = rc == SQLITE_DONE;
        if (!ok) error = Mensaje(estado->db, rc);
        // The count is taken only after success, because a failed statement would leave the count
        // of an earlier one.
        const int cambios = ok ? sqlite3_changes(estado->db) : 0;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (!ok) return false;
        // The UPDATE ran but matched no row: the record was removed from the table after the
        // snapshot was read. The snapshot is left as it was.
        if (cambios == 0) {
            error = QStringLiteral("No se encuentra el registro que se desea actualizar");
            return false;
        }
        // The snapshot takes the values as the caller gave them, not as the engine stored them. A
        // date stays a date here until Requery reads it back as text.
        std::move(buffer.begin(), buffer.end(), Fila(actual));
        Cancelar();
        return true;
    }

    // Agregando
    auto it = sqlInsertar.find(cols);
    if (it == sqlInsertar.end()) {
        QString sql = QStringLiteral("INSERT INTO ") + Citar(tabla);
        // A new record without any assigned field cannot be written with an empty column list, so
        // SQLite's DEFAULT VALUES form is used.
        if (cols.empty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            // With fields a and c assigned the result is INSERT INTO "T" ("a", "c") VALUES (?1,
            // ?2). Fields left out get the defaults of the table, but show as Null in the snapshot
            // until a Requery.
            QString nombres, marcas;
            int p = 1;
            for (int k : cols) {
                if (p > 1) { nombres += QStringLiteral(", "); marcas += QStringLiteral(", "); }
                nombres += Citar(origen[static_cast<std::size_t>(k)]);
                marcas += QStringLiteral("?") + QString::number(p++);
            }
            sql += QStringLiteral(" (") + nombres + QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
        }
        it = sqlInsertar.emplace(cols, sql.toStdString()).first;
    }
    sqlite3_stmt* s = estado->Preparar(it->second, error);
    if (!s) return false;
    int p = 1;
    for (int k : cols) Enlazar(s, p++, buffer[static_cast<std::size_t>(k)]);
    const int rc = sqlite3_step(s);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = Mensaje(estado->db, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!ok) return false;
    std::move(buffer.begin(), buffer.end(), AgregarFila());
    // Read straight after the INSERT, since the handle remembers only the latest one. This rowid
    // lets the new record be edited or deleted without a Requery.
    rowids.push_back(sqlite3_last_insert_rowid(estado->db));
    // The new record becomes the current one at the end of the snapshot, whatever ORDER BY the
    // source has.
    actual = N() - 1;
    recienBorrado = false;
    Cancelar();
    return true;
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&& o) noexcept : d(std::make_unique<Impl>()) { d.swap(o.d); }
Recordset& Recordset::operator=(Recordset&& o) noexcept {
    if (this != &o) {
        Cerrar();
        d.swap(o.d);
    }
    return *this;
}

// The previous contents are gone even if the new source fails to open. The recordset shares the
// connection's state from here on and does not need the Conexion object itself.
bool Recordset::Abrir(Conexion& conexion, const QString& fuente) {
    Cerrar();
    d->fuente = fuente;
    return d->Leer(conexion.d->estado, fuente);
}

// A pending edit is dropped, not stored; call Update first to keep it. The source text and the
// last error remain.
void Recordset::Cerrar() {
    d->Cancelar();
    d->abierto = false;
    d->campos.clear();
    d->indice.clear();
    d->origen.clear();
    d->tabla.clear();
    d->Vaciar();
    d->sqlInsertar.clear();
    d->sqlActualizar.clear();
    d->actual = 0;
    d->recienBorrado = false;
    d->estado.reset();
}

bool Recordset::EstaAbierto() const { return d->abierto; }
int Recordset::RecordCount() const { return d->abierto ? d->N() : 0; }

bool Recordset::Eof() const {
    if (!d->abierto || d->N() == 0) return true;
    // After a Delete the position is neither end, even if the last row was the one removed, until
    // a move settles it. Only when no rows remain does the test above answer first.
    if (d->recienBorrado) return false;
    return d->actual >= d->N();
}

bool Recordset::Bof() const {
    if (!d->abierto || d->N() == 0) return true;
    if (d->recienBorrado) return false;
    return d->actual < 0;
}

void Recordset::MoveFirst() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    d->actual = 0;
}

void Recordset::MoveNext() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    // With rows A, B, C and B deleted, position 1 already holds C. Clearing the flag is the whole
    // move; a step would skip C.
    if (d->recienBorrado) { d->recienBorrado = false; return; }
    if (d->actual < d->N()) ++d->actual;
}

void Recordset::MovePrevious() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    if (d->actual >= 0) --d->actual;
    if (d->actual >= d->N()) d->actual = d->N() - 1;
}

void Recordset::MoveLast() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    // For an empty recordset the position is 0, which equals N() and so reads as the end.
    d->actual = d->N() > 0 ? d->N() - 1 : 0;
}

// Counts from 1, while `actual` counts from 0. The result 0 means that there is no current record,
// also right after a Delete.
int Recordset::AbsolutePosition() const {
    if (!d->abierto || !d->EnRegistro()) return 0;
    return d->actual + 1;
}

void Recordset::SetAbsolutePosition(int posicion) {
    // A position out of range is ignored entirely: the current row stays, and so does a pending
    // edit.
    if (!d->abierto || posicion < 1 || posicion > d->N()) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    d->actual = posicion - 1;
}

QStringList Recordset::Campos() const { return d->campos; }

bool Recordset::TieneCampo(const QString& nombre) const {
    return d->indice.contains(nombre.toLower());
}

Valor Recordset::Campo(const QString& nombre) const {
    const auto it = d->indice.constFind(nombre.toLower());
    // An unknown name gives the same empty value as a Null field. TieneCampo tells the two apart.
    if (it == d->indice.constEnd()) return Valor();
    const std::size_t k = static_cast<std::size_t>(it.value());
    // While a record is being edited or added, the reader sees the values not yet stored. For a
    // new record the unassigned fields read as Null.
    if (d->modo != Impl::Modo::Ninguno) return d->buffer[k];
    if (!d->EnRegistro()) return Valor();
    return d->Fila(d->actual)[k];
}

int Recordset::IndiceCampo(const QString& nombre) const {
    const auto it = d->indice.constFind(nombre.toLower());
    return it == d->indice.constEnd() ? -1 : it.value();
}

Valor Recordset::Campo(int indice) const {
    if (indice < 0 || indice >= d->campos.size()) return Valor();
    const std::size_t k = static_cast<std::size_t>(indice);
    if (d->modo != Impl::Modo::Ninguno) return d->buffer[k];
    if (!d->EnRegistro()) return Valor();
    return d->Fila(d->actual)[k];
}

bool Recordset::AsignarCampo(const QString& nombre, const Valor& valor) {
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    const auto it = d->indice.constFind(nombre.toLower());
    if (it == d->indice.constEnd()) {
        d->error = QStringLiteral("No existe el campo: ") + nombre;
        return false;
    }
    const std::size_t k = static_cast<std::size_t>(it.value());
    // A field is writable only if it comes straight from a column of the one table; computed
    // fields and read-only sources stop here, before an edit begins.
    if (d->tabla.isEmpty() || d->origen[k].isEmpty()) {
        d->error = QStringLiteral("El campo no se puede modificar: ") + nombre;
        return false;
    }
    // The first assignment outside AddNew starts the edit by itself. The whole row is copied, so
    // that the other fields still read correctly and a successful Update can replace the row in
    // one go.
    if (d->modo == Impl::Modo::Ninguno) {
        if (!d->EnRegistro()) { d->error = QStringLiteral("No hay registro actual"); return false; }
        d->modo = Impl::Modo::Editando;
        d->buffer.assign(d->Fila(d->actual), d->Fila(d->actual) + d->nc);
        d->asignado.assign(d->buffer.size(), 0);
    }
    d->buffer[k] = valor;
    d->asignado[k] = 1;
    return true;
}

// Inserts nothing yet: the record is written by Update or by the next move. A pending record is
// stored first, which makes several AddNew calls in a row work. The current position stays as it
// was until the insert succeeds.
void Recordset::AddNew() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->modo = Impl::Modo::Agregando;
    d->buffer.assign(static_cast<std::size_t>(d->campos.size()), Valor());
    d->asignado.assign(static_cast<std::size_t>(d->campos.size()), 0);
}

bool Recordset::Update() {
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    return d->Guardar();
}

void Recordset::CancelUpdate() { d->Cancelar(); }

bool Recordset::Delete() {
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    // Deleting while a record is being added only abandons that new record; the current row of the
    // table is not touched.
    if (d->modo == Impl::Modo::Agregando) { d->Cancelar(); return true; }
    d->Cancelar();
    if (!d->EnRegistro()) { d->error = QStringLiteral("No hay registro actual"); return false; }
    if (d->tabla.isEmpty()) { d->error = QStringLiteral("El recordset es de solo lectura"); return false; }
    if (!d->estado || !d->estado->db) { d->error = QStringLiteral("La conexión no está abierta"); return false; }
    const std::string sql =
        (QStringLiteral("DELETE FROM ") + Citar(d->tabla) + QStringLiteral(" WHERE ") + d->aliasRowid +
         QStringLiteral("=?1"))
            .toStdString();
    sqlite3_stmt* s = d->estado->Preparar(sql, d->error);
    if (!s) return false;
    sqlite3_bind_int64(s, 1, d->rowids[static_cast<std::size_t>(d->actual)]);
    const int rc = sqlite3_step(s);
    // A row that is already gone from the table also ends in SQLITE_DONE, so it counts as deleted
    // and leaves the snapshot as well.
    const bool ok = rc == SQLITE_DONE;
    if (!ok) d->error = Mensaje(d->estado->db, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!ok) return false;
    const auto pos = static_cast<std::size_t>(d->actual);
    d->QuitarFila(static_cast<int>(pos));
    // `actual` is left alone: it now points at the row after the deleted one, and the flag tells
    // MoveNext not to step over it.
    d->recienBorrado = true;
    return true;
}

bool Recordset::Requery() {
    if (!d->estado) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    d->GuardarPendiente();
    // Cerrar releases the shared state, so a reference is held here for the new read. If the
    // connection has been closed meanwhile, the read fails and the old snapshot is gone too.
    const std::shared_ptr<Estado> e = d->estado;
    const QString f = d->fuente;
    Cerrar();
    d->fuente = f;
    return d->Leer(e, f);
}

QString Recordset::UltimoError() const { return d->error; }

// =========================== Sentencia ==================================

struct Sentencia::Impl {
    // Unlike a recordset, a Sentencia owns its statement outside the cache and reads rows one at a
    // time from the engine.
    std::shared_ptr<Estado> estado;   // keeps the handle's owner alive
    sqlite3_stmt* s = nullptr;
    QString error;
    QHash<QString, int> indice;       // lower-case column name -> column
    // True only while the statement stands on a row delivered by Siguiente. The column readers
    // check it and give empty results otherwise.
    bool enFila = false;
    std::vector<QByteArray> textos;   // bound texts, kept alive while bound


    // The statement pointer can outlive the connection, because closing does not finalize it. Both
    // must be tested before a step.
    bool Viva() {
        if (!s) { error = QStringLiteral("La sentencia no está preparada"); return false; }
        if (!estado || !estado->db) { error = QStringLiteral("La conexión no está abierta"); return false; }
        return true;
    }
    void Liberar() {
        if (s) sqlite3_finalize(s);   // also after the connection closed (close_v2)
        s = nullptr;
        // The texts are freed only after the finalize above, since the engine reads them in place
        // for as long as the statement exists.
        textos.clear();
        estado.reset();
        indice.clear();
        enFila = false;
    }
};

Sentencia::Sentencia() : d(std::make_unique<Impl>()) {}
Sentencia::~Sentencia() { d->Liberar(); }
Sentencia::Sentencia(Sentencia&& o) noexcept : d(std::make_unique<Impl>()) { d.swap(o.d); }
Sentencia& Sentencia::operator=(Sentencia&& o) noexcept {
    if (this != &o) {
        d->Liberar();
        d.swap(o.d);
    }
    return *this;
}

bool Sentencia::Preparar(Conexion& conexion, const QString& sql) {
    d->Liberar();
    d->error.clear();
    if (!conexion.EstaAbierta()) {
        d->error = QStringLiteral("La conexión no está abierta");
        return false;
    }
    d->estado = conexion.d->estado;
    sqlite3* db = d->estado->db;
    const QByteArray u = sql.toUtf8();
    const char* cola = nullptr;
    const int rc = sqlite3_prepare_v3(db, u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &d->s, &cola);
    if (rc != SQLITE_OK || !d->s) {
        d->error = rc != SQLITE_OK ? Mensaje(db, rc) : QStringLiteral("Sentencia vacía");
        // Liberar leaves `error` alone, so the message set just before reaches the caller.
        d->Liberar();
        return false;
    }
    for (const char* p = cola; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            d->error = QStringLiteral("Una sola sentencia por llamada");
            d->Liberar();
            return false;
        }
    }
    const int n = sqlite3_column_count(d->s);
    for (int c = 0; c < n; ++c) {
        const QString clave = QString::fromUtf8(sqlite3_column_name(d->s, c)).toLower();
        if (!d->indice.contains(clave)) d->indice.insert(clave, c);
    }
    return true;
}

bool Sentencia::EstaPreparada() const { return d->s != nullptr; }
void Sentencia::Liberar() { d->Liberar(); }

// The engine refuses a new value while a statement is in the middle of its rows. After leaving a
// Siguiente loop early, call Reiniciar before binding again.
void Sentencia::Enlazar(int parametro, const Valor& valor) {
    if (d->s) orv::Enlazar(d->s, parametro, valor);
}
void Sentencia::EnlazarEntero(int parametro, std::int64_t valor) {
    if (d->s) sqlite3_bind_int64(d->s, parametro, valor);
}
void Sentencia::EnlazarReal(int parametro, double valor) {
    if (d->s) sqlite3_bind_double(d->s, parametro, valor);
}
void Sentencia::EnlazarTexto(int parametro, const QString& valor) {
    // The number is checked here because it also serves as an index into `textos`.
    if (!d->s || parametro < 1 || parametro > sqlite3_bind_parameter_count(d->s)) return;
    // The engine reads the bytes in place: they stay in `textos` until the
    // parameter gets another value or the statement is released.
    QByteArray t = valor.toUtf8();
    sqlite3_bind_text64(d->s, parametro, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
    if (d->textos.size() < static_cast<std::size_t>(parametro)) d->textos.resize(static_cast<std::size_t>(parametro));
    // Moving the array hands over its buffer without copying it, so the address given to the
    // engine stays valid. The old text of this parameter is freed only now, after the engine has
    // been pointed at the new one.
    d->textos[static_cast<std::size_t>(parametro - 1)] = std::move(t);
}
void Sentencia::EnlazarNulo(int parametro) {
    if (d->s) sqlite3_bind_null(d->s, parametro);
}

// Runs the statement from its beginning to its end and ignores any rows. The bound values survive
// the resets, so a loop needs to bind only the parameters that change.
bool Sentencia::Ejecutar() {
    d->error.clear();
    if (!d->Viva()) return false;
    sqlite3_reset(d->s);
    d->estado->NuevaConsulta();
    d->enFila = false;
    int rc;
    while ((rc = sqlite3_step(d->s)) == SQLITE_ROW) {}
    const bool ok = rc == SQLITE_DONE;
    if (!ok) d->error = Mensaje(d->estado->db, rc);
    sqlite3_reset(d->s);
    return ok;
}

bool Sentencia::Siguiente() {
    // Cleared only when a new run begins, so that an empty error after the loop means the rows
    // simply ended.
    if (!d->enFila) d->error.clear();
    if (!d->Viva()) { d->enFila = false; return false; }
    // The budget starts again at each row. A long result is thus not cut off for its length; only
    // the search for a single row can run out.
    d->estado->NuevaConsulta();
    const int rc = sqlite3_step(d->s);
    if (rc == SQLITE_ROW) {
        d->enFila = true;
        return true;
    }
    if (rc != SQLITE_DONE) d->error = Mensaje(d->estado->db, rc);
    d->enFila = false;
    // After the end the statement is ready to run again, so another call would deliver the first
    // row once more. A loop must stop at the first false and then look at UltimoError, as a
    // failure also returns false.
    sqlite3_reset(d->s);
    return false;
}

// The bound values are kept; only the position in the rows is given up, together with the read
// lock the engine holds for them.
void Sentencia::Reiniciar() {
    if (d->s) sqlite3_reset(d->s);
    d->enFila = false;
}

int Sentencia::Columnas() const { return d->s ? sqlite3_column_count(d->s) : 0; }

QString Sentencia::NombreColumna(int columna) const {
    if (!d->s || columna < 0 || columna >= sqlite3_column_count(d->s)) return QString();
    return QString::fromUtf8(sqlite3_column_name(d->s, columna));
}

int Sentencia::IndiceColumna(const QString& nombre) const {
    const auto it = d->indice.constFind(nombre.toLower());
    return it == d->indice.constEnd() ? -1 : it.value();
}

Valor Sentencia::Columna(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return Valor();
    return LeerColumna(d->s, columna);
}

bool Sentencia::EsNula(int columna) const {
    // Outside a row, or for a column that does not exist, the answer is Null, which agrees with
    // the empty value that Columna gives.
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return true;
    return sqlite3_column_type(d->s, columna) == SQLITE_NULL;
}

bool Sentencia::EsTexto(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return false;
    return sqlite3_column_type(d->s, columna) == SQLITE_TEXT;
}

// The view points into the engine's memory and holds only until the next step, reset or release of
// the statement. A number is converted to text in place by this call, so ask EsTexto or EsNula
// beforehand.
QByteArrayView Sentencia::Utf8(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d->s, columna));
    // The length is asked after the text pointer, because the conversion to UTF-8 may change the
    // number of bytes. A Null column gives an empty view.
    return p ? QByteArrayView(p, sqlite3_column_bytes(d->s, columna)) : QByteArrayView();
}

QString Sentencia::UltimoError() const { return d->error; }

}  // namespace orv
