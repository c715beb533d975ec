// Textos.cpp — the reasons of failures in Spanish: system errors, Qt's file
// and picture errors, and the database engine's result codes and texts.
#include "Textos.h"

#include <QFileDevice>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace orv {

// Puts failures of the system, Qt and SQLite into Spanish. Each source has its own switch from
// code to text, and TextoErrorSistema is the common end for causes met on the disk:
// TextoErrorArchivo reaches it by recovering the error number, DetalleBaseDatos by the number it
// is given. A database failure takes two calls, MotivoCodigoBaseDatos for a whole sentence and
// DetalleBaseDatos for a lower-case clause that may be empty. The only state kept between calls is
// the list of compiled patterns for the engine's texts.
QString ConArchivoConservado(const QString& mensaje, bool existia) {
    if (!existia) return mensaje;
    // The added sentence needs a space only after text on the same line: "Falló." gives "Falló. El
    // archivo...", while a message ending in a line feed, or an empty one, takes the sentence
    // directly.
    const bool finDeLinea = mensaje.endsWith(QLatin1Char('\n'));
    return mensaje + (finDeLinea || mensaje.isEmpty() ? QString() : QStringLiteral(" ")) +
           QStringLiteral("El archivo existente no se ha modificado.");
}

QString TextoErrorSistema(int numero) {
    // Each text is a lower-case clause without a final period, because callers join it after a
    // colon; ComoOracion turns one into a sentence. A new text should keep that form.
    switch (numero) {
    case EFBIG: return QStringLiteral("el archivo excede el tamaño permitido");
    case ENOSPC: return QStringLiteral("no queda espacio en el disco");
    case EDQUOT: return QStringLiteral("se agotó la cuota de disco del usuario");
    case EIO: return QStringLiteral("error de lectura o escritura en el disco");
    case EROFS: return QStringLiteral("el disco es de solo lectura");
    case EACCES: return QStringLiteral("no hay permiso para usar el archivo o su carpeta");
    case EPERM: return QStringLiteral("la operación no está permitida");
    case ENOENT: return QStringLiteral("el archivo o su carpeta no existe");
    case EEXIST: return QStringLiteral("el archivo ya existe");
    case EISDIR: return QStringLiteral("la ruta es una carpeta, no un archivo");
    case ENOTDIR: return QStringLiteral("una parte de la ruta no es una carpeta");
    case ENOTEMPTY: return QStringLiteral("la carpeta no está vacía");
    case EBUSY: return QStringLiteral("el archivo está en uso");
    case ETXTBSY: return QStringLiteral("el archivo es un programa en ejecución");
    case ENAMETOOLONG: return QStringLiteral("el nombre del archivo es demasiado largo");
    case ELOOP: return QStringLiteral("los enlaces simbólicos de la ruta forman un ciclo");
    // Comes from a rename or a hard link between two file systems, which the system cannot do in
    // one step; the file itself may be in perfect order.
    case EXDEV: return QStringLiteral("el archivo está en otro disco");
    case EMLINK: return QStringLiteral("el archivo o la carpeta tiene demasiados enlaces");
    case ENOMEM: return QStringLiteral("no hay memoria suficiente");
    case EMFILE: return QStringLiteral("el programa tiene demasiados archivos abiertos");
    case ENFILE: return QStringLiteral("el sistema tiene demasiados archivos abiertos");
    case EINVAL: return QStringLiteral("un valor no es válido para la operación");
    case EBADF: return QStringLiteral("el archivo no está abierto");
    // On Linux EWOULDBLOCK is the same number as EAGAIN, and ENOTSUP the same as EOPNOTSUPP.
    // Adding a case for either alias would repeat a label, and the switch would not compile.
    case EAGAIN: return QStringLiteral("el recurso no está disponible por ahora; intente de nuevo");
    case EINTR: return QStringLiteral("la operación fue interrumpida");
    case ENXIO:
    case ENODEV: return QStringLiteral("el dispositivo no existe o no está conectado");
    case ESPIPE: return QStringLiteral("el archivo no admite cambiar la posición (es una tubería o un dispositivo)");
    case EPIPE: return QStringLiteral("el otro extremo de la tubería se cerró");
    case ENOLCK: return QStringLiteral("no se pudo bloquear el archivo (no quedan bloqueos disponibles)");
    case ENOSYS:
    case EOPNOTSUPP: return QStringLiteral("el sistema o el disco no admite la operación");
    case EOVERFLOW: return QStringLiteral("el archivo es demasiado grande para leerlo");
    case ESTALE: return QStringLiteral("el archivo de red ya no es válido (se borró o se movió en el servidor)");
    case ETIMEDOUT: return QStringLiteral("se agotó el tiempo de espera");
    case ECANCELED: return QStringLiteral("la operación se canceló");
    case ENOEXEC: return QStringLiteral("el archivo no es un programa que se pueda ejecutar");
    case E2BIG: return QStringLiteral("la lista de argumentos es demasiado larga");
    case ECHILD: return QStringLiteral("el proceso hijo no existe");
    case ESRCH: return QStringLiteral("el proceso no existe");
    case EFAULT: return QStringLiteral("dirección de memoria no válida (error del programa)");
    case ENOTTY: return QStringLiteral("el archivo no es una terminal ni un dispositivo");
    case ENOTBLK: return QStringLiteral("se necesita un dispositivo de bloques");
    // These are network errors, worded for a file that lives on a network disk. For an ordinary
    // socket the text would mislead.
    case ENOTCONN:
    case ECONNREFUSED:
    case ECONNRESET:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN: return QStringLiteral("se perdió la conexión con el disco de red");
    case ENODATA: return QStringLiteral("no hay datos disponibles");
    case EILSEQ: return QStringLiteral("el nombre tiene caracteres que el disco no admite");
    case EREMOTEIO: return QStringLiteral("error de lectura o escritura en el disco de red");
    // ENOMEDIUM, EMEDIUMTYPE and EREMOTEIO are Linux names; a build for a system that does not
    // define them would need these cases guarded.
    case ENOMEDIUM: return QStringLiteral("no hay un disco en la unidad");
    case EMEDIUMTYPE: return QStringLiteral("el tipo de disco de la unidad no es el esperado");
    // Keeps the number so that the failure can still be identified: 33, EDOM on Linux, has no case
    // and gives "error 33 del sistema".
    default: return QStringLiteral("error %1 del sistema").arg(numero);
    }
}

