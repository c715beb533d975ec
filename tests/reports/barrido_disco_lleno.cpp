// barrido_disco_lleno — not a test: a sweep to run by hand (as root, or
// where the account may make a mount namespace of its own).  It writes a
// cover report (two frames, a band, a short rule, texts) as the report
// spreadsheet, the same with a text longer than a cell holds, as HTML and
// as rich text, with the temporary folder and, separately, the target's
// folder on a small in-memory file system filled to leave N bytes free, N
// from 0 up to past what the write needs, a page (4 KiB, the finest such a
// file system counts) at a time.  Each run must either write the file as
// a write on a roomy disk writes it (every part compared, the time of
// writing aside), or fail with the Spanish message of a full disk or
// folder, keep the old file byte for byte and leave no temporary file.
//
// And with both folders roomy and every file the write makes limited to L
// bytes (a file size limit), L swept a few bytes at a time past the
// largest such file: the same rules.
//
//   barrido_disco_lleno [MiB of the small file system, 4] [bytes a step of L, 16]
//
// Prints a line for each run that breaks a rule and a summary per writer.
#include "LimiteTamano.h"
#include "PartesLibro.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Textos.h"
#include "reports/motor/Documento.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/PortadaHoja.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace orv;
using namespace orv::reportes;

namespace {

Trazo Texto(double x, double y, double w, double h, const QString& t, float letra = 11, bool negrita = false) {
    Trazo r;
    r.r = QRectF(x, y, w, h);
    r.texto = t;
    r.letra = letra;
    r.negrita = negrita;
    r.alinea = Alineacion::Centro;
    return r;
}

// A cover as the results report opens with: an outer heavy frame and an
// inner thin one round the page, a filled band with the title, the
// project's texts, a short rule under them and the case line.
Documento Portada(const QString& proyecto) {
    Documento d;
    d.titulo = QStringLiteral("Portada");
    Pagina pg;
    Trazo marco;
    marco.clase = Trazo::Clase::Rectangulo;
    marco.conBorde = true;
    marco.grosor = 3;
    marco.r = QRectF(50, 50, 512, 692);
    pg.trazos.push_back(marco);
    marco.grosor = 0.75f;
    marco.r = QRectF(58, 58, 496, 676);
    pg.trazos.push_back(marco);
    Trazo banda;
    banda.clase = Trazo::Clase::Rectangulo;
    banda.conFondo = true;
    banda.fondo = qRgb(200, 215, 235);
    banda.r = QRectF(58, 150, 496, 40);
    pg.trazos.push_back(banda);
    Trazo titulo = Texto(70, 160, 472, 20, QStringLiteral("MEMORIA DE CÁLCULO"), 16, true);
    titulo.conFondo = true;
    titulo.fondo = banda.fondo;
    pg.trazos.push_back(titulo);
    pg.trazos.push_back(Texto(70, 300, 472, 14, proyecto, 12, true));
    pg.trazos.push_back(Texto(70, 330, 472, 14, QStringLiteral("Caracas & Los Teques <Edo. Miranda>")));
    pg.trazos.push_back(Texto(70, 360, 472, 14, QStringLiteral("Ing. Núñez")));
    Trazo regla;
    regla.clase = Trazo::Clase::Linea;
    regla.grosor = 1;
    regla.r = QRectF(QPointF(156, 400), QPointF(456, 400));
    pg.trazos.push_back(regla);
    pg.trazos.push_back(Texto(70, 410, 472, 14, QStringLiteral("Caso 2: demanda máxima horaria")));
    pg.trazos.push_back(Texto(70, 700, 472, 12, QStringLiteral("09/03/2026"), 9));
    d.paginas.push_back(std::move(pg));
    return d;
}

QByteArray Lea(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Escriba(const QString& ruta, const QByteArray& b) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size() && f.flush();
}

// Every entry under a folder, a line each.
QStringList Contenido(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

qint64 Libres(const QString& carpeta) {
    struct statvfs s{};
    if (::statvfs(QFile::encodeName(carpeta).constData(), &s) != 0) return -1;
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

// Fills the file system of `carpeta` with `relleno` to leave `n` bytes free
// (pages: n is rounded down to one).
bool Llene(const QString& relleno, qint64 n) {
    QFile::remove(relleno);
    const qint64 libres = Libres(QFileInfo(relleno).absolutePath());
    if (libres < n) return false;
    const int fd = ::open(QFile::encodeName(relleno).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    QByteArray bloque(1 << 16, 'x');
    qint64 falta = libres - n;
    while (falta > 0) {
        const ssize_t w = ::write(fd, bloque.constData(), static_cast<size_t>(std::min<qint64>(falta, bloque.size())));
        if (w <= 0) break;
        falta -= w;
    }
    ::close(fd);
    return falta == 0;
}

struct Escritor {
    const char* nombre;
    int formato;
    Documento doc;
    bool rechazo = false;   // refused whatever the room: a text longer than a cell holds
};

}  // namespace

// What a run broke of the rules every run keeps: a file written is the one
// written with room (a workbook part by part, the time of writing aside;
// the others byte for byte); a refusal leaves the old file as it was, says
// once that it was kept and gives the disk's reason (`motivoDisco` or one
// of the messages every writer shares), or the cell's for a text too long.
QStringList Revise(const Escritor& e, bool escrito, const QString& destino, const QString& referencia, const QByteArray& anterior,
                   const QString& mensaje, const QString& motivoDisco) {
    QStringList problemas;
    if (escrito) {
        if (e.formato == SalidaHoja) {
            const QString d = orv::pruebas::PartesDistintas(referencia, destino);
            if (!d.isEmpty()) problemas << QStringLiteral("parts differ: ") + d;
        } else if (Lea(destino) != Lea(referencia)) {
            problemas << QStringLiteral("bytes differ");
        }
        return problemas;
    }
    if (Lea(destino) != anterior) problemas << QStringLiteral("old file changed");
    if (!mensaje.contains(ConArchivoConservado(QString(), true))) problemas << QStringLiteral("does not say the old file was kept");
    if (mensaje.count(QStringLiteral("archivo existente")) + mensaje.count(QStringLiteral("archivo anterior")) != 1)
        problemas << QStringLiteral("says twice the old file was kept");
    const bool porDisco = mensaje.contains(TextoEscrituraIncompleta()) || mensaje.contains(motivoDisco) ||
                          mensaje.contains(QStringLiteral("carpeta temporal"));
    const bool porCelda = mensaje.contains(QStringLiteral("no cabe entero en una celda"));
    if (!(porDisco || (e.rechazo && porCelda))) problemas << QStringLiteral("reason: ") + mensaje;
    return problemas;
}

int main(int argc, char** argv) {
    const qint64 tamano = (argc > 1 ? std::atoll(argv[1]) : 4) << 20;
    const qint64 paso = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 16;
    const QByteArray punto = "/tmp/lleno-barrido";
    ::mkdir(punto.constData(), 0700);
    const QByteArray opciones = "size=" + QByteArray::number(tamano) + ",mode=0700";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", punto.constData(), "tmpfs", 0, opciones.constData()) != 0) {
        std::perror("mount namespace / tmpfs");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString chico = QString::fromLatin1(punto);
    QTemporaryDir normal(QStringLiteral("/tmp/lleno-normal-XXXXXX"));
    const QString tmpNormal = normal.filePath(QStringLiteral("tmp")), destNormal = normal.filePath(QStringLiteral("dest"));
    QDir().mkpath(tmpNormal);
    QDir().mkpath(destNormal);

    const QString largo = QString(33000, QLatin1Char('a'));
    std::vector<Escritor> escritores = {
        {"hoja-portada", SalidaHoja, Portada(QStringLiteral("Edificio Las Acacias"))},
        {"hoja-portada-texto-largo", SalidaHoja, Portada(largo), true},
        {"html-portada", SalidaHtml, Portada(QStringLiteral("Edificio Las Acacias"))},
        {"rtf-portada", SalidaRtf, Portada(QStringLiteral("Edificio Las Acacias"))},
    };
    {
        const auto g = flujo::PortadaEnRejilla(escritores[0].doc.paginas[0], MargenHoja);
        std::printf("the cover is laid out on a grid of its own: %s\n", g ? "yes" : "NO");
    }
    const QByteArray anterior = "archivo anterior, que debe quedar como estaba\n";
    int fallos = 0;
    for (const Escritor& e : escritores) {
        const QString ext = ExtensionFormato(e.formato);
        // The file as a roomy disk has it.
        qputenv("TMPDIR", QFile::encodeName(tmpNormal));
        const QString referencia = normal.filePath(QStringLiteral("referencia.") + ext);
        QString refMensaje;
        try {
            ExporteDocumento(e.doc, e.formato, referencia);
        } catch (const ErrorReporte& err) {
            refMensaje = err.Descripcion();
        }
        if (e.rechazo != !refMensaje.isEmpty()) {
            std::printf("%s: unexpected reference result: %s\n", e.nombre, qPrintable(refMensaje));
            ++fallos;
            continue;
        }
        const qint64 salida = e.rechazo ? 0 : QFileInfo(referencia).size();
        for (const bool temporalChico : {true, false}) {
            const char* donde = temporalChico ? "TMPDIR" : "destino";
            int escritos = 0, fallidos = 0, malos = 0, corridas = 0;
            qint64 primerEscrito = -1;
            const qint64 hasta = 4 * salida + (256 << 10);
            for (qint64 n = 0; n <= hasta; n += 4096) {
                ++corridas;
                // A clean small file system: the old file (when the target is
                // on it), then the filler.
                for (const QString& x : QDir(chico).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                    const QString r = QDir(chico).filePath(x);
                    if (QFileInfo(r).isDir()) QDir(r).removeRecursively();
                    else QFile::remove(r);
                }
                const QString tmp = temporalChico ? QDir(chico).filePath(QStringLiteral("tmp")) : tmpNormal;
                const QString dest = temporalChico ? destNormal : QDir(chico).filePath(QStringLiteral("dest"));
                QDir().mkpath(tmp);
                QDir().mkpath(dest);
                for (const QString& x : QDir(destNormal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                    const QString r = QDir(destNormal).filePath(x);
                    if (QFileInfo(r).isDir()) QDir(r).removeRecursively();
                    else QFile::remove(r);
                }
                const QString destino = QDir(dest).filePath(QStringLiteral("Informe.") + ext);
                Escriba(destino, anterior);
                if (!Llene(QDir(chico).filePath(QStringLiteral("relleno")), n)) {
                    std::printf("%s %s N=%lld: cannot fill\n", e.nombre, donde, static_cast<long long>(n));
                    ++fallos;
                    continue;
                }
                qputenv("TMPDIR", QFile::encodeName(tmp));
                QString mensaje;
                bool escrito = false;
                try {
                    ExporteDocumento(e.doc, e.formato, destino);
                    escrito = true;
                } catch (const ErrorReporte& err) {
                    mensaje = err.Descripcion();
                }
                QStringList problemas = Revise(e, escrito, destino, referencia, anterior, mensaje, QStringLiteral("no queda espacio"));
                if (escrito) {
                    ++escritos;
                    if (primerEscrito < 0) primerEscrito = n;
                    if (e.rechazo) problemas << QStringLiteral("a text longer than a cell was written");
                } else {
                    ++fallidos;
                    if (!e.rechazo && n > 2 * salida + (128 << 10)) problemas << QStringLiteral("failed with room: ") + mensaje;
                    for (const char* ingles : {"No space", "space left", "Unknown error", "File too large"})
                        if (mensaje.contains(QLatin1String(ingles))) problemas << QStringLiteral("English: ") + mensaje;
                }
                // Nothing left but the old or new file, the filler, the folders
                // and the run's own working folder, empty; which goes once
                // another temporary folder is taken.
                const auto sobra = [&](const QString& base, const QString& q) {
                    const QString nombre = QFileInfo(q).fileName();
                    if (nombre == QLatin1String("relleno") || nombre == QLatin1String("tmp") || nombre == QLatin1String("dest") ||
                        nombre == QFileInfo(destino).fileName())
                        return false;
                    return !(EsCarpetaTrabajo(nombre) && Contenido(QDir(base).filePath(q)).isEmpty());
                };
                for (const QString& base : {chico, destNormal})
                    for (const QString& q : Contenido(base))
                        if (sobra(base, q)) problemas << QStringLiteral("left: ") + QDir(base).filePath(q);
                qputenv("TMPDIR", QFile::encodeName(tmpNormal));
                (void)CarpetaTrabajoPrivada();
                for (const QString& q : Contenido(chico))
                    if (EsCarpetaTrabajo(QFileInfo(q).fileName())) problemas << QStringLiteral("working folder stays: ") + q;
                if (!problemas.isEmpty()) {
                    ++malos;
                    ++fallos;
                    std::printf("%s %s N=%lld (%s): %s\n", e.nombre, donde, static_cast<long long>(n), escrito ? "written" : "refused",
                                qPrintable(problemas.join(QStringLiteral("; "))));
                    if (!escrito) std::printf("    message: %s\n", qPrintable(mensaje.simplified()));
                }
            }
            std::printf("%-26s on small %-7s: N 0..%lld step 4096, %d runs, %d written (first at N=%lld), %d refused, %d broke a rule; output %lld bytes\n",
                        e.nombre, donde, static_cast<long long>(hasta), corridas, escritos, static_cast<long long>(primerEscrito),
                        fallidos, malos, static_cast<long long>(salida));
            std::fflush(stdout);
        }
        // Byte by byte: every file the write makes (the target's temporary
        // file, the library's working files) limited to L bytes, L from 0
        // to past the largest, in steps of `paso` and at the output's own
        // size and either side of it; both folders roomy.
        {
            int escritos = 0, fallidos = 0, malos = 0, corridas = 0;
            qint64 primerEscrito = -1;
            std::vector<qint64> limites;
            const qint64 hasta = 3 * salida + 16384;
            for (qint64 l = 0; l <= hasta; l += paso) limites.push_back(l);
            for (qint64 l = salida - 2; l <= salida + 2; ++l)
                if (l >= 0) limites.push_back(l);
            qputenv("TMPDIR", QFile::encodeName(tmpNormal));
            const QString destino = QDir(destNormal).filePath(QStringLiteral("Informe.") + ext);
            for (const qint64 l : limites) {
                ++corridas;
                for (const QString& x : QDir(destNormal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                    const QString r = QDir(destNormal).filePath(x);
                    if (QFileInfo(r).isDir()) QDir(r).removeRecursively();
                    else QFile::remove(r);
                }
                Escriba(destino, anterior);
                QString mensaje;
                bool escrito = false;
                {
                    pruebas::LimiteTamano limite(static_cast<rlim_t>(l));
                    try {
                        ExporteDocumento(e.doc, e.formato, destino);
                        escrito = true;
                    } catch (const ErrorReporte& err) {
                        mensaje = err.Descripcion();
                    }
                }
                QStringList problemas = Revise(e, escrito, destino, referencia, anterior, mensaje, QStringLiteral("excede el tamaño"));
                if (escrito) {
                    ++escritos;
                    if (primerEscrito < 0 || l < primerEscrito) primerEscrito = l;
                    if (e.rechazo || l < salida) problemas << QStringLiteral("written past the limit");
                } else {
                    ++fallidos;
                    if (!e.rechazo && l >= hasta) problemas << QStringLiteral("failed with room");
                }
                for (const QString& q : Contenido(destNormal))
                    if (q != QFileInfo(destino).fileName()) problemas << QStringLiteral("left: ") + q;
                for (const QString& q : Contenido(tmpNormal))
                    if (!EsCarpetaTrabajo(q.section(QLatin1Char('/'), 0, 0)) || q.contains(QLatin1Char('/')))
                        problemas << QStringLiteral("left in the temporary folder: ") + q;
                if (!problemas.isEmpty()) {
                    ++malos;
                    ++fallos;
                    std::printf("%s limit L=%lld (%s): %s\n", e.nombre, static_cast<long long>(l), escrito ? "written" : "refused",
                                qPrintable(problemas.join(QStringLiteral("; "))));
                    if (!escrito) std::printf("    message: %s\n", qPrintable(mensaje.simplified()));
                }
            }
            std::printf("%-26s file limit       : L 0..%lld step %lld and output-2..output+2, %d runs, %d written (least L %lld), %d refused, %d broke a rule\n",
                        e.nombre, static_cast<long long>(hasta), static_cast<long long>(paso), corridas, escritos,
                        static_cast<long long>(primerEscrito), fallidos, malos);
            std::fflush(stdout);
        }
    }
    std::printf("%d runs broke a rule\n", fallos);
    return fallos == 0 ? 0 : 1;
}
