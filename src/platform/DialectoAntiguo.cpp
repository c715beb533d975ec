// DialectoAntiguo.cpp — the SQL texts written in the older desktop-database
// dialect: "DELETE * FROM T" deletes every row, and
// "INSERT INTO T SELECT * FROM T IN 'file'" copies the rows of another file,
// attached with its path bound as a parameter.  Every other text runs as
// one statement, refused when it holds a second one.
#include "BaseDatosInterno.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace orv {

// Two older statement forms are recognised by regular expression and turned into what SQLite
// accepts, and any other text is run as it stands. EjecutarTexto is the entry: it hands an insert
// from another file to InsertarDesdeArchivo, or trims the star of a delete and steps the single
// statement itself. InsertarDesdeArchivo attaches the file under a generated schema name kept in
// adjuntas, pairs the columns of both tables, runs one INSERT ... SELECT and then calls
// SoltarAdjuntas. Failures are passed to Fallo and come back as false.
bool Conexion::Impl::InsertarDesdeArchivo(const QString& destino, const QString& origen,
                                          const QString& archivo) {
    if (const QString noRegular = ArchivoNoRegular(archivo); !noRegular.isEmpty()) {
        Fallo(SQLITE_CANTOPEN, noRegular);
        return false;
    }
    const QFileInfo info(archivo);
    // The absolute path is the key, so a relative and a full spelling of one file find the same
    // attached schema.
    const QString clave = info.absoluteFilePath();
    QString esquema;
    auto it = adjuntas.find(clave);
    if (it != adjuntas.end()) {
        esquema = it->second;
    } else {
        // The counter advances before the attach is tried, so a name is not reused even when that
        // attach fails.
        esquema = QStringLiteral("orv_externa%1").arg(++siguienteAdjunta);
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = ("ATTACH DATABASE ?1 AS " + Citar(esquema)).toUtf8();
        int rc = sqlite3_prepare_v2(db(), sql.constData(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray ruta = archivo.toUtf8();
            sqlite3_bind_text(s, 1, ruta.constData(), ruta.size(), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            // A successful ATTACH steps to SQLITE_DONE; mapping it to SQLITE_OK lets one test
            // below cover both prepare and step.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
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
        // Names keep the destination's order and spelling, and the break takes each one once. With
        // destination Id, Nombre, Peso and source NOMBRE, id, the list is Id, Nombre; it serves
        // both sides because SQLite ignores case in column names, and Peso gets its default.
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
        const QByteArray sql = ("INSERT INTO main." + Citar(destino) + " (" + lista + ") SELECT " +
                                lista + " FROM " + Citar(esquema) + "." + Citar(origen))
                                   .toUtf8();
        ok = EjecutarSimple(sql.constData());
    }
    SoltarAdjuntas();
    return ok;
}

bool Conexion::Impl::EjecutarTexto(const QString& texto) {
    static const QRegularExpression borrarTodo(
        QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    // Anchored at both ends, so the whole text must have this form. Groups 1 and 2 are the tables,
    // bracketed, quoted or bare; the path lands in group 3 when single-quoted and in group 4 when
    // double-quoted.
    static const QRegularExpression insertarDesde(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|[^\\s\\[\"]+)\\s+"
                       "SELECT\\s+\\*\\s+FROM\\s+(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|[^\\s\\[\"]+)\\s+"
                       "IN\\s+(?:'((?:[^']|'')*)'|\"((?:[^\"]|\"\")*)\")\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);

    const QRegularExpressionMatch m = insertarDesde.match(texto);
    if (m.hasMatch()) {
        QString archivo = m.captured(3);
        // The start is -1 only when the group took no part, which tells an empty single-quoted
        // path from a double-quoted one. Doubled quotes become one.
        if (m.capturedStart(3) >= 0) archivo.replace(QLatin1String("''"), QLatin1String("'"));
        else archivo = m.captured(4).replace(QLatin1String("\"\""), QLatin1String("\""));
        return InsertarDesdeArchivo(SinComillas(m.captured(1)), SinComillas(m.captured(2)), archivo);
    }
    QString sql = texto;
    const QRegularExpressionMatch b = borrarTodo.match(sql);
    // Only the matched prefix is replaced, so a condition survives: "DELETE * FROM T WHERE a=1"
    // runs as "DELETE FROM T WHERE a=1".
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
    // A tail of blanks or comments prepares to a null statement and is accepted, as in "DELETE
    // FROM T; ". A tail that prepares to a statement, or does not parse, refuses the text while
    // the first statement is still unstepped.
    if (cola && *cola) {
        sqlite3_stmt* resto = nullptr;
        const int rcResto = sqlite3_prepare_v2(db(), cola, -1, &resto, nullptr);
        if (rcResto != SQLITE_OK || resto) {
            if (resto) sqlite3_finalize(resto);
            sqlite3_finalize(s);
            Fallo(SQLITE_ERROR, QStringLiteral("Una sola sentencia por llamada"));
            return false;
        }
    }
    bool ok = true;
    // Blank or comment-only text leaves s null and counts as success. Rows are stepped through and
    // discarded.
    if (s) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) {
            Fallo(rc);
            ok = false;
        }
        sqlite3_finalize(s);
    }
    SoltarAdjuntas();
    // The text may itself have ended a transaction, as COMMIT does; with none open, the depth goes
    // back to zero.
    if (sqlite3_get_autocommit(db())) profundidad = 0;
    return ok;
}

}  // namespace orv
