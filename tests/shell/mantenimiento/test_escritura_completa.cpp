// Every writer that replaces a user's file, on a disk that takes only part
// of the new file: the write fails with a Spanish message that says so and
// the old file stays byte for byte; whatever library writes the bytes (the
// PDF engine, the workbook library, the picture writer, the database
// engine).  A file size limit (RLIMIT_FSIZE) below the new file's size
// makes every write past it fail (EFBIG), as a full disk would, with no
// special file system.  (The print to a file from the preview has its row
// with the preview's tests.)
//
// And a target that is a symbolic link: every writer replaces the file the
// link names, beside it, and the link stays a link.
#include "LimiteTamano.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "pictures/ExportacionImagen.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ArchivoNodos.h"
#include "aqueduct/CalculoMalla.h"
#include "shell/ArchivoTapiz.h"
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "catalogue/EscrituraCatalogo.h"
#include "store/ArchivoProyecto.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;

QByteArray Lea(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kImagen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/");

// A report of several pages, each with a picture of its own (noise, which
// the PDF engine cannot squeeze) between texts.
reportes::Documento ReporteConFotos() {
    reportes::Documento d;
    d.titulo = QStringLiteral("Fotos de las piezas");
    QRandomGenerator azar(7);
    for (int k = 0; k < 6; ++k) {
        reportes::Pagina pg;
        reportes::Trazo t;
        t.clase = reportes::Trazo::Clase::Texto;
        t.r = QRectF(36, 40, 200, 12);
        t.letra = 9;
        t.texto = QStringLiteral("Pieza %1").arg(k + 1);
        pg.trazos.push_back(t);
        reportes::Trazo foto;
        foto.clase = reportes::Trazo::Clase::Imagen;
        foto.r = QRectF(36, 60, 300, 300);
        foto.imagen = QImage(160, 160, QImage::Format_RGB32);
        for (int y = 0; y < foto.imagen.height(); ++y)
            for (int x = 0; x < foto.imagen.width(); ++x) foto.imagen.setPixel(x, y, 0xff000000u | azar.generate());
        pg.trazos.push_back(foto);
        t.r = QRectF(36, 380, 200, 12);
        t.texto = QStringLiteral("Fin de la pieza %1").arg(k + 1);
        pg.trazos.push_back(t);
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

// A report of photographs (smooth shades of many colours, which the rich
// text holds as JPEG) with a note of its own lines at the foot of each page
// run on over the top of the next (the spreadsheet holds it whole in one
// cell).
reportes::Documento ReporteConFotografias() {
    reportes::Documento d;
    d.titulo = QStringLiteral("Fotografías de la obra");
    // Shades with a grain, as a camera gives them.
    QImage foto(240, 180, QImage::Format_RGB32);
    QRandomGenerator azar(5);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) {
            const int g = azar.bounded(-12, 13);
            foto.setPixel(x, y, qRgb(std::clamp(x + g, 0, 255), std::clamp(y + 40 + g, 0, 255), std::clamp(200 - x / 2 + g, 0, 255)));
        }
    for (int k = 0; k < 6; ++k) {
        QString nota;
        for (int l = 0; l < 10; ++l) nota += QStringLiteral("Nota %1, renglón %2: llave de paso\n").arg(k + 1).arg(l + 1);
        nota = nota.trimmed();
        const QStringList lineas = nota.split(QLatin1Char('\n'));
        auto pieza = [&](int desde, int hasta, double y) {
            reportes::Trazo t;
            t.r = QRectF(36, y, 300, 9.0 * (hasta - desde));
            t.texto = lineas.mid(desde, hasta - desde).join(QLatin1Char('\n'));
            t.fuente = nota;
            return t;
        };
        if (k > 0) d.paginas.back().trazos.push_back(pieza(0, 5, 700));
        reportes::Pagina pg;
        if (k > 0) pg.trazos.push_back(pieza(5, 10, 20));
        reportes::Trazo f;
        f.clase = reportes::Trazo::Clase::Imagen;
        f.r = QRectF(36, 100, 180, 135);
        f.imagen = foto.copy(k, k, 200, 150);
        pg.trazos.push_back(f);
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

QImage Foto() {
    QImage imagen(300, 200, QImage::Format_RGB32);
    QRandomGenerator azar(11);
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) imagen.setPixel(x, y, 0xff000000u | azar.generate());
    return imagen;
}

// What a writer said: whether it wrote, and its message when it did not.
struct Dicho {
    bool escrito = false;
    QString mensaje;
};

Dicho Exporte(int formato, const QString& destino) {
    try {
        reportes::ExporteDocumento(ReporteConFotos(), formato, destino);
        return {true, {}};
    } catch (const reportes::ErrorReporte& e) {
        return {false, e.Descripcion()};
    }
}

// A cover: two frames round the page, a band with the title, the texts,
// a short rule under them (each writer lays a cover out on its own).
reportes::Documento Portada() {
    using reportes::Trazo;
    reportes::Documento d;
    d.titulo = QStringLiteral("Portada");
    reportes::Pagina pg;
    const auto caja = [](const QRectF& r, bool borde, float grosor) {
        Trazo t;
        t.clase = Trazo::Clase::Rectangulo;
        t.conBorde = borde;
        t.conFondo = !borde;
        t.fondo = qRgb(200, 215, 235);
        t.grosor = grosor;
        t.r = r;
        return t;
    };
    pg.trazos.push_back(caja(QRectF(50, 50, 512, 692), true, 3));
    pg.trazos.push_back(caja(QRectF(58, 58, 496, 676), true, 0.75f));
    pg.trazos.push_back(caja(QRectF(58, 150, 496, 40), false, 0));
    const auto texto = [](double y, const QString& s) {
        Trazo t;
        t.r = QRectF(70, y, 472, 14);
        t.letra = 11;
        t.alinea = reportes::Alineacion::Centro;
        t.texto = s;
        return t;
    };
    pg.trazos.push_back(texto(163, QStringLiteral("MEMORIA DE CÁLCULO")));
    pg.trazos.push_back(texto(300, QStringLiteral("Edificio Las Acacias")));
    pg.trazos.push_back(texto(330, QStringLiteral("Caracas & Los Teques <Edo. Miranda>")));
    Trazo regla;
    regla.clase = Trazo::Clase::Linea;
    regla.r = QRectF(QPointF(156, 400), QPointF(456, 400));
    pg.trazos.push_back(regla);
    pg.trazos.push_back(texto(410, QStringLiteral("Caso 2: demanda máxima horaria")));
    d.paginas.push_back(std::move(pg));
    return d;
}

Dicho ExportePortada(int formato, const QString& destino) {
    try {
        reportes::ExporteDocumento(Portada(), formato, destino);
        return {true, {}};
    } catch (const reportes::ErrorReporte& e) {
        return {false, e.Descripcion()};
    }
}

Dicho ExporteFotografias(int formato, const QString& destino) {
    try {
        reportes::ExporteDocumento(ReporteConFotografias(), formato, destino);
    } catch (const reportes::ErrorReporte& e) {
        return {false, e.Descripcion()};
    }
    // The row is of the rich text with its photographs as JPEG.
    if (formato == reportes::SalidaRtf && !Lea(destino).contains("\\jpegblip")) return {false, QStringLiteral("(sin JPEG)")};
    return {true, {}};
}

Dicho LibroEdificio(const QString& destino) {
    ModeloProyecto m;
    ResultadosAnalisis r;
    // The project, copied once (before any limit).
    static QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("proyecto-libro.plm"));
    if (!QFileInfo::exists(ruta)) {
        if (!QFile::copy(kImagen + QStringLiteral("Proyecto.orv"), ruta)) return {false, QStringLiteral("sin proyecto")};
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    DatosLibroEdificacion d;
    const bool datos = DatosDeProyecto(m, r, d);
    m.Archivo.Base().Cerrar();
    if (!datos) return {false, QStringLiteral("sin datos")};
    EstadoExcel estado;
    excel::LibroExcel libro;
    ArmeLibroEdificacion(libro, estado, d, [](int, const QString&) {});
    const excel::ResultadoGuardar res = libro.Guarde(destino);
    return {res.Correcto, res.Mensaje};
}

Dicho LibroRed(const QString& destino) {
    ModeloAcueducto m;
    m.Archivo.Ruta = kImagen + QStringLiteral("Maturin.orv");
    if (!LeerProyectoAcueducto(m).Correcto) return {false, QStringLiteral("sin red")};
    m.CasoDemanda = 2;
    if (!CalculeMalla(m)) return {false, m.MensajeErrorCalculo};
    EstadoExcel estado;
    excel::LibroExcel libro;
    ArmeLibroAcueducto(libro, estado, DatosDeModeloAcueducto(m));
    const excel::ResultadoGuardar res = libro.Guarde(destino);
    return {res.Correcto, res.Mensaje};
}

Dicho Imagen(FormatoExportacion formato, const QString& destino) {
    Dicho d;
    d.escrito = ExporteImagen(Foto(), destino, formato, 95, &d.mensaje);
    return d;
}

Dicho Copia(const QString& destino) {
    Dicho d;
    d.escrito = CopieArchivoEntero(kImagen + QStringLiteral("Proyecto.orv"), destino, &d.mensaje);
    return d;
}

Dicho Compacte(const QString& destino) {
    const ResultadoCompactacion r = RepareYCompacte(destino);
    return {r.Correcto, r.Descripcion};
}

Dicho Nodos(const QString& destino) {
    std::vector<QString> nombres;
    for (int i = 0; i < 400; ++i) nombres.push_back(QStringLiteral("Nodo número %1 de la red").arg(i + 1));
    return {EscribaArchivoNodos(destino, nombres), QStringLiteral("sin mensaje")};
}

Dicho Tapiz(const QString& destino) {
    ConfiguracionTapiz c = TapizPorDefecto(QFileInfo(destino).absolutePath());
    Dicho d;
    d.escrito = EscribaTapiz(destino, c, &d.mensaje);
    return d;
}

// The saves that change a project in place, through the database engine
// (its journal keeps the old file until the change is complete).
Dicho SalveProyecto(const QString& destino) {
    ModeloProyecto m;
    m.Archivo.Ruta = destino;
    AbrirBaseProyecto(m);
    Dicho d;
    d.escrito = LeerProyecto(m, &d.mensaje) && SalvarProyecto(m, &d.mensaje);
    m.Archivo.Base().Cerrar();
    return d;
}

Dicho SalveRed(const QString& destino) {
    ModeloAcueducto m;
    m.Archivo.Ruta = destino;
    ResultadoArchivo r = LeerProyectoAcueducto(m);
    if (r.Correcto) r = SalvarProyectoAcueducto(m);
    return {r.Correcto, r.Mensaje};
}

Dicho SalveCatalogo(const QString& destino) {
    EstadoBasesDatos bases;
    AbrirBaseCatalogo(bases, destino);
    AbrirTablaPiezas(bases);
    AbrirTablaConexiones(bases);
    DatosEntrada d;
    d.Clave = 777;
    d.Nombre = QStringLiteral("LAVAMANOS DE PRUEBA");
    d.Valores[0] = 1;
    const Escritura w = SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, d);
    bases.TablaPiezas.Cerrar();
    bases.TablaConexiones.Cerrar();
    bases.BaseCatalogo.Cerrar();
    return {w.Ok(), w.Error};
}

struct Escritor {
    const char* nombre;
    const char* archivo;
    std::function<Dicho(const QString& destino)> escriba;
    // What the message says of a write that did not complete (empty: the
    // writer only answers whether it wrote).
    QString motivo;
    // The file the writer changes, as a user had it, when it only changes
    // an existing file (else the old file is an earlier write of its own).
    QString existente = {};
    // A change in place: any write at all fails (half the file's length
    // would leave room for the pages it changes).
    bool enSuLugar = false;
};

const QString kExcede = QStringLiteral("el archivo excede el tamaño permitido");
// The same reason where it is a sentence of its own.
const QString kExcedeOracion = QStringLiteral("El archivo excede el tamaño permitido.");

const std::vector<Escritor>& Escritores() {
    static const std::vector<Escritor> l = {
        {"report PDF", "Informe.pdf", [](const QString& d) { return Exporte(reportes::SalidaPdf, d); }, kExcedeOracion},
        {"report HTML", "Informe.htm", [](const QString& d) { return Exporte(reportes::SalidaHtml, d); }, kExcedeOracion},
        {"report RTF", "Informe.rtf", [](const QString& d) { return Exporte(reportes::SalidaRtf, d); }, kExcedeOracion},
        {"report spreadsheet", "Informe.xlsx", [](const QString& d) { return Exporte(reportes::SalidaHoja, d); },
         kExcedeOracion},
        {"report RTF with photographs", "Fotos.rtf", [](const QString& d) { return ExporteFotografias(reportes::SalidaRtf, d); },
         kExcedeOracion},
        {"report spreadsheet with a note over pages", "Notas.xlsx",
         [](const QString& d) { return ExporteFotografias(reportes::SalidaHoja, d); }, kExcedeOracion},
        {"report spreadsheet of a cover", "Portada.xlsx", [](const QString& d) { return ExportePortada(reportes::SalidaHoja, d); },
         kExcedeOracion},
        {"report HTML of a cover", "Portada.htm", [](const QString& d) { return ExportePortada(reportes::SalidaHtml, d); },
         kExcedeOracion},
        {"report RTF of a cover", "Portada.rtf", [](const QString& d) { return ExportePortada(reportes::SalidaRtf, d); },
         kExcedeOracion},
        {"building workbook", "Edificio.xlsx", LibroEdificio, kExcedeOracion},
        {"town workbook", "Red.xlsx", LibroRed, kExcedeOracion},
        {"JPEG picture", "Foto.jpg", [](const QString& d) { return Imagen(FormatoExportacion::Jpeg, d); },
         QStringLiteral("No se pudo escribir la imagen: ") + kExcede},
        {"BMP picture", "Foto.bmp", [](const QString& d) { return Imagen(FormatoExportacion::Bmp, d); },
         QStringLiteral("No se pudo escribir la imagen: ") + kExcede},
        {"Save As and New (project copy)", "Copia.plm", Copia, kExcede},
        {"compaction", "Obra.plm", Compacte, QStringLiteral("no se modificó"), QStringLiteral("Proyecto.orv")},
        {"project save", "Obra.plm", SalveProyecto, {}, QStringLiteral("Proyecto.orv"), true},
        {"network save", "Red.acu", SalveRed, {}, QStringLiteral("Maturin.orv"), true},
        {"catalogue save", "BD_Piezas_Conexiones.mdb", SalveCatalogo, {}, QStringLiteral("BDPiezasConexiones.orv"), true},
        {"network nodes file", "Red.nod", Nodos, {}},
        {"settings", "Tapiz.orv", Tapiz, kExcede},
    };
    return l;
}

using pruebas::LimiteTamano;

class EscrituraCompleta : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ElEntorno().DirectorioDatos = dir_.path();
        ElEntorno().UsuarioPrograma = QStringLiteral("Ana Pérez");
    }
    // The file as a user had it: an earlier write of the same writer (for
    // a file changed in place, the project it changes).
    QString Anterior(const Escritor& e, const QString& carpeta) {
        const QString destino = QDir(carpeta).filePath(QLatin1String(e.archivo));
        if (!e.existente.isEmpty()) {
            QFile::remove(destino);
            EXPECT_TRUE(QFile::copy(kImagen + e.existente, destino));
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        } else if (QLatin1String(e.nombre).startsWith(QLatin1String("Save As"))) {
            QFile f(destino);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("proyecto anterior\n");
        } else {
            const Dicho d = e.escriba(destino);
            EXPECT_TRUE(d.escrito) << d.mensaje.toStdString();
        }
        return destino;
    }
    QTemporaryDir dir_;
};

