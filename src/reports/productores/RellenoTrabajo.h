// RellenoTrabajo.h — the refill of a work database shared by the report
// producers: the tables are emptied and refilled inside one transaction,
// with every value bound (or copied whole from another database file,
// attached with its path bound); any failure throws ErrorReporte
// (ErrorRellenoTablas) and the transaction is rolled back, so the tables
// keep what they held.
#pragma once

#include "platform/Arreglos.h"
#include "platform/BaseDatos.h"
#include "platform/Progreso.h"
#include "reports/motor/ErrorReporte.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace orv::reportes {

[[noreturn]] inline void Falla(const QString& que, const QString& por) {
    throw ErrorReporte(ErrorRellenoTablas, que + (por.isEmpty() ? QString() : QStringLiteral("\n") + por));
}

// An element of a model array as a number, 0 outside its bounds.
template <class T>
double Elemento(const Arreglo<T>& a, int i) {
    return a.Valido(i) ? static_cast<double>(a(i)) : 0.0;
}

class Relleno {
public:
    explicit Relleno(const QString& base) {
        nombre_ = QDir::toNativeSeparators(base);
        if (!QFileInfo(base).isFile() || !c_.Abrir(base))
            Falla(QStringLiteral("No se puede abrir la base de datos de trabajo %1.").arg(nombre_), c_.UltimoError());
        if (!c_.IniciarTransaccion())
            Falla(QStringLiteral("No se puede escribir en la base de datos de trabajo %1.").arg(nombre_), c_.UltimoError());
    }
    ~Relleno() {
        if (c_.EnTransaccion()) c_.DeshacerTransaccion();
    }

    // "DELETE * FROM T".
    void Vaciar(const QString& tabla) {
        if (!c_.Ejecutar(QStringLiteral("DELETE * FROM ") + Citar(tabla)))
            Falla(QStringLiteral("No se puede vaciar la tabla %1 de %2.").arg(tabla, nombre_), c_.UltimoError());
    }

    // "INSERT INTO T SELECT * FROM T IN 'archivo'": the rows of the same
    // table of another file.  The connection attaches the file with its
    // path bound, so any path (an apostrophe in a folder name included)
    // is read as the file it names.
    void CopiarDe(const QString& tabla, const QString& archivo) {
        QString ruta = archivo;
        ruta.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (!c_.Ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 IN '").arg(Citar(tabla)) + ruta + QLatin1Char('\'')))
            Falla(QStringLiteral("No se puede copiar la tabla %1 de %2.").arg(tabla, QDir::toNativeSeparators(archivo)),
                  c_.UltimoError());
    }

    // One statement with its values bound; `que` names the failure.
    void Ejecutar(const QString& sql, const std::vector<Valor>& valores, const QString& que) {
        if (!c_.Ejecutar(sql, valores)) Falla(que, c_.UltimoError());
    }

    // Whether the table holds a row.
    bool HayFilas(const QString& tabla) {
        Sentencia s;
        if (!s.Preparar(c_, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Citar(tabla))))
            Falla(QStringLiteral("No se puede leer la tabla %1 de %2.").arg(tabla, nombre_), s.UltimoError());
        const bool hay = s.Siguiente();
        if (!hay && !s.UltimoError().isEmpty())
            Falla(QStringLiteral("No se puede leer la tabla %1 de %2.").arg(tabla, nombre_), s.UltimoError());
        return hay;
    }

    // "DELETE * FROM T", then one INSERT per row with the fields bound.
    void Tabla(const QString& tabla, const QStringList& campos, int filas,
               const std::function<void(Sentencia&, int fila)>& llenar) {
        Vaciar(tabla);
        QStringList marcas;
        for (int i = 1; i <= campos.size(); ++i) marcas << QStringLiteral("?%1").arg(i);
        QStringList citados;
        for (const QString& campo : campos) citados << Citar(campo);
        Sentencia s;
        if (!s.Preparar(c_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Citar(tabla), citados.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))))
            Falla(QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(tabla, nombre_), s.UltimoError());
        for (int f = 1; f <= filas; ++f) {
            llenar(s, f);
            if (!s.Ejecutar())
                Falla(QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(tabla, nombre_), s.UltimoError());
        }
    }

    // One statement of the refill with its values bound.
    void Ejecutar(const QString& sql, const std::vector<Valor>& valores) {
        Ejecutar(sql, valores, QStringLiteral("No se puede escribir en la base de datos de trabajo %1.").arg(nombre_));
    }

    // The work database, for the checks of a refill inside its transaction.
    Conexion& Base() { return c_; }

    void Confirmar() {
        if (!c_.ConfirmarTransaccion())
            Falla(QStringLiteral("No se puede escribir en la base de datos de trabajo %1.").arg(nombre_), c_.UltimoError());
    }

private:
    Conexion c_;
    QString nombre_;
};

// How far a refill made of a few long statements has gone: each statement
// has the share of the bar of the work it is expected to take, in the
// engine's instructions, and inside a statement the bar follows the
// engine's work (the estimate kept a little on the high side: the bar then
// goes on at the next statement, it never stands at the end of one).
class AvanceRelleno {
public:
    // `paso` (optional) hears, as each statement begins, where it will end.
    AvanceRelleno(Conexion& c, AvisoProgreso aviso, std::vector<qint64> trabajos,
                  std::function<void(qint64 hasta)> paso = {})
        : c_(c), aviso_(std::move(aviso)), avisoPaso_(std::move(paso)), trabajos_(std::move(trabajos)) {
        for (qint64& t : trabajos_) t = std::max<qint64>(t, 1);
        total_ = std::accumulate(trabajos_.begin(), trabajos_.end(), qint64(0));
        if (aviso_)
            c_.AlTrabajar([this](long long hechas) {
                Avise(aviso_, antes_ + std::max(dentro_, std::min<qint64>(hechas, Actual())), total_);
            });
    }
    ~AvanceRelleno() { c_.AlTrabajar({}); }
    AvanceRelleno(const AvanceRelleno&) = delete;
    AvanceRelleno& operator=(const AvanceRelleno&) = delete;

    // The next statement begins.
    void Siguiente() {
        if (paso_ >= 0) antes_ += Actual();
        ++paso_;
        dentro_ = 0;
        Avise(aviso_, antes_, total_);
        if (avisoPaso_) avisoPaso_(antes_ + Actual());
    }
    // Inside the statement begun, whose rows say how far it has gone (a
    // row of large pictures, in which the engine's count of instructions
    // hardly moves): `desde` of its work is done, and the part that runs
    // on up to `hasta` begins.
    void Dentro(qint64 desde, qint64 hasta) {
        dentro_ = std::clamp<qint64>(desde, dentro_, Actual());
        Avise(aviso_, antes_ + dentro_, total_);
        if (avisoPaso_) avisoPaso_(antes_ + std::clamp<qint64>(hasta, dentro_, Actual()));
    }
    void Termine() { Avise(aviso_, total_, total_); }

private:
    qint64 Actual() const { return paso_ >= 0 && paso_ < static_cast<int>(trabajos_.size()) ? trabajos_[static_cast<std::size_t>(paso_)] : 0; }
    Conexion& c_;
    AvisoProgreso aviso_;
    std::function<void(qint64)> avisoPaso_;
    std::vector<qint64> trabajos_;
    qint64 total_ = 0, antes_ = 0;
    qint64 dentro_ = 0;   // of the statement begun, the work its rows said done
    int paso_ = -1;
};

}  // namespace orv::reportes
