// ArranqueDatos.cpp — data folder, templates and work databases of the start-up.
#include "ArranqueDatos.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
        // The catalogue first: every screen of the projects needs it.
        {"Imagen/BDPiezasConexiones.orv", "BDatos/BD_Piezas_Conexiones.mdb"},
        {"Imagen/Vivienda con Tanque Hidroneumatico.orv", "Proyectos/Vivienda con Tanque Hidroneumatico.plm"},
        {"Imagen/Vivienda con Tanque Elevado.orv", "Proyectos/Vivienda con Tanque Elevado.plm"},
        {"Imagen/Edificio_MontantePH.orv", "Proyectos/Edificio_MontantePH.plm"},
        {"Imagen/Edificio_GeneralesConserjeria.orv", "Proyectos/Edificio_GeneralesConserjeria.plm"},
        {"Imagen/Edificio_ApartamentoTipo.orv", "Proyectos/Edificio_ApartamentoTipo.plm"},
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

void NoCreados::Anote(const QString& ruta, const QString& porque) {
    lista_.push_back({ruta, porque.isEmpty() ? QStringLiteral("ya hay otra cosa con ese nombre") : porque});
}

QString NoCreados::Texto(const QString& datos) const {
    if (lista_.empty()) return QString();
    QString t = QStringLiteral("No se pudo crear %1 en la carpeta de datos: %2")
                    .arg(QDir::toNativeSeparators(lista_.front().first), lista_.front().second);
    if (!t.endsWith(QLatin1Char('.'))) t += QLatin1Char('.');
    if (lista_.size() == 1) return t;
    // The others by their place in the data folder, the first few of them.
    constexpr std::size_t kNombrados = 3;
    const std::size_t otros = lista_.size() - 1;
    const std::size_t nombrados = std::min(otros, kNombrados);
    QStringList nombres;
    for (std::size_t i = 1; i <= nombrados; ++i)
        nombres << QDir::toNativeSeparators(QDir(datos).relativeFilePath(lista_[i].first));
    const std::size_t mas = otros - nombrados;
    QString lista;
    if (mas > 0) {
        lista = nombres.join(QStringLiteral(", ")) +
                (mas == 1 ? QStringLiteral(" y 1 archivo más") : QStringLiteral(" y %1 archivos más").arg(mas));
    } else {
        const QString ultimo = nombres.takeLast();
        lista = nombres.isEmpty() ? ultimo : nombres.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
    }
    return t + (otros == 1 ? QStringLiteral(" Tampoco se pudo crear ") : QStringLiteral(" Tampoco se pudieron crear ")) +
           lista + QLatin1Char('.');
}

namespace {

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
    NoCreados noCreados;
    const bool hecho = VerifiqueDirectorios(e, noCreados);
    if (motivo && motivo->isEmpty()) *motivo = noCreados.Texto(e.DirectorioDatos);
    return hecho;
}

bool VerifiqueDirectorios(Entorno& e, NoCreados& noCreados) {
    // What an export killed in an earlier run left in the system's
    // temporary folder.
    RetireTemporalesAnteriores(QDir::tempPath());
    const QDir datos(e.DirectorioDatos);
    if (!CreeCarpeta(e.DirectorioDatos)) {
        noCreados.Anote(e.DirectorioDatos, MotivoCarpeta(e.DirectorioDatos));
        return false;
    }
    RetireTemporalesAnteriores(e.DirectorioDatos);
    for (const QString& sub : SubcarpetasDatos()) {
        if (!CreeCarpeta(datos.filePath(sub))) {
            noCreados.Anote(datos.filePath(sub), MotivoCarpeta(datos.filePath(sub)));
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
    // Every file is tried: one that cannot be made (larger than the
    // account's file-size limit) keeps none of the others out.
    bool todos = true;
    for (const ArchivoPlantilla& a : ArchivosRestaurados()) {
        const QString destino = datos.filePath(a.Destino);
        if (QFileInfo::exists(destino)) continue;   // a user's copy is never touched
        QString porque;
        if (!CopieArchivo(programa.filePath(a.Fuente), destino, false, &porque)) {
            noCreados.Anote(destino, porque);
            todos = false;
        }
    }
    return todos;
}

void RestablezcaBasesTrabajo(const Entorno& e, QString* motivo) {
    NoCreados noCreados;
    RestablezcaBasesTrabajo(e, noCreados);
    if (motivo && motivo->isEmpty()) *motivo = noCreados.Texto(e.DirectorioDatos);
}

void RestablezcaBasesTrabajo(const Entorno& e, NoCreados& noCreados) {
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
            noCreados.Anote(datos.filePath(b.Destino), porque);
    }
}

QString DirectorioTrabajo(Entorno& e, const QString& base, const QString& documentos, int* cuantos) {
    const QString empresa = QDir(base).filePath(QLatin1String(CarpetaEmpresa));
    e.DirectorioDatos = QDir(empresa).filePath(QLatin1String(CarpetaPrograma));
    if (!EsCarpeta(empresa)) CreeCarpeta(empresa);
    if (!EsCarpeta(empresa)) {
        const QString otra = QDir(documentos).filePath(QLatin1String(CarpetaEmpresa));
        if (!EsCarpeta(otra)) CreeCarpeta(otra);
        e.DirectorioDatos = QDir(otra).filePath(QLatin1String(CarpetaPrograma));
    }
    NoCreados noCreados;
    // The work databases only where their folder stands.
    if (VerifiqueDirectorios(e, noCreados) || QFileInfo(QDir(e.DirectorioDatos).filePath(QStringLiteral("Trabajo"))).isDir())
        RestablezcaBasesTrabajo(e, noCreados);
    if (cuantos) *cuantos = noCreados.Cuantos();
    return noCreados.Texto(e.DirectorioDatos);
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
