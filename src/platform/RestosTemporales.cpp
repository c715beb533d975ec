// RestosTemporales.cpp — clearing away the leftovers of interrupted
// writes: the names the clean-up knows, the picture folders beside a page,
// and the pages read for the folders they name.
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include "ArchivosEnUso.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

using namespace temporales;

namespace {

// When this run began: a file of the pattern made later is this run's own.
struct timespec MarcaInicio() {
    struct timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}
const struct timespec InicioEjecucion = MarcaInicio();

bool AntesDelInicio(const struct timespec& t) {
    return t.tv_sec < InicioEjecucion.tv_sec ||
           (t.tv_sec == InicioEjecucion.tv_sec && t.tv_nsec < InicioEjecucion.tv_nsec);
}

// The last check before a leftover goes: the name in the folder `dir`
// still names the very file that was checked (nothing was moved into its
// place meanwhile).
bool SigueSiendo(int dir, const char* nombre, const struct stat& revisado) {
    if (ObservadorRetiro()) ObservadorRetiro()(QFile::decodeName(nombre));
    struct stat ahora{};
    return ::fstatat(dir, nombre, &ahora, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(ahora.st_mode) == S_ISREG(revisado.st_mode) &&
           MismoNodo(ahora, revisado);
}

// Whether `st` could be a leftover of an earlier run: this account's, made
// before this run began.
bool DeEjecucionAnterior(const struct stat& st) { return st.st_uid == ::geteuid() && AntesDelInicio(st.st_mtim); }

// Whether no lock of any kind (flock, POSIX record locks, open file
// description locks) is held on the open file `fd` by anyone else; the
// locks taken here stay with `fd` until it is closed.
bool SinCandados(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct flock candado{};
    candado.l_type = F_WRLCK;
    candado.l_whence = SEEK_SET;
    candado.l_start = 0;
    candado.l_len = 0;   // the whole file
#ifdef F_OFD_SETLK
    // An open file description lock conflicts with the record locks and the
    // description locks of every other holder, this process's included.
    if (::fcntl(fd, F_OFD_SETLK, &candado) == 0) return true;
    if (errno != EINVAL) return false;
    candado = {};
    candado.l_type = F_WRLCK;
    candado.l_whence = SEEK_SET;
#endif
    // A system without them: whether another process holds a record lock.
    return ::fcntl(fd, F_GETLK, &candado) == 0 && candado.l_type == F_UNLCK;
}

// One clean-up: every leftover is looked at first (a stat, nothing held
// open), then every process is looked at once for all of them together,
// and each that nobody holds goes.  A leftover file (and each picture of a
// leftover picture folder, the same way) goes only when it is a regular
// file of this account with no other name, open, mapped and locked by no
// other process, and, just before it goes, it is opened and locked (no
// lock on it by anyone) and its name still names the very file that was
// looked at.  A picture folder stays whole when it or one of its pictures
// is held, whatever the number of its pictures.

// A name as stat showed it.
struct Visto {
    QByteArray nombre;
    struct stat st;
};

class Limpieza {
public:
    Limpieza() {
        struct rlimit r{};
        const rlim_t blando = ::getrlimit(RLIMIT_NOFILE, &r) == 0 ? r.rlim_cur : 1024;
        limite_ = static_cast<std::size_t>(std::clamp<rlim_t>(blando / 4, 8, 1024));
    }
    ~Limpieza() { Termine(); }
    Limpieza(const Limpieza&) = delete;
    Limpieza& operator=(const Limpieza&) = delete;

    // The leftover file `nombre` of the folder `dir`, when it may be one
    // (looked at now, decided by Termine).
    void Archivo(int dir, const char* nombre);

    // The picture folder `nombre` of the folder `dir` (looked at now,
    // decided by Termine): each of the program's pictures in it goes like a leftover file, then
    // the folder if nothing else is left in it.  With `soloPropia`, a
    // folder that holds anything else is left entirely as it is.  It stays
    // whole when another process has it open or a picture in it is held.
    // `cuenta`: its removal counts as a leftover gone.
    void Carpeta(int dir, const char* nombre, bool soloPropia, bool cuenta);

    // Decides every leftover taken; returns how many went.
    int Termine();

private:
    struct ArchivoVisto {
        int dir;
        Visto visto;
    };
    struct CarpetaVista {
        int dir;
        Visto visto;
        bool cuenta;
        std::vector<Visto> imagenes;
        QSet<QByteArray> nombres;   // everything it held when looked at
    };

    void RetireCarpeta(const CarpetaVista& c);

    // Pictures held open together at most while a folder goes (a quarter
    // of the descriptors this process may open, and no more than 1,024).
    std::size_t limite_ = 256;
    std::vector<ArchivoVisto> archivos_;
    std::vector<CarpetaVista> carpetas_;
    int retirados_ = 0;
};

// Whether `st` may be a leftover: a regular file of this account with no
// other name.
bool PuedeSerResto(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1; }

// The leftover `nombre` of the folder `dir`, as `visto` showed it, opened
// for writing (only then can a write lock over the whole file be taken)
// and locked: its descriptor, or -1 when it is no longer that file, no
// longer may be a leftover, cannot be opened so, or is locked by anyone.
// The locks taken stay until the descriptor is closed.
int Tome(int dir, const char* nombre, const struct stat& visto) {
    const int fd = ::openat(dir, nombre, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat abierto{};
    if (::fstat(fd, &abierto) != 0 || !PuedeSerResto(abierto) || !MismoNodo(abierto, visto) || !SinCandados(fd)) {
        ::close(fd);   // drops the locks taken
        return -1;
    }
    return fd;
}

// Removes the leftover `visto.nombre` of `dir` held (opened and locked) as
// `fd` when its name still names it; closes `fd`.
bool Quite(int dir, const Visto& visto, int fd) {
    const bool va = SigueSiendo(dir, visto.nombre.constData(), visto.st) && ::unlinkat(dir, visto.nombre.constData(), 0) == 0;
    ::close(fd);
    return va;
}

void Limpieza::Archivo(int dir, const char* nombre) {
    struct stat st{};
    if (::fstatat(dir, nombre, &st, AT_SYMLINK_NOFOLLOW) == 0 && PuedeSerResto(st) && DeEjecucionAnterior(st))
        archivos_.push_back({dir, {QByteArray(nombre), st}});
}

void Limpieza::Carpeta(int dir, const char* nombre, bool soloPropia, bool cuenta) {
    struct stat antes{};
    if (::fstatat(dir, nombre, &antes, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(antes.st_mode) || antes.st_uid != ::geteuid())
        return;
    const int fd = ::openat(dir, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat abierta{};
    if (::fstat(fd, &abierta) != 0 || !MismoNodo(abierta, antes)) {
        ::close(fd);
        return;
    }
    CarpetaVista c{dir, {QByteArray(nombre), abierta}, cuenta, {}, {}};
    bool ajeno = false, queda = false;
    const int lista = ::dup(fd);
    if (DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr) {
        while (const dirent* e = ::readdir(d)) {
            const QString n = QFile::decodeName(e->d_name);
            if (n == QLatin1String(".") || n == QLatin1String("..")) continue;
            c.nombres.insert(QByteArray(e->d_name));
            if (!EsImagenPropia(n)) {
                ajeno = true;
                continue;
            }
            // A picture that cannot be a leftover keeps the folder whole.
            struct stat st{};
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !PuedeSerResto(st)) {
                queda = true;
                break;
            }
            c.imagenes.push_back({QByteArray(e->d_name), st});
        }
        ::closedir(d);
    } else {
        if (lista >= 0) ::close(lista);
        ajeno = true;
    }
    ::close(fd);
    if (!queda && !(soloPropia && ajeno)) carpetas_.push_back(std::move(c));
}

int Limpieza::Termine() {
    if (archivos_.empty() && carpetas_.empty()) return retirados_;
    std::vector<struct stat> buscados;
    for (const ArchivoVisto& a : archivos_) buscados.push_back(a.visto.st);
    for (const CarpetaVista& c : carpetas_) {
        buscados.push_back(c.visto.st);
        for (const Visto& imagen : c.imagenes) buscados.push_back(imagen.st);
    }
    const ArchivosEnUso enUso(buscados);
    for (const ArchivoVisto& a : archivos_) {
        if (enUso.Abierto(a.visto.st)) continue;
        const int fd = Tome(a.dir, a.visto.nombre.constData(), a.visto.st);
        if (fd >= 0 && Quite(a.dir, a.visto, fd)) ++retirados_;
    }
    for (const CarpetaVista& c : carpetas_) {
        // A folder stays whole when it or one of its pictures is held.
        const bool tomada = enUso.Abierto(c.visto.st) ||
                            std::any_of(c.imagenes.begin(), c.imagenes.end(), [&](const Visto& i) { return enUso.Abierto(i.st); });
        if (!tomada) RetireCarpeta(c);
    }
    archivos_.clear();
    carpetas_.clear();
    return retirados_;
}

void Limpieza::RetireCarpeta(const CarpetaVista& c) {
    // The folder itself, locked against the program's writers (a writer
    // holds the folder it fills locked) and still as it was looked at:
    // nothing new in it.
    const int fd = ::openat(c.dir, c.visto.nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat abierta{};
    bool igual = ::fstat(fd, &abierta) == 0 && MismoNodo(abierta, c.visto.st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int lista = igual ? ::dup(fd) : -1;
    if (DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr) {
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if ((n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))) continue;
            if (!c.nombres.contains(QByteArray(n))) igual = false;
        }
        ::closedir(d);
    } else {
        if (lista >= 0) ::close(lista);
        igual = false;
    }
    // Every picture is opened and locked before any goes, so that one
    // taken meanwhile keeps the folder whole; the first ones stay open and
    // locked until they go, the rest (of a folder larger than that) are
    // taken again as they go.
    std::vector<int> tomadas;
    for (std::size_t i = 0; igual && i < c.imagenes.size(); ++i) {
        const int f = Tome(fd, c.imagenes[i].nombre.constData(), c.imagenes[i].st);
        if (f < 0) igual = false;
        else if (tomadas.size() < limite_) tomadas.push_back(f);
        else ::close(f);
    }
    bool todas = igual;
    for (std::size_t i = 0; i < c.imagenes.size(); ++i) {
        int f = i < tomadas.size() ? tomadas[i] : -1;
        if (!todas) {
            if (f >= 0) ::close(f);
            continue;
        }
        if (f < 0) f = Tome(fd, c.imagenes[i].nombre.constData(), c.imagenes[i].st);
        todas = f >= 0 && Quite(fd, c.imagenes[i], f);
    }
    if (todas && SigueSiendo(c.dir, c.visto.nombre.constData(), c.visto.st) &&
        ::unlinkat(c.dir, c.visto.nombre.constData(), AT_REMOVEDIR) == 0 && c.cuenta)
        ++retirados_;
    ::close(fd);
}

// The largest page read to find the picture folders it names.  A page of
// the program's takes some hundred bytes a cell, so its largest report
// (the data of a project of 32,766 branches, a few rows of cells each)
// comes to tens of megabytes, well below it.  Anything larger is not one
// of its pages, and the folders beside it are kept: at worst an earlier
// export's pictures stay, never a named one goes.
constexpr off_t MayorPagina = off_t{256} << 20;

// Of the picture folders `carpetas` of the page `archivo` in the folder
// `dir`, those the page does not name (its text holds a folder's name,
// plain or as a link writes it), the page read once for all of them.  Only
// a regular file is read, through no link and up to MayorPagina: beside
// anything else (a link, a device, a pipe, a larger file, one that cannot
// be read) every folder stays, and none is returned.  A page that is not
// there names none.
QStringList SinNombrar(int dir, const QString& archivo, const QStringList& carpetas) {
    if (carpetas.isEmpty()) return {};
    const QByteArray nombre = QFile::encodeName(archivo);
    struct stat antes{};
    if (::fstatat(dir, nombre.constData(), &antes, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? carpetas : QStringList();
    if (!S_ISREG(antes.st_mode) || antes.st_size > MayorPagina) return {};
    const int fd = ::openat(dir, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? carpetas : QStringList();
    struct stat abierto{};
    if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode) || !MismoNodo(abierto, antes) ||
        abierto.st_size > MayorPagina) {
        ::close(fd);
        return {};
    }
    // The folders' names are the page's name, "_imagenes_" and twelve
    // letters or digits, which a link writes as they are: the page is
    // searched for what comes before the twelve, in both forms, and the
    // twelve after each place it is found name a folder.
    const QByteArray comun("_imagenes_");
    std::vector<QByteArray> formas{archivo.toUtf8() + comun};
    if (QByteArray enlace = QUrl::toPercentEncoding(archivo) + comun; enlace != formas[0]) formas.push_back(enlace);
    QSet<QByteArray> buscadas;
    for (const QString& c : carpetas) buscadas.insert(c.right(LetrasAzar).toLatin1());
    // What was read and not yet looked through, and, for each form, where
    // in it the search goes on.
    QByteArray ventana;
    std::vector<qsizetype> desde(formas.size(), 0);
    bool leida = false;
    off_t leidos = 0;
    char bloque[1 << 16];
    while (!buscadas.isEmpty()) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n < 0) break;
        if (n == 0) {
            leida = true;
            break;
        }
        leidos += n;
        if (leidos > MayorPagina) break;   // grew meanwhile
        ventana.append(bloque, n);
        for (std::size_t f = 0; f < formas.size(); ++f) {
            const QByteArray& forma = formas[f];
            qsizetype i = desde[f];
            for (;;) {
                const qsizetype hallada = ventana.indexOf(forma, i);
                if (hallada < 0) {
                    // Only a start of the form may still come at the end.
                    i = std::max(i, ventana.size() - forma.size() + 1);
                    break;
                }
                if (hallada + forma.size() + LetrasAzar > ventana.size()) {
                    i = hallada;   // its twelve come with the next block
                    break;
                }
                buscadas.remove(ventana.mid(hallada + forma.size(), LetrasAzar));
                i = hallada + 1;
            }
            desde[f] = i;
        }
        const qsizetype vista = *std::min_element(desde.begin(), desde.end());
        ventana.remove(0, vista);
        for (qsizetype& d : desde) d -= vista;
    }
    ::close(fd);
    if (!leida && !buscadas.isEmpty()) return {};
    QStringList quedan;
    for (const QString& c : carpetas)
        if (buscadas.contains(c.right(LetrasAzar).toLatin1())) quedan << c;
    return quedan;
}

}  // namespace

bool EsImagenPropia(const QString& nombre) {
    static const QRegularExpression propia(QStringLiteral("^imagen[0-9]{3,}\\.png$"));
    return propia.match(nombre).hasMatch();
}

bool EsRestoTemporal(const QString& nombre) {
    for (const QLatin1String compania : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
        if (nombre.endsWith(compania)) return EsNombreTemporal(nombre.chopped(compania.size()));
    return EsNombreTemporal(nombre);
}

bool EsCarpetaImagenes(const QString& nombre, QString* archivo) {
    static const QRegularExpression patron(QStringLiteral("^(.+)_imagenes_[0-9a-z]{12}$"));
    const QRegularExpressionMatch m = patron.match(nombre);
    if (!m.hasMatch()) return false;
    if (archivo) *archivo = m.captured(1);
    return true;
}

bool EsCarpetaTrabajo(const QString& nombre) {
    static const QRegularExpression patron(QStringLiteral("^\\.~orv-trabajo-[0-9a-z]{12}$"));
    return patron.match(nombre).hasMatch();
}

namespace {

// The private working folder of this run.
struct CarpetaTrabajo {
    QString sistema;   // the system's temporary folder it lies in
    QString ruta;
    int fd = -1;       // held (flock) while the run lasts
    pid_t dueno = 0;   // the process that made it (not a child that inherited it)
    int error = 0;     // why the last one could not be made

    ~CarpetaTrabajo() { Suelte(); }

    // The folder goes when nothing is left in it (the writers remove their
    // files; anything they left is cleared by a later start-up).
    void Suelte() {
        if (fd < 0) return;
        if (dueno == ::getpid()) {
            const QFileInfo info(ruta);
            const int dir = ::open(Nativo(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat abierta{};
            if (dir >= 0 && ::fstat(fd, &abierta) == 0) {
                const QByteArray nombre = Nativo(info.fileName());
                struct stat ahora{};
                if (::fstatat(dir, nombre.constData(), &ahora, AT_SYMLINK_NOFOLLOW) == 0 && MismoNodo(ahora, abierta))
                    ::unlinkat(dir, nombre.constData(), AT_REMOVEDIR);
            }
            if (dir >= 0) ::close(dir);
        }
        ::close(fd);
        fd = -1;
        ruta.clear();
    }

    // Whether the folder made is still there under its name.
    bool Vigente(const QString& temporal) const {
        if (fd < 0 || temporal != sistema) return false;
        struct stat abierta{}, ahora{};
        return ::fstat(fd, &abierta) == 0 && ::lstat(Nativo(ruta).constData(), &ahora) == 0 && MismoNodo(abierta, ahora);
    }

    bool Haga(const QString& temporal) {
        Suelte();
        sistema = temporal;
        error = 0;
        const int dir = ::open(Nativo(temporal).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            error = errno;
            return false;
        }
        static const char letras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        for (int intento = 0; intento < 100 && fd < 0; ++intento) {
            QString nombre = QStringLiteral(".~orv-trabajo-");
            for (int i = 0; i < LetrasAzar; ++i) nombre += QLatin1Char(letras[QRandomGenerator::global()->bounded(36)]);
            const QByteArray n = Nativo(nombre);
            // A name that anything has (a link that leads nowhere among
            // them) is never taken: the folder is new.
            if (::mkdirat(dir, n.constData(), 0700) != 0) {
                if (errno == EEXIST) continue;
                error = errno;
                break;
            }
            const int f = ::openat(dir, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat abierta{}, nombrada{};
            // Still the folder made (nobody put another in its place), this
            // account's, and for its eyes only whatever the umask says.
            if (f < 0 || ::fstat(f, &abierta) != 0 || !S_ISDIR(abierta.st_mode) || abierta.st_uid != ::geteuid() ||
                ::fstatat(dir, n.constData(), &nombrada, AT_SYMLINK_NOFOLLOW) != 0 || !MismoNodo(abierta, nombrada) ||
                ::fchmod(f, 0700) != 0 || ::flock(f, LOCK_EX | LOCK_NB) != 0) {
                error = f < 0 ? errno : EPERM;
                if (f >= 0) ::close(f);
                break;
            }
            fd = f;
            dueno = ::getpid();
            ruta = QDir(temporal).filePath(nombre);
        }
        if (fd < 0 && error == 0) error = EEXIST;
        ::close(dir);
        return fd >= 0;
    }
};

std::mutex& CandadoTrabajo() {
    static std::mutex m;
    return m;
}

CarpetaTrabajo& LaCarpetaTrabajo() {
    static CarpetaTrabajo c;
    return c;
}

// Every path handed to a library: they stay valid for the whole run.
std::deque<QByteArray>& RutasNativas() {
    static std::deque<QByteArray> r;
    return r;
}

}  // namespace

QString CarpetaTrabajoPrivada() {
    const QString temporal = QDir::tempPath();
    const std::lock_guard<std::mutex> candado(CandadoTrabajo());
    CarpetaTrabajo& c = LaCarpetaTrabajo();
    if (!c.Vigente(temporal) && !c.Haga(temporal)) return {};
    return c.ruta;
}

QString TextoSinCarpetaTrabajo() {
    int error = 0;
    {
        const std::lock_guard<std::mutex> candado(CandadoTrabajo());
        error = LaCarpetaTrabajo().error;
    }
    // A temporary folder that does not exist has no path of its own: the
    // one the user set is named.
    QString temporal = QDir::tempPath();
    if (temporal.isEmpty()) temporal = qEnvironmentVariable("TMPDIR");
    return QStringLiteral("No se pudo crear la carpeta de trabajo en la carpeta temporal ") +
           QDir::toNativeSeparators(temporal) + QStringLiteral(": ") +
           TextoSistema(error != 0 ? error : EACCES) + QLatin1Char('.');
}

const char* CarpetaTrabajoNativa() {
    const QByteArray ruta = Nativo(CarpetaTrabajoPrivada());
    if (ruta.isEmpty()) return nullptr;
    const std::lock_guard<std::mutex> candado(CandadoTrabajo());
    std::deque<QByteArray>& rutas = RutasNativas();
    if (rutas.empty() || rutas.back() != ruta) rutas.push_back(ruta);
    return rutas.back().constData();
}

QString ArchivoTrabajoLibro() {
    const QString carpeta = CarpetaTrabajoPrivada();
    return carpeta.isEmpty() ? QString() : QDir(carpeta).filePath(QStringLiteral(".~orv-libro"));
}

namespace {

// Whether the open folder `dir` is the system's temporary folder.
bool EsTemporalSistema(int dir) {
    struct stat abierta{}, sistema{};
    return ::fstat(dir, &abierta) == 0 && ::stat(Nativo(QDir::tempPath()).constData(), &sistema) == 0 &&
           MismoNodo(abierta, sistema);
}

int RetireEn(int dir, bool sistema);

// The private working folder `nombre` of the system's temporary folder
// `dir`, left by an earlier run of this account that nobody holds: the
// program's leftovers in it go, then the folder when nothing else is left.
// Whether it went.
bool RetireCarpetaTrabajo(int dir, const QByteArray& nombre) {
    struct stat visto{};
    if (::fstatat(dir, nombre.constData(), &visto, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(visto.st_mode) ||
        !DeEjecucionAnterior(visto))
        return false;
    const int fd = ::openat(dir, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat abierta{};
    // Held by the run that made it while it lasts; held here while it is
    // cleared, so that no other start-up clears it at the same time.
    const bool suya = ::fstat(fd, &abierta) == 0 && MismoNodo(abierta, visto) && abierta.st_uid == ::geteuid() &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    bool fue = false;
    if (suya) {
        RetireEn(fd, false);
        fue = SigueSiendo(dir, nombre.constData(), visto) && ::unlinkat(dir, nombre.constData(), AT_REMOVEDIR) == 0;
    }
    ::close(fd);
    return fue;
}

// The clean-up of the open folder `dir` (see RetireTemporalesAnteriores).
int RetireEn(int dir, bool sistema) {
    // In the system's temporary folder, the program's own names alone.
    const QString libro = QStringLiteral(".~orv-libro");
    QStringList nombres;
    {
        const int lista = ::dup(dir);
        DIR* d = lista >= 0 ? ::fdopendir(lista) : nullptr;
        if (!d && lista >= 0) ::close(lista);
        while (const dirent* e = d ? ::readdir(d) : nullptr) nombres << QFile::decodeName(e->d_name);
        if (d) ::closedir(d);
    }
    int retirados = 0;
    QList<QByteArray> trabajo;
    {
        Limpieza limpieza;
        // The picture folders of a page that no longer names them: an
        // export killed before its page took the old one's place, or after
        // it, before the old pictures went.  Each page is read once, for
        // all its folders.
        QStringList paginas;
        QHash<QString, QStringList> carpetasDe;
        for (const QString& nombre : nombres) {
            const QByteArray n = QFile::encodeName(nombre);
            QString archivo;
            if (sistema ? EsNombreTemporal(nombre) : EsRestoTemporal(nombre)) {
                limpieza.Archivo(dir, n.constData());
            } else if (sistema && EsCarpetaTrabajo(nombre)) {
                trabajo << n;
            } else if (EsCarpetaImagenes(nombre, &archivo) && (!sistema || archivo == libro)) {
                struct stat st{};
                if (::fstatat(dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
                    DeEjecucionAnterior(st)) {
                    if (!carpetasDe.contains(archivo)) paginas << archivo;
                    carpetasDe[archivo] << nombre;
                }
            }
        }
        for (const QString& pagina : paginas)
            for (const QString& carpeta : SinNombrar(dir, pagina, carpetasDe.value(pagina)))
                limpieza.Carpeta(dir, QFile::encodeName(carpeta).constData(), true, true);
        retirados = limpieza.Termine();
    }
    for (const QByteArray& n : trabajo)
        if (RetireCarpetaTrabajo(dir, n)) ++retirados;
    return retirados;
}

}  // namespace

int temporales::RetireEnCarpeta(int dir) { return RetireEn(dir, EsTemporalSistema(dir)); }

int RetireTemporalesAnteriores(const QString& carpeta) {
    if (carpeta.isEmpty()) return 0;
    const int dir = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    const int retirados = RetireEnCarpeta(dir);
    ::close(dir);
    return retirados;
}

std::function<void(const QString& nombre)>& ObservadorRetiro() {
    static std::function<void(const QString&)> f;
    return f;
}

// ---- The picture folders of the pages made (CarpetaImagenes) ---------------------------------

void temporales::RetireCarpetaImagenes(int dir, const QString& nombre) {
    Limpieza limpieza;
    limpieza.Carpeta(dir, Nativo(nombre).constData(), false, false);
}

void temporales::RetireImagenesSinNombrar(int dir, const QString& pagina, const QStringList& carpetas) {
    Limpieza limpieza;
    for (const QString& nombre : SinNombrar(dir, pagina, carpetas)) limpieza.Carpeta(dir, Nativo(nombre).constData(), false, false);
}

}  // namespace orv