TEST_P(EscrituraCompleta, UnaEscrituraQueNoLlegaAlDiscoFallaYElArchivoAnteriorQueda) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    // How long the new file is: the same write into a folder of its own.
    const QString aparte = dir_.filePath(QStringLiteral("aparte"));
    ASSERT_TRUE(QDir().mkpath(aparte));
    const QString medida = Anterior(e, aparte);
    const Dicho libre = e.escriba(medida);
    ASSERT_TRUE(libre.escrito) << libre.mensaje.toStdString();
    const qint64 largo = QFileInfo(medida).size();
    ASSERT_GT(largo, 16);

    const QString destino = Anterior(e, dir_.path());
    const QByteArray antes = Lea(destino);
    ASSERT_FALSE(antes.isEmpty());
    Dicho d;
    {
        LimiteTamano limite(static_cast<rlim_t>(e.enSuLugar ? 1 : largo / 2));
        ASSERT_TRUE(limite.Puesto());
        d = e.escriba(destino);
    }
    EXPECT_FALSE(d.escrito) << "a write cut at " << largo / 2 << " of " << largo << " bytes was reported as done";
    if (!e.motivo.isEmpty()) {
        EXPECT_TRUE(d.mensaje.contains(e.motivo)) << d.mensaje.toStdString();
    }
    EXPECT_FALSE(d.mensaje.contains(QLatin1String("Unknown error"))) << d.mensaje.toStdString();
    EXPECT_EQ(Lea(destino), antes) << "the old file changed";
    // No temporary file stays behind.
    for (const QString& n : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(EsNombreTemporal(n)) << n.toStdString();
}

