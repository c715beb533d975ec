// Recordset.cpp — a client-side static snapshot of a table or a query.  It
// reads its whole source into memory when it opens.  When the source is one
// table, the rowid of every snapshot row is kept as a hidden column, so that
// Update and Delete aim at the row that was read.
#include "BaseDatosInterno.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace orv {

// =========================== Recordset ==================================

struct Recordset::Impl {
    // Ninguno means no edit is open. In Editando the buffer starts as a copy of the current row;
    // in Agregando it starts as Null fields, and the current row stays as it is until Guardar
    // appends the new one.
    enum class Modo { Ninguno, Editando, Agregando };

    // Readers handed out by LectorCampo hold this pointer too, so the Estado object may outlive
    // the recordset. That is why the code tests its db for null before going to the file.
    std::shared_ptr<Estado> estado;           // the connection's handle, shared
    QString fuente;
    bool abierto = false;
    QString error;

    QStringList campos;                       // column names as the source gives them
    // When two columns share a name, the first one keeps the entry; the later one is reached by
    // its index.
    QHash<QString, int> indice;               // lower-case name -> column
    std::vector<QString> origen;              // column of the table, empty when not writable
    QString tabla;                            // the one table written, empty when read-only
    QString aliasRowid;                       // how the table's rowid is named
    QStringList diferidos;                    // fields asked to stay in the file (lower case)
    // Per column: its value stays in the file.  Its snapshot cell holds
    // Null for a Null field, the length in bytes of a blob, and -1 for any
    // other value.
    std::vector<char> diferida;
    std::vector<std::string> sqlDiferida;     // per deferred column: its value by rowid (and key)
    // The field that names a row together with its rowid (lower case, as
    // asked; empty: the rowid alone), its column, and the rowid's guard.
    QString nombreClave;
    // Set by Leer when nombreClave is found among the columns. While it is -1, the UPDATE, DELETE
    // and deferred reads name the row by rowid alone and bind no key.
    int kClave = -1;
    QString campoClave;                       // the key column as the table names it
    std::string sqlGuarda;                    // whether a row (?1) still holds its key (?2)
    // Cleared when Leer, Guardar or Delete starts, so it speaks of the latest attempt. It tells a
    // lost row apart from an engine error.
    bool filaCambiada = false;                // the last write found its row changed
    // The snapshot in blocks of rows (no block ever moves once filled): the
    // first block holds kPrimerBloque rows, every later one kBloque rows.
    // `orden` maps the position of a row in the recordset to its place in
    // the blocks, so that deleting a row moves integers, not fields.
    static constexpr int kPrimerBloque = 16;
    // Stored row 15 lies in block 0. Row 16 gives q = 0, so block 1, place 0; row 1040 gives q =
    // 1024, so block 2, place 0. Guardada and AgregarFila both depend on this split and must
    // change together.
    static constexpr int kBloque = 1024;
    std::vector<std::unique_ptr<Valor[]>> bloques;
    // Fields per stored row, without the hidden rowid. It is the stride inside a block, so it must
    // not change while blocks hold rows.
    std::size_t nc = 0;
    // Deleting a row does not lower this count: the emptied slot stays unused, and new rows take
    // the next number. N() can therefore be smaller.
    int guardadas = 0;                        // rows ever stored in the blocks
    std::vector<int> orden;                   // position -> stored row
    // Must keep the same length and order as `orden`. Whoever calls AgregarFila pushes one entry
    // here, and QuitarFila erases from both. Holds 0 for each row when the source gives no rowid.
    std::vector<sqlite3_int64> rowids;        // per position

    int actual = 0;                           // current row; -1 BOF, N() EOF
    // After a delete, `actual` already points at the row that moved up. This flag keeps that row
    // from counting as current until a move is made.
    bool recienBorrado = false;               // current row was deleted; no move yet
    Modo modo = Modo::Ninguno;
    // `buffer` holds one value per field of the open edit and `asignado` marks those set by
    // AsignarCampo. Only marked fields go into the SQL; in an edit the rest are snapshot copies,
    // which for deferred columns are marks and not values.
    std::vector<Valor> buffer;
    std::vector<char> asignado;
    // SQL texts by the ascending list of assigned columns, so that repeated edits of the same
    // fields reuse one text. They name the table and its columns, so Leer and Cerrar empty them.
    std::map<std::vector<int>, std::string> sqlInsertar, sqlActualizar;

