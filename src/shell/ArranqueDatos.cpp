// ArranqueDatos.cpp — data folder, templates and work databases of the start-up.
#include "ArranqueDatos.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace orv {

const QStringList& SubcarpetasDatos() {
    static const QStringList l = {
        QStringLiteral("BDatos"), QStringLiteral("Proyectos"), QStringLiteral("ReportesExportados"),
        QStringLiteral("RespaldoZIP"), QStringLiteral("Temporales"), QStringLiteral("Tapices"),
        QStringLiteral("Trabajo"), QStringLiteral("Fotos"), QStringLiteral("Redes"),
    };
    return l;
}

const std::vector<ArchivoPlantilla>& ArchivosRestaurados() {
    static const std::vector<ArchivoPlantilla> l = {
        {"Imagen/Vivienda con Tanque Hidroneumatico.orv", "Proyectos/Vivienda con Tanque Hidroneumatico.plm"},
        {"Imagen/Vivienda con Tanque Elevado.orv", "Proyectos/Vivienda con Tanque Elevado.plm"},
        {"Imagen/Edificio_MontantePH.orv", "Proyectos/Edificio_MontantePH.plm"},
        {"Imagen/Edificio_GeneralesConserjeria.orv", "Proyectos/Edificio_GeneralesConserjeria.plm"},
        {"Imagen/Edificio_ApartamentoTipo.orv", "Proyectos/Edificio_ApartamentoTipo.plm"},
        {"Imagen/BDPiezasConexiones.orv", "BDatos/BD_Piezas_Conexiones.mdb"},
        {"Imagen/BDColores.orv", "BDatos/BDColores.mdb"},
        {"Imagen/TapizOrv.jpg", "Tapices/TapizOrv.jpg"},
        {"Imagen/Maturin.orv", "Redes/Maturin.acu"},
        {"Imagen/Varsen.orv", "Redes/Varsen.acu"},
    };
    return l;
}

const std::vector<BaseTrabajoPlantilla>& BasesTrabajo() {
    static const std::vector<BaseTrabajoPlantilla> l = {
        {"Trabajo/Trabajo.mbd", "Imagen/Trabajo.orv", "Trabajo/Trabajo.mdb"},
        {"Trabajo/Proyecto.mbd", "Imagen/ProyectoReportes.orv", "Trabajo/Proyecto.mdb"},
        {"Trabajo/Resultados.mdb", "Imagen/Resultados.orv", "Trabajo/Resultados.mdb"},
        {"Trabajo/Redes.mbd", "Imagen/Malla.orv", "Trabajo/Datos.mdb"},
    };
    return l;
}

static bool EsCarpeta(const QString& ruta) { return QFileInfo(ruta).isDir(); }
static bool EsArchivo(const QString& ruta) { return QFileInfo(ruta).isFile(); }

static bool CreeCarpeta(const QString& ruta) {
    if (EsCarpeta(ruta)) return true;
    if (QFileInfo::exists(ruta)) return false;   // something else stands there
    return QDir().mkpath(ruta);
}

bool CopieArchivo(const QString& fuente, const QString& destino, bool reemplazar, QString* motivo, Vaciado vaciado) {
    if (!EsArchivo(fuente)) {
        if (motivo) *motivo = QStringLiteral("falta su plantilla ") + QDir::toNativeSeparators(fuente);
        return false;
    }
    return CopieArchivoEntero(fuente, destino, motivo, reemplazar, vaciado);
}

namespace {

// The first file or folder of the data folder the start could not make, and
// why, in `motivo` (kept when one was already named).
void AnoteNoCreado(QString* motivo, const QString& ruta, const QString& porque) {
    if (!motivo || !motivo->isEmpty()) return;
    *motivo = QStringLiteral("No se pudo crear %1 en la carpeta de datos: %2")
                  .arg(QDir::toNativeSeparators(ruta), porque.isEmpty() ? QStringLiteral("ya hay otra cosa con ese nombre") : porque);
    if (!motivo->endsWith(QLatin1Char('.'))) *motivo += QLatin1Char('.');
}

// Why a folder could not be made: what stands in its place, or the system's
// error met making it.
QString MotivoCarpeta(const QString& ruta) {
    if (QFileInfo::exists(ruta) && !EsCarpeta(ruta)) return QStringLiteral("ya hay un archivo con ese nombre");
    return TextoErrorSistema(errno);
}

}  // namespace