// QFileDevice offers a kind of error and a text but no errno, so the number is found backwards, by
// wording each candidate and comparing. On Linux "No space left on device" matches at 28, ENOSPC,
// and gives "no queda espacio en el disco". The text must therefore come straight from Qt, with
// nothing added to it, or no number will match.
QString TextoErrorArchivo(const QFileDevice& archivo) {
    // Qt words the system's error as qt_error_string does: the same text
    // names the same error number.
    const QString texto = archivo.errorString();
    if (!texto.isEmpty()) {
        // Starts at 1 because 0 means no error, and stops above the errno numbers of Linux on
        // common machines. The first match decides, even for a number that TextoErrorSistema can
        // only name by its value; the switch below is then not reached. Building up to 199 strings
        // is acceptable since this runs only after a failure.
        for (int e = 1; e < 200; ++e)
            if (qt_error_string(e) == texto) return TextoErrorSistema(e);
    }
    // Reached when the text belongs to no system error, for example one that Qt worded itself.
    // What remains is the kind of operation that failed, without its cause.
    switch (archivo.error()) {
    case QFileDevice::ReadError: return QStringLiteral("no se pudo leer el archivo");
    case QFileDevice::WriteError: return QStringLiteral("no se pudo escribir en el archivo");
    case QFileDevice::FatalError: return QStringLiteral("error grave del disco");
    case QFileDevice::ResourceError: return QStringLiteral("no quedan recursos del sistema (espacio en el disco o memoria)");
    case QFileDevice::OpenError: return QStringLiteral("no se pudo abrir el archivo");
    case QFileDevice::AbortError: return QStringLiteral("la operación se canceló");
    case QFileDevice::TimeOutError: return QStringLiteral("se agotó el tiempo de espera");
    case QFileDevice::RemoveError: return QStringLiteral("no se pudo borrar el archivo");
    case QFileDevice::RenameError: return QStringLiteral("no se pudo renombrar el archivo");
    case QFileDevice::PositionError: return QStringLiteral("no se pudo cambiar la posición en el archivo");
    case QFileDevice::ResizeError: return QStringLiteral("no se pudo cambiar el tamaño del archivo");
    case QFileDevice::PermissionsError: return QStringLiteral("no se pudieron cambiar los permisos del archivo");
    case QFileDevice::CopyError: return QStringLiteral("no se pudo copiar el archivo");
    // These two name no operation, so they go on to the general text. They are listed instead of
    // using a default so that a compiler that checks enum switches can point out a value added by
    // Qt.
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("error desconocido del archivo");
}

// Call it after a write has failed: UnknownError is also what a writer reports before it has met
// any error, and it gives the general text at the end. DeviceError tells only that the device
// failed; the system's cause has to be asked of the file with TextoErrorArchivo.
QString TextoErrorImagen(const QImageWriter& escritor) {
    switch (escritor.error()) {
    case QImageWriter::DeviceError:
        return QStringLiteral("no se pudo escribir en el archivo");
    case QImageWriter::UnsupportedFormatError:
        return QStringLiteral("el formato de imagen no está disponible");
    case QImageWriter::InvalidImageError:
        return QStringLiteral("la imagen no es válida para ese formato");
    case QImageWriter::UnknownError: break;
    }
    return QStringLiteral("error desconocido al escribir la imagen");
}

// The reader tells two cases apart that look alike to a user: UnsupportedFormatError when no known
// format fits the file, and InvalidDataError when the format was recognised but its contents could
// not be decoded.
QString TextoErrorImagen(const QImageReader& lector) {
    switch (lector.error()) {
    case QImageReader::FileNotFoundError: return QStringLiteral("el archivo no existe");
    case QImageReader::DeviceError: return QStringLiteral("no se pudo leer el archivo");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("no es una imagen de un formato conocido");
    case QImageReader::InvalidDataError: return QStringLiteral("los datos de la imagen están dañados");
    case QImageReader::UnknownError: break;
    }
    return QStringLiteral("error desconocido al leer la imagen");
}

// ---- the database engine ----

QString TextoMovidoOEliminado() { return QStringLiteral("El archivo fue movido o eliminado desde que se abrió."); }

// The moved-file code is tested whole before the switch because its low byte is that of a
// read-only file: 1032 & 0xff is 8, SQLITE_READONLY. Tested later, it would tell the user that the
// file is read-only.
QString MotivoCodigoBaseDatos(int codigo) {
    // The engine refuses to write a file no longer under its name.
    if (codigo == SQLITE_READONLY_DBMOVED) return TextoMovidoOEliminado();
    // SQLite keeps the primary code in the low byte of an extended one, so one case serves a whole
    // family: SQLITE_IOERR_FSYNC is 1034, and 1034 & 0xff is 10, SQLITE_IOERR. What the upper bits
    // add is told by TextoCodigoExtendido.
    switch (codigo & 0xff) {
    case SQLITE_READONLY: return QStringLiteral("El archivo es de solo lectura: no se puede escribir en él.");
    case SQLITE_NOTADB: return QStringLiteral("El archivo no es una base de datos.");
    case SQLITE_FULL: return QStringLiteral("El disco está lleno.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("El archivo está bloqueado por otro programa.");
    case SQLITE_CORRUPT: return QStringLiteral("El archivo está dañado.");
    case SQLITE_CANTOPEN: return QStringLiteral("No se puede abrir el archivo.");
    case SQLITE_IOERR: return QStringLiteral("Error de lectura o escritura en el disco.");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("No hay permiso para usar el archivo.");
    case SQLITE_NOMEM: return QStringLiteral("No hay memoria suficiente.");
    case SQLITE_TOOBIG: return QStringLiteral("Un valor del archivo es demasiado grande.");
    // SQLite gives this code when a progress handler or sqlite3_interrupt() stops a statement. The
    // wording fits a limit on work, not a cancel asked for by the user.
    case SQLITE_INTERRUPT: return QStringLiteral("La consulta exigía demasiado trabajo y se interrumpió.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Un dato no cumple una regla del archivo.");
    case SQLITE_MISMATCH: return QStringLiteral("Un dato no es del tipo de su campo.");
    case SQLITE_SCHEMA: return QStringLiteral("Las tablas del archivo cambiaron mientras se usaban.");
    case SQLITE_ABORT: return QStringLiteral("La operación se canceló y sus cambios se deshicieron.");
    case SQLITE_PROTOCOL: return QStringLiteral("Falló el bloqueo del archivo entre programas.");
    case SQLITE_NOLFS: return QStringLiteral("El sistema no admite archivos tan grandes.");
    // Both mean that the SQLite interface was used wrongly, RANGE being a parameter or column
    // index out of bounds. The user's file is not at fault, so the text names the program.
    case SQLITE_MISUSE:
    case SQLITE_RANGE: return QStringLiteral("Error interno del programa al usar la base de datos.");
    // SQLITE_ERROR, the engine's general failure, also ends here. The sentence says little by
    // itself, which is why DetalleBaseDatos never leaves that code without a detail.
    default: return QStringLiteral("Error en la base de datos.");
    }
}

namespace {

// What an extended code says beyond its primary one; empty when it says
// nothing more (or for a primary code whose reason says it all).
QString TextoCodigoExtendido(int codigo) {
    // The code is compared whole, without the mask used in MotivoCodigoBaseDatos. A primary code
    // gets a text only where it is listed itself, as SQLITE_BUSY is; SQLITE_CORRUPT is not and
    // gives an empty text. An extended code missing from the list does not fall back to its
    // primary one either.
    switch (codigo) {
    // Locks held by others.
    case SQLITE_BUSY: return QStringLiteral("otro programa lo tiene abierto para escribir en él; ciérrelo e intente de nuevo");
    case SQLITE_BUSY_RECOVERY: return QStringLiteral("otro programa está recuperando el archivo tras una interrupción");
    // In WAL mode a read transaction cannot become a write once another connection has written
    // after its snapshot. Waiting does not cure it: the transaction has to be ended and begun
    // again.
    case SQLITE_BUSY_SNAPSHOT: return QStringLiteral("otro programa cambió el archivo mientras se leía");
    case SQLITE_BUSY_TIMEOUT: return QStringLiteral("se agotó la espera del bloqueo");
    case SQLITE_LOCKED: return QStringLiteral("una tabla del archivo está en uso por otra consulta");
    case SQLITE_LOCKED_SHAREDCACHE: return QStringLiteral("otra conexión tiene bloqueada una tabla del archivo");
    case SQLITE_LOCKED_VTAB: return QStringLiteral("una tabla virtual del archivo está bloqueada");
    // Writing refused.
    case SQLITE_READONLY: return QStringLiteral("el archivo, su carpeta o el disco no permiten escribir");
    case SQLITE_READONLY_RECOVERY: return QStringLiteral("el archivo debe recuperarse y no se puede escribir en él");
    case SQLITE_READONLY_CANTLOCK: return QStringLiteral("no se puede bloquear el archivo para escribir en él");
    // The journal of an interrupted write has to be rolled back before the file can be read, and
    // rolling back writes to the file. So even a plain read can end with this code.
    case SQLITE_READONLY_ROLLBACK:
        return QStringLiteral("una escritura interrumpida no se puede deshacer sin permiso de escritura");
    case SQLITE_READONLY_DBMOVED: return {};   // its reason says it all
    case SQLITE_READONLY_CANTINIT: return QStringLiteral("no se puede preparar la memoria compartida del archivo");
    case SQLITE_READONLY_DIRECTORY: return QStringLiteral("la carpeta del archivo no permite crear archivos");
    // Opening.
    case SQLITE_CANTOPEN_NOTEMPDIR: return QStringLiteral("no hay una carpeta para los archivos temporales");
    case SQLITE_CANTOPEN_ISDIR: return QStringLiteral("la ruta es una carpeta");
    case SQLITE_CANTOPEN_FULLPATH: return QStringLiteral("no se pudo obtener la ruta completa del archivo");
    case SQLITE_CANTOPEN_CONVPATH: return QStringLiteral("no se pudo convertir la ruta del archivo");
    case SQLITE_CANTOPEN_DIRTYWAL: return QStringLiteral("el registro de escritura anticipada (WAL) quedó a medias");
    case SQLITE_CANTOPEN_SYMLINK: return QStringLiteral("la ruta es un enlace simbólico");
    // Reading and writing the disk.
    case SQLITE_IOERR_READ: return QStringLiteral("falló una lectura del disco");
    case SQLITE_IOERR_SHORT_READ: return QStringLiteral("el archivo terminó antes de lo esperado");
    case SQLITE_IOERR_WRITE: return QStringLiteral("falló una escritura en el disco");
    case SQLITE_IOERR_FSYNC: return QStringLiteral("no se pudo asegurar en el disco lo escrito");
    case SQLITE_IOERR_DIR_FSYNC: return QStringLiteral("no se pudo asegurar en el disco la carpeta del archivo");
    case SQLITE_IOERR_TRUNCATE: return QStringLiteral("no se pudo cambiar el tamaño del archivo");
    case SQLITE_IOERR_FSTAT: return QStringLiteral("no se pudo leer la información del archivo");
    // These differ only in which lock step failed, which changes nothing for the user, so they
    // share one text.
    case SQLITE_IOERR_UNLOCK:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_LOCK:
    case SQLITE_IOERR_CHECKRESERVEDLOCK:
    case SQLITE_IOERR_SHMLOCK: return QStringLiteral("no se pudo bloquear o desbloquear el archivo");
    case SQLITE_IOERR_DELETE: return QStringLiteral("no se pudo borrar el diario del archivo");
    case SQLITE_IOERR_DELETE_NOENT: return QStringLiteral("el diario del archivo ya no existe");
    case SQLITE_IOERR_NOMEM: return QStringLiteral("no hay memoria suficiente para leer o escribir");
    case SQLITE_IOERR_ACCESS: return QStringLiteral("no se pudo comprobar el acceso al archivo");
    case SQLITE_IOERR_CLOSE:
    case SQLITE_IOERR_DIR_CLOSE: return QStringLiteral("no se pudo cerrar el archivo");
    // This memory is the WAL index, normally a -shm file beside the database, through which
    // connections coordinate. It can fail while the database file itself is intact.
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP: return QStringLiteral("falló la memoria compartida del archivo");
    case SQLITE_IOERR_SEEK: return QStringLiteral("no se pudo cambiar la posición en el archivo");
    case SQLITE_IOERR_MMAP: return QStringLiteral("no se pudo proyectar el archivo en memoria");
    case SQLITE_IOERR_GETTEMPPATH: return QStringLiteral("no se encontró una carpeta para los archivos temporales");
    case SQLITE_IOERR_CONVPATH: return QStringLiteral("no se pudo convertir la ruta del archivo");
    case SQLITE_IOERR_DATA:
    case SQLITE_IOERR_CORRUPTFS: return QStringLiteral("los datos leídos del disco están dañados");
    case SQLITE_IOERR_BEGIN_ATOMIC:
    case SQLITE_IOERR_COMMIT_ATOMIC:
    case SQLITE_IOERR_ROLLBACK_ATOMIC: return QStringLiteral("falló una escritura atómica en el disco");
    // Damage.
    case SQLITE_CORRUPT_SEQUENCE: return QStringLiteral("la tabla de secuencias del archivo está dañada");
    case SQLITE_CORRUPT_INDEX: return QStringLiteral("un índice del archivo está dañado");
    case SQLITE_CORRUPT_VTAB: return QStringLiteral("una tabla virtual del archivo está dañada");
    // Rules of the file.
    case SQLITE_CONSTRAINT_CHECK: return QStringLiteral("un valor no cumple una regla de comprobación");
    case SQLITE_CONSTRAINT_FOREIGNKEY: return QStringLiteral("un registro hace referencia a otro que no existe");
    case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("un campo obligatorio quedó vacío");
    case SQLITE_CONSTRAINT_PRIMARYKEY: return QStringLiteral("la clave principal está repetida");
    case SQLITE_CONSTRAINT_UNIQUE: return QStringLiteral("un valor que debe ser único está repetido");
    // DetalleBaseDatos adds the trigger's own words after this clause: a raised "Obra cerrada"
    // gives "un disparador del archivo rechazó el cambio: «Obra cerrada»". If the engine's text is
    // just SQLite's standard one for the code, nothing is added.
    case SQLITE_CONSTRAINT_TRIGGER: return QStringLiteral("un disparador del archivo rechazó el cambio");
    case SQLITE_CONSTRAINT_ROWID: return QStringLiteral("el número de fila está repetido");
    case SQLITE_CONSTRAINT_DATATYPE: return QStringLiteral("un valor no es del tipo de su campo");
    case SQLITE_ABORT_ROLLBACK: return QStringLiteral("la transacción se deshizo");
    case SQLITE_ERROR_MISSING_COLLSEQ: return QStringLiteral("falta una regla de ordenación que usa el archivo");
    // Left empty so that DetalleBaseDatos reaches its last resort, which shows the code number.
    case SQLITE_ERROR: return {};
    default: break;
    }
    return {};
}

// The engine's texts that name something (a table, a field, a file), in
// Spanish with what they name; empty for any other text.
QString TextoMotorTraducido(const QString& texto) {
    struct Traduccion {
        // A regular expression for the engine's complete message. Its capturing groups are
        // numbered from the left; a group used only for alternatives is written (?:...) so that it
        // does not shift those numbers.
        const char* patron;
        // The Spanish text, where %1 stands for the first group, %2 for the second, and so on. One
        // digit is read, so at most nine groups can be named.
        const char* traduccion;
    };
    // Tried from top to bottom, and the first pattern that matches wins: a broad pattern placed
    // above a narrower one would hide it. The patterns follow SQLite's English wording exactly; a
    // message worded otherwise falls back to the text of its code.
    static const Traduccion traducciones[] = {
        {"no such table: (.+)", "no existe la tabla %1"},
        {"no such column: (.+)", "no existe el campo %1"},
        {"no such index: (.+)", "no existe el índice %1"},
        {"no such function: (.+)", "no existe la función %1"},
        {"no such savepoint: (.+)", "no existe el punto de guardado %1"},
        {"table (.+) has no column named (.+)", "la tabla %1 no tiene el campo %2"},
        {"table (.+) already exists", "ya existe la tabla %1"},
        {"index (.+) already exists", "ya existe el índice %1"},
        {"table (.+) may not be modified", "la tabla %1 no se puede modificar"},
        {"table (.+) has (\\d+) columns but (\\d+) values were supplied", "la tabla %1 tiene %2 campos y se dieron %3 valores"},
        {"(\\d+) values for (\\d+) columns", "se dieron %1 valores para %2 campos"},
        {"ambiguous column name: (.+)", "el campo %1 está en más de una tabla"},
        {"near \"(.*)\": syntax error", "la sentencia está mal escrita cerca de «%1»"},
        {"incomplete input", "la sentencia está incompleta"},
        {"UNIQUE constraint failed: (.+)", "el valor de %1 está repetido"},
        {"NOT NULL constraint failed: (.+)", "%1 no puede quedar vacío"},
        {"CHECK constraint failed: (.+)", "no se cumple la regla %1"},
        {"FOREIGN KEY constraint failed", "un registro hace referencia a otro que no existe"},
        {"datatype mismatch", "un valor no es del tipo de su campo"},
        {"output file already exists", "el archivo de destino ya existe"},
        {"unable to open database: (.+)", "no se puede abrir el archivo %1"},
        {"database (.+) is already in use", "el nombre %1 ya lo usa otro archivo adjunto"},
        {"too many attached databases - max (\\d+)", "hay demasiados archivos adjuntos (a lo más %1)"},
        {"cannot (?:commit|rollback) - no transaction is active", "no hay una transacción en curso"},
        {"cannot start a transaction within a transaction", "ya hay una transacción en curso"},
        {"cannot VACUUM - SQL statements in progress", "hay consultas en curso sobre el archivo"},
        {"cannot VACUUM from within a transaction", "hay una transacción en curso"},
    };
    // Built by the lambda on the first call and kept for the rest of the run, so the expressions
    // are compiled once. The language makes this initialisation happen once even if two threads
    // arrive together.
    static const std::vector<std::pair<QRegularExpression, QString>> compiladas = [] {
        std::vector<std::pair<QRegularExpression, QString>> v;
        // Anchoring makes the pattern cover the entire message; otherwise a longer text that
        // merely contains one of these would be translated and its remainder lost. The dot option
        // lets a quoted name or piece of SQL span several lines.
        for (const Traduccion& t : traducciones)
            v.emplace_back(QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(t.patron)),
                                              QRegularExpression::DotMatchesEverythingOption),
                           QString::fromUtf8(t.traduccion));
        return v;
    }();
    // Blanks around the message would defeat the anchored patterns.
    const QString limpio = texto.trimmed();
    for (const auto& [patron, traduccion] : compiladas) {
        const QRegularExpressionMatch m = patron.match(limpio);
        if (!m.hasMatch()) continue;
        // %1, %2... by what was captured, in one pass (a name may hold a "%").
        QString r;
        // With "table obra has no column named costo" the groups are "obra" and "costo", and the
        // copy gives "la tabla obra no tiene el campo costo". Captured text goes straight to the
        // result and is not scanned again, so a table called "a%2" keeps its name, which chained
        // calls to arg() would not ensure.
        for (qsizetype i = 0; i < traduccion.size(); ++i) {
            if (traduccion[i] == QLatin1Char('%') && i + 1 < traduccion.size() && traduccion[i + 1].isDigit()) {
                r += m.captured(traduccion[i + 1].digitValue());
                // Steps over the digit as well, or it would be copied after the name.
                ++i;
            } else {
                r += traduccion[i];
            }
        }
        return r;
    }
    return {};
}

}  // namespace