    int N() const { return static_cast<int>(orden.size()); }
    // Takes a stored row number, not a position in the recordset; Fila translates a position
    // first. The pointer stays good while later rows are added, because growing `bloques` moves
    // the owners of the arrays and not the arrays.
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
        // A block is added exactly when the next row would be its first: at g = 0, 16, 1040, 2064
        // and so on. A small result thus costs 16 rows of storage and not 1024.
        if (g == 0 || g == kPrimerBloque || (g > kPrimerBloque && (g - kPrimerBloque) % kBloque == 0)) {
            const std::size_t filas = g == 0 ? kPrimerBloque : kBloque;
            // At least one cell per row is allocated, so the block has an address even with no
            // fields.
            bloques.push_back(std::make_unique<Valor[]>(filas * std::max<std::size_t>(nc, 1)));
        }
        ++guardadas;
        orden.push_back(g);
        return Guardada(g);
    }
    // Removes the row at position r; the later rows move up one position.
    void QuitarFila(int r) {
        Valor* f = Fila(r);
        // The slot itself remains allocated until Vaciar, so clearing the cells is what releases
        // their memory now.
        for (std::size_t k = 0; k < nc; ++k) f[k] = Valor();   // frees its texts and blobs
        orden.erase(orden.begin() + r);
        rowids.erase(rowids.begin() + r);
    }
    // Pointers got from Fila or Guardada are dead after this. `nc` is left alone; Leer sets it
    // again before it stores rows.
    void Vaciar() {
        bloques.clear();
        orden.clear();
        rowids.clear();
        guardadas = 0;
    }
    // Callers that use `actual` as an index test this first: it rules out BOF (-1), EOF (N()), an
    // empty recordset and the moment after a delete.
    bool EnRegistro() const { return !recienBorrado && actual >= 0 && actual < N(); }
    // `diferida` is empty when no column is deferred, hence the size test.
    bool EsDiferida(std::size_t k) const { return k < diferida.size() && diferida[k]; }
    // The key value row r was read with (Null when rows are named by rowid alone).
    Valor ClaveLeida(int r) const { return kClave >= 0 ? Fila(r)[static_cast<std::size_t>(kClave)] : Valor(); }
    // The value of column k of the row at position r: a deferred one read
    // from the file.
    Valor DeFila(int r, std::size_t k) const {
        const Valor& v = Fila(r)[k];
        // A Null field is recorded as Null in the snapshot even when deferred, so it is answered
        // without going to the file.
        if (!EsDiferida(k) || EsNulo(v)) return v;
        return LeaDiferida(estado, tabla, origen[k], sqlDiferida[k], rowids[static_cast<std::size_t>(r)], sqlGuarda,
                           ClaveLeida(r));
    }
    // Snapshot cells of deferred columns just written (assigned in the
    // edit) turned into their marks.
    void MarqueDiferidas(Valor* fila) const {
        // Must run before Cancelar, which empties `asignado`. A deferred blob of 300 bytes just
        // written becomes the number 300, and a value of another type becomes -1. Unassigned cells
        // already hold a mark or Null and are skipped; treating a mark as a value would turn a
        // length into -1.
        for (std::size_t k = 0; k < diferida.size(); ++k) {
            if (!diferida[k] || EsNulo(fila[k]) || k >= asignado.size() || !asignado[k]) continue;
            fila[k] = fila[k].typeId() == QMetaType::QByteArray
                          ? Valor(static_cast<qlonglong>(fila[k].toByteArray().size()))
                          : Valor(qlonglong{-1});
        }
    }
    // A blob is read straight into the bytes handed out (the engine keeps
    // no copy of its own); anything else, a missing row or another kind of
    // table, through a query.  With a guard (`guarda`: the row by its rowid
    // ?1 and its key ?2), only while the row still holds `clave`: checked
    // inside the blob's own reading of the file.
    static Valor LeaDiferida(const std::shared_ptr<Estado>& e, const QString& tabla, const QString& columna,
                             const std::string& sql, sqlite3_int64 rowid, const std::string& guarda,
                             const Valor& clave) {
        // Null is the answer to each failure here: closed connection, vanished row, key that no
        // longer matches, or SQL that cannot be prepared. A caller cannot tell these from a Null
        // field.
        if (!e || !e->db) return Valor();
        e->NuevaConsulta();
        sqlite3_blob* blob = nullptr;
        // The 0 opens the blob for reading. A row that is gone or a cell holding a number makes
        // the open fail, and the query below takes over.
        if (sqlite3_blob_open(e->db, "main", tabla.toUtf8().constData(), columna.toUtf8().constData(), rowid, 0,
                              &blob) == SQLITE_OK) {
            // The key is tested after the blob is open because the open handle keeps a read
            // transaction: the row tested and the bytes read then belong to the same state of the
            // file.
            if (!guarda.empty() && !FilaConClave(e, guarda, rowid, clave)) {
                sqlite3_blob_close(blob);
                return Valor();
            }
            const int n = sqlite3_blob_bytes(blob);
            // A blob of no bytes becomes an empty but non-null array, which keeps it distinct from
            // a default-made QByteArray.
            QByteArray bytes = n > 0 ? QByteArray(n, Qt::Uninitialized) : QByteArray("");
            const bool leido = n <= 0 || sqlite3_blob_read(blob, bytes.data(), n, 0) == SQLITE_OK;
            sqlite3_blob_close(blob);
            // When the bytes could not be read, control falls through to the query for a second
            // try.
            if (leido) return Valor(bytes);
        } else if (blob) {
            sqlite3_blob_close(blob);
        }
        QString error;
        sqlite3_stmt* s = e->Preparar(sql, error);
        if (!s) return Valor();
        sqlite3_bind_int64(s, 1, rowid);
        // ?2 exists in `sql` exactly when there is a guard, since Leer adds both under the same
        // condition.
        if (!guarda.empty()) Enlazar(s, 2, clave);
        Valor v;
        // The value is taken before the reset, because the engine's column memory is no longer
        // valid after it. No row leaves `v` Null.
        if (sqlite3_step(s) == SQLITE_ROW) v = LeerColumna(s, 0);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return v;
    }
    // Whether the row `rowid` holds `clave` (`guarda` asks it).
    static bool FilaConClave(const std::shared_ptr<Estado>& e, const std::string& guarda, sqlite3_int64 rowid,
                             const Valor& clave) {
        // A guard that cannot be prepared counts as "no", so the value is withheld rather than
        // read from a row that was not checked.
        QString error;
        sqlite3_stmt* s = e->Preparar(guarda, error);
        if (!s) return false;
        sqlite3_bind_int64(s, 1, rowid);
        Enlazar(s, 2, clave);
        const bool hay = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return hay;
    }

    bool Leer(const std::shared_ptr<Estado>& e, const QString& fuenteTexto);
    bool Guardar();
    // Leaves `error` and `filaCambiada` untouched, so the reason for a failed save can still be
    // read after the edit is dropped.
    void Cancelar() {
        modo = Modo::Ninguno;
        buffer.clear();
        asignado.clear();
    }
    // Pending edits are stored before a move, as the desktop engine did.
    void GuardarPendiente() {
        // A save that succeeds closes the edit itself. One that fails loses the edit and the move
        // goes on; what remains is the text in UltimoError. Callers that must not lose an edit
        // call Update first and look at its result.
        if (modo != Modo::Ninguno && !Guardar()) Cancelar();
    }
};

