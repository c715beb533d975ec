// InsercionLotes.cpp — bulk writes of many rows into one table, a batch of
// rows per multi-row INSERT.  Values are bound straight into the batch's
// statement; the last batch, shorter, has a statement of its own size.
#include "BaseDatosInterno.h"

namespace orv {

// Loads an announced number of rows into one table through multi-row INSERT statements. Preparar
// fixes the table, the columns and the row total; then each row is one call to Fila followed by
// one value call per column, in column order, and Terminar writes the batch still pending. The
// first error stays in error_ and makes Fila and Terminar refuse until Preparar is called again.
// No transaction is opened here, so batches already run are not undone by a later failure.
InsercionLotes::InsercionLotes() = default;
InsercionLotes::~InsercionLotes() = default;

// Keeps a pointer to `conexion`, which must outlive the insertion. Zero rows are accepted: no
// statement is prepared and Terminar succeeds.
bool InsercionLotes::Preparar(Conexion& conexion, const QString& tabla, const QStringList& campos, int filas) {
    lleno_.Liberar();
    ultimo_.Liberar();
    actual_ = nullptr;
    error_.clear();
    conexion_ = &conexion;
    campos_ = static_cast<int>(campos.size());
    total_ = filas;
    escritas_ = enLote_ = filasLote_ = columna_ = 0;
    if (campos_ == 0 || filas < 0) {
        error_ = QStringLiteral("Inserción sin columnas");
        return false;
    }
    QStringList citados;
    for (const QString& c : campos) citados << Citar(c);
    encabezado_ = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(Citar(tabla), citados.join(QStringLiteral(", ")));
    QStringList marcas;
    for (int i = 0; i < campos_; ++i) marcas << QStringLiteral("?");
    fila_ = QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The full batch is prepared now, so a wrong table or column shows at once.
    return total_ < kFilasPorLote || PrepararLote(kFilasPorLote);
}

bool InsercionLotes::PrepararLote(int filas) {
    // Full batches come first; the shorter one, if any, is the last.
    Sentencia& s = filas == kFilasPorLote ? lleno_ : ultimo_;
    if (!s.EstaPreparada()) {
        QString sql = encabezado_;
        sql.reserve(sql.size() + filas * (fila_.size() + 2));
        for (int f = 0; f < filas; ++f) {
            if (f) sql += QStringLiteral(", ");
            sql += fila_;
        }
        if (!s.Preparar(*conexion_, sql)) {
            error_ = s.UltimoError();
            return false;
        }
    }
    actual_ = &s;
    filasLote_ = filas;
    return true;
}

bool InsercionLotes::Escribir() {
    if (enLote_ == 0) return true;
    if (!actual_->Ejecutar()) {
        error_ = actual_->UltimoError();
        return false;
    }
    escritas_ += enLote_;
    enLote_ = 0;
    return true;
}

bool InsercionLotes::Fila() {
    if (!error_.isEmpty() || !conexion_) return false;
    if (enLote_ > 0 && columna_ != campos_) {
        error_ = QStringLiteral("Fila incompleta en la inserción");
        return false;
    }
    // A full batch is written only when the next row is asked for, since its last row gets its
    // values after Fila returns. With batches of 100, 250 rows go as 100, 100 and 50.
    if (enLote_ == filasLote_ && !Escribir()) return false;
    if (enLote_ == 0) {
        const int quedan = total_ - escritas_;
        if (quedan <= 0) {
            error_ = QStringLiteral("Más filas que las anunciadas en la inserción");
            return false;
        }
        if (!PrepararLote(std::min(quedan, kFilasPorLote))) return false;
    }
    ++enLote_;
    columna_ = 0;
    return true;
}

// Parameters count from 1 across the whole batch: with 3 columns, the first value of the second
// row is (2 - 1) * 3 + 1 = 4.
int InsercionLotes::Siguiente() { return (enLote_ - 1) * campos_ + ++columna_; }

void InsercionLotes::Entero(std::int64_t valor) { if (actual_) actual_->EnlazarEntero(Siguiente(), valor); }
void InsercionLotes::Real(double valor) { if (actual_) actual_->EnlazarReal(Siguiente(), valor); }
void InsercionLotes::Texto(const QString& valor) { if (actual_) actual_->EnlazarTexto(Siguiente(), valor); }
void InsercionLotes::Nulo() { if (actual_) actual_->EnlazarNulo(Siguiente()); }

bool InsercionLotes::Terminar() {
    if (!error_.isEmpty()) return false;
    if (enLote_ > 0 && columna_ != campos_) {
        error_ = QStringLiteral("Fila incompleta en la inserción");
        return false;
    }
    // A batch partly filled would leave parameters of its missing rows without values, so it is
    // refused before it runs.
    if (enLote_ != filasLote_ && enLote_ > 0) {
        error_ = QStringLiteral("Menos filas que las anunciadas en la inserción");
        return false;
    }
    if (!Escribir()) return false;
    // Catches rows that stop exactly at the end of a batch: 100 given of 250 announced fill their
    // batch and pass the check above.
    if (escritas_ != total_) {
        error_ = QStringLiteral("Menos filas que las anunciadas en la inserción");
        return false;
    }
    lleno_.Liberar();
    ultimo_.Liberar();
    actual_ = nullptr;
    return true;
}

QString InsercionLotes::UltimoError() const { return error_; }

}  // namespace orv