TEST_P(EscrituraCompleta, UnEnlaceSimbolicoSigueSiendoEnlaceYElArchivoQueNombraCambia) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    // The real file in a folder of its own, the link in another, reached
    // through a chain of two links.
    const QString real = dir_.filePath(QStringLiteral("real"));
    const QString enlaces = dir_.filePath(QStringLiteral("enlaces"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QDir().mkpath(enlaces));
    const QString archivo = Anterior(e, real);
    const QString intermedio = QDir(enlaces).filePath(QStringLiteral("intermedio"));
    const QString enlace = QDir(enlaces).filePath(QLatin1String(e.archivo));
    ASSERT_EQ(::symlink(QFile::encodeName(QStringLiteral("../real/") + QLatin1String(e.archivo)).constData(),
                        QFile::encodeName(intermedio).constData()),
              0);
    ASSERT_EQ(::symlink("intermedio", QFile::encodeName(enlace).constData()), 0);
    const QFile::Permissions permisos = QFileInfo(archivo).permissions();

    const Dicho d = e.escriba(enlace);
    ASSERT_TRUE(d.escrito) << d.mensaje.toStdString();
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(QFileInfo(intermedio).isSymLink());
    EXPECT_EQ(QFileInfo(enlace).canonicalFilePath().toStdString(), QFileInfo(archivo).canonicalFilePath().toStdString());
    EXPECT_TRUE(QFileInfo(archivo).isFile() && !QFileInfo(archivo).isSymLink());
    EXPECT_EQ(QFileInfo(archivo).permissions(), permisos);
    // The file named holds what was written (the same writer writes the
    // same bytes, but for the dates some of them carry: the compaction and
    // the copy are the same project again).
    const QByteArray nuevo = Lea(archivo);
    EXPECT_FALSE(nuevo.isEmpty());
    if (QLatin1String(e.nombre).startsWith(QLatin1String("Save As"))) {
        EXPECT_EQ(nuevo, Lea(kImagen + QStringLiteral("Proyecto.orv")));
    }
    // Nothing was made beside the link but the links.
    QStringList quedan = QDir(enlaces).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{QLatin1String(e.archivo), QStringLiteral("intermedio")}));
}

