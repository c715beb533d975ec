// The reason every writer gives when it cannot write, met for real: a loop
// of links where the results workbook goes, a compaction and a project save
// on a read-only disk, on a full disk and of a file another program holds locked, the
// settings on a full disk.  Each message says why in Spanish and lets no
// English text of the system, Qt or the database engine through.
#include "ProcesoHijo.h"

#include "platform/ArchivosTemporales.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "shell/ArchivoTapiz.h"
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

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
                 ModeloProyecto m;
                 ResultadosAnalisis r;
                 ValoresIniciales(m, r);
                 m.Archivo.Ruta = ruta;
                 AbrirBaseProyecto(m);
                 QString error;
                 if (!LeerProyecto(m, &error)) return QStringLiteral("(no se leyó) ") + error;
                 return SalvarProyecto(m, &error) ? QStringLiteral("(guardado)") : error;
             });
         },
         "El archivo está protegido contra escritura.\nDetalle: el disco es de solo lectura"},
        {"compaction on a full disk",
         [](const QString& carpeta) {
             const QString ruta = Proyecto(carpeta);
             return ConDiscoLleno(static_cast<rlim_t>(QFileInfo(ruta).size() / 2), [ruta] { return Compacte(ruta); });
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
            std::printf("(%s: not run, the system gives no mount namespace for a read-only folder)\n", caso.nombre);
            continue;
        }
        EXPECT_TRUE(mensaje->contains(QString::fromUtf8(caso.motivo))) << mensaje->toStdString();
        for (const char* ingles : kIngles)
            EXPECT_FALSE(mensaje->contains(QLatin1String(ingles), Qt::CaseInsensitive))
                << ingles << " in: " << mensaje->toStdString();
        // Nothing was left beside the files: no temporary file of the writer.
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(EsNombreTemporal(n)) << n.toStdString();
    }
}