namespace {

// A name for the rowid that no column of the table takes.
QString AliasRowid(sqlite3* db, const QString& tabla) {
    // A column with one of these names hides the row id, so names are compared in lower case: a
    // column "RowID" makes the result "_rowid_". A table without row ids still gets a name here;
    // Leer finds out when its query fails to prepare.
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
    // Empty for a view, an unknown name or a failed query. The schema's spelling is used in the
    // SQL built later, while the search ignores the case of ASCII letters.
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

// Asked after NombreTabla finds nothing: a view can be read but has no rowid to aim at, so it
// opens read-only.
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

// Shared by Guardar and Delete for a row that no longer has both its rowid and the key it was read
// with.
QString TextoFilaCambiada() {
    return QStringLiteral("El registro fue cambiado o eliminado por otro programa después de leerlo.");
}

bool EsNombreSimple(const QString& f) {
    // Four spellings pass as a single name: [Mis Tramos], "a""b" with doubled quotes, `x`, and a
    // bare word of letters, digits, _ or $. Unicode properties let a bare word hold letters such
    // as ñ. Text with bare spaces, such as SELECT * FROM t, fails and is taken as a query.
    static const QRegularExpression re(
        QStringLiteral("^(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|`[^`]+`|[\\w$]+)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(f).hasMatch();
}

}  // namespace

bool Recordset::Impl::Leer(const std::shared_ptr<Estado>& e, const QString& fuenteTexto) {
    // The state of the previous reading goes first, so a failure below leaves a closed recordset.
    // `fuente`, `diferidos` and `nombreClave` are what the caller asked for and stay, which lets
    // Requery read with the same settings.
    abierto = false;
    estado = e;
    campos.clear();
    indice.clear();
    origen.clear();
    tabla.clear();
    aliasRowid.clear();
    diferida.clear();
    sqlDiferida.clear();
    kClave = -1;
    campoClave.clear();
    sqlGuarda.clear();
    filaCambiada = false;
    Vaciar();
    nc = 0;
    sqlInsertar.clear();
    sqlActualizar.clear();
    actual = 0;
    recienBorrado = false;
    Cancelar();
    error.clear();

    sqlite3* db = estado ? estado->db : nullptr;
    // Tested before any engine call, since the helpers below use `db` without checking it.
    if (!db) { error = QStringLiteral("La conexión no está abierta"); return false; }
    estado->NuevaConsulta();

    const QString f = fuenteTexto.trimmed();
    QString consulta;              // text actually prepared
    QString tablaCandidata;        // one table, when the rowid can be read
    bool conRowid = false;
    // The fallback for when the engine refuses the text with the rowid added. It must list the
    // same fields in the same order.
    QString sinRowid;              // the same source without the rowid column
    QString desdeFrom;             // the source from its FROM on (one table)

    if (EsNombreSimple(f)) {
        const QString nombre = SinComillas(f);
        const QString real = NombreTabla(db, nombre);
        if (!real.isEmpty()) {
            tablaCandidata = real;
            aliasRowid = AliasRowid(db, real);
            sinRowid = QStringLiteral("SELECT * FROM ") + Citar(real);
            desdeFrom = QStringLiteral("FROM ") + Citar(real);
            if (!aliasRowid.isEmpty()) {
                // The rowid goes last, so visible fields keep the positions that SELECT * gives
                // them and the loops below can stop one column short.
                consulta = QStringLiteral("SELECT *, ") + aliasRowid + QStringLiteral(" FROM ") + Citar(real);
                conRowid = true;
            } else {
                consulta = sinRowid;
            }
        } else if (ExisteVista(db, nombre)) {
            // `conRowid` stays false, so no column gets an origin and the recordset is read-only.
            consulta = QStringLiteral("SELECT * FROM ") + Citar(nombre);
        } else {
            error = QStringLiteral("No existe la tabla: ") + nombre;
            return false;
        }
    } else {
        sinRowid = consulta = f;
        QString t;
        int pos = 0;
        // Finds the one table of a query and the place `pos` where its FROM starts. When that
        // fails, the query runs as written and is read-only.
        if (AnalizarTablaUnica(f, t, pos)) {
            const QString real = NombreTabla(db, t);
            if (!real.isEmpty()) {
                const QString alias = AliasRowid(db, real);
                if (!alias.isEmpty()) {
                    tablaCandidata = real;
                    aliasRowid = alias;
                    // With `pos` at FROM, "SELECT a FROM t WHERE b=1" becomes "SELECT a , rowid
                    // FROM t WHERE b=1". The part from FROM on is kept unchanged for the deferred
                    // reading.
                    consulta = f.left(pos) + QStringLiteral(", ") + alias + QLatin1Char(' ') + f.mid(pos);
                    desdeFrom = f.mid(pos);
                    conRowid = true;
                }
            }
        }
    }

    // Prepares one reading statement. On false, `*s` is null and `error` has the reason, so the
    // caller has nothing to finalize.
    auto preparar = [&](const QString& q, sqlite3_stmt** s) {
        const QByteArray u = q.toUtf8();
        const char* cola = nullptr;
        const int rc = sqlite3_prepare_v2(db, u.constData(), u.size(), s, &cola);
        // The engine reports success with no statement for a text that is empty or only a comment,
        // so the pointer is tested as well as the code.
        if (rc != SQLITE_OK || !*s) {
            error = rc != SQLITE_OK ? Mensaje(db, rc) : QStringLiteral("Consulta vacía");
            if (*s) sqlite3_finalize(*s);
            *s = nullptr;
            return false;
        }
        // `cola` points at what follows the first statement. "SELECT 1; " passes, while "SELECT 1;
        // SELECT 2" is refused instead of having its second part silently ignored.
        for (const char* p = cola; p && *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                error = QStringLiteral("Una sola consulta por recordset");
                sqlite3_finalize(*s);
                *s = nullptr;
                return false;
            }
        }
        // Leer steps the statement to its end, so one that writes is refused before its first
        // step.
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
        // The widened query can fail where the plain one is valid, as with a table without row
        // ids. The source is then read as given, and clearing the table name makes it read-only.
        // Without a rowid in the text there is nothing else to try.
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
        // The test keeps the first of two equal names; a plain insert would replace it with the
        // last.
        if (!indice.contains(clave)) indice.insert(clave, k);
        QString o;
        if (conRowid) {
            // The engine tells which table column a result comes from, or null for an expression.
            // In "SELECT a AS b, a*2 AS c", field b has origin a, and c has an empty origin and
            // cannot be assigned.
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
    // With no column traced to the table there is nothing to write, so the recordset is read-only
    // even though rowids were read.
    if (conRowid && algunaEscribible) tabla = tablaCandidata;
    // The column that names a row with its rowid.
    if (!tabla.isEmpty() && !nombreClave.isEmpty()) {
        // Compared with the table's own column name, so an alias in the query does not hide the
        // key. A key that the source does not select leaves kClave at -1, and rows are then named
        // by rowid alone.
        for (int col = 0; col < ncampos && kClave < 0; ++col) {
            if (origen[static_cast<std::size_t>(col)].compare(nombreClave, Qt::CaseInsensitive) == 0) {
                kClave = col;
                campoClave = origen[static_cast<std::size_t>(col)];
            }
        }
        if (kClave >= 0)
            sqlGuarda = (QStringLiteral("SELECT 1 FROM ") + Citar(tabla) + QStringLiteral(" WHERE ") + aliasRowid +
                         QStringLiteral("=?1 AND ") + Citar(campoClave) + QStringLiteral(" IS ?2"))
                            .toStdString();
    }

    // Deferred fields: the source read again with each of them replaced by
    // whether it is Null (the engine then leaves their bytes in the file).
    // Only for a source of the table's own fields, each one by its name.
    if (!diferidos.isEmpty() && !tabla.isEmpty() && !desdeFrom.isEmpty()) {
        // One computed column is enough to drop the deferral and read everything whole: the list
        // below is rebuilt from origin names and could not reproduce an expression.
        bool todas = true, alguna = false;
        for (int col = 0; col < ncampos; ++col) {
            if (origen[static_cast<std::size_t>(col)].isEmpty()) todas = false;
            else if (diferidos.contains(origen[static_cast<std::size_t>(col)].toLower())) alguna = true;
        }
        if (todas && alguna) {
            QString lista;
            std::vector<char> marcas(static_cast<std::size_t>(ncampos), 0);
            for (int col = 0; col < ncampos; ++col) {
                const QString& o = origen[static_cast<std::size_t>(col)];
                if (col > 0) lista += QStringLiteral(", ");
                if (diferidos.contains(o.toLower())) {
                    marcas[static_cast<std::size_t>(col)] = 1;
                    // Null, a blob's length (the engine tells it without
                    // reading the blob) or -1 for any other value.
                    lista += QStringLiteral("CASE typeof(") + Citar(o) + QStringLiteral(") WHEN 'null' THEN NULL WHEN 'blob' THEN length(") +
                             Citar(o) + QStringLiteral(") ELSE -1 END");
                } else {
                    lista += Citar(o);
                }
                // The alias keeps the field name the caller already has; without it a CASE column
                // would be named by its own text.
                lista += QStringLiteral(" AS ") + Citar(campos[col]);
            }
            sqlite3_stmt* otra = nullptr;
            // This second reading is optional. If it cannot be prepared, or gives another number
            // of columns, the first statement is still whole and is used, and the earlier error
            // text returns so that no failure is reported.
            const QString errorAntes = error;
            if (preparar(QStringLiteral("SELECT ") + lista + QStringLiteral(", ") + aliasRowid + QLatin1Char(' ') +
                             desdeFrom,
                         &otra) &&
                sqlite3_column_count(otra) == total) {
                // The first statement has not been stepped, so it can be dropped with no rows
                // lost.
                sqlite3_finalize(s);
                s = otra;
                diferida = std::move(marcas);
                // One text per column, empty for those not deferred. For a deferred Foto in table
                // T with key Id it reads: SELECT Foto FROM T WHERE rowid=?1 AND Id IS ?2, with the
                // names quoted by Citar.
                sqlDiferida.assign(diferida.size(), std::string());
                for (std::size_t k = 0; k < diferida.size(); ++k)
                    if (diferida[k])
                        sqlDiferida[k] = (QStringLiteral("SELECT ") + Citar(origen[k]) + QStringLiteral(" FROM ") +
                                          Citar(tabla) + QStringLiteral(" WHERE ") + aliasRowid +
                                          QStringLiteral("=?1") +
                                          (kClave >= 0 ? QStringLiteral(" AND ") + Citar(campoClave) + QStringLiteral(" IS ?2")
                                                       : QString()))
                                             .toStdString();
            } else {
                if (otra) sqlite3_finalize(otra);
                error = errorAntes;   // the plain reading stands
            }
        }
    }

    // Must be set before the first AgregarFila, which sizes blocks by it.
    nc = static_cast<std::size_t>(ncampos);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Valor* fila = AgregarFila();
        for (int col = 0; col < ncampos; ++col) fila[col] = LeerColumna(s, col);
        // The rowid sits at index `ncampos`, just past the visible fields. The push matches the
        // row AgregarFila added to `orden`.
        rowids.push_back(conRowid ? sqlite3_column_int64(s, ncampos) : 0);
    }
    // Reading can stop halfway, for instance on a busy or damaged file. The rows already stored
    // are thrown away so that a partial table is not taken for the whole one. The message is
    // fetched before finalize, while it still belongs to this failure.
    if (rc != SQLITE_DONE) {
        error = Mensaje(db, rc);
        sqlite3_finalize(s);
        Vaciar();
        campos.clear();
        indice.clear();
        origen.clear();
        tabla.clear();
        diferida.clear();
        sqlDiferida.clear();
        return false;
    }
    sqlite3_finalize(s);
    // An empty result is a success: `actual` is 0 and N() is 0, so Eof and Bof are both true.
    abierto = true;
    actual = 0;
    return true;
}

bool Recordset::Impl::Guardar() {
    filaCambiada = false;
    // Saving with no edit open succeeds and does nothing, so Update may be called freely.
    if (modo == Modo::Ninguno) return true;
    if (!estado || !estado->db) { error = QStringLiteral("La conexión no está abierta"); return false; }
    if (tabla.isEmpty()) { error = QStringLiteral("El recordset es de solo lectura"); return false; }

    // Built in ascending order, so the order in which fields were assigned does not matter:
    // assigning column 3 and then 1 gives {1, 3}, the same cache key as 1 and then 3.
    std::vector<int> cols;
    for (int k = 0; k < static_cast<int>(asignado.size()); ++k)
        if (asignado[static_cast<std::size_t>(k)]) cols.push_back(k);

    if (modo == Modo::Editando) {
        if (cols.empty()) { Cancelar(); return true; }
        if (!EnRegistro()) { error = QStringLiteral("No hay registro actual"); return false; }
        auto it = sqlActualizar.find(cols);
        // For columns {1, 3} and a key, the text is: UPDATE t SET c1=?1, c3=?2 WHERE rowid=?3 AND
        // k IS ?4. The binding below follows the same count, so the two must change together.
        if (it == sqlActualizar.end()) {
            QString sql = QStringLiteral("UPDATE ") + Citar(tabla) + QStringLiteral(" SET ");
            int p = 1;
            for (int k : cols) {
                if (p > 1) sql += QStringLiteral(", ");
                sql += Citar(origen[static_cast<std::size_t>(k)]) + QStringLiteral("=?") + QString::number(p++);
            }
            sql += QStringLiteral(" WHERE ") + aliasRowid + QStringLiteral("=?") + QString::number(p);
            if (kClave >= 0) sql += QStringLiteral(" AND ") + Citar(campoClave) + QStringLiteral(" IS ?") + QString::number(p + 1);
            it = sqlActualizar.emplace(cols, sql.toStdString()).first;
        }
        sqlite3_stmt* s = estado->Preparar(it->second, error);
        if (!s) return false;
        int p = 1;
        // SQLITE_STATIC makes the engine point at the buffer and not copy it. The bindings must
        // therefore be cleared before the buffer is moved from or emptied.
        for (int k : cols) Enlazar(s, p++, buffer[static_cast<std::size_t>(k)], SQLITE_STATIC);   // buffer outlives the step
        sqlite3_bind_int64(s, p, rowids[static_cast<std::size_t>(actual)]);
        // The key as it was read, not as it may have been edited. A change of the key itself works
        // because SET carries the new value and WHERE the old one.
        if (kClave >= 0) Enlazar(s, p + 1, ClaveLeida(actual));
        const int rc = sqlite3_step(s);
        const bool ok = rc == SQLITE_DONE;
        if (!ok) error = Mensaje(estado->db, rc);
        // Asked only after success, since a failed statement would leave the count of some earlier
        // one.
        const int cambios = ok ? sqlite3_changes(estado->db) : 0;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (!ok) return false;
        // The statement ran but matched no row. The edit stays open with its values, so the caller
        // can inspect it, try again or call CancelUpdate; a move tries once more and then drops
        // it.
        if (cambios == 0) {
            filaCambiada = true;
            error = kClave >= 0 ? TextoFilaCambiada() : QStringLiteral("No se encuentra el registro que se desea actualizar");
            return false;
        }
        // The snapshot changes only after the file did. The order matters: the row is filled, its
        // deferred cells become marks while `asignado` is still there, and then the edit is
        // closed.
        std::move(buffer.begin(), buffer.end(), Fila(actual));
        MarqueDiferidas(Fila(actual));
        Cancelar();
        return true;
    }

    // Agregando
    auto it = sqlInsertar.find(cols);
    // For columns {0, 2} this gives INSERT INTO t (c0, c2) VALUES (?1, ?2). Unassigned columns are
    // not named, so the table's own defaults apply to them in the file.
    if (it == sqlInsertar.end()) {
        QString sql = QStringLiteral("INSERT INTO ") + Citar(tabla);
        if (cols.empty()) {
            // An AddNew saved with nothing assigned still inserts a row, and SQL has no valid form
            // with an empty column list.
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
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
    for (int k : cols) Enlazar(s, p++, buffer[static_cast<std::size_t>(k)], SQLITE_STATIC);   // buffer outlives the step
    const int rc = sqlite3_step(s);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = Mensaje(estado->db, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // Returning before the snapshot is touched keeps it equal to the file, and the new row stays
    // open for another try.
    if (!ok) return false;
    Valor* nueva = AgregarFila();
    std::move(buffer.begin(), buffer.end(), nueva);
    MarqueDiferidas(nueva);
    // Read right after the insert, because the connection remembers just its last one. The push
    // also brings `rowids` level with `orden` again.
    rowids.push_back(sqlite3_last_insert_rowid(estado->db));
    // The new row becomes current at the end of the snapshot, whatever order the source query
    // asked for. A MoveNext from here reaches EOF.
    actual = N() - 1;
    recienBorrado = false;
    Cancelar();
    return true;
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
// The swap leaves the source with a fresh Impl, so `d` is not null afterwards and a moved-from
// recordset acts as a closed one.
Recordset::Recordset(Recordset&& o) noexcept : d(std::make_unique<Impl>()) { d.swap(o.d); }
Recordset& Recordset::operator=(Recordset&& o) noexcept {
    if (this != &o) {
        // Closing first drops any open edit without saving it. The closed Impl then goes to `o` in
        // the swap.
        Cerrar();
        d.swap(o.d);
    }
    return *this;
}

bool Recordset::Abrir(Conexion& conexion, const QString& fuente, const QStringList& diferidos,
                      const QString& campoClave) {
    Cerrar();
    d->fuente = fuente;
    d->diferidos.clear();
    // Stored in lower case because Leer compares them with lower-cased column names. Names that
    // match no column have no effect.
    for (const QString& c : diferidos) d->diferidos << c.toLower();
    d->nombreClave = campoClave;
    return d->Leer(conexion.d->estado, fuente);
}

void Recordset::Cerrar() {
    // An open edit is discarded, not saved. `error` and the settings given to Abrir stay;
    // releasing `estado` is what makes a later Requery refuse.
    d->Cancelar();
    d->abierto = false;
    d->campos.clear();
    d->indice.clear();
    d->origen.clear();
    d->tabla.clear();
    d->diferida.clear();
    d->sqlDiferida.clear();
    d->kClave = -1;
    d->campoClave.clear();
    d->sqlGuarda.clear();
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
    // Right after a delete, neither end is reported while rows remain, even if the last row was
    // deleted. A loop sees EOF after its MoveNext.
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
    // On an empty recordset 0 equals N(), so this is EOF and not a row.
    d->actual = 0;
}

void Recordset::MoveNext() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    // With five rows and position 2 deleted, old row 3 now sits at 2. Advancing would skip it, so
    // the first MoveNext just makes it current. The flag is tested after the pending save, which
    // clears it when it appends a row.
    if (d->recienBorrado) { d->recienBorrado = false; return; }
    if (d->actual < d->N()) ++d->actual;
}

void Recordset::MovePrevious() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    // This also serves after a delete: with position 2 removed, going to 1 is the row before it.
    // From EOF it lands on the last row, and from the first row on BOF (-1), where it stops.
    if (d->actual >= 0) --d->actual;
    if (d->actual >= d->N()) d->actual = d->N() - 1;
}

void Recordset::MoveLast() {
    if (!d->abierto) return;
    d->GuardarPendiente();
    d->recienBorrado = false;
    d->actual = d->N() > 0 ? d->N() - 1 : 0;
}

int Recordset::AbsolutePosition() const {
    // Positions count from 1, so 0 is free to mean no current row: BOF, EOF, empty, closed or just
    // deleted.
    if (!d->abierto || !d->EnRegistro()) return 0;
    return d->actual + 1;
}

void Recordset::SetAbsolutePosition(int posicion) {
    // An impossible position is ignored altogether: the current row stays and a pending edit is
    // not saved. The limit is tested before that save, so a row still being added is not counted.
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
    // An unknown name gives Null, the same as a Null field; TieneCampo or IndiceCampo tells them
    // apart.
    if (it == d->indice.constEnd()) return Valor();
    return Campo(it.value());
}

int Recordset::IndiceCampo(const QString& nombre) const {
    const auto it = d->indice.constFind(nombre.toLower());
    return it == d->indice.constEnd() ? -1 : it.value();
}

Valor Recordset::Campo(int indice) const {
    if (indice < 0 || indice >= d->campos.size()) return Valor();
    const std::size_t k = static_cast<std::size_t>(indice);
    if (d->modo != Impl::Modo::Ninguno) {
        // A deferred field not assigned in this edit: as the file holds it.
        if (d->modo == Impl::Modo::Editando && d->EsDiferida(k) && !d->asignado[k] && d->EnRegistro())
            return d->DeFila(d->actual, k);
        // While an edit is open its values are the ones seen, including those not yet saved.
        // During an AddNew, fields not assigned read as Null.
        return d->buffer[k];
    }
    if (!d->EnRegistro()) return Valor();
    return d->DeFila(d->actual, k);
}

bool Recordset::CampoNulo(int indice) const {
    if (indice < 0 || indice >= d->campos.size()) return true;
    const std::size_t k = static_cast<std::size_t>(indice);
    // The buffer answers for fields it holds as real values. For a deferred field not assigned in
    // an edit, the snapshot mark below is enough, so this does not read the file.
    if (d->modo != Impl::Modo::Ninguno && (d->modo != Impl::Modo::Editando || !d->EsDiferida(k) || d->asignado[k]))
        return EsNulo(d->buffer[k]);
    if (!d->EnRegistro()) return true;
    return EsNulo(d->Fila(d->actual)[k]);
}

std::function<Valor()> Recordset::LectorCampo(int posicion, int indice) const {
    // Works by position and neither moves the current row nor sees an open edit. A bad position or
    // index gives a reader that returns Null, so the result can be called without a test.
    if (!d->abierto || posicion < 1 || posicion > d->N() || indice < 0 || indice >= d->campos.size())
        return [] { return Valor(); };
    const std::size_t k = static_cast<std::size_t>(indice);
    const int r = posicion - 1;
    // A value already in memory is copied into the reader, which then keeps giving it whatever is
    // written later.
    if (!d->EsDiferida(k) || EsNulo(d->Fila(r)[k])) return [v = d->Fila(r)[k]] { return v; };
    // All that is needed is captured by value, so the reader works after the recordset moves,
    // closes or dies. The file is read at each call, and with a guard a row whose key has changed
    // since gives Null.
    return [e = d->estado, t = d->tabla, o = d->origen[k], sql = d->sqlDiferida[k],
            rowid = d->rowids[static_cast<std::size_t>(r)], guarda = d->sqlGuarda, clave = d->ClaveLeida(r)] {
        return Impl::LeaDiferida(e, t, o, sql, rowid, guarda, clave);
    };
}

qint64 Recordset::LargoCampo(int indice) const {
    // Refused during an edit, because the snapshot cell may no longer describe the value in the
    // buffer.
    if (indice < 0 || indice >= d->campos.size() || !d->EnRegistro() || d->modo != Impl::Modo::Ninguno) return -1;
    const std::size_t k = static_cast<std::size_t>(indice);
    const Valor& v = d->Fila(d->actual)[k];
    if (EsNulo(v)) return -1;
    // The mark is already the answer: a blob's length, or -1 for a value of another type.
    if (d->EsDiferida(k)) return v.toLongLong();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : -1;
}

QByteArray Recordset::InicioCampo(int posicion, int indice, int bytes, qint64* largo) const {
    // Set first, so that each early return leaves -1: no length known.
    if (largo) *largo = -1;
    if (!d->abierto || posicion < 1 || posicion > d->N() || indice < 0 || indice >= d->campos.size() || bytes < 0)
        return {};
    const std::size_t k = static_cast<std::size_t>(indice);
    const int r = posicion - 1;
    const Valor& v = d->Fila(r)[k];
    if (EsNulo(v)) return {};
    if (!d->EsDiferida(k)) {
        if (v.typeId() != QMetaType::QByteArray) return {};
        const QByteArray b = v.toByteArray();
        if (largo) *largo = b.size();
        return b.left(bytes);
    }
    // This relies on the mark and avoids opening a value that has no bytes to give.
    if (v.toLongLong() < 0) return {};   // the mark of a value that is not a blob
    const std::shared_ptr<Estado>& e = d->estado;
    if (!e || !e->db) return {};
    e->NuevaConsulta();
    const sqlite3_int64 rowid = d->rowids[static_cast<std::size_t>(r)];
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(e->db, "main", d->tabla.toUtf8().constData(), d->origen[k].toUtf8().constData(), rowid, 0,
                          &blob) != SQLITE_OK) {
        if (blob) sqlite3_blob_close(blob);
        return {};
    }
    QByteArray b;
    // As in LeaDiferida, the key is checked while the blob is open. If it does not match, the
    // result is empty and `largo` keeps its -1, which tells this case from an empty blob.
    if (d->sqlGuarda.empty() || Impl::FilaConClave(e, d->sqlGuarda, rowid, d->ClaveLeida(r))) {
        const int n = sqlite3_blob_bytes(blob);
        // For a blob of 5000 bytes and a request of 64, 64 are read and `largo` gets 5000; for one
        // of 10 bytes, 10 are read. Asking beyond the end would make the engine fail the read.
        b = QByteArray(qMin(n, bytes), Qt::Uninitialized);
        if (sqlite3_blob_read(blob, b.data(), static_cast<int>(b.size()), 0) != SQLITE_OK) b.clear();
        else if (largo) *largo = n;
    }
    sqlite3_blob_close(blob);
    return b;
}

qint64 Recordset::LargoCampo(int posicion, int indice) const {
    if (!d->abierto || posicion < 1 || posicion > d->N() || indice < 0 || indice >= d->campos.size()) return -1;
    const std::size_t k = static_cast<std::size_t>(indice);
    const Valor& v = d->Fila(posicion - 1)[k];
    if (EsNulo(v)) return -1;
    // Unlike the overload for the current row, this one separates the cases: -1 is Null or a bad
    // position, -2 a value that is not a blob. The stored mark -1 must be translated so that the
    // two do not mix.
    if (d->EsDiferida(k)) return v.toLongLong() < 0 ? -2 : v.toLongLong();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : -2;
}

qint64 Recordset::IdFila(int posicion) const {
    // 0 stands for no row id here: a read-only source, a closed recordset or a position out of
    // range.
    if (!d->abierto || posicion < 1 || posicion > d->N() || d->tabla.isEmpty()) return 0;
    return d->rowids[static_cast<std::size_t>(posicion - 1)];
}

QString Recordset::Tabla() const { return d->tabla; }
QString Recordset::CampoClave() const { return d->campoClave; }
Valor Recordset::ClaveLeida(int posicion) const {
    if (!d->abierto || posicion < 1 || posicion > d->N()) return Valor();
    return d->ClaveLeida(posicion - 1);
}
bool Recordset::FilaCambiada() const { return d->filaCambiada; }
QString Recordset::Archivo() const {
    if (!d->estado || !d->estado->db) return QString();
    // The engine gives an empty name for a database held in memory.
    const char* f = sqlite3_db_filename(d->estado->db, "main");
    return f ? QString::fromUtf8(f) : QString();
}

bool Recordset::AsignarCampo(const QString& nombre, const Valor& valor) {
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    const auto it = d->indice.constFind(nombre.toLower());
    if (it == d->indice.constEnd()) {
        d->error = QStringLiteral("No existe el campo: ") + nombre;
        return false;
    }
    const std::size_t k = static_cast<std::size_t>(it.value());
    // Stops computed columns and read-only sources before an edit is opened, so Guardar can count
    // on an origin name for each assigned column.
    if (d->tabla.isEmpty() || d->origen[k].isEmpty()) {
        d->error = QStringLiteral("El campo no se puede modificar: ") + nombre;
        return false;
    }
    if (d->modo == Impl::Modo::Ninguno) {
        // After AddNew the mode is no longer Ninguno, so a current row is needed only to begin an
        // edit.
        if (!d->EnRegistro()) { d->error = QStringLiteral("No hay registro actual"); return false; }
        d->modo = Impl::Modo::Editando;
        // The whole row is copied, with marks standing for deferred values, because Guardar later
        // moves the whole buffer back over it. `asignado` keeps those marks out of the file.
        d->buffer.assign(d->Fila(d->actual), d->Fila(d->actual) + d->nc);
        d->asignado.assign(d->buffer.size(), 0);
    }
    // The value waits here; neither the file nor the snapshot changes before Guardar.
    d->buffer[k] = valor;
    d->asignado[k] = 1;
    return true;
}

void Recordset::AddNew() {
    if (!d->abierto) return;
    // A row still being added or edited is saved first, so two AddNew calls in a row store the
    // first one. If that save fails, its values are lost.
    d->GuardarPendiente();
    d->modo = Impl::Modo::Agregando;
    d->buffer.assign(static_cast<std::size_t>(d->campos.size()), Valor());
    d->asignado.assign(static_cast<std::size_t>(d->campos.size()), 0);
}

bool Recordset::Update() {
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    // After a false result the edit is still open, unlike after a move.
    return d->Guardar();
}

void Recordset::CancelUpdate() { d->Cancelar(); }

bool Recordset::Delete() {
    d->filaCambiada = false;
    if (!d->abierto) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    // The row being added is not in the file yet, so deleting it means dropping the edit. The row
    // that was current before AddNew stays current.
    if (d->modo == Impl::Modo::Agregando) { d->Cancelar(); return true; }
    // An open edit of the current row is dropped unsaved, since the row itself is about to go.
    d->Cancelar();
    if (!d->EnRegistro()) { d->error = QStringLiteral("No hay registro actual"); return false; }
    if (d->tabla.isEmpty()) { d->error = QStringLiteral("El recordset es de solo lectura"); return false; }
    if (!d->estado || !d->estado->db) { d->error = QStringLiteral("La conexión no está abierta"); return false; }
    const bool guarda = d->kClave >= 0;
    const std::string sql =
        (QStringLiteral("DELETE FROM ") + Citar(d->tabla) + QStringLiteral(" WHERE ") + d->aliasRowid +
         QStringLiteral("=?1") + (guarda ? QStringLiteral(" AND ") + Citar(d->campoClave) + QStringLiteral(" IS ?2") : QString()))
            .toStdString();
    sqlite3_stmt* s = d->estado->Preparar(sql, d->error);
    if (!s) return false;
    sqlite3_bind_int64(s, 1, d->rowids[static_cast<std::size_t>(d->actual)]);
    // The key comes from the snapshot, so the row is deleted only if it still holds what was read.
    if (guarda) Enlazar(s, 2, d->ClaveLeida(d->actual));
    const int rc = sqlite3_step(s);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) d->error = Mensaje(d->estado->db, rc);
    // A count of 0 matters only with a key. Without one, a row already gone from the file counts
    // as deleted and simply leaves the snapshot too.
    const int borradas = ok ? sqlite3_changes(d->estado->db) : 0;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!ok) return false;
    // A row named by its key that no longer holds it is left alone.
    if (guarda && borradas == 0) {
        d->filaCambiada = true;
        d->error = TextoFilaCambiada();
        return false;
    }
    const auto pos = static_cast<std::size_t>(d->actual);
    d->QuitarFila(static_cast<int>(pos));
    // `actual` is left as it is and now points at the following row, or equals N() if the last row
    // was deleted. The flag makes MoveNext take that into account.
    d->recienBorrado = true;
    return true;
}

bool Recordset::Requery() {
    if (!d->estado) { d->error = QStringLiteral("El recordset no está abierto"); return false; }
    d->GuardarPendiente();
    // Cerrar releases `estado`, so a copy must hold the connection across it.
    const std::shared_ptr<Estado> e = d->estado;
    const QString f = d->fuente;
    Cerrar();
    d->fuente = f;
    // Deferred fields and the key name were not cleared by Cerrar and apply again. On success the
    // first row is current, not the one that was current before, and later changes in the file are
    // now seen.
    return d->Leer(e, f);
}

QString Recordset::UltimoError() const { return d->error; }

}  // namespace orv