// The engine's text goes first because it can name the table or field. For
// SQLITE_CONSTRAINT_NOTNULL with "NOT NULL constraint failed: obra.nombre" the result is
// "obra.nombre no puede quedar vacío"; without a recognised text, the code alone gives "un campo
// obligatorio quedó vacío". Pass the extended code where there is one, since a primary code finds
// few texts.
QString DetalleBaseDatos(int codigo, const QString& textoMotor, int errorSistema) {
    QString detalle = TextoMotorTraducido(textoMotor);
    if (detalle.isEmpty()) detalle = TextoCodigoExtendido(codigo);
    // A trigger's refusal carries the file's own words (the text it
    // raised), which only the file's author wrote: they go along as given.
    if (codigo == SQLITE_CONSTRAINT_TRIGGER && !textoMotor.trimmed().isEmpty() &&
        textoMotor.trimmed() != QString::fromUtf8(sqlite3_errstr(codigo)))
        detalle += QStringLiteral(": «") + textoMotor.trimmed() + QStringLiteral("»");
    // The trigger test above needs the whole code, the two tests below only the family.
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR. Outside the disk and opening
    // families `errorSistema` is ignored.
    const int primario = codigo & 0xff;
    // The system's own error where the engine met one on the disk.
    if (errorSistema != 0 && (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN)) {
        const QString sistema = TextoErrorSistema(errorSistema);
        // SQLITE_IOERR_WRITE with ENOSPC gives "falló una escritura en el disco: no queda espacio
        // en el disco". A plain SQLITE_CANTOPEN has no detail of its own, so the system's clause
        // stands alone, without a leading colon.
        detalle = detalle.isEmpty() ? sistema : detalle + QStringLiteral(": ") + sistema;
    }
    // The number shown is the whole code, not its low byte, so that extended forms can be told
    // apart. Other families may stay without a detail, because their reason already says what
    // happened.
    if (detalle.isEmpty() && primario == SQLITE_ERROR)
        detalle = QStringLiteral("el motor de la base de datos no aceptó la operación (código %1)").arg(codigo);
    // Can be empty, so a caller that joins it to the reason has to leave out the separator in that
    // case.
    return detalle;
}

}  // namespace orv
