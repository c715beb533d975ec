// BaseDatos.h — connections and recordsets over SQLite 3.
//
// Every database file of the program (projects .plm, networks .acu, the
// catalogue, the work databases, templates .orv) is an SQLite file reached
// through these two classes.  They keep the behaviour the screens rely on:
//
//  * Conexion: opened on a file path, defensively (SQLITE_DBCONFIG_DEFENSIVE,
//    trusted_schema off).  A path that is not a database leaves a connection
//    that is not open; nothing throws.
//  * Recordset: a client-side static snapshot of a table name or a SELECT
//    text, with a current record, EOF/BOF, record count and absolute position;
//    fields read and written by name, with Null.  AddNew / Update / Delete
//    write to the file at once with bound parameters.  A source that does not
//    exist leaves a recordset that is not open.
//
// No SQL text is ever built by pasting user or file text into it: values are
// bound, identifiers are taken only from the snapshot's own columns.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

// A field value.  A null QVariant (QVariant()) is Null.  Integers come back
// as qlonglong, reals as double, text as QString and blobs as QByteArray.
using Valor = QVariant;

inline bool EsNulo(const Valor& v) { return v.isNull() || !v.isValid(); }

// "name" with inner quotes doubled: the only way a table's or a column's
// name enters SQL text.
inline QString Citar(const QString& identificador) {
    QString s = identificador;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The user's reason for a failure of the database engine, all in Spanish:
// the reason of its result code (read-only file, not a database, disk
// full, locked, damaged, ...) and, on a line "Detalle: ...", what the
// engine's text, its extended code and the system's error it met
// (`errorSistema`, an errno value) add to it (Textos.h).
QString MotivoBaseDatos(int codigo, const QString& textoMotor, int errorSistema = 0);

// Why the file `ruta` cannot be opened as a database before the engine
// sees it, or empty when it names a regular file (a link to one counts):
// "No se encuentra el archivo: <ruta>" when nothing is there, and that it
// is not a regular file when it names a folder, a device, a pipe or a
// socket (the engine would read a device without end or wait on a pipe).
QString ArchivoNoRegular(const QString& ruta);

// A failure that says nothing of what the file holds: it could not be
// reached (missing, locked by another program, no permission, a read
// error, no memory).  A file refused for one of these is not "not a
// project" or "not a network".
bool FalloDeAcceso(int codigo);

class Conexion {
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    Conexion(Conexion&&) noexcept;
    Conexion& operator=(Conexion&&) noexcept;

    // Opens the file (closing what was open).  Returns false and leaves the
    // connection not open when the file is missing or is not a database.
    // A file protected against writing (ProtegidoContraEscritura) is opened
    // for reading only: every write through the connection then fails.
    bool Abrir(const QString& ruta);
    void Cerrar();
    bool EstaAbierta() const;
    QString Ruta() const;
    // A number of each opening of a connection, the same for as long as it
    // stays open and never given to another opening in the run (0 when not
    // open): whether the connection is still the one opened earlier.
    std::uint64_t Apertura() const;

    // Runs one statement of the system's SQL texts.  Understands the older
    // desktop-database forms "DELETE * FROM T" and
    // "INSERT INTO T SELECT * FROM T IN 'file'" (the file path is bound).
    // A text holding more than one statement is refused and nothing runs.
    // Returns false (and keeps the message in UltimoError) on failure.
    bool Ejecutar(const QString& sql);
    // Runs a statement with positional parameters ?1, ?2, ... bound to values.
    bool Ejecutar(const QString& sql, const std::vector<Valor>& parametros);
    // Rows the last INSERT, UPDATE or DELETE that ran on the connection wrote
    // (0 when it matched none).
    long long FilasCambiadas() const;

    bool IniciarTransaccion();
    bool ConfirmarTransaccion();
    void DeshacerTransaccion();
    bool EnTransaccion() const;

    bool ExisteTabla(const QString& tabla) const;

    // A file from someone else is read only through real tables: false, with
    // the Spanish reason, when one of the named tables (any name of the file
    // when the list is empty) is a view or carries a trigger.  `esquema`: the
    // name under which the file is attached to the connection (the program's
    // own name, never a file's), the connection's own file when empty.
    bool SoloTablasPropias(const QStringList& tablas, QString* motivo = nullptr, const QString& esquema = {});

    // Work allowed to one statement, in virtual-machine instructions; past it
    // the statement is interrupted (SQLITE_INTERRUPT) so no file can hang the
    // program.  Every connection starts with a generous budget; 0 restores it.
    void LimitarPasos(long long instrucciones);
    // While set, `latido` hears every few thousand instructions how many a
    // statement has run so far (from 0 at each statement), so that a long
    // statement can show that it moves; an empty function stops it.
    void AlTrabajar(std::function<void(long long instrucciones)> latido);
    // Copies the rows `filas` of `fuente` (a table of the connection's file
    // or of a file attached to it, "esquema.Tabla"), in that order, into
    // `tabla` of the connection's own file, by one INSERT ... SELECT as the
    // engine's own copies them: the engine keeps the buffers of one large
    // picture for the next, and nothing in the statement can stop it
    // halfway, so it keeps no second copy of the pages it writes over.
    // `columnas` are the columns written and `valores` the expression of
    // each, over the source row `p` and the row's mark `f.marca` (1 or 0),
    // calling no SQL function (one that might fail makes the engine keep
    // that second copy).
    // Names and expressions are the program's own, never a user's or a
    // file's text; the rowids go bound.  `alCopiar` hears, once each row is
    // in, how many are in so far (1, 2, ...); it must not use the connection.
    // An exception from it stops the statement and reaches the caller.
    // False, with the engine's reason, when the copy failed.
    struct FilaCopia {
        long long fila = 0;   // the row's rowid in `fuente`
        bool marca = true;
    };
    bool CopieFilas(const QString& fuente, const std::vector<FilaCopia>& filas, const QString& tabla,
                    const QStringList& columnas, const QStringList& valores,
                    const std::function<void(std::size_t copiadas)>& alCopiar);
    // The first `bytes` bytes of the blob in field `campo` of row `fila` of
    // `tabla` in the file attached as `esquema` ("main": the connection's
    // own), read without the rest, and its whole length in `largo`; empty
    // with `largo` -1 when the row is missing or the value is no blob.
    // Read inside the connection's transaction when one is open.
    QByteArray InicioBlob(const QString& esquema, const QString& tabla, const QString& campo, qint64 fila,
                          int bytes, qint64* largo = nullptr);
    // The blob in field `campo` of row `fila` of `tabla` in the file
    // attached as `esquema`, read a piece at a time: `lea` is given its
    // length and a reader of `n` bytes at offset `desde` (false when they
    // cannot be read), valid while `lea` runs; the blob is held open
    // meanwhile, so each piece costs no walk from its start.  False, with
    // `lea` never called, when the row is missing or the value is no blob.
    bool LeaBlobPorTramos(const QString& esquema, const QString& tabla, const QString& campo, qint64 fila,
                          const std::function<void(qint64 largo,
                                                   const std::function<bool(qint64 desde, qint64 n, char* destino)>& leer)>& lea);
    QString UltimoError() const;
    // The engine's result code of the last failure (SQLITE_CANTOPEN when the
    // file is missing), 0 after a success.
    int UltimoCodigo() const;
    sqlite3* Manejador() const;

private:
    friend class Recordset;   // recordsets and statements share the connection's handle
    friend class Sentencia;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // Opens a snapshot of a table name or a SELECT text through the
    // connection.  Positioned on the first record when there is one.
    // `diferidos`: fields of the one table read whose values stay in the
    // file (large pictures): the snapshot only knows whether each is Null,
    // and Campo reads the value from the file each time it is asked for.
    // A source that is not one table's plain fields reads them all.
    // `campoClave`: a field that names each row together with its rowid:
    // Update, Delete and the reading of a deferred field act on a row only
    // while it still holds the value of that field read here (another
    // program may have deleted the record and given its rowid to a new
    // one); a row that no longer holds it is left alone (FilaCambiada) and
    // a deferred field of it reads Null.
    bool Abrir(Conexion& conexion, const QString& fuente, const QStringList& diferidos = {},
               const QString& campoClave = {});
    void Cerrar();
    bool EstaAbierto() const;

    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // 1-based position of the current record; 0 when on EOF/BOF.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int posicion);

    QStringList Campos() const;
    bool TieneCampo(const QString& nombre) const;   // case-insensitive
    Valor Campo(const QString& nombre) const;       // Null when unknown
    // Column number of a field (0-based, case-insensitive), -1 when unknown;
    // with Campo(int) it spares the name look-up inside long loops.
    int IndiceCampo(const QString& nombre) const;
    Valor Campo(int indice) const;                  // Null when out of range
    // Whether a field of the current record is Null, without reading a
    // deferred one from the file.
    bool CampoNulo(int indice) const;
    // A reader of one field of the record at `posicion` (1-based) that
    // stays sound whatever the recordset does afterwards (moves, edits,
    // saves, deletes, closes): a deferred field is read from the file by
    // its row each time it is called (Null once the row or the connection
    // is gone); any other field gives the value it holds now.
    std::function<Valor()> LectorCampo(int posicion, int indice) const;
    // The length in bytes of a blob field of the current record, known
    // without reading a deferred one from the file; -1 for Null or a value
    // that is not a blob.
    qint64 LargoCampo(int indice) const;
    // The same for the record at `posicion`, without moving to it; -2 when
    // the field is not Null but is no blob (-1: Null).
    qint64 LargoCampo(int posicion, int indice) const;
    // The first `bytes` bytes of a blob field of the record at `posicion`,
    // and its whole length in `largo` (-1 when it is Null, not a blob or its
    // row no longer holds its key): a deferred field's read from the file
    // without reading the rest.
    QByteArray InicioCampo(int posicion, int indice, int bytes, qint64* largo = nullptr) const;
    // Where the record at `posicion` lies: the rowid in the table read (0
    // when the source is not one table) and the value of the field that
    // names it with its rowid (Null without one), as read.
    qint64 IdFila(int posicion) const;
    Valor ClaveLeida(int posicion) const;
    QString Tabla() const;         // the one table written, empty when read-only
    QString CampoClave() const;    // the field naming the rows, empty without one
    QString Archivo() const;       // the file of the connection read
    // True when the last Update or Delete failed because its row no longer
    // holds what was read: changed or deleted by another program.
    bool FilaCambiada() const;
    // Sets a field of the current record (or of the record being added).
    // Returns false for an unknown column.
    bool AsignarCampo(const QString& nombre, const Valor& valor);

    void AddNew();
    // Stores the record being added or edited into the file.
    bool Update();
    void CancelUpdate();
    // Deletes the current record from the file and from the snapshot.
    bool Delete();
    // Reads the source again; positioned on the first record.
    bool Requery();

    QString UltimoError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One prepared statement with positional parameters ?1, ?2, ..., for the
// long loops of the file readers and writers: values are bound, the
// statement runs again and again without being prepared anew, and a query is
// read forward row by row without a snapshot.  It stays usable while its
// connection is open; after the connection closes it fails.
class Sentencia {
public:
    Sentencia();
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    Sentencia(Sentencia&&) noexcept;
    Sentencia& operator=(Sentencia&&) noexcept;

    // Prepares one statement through the connection (what was prepared
    // before is released).  Returns false, with the reason in UltimoError,
    // for an error or a connection that is not open.
    bool Preparar(Conexion& conexion, const QString& sql);
    bool EstaPreparada() const;
    void Liberar();

    // Values of the parameters (1-based); they stay bound until changed.
    void Enlazar(int parametro, const Valor& valor);
    void EnlazarEntero(int parametro, std::int64_t valor);
    void EnlazarReal(int parametro, double valor);
    void EnlazarTexto(int parametro, const QString& valor);
    void EnlazarNulo(int parametro);

    // Runs the statement to its end (a write) and leaves it ready to run
    // again.  Returns false with the reason in UltimoError.
    bool Ejecutar();

    // Steps a query: true while positioned on a row; false at the end or on
    // an error (then UltimoError is not empty).  At the end the statement is
    // ready to run again.
    bool Siguiente();
    // Back to before the first row, keeping the bound values.
    void Reiniciar();

    int Columnas() const;
    QString NombreColumna(int columna) const;
    int IndiceColumna(const QString& nombre) const;   // case-insensitive, -1 when unknown
    // Fields of the current row (0-based); out of range gives Null.
    Valor Columna(int columna) const;
    bool EsNula(int columna) const;
    bool EsTexto(int columna) const;   // the field holds text (not a number, blob or Null)
    bool EsBinario(int columna) const; // the field holds bytes (a blob)
    bool EsNumero(int columna) const;  // the field holds an integer or a real
    // The same, with the number in `valor` when it is one (as Real reads
    // it): one look at the cell for the loops that read a number column.
    bool EsNumero(int columna, double& valor) const;
    // The field as a double: a number as it is, anything else as the engine
    // converts it (Null: 0).  With EsNumero it reads a number cell without
    // making a Valor of it.
    double Real(int columna) const;
    // The field's bytes as UTF-8 text, valid until the next step.
    QByteArrayView Utf8(int columna) const;

    QString UltimoError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};


// Many rows written into one table through multi-row INSERTs of up to
// `kFilasPorLote` rows: the engine's work per statement (cursors opened and
// closed, the end of the table sought, the statement reset) is paid once per
// batch instead of once per row.  The caller says beforehand how many rows
// follow, so the last, shorter batch gets a statement of its own size and no
// value is ever copied aside.  Rows reach the table in the order given.
//
//   InsercionLotes ins;
//   ins.Preparar(c, "T", {"A", "B"}, filas);
//   for (...) { if (!ins.Fila()) ...; ins.Entero(a); ins.Texto(b); }
//   if (!ins.Terminar()) ...;
class InsercionLotes {
public:
    static constexpr int kFilasPorLote = 100;

    InsercionLotes();
    ~InsercionLotes();
    InsercionLotes(const InsercionLotes&) = delete;
    InsercionLotes& operator=(const InsercionLotes&) = delete;

    // Table and column names are the program's own (they are quoted, never
    // taken from a file or the user).
    bool Preparar(Conexion& conexion, const QString& tabla, const QStringList& campos, int filas);
    // Starts the next row (writing the previous batch when it is full); its
    // values follow in column order.  False after any failure.
    bool Fila();
    void Entero(std::int64_t valor);
    void Real(double valor);
    void Texto(const QString& valor);
    void Nulo();
    // Writes the last batch; false when a write failed or the number of
    // rows given differs from the one announced.
    bool Terminar();
    QString UltimoError() const;

private:
    bool PrepararLote(int filas);
    bool Escribir();
    int Siguiente();

    Conexion* conexion_ = nullptr;
    QString encabezado_;      // "INSERT INTO T (A, B) VALUES "
    QString fila_;            // "(?, ?)"
    int campos_ = 0;
    int total_ = 0;           // rows announced
    int escritas_ = 0;        // rows written
    int enLote_ = 0;          // rows of the current batch given so far
    int filasLote_ = 0;       // rows of the statement in `actual_`
    int columna_ = 0;         // values of the current row given so far
    Sentencia lleno_;         // statement of a full batch
    Sentencia ultimo_;        // statement of the shorter last batch
    Sentencia* actual_ = nullptr;
    QString error_;
};

}  // namespace orv
