// CompactacionArchivos.cpp — check, copy, verify and rename of one database
// file (see the header for the order of the steps and what each guards).
#include "CompactacionArchivos.h"

#include "platform/BaseDatos.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace orv {

namespace {

QString Integridad(Conexion& c, bool* correcto) {
    Sentencia s;
    *correcto = false;
    if (!s.Preparar(c, QStringLiteral("PRAGMA integrity_check"))) return s.UltimoError();
    QStringList lineas;
    while (s.Siguiente()) lineas << s.Columna(0).toString();
    if (!s.UltimoError().isEmpty() && lineas.isEmpty()) return s.UltimoError();
    *correcto = lineas.size() == 1 && lineas.front() == QLatin1String("ok");
    return lineas.join(QLatin1Char('\n'));
}

// Rows of every table of the file (program tables and any other).
bool CuenteFilas(Conexion& c, std::map<QString, qint64>& filas) {
    QStringList tablas;
    {
        Sentencia s;
        if (!s.Preparar(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                          "AND name NOT LIKE 'sqlite_%' ORDER BY name")))
            return false;
        while (s.Siguiente()) tablas << s.Columna(0).toString();
    }
    for (const QString& t : tablas) {
        Sentencia s;
        if (!s.Preparar(c, QStringLiteral("SELECT count(*) FROM ") + Citar(t)) || !s.Siguiente())
            return false;
        filas[t] = s.Columna(0).toLongLong();
    }
    return true;
}

ResultadoCompactacion Fallo(int numero, const QString& texto) {
    ResultadoCompactacion r;
    r.Numero = numero;
    r.Descripcion = texto;
    return r;
}

}  // namespace

std::function<void(const QString&)>& AntesDeVerificarCopia() {
    static std::function<void(const QString&)> f;
    return f;
}

QString VerifiqueIntegridad(const QString& ruta, bool* correcto, int* numero) {
    bool ok = false;
    Conexion c;
    QString texto;
    if (!c.Abrir(ruta)) {
        texto = c.UltimoError();
        if (numero) *numero = c.UltimoCodigo() ? c.UltimoCodigo() : SQLITE_CANTOPEN;
    } else {
        texto = Integridad(c, &ok);
        if (numero) *numero = ok ? 0 : SQLITE_CORRUPT;
    }
    if (correcto) *correcto = ok;
    return texto;
}

