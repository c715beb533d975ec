// GeneralADO.cpp — the database helpers every part of the program uses.
#include "GeneralADO.h"

#include "platform/ArchivosTemporales.h"
#include "platform/DecodificacionImagen.h"
#include "platform/Formatos.h"
#include "platform/HuellaArchivo.h"
#include "platform/Textos.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtGlobal>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace orv {

// Holds the program's shared database state and works on open recordsets and SQLite files through
// it. A search parses its criterion text into a typed value, then tests records one by one against
// it and records the outcome in the shared state. Compaction opens the source, has SQLite write a
// whole copy into a temporary file, and puts that file at the destination only once the copy has
// succeeded. Pictures pass between the Foto field and an image as encoded bytes. The overloads
// without a state argument use the single instance built on first use.
EstadoBasesDatos& BasesDatos() {
    static EstadoBasesDatos e;
    return e;
}

void AbrirBase(Conexion& conexion, const QString& ruta) {
    conexion.Abrir(ruta);   // closes what was open; failure leaves it not open
}

void AbrirTabla(Conexion& conexion, Recordset& tabla, const QString& fuente) {
    tabla.Abrir(conexion, fuente);   // positioned on the first record when there is one
}

// ----------------------------- BuscarRegistro ------------------------------

namespace {

// A parsed criterion. tipo says which of the value fields below counts; the others keep their
// defaults.
struct Criterio {
    enum Tipo { Numero, Texto, Fecha, Nulo } tipo = Nulo;
    QString columna;
    double numero = 0.0;
    // Set when numero is whole and small enough to convert exactly, so valorEntero can be compared
    // with an integer field without going through double.
    bool entero = false;
    qlonglong valorEntero = 0;
    QString texto;
    QDate fecha;
};

bool LeerNumeroC(const QString& t, double& v) {
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    const QString s = t.trimmed();
    if (!re.match(s).hasMatch()) return false;
    bool ok = false;
    const double x = s.toDouble(&ok);   // C locale: '.' is the decimal point
    if (!ok || !std::isfinite(x)) return false;
    v = x;
    return true;
}

// Splits the criterion into column and value, then picks the type by the value's form: quotes, #
// signs, the word Null, and last a number. On failure error is set and c may be partly filled, so
// the caller must not use it.
bool AnalizarCriterio(const QString& criterio, Criterio& c, QString& error) {
    // The column is either bracketed, and may then hold spaces, or a run of word characters,
    // accented letters included. "[Mi Campo] = 'a=b' " gives column "Mi Campo" and value "'a=b'":
    // later equals signs stay in the value, and spaces around it are dropped. The dot matches line
    // breaks so that a quoted text may contain them.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\[[^\\]]+\\]|[\\w$]+)\\s*=\\s*(.*?)\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(criterio);
    if (!m.hasMatch()) {
        error = QStringLiteral("Criterio de búsqueda no válido: ") + criterio;
        return false;
    }
    QString col = m.captured(1);
    if (col.startsWith(QLatin1Char('['))) col = col.mid(1, col.size() - 2);
    c.columna = col;
    const QString v = m.captured(2);
    if (v.isEmpty()) {
        error = QStringLiteral("Falta el valor del criterio: ") + criterio;
        return false;
    }
    const QChar q = v.front();
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if ((q == QLatin1Char('\'') || q == QLatin1Char('"')) && v.size() >= 2 && v.back() == q) {
        const QString dentro = v.mid(1, v.size() - 2);
        // a lone quote inside (not doubled) makes the criterion malformed
        QString t;
        // Doubled quotes collapse to one: 'D''Arco' is read as D'Arco. A quote of the other kind
        // needs no doubling.
        for (int i = 0; i < dentro.size(); ++i) {
            if (dentro[i] == q) {
                if (i + 1 < dentro.size() && dentro[i + 1] == q) {
                    t += q;
                    ++i;
                    continue;
                }
                error = QStringLiteral("Criterio de búsqueda no válido: ") + criterio;
                return false;
            }
            t += dentro[i];
        }
        c.tipo = Criterio::Texto;
        c.texto = t;
        return true;
    }
    if (q == QLatin1Char('#') && v.size() >= 2 && v.back() == QLatin1Char('#')) {
        const QDate f = LeerFecha(v.mid(1, v.size() - 2));
        if (!f.isValid()) {
            error = QStringLiteral("Fecha no válida en el criterio: ") + criterio;
            return false;
        }
        c.tipo = Criterio::Fecha;
        c.fecha = f;
        return true;
    }
    // Only the bare word arrives here; 'Null' in quotes was already taken as text above.
    if (v.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
        c.tipo = Criterio::Nulo;
        return true;
    }
    double x = 0.0;
    if (LeerNumeroC(v, x)) {
        c.tipo = Criterio::Numero;
        c.numero = x;
        // The bound lies below 2^53 (about 9.007e15), where a double still holds every whole
        // number exactly, so the cast loses nothing. "12" and "12.0" both give valorEntero 12.
        if (x == std::floor(x) && std::fabs(x) < 9.0e15) {
            c.entero = true;
            c.valorEntero = static_cast<qlonglong>(x);
        }
        return true;
    }
    error = QStringLiteral("Valor no válido en el criterio: ") + criterio;
    return false;
}

// Bool counts as a number, so a true field matches a criterion of 1.
bool EsNumerico(const Valor& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Null is settled before the types are looked at: a Null field matches only the Null criterion,
// never an empty text. Binary fields match no value.
bool Coincide(const Valor& campo, const Criterio& c) {
    if (c.tipo == Criterio::Nulo) return EsNulo(campo);
    if (EsNulo(campo)) return false;
    if (campo.typeId() == QMetaType::QByteArray) return false;
    switch (c.tipo) {
    case Criterio::Numero: {
        // Comparing as integers keeps large 64-bit field values apart that would round to the same
        // double.
        if (campo.typeId() == QMetaType::LongLong && c.entero) return campo.toLongLong() == c.valorEntero;
        double x = 0.0;
        if (EsNumerico(campo)) x = campo.toDouble();
        else if (!LeerNumeroC(campo.toString(), x)) return false;
        return x == c.numero;
    }
    case Criterio::Texto: {
        // The field's type decides here: against a numeric field the quoted text is read as a
        // number, so '12.0' matches 12, and a text that is no number matches nothing.
        if (EsNumerico(campo)) {
            double x = 0.0;
            if (!LeerNumeroC(c.texto, x)) return false;
            return campo.toDouble() == x;
        }
        return campo.toString().compare(c.texto, Qt::CaseInsensitive) == 0;
    }
    case Criterio::Fecha: {
        if (campo.typeId() == QMetaType::QDate) return campo.toDate() == c.fecha;
        // A field text that is no date cannot match, since the criterion's date was checked as
        // valid when parsed.
        return LeerFecha(campo.toString()) == c.fecha;
    }
    case Criterio::Nulo:
        break;
    }
    return false;
}

}  // namespace

// With 10 records and the 4th current, it tests 4 to 10 and then 3 down to 1. From EOF the start
// is 11, so only the backward pass runs; from BOF it is 1, so only the forward pass does.
ResultadoBusqueda BuscarRegistro(EstadoBasesDatos& estado, Recordset& tabla, const QString& criterio,
                                 QString* error) {
    // Cleared first, so every early return below leaves it at 0.
    estado.RegistroEncontrado = 0;
    QString mensaje;
    Criterio c;
    if (!tabla.EstaAbierto()) {
        if (error) *error = QStringLiteral("El recordset no está abierto");
        return ResultadoBusqueda::CriterioInvalido;
    }
    if (!AnalizarCriterio(criterio, c, mensaje)) {
        if (error) *error = mensaje;
        return ResultadoBusqueda::CriterioInvalido;
    }
    // The column is resolved before anything moves, which keeps the position unchanged for an
    // unknown name.
    const int columna = tabla.IndiceCampo(c.columna);
    if (columna < 0) {
        if (error) *error = QStringLiteral("No existe el campo: ") + c.columna;
        return ResultadoBusqueda::CriterioInvalido;
    }
    // Right after a Delete the current record is the deleted one: the search
    // starts from the record that followed it.
    if (!tabla.Eof() && !tabla.Bof() && tabla.AbsolutePosition() == 0) tabla.MoveNext();
    const int n = tabla.RecordCount();
    int inicio;
    if (tabla.Eof()) inicio = n + 1;
    else if (tabla.Bof() || tabla.AbsolutePosition() == 0) inicio = 1;
    else inicio = tabla.AbsolutePosition();

    for (int p = inicio; p <= n; ++p) {
        tabla.SetAbsolutePosition(p);
        if (Coincide(tabla.Campo(columna), c)) {
            estado.RegistroEncontrado = 1;
            return ResultadoBusqueda::Encontrado;
        }
    }
    // Starts just before the first record already tested, so none is tested twice.
    for (int p = std::min(inicio - 1, n); p >= 1; --p) {
        tabla.SetAbsolutePosition(p);
        if (Coincide(tabla.Campo(columna), c)) {
            estado.RegistroEncontrado = 1;
            return ResultadoBusqueda::Encontrado;
        }
    }
    // Ran off the beginning: before the first record.
    tabla.MoveFirst();
    tabla.MovePrevious();
    return ResultadoBusqueda::NoEncontrado;
}

ResultadoBusqueda BuscarRegistro(Recordset& tabla, const QString& criterio, QString* error) {
    return BuscarRegistro(BasesDatos(), tabla, criterio, error);
}

// ----------------------------- CompactarBase -------------------------------

bool CopieEnArchivoVacio(Conexion& c, const QString& archivo, QString& motivo) {
    sqlite3* db = c.Manejador();
    if (!db) {
        motivo = QStringLiteral("La base de datos no está abierta.");
        return false;
    }
    // Waits up to 250 ms for a lock held by another connection before giving up. The setting stays
    // on the connection after this call.
    sqlite3_busy_timeout(db, 250);
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray t = archivo.toUtf8();
        // Binding the path spares any quoting of it in the SQL text; SQLITE_TRANSIENT makes SQLite
        // keep its own copy of the bytes.
        sqlite3_bind_text(s, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        // VACUUM returns no rows, so SQLITE_DONE is its success code.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Taken before the statement is finalized, while the connection still reports this failure.
    const QString mensaje =
        MotivoBaseDatos(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_system_errno(db));
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) {
        motivo = MensajeFalla(mensaje);
        return false;
    }
    return true;
}

bool CopieBase(Conexion& c, const QString& destino, QString& motivo, bool soloNuevo) {
    ArchivoTemporal archivoTemporal(destino);
    if (!archivoTemporal.Abierto()) {
        motivo = QStringLiteral("No se puede crear el archivo: ") + archivoTemporal.Error() + QLatin1Char('.');
        return false;
    }
    const QString temporal = archivoTemporal.Ruta();
    if (!CopieEnArchivoVacio(c, temporal, motivo)) {
        QFile::remove(temporal);
        return false;
    }
    // Tested after the copy, so a file that appeared at the destination while it ran is noticed
    // and kept.
    if (soloNuevo && QFileInfo::exists(destino)) {
        QFile::remove(temporal);
        motivo = QStringLiteral("El archivo de destino ya existe: ") + destino;
        return false;
    }
    if (!archivoTemporal.Reemplace()) {
        motivo = archivoTemporal.Error();
        return false;
    }
    return true;
}

// The names are compared as absolute paths, without resolving links.
bool RetieneArchivo(Conexion& retenida, const HuellaArchivo& huella, const QString& ruta) {
    if (!retenida.EstaAbierta() ||
        QFileInfo(retenida.Ruta()).absoluteFilePath() != QFileInfo(ruta).absoluteFilePath())
        return false;
    const HuellaArchivo ahora = HuellaDe(ruta);
    return !ahora.Existe || MismoNodo(huella, ahora);
}

bool CompactarBase(EstadoBasesDatos& estado, const QString& origen, const QString& destino) {
    // The engine's code (the first argument) is never shown: the reason alone.
    auto fallo = [&estado](int, const QString& descripcion) {
        const QString texto = MensajeFalla(descripcion);
        if (estado.AvisoError) estado.AvisoError(texto);
        else qWarning("%s", qUtf8Printable(texto));
        return false;
    };
    if (destino.isEmpty() || QFileInfo::exists(destino))
        return fallo(SQLITE_CANTOPEN, QStringLiteral("El archivo de destino ya existe: ") + destino);
    if (const QString noRegular = ArchivoNoRegular(origen); !noRegular.isEmpty())
        return fallo(SQLITE_CANTOPEN, noRegular);

    Conexion c;
    if (!c.Abrir(origen)) {
        const int codigo = c.UltimoCodigo() != SQLITE_OK ? c.UltimoCodigo() : SQLITE_CANTOPEN;
        return fallo(codigo, c.UltimoError());
    }

    QString motivo;
    // Passing true repeats the test for an existing destination once the copy is done.
    if (!CopieBase(c, destino, motivo, true)) return fallo(SQLITE_CANTOPEN, motivo);
    return true;
}

bool CompactarBase(const QString& origen, const QString& destino) {
    return CompactarBase(BasesDatos(), origen, destino);
}

// ------------------------------- Pictures ----------------------------------

QImage LeerFoto(const Recordset& tabla) {
    if (!tabla.EstaAbierto()) return QImage();
    // A field longer than any picture is not read.
    if (tabla.LargoCampo(tabla.IndiceCampo(QStringLiteral("Foto"))) > MaximoBytesFoto()) return QImage();
    const Valor v = tabla.Campo(QStringLiteral("Foto"));
    // A field holding text or a number gives a null image too; only bytes are decoded.
    if (EsNulo(v) || v.typeId() != QMetaType::QByteArray) return QImage();
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty()) return QImage();
    return LeaImagenGuardada(bytes, nullptr);
}

// Every check, and the encoding itself, comes before the assignment, so a failure there leaves
// Foto as it was.
bool SalvarFoto(Recordset& tabla, const QImage& imagen) {
    if (imagen.isNull() || !tabla.EstaAbierto() || !tabla.TieneCampo(QStringLiteral("Foto"))) return false;
    const QByteArray bytes = CodifiqueBmp(imagen);
    if (bytes.isEmpty()) return false;
    return tabla.AsignarCampo(QStringLiteral("Foto"), bytes);
}

}  // namespace orv
