// The reason every writer gives when it cannot write, met for real: a loop
// of links where the results workbook, the report spreadsheet or its rich
// text goes, a compaction and a project save on a read-only disk, on a full
// disk and of a file another program holds locked, the report spreadsheet
// and rich text on a full or read-only disk, the report's PDF, rich text
// and spreadsheet and the results workbook on a disk with no room for
// another file, the settings on a full disk, and under the account's
// file-size limit the project's save and Save As, the network's save and
// Save As, the report's PDF, HTML page, rich text and spreadsheet and the
// results workbook.  Each message says why in Spanish, once, and lets no English
// text of the system, Qt or the database engine through.
#include "ProcesoHijo.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "shell/ArchivoTapiz.h"
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Between the messages of two writers run by one case.
const QChar kOtroEscritor(0x1E);

using namespace orv;
using namespace orv::pruebas;

const QString kImagen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/");

// Texts of the system, Qt and the engine that must never reach the user.
const char* const kIngles[] = {"database", "disk I/O", "readonly", "locked", "Read-only file system",
                               "No such file", "Permission denied", "File too large", "Too many levels",
                               "No space left"};

QString Proyecto(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Obra.plm"));
    QFile::copy(kImagen + QStringLiteral("Proyecto.orv"), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// The project at `ruta` read into `m`: false, with the reason in `error`.
bool Lea(ModeloProyecto& m, const QString& ruta, QString& error) {
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    return LeerProyecto(m, &error);
}

// The project at `ruta` read, its name changed and saved in place:
// "(guardado)", or the save's message when the file kept what it held.
QString SalveEnSuLugar(const QString& ruta) {
    ModeloProyecto m;
    QString error;
    if (!Lea(m, ruta, error)) return QStringLiteral("(no se leyó) ") + error;
    const QString nombre = m.NombreProyecto;
    m.NombreProyecto = QStringLiteral("Otro nombre");
    if (SalvarProyecto(m, &error)) return QStringLiteral("(guardado)");
    ModeloProyecto leido;
    QString otro;
    if (!Lea(leido, ruta, otro)) return QStringLiteral("(no se leyó después) ") + otro;
    return leido.NombreProyecto == nombre ? error : QStringLiteral("(cambiado) ") + leido.NombreProyecto;
}

// The example network copied to `carpeta` as Red.acu, read, its client
// changed and saved in place, or under `otra` when given: "(guardado)", or
// the save's message.
QString SalveRed(const QString& ruta, const QString& otra = {}) {
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    ModeloAcueducto m;
    m.Archivo.Ruta = ruta;
    if (const ResultadoArchivo l = LeerProyectoAcueducto(m); !l.Correcto) return QStringLiteral("(no se leyó) ") + l.Mensaje;
    m.ClienteAcueducto = QStringLiteral("Otro cliente");
    m.DatosAcueductoModificados = true;
    const ResultadoArchivo r = otra.isEmpty() ? SalvarProyectoAcueducto(m) : SalvarProyectoAcueductoComo(m, otra);
    return r.Correcto ? QStringLiteral("(guardado)") : r.Mensaje;
}

QString Red(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Red.acu"));
    QFile::copy(kImagen + QStringLiteral("Maturin.orv"), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// A compaction's result: its description, then the notice CompactarBase
// gave (when it gave one).
QString Compacte(const QString& ruta) {
    EstadoBasesDatos estado;
    QString aviso;
    estado.AvisoError = [&aviso](const QString& t) { aviso = t; };
    const ResultadoCompactacion r = RepareYCompacte(estado, ruta);
    if (r.Correcto) return QStringLiteral("(compactado)");
    return r.Descripcion + QStringLiteral("\n--\n") + aviso;
}

// A report of one page with a note of its own lines and a photograph beside
// it (which the rich text holds as JPEG), in
// `formato` to `destino`: its message, or "(escrito)".
QString Exporte(int formato, const QString& destino) {
    reportes::Documento d;
    reportes::Pagina pg;
    reportes::Trazo nota;
    nota.r = QRectF(36, 40, 300, 30);
    nota.texto = QStringLiteral("Nota del ramal\ncon sus renglones\ny su llave de paso");
    pg.trazos.push_back(nota);
    reportes::Trazo foto;
    foto.clase = reportes::Trazo::Clase::Imagen;
    foto.r = QRectF(360, 100, 240, 180);
    foto.imagen = QImage(320, 240, QImage::Format_RGB32);
    QRandomGenerator azar(3);
    for (int y = 0; y < foto.imagen.height(); ++y)
        for (int x = 0; x < foto.imagen.width(); ++x)
            foto.imagen.setPixel(x, y, qRgb(std::clamp(x / 2 + azar.bounded(-12, 13), 0, 255), y, 128));
    pg.trazos.push_back(foto);
    d.paginas.push_back(std::move(pg));
    try {
        reportes::ExporteDocumento(d, formato, destino);
        return QStringLiteral("(escrito)");
    } catch (const reportes::ErrorReporte& e) {
        return e.Descripcion();
    }
}

struct Caso {
    const char* nombre;
    // Runs the writer under its condition in `carpeta`; its message, or
    // std::nullopt when the system cannot make the condition.
    std::function<std::optional<QString>(const QString& carpeta)> escriba;
    const char* motivo;   // the message holds it
};

}  // namespace

TEST(MotivosDeFallo, EveryWriterSaysWhyInSpanish) {
    const Caso casos[] = {
        {"results workbook through a loop of links",
         [](const QString& carpeta) -> std::optional<QString> {
             const QString a = QDir(carpeta).filePath(QStringLiteral("Resultados.xlsx"));
             const QString b = QDir(carpeta).filePath(QStringLiteral("otro.xlsx"));
             if (::symlink("otro.xlsx", QFile::encodeName(a).constData()) != 0 ||
                 ::symlink("Resultados.xlsx", QFile::encodeName(b).constData()) != 0)
                 return QStringLiteral("(sin enlaces)");
             excel::LibroExcel libro;
             libro.AgregueHoja(QStringLiteral("DATOS")).Escriba(QStringLiteral("A1"), 1.5);
             const excel::ResultadoGuardar r = libro.Guarde(a);
             return r.Correcto ? QStringLiteral("(guardado)") : r.Mensaje;
         },
         "los enlaces simbólicos de la ruta forman un ciclo"},
        {"compaction on a read-only disk",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConCarpetaSoloLectura(carpeta, [ruta] { return Compacte(ruta); });
         },
         "el disco es de solo lectura"},
        {"project save on a read-only disk",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConCarpetaSoloLectura(carpeta, [ruta] {
                 return SalveEnSuLugar(ruta);
             });
         },
         "El archivo está protegido contra escritura.\nDetalle: el disco es de solo lectura"},
        {"compaction on a full disk",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConDiscoLleno(static_cast<rlim_t>(QFileInfo(ruta).size() / 2), [ruta] { return Compacte(ruta); });
         },
         "el archivo excede el tamaño permitido"},
        // Under the account's file-size limit, one that ends within a page:
        // the save says that limit, and the file is kept.
        {"project save in place under a file-size limit",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConDiscoLleno(static_cast<rlim_t>(QFileInfo(ruta).size() / 2 + 1000), [ruta] {
                 return SalveEnSuLugar(ruta);
             });
         },
         "el archivo excede el tamaño permitido"},
        {"project Save As under a file-size limit",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConDiscoLleno(static_cast<rlim_t>(QFileInfo(ruta).size() / 2 + 1000), [ruta, carpeta] {
                 ModeloProyecto m;
                 QString error;
                 if (!Lea(m, ruta, error)) return QStringLiteral("(no se leyó) ") + error;
                 return SalvarProyectoComo(m, QDir(carpeta).filePath(QStringLiteral("Otra.plm")), &error)
                            ? QStringLiteral("(guardado)")
                            : error;
             });
         },
         "el archivo excede el tamaño permitido"},
        // The network's save, its tables written and the commit refused by
        // the limit, and its Save As: the limit said as the project's says it.
        {"network save in place and Save As under a file-size limit",
         [](const QString& carpeta) {
             const QString ruta = Red(carpeta);
             return ConDiscoLleno(static_cast<rlim_t>(QFileInfo(ruta).size() / 2 + 1000), [ruta, carpeta] {
                 return SalveRed(ruta) + kOtroEscritor + SalveRed(ruta, QDir(carpeta).filePath(QStringLiteral("Otra.acu")));
             });
         },
         "el archivo excede el tamaño permitido"},
        {"compaction of a file another program holds locked",
         [](const QString& carpeta) -> std::optional<QString> {
             const QString ruta = Proyecto(carpeta);
             sqlite3* otro = nullptr;
             if (sqlite3_open(ruta.toUtf8().constData(), &otro) != SQLITE_OK) return QStringLiteral("(sin conexión)");
             sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
             const QString m = Compacte(ruta);
             sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(otro);
             return m;
         },
         "El archivo está bloqueado por otro programa.\nDetalle: otro programa lo tiene abierto para escribir en él"},
        {"report rich text with a photograph under a file-size limit",
         [](const QString& carpeta) {
             return ConDiscoLleno(4096, [carpeta] { return Exporte(reportes::SalidaRtf, QDir(carpeta).filePath(QStringLiteral("Fotos.rtf"))); });
         },
         "El archivo excede el tamaño permitido."},
        {"report spreadsheet under a file-size limit",
         [](const QString& carpeta) {
             return ConDiscoLleno(4096, [carpeta] { return Exporte(reportes::SalidaHoja, QDir(carpeta).filePath(QStringLiteral("Notas.xlsx"))); });
         },
         "El archivo excede el tamaño permitido."},
        // The PDF and the HTML page of a report, over a file kept as it
        // was: the limit said, once.
        {"report PDF and HTML page under a file-size limit",
         [](const QString& carpeta) {
             const QString pdf = QDir(carpeta).filePath(QStringLiteral("Reporte.pdf"));
             const QString html = QDir(carpeta).filePath(QStringLiteral("Reporte.html"));
             for (const QString& r : {pdf, html}) {
                 QFile f(r);
                 if (f.open(QIODevice::WriteOnly)) f.write("anterior");
             }
             return ConDiscoLleno(4096, [pdf, html] {
                 return Exporte(reportes::SalidaPdf, pdf) + kOtroEscritor + Exporte(reportes::SalidaHtml, html);
             });
         },
         "El archivo excede el tamaño permitido. El archivo existente no se ha modificado."},
        {"results workbook under a file-size limit",
         [](const QString& carpeta) {
             const QString ruta = QDir(carpeta).filePath(QStringLiteral("Resultados.xlsx"));
             return ConDiscoLleno(4096, [ruta] {
                 excel::LibroExcel libro;
                 excel::HojaExcel& hoja = libro.AgregueHoja(QStringLiteral("RAMALES"));
                 for (int fila = 1; fila <= 400; ++fila)
                     for (int col = 0; col < 6; ++col)
                         hoja.Escriba(QStringLiteral("%1%2").arg(QChar(u'A' + col)).arg(fila), fila * 1.25 + col);
                 const excel::ResultadoGuardar r = libro.Guarde(ruta);
                 return r.Correcto ? QStringLiteral("(guardado)") : r.Mensaje;
             });
         },
         "El archivo excede el tamaño permitido."},
        {"report spreadsheet and rich text through a loop of links",
         [](const QString& carpeta) -> std::optional<QString> {
             QString r;
             for (const char* nombre : {"Notas.xlsx", "Fotos.rtf"}) {
                 const QString a = QDir(carpeta).filePath(QString::fromLatin1(nombre));
                 const QString b = a + QStringLiteral(".otro");
                 if (::symlink(QFile::encodeName(QFileInfo(b).fileName()).constData(), QFile::encodeName(a).constData()) != 0 ||
                     ::symlink(nombre, QFile::encodeName(b).constData()) != 0)
                     return QStringLiteral("(sin enlaces)");
                 if (!r.isEmpty()) r += kOtroEscritor;
                 r += Exporte(QLatin1String(nombre).endsWith(QLatin1String("rtf")) ? reportes::SalidaRtf : reportes::SalidaHoja, a);
             }
             return r;
         },
         "los enlaces simbólicos de la ruta forman un ciclo"},
        {"report spreadsheet and rich text on a read-only disk",
         [](const QString& carpeta) {
             return ConCarpetaSoloLectura(carpeta, [carpeta] {
                 return Exporte(reportes::SalidaHoja, QDir(carpeta).filePath(QStringLiteral("Notas.xlsx"))) + kOtroEscritor +
                        Exporte(reportes::SalidaRtf, QDir(carpeta).filePath(QStringLiteral("Fotos.rtf")));
             });
         },
         "La carpeta no permite crear archivos (sólo lectura)."},
        // A disk with no room for another file (every file it can hold is
        // there, though its blocks are free): the report's PDF, rich text
        // and spreadsheet and the results workbook cannot make their copy,
        // and say that the disk is full, not that the folder is read-only.
        {"report and results workbook on a disk with no room for another file",
         [](const QString& carpeta) {
             return ConCarpetaSinArchivosNuevos(carpeta, [carpeta] {
                 const QDir d(carpeta);
                 excel::LibroExcel libro;
                 libro.AgregueHoja(QStringLiteral("DATOS")).Escriba(QStringLiteral("A1"), 1.5);
                 const excel::ResultadoGuardar r = libro.Guarde(d.filePath(QStringLiteral("Resultados.xlsx")));
                 return Exporte(reportes::SalidaPdf, d.filePath(QStringLiteral("Reporte.pdf"))) + kOtroEscritor +
                        Exporte(reportes::SalidaRtf, d.filePath(QStringLiteral("Fotos.rtf"))) + kOtroEscritor +
                        Exporte(reportes::SalidaHoja, d.filePath(QStringLiteral("Notas.xlsx"))) + kOtroEscritor +
                        (r.Correcto ? QStringLiteral("(guardado)") : r.Mensaje);
             });
         },
         "No queda espacio en el disco."},
        // The same disk under the open project: its save in place cannot
        // make the engine's journal, and says the disk is full.
        {"project save in place on a disk with no room for another file",
         [](const QString& carpeta) {
             return ConCarpetaSinArchivosNuevos(carpeta, [carpeta] {
                 QFile::remove(QDir(carpeta).filePath(QStringLiteral("relleno0")));
                 return SalveEnSuLugar(Proyecto(carpeta));
             });
         },
         "Detalle: no queda espacio en el disco"},
        {"settings on a full disk",
         [](const QString& carpeta) {
             return ConDiscoLleno(LongitudRegistroTapiz * RegistrosTapiz / 2, [carpeta] {
                 QString motivo;
                 const QString archivo = RutaArchivoTapiz(carpeta);
                 if (EscribaTapiz(archivo, TapizPorDefecto(carpeta), &motivo)) return QStringLiteral("(guardado)");
                 return MensajeTapizNoGuardado(archivo, motivo);
             });
         },
         "El archivo excede el tamaño permitido."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::optional<QString> mensaje = caso.escriba(dir.path());
        if (!mensaje) {
            std::printf("(%s: not run, the system gives no mount namespace for a read-only folder or a disk of its "
                        "own)\n",
                        caso.nombre);
            continue;
        }
        // Each writer of a case says the reason itself, once in each text
        // it gives.
        for (const QString& dicho : mensaje->split(kOtroEscritor)) {
            EXPECT_TRUE(dicho.contains(QString::fromUtf8(caso.motivo))) << dicho.toStdString();
            for (const QString& texto : dicho.split(QStringLiteral("\n--\n")))
                EXPECT_LE(texto.count(QString::fromUtf8(caso.motivo)), 1) << dicho.toStdString();
        }
        for (const char* ingles : kIngles)
            EXPECT_FALSE(mensaje->contains(QLatin1String(ingles), Qt::CaseInsensitive))
                << ingles << " in: " << mensaje->toStdString();
        // Nothing was left beside the files: no temporary file of the writer.
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(EsNombreTemporal(n)) << n.toStdString();
    }
}