// A link that names a file not made yet: the file is made where it points.
TEST_P(EscrituraCompleta, UnEnlaceAUnArchivoQueNoExisteLoCreaDondeApunta) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    if (!e.existente.isEmpty()) GTEST_SKIP() << "changes an existing file only";
    const QString real = dir_.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    const QString archivo = QDir(real).filePath(QLatin1String(e.archivo));
    const QString enlace = dir_.filePath(QLatin1String(e.archivo));
    ASSERT_EQ(::symlink(QFile::encodeName(archivo).constData(), QFile::encodeName(enlace).constData()), 0);
    const Dicho d = e.escriba(enlace);
    ASSERT_TRUE(d.escrito) << d.mensaje.toStdString();
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(QFileInfo(archivo).isFile() && !QFileInfo(archivo).isSymLink());
    EXPECT_GT(QFileInfo(archivo).size(), 0);
}

// A loop of links names no file: the write is refused and the links stay.
TEST(EscrituraEnlaces, UnCicloDeEnlacesSeRechazaYLosEnlacesQuedan) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.nod"));
    const QString b = dir.filePath(QStringLiteral("b.nod"));
    ASSERT_EQ(::symlink("b.nod", QFile::encodeName(a).constData()), 0);
    ASSERT_EQ(::symlink("a.nod", QFile::encodeName(b).constData()), 0);
    QString error;
    EXPECT_FALSE(ReemplaceContenido(a, "nuevo", &error));
    EXPECT_EQ(error, QStringLiteral("los enlaces simbólicos de la ruta forman un ciclo"));
    EXPECT_TRUE(QFileInfo(a).isSymLink() && QFileInfo(b).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

// Save As of a project or a network whose held file another program cut
// in half: the new file is made from the template and the tables the held
// file still yields, and a file-size limit cuts that template's copy in
// its turn.  The write fails with the limit as its reason, the file under
// the new name stays as it was and nothing is left beside it.
TEST(EscrituraCompletaRecortado, ElArchivoNuevoDesdeLaPlantillaNoSeDaPorEscritoSiQuedaCorto) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ElEntorno().DirectorioDatos = dir.path();
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    struct Caso {
        const char* nombre;
        const char* plantilla;
        const char* archivo;
        // Reads `ruta` (the file stays held), lets `cortar` cut it, then
        // saves the model as `destino`.
        std::function<Dicho(const QString& ruta, const std::function<void()>& cortar, const QString& destino)> salve;
    };
    const Caso casos[] = {
        {"project", "Proyecto.orv", "Obra.plm",
         [](const QString& ruta, const std::function<void()>& cortar, const QString& destino) {
             ModeloProyecto m;
             m.Archivo.Ruta = ruta;
             AbrirBaseProyecto(m);
             Dicho d;
             if (!LeerProyecto(m, &d.mensaje)) return Dicho{false, QStringLiteral("(no se leyó) ") + d.mensaje};
             cortar();
             d.escrito = SalvarProyectoComo(m, destino, &d.mensaje);
             m.Archivo.Base().Cerrar();
             return d;
         }},
        {"network", "Malla.orv", "Red.acu",
         [](const QString& ruta, const std::function<void()>& cortar, const QString& destino) {
             ModeloAcueducto m;
             m.Archivo.Ruta = ruta;
             const ResultadoArchivo leido = LeerProyectoAcueducto(m);
             if (!leido.Correcto) return Dicho{false, QStringLiteral("(no se leyó) ") + leido.Mensaje};
             cortar();
             const ResultadoArchivo r = SalvarProyectoAcueductoComo(m, destino);
             return Dicho{r.Correcto, r.Mensaje};
         }},
    };
    for (const Caso& c : casos) {
        const qint64 largo = QFileInfo(kImagen + QLatin1String(c.plantilla)).size();
        ASSERT_GT(largo, 8192);
        for (const qint64 limite : {qint64(4096), largo / 2, largo - 1024}) {
            SCOPED_TRACE(std::string(c.nombre) + ", limit " + std::to_string(limite));
            const QString carpeta = dir.filePath(QStringLiteral("%1-%2").arg(QLatin1String(c.nombre)).arg(limite));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            const QString ruta = QDir(carpeta).filePath(QLatin1String(c.archivo));
            ASSERT_TRUE(QFile::copy(kImagen + QLatin1String(c.plantilla), ruta));
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
            const QString destino = QDir(carpeta).filePath(QStringLiteral("Otro ") + QLatin1String(c.archivo));
            {
                QFile f(destino);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("archivo anterior\n");
            }
            const auto cortar = [&ruta] {
                QFile f(ruta);
                ASSERT_TRUE(f.resize(f.size() / 2));
            };
            Dicho d;
            {
                // Set once the held file is read: reading it needs no room.
                std::optional<LimiteTamano> limitado;
                d = c.salve(ruta, [&] { cortar(); limitado.emplace(static_cast<rlim_t>(limite)); ASSERT_TRUE(limitado->Puesto()); }, destino);
            }
            EXPECT_FALSE(d.escrito);
            EXPECT_TRUE(d.mensaje.contains(kExcede)) << d.mensaje.toStdString();
            EXPECT_EQ(Lea(destino), QByteArray("archivo anterior\n"));
            QStringList quedan = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            quedan.sort();
            QStringList antes{QFileInfo(destino).fileName(), QLatin1String(c.archivo)};
            antes.sort();
            EXPECT_EQ(quedan, antes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscrituraCompleta, ::testing::Range<size_t>(0, Escritores().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = Escritores()[i.param].nombre;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
