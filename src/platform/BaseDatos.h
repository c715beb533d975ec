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
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;

namespace orv {

// A field value.  A null QVariant (QVariant()) is Null.  Integers come back
// as qlonglong, reals as double, text as QString and blobs as QByteArray.
using Valor = QVariant;

inline bool EsNulo(const Valor& v) { return v.isNull() || !v.isValid(); }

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
    bool Abrir(const QString& ruta);
    void Cerrar();
    bool EstaAbierta() const;
    QString Ruta() const;

    // Runs one statement of the system's SQL texts.  Understands the older
    // desktop-database forms "DELETE * FROM T" and
    // "INSERT INTO T SELECT * FROM T IN 'file'" (the file path is bound).
    // Returns false (and keeps the message in UltimoError) on failure.
    bool Ejecutar(const QString& sql);
    // Runs a statement with positional parameters ?1, ?2, ... bound to values.
    bool Ejecutar(const QString& sql, const std::vector<Valor>& parametros);

    bool IniciarTransaccion();
    bool ConfirmarTransaccion();
    void DeshacerTransaccion();
    bool EnTransaccion() const;

    bool ExisteTabla(const QString& tabla) const;
    QString UltimoError() const;
    // The engine's result code of the last failure (SQLITE_CANTOPEN when the
    // file is missing), 0 after a success.
    int UltimoCodigo() const;
    sqlite3* Manejador() const;

private:
    friend class Recordset;   // recordsets share the connection's handle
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
    bool Abrir(Conexion& conexion, const QString& fuente);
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

}  // namespace orv
