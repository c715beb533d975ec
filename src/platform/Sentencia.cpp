// Sentencia.cpp — one prepared statement with positional parameters, run
// again and again or read forward row by row without a snapshot.
#include "BaseDatosInterno.h"

#include <QStringEncoder>

namespace orv {

// =========================== Sentencia ==================================

struct Sentencia::Impl {
    std::shared_ptr<Estado> estado;   // keeps the handle's owner alive
    sqlite3_stmt* s = nullptr;
    QString error;
    QHash<QString, int> indice;       // lower-case column name -> column
    // True while the last step gave a row and nothing has reset the statement since; the column
    // readers test it, because SQLite leaves column values undefined outside a row.
    bool enFila = false;
    std::vector<QByteArray> textos;   // bound texts, kept alive while bound
    QStringEncoder utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};


    // Puts the reason in `error` when it fails. The statement can outlast an open connection, so
    // `db` is tested as well as `s`.
    bool Viva() {
        if (!s) { error = QStringLiteral("La sentencia no está preparada"); return false; }
        if (!estado || !estado->db) { error = QStringLiteral("La conexión no está abierta"); return false; }
        return true;
    }
    // The statement goes first: it may still point at the bytes in `textos`, and `estado` keeps
    // the handle's owner alive. `error` stays, so Preparar can set a message and then release.
    void Liberar() {
        if (s) sqlite3_finalize(s);   // also after the connection closed (close_v2)
        s = nullptr;
        textos.clear();
        estado.reset();
        indice.clear();
        enFila = false;
    }
};

Sentencia::Sentencia() : d(std::make_unique<Impl>()) {}
Sentencia::~Sentencia() { d->Liberar(); }
// Swaps with a fresh Impl, so `o` is left unprepared but usable, with a `d` that is not null.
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
        d->Liberar();
        return false;
    }
    // SQLite compiles the first statement alone and leaves `cola` after it. With "SELECT 1; SELECT
    // 2" the scan stops at the second SELECT and refuses the text; blanks and extra semicolons
    // pass, a comment after the semicolon does not.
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
        // With repeated names the first column wins: in "SELECT a, b, A" the key a stays at 0.
        if (!d->indice.contains(clave)) d->indice.insert(clave, c);
    }
    return true;
}

bool Sentencia::EstaPreparada() const { return d->s != nullptr; }
void Sentencia::Liberar() { d->Liberar(); }

// Values go in before the first step or after Reiniciar, since SQLite refuses a bind while rows
// are being read.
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
    if (!d->s || parametro < 1 || parametro > sqlite3_bind_parameter_count(d->s)) return;
    // The engine reads the bytes in place: they stay in `textos` until the
    // parameter gets another value or the statement is released.  Each
    // parameter keeps its buffer, so a statement run again and again binds
    // its texts without allocating.
    const auto i = static_cast<std::size_t>(parametro - 1);
    // Growing the vector moves the QByteArray objects, not their bytes, so pointers bound earlier
    // for other parameters stay good.
    if (d->textos.size() <= i) d->textos.resize(i + 1);
    QByteArray& t = d->textos[i];
    // requiredSpace is an upper bound: the text is encoded into that room and then cut to the
    // bytes really written.
    t.resize(d->utf8.requiredSpace(valor.size()));
    char* fin = d->utf8.appendToBuffer(t.data(), valor);
    t.truncate(fin - t.constData());
    sqlite3_bind_text64(d->s, parametro, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
}
void Sentencia::EnlazarNulo(int parametro) {
    if (d->s) sqlite3_bind_null(d->s, parametro);
}

// Runs to the end and drops the rows, if there are any. The first reset abandons a half-read run,
// the last one leaves the statement ready for another; bound values survive both.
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

// False means the end or a failure, and UltimoError is empty only at the end. A step that ends or
// fails also resets the statement, so one more call reads again from the first row with the same
// parameters.
bool Sentencia::Siguiente() {
    if (!d->enFila) d->error.clear();
    if (!d->Viva()) { d->enFila = false; return false; }
    d->estado->NuevaConsulta();
    const int rc = sqlite3_step(d->s);
    if (rc == SQLITE_ROW) {
        d->enFila = true;
        return true;
    }
    if (rc != SQLITE_DONE) d->error = Mensaje(d->estado->db, rc);
    d->enFila = false;
    sqlite3_reset(d->s);
    return false;
}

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

// A missing row or column counts as null here, while the other type tests answer false for it.
bool Sentencia::EsNula(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return true;
    return sqlite3_column_type(d->s, columna) == SQLITE_NULL;
}

// Ask for the type before calling Utf8: reading a number as text converts it inside SQLite, and
// its type is undefined afterwards.
bool Sentencia::EsTexto(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return false;
    return sqlite3_column_type(d->s, columna) == SQLITE_TEXT;
}

bool Sentencia::EsBinario(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return false;
    return sqlite3_column_type(d->s, columna) == SQLITE_BLOB;
}

bool Sentencia::EsNumero(int columna) const {
    double valor;
    return EsNumero(columna, valor);
}

// `valor` is written only when the answer is true. A text such as '12' is not a number here,
// though Real would give 12.0 for it.
bool Sentencia::EsNumero(int columna, double& valor) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return false;
    const int tipo = sqlite3_column_type(d->s, columna);
    if (tipo != SQLITE_INTEGER && tipo != SQLITE_FLOAT) return false;
    valor = sqlite3_column_double(d->s, columna);
    return true;
}

double Sentencia::Real(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return 0.0;
    return sqlite3_column_double(d->s, columna);
}

// The view points into SQLite's own memory and holds at most until the next step, reset or
// release. The text is asked for before its length, because sqlite3_column_text may convert the
// value and change the byte count.
QByteArrayView Sentencia::Utf8(int columna) const {
    if (!d->s || !d->enFila || columna < 0 || columna >= sqlite3_column_count(d->s)) return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d->s, columna));
    return p ? QByteArrayView(p, sqlite3_column_bytes(d->s, columna)) : QByteArrayView();
}

QString Sentencia::UltimoError() const { return d->error; }

}  // namespace orv
