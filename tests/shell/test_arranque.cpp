// The data folder of the start-up: sub-folders, restored templates, the
// work databases, the wallpaper check, the fallback folder and separators.
#include "ProcesoHijo.h"
#include "ProgramaPrueba.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "shell/ArranqueDatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Sets nothing but the program's path: the data folder and its temporary sub-folder stay unset
// until DirectorioTrabajo fills them in. A test that calls this twice with the same p plays two
// starts over the same disk, with nothing carried over in memory.
Entorno EntornoDe(const ProgramaPrueba& p) {
    Entorno e;
    e.RutaPrograma = p.Programa.path();
    return e;
}

}  // namespace

TEST(Arranque, FreshDataFolderGetsEverything) {
    ProgramaPrueba p;
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
    EXPECT_EQ(e.DirectorioDatos, p.Datos());
    EXPECT_EQ(e.DirectorioTemporales, QDir(p.Datos()).filePath("Temporales"));
    const QDir datos(p.Datos());
    // The number is fixed here on purpose to the test: a sub-folder added to or taken from the
    // list needs this figure changed with it.
    ASSERT_EQ(SubcarpetasDatos().size(), 9);
    for (const QString& sub : SubcarpetasDatos()) EXPECT_TRUE(QFileInfo(datos.filePath(sub)).isDir()) << sub.toStdString();
    for (const ArchivoPlantilla& a : ArchivosRestaurados()) {
        const QString destino = datos.filePath(a.Destino);
        ASSERT_TRUE(QFileInfo(destino).isFile()) << a.Destino.toStdString();
        EXPECT_EQ(LeaArchivo(destino), LeaArchivo(p.Plantilla(a.Fuente))) << a.Destino.toStdString();
        // Equal bytes are not enough, since the user edits these files: a copy that took over
        // read-only permissions from its template would pass the comparison above and fail here.
        EXPECT_TRUE(QFileInfo(destino).isWritable()) << a.Destino.toStdString();
    }
    for (const BaseTrabajoPlantilla& b : BasesTrabajo()) {
        EXPECT_EQ(LeaArchivo(datos.filePath(b.Destino)), LeaArchivo(p.Plantilla(b.Fuente))) << b.Destino.toStdString();
    }
    // No temporary copies are left behind.
    EXPECT_EQ(QDir(datos.filePath("Trabajo")).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Two starts over one data folder, with four changes between them: a project edited, a network
// deleted, a work database altered and a stray file planted. The second start must treat each
// differently: keep, restore, reset and remove.
TEST(Arranque, UsersCopiesAreNeverOverwrittenAndDeletedOnesComeBack) {
    ProgramaPrueba p;
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
    const QDir datos(p.Datos());
    const QString propio = datos.filePath("Proyectos/Vivienda con Tanque Elevado.plm");
    const QString borrado = datos.filePath("Redes/Maturin.acu");
    ASSERT_TRUE(EscribaArchivo(propio, "editado por el usuario"));
    ASSERT_TRUE(QFile::remove(borrado));
    // Something a report left in a work database is gone after the next start.
    ASSERT_TRUE(EscribaArchivo(datos.filePath("Trabajo/Trabajo.mdb"), "restos de un reporte"));
    // The extension is .mbd, not .mdb, so this is a second file beside the work database; the next
    // start has to delete it, not refill it.
    ASSERT_TRUE(EscribaArchivo(datos.filePath("Trabajo/Trabajo.mbd"), "viejo"));

    // A new Entorno, so that what the second start does can only come from what it finds on disk.
    Entorno otra = EntornoDe(p);
    DirectorioTrabajo(otra, p.Base.path(), p.Documentos.path());
    EXPECT_EQ(LeaArchivo(propio), "editado por el usuario");
    // Template and restored file differ in name and extension, so the comparison needs the pair:
    // Imagen/Maturin.orv is the source of Redes/Maturin.acu.
    EXPECT_EQ(LeaArchivo(borrado), LeaArchivo(p.Plantilla("Imagen/Maturin.orv")));
    EXPECT_EQ(LeaArchivo(datos.filePath("Trabajo/Trabajo.mdb")), LeaArchivo(p.Plantilla("Imagen/Trabajo.orv")));
    EXPECT_FALSE(QFileInfo::exists(datos.filePath("Trabajo/Trabajo.mbd")));
}

// The first start fills the folder, so both databases exist before their templates are taken away.
// What differs afterwards is therefore the work of RestablezcaBasesTrabajo alone.
TEST(Arranque, MissingWorkTemplateKeepsTheOldDatabaseExceptResultados) {
    ProgramaPrueba p;
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
    const QDir datos(p.Datos());
    EscribaArchivo(datos.filePath("Trabajo/Trabajo.mdb"), "anterior");
    QFile::remove(p.Plantilla("Imagen/Trabajo.orv"));
    QFile::remove(p.Plantilla("Imagen/Resultados.orv"));
    RestablezcaBasesTrabajo(e);
    EXPECT_EQ(LeaArchivo(datos.filePath("Trabajo/Trabajo.mdb")), "anterior");
    // The one exception: without its template this database is removed instead of kept, so old
    // results cannot pass for new ones.
    EXPECT_FALSE(QFileInfo::exists(datos.filePath("Trabajo/Resultados.mdb")));
}

// The work databases are scratch, made again at every start: each takes its
// name whole, and the start waits for no flush of them before the window
// shows.  The user's files a start restores still reach the disk before
// their names do.
TEST(Arranque, WorkDatabasesTakeTheirNamesWholeWithoutWaitingForTheDisk) {
    ProgramaPrueba p;
    struct Paso {
        std::string paso;
        QString ruta;
    };
    std::vector<Paso> pasos;
    // Set before the first start, so that the steps of the fresh folder are recorded too. It holds
    // a reference to pasos, not a copy, which is why the later clear() and the counts see the same
    // list.
    ObservadorReemplazo() = [&pasos](const char* paso, const QString& ruta) { pasos.push_back({paso, ruta}); };
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());   // a fresh folder
    const QDir datos(p.Datos());
    // Counts as a flush any step not called "renombre". The test is on the start of the path, so a
    // flush of the folder itself counts as well as one of a file in it; that is how one restored
    // project gives at least two.
    auto vaciados = [&pasos](const QString& carpeta) {
        int n = 0;
        for (const Paso& x : pasos)
            if (x.paso != "renombre" && QFileInfo(x.ruta).absoluteFilePath().startsWith(carpeta)) ++n;
        return n;
    };
    // A restored project: its data and its folder flushed.
    EXPECT_GE(vaciados(datos.filePath("Proyectos")), 2);

    // The first round only checks what the start above left recorded; the second clears the list
    // and starts again over the existing folder. Without the clearing, the renames of the first
    // start would be counted twice.
    for (int arranque = 1; arranque <= 2; ++arranque) {
        SCOPED_TRACE(arranque == 1 ? "fresh folder" : "existing folder");
        if (arranque == 2) {
            pasos.clear();
            // Other contents in an existing database, so that a start which merely left the old
            // file alone would fail the comparison with the template.
            ASSERT_TRUE(EscribaArchivo(datos.filePath("Trabajo/Proyecto.mdb"), "restos"));
            Entorno otra = EntornoDe(p);
            DirectorioTrabajo(otra, p.Base.path(), p.Documentos.path());
        }
        EXPECT_EQ(vaciados(datos.filePath("Trabajo")), 0) << "a work database was flushed before the window";
        int renombres = 0;
        for (const Paso& x : pasos)
            if (x.paso == "renombre" && QFileInfo(x.ruta).absolutePath() == datos.filePath("Trabajo")) ++renombres;
        // One rename for each work database: fewer would mean one written in place under its final
        // name, more would mean one replaced twice.
        EXPECT_EQ(renombres, static_cast<int>(BasesTrabajo().size()));
        for (const BaseTrabajoPlantilla& b : BasesTrabajo())
            EXPECT_EQ(LeaArchivo(datos.filePath(b.Destino)), LeaArchivo(p.Plantilla(b.Fuente))) << b.Destino.toStdString();
        // Hidden files are listed because the program's working names begin with a dot; a
        // forgotten one would make this count five.
        EXPECT_EQ(QDir(datos.filePath("Trabajo")).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }
    // The observer refers to the local pasos, so it has to go before that vector does; a later
    // replacement would otherwise write to a destroyed list.
    ObservadorReemplazo() = nullptr;
}

// The rule goes by length in bytes, not by contents: a copy up to 10 bytes longer or shorter than
// the template is kept, even though its bytes differ, and at 11 either way it is replaced. The
// cases sit on both sides of each bound.
TEST(Arranque, WallpaperLengthRule) {
    const struct {
        int diferencia;
        bool conservada;
    } casos[] = {{0, true}, {10, true}, {-10, true}, {11, false}, {-11, false}};
    for (const auto& c : casos) {
        ProgramaPrueba p;
        Entorno e = EntornoDe(p);
        DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
        const QString copia = QDir(p.Datos()).filePath("Tapices/TapizOrv.jpg");
        QByteArray bytes = LeaArchivo(p.Plantilla("Imagen/TapizOrv.jpg"));
        // The largest cut is 11 bytes, so this makes sure that a real piece of the picture remains
        // and the case tests the difference in length, not an empty file.
        ASSERT_GT(bytes.size(), 20);
        if (c.diferencia > 0) bytes.append(QByteArray(c.diferencia, 'x'));
        // The difference is negative here, so the sign is turned for chop: -11 cuts 11 bytes off
        // the end.
        if (c.diferencia < 0) bytes.chop(-c.diferencia);
        const QByteArray modificada = bytes;
        ASSERT_TRUE(EscribaArchivo(copia, modificada));
        // A copy that is not the program's own is replaced whole by the
        // template's: there is never a moment without one.
        VerificaTapizOrv(e);
        EXPECT_EQ(LeaArchivo(copia), c.conservada ? modificada : LeaArchivo(p.Plantilla("Imagen/TapizOrv.jpg")))
            << c.diferencia;
        // The folder check of the same start-up leaves it so.
        VerifiqueDirectorios(e);
        EXPECT_EQ(LeaArchivo(copia), c.conservada ? modificada : LeaArchivo(p.Plantilla("Imagen/TapizOrv.jpg")))
            << c.diferencia;
    }
}

TEST(Arranque, MissingWallpaperTemplateKeepsTheCopy) {
    ProgramaPrueba p;
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
    QFile::remove(p.Plantilla("Imagen/TapizOrv.jpg"));
    // With no template there is no length to compare with and nothing to put in the copy's place,
    // so the copy made by the start must survive.
    VerificaTapizOrv(e);
    EXPECT_TRUE(QFileInfo::exists(QDir(p.Datos()).filePath("Tapices/TapizOrv.jpg")));
}

TEST(Arranque, FolderCheckStopsAtTheFirstFailure) {
    ProgramaPrueba p;
    Entorno e = EntornoDe(p);
    // Set by hand instead of through DirectorioTrabajo, which would have filled the folder before
    // the obstacle could be planted.
    e.DirectorioDatos = p.Datos();
    // A file where the "Tapices" folder should be.
    ASSERT_TRUE(EscribaArchivo(QDir(p.Datos()).filePath("Tapices"), "no soy una carpeta"));
    EXPECT_FALSE(VerifiqueDirectorios(e));
    // These checks rest on the order of the sub-folders: Temporales comes before the blocked
    // Tapices and is made, Trabajo comes after it and is not. Reordering the list can break the
    // test without any fault in the check.
    EXPECT_TRUE(QFileInfo(QDir(p.Datos()).filePath("Temporales")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(p.Datos()).filePath("Trabajo")));
    EXPECT_FALSE(QFileInfo::exists(QDir(p.Datos()).filePath("Proyectos/Edificio_MontantePH.plm")));
}

// Under a file-size limit of the account every template larger than it
// cannot be made: the start names the first file of the data folder it
// could not make and why, and leaves no part of it and no working copy.
TEST(Arranque, SaysWhichFileTheSizeLimitKeptOut) {
    for (const rlim_t kib : {20, 100, 400, 4096}) {
        SCOPED_TRACE(std::to_string(kib) + " KiB");
        ProgramaPrueba p;
        // The start runs in a child process under the limit, given in bytes (20 KiB is 20480), and
        // only its message comes back. p is made outside, so the files the child wrote can be
        // examined here without the limit.
        const std::optional<QString> motivo = ConDiscoLleno(kib * 1024, [&p] {
            Entorno e = EntornoDe(p);
            return DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
        });
        ASSERT_TRUE(motivo.has_value());
        ASSERT_FALSE(motivo->startsWith(QStringLiteral("(el proceso hijo"))) << motivo->toStdString();
        // The largest template of both lists decides what to expect: if even that one fits, the
        // message must be empty and the case ends there; otherwise at least one file must have
        // failed.
        qint64 mayor = 0;
        for (const ArchivoPlantilla& a : ArchivosRestaurados()) mayor = std::max(mayor, QFileInfo(p.Plantilla(a.Fuente)).size());
        for (const BaseTrabajoPlantilla& b : BasesTrabajo()) mayor = std::max(mayor, QFileInfo(p.Plantilla(b.Fuente)).size());
        if (mayor <= static_cast<qint64>(kib * 1024)) {
            EXPECT_EQ(*motivo, QString()) << "every template fits";
            continue;
        }
        std::printf("%s\n", qPrintable(*motivo));
        // Only the data folder is checked at this point, not the file, because which file fails
        // first depends on the limit.
        EXPECT_TRUE(motivo->startsWith(QStringLiteral("No se pudo crear ") + QDir::toNativeSeparators(p.Datos())))
            << motivo->toStdString();
        EXPECT_TRUE(motivo->contains(QStringLiteral("el archivo excede el tamaño permitido"))) << motivo->toStdString();
        // The file named is not there in part, and nothing is left beside it.
        const QDir datos(p.Datos());
        for (const QString& sub : SubcarpetasDatos())
            for (const QFileInfo& f : QDir(datos.filePath(sub)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                EXPECT_FALSE(EsNombreTemporal(f.fileName())) << f.filePath().toStdString();
                // The words after the path make it match as a whole, so a path that merely begins
                // another one is not taken for the file named.
                EXPECT_FALSE(motivo->contains(QDir::toNativeSeparators(f.filePath()) + QStringLiteral(" en la carpeta")))
                    << "named, yet made in part: " << f.filePath().toStdString();
            }
    }
}

// Under a file-size limit that keeps the catalogue out (150 KiB), the start
// still makes every file that fits, whichever came before it, and names
// what it could not make, the catalogue first, the rest by name or in "y N
// archivos más".
TEST(Arranque, UnderAFileSizeLimitEveryFileThatFitsIsMade) {
    constexpr rlim_t kLimite = 150 * 1024;
    ProgramaPrueba p;
    // Only one string comes back from the child, so the count travels on its first line and the
    // message after it: "3", a line break, then the text.
    const std::optional<QString> motivo = ConDiscoLleno(kLimite, [&p] {
        Entorno e = EntornoDe(p);
        int cuantos = 0;
        const QString texto = DirectorioTrabajo(e, p.Base.path(), p.Documentos.path(), &cuantos);
        return QString::number(cuantos) + QLatin1Char('\n') + texto;
    });
    ASSERT_TRUE(motivo.has_value());
    ASSERT_FALSE(motivo->startsWith(QStringLiteral("(el proceso hijo"))) << motivo->toStdString();
    const int cuantos = motivo->section(QLatin1Char('\n'), 0, 0).toInt();
    // Everything after the first line break, so a message with line breaks of its own would still
    // arrive entire.
    const QString texto = motivo->section(QLatin1Char('\n'), 1);
    std::printf("%s\n", qPrintable(texto));
    const QDir datos(p.Datos());
    const QString catalogo = datos.filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    ASSERT_GT(QFileInfo(p.Plantilla("Imagen/BDPiezasConexiones.orv")).size(), static_cast<qint64>(kLimite))
        << "the catalogue template no longer exceeds the limit: the test needs a lower one";
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo crear ") + QDir::toNativeSeparators(catalogo) +
                                 QStringLiteral(" en la carpeta de datos: el archivo excede el tamaño permitido")))
        << texto.toStdString();
    std::vector<std::pair<QString, QString>> archivos;   // template, made file
    for (const ArchivoPlantilla& a : ArchivosRestaurados()) archivos.emplace_back(a.Fuente, a.Destino);
    for (const BaseTrabajoPlantilla& b : BasesTrabajo()) archivos.emplace_back(b.Fuente, b.Destino);
    int fuera = 0;
    // Of the files kept out, those the message mentions. The difference decides the ending
    // expected below: 5 kept out and 3 named call for " y 2 archivos más.", 4 named for the
    // singular " y 1 archivo más.".
    int nombrados = 0;
    for (const auto& [fuente, destino] : archivos) {
        const QString plantilla = p.Plantilla(fuente);
        const QString hecho = datos.filePath(destino);
        // A template of just the limit's size still fits, hence "<=": the limit is the largest
        // size a file may reach.
        if (QFileInfo(plantilla).size() <= static_cast<qint64>(kLimite)) {
            EXPECT_EQ(LeaArchivo(hecho), LeaArchivo(plantilla)) << "fits, yet not made whole: " << destino.toStdString();
            EXPECT_FALSE(texto.contains(QDir::toNativeSeparators(destino))) << "made, yet named: " << destino.toStdString();
            continue;
        }
        ++fuera;
        EXPECT_FALSE(QFileInfo::exists(hecho)) << "too large, yet there: " << destino.toStdString();
        if (texto.contains(QDir::toNativeSeparators(destino))) ++nombrados;
    }
    ASSERT_GT(fuera, 1) << "the test needs more than one file kept out";
    // The count covers all files kept out, named or not, so it must not shrink when the message
    // shortens its list.
    EXPECT_EQ(cuantos, fuera) << texto.toStdString();
    // Those not named are counted.
    if (nombrados < fuera)
        EXPECT_TRUE(texto.contains(fuera - nombrados == 1 ? QStringLiteral(" y 1 archivo más.")
                                                          : QStringLiteral(" y %1 archivos más.").arg(fuera - nombrados)))
            << fuera << " kept out, " << nombrados << " named: " << texto.toStdString();
}

TEST(Arranque, FallsBackToTheDocumentsFolder) {
    ProgramaPrueba p;
    // A file named "Orv Software" makes the folder impossible to create.
    ASSERT_TRUE(EscribaArchivo(QDir(p.Base.path()).filePath("Orv Software"), "bloqueo"));
    Entorno e = EntornoDe(p);
    DirectorioTrabajo(e, p.Base.path(), p.Documentos.path());
    EXPECT_EQ(e.DirectorioDatos, QDir(p.Documentos.path()).filePath("Orv Software/Orv-Miravel 2024"));
    // The fallback folder must be filled as well as chosen: a restored network in it shows that
    // the templates were copied there.
    EXPECT_TRUE(QFileInfo(QDir(e.DirectorioDatos).filePath("Redes/Varsen.acu")).isFile());
}

TEST(Arranque, CopyNeverReplacesWhenAskedNotTo) {
    ProgramaPrueba p;
    const QString fuente = p.Plantilla("Imagen/Varsen.orv");
    const QString destino = QDir(p.Base.path()).filePath("x.acu");
    EscribaArchivo(destino, "mio");
    EXPECT_FALSE(CopieArchivo(fuente, destino, false));
    EXPECT_EQ(LeaArchivo(destino), "mio");
    EXPECT_TRUE(CopieArchivo(fuente, destino, true));
    EXPECT_EQ(LeaArchivo(destino), LeaArchivo(fuente));
    // A missing source fails even with replacing allowed, and the check after it shows that the
    // old file is not given up before there is something to replace it.
    EXPECT_FALSE(CopieArchivo(QDir(p.Base.path()).filePath("no-existe"), destino, true));
    EXPECT_EQ(LeaArchivo(destino), LeaArchivo(fuente));
}

TEST(Separadores, FromTheLocale) {
    const struct {
        QLocale::Language idioma;
        QLocale::Territory pais;
        char decimal;
        QChar miles;
    } casos[] = {
        {QLocale::English, QLocale::UnitedStates, '.', ','},
        {QLocale::German, QLocale::Germany, ',', '.'},
        {QLocale::Spanish, QLocale::Spain, ',', '.'},
        {QLocale::Spanish, QLocale::Venezuela, ',', '.'},
    };
    for (const auto& c : casos) {
        Entorno e;
        SeparadorPrograma(e, QLocale(c.idioma, c.pais));
        EXPECT_EQ(e.SeparadorDecimal, QLatin1Char(c.decimal)) << QLocale(c.idioma, c.pais).name().toStdString();
        EXPECT_EQ(e.SeparadorMiles, c.miles) << QLocale(c.idioma, c.pais).name().toStdString();
    }
    // French groups with a narrow no-break space: taken as it is.
    const auto fr = SeparadoresLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(fr.first, QLatin1Char(','));
    // The expected sign is read from Qt's own locale data instead of being written here, so the
    // test holds whichever space that data uses.
    EXPECT_EQ(fr.second, QLocale(QLocale::French, QLocale::France).groupSeparator().at(0));
    // Never a digit, never the same sign twice.
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const auto s = SeparadoresLocale(l);
        EXPECT_FALSE(s.first.isDigit()) << l.name().toStdString();
        EXPECT_FALSE(s.second.isDigit()) << l.name().toStdString();
        // With one sign for both uses a number could be read two ways: "1,234" would be either a
        // thousand and more or one and a fraction.
        EXPECT_NE(s.first, s.second) << l.name().toStdString();
    }
}
