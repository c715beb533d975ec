// Exportacion.cpp — one export: the writer of its format behind the safe file write.
#include "Exportacion.h"

#include "Pintura.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace orv::reportes {

QString ExtensionFormato(int formato) {
    switch (formato) {
        case SalidaPdf: return QStringLiteral("pdf");
        case SalidaHtml: return QStringLiteral("htm");
        case SalidaHoja: return QStringLiteral("xlsx");
        case SalidaRtf: return QStringLiteral("rtf");
        default: return {};
    }
}

QString ConExtension(const QString& ruta, int formato) {
    const QString ext = ExtensionFormato(formato);
    if (ext.isEmpty() || ruta.isEmpty()) return ruta;
    if (formato == SalidaHoja && QFileInfo(ruta).suffix().toLower() == QLatin1String("xls")) return ruta + QLatin1Char('x');
    QStringList aceptadas{ext};
    if (formato == SalidaHtml) aceptadas << QStringLiteral("html");
    return ConExtensionDe(ruta, aceptadas, ext);
}

// ---- safe write -------------------------------------------------------------------------------

namespace {

void EscribaSeguro(const QString& destino, const std::function<bool(ArchivoTemporal& temporal)>& escribir,
                  const AvisoProgreso& cierre) {
    const QString nombre = QDir::toNativeSeparators(QFileInfo(destino).absoluteFilePath());
    // Whatever fails, a file that stood under the name is left as it was,
    // and the message says so.
    bool existia = false;
    auto falla = [&](const QString& por) {
        QString motivo = por.trimmed();
        if (!motivo.isEmpty() && !motivo.endsWith(QLatin1Char('.'))) motivo += QLatin1Char('.');
        throw ErrorReporte(ErrorEscrituraArchivo,
                           QStringLiteral("No se puede escribir el archivo %1.\n%2")
                               .arg(nombre, existia ? ConArchivoConservado(motivo, true) : por));
    };
    // A link: the file it names is the one replaced (and looked at).
    const QString real = DestinoReal(destino);
    if (real.isEmpty()) falla(TextoErrorSistema(ELOOP));
    const QFileInfo info(real);
    existia = info.exists() && !info.isDir();
    if (info.fileName().isEmpty()) falla(QStringLiteral("Falta el nombre del archivo."));
    const QFileInfo carpeta(info.absolutePath());
    if (!carpeta.isDir()) falla(QStringLiteral("La carpeta no existe."));
    if (info.isDir()) falla(QStringLiteral("Existe una carpeta con ese nombre."));
    // Read-only by its mode (whoever runs the program; the rule of every
    // writer), or held open by an office program (its lock file beside it).
    if (ProtegidoContraEscritura(info.absoluteFilePath())) falla(TextoProtegidoContraEscritura(info.absoluteFilePath()));
    if (QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#')))
        falla(QStringLiteral("El archivo está abierto en otro programa. Ciérrelo e intente de nuevo."));
    constexpr auto escritura = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(QFile::permissions(info.absolutePath()) & escritura))
        falla(QStringLiteral("La carpeta es de sólo lectura."));
    ArchivoTemporal archivoTemporal(info.absoluteFilePath());
    if (archivoTemporal.Protegido()) falla(archivoTemporal.Error());
    if (!archivoTemporal.Abierto())
        falla(archivoTemporal.SinRecursos() ? MotivoEscrituraIncompleta(archivoTemporal.FalloSistema(), {info.absolutePath()})
                                            : QStringLiteral("La carpeta no permite crear archivos (sólo lectura)."));
    const QString temporal = archivoTemporal.Ruta();
    bool ok = false;
    try {
        ok = escribir(archivoTemporal);
    } catch (const MotivoEscritura& m) {
        QFile::remove(temporal);
        falla(m.motivo);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // A write that did not reach the file fails the export whether the
    // writer noticed it or not.
    const bool completa = archivoTemporal.EscrituraCompleta();
    if (!ok || !completa) {
        QFile::remove(temporal);
        falla(MotivoEscrituraIncompleta(archivoTemporal.FalloSistema(), {info.absolutePath()}));
    }
    if (!archivoTemporal.Reemplace(cierre)) falla(archivoTemporal.Error());
}

}  // namespace

void EscribaArchivoSeguro(const QString& destino, const std::function<bool(const QString& temporal)>& escribir,
                          const AvisoProgreso& cierre) {
    EscribaSeguro(destino, [&](ArchivoTemporal& temporal) { return escribir(temporal.Ruta()); }, cierre);
}

void EscribaArchivoSeguro(const QString& destino, const std::function<bool(QFileDevice& salida)>& escribir,
                          const AvisoProgreso& cierre) {
    EscribaSeguro(
        destino,
        [&](ArchivoTemporal& temporal) {
            QFile& salida = temporal.Archivo();
            return salida.isOpen() && escribir(salida);
        },
        cierre);
}

// ---- one export -------------------------------------------------------------------------------


void ExporteDocumento(PaginasReporte& doc, int formato, const QString& archivo, const AvisoProgreso& aviso,
                      const AvisoProgreso& cierre) {
    // The page and its pictures change together: the pictures go to a new
    // folder that only the new page names, and the old page's folder goes
    // once the new page has taken its place.
    std::unique_ptr<CarpetaImagenes> carpetaImagenes;
    if (formato == SalidaHtml) {
        carpetaImagenes = std::make_unique<CarpetaImagenes>(archivo);
        if (!carpetaImagenes->Abierta())
            throw ErrorReporte(ErrorEscrituraArchivo,
                               QStringLiteral("No se puede escribir el archivo %1.\n%2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath()),
                                        ConArchivoConservado(QStringLiteral("No se pudo crear la carpeta de sus imágenes: ") +
                                                                 carpetaImagenes->Error() + QLatin1Char('.'),
                                                             QFileInfo(archivo).isFile())));
    }
    if (formato == SalidaHoja) {
        // libxlsxwriter writes the file by its name (and reads it back).
        EscribaArchivoSeguro(
            archivo, [&](const QString& temporal) { return EscribaHoja(doc, temporal, aviso); }, cierre);
        return;
    }
    // The other formats write to the temporary file's own device, which
    // tells of a write that fell short even when the writer (the PDF
    // engine) does not.
    const AvisoProgreso& escritura = aviso;
    EscribaArchivoSeguro(
        archivo,
        [&](QFileDevice& salida) {
            switch (formato) {
                case SalidaPdf: return EscribaPdf(doc, &salida, escritura);
                case SalidaHtml:
                    return EscribaHtml(doc, salida, carpetaImagenes->Ruta(), escritura) && carpetaImagenes->Sincronice();
                case SalidaRtf: return EscribaRtf(doc, salida, escritura);
                default: return false;
            }
        },
        cierre);
    if (carpetaImagenes) carpetaImagenes->Conserve();
}

void ExporteDocumento(const Documento& doc, int formato, const QString& archivo, const AvisoProgreso& aviso,
                      const AvisoProgreso& cierre) {
    PaginasDeDocumento paginas(doc);
    ExporteDocumento(paginas, formato, archivo, aviso, cierre);
}

}  // namespace orv::reportes
