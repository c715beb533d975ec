// HuellaArchivo.cpp — the fingerprint of a database file and the guarded
// write of a model into it.
#include "HuellaArchivo.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// The connection's data version; -1 when it cannot be read.
std::int64_t VersionDatos(Conexion& c) {
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("PRAGMA data_version")) || !q.Siguiente()) return -1;
    return q.Columna(0).toLongLong();
}

QString Absoluta(const QString& ruta) { return ruta.isEmpty() ? QString() : QFileInfo(ruta).absoluteFilePath(); }

}  // namespace

QString TextoModificadoPorOtroPrograma() {
    return QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.");
}

QString TextoReemplazadoPorOtroPrograma() {
    return QStringLiteral("Otro programa reemplazó el archivo mientras se salvaba: los datos no quedaron en el "
                          "archivo que está ahora con su nombre, que queda como ese programa lo dejó.");
}

bool MotivoDeOtroPrograma(const QString& motivo) {
    return motivo == TextoModificadoPorOtroPrograma() || motivo == TextoMovidoOEliminado() ||
           motivo == TextoReemplazadoPorOtroPrograma();
}

bool MovidoOEliminado(const HuellaArchivo& anotada, const QString& ruta) {
    return !anotada.Ruta.isEmpty() && anotada.Existe && anotada.Ruta == Absoluta(ruta) && !HuellaDe(ruta).Existe;
}

HuellaArchivo HuellaDe(const QString& ruta) {
    HuellaArchivo h;
    h.Ruta = Absoluta(ruta);
    const QByteArray nativo = QFile::encodeName(h.Ruta);
    const int fd = ::open(nativo.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st{};
    if (fd < 0 ? ::stat(nativo.constData(), &st) != 0 : ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return h;
    }
    h.Existe = true;
    h.Dispositivo = static_cast<std::uint64_t>(st.st_dev);
    h.Nodo = static_cast<std::uint64_t>(st.st_ino);
    h.Bytes = static_cast<std::int64_t>(st.st_size);
    h.ModificadoNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (fd >= 0 && S_ISREG(st.st_mode)) {
        unsigned char b[4] = {};
        if (::pread(fd, b, sizeof b, 24) == static_cast<ssize_t>(sizeof b))
            h.Contador = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    }
    if (fd >= 0) ::close(fd);
    return h;
}

bool MismoEstado(const HuellaArchivo& a, const HuellaArchivo& b) {
    return a.Existe == b.Existe && a.Dispositivo == b.Dispositivo && a.Nodo == b.Nodo && a.Bytes == b.Bytes &&
           a.ModificadoNs == b.ModificadoNs && a.Contador == b.Contador;
}

bool MismoNodo(const HuellaArchivo& a, const HuellaArchivo& b) {
    return a.Existe && b.Existe && MismoNodo(a.Dispositivo, a.Nodo, b.Dispositivo, b.Nodo);
}

bool MismoArchivo(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const HuellaArchivo x = HuellaDe(a), y = HuellaDe(b);
    return x.Ruta == y.Ruta || MismoNodo(x, y);
}

bool OtroArchivoBajoSuNombre(const Conexion& c) {
    // The engine's own look: the inode under the name its file was opened
    // by, against the inode of the descriptor it holds (none there: moved).
    // A file renamed over the name is in the same folder, so on the same
    // device; the held one, still open, keeps its inode from being reused.
    sqlite3* db = c.Manejador();
    int movido = 0;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &movido) != SQLITE_OK) return false;
    return movido != 0;
}

HuellaArchivo TomeHuella(Conexion& c, const QString& ruta) {
    const bool abierta = c.EstaAbierta();
    const std::int64_t version = abierta ? VersionDatos(c) : -1;
    HuellaArchivo h = HuellaDe(ruta);
    if (abierta && version >= 0) {
        h.Apertura = c.Apertura();
        h.Version = version;
    }
    return h;
}

bool EscrituraVigilada::Compruebe(Conexion& c, const QString& ruta, const HuellaArchivo& anotada) {
    version_ = VersionDatos(c);
    motivo_.clear();
    if (anotada.Ruta.isEmpty() || anotada.Ruta != Absoluta(ruta)) return true;
    // The connection may still hold the file it read open when nothing, or
    // another file, is under its name now: neither is written.
    if (anotada.Existe) {
        const HuellaArchivo ahora = HuellaDe(ruta);
        if (!ahora.Existe) {
            motivo_ = TextoMovidoOEliminado();
            return false;
        }
        if (!MismoNodo(ahora, anotada)) {
            motivo_ = TextoModificadoPorOtroPrograma();
            return false;
        }
    }
    motivo_ = TextoModificadoPorOtroPrograma();
    // Still the connection that read the file: its data version alone tells
    // another program's writes from its own.
    if (anotada.Apertura != 0 && anotada.Apertura == c.Apertura() && anotada.Version >= 0)
        return version_ >= 0 && version_ == anotada.Version;
    return MismoEstado(HuellaDe(ruta), anotada);
}

void EscrituraVigilada::Anote(Conexion& c, const QString& ruta, HuellaArchivo& anotada) {
    // Only a fingerprint of this file is kept up to date: a model that never
    // opened or read it has none to keep.
    if (version_ < 0 || !c.EstaAbierta() || c.EnTransaccion() || anotada.Ruta.isEmpty() ||
        anotada.Ruta != Absoluta(ruta))
        return;
    // A file kept in write-ahead-log mode (not one this program makes) gets
    // its log folded into the file now, so the file stays as this write left
    // it when the connection closes.
    {
        Sentencia modo;
        if (modo.Preparar(c, QStringLiteral("PRAGMA journal_mode")) && modo.Siguiente() &&
            modo.Columna(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            modo.Liberar();
            c.Ejecutar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
    }
    // Under a read lock nobody else writes the file while it is looked at;
    // the data version says whether anybody did since the write's own look.
    if (!c.Ejecutar(QStringLiteral("BEGIN"))) return;
    const std::int64_t version = VersionDatos(c);
    const HuellaArchivo h = HuellaDe(ruta);
    c.Ejecutar(QStringLiteral("COMMIT"));
    if (version < 0 || version != version_) return;
    anotada = h;
    anotada.Apertura = c.Apertura();
    anotada.Version = version;
}

}  // namespace orv