void VerificaTapizOrv(const Entorno& e) {
    const QFileInfo copia(QDir(e.DirectorioDatos).filePath(QStringLiteral("Tapices/TapizOrv.jpg")));
    const QFileInfo plantilla(QDir(e.RutaPrograma).filePath(QStringLiteral("Imagen/TapizOrv.jpg")));
    if (!copia.isFile() || !plantilla.isFile()) return;
    const qint64 diferencia = copia.size() - plantilla.size();
    // Not the program's own any more: the template's takes its place whole.
    if (diferencia > 10 || diferencia < -10) CopieArchivo(plantilla.filePath(), copia.filePath(), true);
}

bool VerifiqueDirectorios(Entorno& e, QString* motivo) {
    // What an export killed in an earlier run left in the system's
    // temporary folder.
    RetireTemporalesAnteriores(QDir::tempPath());
    const QDir datos(e.DirectorioDatos);
    if (!CreeCarpeta(e.DirectorioDatos)) {
        AnoteNoCreado(motivo, e.DirectorioDatos, MotivoCarpeta(e.DirectorioDatos));
        return false;
    }
    RetireTemporalesAnteriores(e.DirectorioDatos);
    for (const QString& sub : SubcarpetasDatos()) {
        if (!CreeCarpeta(datos.filePath(sub))) {
            AnoteNoCreado(motivo, datos.filePath(sub), MotivoCarpeta(datos.filePath(sub)));
            return false;
        }
        RetireTemporalesAnteriores(datos.filePath(sub));
        if (sub == QLatin1String("Temporales")) e.DirectorioTemporales = datos.filePath(sub);
        if (sub == QLatin1String("Tapices")) VerificaTapizOrv(e);
    }
    // What a write killed in an earlier run left beside a file elsewhere
    // (a Save As into a shared folder).
    RetireTemporalesCarpetasAnotadas(e.DirectorioDatos);
    const QDir programa(e.RutaPrograma);
    for (const ArchivoPlantilla& a : ArchivosRestaurados()) {
        const QString destino = datos.filePath(a.Destino);
        if (QFileInfo::exists(destino)) continue;   // a user's copy is never touched
        QString porque;
        if (!CopieArchivo(programa.filePath(a.Fuente), destino, false, &porque)) {
            AnoteNoCreado(motivo, destino, porque);
            return false;
        }
    }
    return true;
}

void RestablezcaBasesTrabajo(const Entorno& e, QString* motivo) {
    const QDir datos(e.DirectorioDatos);
    const QDir programa(e.RutaPrograma);
    for (const BaseTrabajoPlantilla& b : BasesTrabajo()) {
        // The program's own work databases, made again at every start (the
        // results database goes even when its template is missing).  They
        // take their names whole, but are scratch: nothing waits for the
        // disk before the window shows.
        const QString borrar = datos.filePath(b.Borrar);
        if (EsArchivo(borrar)) QFile::remove(borrar);
        QString porque;
        if (!CopieArchivo(programa.filePath(b.Fuente), datos.filePath(b.Destino), true, &porque, Vaciado::Borrador))
            AnoteNoCreado(motivo, datos.filePath(b.Destino), porque);
    }
}

QString DirectorioTrabajo(Entorno& e, const QString& base, const QString& documentos) {
    const QString empresa = QDir(base).filePath(QLatin1String(CarpetaEmpresa));
    e.DirectorioDatos = QDir(empresa).filePath(QLatin1String(CarpetaPrograma));
    if (!EsCarpeta(empresa)) CreeCarpeta(empresa);
    if (!EsCarpeta(empresa)) {
        const QString otra = QDir(documentos).filePath(QLatin1String(CarpetaEmpresa));
        if (!EsCarpeta(otra)) CreeCarpeta(otra);
        e.DirectorioDatos = QDir(otra).filePath(QLatin1String(CarpetaPrograma));
    }
    QString motivo;
    VerifiqueDirectorios(e, &motivo);
    RestablezcaBasesTrabajo(e, &motivo);
    return motivo;
}

std::pair<QChar, QChar> SeparadoresLocale(const QLocale& l) {
    const QString dec = l.decimalPoint();
    const QString mil = l.groupSeparator();
    QChar d = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
    QChar m = mil.isEmpty() ? QChar() : mil.at(0);
    if (m.isNull() || m == d || m.isDigit() || d.isDigit()) {
        if (d.isDigit()) d = QLatin1Char('.');
        m = d == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    }
    return {d, m};
}

void SeparadorPrograma(Entorno& e, const QLocale& l) {
    const auto s = SeparadoresLocale(l);
    e.SeparadorDecimal = s.first;
    e.SeparadorMiles = s.second;
}

}  // namespace orv