ResultadoCompactacion RepareYCompacte(EstadoBasesDatos& estado, const QString& ruta) {
    if (const QString noRegular = ArchivoNoRegular(ruta); !noRegular.isEmpty()) return Fallo(SQLITE_CANTOPEN, noRegular);
    const QFileInfo info(ruta);
    const qint64 antes = info.size();
    if (antes == 0)
        return Fallo(SQLITE_NOTADB, QStringLiteral("El archivo está vacío (0 bytes): no es una base de datos; no se modificó."));
    // The one rule of every writer of a user's file.
    if (ProtegidoContraEscritura(ruta)) return Fallo(SQLITE_READONLY, TextoProtegidoContraEscritura(ruta));

    // 1. The file is opened and checked; the write lock is held to the end.
    Conexion guardia;
    if (!guardia.Abrir(ruta))
        return Fallo(guardia.UltimoCodigo() ? guardia.UltimoCodigo() : SQLITE_CANTOPEN,
                     QStringLiteral("El archivo no se puede abrir como base de datos: ") + guardia.UltimoError());
    sqlite3_busy_timeout(guardia.Manejador(), 250);
    bool sano = false;
    const QString integridad = Integridad(guardia, &sano);
    if (!sano)
        return Fallo(SQLITE_CORRUPT, QStringLiteral("El archivo está dañado; no se modificó.\n") +
                                         QStringLiteral("Motor de la base de datos: ") + integridad);
    {
        // A write-ahead log lives beside the file under its name: a rename
        // would pair the old log with the new file.  The program never
        // writes such files; one from elsewhere is left alone.
        Sentencia modo;
        if (modo.Preparar(guardia, QStringLiteral("PRAGMA journal_mode")) && modo.Siguiente() &&
            modo.Columna(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            return Fallo(SQLITE_CANTOPEN, QStringLiteral("El archivo usa un registro de escritura anticipada (WAL); "
                                                         "no se modificó."));
    }
    if (!guardia.Ejecutar(QStringLiteral("BEGIN IMMEDIATE"))) {
        const int codigo = guardia.UltimoCodigo();
        const bool enUso = (codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED;
        return Fallo(codigo, (enUso ? QStringLiteral("El archivo está en uso por otro programa; no se modificó.\n")
                                    : QStringLiteral("No se pudo reservar el archivo; no se modificó.\n")) +
                                 guardia.UltimoError());
    }
    auto libere = [&guardia] {
        sqlite3_exec(guardia.Manejador(), "ROLLBACK", nullptr, nullptr, nullptr);
        guardia.Cerrar();
    };
    std::map<QString, qint64> filasOrigen;
    if (!CuenteFilas(guardia, filasOrigen)) {
        const QString e = guardia.UltimoError();
        libere();
        return Fallo(SQLITE_ERROR, QStringLiteral("No se pudieron leer las tablas del archivo: ") + e);
    }

    // 2. The compacted copy, in the same folder, held from the moment it is
    //    made until it replaces the file or goes.
    //    (A project reached through a link: beside the file it names.)
    const QString nombreCopia = NombreTemporalNuevo(QFileInfo(DestinoReal(ruta)).absolutePath());
    //    CompactarBase tells its failure itself (its reason alone); the
    //    result carries the same reason.
    QString aviso;
    const std::function<void(const QString&)> avisoAnterior = estado.AvisoError;
    estado.AvisoError = [&aviso, &avisoAnterior](const QString& texto) {
        aviso = texto;
        if (avisoAnterior) avisoAnterior(texto);
    };
    const bool compactado = CompactarBase(estado, ruta, nombreCopia);
    estado.AvisoError = avisoAnterior;
    if (!compactado) {
        libere();
        QFile::remove(nombreCopia);
        ResultadoCompactacion r =
            Fallo(SQLITE_ERROR, QStringLiteral("No se pudo compactar el archivo; no se modificó.\n") + aviso);
        r.Reportado = true;
        return r;
    }
    ArchivoTemporal copia(ruta, nombreCopia);
    if (!copia.Abierto()) {
        libere();
        return Fallo(SQLITE_CANTOPEN, QStringLiteral("No se pudo abrir la copia compactada; el archivo no se modificó.\n") +
                                          copia.Error());
    }

    // 3. The copy is checked before it replaces anything.
    if (AntesDeVerificarCopia()) AntesDeVerificarCopia()(copia.Ruta());
    bool copiaSana = false;
    int numero = 0;
    QString texto = VerifiqueIntegridad(copia.Ruta(), &copiaSana, &numero);
    if (copiaSana) {
        Conexion c;
        std::map<QString, qint64> filasCopia;
        if (!c.Abrir(copia.Ruta()) || !CuenteFilas(c, filasCopia) || filasCopia != filasOrigen) {
            copiaSana = false;
            numero = SQLITE_MISMATCH;
            texto = QStringLiteral("La copia no tiene las mismas tablas y filas que el original.");
        }
    }
    if (!copiaSana) {
        libere();
        return Fallo(numero ? numero : SQLITE_CORRUPT,
                     QStringLiteral("La copia compactada no pasó la verificación; el archivo no se modificó.\n") +
                         texto);
    }

    // 4. The atomic rename (the file keeps its permissions).
    if (!copia.Reemplace()) {
        libere();
        return Fallo(SQLITE_CANTOPEN, QStringLiteral("No se pudo reemplazar el archivo; no se modificó.\n") + copia.Error());
    }
    libere();
    ResultadoCompactacion r;
    r.Correcto = true;
    r.BytesAntes = antes;
    r.BytesDespues = QFileInfo(ruta).size();
    return r;
}

ResultadoCompactacion RepareYCompacte(const QString& ruta) { return RepareYCompacte(BasesDatos(), ruta); }

}  // namespace orv
